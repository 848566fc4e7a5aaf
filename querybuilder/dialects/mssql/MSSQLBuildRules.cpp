/*
 * Turns the parse nodes that are particular to SQL Server into syntax tree nodes. AddBuildRules
 * maps grammar names to the builders and says which extender field takes each clause. The builders
 * find their parts by child name, by a preceding word or as the first token, so a change to a rule
 * in mssql::kGrammar can require one here.
 */
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/Functions.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/mssql/MSSQLGrammar.h"
#include "querybuilder/dialects/mssql/MSSQLNodes.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;

// The name of a function that is the first word of the node.
template <typename Name = TSQLQualifiedName>
std::unique_ptr<Name> LeadingName(TBuilder& builder, const TNode& node) {
    auto name = builder.New<Name>();
    // Functions such as OPENQUERY or DATEADD are keywords in the grammar and give no name node, so
    // the name is made from the token itself.
    name->AppendPart(builder.Build<TastToken>(&node.FirstToken()));
    return name;
}

// Queries

TastNodePtr GroupByClause(TBuilder& builder, const TNode& node) {
    auto list = BuildList<TSQLGroupByList>(builder, node);
    // ALL and WITH CUBE or ROLLUP are not part of the common list node, so they are kept in its
    // extender.
    auto& extender = ExtenderOf<TMSSQLGroupByListExtender>(*list);
    extender.GroupByAll = node.Has("ALL");
    // The words must stand in the order of the enum's values, as the position found is cast
    // directly.
    extender.WithMode = static_cast<TMSSQLGroupByWith>(node.Which({"CUBE", "ROLLUP"}));
    return list;
}

TastNodePtr ComputeClause(TBuilder& builder, const TNode& node) {
    auto clause = builder.New<TSQLComputeClause>();
    // Picking the items by rule name keeps them apart from the expressions after BY, which go into
    // ByList. COMPUTE Sum(A) BY B gives one item and a list with B.
    builder.AddAll(clause->Items, node, "ComputeItem");
    builder.Fill(clause->ByList, node.After("BY"));
    return clause;
}

TastNodePtr ComputeItem(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLComputeItem>();
    // In Sum(Qty) the first token, Sum, is the name, and Qty is the expression.
    item->AggregateName = LeadingName(builder, node);
    builder.Fill(item->Expression, node.Find("Expression"));
    return item;
}

// Sources

TastNodePtr FullTextTable(TBuilder& builder, const TNode& node) {
    auto table = builder.New<TSQLFromFullTextQuery>();
    builder.Fill(table->FunctionKeyword, &node.FirstToken());
    builder.Fill(table->ObjectName, node.Find("ObjectName"));
    // The grammar also allows * here. There is then no ColumnReference, and SearchColumn stays
    // null.
    if (const auto column = builder.Build<TSQLObjectColumn>(node.Find("ColumnReference"))) {
        table->SearchColumn = builder.New<TSQLQualifiedName>();
        table->SearchColumn->AppendName(*column);
    }
    builder.Fill(table->SearchText, node.Find("StringLiteral"));
    // The row limit is the optional last argument; without it TopN stays unset.
    builder.Fill(table->TopN, node.Find("IntegerNumber"));
    return table;
}

TastNodePtr SystemFunction(TBuilder& builder, const TNode& node) {
    auto function = builder.New<TMSSQLFromSystemFunction>();
    // The @@ before the name is a separate symbol in the grammar, so ObjectName holds the name
    // without it.
    builder.Fill(function->FunctionName, node.Find("ObjectName"));
    builder.Fill(function->FunctionArguments, node.Find("ArgumentList"));
    return function;
}

TastNodePtr OpenQuery(TBuilder& builder, const TNode& node) {
    auto function = builder.New<TSQLFromBuiltInFunction>();
    // Unlike a system function, OPENQUERY has no ObjectName child, so its own keyword serves as
    // the name.
    function->FunctionName = LeadingName<TSQLDatabaseObject>(builder, node);
    builder.Fill(function->FunctionArguments, node.Find("ArgumentList"));
    return function;
}

