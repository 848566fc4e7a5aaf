#pragma once

#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/ast/nodes/RowLimits.h"

class TvqBuildRules;

// Writes a SELECT with TOP after its mode and INTO after its list. Each dialect's subclass lists the two fields as its
// own, so that they do not pass from one dialect to another.
class TSQLTopIntoExtender : public TastExtender {
    AST_NODE(TSQLTopIntoExtender, TastExtender);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TSQLSubQueryTopRows> TopClause;
    std::unique_ptr<TSQLQualifiedName> IntoTable;
};

std::unique_ptr<TSQLSubQueryTopRows> CreateTopClause(TSQLExpressionPtr count, bool percent, bool withTies);

// Binds the label "top" and the rule IntoClause to that extender.
void AddTopIntoRules(TvqBuildRules& rules);
