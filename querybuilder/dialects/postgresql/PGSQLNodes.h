#pragma once

#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/RowLimits.h"

// The new table that receives the result.
class TPgSQLSelectIntoClause : public TastNode {
    AST_NODE(TPgSQLSelectIntoClause, TastNode, Temporary, TableName);

    void DoBuildSQL(TSQLWriter out) const override;

    bool Temporary = false;
    std::unique_ptr<TSQLQualifiedName> TableName;
};

// Operator(schema.op)
class TPGSQLOperator : public TSQLOperator {
    AST_NODE(TPGSQLOperator, TSQLOperator, Schema);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastTokenIdentifier> Schema;
};

class TPGSQLPositionalParam : public TSQLExpressionItem {
    AST_NODE(TPGSQLPositionalParam, TSQLExpressionItem, ParamNumber);

    void DoBuildSQL(TSQLWriter out) const override { out.Text("$").Text(ParamNumber); }

    QString ParamNumber;  // as it was written
};

// An element or a slice of the array that is its operand.
class TPGSQLExpressionArraySelection : public TSQLExpressionExpressionItem {
    AST_NODE(TPGSQLExpressionArraySelection, TSQLExpressionExpressionItem, Subscript, SliceUpperBound);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr Subscript;
    TSQLExpressionPtr SliceUpperBound;
};

// For one SELECT.
class TPgSQLSubQuerySelectExpressionExtender : public TastExtender {
    AST_NODE(TPgSQLSubQuerySelectExpressionExtender, TastExtender, IntoClause);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TPgSQLSelectIntoClause> IntoClause;
};

// For a whole query: LIMIT and OFFSET come after the last SELECT of a union and its ORDER BY.
class TPgSQLSubSelectStatementExtender : public TastExtender {
    AST_NODE(TPgSQLSubSelectStatementExtender, TastExtender, Limit, Offset);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;

    std::unique_ptr<TSQLLimit> Limit;
    std::unique_ptr<TSQLOffset> Offset;
};

// For prefix and postfix operators. Any run of operator characters is one operator, so "- ?" and "a ! !" need their
// spaces.
class TPgSQLUnaryOperatorExtender : public TastExtender {
    AST_NODE(TPgSQLUnaryOperatorExtender, TastExtender);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;
};

// "$1.f" would read as the sign and the number "1.", so the point keeps its distance from a positional parameter.
class TPgSQLFieldSelectionExtender : public TastExtender {
    AST_NODE(TPgSQLFieldSelectionExtender, TastExtender);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;
};

// To psql :v and :"v" are different things, so the name of a parameter neither gains nor loses quotes.
class TPgSQLParameterExtender : public TastExtender {
    AST_NODE(TPgSQLParameterExtender, TastExtender);

    void BuildSQL(const TastNode& node, TSQLWriter out) const override;
};
