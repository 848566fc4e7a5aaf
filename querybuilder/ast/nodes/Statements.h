#pragma once

#include "querybuilder/ast/nodes/Clauses.h"
#include "querybuilder/ast/nodes/FromSource.h"

class TSQLSubSelectStatement;

// One query of a set operation, with the operator that joins it to the query before it.
class TSQLSubQueryExpression : public TastNode {
    AST_NODE(TSQLSubQueryExpression, TastNode, SetOperator, AllFlag);

    void WriteSetOperator(TSQLWriter out) const { out.Keyword(SetOperator).KeywordIf(AllFlag, "All"); }
    QString GetSetOperatorSQL(TSQLBuilder& builder) const;

    QString SetOperator = QStringLiteral("Union");
    bool AllFlag = false;
};

// One SELECT. A dialect's extender writes the parts one by one and puts its own clauses between them.
class TSQLSubQuerySelectExpression : public TSQLSubQueryExpression {
    AST_NODE(TSQLSubQuerySelectExpression, TSQLSubQueryExpression, ResultFields, SelectMode, SelectList, FromClause,
             WhereCondition, GroupBy, HavingCondition, OrderBy);

    // "Select", the mode and the list. The two functions write a dialect's words before and after the mode.
    void BuildSelectPart(TSQLWriter out, const std::function<void()>& beforeMode = {},
                         const std::function<void()>& afterMode = {}) const;
    void BuildFromPart(TSQLWriter out) const;
    void BuildWherePart(TSQLWriter out) const;
    void BuildGroupByPart(TSQLWriter out) const;
    void BuildHavingPart(TSQLWriter out) const;
    void BuildOrderByPart(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override;

    // Fills ResultFields from the bound select list.
    void BuildResultFields();
    int CalcStatistics() override;
    // Whether a select item is given this name.
    bool HasAlias(const TastTokenIdentifier& name) const;

    TastOfferedFields ResultFields{Context()};
    std::unique_ptr<TSQLSubQuerySelectMode> SelectMode;
    std::unique_ptr<TSQLSelectItems> SelectList;
    std::unique_ptr<TSQLFromGroup> FromClause;
    TSQLExpressionPtr WhereCondition;
    std::unique_ptr<TSQLGroupByList> GroupBy;
    TSQLExpressionPtr HavingCondition;
    std::unique_ptr<TSQLOrderByClause> OrderBy;
};

// A set operation. Inside another one it is written in brackets.
class TSQLSubQueryExpressions : public TSQLSubQueryExpression, public TastList<TSQLSubQueryExpression> {
    AST_NODE(TSQLSubQueryExpressions, TSQLSubQueryExpression, Items);

    virtual TSQLSubQueryExpression& Add(std::unique_ptr<TSQLSubQueryExpression> query);
    virtual void Clear() { TastList::Clear(); }
    // The SELECT that names the result columns; null when there is none.
    TSQLSubQuerySelectExpression* GetFirstSelect() const;

    void BuildQueries(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override { BuildQueries(out); }
};

class TSQLWithClause;

// A whole query: the WITH clause, the set operation and an ORDER BY for all of it.
class TSQLSubSelectStatement : public TSQLSubQueryExpressions {
    AST_NODE(TSQLSubSelectStatement, TSQLSubQueryExpressions, WithClause, OrderBy);

    // Fills the fields of a derived table or WITH query whose statement, possibly null, this is.
    static void OfferResultFields(const TSQLSubSelectStatement* statement, TastOfferedFields& fields,
                                  const TastNodeWithList* columnAliases);

    void BuildWithPart(TSQLWriter out) const;
    void BuildOrderByPart(TSQLWriter out) const;
    void BuildSQL(TSQLWriter out) const override;
    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLWithClause> WithClause;
    std::unique_ptr<TSQLOrderByClause> OrderBy;
};

// The statement at the top.
class TSQLSelectStatement : public TSQLSubSelectStatement {
    AST_NODE(TSQLSelectStatement, TSQLSubSelectStatement);
};

// Stands for a statement that is built when it is written or cloned. It has no children and cannot be given any.
class TSQLSubSelectStatementProxy : public TSQLSubSelectStatement {
    AST_NODE(TSQLSubSelectStatementProxy, TSQLSubSelectStatement);

    virtual std::unique_ptr<TSQLSubSelectStatement> CreateStatement(TvqBaseSQLContext& context) const = 0;

    std::unique_ptr<TastNodeBase> CreateSubstitute(TvqBaseSQLContext& context) const override;
    void BuildSQL(TSQLWriter out) const override;
    void Assign(const TastNodeBase& source) override;
    TSQLSubQueryExpression& Add(std::unique_ptr<TSQLSubQueryExpression> query) override;
    void Clear() override;
};

// One named query of a WITH clause.
class TSQLWithClauseItem : public TastNode {
    AST_NODE(TSQLWithClauseItem, TastNode, Fields, QueryName, ColumnAliases, Query);

    // Fills Fields from the bound query.
    void LoadFields() { TSQLSubSelectStatement::OfferResultFields(Query.get(), Fields, ColumnAliases.get()); }
    void DoBuildSQL(TSQLWriter out) const override;

    TastOfferedFields Fields{Context()};
    std::unique_ptr<TastTokenIdentifier> QueryName;
    std::unique_ptr<TastNodeWithList> ColumnAliases;
    std::unique_ptr<TSQLSubSelectStatement> Query;
};

class TSQLWithClause : public TastNode, public TastList<TSQLWithClauseItem> {
    AST_NODE(TSQLWithClause, TastNode, Modifier, Items);

    void DoBuildSQL(TSQLWriter out) const override;

    TastNodePtr Modifier;  // such as "Recursive"
};
