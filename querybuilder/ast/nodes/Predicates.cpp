/*
 * Writes the SQL of the predicate nodes through chained calls on the writer. Where a family shares
 * its beginning, the subclass first calls the base's DoBuildSQL or BuildTest and then adds its own
 * right-hand side. The methods only read the node's fields.
 */
#include "querybuilder/ast/nodes/Predicates.h"

// Stops after the keyword, so that a subclass can add the set.
void TSQLExpressionIn::DoBuildSQL(TSQLWriter out) const {
    out.Node(Operand).KeywordIf(NotFlag, "Not").Space().Keyword("In");
}

void TSQLExpressionInSet::DoBuildSQL(TSQLWriter out) const {
    TSQLExpressionIn::DoBuildSQL(out);
    out.Space().Text("(").List(Values).Text(")");
}

void TSQLExpressionInSubQuery::DoBuildSQL(TSQLWriter out) const {
    TSQLExpressionIn::DoBuildSQL(out);
    out.Space().SubQuery(Query);
}

void TSQLExpressionBetween::DoBuildSQL(TSQLWriter out) const {
    out.Node(Operand).KeywordIf(NotFlag, "Not").Spaced("Between", Low).Spaced("And", High);
}

void TSQLExpressionLikeTemplate::DoBuildSQL(TSQLWriter out) const {
    out.Node(Operand).KeywordIf(NotFlag, "Not").Spaced(KeywordText, Pattern).Spaced("Escape", Escape);
}

// Empty words add nothing, so the plain test ends after "Is" or "Is Not".
void TSQLExpressionIs::BuildTest(TSQLWriter out, const QString& words) const {
    out.Node(Operand).Space().Keyword("Is").KeywordIf(NotFlag, "Not").KeywordIf(!words.isEmpty(), words);
}

// When negated and with the type keyword, "Is", "Not", "Of" and "Type" come in that order before
// the bracketed list.
void TSQLExpressionIsOfType::DoBuildSQL(TSQLWriter out) const {
    BuildTest(out, "Of");
    out.KeywordIf(TypeKeyword, "Type").Space().Text("(").List(Types).Text(")");
}

void TSQLExpressionIsDistinctFrom::DoBuildSQL(TSQLWriter out) const {
    BuildTest(out, "Distinct From");
    out.Spaced(Right);
}

void TSQLExpressionOverlaps::DoBuildSQL(TSQLWriter out) const {
    out.Text("(").Node(Start1).Text(",").Node(End1).Text(")").Space().Keyword("Overlaps").Space();
    out.Text("(").Node(Start2).Text(",").Node(End2).Text(")");
}

void TSQLExpressionCompWithSet::DoBuildSQL(TSQLWriter out) const {
    // Indexed by the enum value, so the order must match TSQLSetQuantifier: All is 0, Some 1 and
    // Any 2.
    static constexpr const char* kQuantifiers[] = {"All", "Some", "Any"};
    out.Node(Operand);
    if (Operator)
        out.Spaced(Operator).Space();
    out.Keyword(kQuantifiers[static_cast<int>(Quantifier)]);
}

void TSQLExpressionCompWithSubQuery::DoBuildSQL(TSQLWriter out) const {
    TSQLExpressionCompWithSet::DoBuildSQL(out);
    out.SubQuery(Query);
}

void TSQLExpressionCompWithSetExpression::DoBuildSQL(TSQLWriter out) const {
    TSQLExpressionCompWithSet::DoBuildSQL(out);
    out.Bracketed(SetExpression);
}

void TSQLExpressionCompWithSetSetOfExpressions::DoBuildSQL(TSQLWriter out) const {
    TSQLExpressionCompWithSet::DoBuildSQL(out);
    out.Text("(").List(ValueList).Text(")");
}
