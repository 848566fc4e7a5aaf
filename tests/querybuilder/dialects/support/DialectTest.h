#pragma once

#include <initializer_list>
#include <memory>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "tests/support/TestSupport.h"

// A statement and what it is written back as, or "error at TOKEN".
struct TEchoCase {
    const char* Text;
    const char* Expected;
};

// A context in one dialect, for tests.
class TDialectBench {
public:
    explicit TDialectBench(const QString& dialect);

    template <typename Provider>
    Provider& As() {
        return dynamic_cast<Provider&>(*SyntaxProvider);
    }

    // What a copy of the statement's tree writes once the tree itself is gone, or "error at TOKEN".
    QString Echo(const QString& statement);
    // The same for a criterion, which may lack its left operand; "error" when it is refused.
    QString EchoCriterion(const QString& criterion, bool operandIsCondition = false);
    void ExpectEchoes(std::initializer_list<TEchoCase> cases);
    // Each case is a select list.
    void ExpectItems(std::initializer_list<TEchoCase> cases);

    const std::unique_ptr<TvqBaseSyntaxProvider> SyntaxProvider;
    TvqBaseSQLContext Context;
};
