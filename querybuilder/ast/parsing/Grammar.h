#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "querybuilder/ast/parsing/ParserOptions.h"

class TvqBaseScanner;
struct TvqRule;

using TvqKindSet = std::bitset<1024>;

// The constructs that a text can be read as. Every grammar has a rule of each name.
enum class TvqEntry { SelectStatement, ObjectName, Expression, SelectItem, SearchCondition, FromSource, Identifier };

// A test that lets a reading pass or ends it.
struct TvqGate {
    enum class TTest {
        FromVersion,
        UpToVersion,
        RequireLeftOperand,
        OperandIsCondition,
        DenyIntoClause,
        NextToken,
        SecondToken,
        ComparisonOperator,
        Touching
    };

    // Whether the test looks at the settings alone and at no token.
    bool IsOnSettings() const { return Test <= TTest::DenyIntoClause; }
    bool IsOpen(const TvqParserOptions& options) const;

    TTest Test = TTest::FromVersion;
    bool Negated = false;
    int Version = 0;
    TvqKindSet Kinds;
};

// One node of a rule's graph.
struct TvqElement {
    enum class TType { Terminal, Call, Sequence, Choice, Option, Repetition, Gate };
    // What separates a token or rule from the one before it where they are written as they stand.
    enum class TSpacing { Usual, Blank, Tight };

    TType Type = TType::Sequence;
    std::vector<TvqElement> Parts;  // an option and a repetition have one

    // A terminal's keyword in capitals, symbol or class; a call's rule; a sequence's label, if it has one.
    std::string Name;
    int Symbol = -1;  // the index of a rule's or label's name in TvqGrammar::Symbols
    TSpacing Spacing = TSpacing::Usual;

    int Kind = 0;  // of a terminal
    QString Spelling;
    bool IsKeyword = false;
    bool IsBuiltin = false;

    const TvqRule* Rule = nullptr;
    TvqGate Gate;
    bool WithLeftOperand = false;  // the sequence is read with RequireLeftOperand on

    TvqKindSet Ahead;   // the tokens with which a reading can go on from before the element
    TvqKindSet Follow;  // and from after it
};

struct TvqRule {
    std::string Name;
    int Index = 0;
    TvqElement Body;
};

// Grammar text compiled into a rule graph with its look-ahead sets. dialects/README.md describes the notation.
class TvqGrammar {
public:
    // A rule of a later text replaces the rule of that name of an earlier one. Only the rules that an entry can reach
    // are compiled. A fault in them raises.
    TvqGrammar(std::initializer_list<std::string_view> texts, const TvqBaseScanner& scanner);
    TvqGrammar(const TvqGrammar&) = delete;
    TvqGrammar& operator=(const TvqGrammar&) = delete;

    // The call of the entry's rule.
    const TvqElement& Entry(TvqEntry entry) const { return entries_[static_cast<int>(entry)]; }
    const std::deque<TvqRule>& Rules() const { return rules_; }
    const std::vector<std::string>& Symbols() const { return symbols_; }

private:
    class TLinker;

    std::array<TvqElement, 7> entries_;
    std::deque<TvqRule> rules_;
    std::vector<std::string> symbols_;
};
