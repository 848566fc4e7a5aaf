/*
 * Declares the values and operations that expressions are made of: constants, columns, parameters,
 * sub-queries, operators and type casts. Classes derived from TSQLExpressionOperation keep their
 * left operand in the inherited Operand, which lets the condition code remove and supply it
 * without knowing the operator. Nodes own their parts through unique pointers and write them in
 * text order. Brackets are not worked out here: an operand that needs them must already be a
 * bracket node.
 */
#pragma once

#include "platform/db/FieldType.h"
#include "querybuilder/ast/nodes/Statements.h"

// A literal: tokens and spaces, written with nothing between them.
class TSQLExpressionConstant : public TSQLExpressionItemWithList {
    AST_NODE(TSQLExpressionConstant, TSQLExpressionItemWithList);

    // Replaces the comma-separated output of the base class, which would split a literal made of
    // several tokens.
    void DoBuildSQL(TSQLWriter out) const override { BuildItems(out); }
};

class TSQLExpressionColumn : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionColumn, TSQLExpressionItem, Column);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Column); }

    // PrepareAndFixup binds this column to a source, except where it names a select item in
    // HAVING.
    std::unique_ptr<TSQLObjectColumn> Column;
};

// A query parameter. PrepareAndFixup notes in it the column that it is compared with.
class TSQLExpressionParameter : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionParameter, TSQLExpressionItem, DataType, CompareOperator, ColumnName, SourceName,
             MetadataObject, ColumnMetadataField, Marker, ParamName);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Marker).Node(ParamName); }

    TFieldType DataType = TFieldType::ftUnknown;
    QString CompareOperator;
    QString ColumnName;
    QString SourceName;
    TWeakRef<TvqMetadataObject> MetadataObject;
    // Shared ownership keeps the field description alive for the parameter even when its source
    // drops or reloads its fields.
    std::shared_ptr<const TvqMetadataField> ColumnMetadataField;
    std::unique_ptr<TastToken> Marker;  // "?", ":" or "@"
    std::unique_ptr<TastToken> ParamName;
};

// A sub-query that gives one value.
class TSQLExpressionSelect : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionSelect, TSQLExpressionItem, Query);

    void DoBuildSQL(TSQLWriter out) const override { out.SubQuery(Query); }

    std::unique_ptr<TSQLSubSelectStatement> Query;
};

// operand.field, or operand.* without a field.
class TSQLExpressionFieldSelection : public TSQLExpressionExpressionItem {
    AST_NODE(TSQLExpressionFieldSelection, TSQLExpressionExpressionItem, Field);

    // The missing field is written as ".*" by the text before it, and Node is still called with
    // the null Field.
    void DoBuildSQL(TSQLWriter out) const override { out.Node(Operand).Text(Field ? "." : ".*").Node(Field); }

    TastNodePtr Field;
};

// A row of values in brackets.
class TSQLExpressionExpressionsList : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionExpressionsList, TSQLExpressionItem, ValueList);

    void DoBuildSQL(TSQLWriter out) const override { out.Text("(").List(ValueList).Text(")"); }

    std::unique_ptr<TastNodeWithList> ValueList;
};

// An expression that a dialect assembles from tokens and other nodes.
class TSQLExpressionNodesList : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionNodesList, TSQLExpressionItem, NodeList);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(NodeList); }

    std::unique_ptr<TastNodeWithList> NodeList;
};

class TSQLOperator : public TastToken {
    AST_NODE(TSQLOperator, TastToken);
};

// An operation that has an operator node.
class TSQLExpressionOperator : public TSQLExpressionOperation {
    AST_NODE(TSQLExpressionOperator, TSQLExpressionOperation, Operator);

    TSQLExpressionOperator(TvqBaseSQLContext& context, TSQLExpressionPtr operand, const QString& operatorText);

