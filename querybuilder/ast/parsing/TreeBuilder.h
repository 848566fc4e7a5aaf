#pragma once

#include <QVarLengthArray>

#include "querybuilder/ast/nodes/ExpressionItem.h"
#include "querybuilder/ast/parsing/BuildRules.h"
#include "querybuilder/ast/parsing/ParseTree.h"

// Turns a parse tree into syntax nodes by a dialect's build rules. A rule or label that has none stands for the one
// value in it, with the suffixes and clauses after that value applied.
class TvqTreeBuilder {
public:
    TvqTreeBuilder(const TvqBuildRules& rules, TvqBaseSQLContext& context) : Rules(rules), Context(context) {}

    template <typename T, typename... Arguments>
    std::unique_ptr<T> New(Arguments&&... arguments) const {
        return std::make_unique<T>(Context, std::forward<Arguments>(arguments)...);
    }

    // Null for null and for a rule that matched nothing. A node of another class is a fault of the dialect, and raises.
    template <typename T = TSQLExpressionItem>
    std::unique_ptr<T> Build(const TvqParseNode* node) {
        return node ? NodeCast<T>(BuildNode(*node)) : nullptr;
    }
    template <typename T>
    void Fill(std::unique_ptr<T>& field, const TvqParseNode* node) {
        field = Build<T>(node);
    }

    // The children that stand for values: all but keywords, symbols and clauses.
    QVarLengthArray<const TvqParseNode*, 8> Operands(const TvqParseNode& node) const;
    // Null when there are fewer.
    const TvqParseNode* Operand(const TvqParseNode& node, int index = 0) const;

    // Appends every operand, or every child of a name, to the items of a list node.
    template <typename T>
    void AddAll(TastChildren<T>& items, const TvqParseNode& node, std::string_view name = {}) {
        for (const TvqParseNode* operand : Operands(node)) {
            if (name.empty() || operand->Name() == name)
                items.push_back(Build<T>(operand));
        }
    }
    // Appends all children as they stand, keywords and symbols too, with the spaces between them.
    void AddWords(TastChildren<TastNode>& items, const TvqParseNode& node);

    // Applies the clauses among the node's children.
    void ApplyClauses(const TvqParseNode& node, TastNode& owner);

    const TvqBuildRules& Rules;
    TvqBaseSQLContext& Context;
    // Whether the text is a user's SQL, as against a name that may have come from a catalog.
    bool ReadsSQL = true;

private:
    const TvqBuildRule& RuleOf(const TvqParseNode& node) const { return Rules.OfSymbol(node.Element->Symbol); }
    bool IsClause(const TvqParseNode& node) const { return !node.Token && RuleOf(node).Clause; }

    TastNodePtr BuildNode(const TvqParseNode& node);
    TastNodePtr BuildToken(const TvqParseNode& node) const;
    void Fold(const TvqParseNode& node, TastNodePtr& value);
};

// A node builder for a list node whose items are the operands.
template <typename List>
std::unique_ptr<List> BuildList(TvqTreeBuilder& builder, const TvqParseNode& node) {
    auto list = builder.New<List>();
    builder.AddAll(list->Items, node);
    return list;
}

// A node builder for a token sequence that is written as it was read.
template <typename Sequence>
std::unique_ptr<Sequence> BuildWords(TvqTreeBuilder& builder, const TvqParseNode& node) {
    auto words = builder.New<Sequence>();
    builder.AddWords(words->Items, node);
    return words;
}

// The owner of a clause as the node class or the extender class that the clause fills.
template <typename T>
T& ClauseOwner(TastNode& owner) {
    if constexpr (std::derived_from<T, TastExtender>)
        return ExtenderOf<T>(owner);
    else
        return const_cast<T&>(NodeCast<T>(owner));
}

// A clause that builds its rule or label into a field of the owner or of the owner's extender.
template <typename Owner, typename T>
auto IntoField(std::unique_ptr<T> Owner::*field) {
    return [field](TvqTreeBuilder& builder, const TvqParseNode& node, TastNode& owner) {
        builder.Fill(ClauseOwner<Owner>(owner).*field, &node);
    };
}

// A clause that a function fills in. The clauses inside it go to the same owner.
template <typename Owner>
auto FilledBy(void (*fill)(TvqTreeBuilder& builder, const TvqParseNode& node, Owner& owner)) {
    return [fill](TvqTreeBuilder& builder, const TvqParseNode& node, TastNode& owner) {
        fill(builder, node, ClauseOwner<Owner>(owner));
        builder.ApplyClauses(node, owner);
    };
}
