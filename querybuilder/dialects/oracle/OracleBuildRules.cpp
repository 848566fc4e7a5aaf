/*
 * Turns the parse tree of Oracle syntax into AST nodes. AddBuildRules ties functions to rule names
 * and labels of the grammar; each function gets the matching parse node, creates an AST node and
 * fills its fields from the children through the builder. An entry can have a Node function that
 * makes a node, a Clause that puts a result into its owner, or a Suffix that wraps an expression
 * already built. The strings looked up here have to match the grammar text.
 */
#include "querybuilder/ast/nodes/Predicates.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/oracle/OracleGrammar.h"
#include "querybuilder/dialects/oracle/OracleModelNodes.h"
#include "querybuilder/dialects/oracle/OracleNodes.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;

// Queries

TastNodePtr ForUpdateClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLForUpdateClause>();
    builder.AddAll(clause->Items, node, "ColumnReference");
    // The result is cast as it is, so the words have to be listed in the order of the enumerators,
    // and finding neither has to give the value for no wait mode. The other casts of Which need
    // the same care.
    clause->WaitMode = static_cast<ToraWaitMode>(node.Which({"NOWAIT", "WAIT"}));
    if (const TNode* seconds = node.After("WAIT"))
        clause->WaitTime = seconds->Text();
    return clause;
}

TastNodePtr RestrictionClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLSubQueryRestrictionClause>();
    // A bool cast to the enum: READ ONLY gives the value 0 and CHECK OPTION the value 1, so the
    // enumerators must keep these values. PartitionExtension and ReturnRowsClause cast the same
    // way.
    clause->RestrictionKind = static_cast<ToraRestrictionKind>(node.Has("CHECK"));
    builder.Fill(clause->ConstraintName, node.After("CONSTRAINT"));
    return clause;
}

TastNodePtr HierarchicalQueryClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLHierarchicalQueryClause>();
    // Dereferenced without a test because both alternatives of the grammar rule contain a
    // ConnectBy.
    const TNode& connectBy = *node.Find("ConnectBy");
    // START WITH can stand before or after CONNECT BY; going by the word finds its condition in
    // either order.
    builder.Fill(clause->StartWith, node.After("WITH"));
    builder.Fill(clause->ConnectBy, builder.Operand(connectBy));
    clause->NoCycle = connectBy.Has("NOCYCLE");
    return clause;
}

// Sources

TastNodePtr OnlyTable(TBuilder& builder, const TNode& node) {
    auto table = builder.New<ToraSQLFromObjectOnly>();
    builder.Fill(table->ObjectName, builder.Operand(node));
    return table;
}

TastNodePtr Collection(TBuilder& builder, const TNode& node) {
    auto collection = builder.New<ToraSQLFromCollection>();
    builder.Fill(collection->CollectionExpression, builder.Operand(node));
    return collection;
}

TastNodePtr PartitionExtension(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLPartitionClause>();
    clause->PartitionKind = static_cast<ToraPartitionKind>(node.Has("SUBPARTITION"));
    builder.Fill(clause->PartitionName, builder.Operand(node));
    return clause;
}

TastNodePtr SampleClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLSampleClause>();
    clause->Block = node.Has("BLOCK");
    // The first bracket is that of the percentage. The one of SEED lies inside the labelled seed
    // node and is looked up there: SAMPLE BLOCK (10) SEED (3) gives Percent 10 and Seed 3.
    clause->Percent = node.After("(")->Text();
    if (const TNode* seed = node.Find("seed"))
        clause->Seed = seed->After("(")->Text();
    return clause;
}

// Expressions

void OuterJoinMark(TBuilder&, const TNode&, TSQLObjectColumn& column) {
    column.OuterJoinMark = true;
}

TSQLExpressionPtr IsOfType(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto test = builder.New<TSQLExpressionIsOfType>(std::move(left));
    test->NotFlag = node.Has("NOT");
    test->TypeKeyword = node.Has("TYPE");
    test->Types = BuildList<TastNodeWithList>(builder, node);
    return test;
}

