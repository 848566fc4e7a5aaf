/*
 * Rebuilds the parse tree by walking the grammar graph along the recorded decisions, and offers
 * lookups among a node's children. Replay pushes a node for each token on open_, and Close folds
 * the nodes of a finished rule or label into one parent. Both cursors only move forward, so the
 * decisions must lie in the order in which this walk meets the choices, options and repetitions.
 */
#include "querybuilder/ast/parsing/ParseTree.h"

#include <algorithm>

const TvqParseNode* TvqParseNode::Find(std::string_view name) const {
    const auto found = std::ranges::find(Children, name, &TvqParseNode::Name);
    return found == Children.end() ? nullptr : &*found;
}

// Null both when the name is missing and when its child is the last one.
const TvqParseNode* TvqParseNode::After(std::string_view name) const {
    const TvqParseNode* found = Find(name);
    return found && found != &Children.back() ? found + 1 : nullptr;
}

// The order of the list decides, not that of the children.
int TvqParseNode::Which(std::initializer_list<std::string_view> names) const {
    const auto found = std::ranges::find_if(names, [this](std::string_view name) { return Has(name); });
    return found == names.end() ? 0 : static_cast<int>(found - names.begin()) + 1;
}

const TvqParseNode& TvqParseNode::FirstToken() const {
    return Token ? *this : Children.front().FirstToken();
}

QString TvqParseNode::Text() const {
    if (Token)
        return Token->Text;
    QString text;
    for (const TvqParseNode& child : Children)
        text += child.Text();
    return text;
}

TvqParseTree::TvqParseTree(const TvqElement& entry, std::span<const int> decisions, std::span<const TvqToken> tokens)
    : decision_(decisions.data()), token_(tokens.data()) {
    Replay(entry);
}

void TvqParseTree::Replay(const TvqElement& element) {
    // Nodes pushed from here on belong to this element.
    const size_t firstChild = open_.size();
    switch (element.Type) {
    case TvqElement::TType::Terminal: open_.push_back({&element, token_++}); break;
    case TvqElement::TType::Call: Replay(element.Rule->Body); break;
    case TvqElement::TType::Sequence:
        for (const TvqElement& part : element.Parts)
            Replay(part);
        break;
    case TvqElement::TType::Choice: Replay(element.Parts[*decision_++]); break;
    case TvqElement::TType::Option:
        if (*decision_++)
            Replay(element.Parts[0]);
        break;
    case TvqElement::TType::Repetition:
        // One decision precedes each round, and a zero ends the loop: 1, 1, 0 replays the body
        // twice.
        while (*decision_++)
            Replay(element.Parts[0]);
        break;
    case TvqElement::TType::Gate: break;
    }
    // An element without a symbol leaves its nodes on the stack for the one around it.
    if (element.Symbol >= 0)
        Close(element, firstChild);
}

void TvqParseTree::Close(const TvqElement& element, size_t firstChild) {
    const size_t count = open_.size() - firstChild;
    // Children move into the arena, whose blocks stay put, so spans to them hold while open_ grows
    // and shrinks. With b and c above firstChild in a, b, c, the stack becomes a and the parent of
    // b and c.
    TvqParseNode* children = std::pmr::polymorphic_allocator<TvqParseNode>(&arena_).allocate(count);
    std::uninitialized_copy(open_.begin() + firstChild, open_.end(), children);
    open_.resize(firstChild);
    open_.push_back({&element, nullptr, {children, count}});
}
