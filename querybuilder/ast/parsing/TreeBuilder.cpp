/*
 * Turns a parse tree into syntax tree nodes. BuildNode drives the recursion: tokens go to
 * BuildToken, a node whose rule has a Node function is built by it and then given its clauses, and
 * the rest is folded from its children into one value. AddWords instead lists the children one
 * after another, with spaces between them.
 */
#include "querybuilder/ast/parsing/TreeBuilder.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/Clauses.h"

namespace {

constexpr int kWordSpace = 2;

// The size test is needed because find looks for a substring: "()" would otherwise be found in
// "()[].,".
bool IsOneOf(const TvqParseNode& node, std::string_view symbols) {
    return node.IsFixedToken() && !node.Element->IsKeyword && node.Name().size() == 1 &&
           symbols.find(node.Name()) != symbols.npos;
}

// The spacing set on the next element wins over the symbol lists. With usual spacing, the parts f
// ( a , b ) come out as f(a, b): only the comma is followed by a space.
bool HasSpaceBetween(const TvqParseNode& previous, const TvqParseNode& next) {
    if (next.Element->Spacing != TvqElement::TSpacing::Usual)
        return next.Element->Spacing == TvqElement::TSpacing::Blank;
    return !IsOneOf(previous, "([.+-") && !IsOneOf(next, "()[].,");
}

[[noreturn]] void RaiseNoBuildRule(const TvqParseNode& node) {
    throw Exception(Format("The dialect has no build rule for %s", FromUtf8(node.Name())));
}

}  // namespace

QVarLengthArray<const TvqParseNode*, 8> TvqTreeBuilder::Operands(const TvqParseNode& node) const {
    QVarLengthArray<const TvqParseNode*, 8> operands;
    for (const TvqParseNode& child : node.Children) {
        if (!child.IsFixedToken() && !IsClause(child))
            operands.append(&child);
    }
    return operands;
}

// Gives null when the node has fewer operands than the index asks for.
const TvqParseNode* TvqTreeBuilder::Operand(const TvqParseNode& node, int index) const {
    return Operands(node).value(index);
}

void TvqTreeBuilder::AddWords(TastChildren<TastNode>& items, const TvqParseNode& node) {
    const auto addKeyword = [&](const char* word) {
        items.push_back(New<TastTokenKeyword>(word));
        items.push_back(New<TastNodeSpace>(kWordSpace));
    };
    const TvqParseNode* previous = nullptr;
    for (const TvqParseNode& child : node.Children) {
        TastNodePtr word = IsClause(child) ? nullptr : BuildNode(child);
        if (!word)
            continue;
        if (previous && HasSpaceBetween(*previous, child))
            items.push_back(New<TastNodeSpace>(kWordSpace));
        // Children that yield no node never get here, so spacing is judged between neighbours that
        // are really in the list.
        previous = &child;
        // This one node leaves its keywords to its owner.
        if (const auto* orderBy = NodeAs<TSQLOrderByClause>(word))
            addKeyword(orderBy->Siblings ? "Order Siblings By" : "Order By");
        items.push_back(std::move(word));
    }
}

void TvqTreeBuilder::ApplyClauses(const TvqParseNode& node, TastNode& owner) {
    for (const TvqParseNode& child : node.Children) {
        if (IsClause(child))
            RuleOf(child).Clause(*this, child, owner);
    }
}

TastNodePtr TvqTreeBuilder::BuildNode(const TvqParseNode& node) {
    if (node.Token)
        return BuildToken(node);
    TastNodePtr value;
    if (const TvqBuildRule& rule = RuleOf(node); rule.Node) {
        // A Node function may return null; the clauses of the node are then skipped, as there is
        // nothing to attach them to.
        value = rule.Node(*this, node);
        if (value)
            ApplyClauses(node, *value);
    } else {
        Fold(node, value);
    }
    return value;
}

// Works from left to right on one running value. The first child that builds a node sets it, and
// later suffixes and clauses act on it: an operand a with suffixes s and t becomes t(s(a)). A
// second value with no rule to join the two raises an error.
void TvqTreeBuilder::Fold(const TvqParseNode& node, TastNodePtr& value) {
    for (const TvqParseNode& child : node.Children) {
        // Fixed tokens such as brackets are dropped beside other children, but one that stands
        // alone is itself the value.
        if (child.IsFixedToken() && node.Children.size() > 1)
            continue;
        const TvqBuildRule* rule = child.Token ? nullptr : &RuleOf(child);
        if (rule && rule->Clause) {
            if (!value)
                RaiseNoBuildRule(node);
            rule->Clause(*this, child, *value);
        } else if (rule && rule->Suffix) {
            // The suffix takes ownership of the value so far and returns the node that replaces
            // it.
            value = rule->Suffix(*this, child, NodeCast<TSQLExpressionItem>(std::move(value)));
            ApplyClauses(child, *value);
        } else if (rule && !rule->Node) {
            // The child shares the running value instead of going through BuildNode, so that
            // suffixes inside it still find their left operand.
            Fold(child, value);
        } else if (!value) {
            value = BuildNode(child);
        } else {
            RaiseNoBuildRule(node);
        }
    }
}

TastNodePtr TvqTreeBuilder::BuildToken(const TvqParseNode& node) const {
    const TvqToken& token = *node.Token;
    if (node.Element->IsBuiltin)
        return New<TastTokenBuiltin>(node.Element->Spelling);
    if (node.Element->IsKeyword)
        return New<TastTokenKeyword>(node.Element->Spelling);
    if (token.IsNumber())
        return New<TastTokenNumber>(token.Text);
    if (token.IsString())
        return New<TastTokenString>(token.Text);
    if (token.Kind == kPlainIdentifier)
        return New<TastTokenBuiltin>(token.Text);
    // Whatever is left, quoted names and parameters included, is kept as written.
    return New<TastTokenSymbol>(token.Text);
}
