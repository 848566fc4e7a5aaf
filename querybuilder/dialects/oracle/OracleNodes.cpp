/*
 * Writes Oracle's additions to a query back as SQL text. Clause nodes write only themselves, while
 * the extenders take over the writing of a common node: they call its part builders one by one and
 * put the Oracle clauses in between. The order of these calls is the order of the clauses in the
 * SQL, and Oracle rejects a query whose clauses are out of place. An extender checks for null
 * before it starts a new part, so absent clauses leave no empty part behind.
 */
#include "querybuilder/dialects/oracle/OracleNodes.h"

// Items and wait mode are independent of each other. One column a, the mode Wait and the time 5
// give FOR UPDATE OF a WAIT 5; no items and the mode None give plain FOR UPDATE.
void ToraSQLForUpdateClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("For Update");
    if (!Items.empty())
        out.Space().Keyword("Of").Space().List(Items);
    out.KeywordIf(WaitMode == ToraWaitMode::NoWait, "NoWait");
    if (WaitMode == ToraWaitMode::Wait)
        out.Space().Keyword("Wait").Space().Text(WaitTime);
}

void ToraSQLHierarchicalQueryClause::DoBuildSQL(TSQLWriter out) const {
    // The space that ends this branch separates the condition from CONNECT BY. It belongs inside
    // the branch, so that without START WITH the text begins with the keyword.
    if (StartWith)
        out.Keyword("Start With").Space().Condition(StartWith, out.Format.WhereFormat).Space();
    out.Keyword("Connect By").KeywordIf(NoCycle, "NoCycle");
    if (ConnectBy)
        out.Space().Condition(ConnectBy, out.Format.WhereFormat);
}

void ToraSQLSubQueryRestrictionClause::DoBuildSQL(TSQLWriter out) const {
    // ConstraintName takes part only in the check option; with ReadOnly it is not written even if
    // it is set.
    if (RestrictionKind == ToraRestrictionKind::ReadOnly)
        out.Keyword("With Read Only");
    else
        out.Keyword("With Check Option").Spaced("Constraint", ConstraintName);
}

void ToraSQLPartitionClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword(PartitionKind == ToraPartitionKind::Partition ? "Partition" : "SubPartition").Bracketed(PartitionName);
}

void ToraSQLSampleClause::DoBuildSQL(TSQLWriter out) const {
    // Percent and Seed go out as the text they hold. With Block set, 10 and 3 give SAMPLE BLOCK
    // (10) SEED (3).
    out.Keyword("Sample").KeywordIf(Block, "Block").Space().Text("(").Text(Percent).Text(")");
    if (!Seed.isEmpty())
        out.Space().Keyword("Seed").Space().Text("(").Text(Seed).Text(")");
}

void ToraSQLFromObjectOnly::BuildSource(TSQLWriter out) const {
    out.Keyword("Only").Text("(");
    // The inherited call writes just the object name. The alias is written separately through
    // BuildAlias, and so stays outside the brackets, as Oracle requires.
    Inherited::BuildSource(out);
    out.Text(")");
}

void ToraSQLFromQueryExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& query = NodeCast<TSQLFromQuery>(node);
    out.Text("(");
    // A second writer on the same builder appends to the same text but lays out the inner
    // statement by the format for subqueries in FROM. The writer passed in keeps its own format
    // for what follows.
    TSQLWriter(out.Builder, out.Builder.FromSubQueryFormat).Node(query.Statement);
    // The restriction is part of the subquery and so has to come before the closing bracket, as in
    // (SELECT ... WITH READ ONLY) v.
    out.Spaced(Restriction).Text(")");
    query.BuildAlias(out);
}

// Splits the object into source and alias, because Oracle wants partition and sample between them,
// as in emp PARTITION (p1) SAMPLE (10) e. BuildSource is virtual, so an object of a derived type
// still writes its own form, such as ONLY(v).
void ToraSQLFromObjectExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& object = NodeCast<TSQLFromObject>(node);
    object.BuildSource(out);
    out.Spaced(Partition).Spaced(Sample);
    object.BuildAlias(out);
}

// Rebuilds the whole SELECT from its parts. START WITH and CONNECT BY have their place after WHERE
// and before GROUP BY, and MODEL stands after HAVING and before ORDER BY. A part builder left out
// here would drop that clause from the SQL.
void ToraSQLSubQueryExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(out);
    select.BuildFromPart(out);
    select.BuildWherePart(out);
    if (HierarchicalQuery)
        out.PartBreak().Node(HierarchicalQuery);
    select.BuildGroupByPart(out);
    select.BuildHavingPart(out);
    if (ModelClause)
        out.PartBreak().Node(ModelClause);
    select.BuildOrderByPart(out);
}

void ToraSQLSelectStatementExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // The inherited call writes the complete statement first, since FOR UPDATE and the restriction
    // can only follow it.
    Inherited::BuildSQL(node, out);
    if (ForUpdate)
        out.PartBreak().Node(ForUpdate);
    if (Restriction)
        out.PartBreak().Node(Restriction);
}
