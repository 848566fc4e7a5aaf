/*
 * Holds the syntax tree pieces that DB2 adds to the shared SQL nodes. Clauses are nodes of their
 * own, and extenders attach them to a SELECT, a statement or a FROM source without changing the
 * shared classes. Optional clauses are owned through pointers, where null means the clause is
 * absent and nothing is written for it. Fields of a class are also named in its AST_NODE line,
 * after the base, so a new field belongs in both places.
 */
#pragma once

#include "querybuilder/ast/nodes/FromSources.h"

// The row limit of one SELECT.
class TSQLFetchFirst : public TastNode {
    AST_NODE(TSQLFetchFirst, TastNode, RowCount);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenNumber> RowCount;  // null means one row
};

// Its items are the columns after OF.
class TDB2SQLForUpdateClause : public TastNodeWithList {
    AST_NODE(TDB2SQLForUpdateClause, TastNodeWithList);

    void DoBuildSQL(TSQLWriter out) const override;
};

// Kept apart from the FETCH ONLY clause so that a query is written back with the wording it was
// given.
class TDB2SQLForReadOnlyClause : public TastNode {
    AST_NODE(TDB2SQLForReadOnlyClause, TastNode);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("For Read Only"); }
};

class TDB2SQLForFetchOnlyClause : public TastNode {
    AST_NODE(TDB2SQLForFetchOnlyClause, TastNode);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("For Fetch Only"); }
};

class TDB2SQLOptimizeForClause : public TastNode {
    AST_NODE(TDB2SQLOptimizeForClause, TastNode, RowCount);

    void DoBuildSQL(TSQLWriter out) const override;

    // Compared as text when written, so "1" gives "Row" and "10" gives "Rows".
    std::unique_ptr<TastTokenNumber> RowCount;
};

class TDB2SQLIsolationClause : public TastNode {
    AST_NODE(TDB2SQLIsolationClause, TastNode, Isolation, Lock);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenKeyword> Isolation;
    std::unique_ptr<TastTokenKeyword> Lock;  // null without USE AND KEEP
};

// ONLY leaves out the rows of a typed table's sub-tables, and OUTER adds their columns.
class TDB2SQLFromTypedTable : public TSQLFromObject {
    AST_NODE(TDB2SQLFromTypedTable, TSQLFromObject, Outer);

    // Overrides the source alone, which keeps whatever follows it, such as an alias, outside the
    // brackets.
    void BuildSource(TSQLWriter out) const override;

    bool Outer = false;
};

class TDB2SQLFromObjectExtender : public TastExtender {
    AST_NODE(TDB2SQLFromObjectExtender, TastExtender, TableSample);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    // Written after the complete text of the object, separated by a space.
    std::unique_ptr<TastNodeWithList> TableSample;
};

class TDB2SQLFromQueryExtender : public TastExtender {
    AST_NODE(TDB2SQLFromQueryExtender, TastExtender, Prefix, ReturnDataUntil);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TastTokenKeyword> Prefix;  // "Lateral" or "Table"
    // Written before the query and followed by "Within"; with a Prefix as well, the Prefix comes
    // first.
    std::unique_ptr<TastNodeWithList> ReturnDataUntil;
};

// Has no data of its own; it exists to put the function inside TABLE( ) and leave the alias after
// it.
class TDB2SQLFromFunctionExtender : public TastExtender {
    AST_NODE(TDB2SQLFromFunctionExtender, TastExtender);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;
};

// For one SELECT.
class TDB2SubQuerySelectExpressionExtender : public TastExtender {
    AST_NODE(TDB2SubQuerySelectExpressionExtender, TastExtender, FetchFirst);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    // Stored per SELECT, so MoveUnionClosing in the provider must hand it over when another SELECT
    // becomes the one that closes a union.
    std::unique_ptr<TSQLFetchFirst> FetchFirst;
};

// For the statement at the top only.
class TDB2SQLSelectStatementExtender : public TastExtender {
    AST_NODE(TDB2SQLSelectStatementExtender, TastExtender, ForClause, OptimizeFor, Isolation);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    // Has the general node type because the update clause is a list while the read-only and
    // fetch-only clauses are plain nodes.
    TastNodePtr ForClause;
    std::unique_ptr<TDB2SQLOptimizeForClause> OptimizeFor;
    std::unique_ptr<TDB2SQLIsolationClause> Isolation;
};