    // Gives an empty string when there is no operator node, so callers can compare the text
    // without a check of their own.
    QString GetOperatorText() const { return Operator ? Operator->Text : QString(); }

    std::unique_ptr<TSQLOperator> Operator;

protected:
    // By the dialect's list of comparison operators.
    bool IsComparison() const;
};

// The operand follows the operator, so AsCondition does not return it as a left operand but treats
// the whole operation as a value.
class TSQLExpressionOperatorPrefix : public TSQLExpressionOperator {
    AST_NODE(TSQLExpressionOperatorPrefix, TSQLExpressionOperator);

    void DoBuildSQL(TSQLWriter out) const override;
};

// Here the operand does come first. AsCondition returns it, and RemoveLeftOperand can take it away
// and leave only the operator.
class TSQLExpressionOperatorPostfix : public TSQLExpressionOperator {
    AST_NODE(TSQLExpressionOperatorPostfix, TSQLExpressionOperator);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Operand).Node(Operator); }
};

// A comparison or any other operator between two operands. Chains of any length are written without recursion.
class TSQLExpressionOperatorBinary : public TSQLExpressionOperator {
    AST_NODE(TSQLExpressionOperatorBinary, TSQLExpressionOperator, Right, Implied);

    // Takes ownership of both sides and makes the operator node from the text. Implied stays
    // false, so code that adds a comparison of its own has to set it.
    TSQLExpressionOperatorBinary(TvqBaseSQLContext& context, TSQLExpressionPtr left, const QString& operatorText,
                                 TSQLExpressionPtr right);

    // Depends on the dialect's comparison operators: "a = b" is a condition where "=" is listed,
    // while "a + b" is only a value.
    bool IsCondition() const override;
    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr Right;
    // The comparison with True or False was not in the text: AsCondition made it.
    bool Implied = false;
};

class TSQLType : public TastNode {
    AST_NODE(TSQLType, TastNode);
};

class TSQLTypeStandard : public TSQLType {
    AST_NODE(TSQLTypeStandard, TSQLType, TypeTokens);

    // The type stays a list of tokens, so a type of several words or with a length is kept without
    // being interpreted.
    void DoBuildSQL(TSQLWriter out) const override { out.Node(TypeTokens); }

    std::unique_ptr<TastNodeWithList> TypeTokens;
};

class TSQLTypeUser : public TSQLType {
    AST_NODE(TSQLTypeUser, TSQLType, TypeName);

    void DoBuildSQL(TSQLWriter out) const override { out.Node(TypeName); }

    TastNodePtr TypeName;
};

// The inherited DoBuildSQL writes the operand alone, so a derived class must override it, or the
// target type is lost from the text. StartsWithOperand excludes all casts, so AsCondition compares
// the whole cast with True.
class TSQLExpressionTypeCast : public TSQLExpressionOperation {
    AST_NODE(TSQLExpressionTypeCast, TSQLExpressionOperation, TargetType);

    TastNodePtr TargetType;
};

class TSQLExpressionCast : public TSQLExpressionTypeCast {
    AST_NODE(TSQLExpressionCast, TSQLExpressionTypeCast);

    void DoBuildSQL(TSQLWriter out) const override;
};

class TSQLExpressionCastOperator : public TSQLExpressionTypeCast {
    AST_NODE(TSQLExpressionCastOperator, TSQLExpressionTypeCast);

    // "::" is written right after the operand. A sum as operand must come in a bracket node, or
    // "(a + b)::int" would turn into "a + b::int".
    void DoBuildSQL(TSQLWriter out) const override { out.Node(Operand).Text("::").Node(TargetType); }
};

class TSQLExpressionConvert : public TSQLExpressionTypeCast {
    AST_NODE(TSQLExpressionConvert, TSQLExpressionTypeCast, Style);

    void DoBuildSQL(TSQLWriter out) const override;

    // The optional third argument; when it is null, its comma is left out too.
    TastNodePtr Style;
};
