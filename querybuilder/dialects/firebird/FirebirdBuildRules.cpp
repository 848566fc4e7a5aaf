/*
 * Turns parsed Firebird syntax into nodes, starting from InterBase's rules and replacing or adding
 * a few by name.
 */
#include "querybuilder/ast/nodes/Predicates.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/firebird/FirebirdGrammar.h"
#include "querybuilder/dialects/firebird/FirebirdNodes.h"
#include "querybuilder/dialects/interbase/IBGrammar.h"

namespace {

TSQLExpressionPtr IsDistinct(TvqTreeBuilder& builder, const TvqParseNode& node, TSQLExpressionPtr left) {
    auto test = builder.New<TSQLExpressionIsDistinctFrom>(std::move(left));
    // One node serves both forms, with the flag telling IS NOT DISTINCT FROM from IS DISTINCT
    // FROM.
    test->NotFlag = node.Has("NOT");
    builder.Fill(test->Right, builder.Operand(node));
    return test;
}

}  // namespace

void firebird::AddBuildRules(TvqBuildRules& rules) {
    // Must run first, since the assignments below would otherwise be overwritten by InterBase's
    // entries.
    interbase::AddBuildRules(rules);
    rules["ForUpdateClause"].Node = BuildList<TFirebirdSQLForUpdateClause>;
    rules["isDistinct"].Suffix = IsDistinct;
    // A plan is kept as the words that were read.
    rules["PlanExpression"] = rules["PlanTableItem"] = {};
}
