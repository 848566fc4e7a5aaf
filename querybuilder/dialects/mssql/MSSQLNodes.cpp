/*
 * Writes the MS SQL Server parts of a query tree back as SQL text. Nodes write themselves whole,
 * while the extenders call the inherited BuildSQL for the node they belong to and put their own
 * words before or after it. The order of the calls on the writer is the order of the words in the
 * SQL, so moving a call changes the statement.
 */
#include "querybuilder/dialects/mssql/MSSQLNodes.h"

namespace {

// Both full-text forms share these two arguments: a null column with the text 'sql' gives *,'sql'.
// The caller writes the brackets and whatever stands before the column.
void BuildSearchArguments(TSQLWriter out, TSQLWriter::TNode column, TSQLWriter::TNode text) {
    (column.Node ? out.Node(column) : out.Text("*")).Text(",").Node(text);
}

}  // namespace

// The server takes the name of a collation only without quotes, so it gets none that it did not have.
void TMSSQLCollate::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Collate");
    // The null test only guards the look at CaseSensitive; a null name goes on to Spaced like a
    // case-sensitive one.
    if (CollationName && !CollationName->CaseSensitive)
        out.Space().Text(CollationName->Text);
    else
        out.Spaced(CollationName);
}

void TSQLComputeClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Compute").Space().Indented(out.Format.IndentInPart, [&] { out.List(Items).Spaced("By", ByList); });
}

void TSQLFromFullTextQuery::BuildSource(TSQLWriter out) const {
    // The inherited source, the table's name, has to land inside the bracket, as in
    // CONTAINSTABLE(Docs,Body,'sql',10).
    Inherited::BuildSource(out.Node(FunctionKeyword).Text("("));
    BuildSearchArguments(out.Text(","), SearchColumn, SearchText);
    if (TopN)
        out.Text(",").Node(TopN);
    out.Text(")");
}

void TSQLExpressionFulltextSearchItem::DoBuildSQL(TSQLWriter out) const {
    BuildSearchArguments(out.Node(PredicateKeyword).Text("("), SearchColumn, SearchText);
    out.Text(")");
}

void TMSSQLExpressionItemExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    Inherited::BuildSQL(node, out);
    out.Spaced(Collate);
}

void TMSSQLGroupByListExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // ALL belongs before the grouping list and WITH CUBE or WITH ROLLUP after it, so the inherited
    // call stands between them. WithMode holds one value, so at most one of the two endings is
    // written.
    if (GroupByAll)
        out.Keyword("All").Space();
    Inherited::BuildSQL(node, out);
    out.KeywordIf(WithMode == TMSSQLGroupByWith::Cube, "With Cube");
    out.KeywordIf(WithMode == TMSSQLGroupByWith::Rollup, "With Rollup");
}

void TMSSQLSelectStatementExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    Inherited::BuildSQL(node, out);
    // T-SQL takes these clauses only in this order: COMPUTE, FOR, OPTION. A null clause is skipped
    // together with its line break.
    for (const TSQLWriter::TNode clause : {TSQLWriter::TNode(Compute), {ForClause}, {OptionClause}}) {
        if (clause.Node)
            out.PartBreak().Node(clause);
    }
}

void TMSSQLFromSourceExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    Inherited::BuildSQL(node, out);
    out.Spaced(TableHints);
}

// Without INNER before it a hint would pass for an alias. A cross join takes none.
void TMSSQLJoinKindExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // With a hint the words are written here one by one, because the hint goes between the kind
    // and JOIN, as in INNER LOOP JOIN. Without one the inherited text is enough.
    if (!JoinHint || node.Is<TSQLJoinKindCross>())
        return Inherited::BuildSQL(node, out);
    if (const auto* outer = NodeAs<TSQLJoinKindOuter>(&node))
        outer->BuildSides(out);
    else
        out.Keyword("Inner");
    out.Spaced(JoinHint).Space().Keyword("Join");
}
