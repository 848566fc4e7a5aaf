#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "querybuilder/ast/parsing/Token.h"

// The letters a to z in both cases, and more.
struct TvqWordCharacters {
    std::string_view Others;
    bool NonAscii = true;  // NUL and everything from code 127 up
};

// A text between two characters, in which a doubled closing character stands for itself.
struct TvqQuotedForm {
    std::string_view Opening;  // in lower case: the quote, after a prefix if there is one ("n'")
    char Closing;
    TvqTokenClass Class;
    bool Doubling = true;
    bool Backslashes = false;  // a backslash keeps the character after it inside
};

// A sign with an optional name, as one token.
struct TvqParameterForm {
    char Sign;
    TvqTokenClass Class;
};

struct TvqLexeme {
    qsizetype Length;
    TvqTokenClass Class;
};

// Everything in which the scanners of the dialects differ.
struct TvqScannerTables {
    // These three are separated by white space.
    std::string_view Keywords;
    std::string_view ReservedNames;  // what the grammar takes as names, but the server only in quotes
    std::string_view Symbols;        // the longest wins; one that is only begun is an invalid token

    TvqWordCharacters WordStart;
    TvqWordCharacters WordPart;  // the digits too; also the characters of a parameter's name
    std::vector<TvqQuotedForm> QuotedForms;
    std::vector<TvqParameterForm> Parameters;
    std::string_view ParameterQuotes;  // the openings of the quoted forms that may name a parameter

    bool DateTimeEscapes = true;     // {d '...'}, {t '...'} and {ts '...'}
    bool BareDecimalPoint = true;    // "1." is a number
    bool StringIntroducers = false;  // a name may touch the string after it
    bool NestedComments = false;
    bool HashComments = false;
    bool DashCommentsNeedBlank = false;
    bool CodeInComments = false;  // the server runs what stands in /*! */ and /*M! */, so it is no comment here

    // Asked first at every token, with the rest of the text. A kPlainIdentifier or kOperator that it finds takes the
    // kind of the keyword or symbol of the same text, if there is one.
    std::optional<TvqLexeme> (*ScanSpecial)(QStringView rest) = nullptr;
};