// The MODEL clause

TastNodePtr ModelClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLModelClause>();
    builder.Fill(clause->CellReferenceOptions, node.Find("CellReferenceOptions"));
    builder.Fill(clause->ReturnRows, node.Find("ReturnRowsClause"));
    builder.AddAll(clause->Items, node, "ReferenceModel");
    builder.Fill(clause->MainModel, node.Find("MainModel"));
    return clause;
}

TastNodePtr CellReferenceOptions(TBuilder& builder, const TNode& node) {
    auto options = builder.New<ToraSQLModelCellReferenceOptions>();
    options->NavOption = static_cast<ToraNavOption>(node.Which({"IGNORE", "KEEP"}));
    // UNIQUE begins both forms, so the word after it has to tell them apart.
    options->UniqueOption = static_cast<ToraUniqueOption>(node.Which({"DIMENSION", "SINGLE"}));
    return options;
}

TastNodePtr ReturnRowsClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLModelReturnRowsClause>();
    clause->ReturnRows = static_cast<ToraReturnRows>(node.Has("UPDATED"));
    return clause;
}

template <typename Model>
std::unique_ptr<Model> NamedModel(TBuilder& builder, const TNode& node) {
    auto model = builder.New<Model>();
    // The name of a main model is optional. Without it, Find must not reach into the column
    // clauses, or a partition alias there would become the model's name.
    builder.Fill(model->ModelName, node.Find("Identifier"));
    builder.Fill(model->ColumnClauses, node.Find("ModelColumnClauses"));
    builder.Fill(model->CellReferenceOptions, node.Find("CellReferenceOptions"));
    return model;
}

TastNodePtr ReferenceModel(TBuilder& builder, const TNode& node) {
    auto model = NamedModel<ToraSQLModelReference>(builder, node);
    builder.Fill(model->SubQuery, node.Find("SubQuery"));
    return model;
}

TastNodePtr MainModel(TBuilder& builder, const TNode& node) {
    auto model = NamedModel<ToraSQLModelMain>(builder, node);
    builder.Fill(model->RulesClause, node.Find("ModelRulesClause"));
    return model;
}

TastNodePtr ModelColumnClauses(TBuilder& builder, const TNode& node) {
    auto clauses = builder.New<ToraSQLModelColumnClauses>();
    builder.Fill(clauses->QueryPartition, node.Find("PartitionByClause"));
    builder.Fill(clauses->PartitionAlias, node.Find("Identifier"));
    // Both lists have the same rule name, so Find supplies the first and the last operand is the
    // second: DIMENSION BY (y) MEASURES (s) puts y in Dimensions and s in Measures. MEASURES
    // therefore has to stay the last part of the grammar rule.
    builder.Fill(clauses->Dimensions, node.Find("ModelColumnList"));
    builder.Fill(clauses->Measures, builder.Operands(node).back());
    return clauses;
}

TastNodePtr ModelColumn(TBuilder& builder, const TNode& node) {
    auto column = builder.New<ToraSQLModelColumn>();
    builder.Fill(column->Expression, builder.Operand(node));
    builder.Fill(column->Alias, node.Find("alias"));
    return column;
}

ToraUpdateMode UpdateMode(const TNode& node) {
    // UPSERT ALL contains UPSERT as well, so ALL is tested first; otherwise it would come out as a
    // plain UPSERT.
    return node.Has("ALL") ? ToraUpdateMode::UpsertAll : static_cast<ToraUpdateMode>(node.Which({"UPDATE", "UPSERT"}));
}

