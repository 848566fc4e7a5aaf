/*
 * Turns the parse nodes that are particular to InterBase into syntax tree nodes. AddBuildRules
 * ties rule names and labels of the grammar to builder functions and to the extender fields that
 * take the results. The builders read a node by its words and named children, so they depend on
 * the shape of the rules in kGrammar.
 */
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/interbase/IBGrammar.h"
#include "querybuilder/dialects/interbase/IBNodes.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;
using TSelectExtender = TIBSQLSubQuerySelectExpressionExtender;

TastNodePtr FirstSkip(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<TSQLSubQueryFirstSkipClause>();
    // Both counts are the same kind of child, so each is found by the word before it. FIRST 10
    // SKIP 20 gives 10 and 20; without SKIP, SkipCount stays unset.
    builder.Fill(clause->FirstCount, node.After("FIRST"));
    builder.Fill(clause->SkipCount, node.After("SKIP"));
    return clause;
}

TastNodePtr PlanExpression(TBuilder& builder, const TNode& node) {
    auto plan = BuildList<TIBSQLPlanExpression>(builder, node);
    // SORT MERGE is tested first because it has two words and Which names just one. The cast needs
    // the words in the order of TIBPlanKind, after None: MERGE alone gives 2, which is Merge.
    plan->PlanKind = node.Has("SORT") && node.Has("MERGE")
                         ? TIBPlanKind::SortMerge
                         : static_cast<TIBPlanKind>(node.Which({"JOIN", "MERGE", "SORT"}));
    return plan;
}

TastNodePtr PlanTableItem(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TIBSQLPlanItem>();
    builder.Fill(item->Relation, node.Find("ObjectName"));
    // NATURAL is not in the list: it is the case where neither word is found, and Natural is the
    // first value of the enum.
    item->AccessKind = static_cast<TIBAccessKind>(node.Which({"INDEX", "ORDER"}));
    builder.AddAll(item->Items, node, "Identifier");
    return item;
}

template <typename Predicate>
std::unique_ptr<Predicate> TextPredicate(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    // The operand to the left was read before the tail, so it is handed over here and the tail
    // adds only NOT and the second operand.
    auto predicate = builder.New<Predicate>(std::move(left));
    predicate->Negated = node.Has("NOT");
    builder.Fill(predicate->Second, builder.Operand(node));
    return predicate;
}

TSQLExpressionPtr StartingTail(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto predicate = TextPredicate<TSQLExpressionStarting>(builder, node, std::move(left));
    predicate->HasWith = node.Has("WITH");
    return predicate;
}

}  // namespace

void interbase::AddBuildRules(TvqBuildRules& rules) {
    rules.SetOperatorsAsWritten = true;
    rules.BareJoinHasInnerKeyword = false;

    // A key must match the spelling in the grammar, either a rule name such as ForUpdateClause or
    // a label such as firstSkip.
    rules["ForUpdateClause"] = {.Node = BuildList<TIBSQLForUpdateClause>,
                                .Clause = IntoField(&TIBSQLSelectStatementExtender::ForUpdate)};
    rules["transaction"].Clause = IntoField(&TSelectExtender::Transaction);
    rules["firstSkip"] = {.Node = FirstSkip, .Clause = IntoField(&TSelectExtender::FirstSkip)};

    rules["plan"].Clause = IntoField(&TSelectExtender::Plan);
    rules["PlanExpression"].Node = PlanExpression;
    rules["PlanTableItem"].Node = PlanTableItem;

    rules["ContainingTail"].Suffix = TextPredicate<TSQLExpressionContaining>;
    rules["StartingTail"].Suffix = StartingTail;
}
