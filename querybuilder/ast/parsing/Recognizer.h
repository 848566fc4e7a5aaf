#pragma once

#include <optional>
#include <span>
#include <vector>

#include "querybuilder/ast/parsing/Grammar.h"
#include "querybuilder/ast/parsing/Token.h"

// How often a rule may stand inside itself. It bounds the stack of the recogniser and of all that walks the tree.
inline constexpr int kMaxNesting = 256;

struct TvqRecognition {
    // What the winning reading chose, in the order of the text: the index of a form, 1 or 0 for an optional part taken
    // or left out, 1 before each repetition and 0 after the last. Nothing when no reading reaches the end of the text.
    std::optional<std::vector<int>> Decisions;
    int ErrorTokenIndex = 0;
    bool TooDeep = false;  // a rule would have stood inside itself more than kMaxNesting times at that token
};

// Follows all readings of the tokens side by side. Among the complete ones the choice point that finished last
// decides: there the earlier form wins, the optional part that was taken, and the fewer repetitions.
TvqRecognition Recognize(const TvqGrammar& grammar, TvqEntry entry, std::span<const TvqToken> tokens,
                         const TvqParserOptions& options);
