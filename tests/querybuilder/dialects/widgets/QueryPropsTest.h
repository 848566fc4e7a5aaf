#pragma once

#include <QDialog>

#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/component/QueryBuilder.h"
#include "tests/support/Windows.h"

// The fixture for a dialect's dialog of one SELECT.
class TQueryPropsTest : public TWindowTest {
protected:
    explicit TQueryPropsTest(const QString& dialect);

    // Loads the statement and opens the registered dialog on its first SELECT. The answer must close it. Gives the SQL
    // that the query builder writes afterwards.
    QString Edit(const QString& statement, std::function<void(QDialog&)> answer);

    const std::unique_ptr<TvqBaseSyntaxProvider> SyntaxProvider;
    TvqQueryBuilder QueryBuilder;
};
