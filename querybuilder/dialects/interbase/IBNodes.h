#pragma once

#include "querybuilder/ast/nodes/BoundNames.h"
#include "querybuilder/ast/nodes/RowLimits.h"

// Its items are the columns after OF.
class TIBSQLForUpdateClause : public TastNodeWithList {
    AST_NODE(TIBSQLForUpdateClause, TastNodeWithList);

    void DoBuildSQL(TSQLWriter out) const override { BuildWith(out, "FOR UPDATE", "OF"); }

protected:
    void BuildWith(TSQLWriter out, const QString& forUpdate, const QString& of) const;
};

enum class TIBPlanKind { None, Join, Merge, Sort, SortMerge };

// Its items are tables with their access paths, and further plans.
class TIBSQLPlanExpression : public TastNodeWithList {
    AST_NODE(TIBSQLPlanExpression, TastNodeWithList, PlanKind);

    void DoBuildSQL(TSQLWriter out) const override;

    TIBPlanKind PlanKind = TIBPlanKind::None;
};

enum class TIBAccessKind { Natural, Index, Order };

// How a plan reads one table. Its items are the names of the indexes.
class TIBSQLPlanItem : public TastNodeWithList {
    AST_NODE(TIBSQLPlanItem, TastNodeWithList, Relation, AccessKind);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLDatabaseObject> Relation;
    TIBAccessKind AccessKind = TIBAccessKind::Natural;
};

// A search for the second operand in the text of the first.
class TIBSQLTextPredicate : public TSQLExpressionOperationExpression {
    AST_NODE(TIBSQLTextPredicate, TSQLExpressionOperationExpression, Negated);

    bool IsCondition() const override { return true; }

    bool Negated = false;

protected:
    void BuildTest(TSQLWriter out, const QString& words) const;
};

class TSQLExpressionContaining : public TIBSQLTextPredicate {
    AST_NODE(TSQLExpressionContaining, TIBSQLTextPredicate);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "Containing"); }
};

class TSQLExpressionStarting : public TIBSQLTextPredicate {
    AST_NODE(TSQLExpressionStarting, TIBSQLTextPredicate, HasWith);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, HasWith ? "Starting With" : "Starting"); }

    bool HasWith = false;
};

// For one SELECT.
class TIBSQLSubQuerySelectExpressionExtender : public TastExtender {
    AST_NODE(TIBSQLSubQuerySelectExpressionExtender, TastExtender, Transaction, FirstSkip, Plan);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TastTokenIdentifier> Transaction;
    std::unique_ptr<TSQLSubQueryFirstSkipClause> FirstSkip;
    std::unique_ptr<TastNodeWithList> Plan;

protected:
    virtual void BuildPlanPart(TSQLWriter out) const { out.PartBreak().Keyword("Plan").Spaced(Plan); }
};

// For the statement at the top only.
class TIBSQLSelectStatementExtender : public TastExtender {
    AST_NODE(TIBSQLSelectStatementExtender, TastExtender, ForUpdate);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TIBSQLForUpdateClause> ForUpdate;
};
