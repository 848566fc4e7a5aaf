#pragma once

#include "querybuilder/ast/nodes/ExpressionItem.h"

// A pair of brackets from the parsed text.
class TSQLExpressionBrackets : public TSQLExpressionExpressionItem {
    AST_NODE(TSQLExpressionBrackets, TSQLExpressionExpressionItem);

    bool IsCondition() const override;
    void DoBuildSQL(TSQLWriter out) const override { out.Bracketed(Operand); }
    void BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format, int level) const override;
};

class TSQLExpressionNot : public TSQLExpressionExpressionItem {
    AST_NODE(TSQLExpressionNot, TSQLExpressionExpressionItem);

    bool IsCondition() const override { return true; }
    void DoBuildSQL(TSQLWriter out) const override;
};

// Conditions joined by one connective.
class TSQLExpressionLogicalCollection : public TSQLExpressionItem, public TastList<TSQLExpressionItem> {
    AST_NODE(TSQLExpressionLogicalCollection, TSQLExpressionItem, Items);

    bool IsCondition() const override { return true; }
    // Moves the other list's items to the end of this one.
    void AddItemsFrom(TSQLExpressionLogicalCollection& other, bool negate = false);
};

class TSQLExpressionAnd : public TSQLExpressionLogicalCollection {
    AST_NODE(TSQLExpressionAnd, TSQLExpressionLogicalCollection);

    void DoBuildSQL(TSQLWriter out) const override;
    void BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format, int level) const override;
};

class TSQLExpressionOr : public TSQLExpressionLogicalCollection {
    AST_NODE(TSQLExpressionOr, TSQLExpressionLogicalCollection);

    void DoBuildSQL(TSQLWriter out) const override;
    void BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format, int level) const override;
};

// The first node below any brackets; null for null.
TastNode* SkipBrackets(TastNode* node);
const TastNode* SkipBrackets(const TastNode* node);

// The node below any brackets as a T, or null.
template <typename T, typename Owned>
T* BelowBrackets(const std::unique_ptr<Owned>& node) {
    return NodeAs<T>(SkipBrackets(node.get()));
}

// Gives the expression the form of a criterion and returns its left operand, which stays inside it. An expression
// without one becomes "x = True", and its negation "x = False".
TSQLExpressionItem* AsCondition(TSQLExpressionPtr& expression);

// These take an expression and return the one that replaces it.
TSQLExpressionPtr DetachFromBrackets(TSQLExpressionPtr expression);
// Removes double negations, moves NOT inside lists, merges nested lists and drops idle brackets. Null for an empty
// list.
TSQLExpressionPtr NormalizeLogicalExpression(TSQLExpressionPtr expression);
// The same, after dropping the brackets around the whole.
TSQLExpressionPtr NormalizeCondition(TSQLExpressionPtr expression);
// Takes "= True" and "= False" away from a condition, and from wherever AsCondition put them.
TSQLExpressionPtr SimplifyTrueFalseComparisons(TSQLExpressionPtr expression);
