#pragma once

#include "querybuilder/ast/nodes/ExpressionItem.h"

// The clauses by which dialects limit the rows of a query; their extenders hold and write them. Counts are kept as
// written, since a server takes numbers of any size.

class TSQLLimit : public TastNode {
    AST_NODE(TSQLLimit, TastNode, RowCount);

    void DoBuildSQL(TSQLWriter out) const override;

    QString RowCount = "0";

protected:
    virtual void BuildNumbers(TSQLWriter out) const { out.Text(RowCount); }
};

// Limit offset, count
class TSQLOffsetLimit : public TSQLLimit {
    AST_NODE(TSQLOffsetLimit, TSQLLimit, RowOffset);

    QString RowOffset = "0";

protected:
    void BuildNumbers(TSQLWriter out) const override { out.Text(RowOffset).Text(",").Space().Text(RowCount); }
};

// Limit count Offset offset
class TSQLLimitOffset : public TSQLOffsetLimit {
    AST_NODE(TSQLLimitOffset, TSQLOffsetLimit);

protected:
    void BuildNumbers(TSQLWriter out) const override;
};

class TSQLOffset : public TastNode {
    AST_NODE(TSQLOffset, TastNode, RowOffset);

    void DoBuildSQL(TSQLWriter out) const override;

    QString RowOffset = "0";
};

class TSQLSubQueryTopWithTies : public TastNode {
    AST_NODE(TSQLSubQueryTopWithTies, TastNode);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("With Ties"); }
};

// A limit that stands before the select list.
class TSQLSubQueryTopPart : public TastNode {
    AST_NODE(TSQLSubQueryTopPart, TastNode, WithTies);

    std::unique_ptr<TSQLSubQueryTopWithTies> WithTies;
};

class TSQLSubQueryTopRows : public TSQLSubQueryTopPart {
    AST_NODE(TSQLSubQueryTopRows, TSQLSubQueryTopPart, RowCountExpr, StartAt);

    void DoBuildSQL(TSQLWriter out) const override;

    TastNodePtr RowCountExpr;
    TastNodePtr StartAt;
};

class TSQLSubQueryTopPercent : public TSQLSubQueryTopRows {
    AST_NODE(TSQLSubQueryTopPercent, TSQLSubQueryTopRows);

    void DoBuildSQL(TSQLWriter out) const override;
};

class TSQLSubQueryFirstSkipClause : public TSQLSubQueryTopPart {
    AST_NODE(TSQLSubQueryFirstSkipClause, TSQLSubQueryTopPart, FirstCount, SkipCount);

    void DoBuildSQL(TSQLWriter out) const override;

    TastNodePtr FirstCount;
    TastNodePtr SkipCount;
};
