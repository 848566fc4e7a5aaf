#pragma once

#include "querybuilder/ast/nodes/NodeLists.h"

// A value or a condition. Precedence is never computed: the brackets of the parsed text are nodes of the tree.
class TSQLExpressionItem : public TastNode {
    AST_NODE(TSQLExpressionItem, TastNode);

    virtual bool IsCondition() const { return false; }
    // A criterion of the grid is a condition without its left operand. These two take it away, wherever it writes the
    // same text as the expression, and put a copy of the expression wherever it is missing.
    void RemoveLeftOperand(const TSQLExpressionItem& expression);
    void SupplyLeftOperand(const TSQLExpressionItem& expression);

    // Level counts the condition lists and brackets between the clause and this node.
    virtual void BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format, int level) const;
};

using TSQLExpressionPtr = std::unique_ptr<TSQLExpressionItem>;

// An expression with an operand.
class TSQLExpressionExpressionItem : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionExpressionItem, TSQLExpressionItem, Operand);

    TSQLExpressionExpressionItem(TvqBaseSQLContext& context, TSQLExpressionPtr operand)
        : TSQLExpressionItem(context), Operand(std::move(operand)) {}

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Operand); }

    TSQLExpressionPtr Operand;
};

// An expression whose operand is its left operand, which a criterion may leave out.
class TSQLExpressionOperation : public TSQLExpressionExpressionItem {
    AST_NODE(TSQLExpressionOperation, TSQLExpressionExpressionItem);
};

class TSQLExpressionLogicalOperation : public TSQLExpressionOperation {
    AST_NODE(TSQLExpressionLogicalOperation, TSQLExpressionOperation);

    bool IsCondition() const override { return true; }
};

// The base of a dialect's operation with a second operand.
class TSQLExpressionOperationExpression : public TSQLExpressionOperation {
    AST_NODE(TSQLExpressionOperationExpression, TSQLExpressionOperation, Second);

    TastNodePtr Second;
};

// Writes its items with commas between them.
class TSQLExpressionItemWithList : public TSQLExpressionItem, public TastTokenSequence<TSQLExpressionItemWithList> {
    AST_NODE(TSQLExpressionItemWithList, TSQLExpressionItem, Items);

    void DoBuildSQL(TSQLWriter out) const override;
};
