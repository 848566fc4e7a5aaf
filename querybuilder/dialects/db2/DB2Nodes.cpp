/*
 * Writes the DB2 clauses back as SQL text. Nodes write themselves in DoBuildSQL or BuildSource,
 * while extenders write what DB2 adds to a shared node, around the inherited output or in place of
 * it. The statement extender puts its clauses after the whole query, and the SELECT extender puts
 * the row limit after ORDER BY.
 */
#include "querybuilder/dialects/db2/DB2Nodes.h"

void TSQLFetchFirst::DoBuildSQL(TSQLWriter out) const {
    // No count gives "Fetch First Row Only", "1" gives "Fetch First 1 Row Only" and "5" gives
    // "Fetch First 5 Rows Only".
    const bool one = !RowCount || RowCount->Text == "1";
    out.Keyword("Fetch First").Spaced(RowCount).Space().Keyword(one ? "Row Only" : "Rows Only");
}

void TDB2SQLForUpdateClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("For Update");
    if (!Items.empty())
        out.Space().Keyword("Of").Space().List(Items);
}

void TDB2SQLOptimizeForClause::DoBuildSQL(TSQLWriter out) const {
    const bool one = RowCount && RowCount->Text == "1";
    out.Keyword("Optimize For").Spaced(RowCount).Space().Keyword(one ? "Row" : "Rows");
}

void TDB2SQLIsolationClause::DoBuildSQL(TSQLWriter out) const {
    // "Locks" closes the phrase that "Use And Keep" opens, so both depend on Lock: RS with
    // Exclusive gives "With RS Use And Keep Exclusive Locks".
    out.Keyword("With").Spaced(Isolation).Spaced("Use And Keep", Lock).KeywordIf(Lock != nullptr, "Locks");
}

void TDB2SQLFromTypedTable::BuildSource(TSQLWriter out) const {
    out.Keyword(Outer ? "Outer" : "Only").Text("(");
    Inherited::BuildSource(out);
    out.Text(")");
}

void TDB2SQLFromObjectExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    Inherited::BuildSQL(node, out);
    out.Spaced(TableSample);
}

void TDB2SQLFromQueryExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    if (Prefix)
        out.Node(Prefix).Space();
    // "Within" belongs to this clause and has to stand between it and the bracketed query.
    if (ReturnDataUntil)
        out.Node(ReturnDataUntil).Space().Keyword("Within").Space();
    Inherited::BuildSQL(node, out);
}

void TDB2SQLFromFunctionExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // The inherited writer is not called, because the closing bracket must fall between source and
    // alias.
    const auto& function = NodeCast<TSQLFromFunction>(node);
    out.Keyword("TABLE").Text("(");
    function.BuildSource(out);
    out.Text(")");
    function.BuildAlias(out);
}

void TDB2SubQuerySelectExpressionExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    // The parts are written one by one here so that the FROM part can be replaced; a new part of
    // the shared SELECT has to be added by hand.
    select.BuildSelectPart(out);
    // A SELECT that has no source yet cannot be read again without the word.
    if (!select.FromClause || select.FromClause->Items.empty())
        out.PartBreak(0).Keyword("From");
    else
        select.BuildFromPart(out);
    select.BuildWherePart(out);
    select.BuildGroupByPart(out);
    select.BuildHavingPart(out);
    select.BuildOrderByPart(out);
    if (FetchFirst)
        out.PartBreak().Node(FetchFirst);
}

void TDB2SQLSelectStatementExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // The order is fixed: FOR, then OPTIMIZE FOR, then isolation.
    Inherited::BuildSQL(node, out);
    if (ForClause)
        out.PartBreak().Node(ForClause);
    if (OptimizeFor)
        out.PartBreak().Node(OptimizeFor);
    if (Isolation)
        out.PartBreak().Node(Isolation);
}
