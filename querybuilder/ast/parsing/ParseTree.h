#pragma once

#include <memory_resource>
#include <span>
#include <string_view>

#include "querybuilder/ast/parsing/Grammar.h"
#include "querybuilder/ast/parsing/Token.h"

// A rule, a labelled form or a token of the winning reading. Brackets of the grammar leave no trace: what they
// matched stands among the children in the order of the text.
struct TvqParseNode {
    const TvqElement* Element = nullptr;
    const TvqToken* Token = nullptr;  // null for a rule or a label
    std::span<const TvqParseNode> Children;

    // The name of the rule, label or token class, the keyword in capitals, or the symbol.
    std::string_view Name() const { return Element->Name; }
    // A keyword or symbol, as against a token whose text is its value.
    bool IsFixedToken() const { return Token && Token->Kind >= kFirstWordKind; }

    // These look at the children only, and give the first that fits or null.
    const TvqParseNode* Find(std::string_view name) const;
    const TvqParseNode* After(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name); }
    // The position in the list of the first name that a child has, counted from 1; 0 when there is none.
    int Which(std::initializer_list<std::string_view> names) const;

    // The first token, however deep it lies. There must be one.
    const TvqParseNode& FirstToken() const;
    // The tokens as they were written, without what stood between them.
    QString Text() const;
};

// The decisions of a reading, replayed over its tokens. The tokens must outlive the tree.
class TvqParseTree {
public:
    TvqParseTree(const TvqElement& entry, std::span<const int> decisions, std::span<const TvqToken> tokens);

    const TvqParseNode& Root() const { return open_.front(); }

private:
    void Replay(const TvqElement& element);
    void Close(const TvqElement& element, size_t firstChild);

    const int* decision_;
    const TvqToken* token_;
    std::vector<TvqParseNode> open_;  // the nodes whose parent is not complete yet
    std::pmr::monotonic_buffer_resource arena_;
};
