/*
 * Writes the PostgreSQL forms of the syntax tree back as SQL. The node classes write their own
 * text in DoBuildSQL, while the extenders receive a node of the common tree and either wrap its
 * DoBuildSQL, fall back on it, or replace it part by part. Much of the work is spacing: two tokens
 * that are right apart can read as a different token once they touch, and BeginsWithParameter
 * finds the operands where this threatens.
 */
#include "querybuilder/dialects/postgresql/PGSQLNodes.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Conditions.h"

namespace {

// The marker of a parameter would join the operator or colon before it.
bool BeginsWithParameter(const TSQLExpressionItem* expression) {
    // Follows the leftmost branch down to the first thing that will be written. A bracket ends the
    // search with false, since "(" then stands before the parameter, and so does a null
    // expression.
    while (expression && !expression->Is<TSQLExpressionBrackets>()) {
        if (const auto* operation = NodeAs<TSQLExpressionExpressionItem>(expression))
            expression = operation->Operand.get();
        else if (const auto* list = NodeAs<TSQLExpressionLogicalCollection>(expression); list && list->GetCount() > 0)
            expression = &list->GetItem(0);
        else
            return expression->Is<TSQLExpressionParameter>();
    }
    return false;
}

}  // namespace

void TPgSQLSelectIntoClause::DoBuildSQL(TSQLWriter out) const {
    out.Part("Into", 1, [&] { out.Keyword(Temporary ? "Temporary Table" : "Table").Spaced(TableName); });
}

void TPGSQLOperator::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Operator").Text("(");
    // The point belongs to the schema, so without one the result is Operator(+).
    if (Schema)
        out.Node(Schema).Text(".");
    out.Text(Text).Text(")");
}

void TPGSQLExpressionArraySelection::DoBuildSQL(TSQLWriter out) const {
    out.Node(Operand).Text("[").Node(Subscript);
    if (SliceUpperBound)
        out.Text(":");
    // Without the space, a[1: :p] would become a[1::p], a cast of 1 to a type p.
    if (BeginsWithParameter(SliceUpperBound.get()))
        out.Space();
    out.Node(SliceUpperBound).Text("]");
}

void TPgSQLSubQuerySelectExpressionExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // INTO stands between the select list and FROM, so the node's DoBuildSQL can't be wrapped
    // here. The parts are written one by one in the order of the clauses, and a part left out of
    // this list would vanish from the SQL.
    const auto& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(out);
    out.Node(IntoClause);
    select.BuildFromPart(out);
    select.BuildWherePart(out);
    select.BuildGroupByPart(out);
    select.BuildHavingPart(out);
    select.BuildOrderByPart(out);
}

void TPgSQLSubSelectStatementExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    node.DoBuildSQL(out);
    out.Node(Limit).Node(Offset);
}

void TPgSQLUnaryOperatorExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& operation = NodeCast<TSQLExpressionOperator>(node);
    if (node.Is<TSQLExpressionOperatorPostfix>())
        out.Node(operation.Operand).Spaced(operation.Operator);
    else if (operation.GetOperatorText() == "." || BeginsWithParameter(operation.Operand.get()))
        out.Spaced(operation.Operator).Spaced(operation.Operand);
    else
        node.DoBuildSQL(out);
}

void TPgSQLFieldSelectionExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& selection = NodeCast<TSQLExpressionFieldSelection>(node);
    // Other operands keep the common form. After a positional parameter an empty Field stands for
    // all fields, which gives $1 .* in place of $1 .f.
    if (!NodeAs<TPGSQLPositionalParam>(selection.Operand.get()))
        return node.DoBuildSQL(out);
    out.Node(selection.Operand).Space().Text(selection.Field ? "." : ".*").Node(selection.Field);
}

void TPgSQLParameterExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& parameter = NodeCast<TSQLExpressionParameter>(node);
    const auto* name = NodeAs<TastTokenIdentifier>(parameter.ParamName);
    if (!name)
        return node.DoBuildSQL(out);
    out.Node(parameter.Marker)
        .Text(name->CaseSensitive ? Context().RequireSyntaxProvider().QuoteIdentifier(name->Text) : name->Text);
}
