/*
 * Writes the InterBase nodes back as SQL. The extenders take over the writing of a SELECT or a
 * whole statement, so that the added clauses land where the grammar reads them.
 */
#include "querybuilder/dialects/interbase/IBNodes.h"

#include "querybuilder/ast/nodes/Statements.h"

void TIBSQLForUpdateClause::BuildWith(TSQLWriter out, const QString& forUpdate, const QString& of) const {
    out.Keyword(forUpdate);
    if (!Items.empty())
        out.Space().Keyword(of).Space().List(Items);
}

void TIBSQLPlanExpression::DoBuildSQL(TSQLWriter out) const {
    // Indexed by the value of TIBPlanKind, so the order must match the enum. The empty entry only
    // keeps the places right, as None writes no word.
    static constexpr const char* kKinds[] = {"", "Join", "Merge", "Sort", "Sort Merge"};
    if (PlanKind != TIBPlanKind::None)
        out.Keyword(kKinds[static_cast<int>(PlanKind)]).Space();
    out.Text("(").List(Items).Text(")");
}

void TIBSQLPlanItem::DoBuildSQL(TSQLWriter out) const {
    out.Node(Relation).Space();
    switch (AccessKind) {
    case TIBAccessKind::Natural: out.Keyword("Natural"); break;
    case TIBAccessKind::Index: out.Keyword("Index").Space().Text("(").List(Items).Text(")"); break;
    case TIBAccessKind::Order: out.Keyword("Order").Space().List(Items); break;
    }
}

void TIBSQLTextPredicate::BuildTest(TSQLWriter out, const QString& words) const {
    out.Node(Operand).KeywordIf(Negated, "Not").Space().Keyword(words).Spaced(Second);
}

void TIBSQLSubQuerySelectExpressionExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    // The grammar reads these before ALL or DISTINCT, so they are written from inside the select
    // part.
    select.BuildSelectPart(out, [&] { out.Spaced("Transaction", Transaction).Spaced(FirstSkip); });
    select.BuildFromPart(out);
    select.BuildWherePart(out);
    select.BuildGroupByPart(out);
    select.BuildHavingPart(out);
    // PLAN has to come after HAVING and before ORDER BY; elsewhere the grammar would not read it
    // back.
    if (Plan)
        BuildPlanPart(out);
    select.BuildOrderByPart(out);
}

void TIBSQLSelectStatementExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    Inherited::BuildSQL(node, out);
    if (ForUpdate)
        out.PartBreak().Node(ForUpdate);
}
