/*
 * Turns parsed DB2 clauses, sources and operators into nodes. AddBuildRules ties each function to
 * a rule or label of the DB2 grammar. Node functions create a node, Clause functions put something
 * into the node around them, and Suffix functions wrap the operand that was built before them.
 */
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/db2/DB2Grammar.h"
#include "querybuilder/dialects/db2/DB2Nodes.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;

// Queries

template <typename Clause>
TastNodePtr WithRowCount(TBuilder& builder, const TNode& node) {
    // Serves both FETCH FIRST and OPTIMIZE FOR, whose nodes each have a RowCount. The grammar lets
    // the number be absent in the first, but not in the second.
    auto clause = builder.New<Clause>();
    builder.Fill(clause->RowCount, node.Find("IntegerNumber"));
    return clause;
}

TastNodePtr ForReadOrFetchOnlyClause(TBuilder& builder, const TNode& node) {
    // The grammar allows only READ or FETCH at this place, so without READ it was FETCH.
    if (node.Has("READ"))
        return builder.New<TDB2SQLForReadOnlyClause>();
    return builder.New<TDB2SQLForFetchOnlyClause>();
}

TastNodePtr IsolationClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<TDB2SQLIsolationClause>();
    // The words are found by what precedes them: WITH RS USE AND KEEP SHARE LOCKS gives RS as the
    // isolation and SHARE as the lock. The part from USE on is optional.
    builder.Fill(clause->Isolation, node.After("WITH"));
    builder.Fill(clause->Lock, node.After("KEEP"));
    return clause;
}

// Sources

void Lateral(TBuilder& builder, const TNode& node, TSQLFromQuery& query) {
    query.Lateral = true;
    auto& extender = ExtenderOf<TDB2SQLFromQueryExtender>(query);
    // The label begins at LATERAL or TABLE, so the first token tells which of the two was written.
    builder.Fill(extender.Prefix, &node.FirstToken());
    builder.Fill(extender.ReturnDataUntil, node.Find("ReturnDataUntilClause"));
}

TastNodePtr ValuesTable(TBuilder& builder, const TNode& node) {
    auto table = builder.New<TSQLFromNodesList>();
    builder.Fill(table->SourceNode, node.Find("ValuesClause"));
    builder.Fill(table->ColumnAliases, node.Find("ColumnAliasList"));
    return table;
}

TastNodePtr TypedTable(TBuilder& builder, const TNode& node) {
    auto table = builder.New<TDB2SQLFromTypedTable>();
    // The only other word the grammar allows here is ONLY.
    table->Outer = node.Has("OUTER");
    builder.Fill(table->ObjectName, builder.Operand(node));
    return table;
}

// Expressions

TSQLExpressionPtr Concat(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    // This is for the operator written as the word CONCAT. The sign || comes under the label
    // binary with the other additive operators.
    return builder.New<TSQLExpressionOperatorBinary>(std::move(left), "Concat", builder.Build(builder.Operand(node)));
}

// The amount has already been built and arrives as left. For 2 DAYS the list becomes the 2, a
// space and the word DAYS, and the order of the calls is the order in the text.
TSQLExpressionPtr Duration(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto duration = builder.New<TSQLExpressionNodesList>();
    duration->NodeList = builder.New<TastNodeWithList>();
    duration->NodeList->Add(std::move(left));
    duration->NodeList->Add(builder.New<TastNodeSpace>(2));
    builder.AddWords(duration->NodeList->Items, node);
    return duration;
}

}  // namespace

// The keys must match the names in the DB2 grammar letter by letter. A rule with both a Node and a
// Clause first has its node built and then stored in the given field of the extender.
void db2::AddBuildRules(TvqBuildRules& rules) {
    using TStatement = TDB2SQLSelectStatementExtender;

    rules.SetOperatorsAsWritten = true;
    rules["FetchFirstClause"] = {.Node = WithRowCount<TSQLFetchFirst>,
                                 .Clause = IntoField(&TDB2SubQuerySelectExpressionExtender::FetchFirst)};
    rules["ForUpdateClause"] = {.Node = BuildList<TDB2SQLForUpdateClause>, .Clause = IntoField(&TStatement::ForClause)};
    // Shares the field ForClause with FOR UPDATE. The two cannot collide, because the grammar
    // allows a statement only one of them.
    rules["ForReadOrFetchOnlyClause"] = {.Node = ForReadOrFetchOnlyClause, .Clause = IntoField(&TStatement::ForClause)};
    rules["OptimizeForClause"] = {.Node = WithRowCount<TDB2SQLOptimizeForClause>,
                                  .Clause = IntoField(&TStatement::OptimizeFor)};
    rules["IsolationClause"] = {.Node = IsolationClause, .Clause = IntoField(&TStatement::Isolation)};

    rules["lateral"].Clause = FilledBy(Lateral);
    rules["valuesTable"].Node = ValuesTable;
    rules["typedTable"].Node = TypedTable;
    // The sample clause is kept as a plain list of its words and expressions, without a node type
    // of its own.
    rules["TablesampleClause"] = {.Node = BuildWords<TastNodeWithList>,
                                  .Clause = IntoField(&TDB2SQLFromObjectExtender::TableSample)};

    // Suffix rules get the left operand passed in, as both labels stand behind an operand that has
    // already been read.
    rules["concat"].Suffix = Concat;
    rules["duration"].Suffix = Duration;
}