TastNodePtr ModelRulesClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<ToraSQLModelRulesClause>();
    clause->UpdateMode = UpdateMode(node);
    // ORDER without AUTOMATIC means sequential, which covers both spellings that the grammar
    // accepts.
    clause->OrderMode = static_cast<ToraOrderMode>(node.Which({"AUTOMATIC", "ORDER"}));
    builder.Fill(clause->IterateCount, node.Find("IntegerNumber"));
    builder.Fill(clause->UntilCondition, node.Find("SearchCondition"));
    builder.AddAll(clause->Items, node, "ModelRule");
    return clause;
}

TastNodePtr ModelRule(TBuilder& builder, const TNode& node) {
    auto rule = builder.New<ToraSQLModelRuleItem>();
    rule->UpdateMode = UpdateMode(node);
    builder.Fill(rule->CellAssignment, node.Find("CellAssignment"));
    builder.Fill(rule->OrderBy, node.Find("OrderByClause"));
    // A condition in the cell brackets can have an equals sign too, as in s[y = 1] = 2, but that
    // one belongs to the CellAssignment node. The rule's own sign is followed by 2.
    builder.Fill(rule->Expression, node.After("="));
    return rule;
}

TastNodePtr CellAssignment(TBuilder& builder, const TNode& node) {
    auto cell = builder.New<ToraSQLModelCellAssignment>();
    builder.Fill(cell->Measure, builder.Operand(node));
    builder.AddAll(cell->Items, node, "DimensionValue");
    return cell;
}

}  // namespace

// Assigning a whole entry resets the members it does not name, while setting .Node alone leaves
// the rest of an existing entry as it was.
void oracle::AddBuildRules(TvqBuildRules& rules) {
    rules["ForUpdateClause"] = {.Node = ForUpdateClause,
                                .Clause = IntoField(&ToraSQLSelectStatementExtender::ForUpdate)};
    // One function builds the node for two places. The labels restriction and tableRestriction
    // decide whether the select statement or the derived table owns it, so Clause is set on the
    // labels and not on this rule.
    rules["SubQueryRestrictionClause"].Node = RestrictionClause;
    rules["restriction"].Clause = IntoField(&ToraSQLSelectStatementExtender::Restriction);
    rules["HierarchicalQueryClause"] = {.Node = HierarchicalQueryClause,
                                        .Clause = IntoField(&ToraSQLSubQueryExtender::HierarchicalQuery)};

    rules["onlyTable"].Node = OnlyTable;
    rules["collection"].Node = Collection;
    rules["tableRestriction"].Clause = IntoField(&ToraSQLFromQueryExtender::Restriction);
    rules["PartitionExtension"] = {.Node = PartitionExtension,
                                   .Clause = IntoField(&ToraSQLFromObjectExtender::Partition)};
    rules["SampleClause"] = {.Node = SampleClause, .Clause = IntoField(&ToraSQLFromObjectExtender::Sample)};

    rules["outerJoinMark"].Clause = FilledBy(OuterJoinMark);
    rules["isOfType"].Suffix = IsOfType;

    rules["ModelClause"] = {.Node = ModelClause, .Clause = IntoField(&ToraSQLSubQueryExtender::ModelClause)};
    // From here on no entry needs a Clause, because ModelClause and the nodes below it fetch their
    // parts themselves with Find and AddAll.
    rules["CellReferenceOptions"].Node = CellReferenceOptions;
    rules["ReturnRowsClause"].Node = ReturnRowsClause;
    rules["ReferenceModel"].Node = ReferenceModel;
    rules["MainModel"].Node = MainModel;
    rules["ModelColumnClauses"].Node = ModelColumnClauses;
    rules["PartitionByClause"].Node = BuildList<ToraSQLQueryPartitionClause>;
    rules["ModelColumnList"].Node = BuildList<ToraSQLModelColumnsList>;
    rules["ModelColumn"].Node = ModelColumn;
    rules["ModelRulesClause"].Node = ModelRulesClause;
    rules["ModelRule"].Node = ModelRule;
    rules["CellAssignment"].Node = CellAssignment;
}
