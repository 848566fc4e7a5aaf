#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TastNode;
class TSQLExpressionItem;
class TvqGrammar;
struct TvqParseNode;
class TvqTreeBuilder;

// What becomes of a rule or label of the parse tree.
struct TvqBuildRule {
    using TExpression = std::unique_ptr<TSQLExpressionItem>;

    // Makes the node.
    std::function<std::unique_ptr<TastNode>(TvqTreeBuilder& builder, const TvqParseNode& node)> Node;
    // Makes a node around the expression that stands before it, which is null in a criterion.
    std::function<TExpression(TvqTreeBuilder& builder, const TvqParseNode& node, TExpression left)> Suffix;
    // Puts something into the node that was made of the rule or label in which it stands. See TreeBuilder.h.
    std::function<void(TvqTreeBuilder& builder, const TvqParseNode& node, TastNode& owner)> Clause;
};

// The build rules of a dialect, by the names of rules and labels.
class TvqBuildRules {
public:
    explicit TvqBuildRules(const TvqGrammar& grammar);
    TvqBuildRules(TvqBuildRules&&) = default;

    TvqBuildRule& operator[](const std::string& name) { return rules_[name]; }
    const TvqBuildRule& OfSymbol(int symbol) const { return *bySymbol_[symbol]; }

    // Two points in which the dialects' common rules differ.
    bool SetOperatorsAsWritten = false;
    bool BareJoinHasInnerKeyword = true;

private:
    std::map<std::string, TvqBuildRule> rules_;
    std::vector<const TvqBuildRule*> bySymbol_;
};
