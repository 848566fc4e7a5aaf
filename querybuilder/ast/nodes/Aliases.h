#pragma once

#include "querybuilder/ast/nodes/NodeLists.h"

// The name of a select item, or one name in the column list of a derived table or WITH query.
class TSQLAliasExpression : public TastNode {
    AST_NODE(TSQLAliasExpression, TastNode, Alias);

    TSQLAliasExpression(TvqBaseSQLContext& context, std::unique_ptr<TastToken> alias)
        : TastNode(context), Alias(std::move(alias)) {}

    void DoBuildSQL(TSQLWriter out) const override { out.Node(Alias); }

    std::unique_ptr<TastToken> Alias;
};

// Stands before its expression: alias = expression.
class TSQLAliasEqualsExpression : public TSQLAliasExpression {
    AST_NODE(TSQLAliasEqualsExpression, TSQLAliasExpression);
};

// Stands after its expression: expression [As] alias.
class TSQLAliasExpressionAlias : public TSQLAliasExpression {
    AST_NODE(TSQLAliasExpressionAlias, TSQLAliasExpression, AsKeyword);

    void DoBuildSQL(TSQLWriter out) const override;

    bool AsKeyword = false;
};

// The alias of a FROM source.
class TSQLAliasObjectAlias : public TastNode {
    AST_NODE(TSQLAliasObjectAlias, TastNode, AsKeyword, Alias);

    TSQLAliasObjectAlias(TvqBaseSQLContext& context, std::unique_ptr<TastTokenIdentifier> alias)
        : TastNode(context), Alias(std::move(alias)) {}

    void DoBuildSQL(TSQLWriter out) const override;

    bool AsKeyword = false;
    std::unique_ptr<TastTokenIdentifier> Alias;
};

// A column list. Its items are TSQLAliasExpression nodes or plain tokens.
class TastAliasExpressionsList : public TastNodeWithList {
    AST_NODE(TastAliasExpressionsList, TastNodeWithList);
};
