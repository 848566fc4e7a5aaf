/*
 * Adapts InterBase's nodes to Firebird by overriding how the FOR UPDATE and PLAN clauses are
 * written.
 */
#pragma once

#include "querybuilder/dialects/interbase/IBNodes.h"

// Firebird has InterBase's clauses and predicates; two of the clauses are written a little differently.

class TFirebirdSQLForUpdateClause : public TIBSQLForUpdateClause {
    AST_NODE(TFirebirdSQLForUpdateClause, TIBSQLForUpdateClause);

    void DoBuildSQL(TSQLWriter out) const override { BuildWith(out, "For Update", "Of"); }
};

class TFirebirdSQLSubQuerySelectExpressionExtender : public TIBSQLSubQuerySelectExpressionExtender {
    AST_NODE(TFirebirdSQLSubQuerySelectExpressionExtender, TIBSQLSubQuerySelectExpressionExtender);

protected:
    // Replaces the plan part alone; the other parts of the SELECT stay with the InterBase
    // extender.
    void BuildPlanPart(TSQLWriter out) const override {
        out.Part("Plan", 1, [&] { out.Node(Plan); });
    }
};

// Adds no behaviour, but gives Firebird statements their own extender class, which the provider
// passes to its base constructor.
class TFirebirdSQLSelectStatementExtender : public TIBSQLSelectStatementExtender {
    AST_NODE(TFirebirdSQLSelectStatementExtender, TIBSQLSelectStatementExtender);
};
