/*
 * Declares the nodes that test an operand against a set, a range, a pattern, a state or a
 * sub-query. Negation is a flag on the In, Between, Like and Is nodes, not a wrapping node, and
 * their subclasses inherit it. The In, Is and quantified comparison families each keep the shared
 * part in a base class and leave the right-hand side to subclasses. A class names in AST_NODE only
 * the fields it adds itself, and owns its child nodes through pointers.
 */
#pragma once

#include "querybuilder/ast/nodes/Expressions.h"

// The operand is the inherited one; what it is tested against belongs to the subclasses.
class TSQLExpressionIn : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionIn, TSQLExpressionLogicalOperation, NotFlag);

    void DoBuildSQL(TSQLWriter out) const override;

    bool NotFlag = false;
};

// A written-out list of values, as in x In (1, 2).
class TSQLExpressionInSet : public TSQLExpressionIn {
    AST_NODE(TSQLExpressionInSet, TSQLExpressionIn, Values);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastNodeWithList> Values;
};

// Here the set comes from a query, which is owned by this node.
class TSQLExpressionInSubQuery : public TSQLExpressionIn {
    AST_NODE(TSQLExpressionInSubQuery, TSQLExpressionIn, Query);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLSubSelectStatement> Query;
};

// Low is the bound written before "And", High the one after it; their order is kept as given.
class TSQLExpressionBetween : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionBetween, TSQLExpressionLogicalOperation, NotFlag, Low, High);

    void DoBuildSQL(TSQLWriter out) const override;

    bool NotFlag = false;
    TSQLExpressionPtr Low;
    TSQLExpressionPtr High;
};

// LIKE and its relatives, told apart by the keyword.
class TSQLExpressionLikeTemplate : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionLikeTemplate, TSQLExpressionLogicalOperation, KeywordText, NotFlag, Pattern, Escape);

    void DoBuildSQL(TSQLWriter out) const override;

    // Written as the operator itself, after any "Not".
    QString KeywordText;
    bool NotFlag = false;
    TSQLExpressionPtr Pattern;
    // Goes with the keyword "Escape". It can be any node, whereas the pattern must be an
    // expression.
    TastNodePtr Escape;
};

// Base of the tests that begin with "Is". A subclass with fixed words only passes them to
// BuildTest and gains the negated form from NotFlag: "Null" gives "x Is Null" or "x Is Not Null".
class TSQLExpressionIs : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionIs, TSQLExpressionLogicalOperation, NotFlag);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, {}); }

    bool NotFlag = false;

protected:
    // The operand, "Is", "Not" when negated, and the words.
    void BuildTest(TSQLWriter out, const QString& words) const;
};

class TSQLExpressionIsNull : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsNull, TSQLExpressionIs);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "Null"); }
};

class TSQLExpressionIsTrue : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsTrue, TSQLExpressionIs);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "True"); }
};

class TSQLExpressionIsFalse : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsFalse, TSQLExpressionIs);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "False"); }
};

class TSQLExpressionIsUnknown : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsUnknown, TSQLExpressionIs);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "Unknown"); }
};

class TSQLExpressionIsNaN : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsNaN, TSQLExpressionIs);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "NaN"); }
};

class TSQLExpressionIsEmpty : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsEmpty, TSQLExpressionIs);

    void DoBuildSQL(TSQLWriter out) const override { BuildTest(out, "Empty"); }
};

// Tests the operand's type against a list; the flag decides whether "Type" follows "Of".
class TSQLExpressionIsOfType : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsOfType, TSQLExpressionIs, TypeKeyword, Types);

    void DoBuildSQL(TSQLWriter out) const override;

    bool TypeKeyword = false;
    std::unique_ptr<TastNodeWithList> Types;
};

// Compares two operands, the inherited one on the left and Right after the words.
class TSQLExpressionIsDistinctFrom : public TSQLExpressionIs {
    AST_NODE(TSQLExpressionIsDistinctFrom, TSQLExpressionIs, Right);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr Right;
};

// Its inherited operand is not written.
class TSQLExpressionOverlaps : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionOverlaps, TSQLExpressionLogicalOperation, Start1, End1, Start2, End2);

    void DoBuildSQL(TSQLWriter out) const override;

    // Start1 with End1 and Start2 with End2 form the two bracketed pairs.
    TSQLExpressionPtr Start1;
    TSQLExpressionPtr End1;
    TSQLExpressionPtr Start2;
    TSQLExpressionPtr End2;
};

// The one-word form, written after the operand. It has no negation flag; NotNull is the opposite
// test and a class of its own.
class TSQLExpressionIsNullOp : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionIsNullOp, TSQLExpressionLogicalOperation);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Operand).Space().Keyword("IsNull"); }
};

class TSQLExpressionNotNull : public TSQLExpressionLogicalOperation {
    AST_NODE(TSQLExpressionNotNull, TSQLExpressionLogicalOperation);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Operand).Space().Keyword("NotNull"); }
};

// The values index the keyword table in TSQLExpressionCompWithSet::DoBuildSQL, so a new value or
// another order must be carried over there.
enum class TSQLSetQuantifier { All, Some, Any };

// A comparison with all or any of a set of values; the subclasses hold the set. Some dialects also quantify an
// arithmetic operator, which makes a value, not a condition.
class TSQLExpressionCompWithSet : public TSQLExpressionOperator {
    AST_NODE(TSQLExpressionCompWithSet, TSQLExpressionOperator, Quantifier);

    bool IsCondition() const override { return IsComparison(); }
    void DoBuildSQL(TSQLWriter out) const override;

    TSQLSetQuantifier Quantifier = TSQLSetQuantifier::All;
};

class TSQLExpressionCompWithSubQuery : public TSQLExpressionCompWithSet {
    AST_NODE(TSQLExpressionCompWithSubQuery, TSQLExpressionCompWithSet, Query);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLSubSelectStatement> Query;
};

// The set is one expression, written through Bracketed; the class below takes a list of values
// instead.
class TSQLExpressionCompWithSetExpression : public TSQLExpressionCompWithSet {
    AST_NODE(TSQLExpressionCompWithSetExpression, TSQLExpressionCompWithSet, SetExpression);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr SetExpression;
};

class TSQLExpressionCompWithSetSetOfExpressions : public TSQLExpressionCompWithSet {
    AST_NODE(TSQLExpressionCompWithSetSetOfExpressions, TSQLExpressionCompWithSet, ValueList);

    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TastNodeWithList> ValueList;
};

// A test of a sub-query's rows.
class TSQLExpressionSubQueryOperation : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionSubQueryOperation, TSQLExpressionItem, Query);

    // There is no operator to ask, so unlike a quantified comparison this is a condition in every
    // case.
    bool IsCondition() const override { return true; }

    std::unique_ptr<TSQLSubSelectStatement> Query;
};

class TSQLExpressionExists : public TSQLExpressionSubQueryOperation {
    AST_NODE(TSQLExpressionExists, TSQLExpressionSubQueryOperation);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("Exists").SubQuery(Query); }
};

class TSQLExpressionSingular : public TSQLExpressionSubQueryOperation {
    AST_NODE(TSQLExpressionSingular, TSQLExpressionSubQueryOperation);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("Singular").SubQuery(Query); }
};