void JoinHint(TBuilder& builder, const TNode& node, TSQLFromSource& joined) {
    // The hint belongs to the kind of join, not to the table. JoinKind is dereferenced, so it must
    // already be set when this runs, as for LEFT HASH JOIN B.
    builder.Fill(ExtenderOf<TMSSQLJoinKindExtender>(*joined.JoinKind).JoinHint, &node);
}

// Expressions

TastNodePtr FullTextSearch(TBuilder& builder, const TNode& node) {
    auto search = builder.New<TSQLExpressionFulltextSearchItem>();
    builder.Fill(search->PredicateKeyword, &node.FirstToken());
    // For * instead of a column nothing is found, and SearchColumn stays unset.
    builder.Fill(search->SearchColumn, node.Find("ColumnReference"));
    builder.Fill(search->SearchText, node.Find("StringLiteral"));
    return search;
}

TastNodePtr CollateClause(TBuilder& builder, const TNode& node) {
    auto collate = builder.New<TMSSQLCollate>();
    builder.Fill(collate->CollationName, builder.Operand(node));
    return collate;
}

TastNodePtr SystemValueKeyword(TBuilder& builder, const TNode& node) {
    return builder.New<TastTokenKeyword>(node.Text());
}

TastNodePtr ConvertExpression(TBuilder& builder, const TNode& node) {
    // In CONVERT(Char(8), D, 112) the target type comes first, D is the expression and 112 the
    // style. The constructor takes the expression, although it is written second.
    auto convert = builder.New<TSQLExpressionConvert>(builder.Build(node.Find("Expression")));
    builder.Fill(convert->TargetType, node.Find("CastTarget"));
    builder.Fill(convert->Style, node.Find("IntegerNumber"));
    return convert;
}

TastNodePtr DateFunctionCall(TBuilder& builder, const TNode& node) {
    auto function = builder.New<TSQLExpressionFunction>();
    function->Name = LeadingName(builder, node);
    // The date part is a bare word, not an expression, yet it becomes the first argument:
    // DateAdd(day, 1, D) has three.
    function->Arguments = BuildList<TSQLExpressionsList>(builder, node);
    return function;
}

}  // namespace

void mssql::AddBuildRules(TvqBuildRules& rules) {
    rules.BareJoinHasInnerKeyword = false;

    AddTopIntoRules(rules);
    rules["GroupByClause"].Node = GroupByClause;
    // Node builds the result and Clause puts it in its place. Rules that set only Clause, such as
    // ForClause below, name just the field to fill.
    rules["ComputeClause"] = {.Node = ComputeClause, .Clause = IntoField(&TMSSQLSelectStatementExtender::Compute)};
    rules["ComputeItem"].Node = ComputeItem;
    rules["ForClause"].Clause = IntoField(&TMSSQLSelectStatementExtender::ForClause);
    rules["OptionClause"].Clause = IntoField(&TMSSQLSelectStatementExtender::OptionClause);

    rules["fullTextTable"].Node = FullTextTable;
    rules["systemFunction"].Node = SystemFunction;
    rules["openQuery"].Node = OpenQuery;
    rules["JoinHint"].Clause = FilledBy(JoinHint);
    rules["TableHintClause"].Clause = IntoField(&TMSSQLFromSourceExtender::TableHints);

    rules["fullTextSearch"].Node = FullTextSearch;
    // COLLATE follows a Primary and is stored in the extender of that expression, so in A + B
    // COLLATE C it belongs to B alone.
    rules["CollateClause"] = {.Node = CollateClause, .Clause = IntoField(&TMSSQLExpressionItemExtender::Collate)};
    rules["SystemValueKeyword"].Node = SystemValueKeyword;
    rules["ConvertExpression"].Node = ConvertExpression;
    rules["DateFunctionCall"].Node = DateFunctionCall;
}
