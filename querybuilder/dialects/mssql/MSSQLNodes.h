/*
 * Tree nodes and extenders for the syntax that MS SQL Server adds to the common SELECT. A node
 * class stands for a piece of SQL of its own, such as COLLATE, COMPUTE or a full-text search. An
 * extender hangs on a node of a common type and holds what this dialect allows around it;
 * TvqMSSQLSyntaxProvider's constructor decides which extender goes with which type. Children are
 * owned through smart pointers, and the fields a class declares are named again in its AST_NODE
 * line.
 */
#pragma once

#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/dialects/TopInto.h"

class TMSSQLCollate : public TastNode {
    AST_NODE(TMSSQLCollate, TastNode, CollationName);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenIdentifier> CollationName;
};

// One aggregate call of a COMPUTE clause, such as SUM(Price).
class TSQLComputeItem : public TastNode {
    AST_NODE(TSQLComputeItem, TastNode, AggregateName, Expression);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(AggregateName).Bracketed(Expression); }

    std::unique_ptr<TSQLQualifiedName> AggregateName;
    TSQLExpressionPtr Expression;
};

// Its items are TSQLComputeItem nodes.
class TSQLComputeClause : public TastNodeWithList {
    AST_NODE(TSQLComputeClause, TastNodeWithList, ByList);

    void DoBuildSQL(TSQLWriter out) const override;

    // The expressions after BY, written behind the whole list of items.
    std::unique_ptr<TSQLExpressionsList> ByList;
};

// CONTAINSTABLE or FREETEXTTABLE. The inherited name is that of the table that is searched.
class TSQLFromFullTextQuery : public TSQLFromObject {
    AST_NODE(TSQLFromFullTextQuery, TSQLFromObject, FunctionKeyword, SearchColumn, SearchText, TopN);

    void BuildSource(TSQLWriter out) const override;

    std::unique_ptr<TastTokenKeyword> FunctionKeyword;
    // Null stands for "*". It names a column of that table, and so is never bound to a source of the query.
    std::unique_ptr<TSQLQualifiedName> SearchColumn;
    std::unique_ptr<TastTokenString> SearchText;
    // Limits the number of rows by rank. It is the last argument, and null leaves it out together
    // with its comma.
    std::unique_ptr<TastTokenNumber> TopN;
};

// A table function whose name follows "@@".
class TMSSQLFromSystemFunction : public TSQLFromBuiltInFunction {
    AST_NODE(TMSSQLFromSystemFunction, TSQLFromBuiltInFunction);

    // The "@@" goes out before the inherited text with no blank between, so that both read as one
    // name.
    void BuildSource(TSQLWriter out) const override { Inherited::BuildSource(out.Text("@@")); }
};

// CONTAINS or FREETEXT.
class TSQLExpressionFulltextSearchItem : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionFulltextSearchItem, TSQLExpressionItem, PredicateKeyword, SearchColumn, SearchText);

    // The predicate is a condition by itself and needs no comparison after it.
    bool IsCondition() const override { return true; }
    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenKeyword> PredicateKeyword;
    std::unique_ptr<TSQLObjectColumn> SearchColumn;  // null stands for "*"
    std::unique_ptr<TastTokenString> SearchText;
};

// Has no fields of its own: TopClause and IntoTable come from the base class.
class TMSSQLSubQuerySelectExpressionExtender : public TSQLTopIntoExtender {
    AST_NODE(TMSSQLSubQuerySelectExpressionExtender, TSQLTopIntoExtender, TopClause, IntoTable);
};

// Adds a COLLATE clause behind an expression item.
class TMSSQLExpressionItemExtender : public TastExtender {
    AST_NODE(TMSSQLExpressionItemExtender, TastExtender, Collate);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TMSSQLCollate> Collate;
};

// The order is fixed by the combo box of TvqQueryPropsMSForm, whose index is cast to this type: 0
// is None, 1 is Cube, 2 is Rollup. A new value needs an entry at the same place there.
enum class TMSSQLGroupByWith { None, Cube, Rollup };

class TMSSQLGroupByListExtender : public TastExtender {
    AST_NODE(TMSSQLGroupByListExtender, TastExtender, GroupByAll, WithMode);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    bool GroupByAll = false;
    TMSSQLGroupByWith WithMode = TMSSQLGroupByWith::None;
};

// For the statement at the top only.
class TMSSQLSelectStatementExtender : public TastExtender {
    AST_NODE(TMSSQLSelectStatementExtender, TastExtender, Compute, ForClause, OptionClause);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TSQLComputeClause> Compute;
    // FOR and OPTION are held as plain nodes, since the extender does no more with them than write
    // them after COMPUTE.
    TastNodePtr ForClause;
    TastNodePtr OptionClause;
};

class TMSSQLFromSourceExtender : public TastExtender {
    AST_NODE(TMSSQLFromSourceExtender, TastExtender, TableHints);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TastNodeWithList> TableHints;  // from WITH to the closing bracket
};

class TMSSQLJoinKindExtender : public TastExtender {
    AST_NODE(TMSSQLJoinKindExtender, TastExtender, JoinHint);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    // Null leaves the join as the inherited code writes it. For a cross join a hint is kept here
    // but not written.
    std::unique_ptr<TastTokenKeyword> JoinHint;
};
