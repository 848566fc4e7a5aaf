#pragma once

#include "querybuilder/ast/nodes/ExpressionItem.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

// The word before the arguments of a call.
enum class TSQLCallQuantifier { None, Distinct, Unique };

// A call. It has a quantifier too, since a server knows aggregates that its dialect does not list.
class TSQLExpressionFunction : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionFunction, TSQLExpressionItem, Name, Quantifier, Arguments);

    // A built-in function gets the dialect's spelling.
    void BuildFunctionName(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLQualifiedName> Name;
    TSQLCallQuantifier Quantifier = TSQLCallQuantifier::None;
    std::unique_ptr<TastNodeWithList> Arguments;
};

// SubString(a From b [For c])
class TSQLExpressionFunctionSubString : public TSQLExpressionFunction {
    AST_NODE(TSQLExpressionFunctionSubString, TSQLExpressionFunction);

    void DoBuildSQL(TSQLWriter out) const override;
};

class TSQLExpressionAggregate : public TSQLExpressionItem {
    AST_NODE(TSQLExpressionAggregate, TSQLExpressionItem, Name, Quantifier, Argument);

    void BuildFunctionName(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override;

    std::unique_ptr<TSQLQualifiedName> Name;
    TSQLCallQuantifier Quantifier = TSQLCallQuantifier::None;
    // An expression or a TSQLExpressionsList. Null is written as "*", an empty list as nothing.
    TastNodePtr Argument;
};

class TSQLCaseFunctionItem : public TastNode {
    AST_NODE(TSQLCaseFunctionItem, TastNode, WhenExpr, ThenExpr);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr WhenExpr;
    TSQLExpressionPtr ThenExpr;
};

class TSQLExpressionCaseFunction : public TSQLExpressionItem, public TastList<TSQLCaseFunctionItem> {
    AST_NODE(TSQLExpressionCaseFunction, TSQLExpressionItem, CaseOperand, ElseResult, Items);

    void DoBuildSQL(TSQLWriter out) const override;

    TSQLExpressionPtr CaseOperand;
    TSQLExpressionPtr ElseResult;
};
