/*
 * Compiles grammar text into a linked rule graph and works out which tokens can begin and follow
 * its elements. The constructor merges the texts, then the linker starts at the entry calls and
 * pulls in the rules they reach, giving calls a rule, terminals a kind and named nodes a symbol
 * number. The look-ahead pass runs last, because it needs the kinds, the rule pointers and the
 * final number of rules. The gate test stands apart: it checks one gate against the parser
 * settings, which the look-ahead sets ignore.
 */
#include "querybuilder/ast/parsing/Grammar.h"

#include <algorithm>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/parsing/BaseScanner.h"
#include "querybuilder/ast/parsing/GrammarReader.h"

namespace {

using TType = TvqElement::TType;

// The order must match TvqEntry, whose values index entries_.
constexpr std::array kEntryNames = {"SelectStatement", "ObjectName", "Expression", "SelectItem",
                                    "SearchCondition", "FromSource", "Identifier"};

// LinkWord takes the position of a name as its token kind, so PlainIdentifier gets 5. A new class
// must go where its kind stands.
constexpr std::array<std::string_view, kFirstWordKind> kClassNames = {
    "EndOfText",       "InvalidToken",      "IntegerNumber",       "RealNumber",           "HexNumber",
    "PlainIdentifier", "QuotedIdentifier",  "BracketedIdentifier", "BackquotedIdentifier", "String",
    "NationalString",  "HexString",         "BitString",           "EscapeString",         "UnicodeString",
    "DateTimeLiteral", "QuestionParameter", "ColonParameter",      "AmpersandParameter",   "AtParameter",
    "Operator"};

// CURRENT_USER is written Current_User.
QString UsualSpelling(const std::string& keyword) {
    QString spelling = FromUtf8(keyword).toLower();
    for (qsizetype index = 0; index < spelling.size(); ++index) {
        if (index == 0 || spelling[index - 1] == u'_')
            spelling[index] = spelling[index].toUpper();
    }
    return spelling;
}

// The first and follow sets of a grammar, with every gate open.
class TLookAhead {
public:
    explicit TLookAhead(std::deque<TvqRule>& rules) : rules_(rules), starts_(rules.size()), follows_(rules.size()) {}

    void Compute(std::array<TvqElement, kEntryNames.size()>& entries) {
        // StartOf reads the sets of called rules from starts_, so a rule that calls itself or a
        // later rule sees an incomplete set at first. The passes repeat until no set changes.
        UntilStable([this](TvqRule& rule) {
            const TStart start = StartOf(rule.Body);
            changed_ |= std::exchange(starts_[rule.Index], start) != start;
        });
        // The end of the text may follow an entry. This seeds the follow sets of the entry rules,
        // from which the passes below reach the others.
        for (TvqElement& entry : entries)
            Spread(entry, TvqKindSet().set(kEndOfText));
        // A pass overwrites Ahead and Follow in the rule bodies, so the last one, in which no
        // follow set grew, leaves the final values.
        UntilStable([this](TvqRule& rule) { Spread(rule.Body, follows_[rule.Index]); });
    }

private:
    struct TStart {
        TvqKindSet First;
        bool CanBeEmpty = false;

        bool operator==(const TStart&) const = default;
    };

    // Ends because the sets only grow and have a fixed size.
    void UntilStable(const auto& visit) {
        do {
            changed_ = false;
            std::ranges::for_each(rules_, visit);
        } while (changed_);
    }

    TStart StartOf(const TvqElement& element) const {
        if (element.Type == TType::Terminal)
            return {TvqKindSet().set(element.Kind), false};
        if (element.Type == TType::Call)
            return starts_[element.Rule->Index];

        // A choice can be empty only through one of its forms. The other types start as possibly
        // empty, and a linked gate has no parts, so it stays empty and adds no token.
        TStart start{.CanBeEmpty = element.Type != TType::Choice};
        for (const TvqElement& part : element.Parts) {
            const TStart next = StartOf(part);
            start.First |= next.First;
            // The first part that needs a token hides the parts behind it: [A] B C starts with A
            // or B and cannot be empty.
            if (element.Type == TType::Sequence && !next.CanBeEmpty)
                return {start.First, false};
            start.CanBeEmpty |= next.CanBeEmpty;
        }
        return start;
    }

    void Spread(TvqElement& element, TvqKindSet follow) {
        const TStart start = StartOf(element);
        element.Follow = follow;
        // An element that can be skipped also lets the tokens behind it come next.
        element.Ahead = start.CanBeEmpty ? start.First | follow : start.First;
        if (element.Type == TType::Call) {
            TvqKindSet& known = follows_[element.Rule->Index];
            // The follow set of a rule is the union over its calls, and only a token new to it
            // asks for another pass.
            changed_ |= (follow & ~known).any();
            known |= follow;
        }
        // After one round of a repetition comes either another round or what follows the whole.
        if (element.Type == TType::Repetition)
            follow = element.Ahead;
        // Goes backwards because the Ahead of a part is the Follow of the part before it. In A [B]
        // C the option gets B and C ahead, which then follow A. The forms of a choice all keep the
        // same follow set.
        for (auto part = element.Parts.rbegin(); part != element.Parts.rend(); ++part) {
            Spread(*part, follow);
            if (element.Type == TType::Sequence)
                follow = part->Ahead;
        }
    }

    std::deque<TvqRule>& rules_;
    std::vector<TStart> starts_;
    std::vector<TvqKindSet> follows_;
    bool changed_ = false;
};

}  // namespace

bool TvqGate::IsOpen(const TvqParserOptions& options) const {
    // Both version bounds are inclusive, and Negated flips the result: with Version 100 and a
    // server at 90, FromVersion is closed and its negation open. Tests that look at tokens cannot
    // be decided here and count as open.
    switch (Test) {
    case TTest::FromVersion: return (options.ServerVersionCode >= Version) != Negated;
    case TTest::UpToVersion: return (options.ServerVersionCode <= Version) != Negated;
    case TTest::RequireLeftOperand: return options.RequireLeftOperand != Negated;
    case TTest::OperandIsCondition: return options.OperandIsCondition != Negated;
    case TTest::DenyIntoClause: return options.DenyIntoClause != Negated;
    default: return true;
    }
}

// Finds what each name stands for, and takes the rules that are called into the grammar.
class TvqGrammar::TLinker {
public:
    TLinker(TvqGrammar& grammar, TvqRuleTexts texts, const TvqBaseScanner& scanner)
        : grammar_(grammar), texts_(std::move(texts)), scanner_(scanner) {}

    void Link(TvqElement& element, const std::string& owner) {
        if (element.Type == TType::Call)
            LinkWord(element, owner);
        else if (element.Type == TType::Terminal)
            LinkTerminal(element, owner);
        else if (!element.Name.empty())
            element.Symbol = SymbolOf(element.Name);

        for (TvqElement& part : element.Parts)
            Link(part, owner);
        // The parts of a gate were linked as terminals just above. Their kinds move into the
        // gate's set and the parts go, so that TLookAhead does not take them for tokens to be
        // read.
        if (element.Type == TType::Gate) {
            for (const TvqElement& part : std::exchange(element.Parts, {}))
                element.Gate.Kinds.set(part.Kind);
        }
    }

private:
    void LinkWord(TvqElement& element, const std::string& owner) {
        // The order of the lookups decides: a rule hides a token class of the same name, and what
        // is neither must be a keyword in capitals. A word with a small letter is therefore
        // reported as an unknown rule.
        if (texts_.contains(element.Name)) {
            element.Rule = &RuleOf(element.Name);
            element.Symbol = SymbolOf(element.Name);
            return;
        }
        element.Type = TType::Terminal;
        if (const auto found = std::ranges::find(kClassNames, element.Name); found != kClassNames.end()) {
            element.Kind = static_cast<int>(found - kClassNames.begin());
            return;
        }
        if (const QString word = FromUtf8(element.Name); word != word.toUpper())
            throw Exception(Format("Grammar rule %s: there is no rule %s", FromUtf8(owner), word));
        element.IsKeyword = true;
        element.Spelling = UsualSpelling(element.Name);
        LinkTerminal(element, owner);
    }

    void LinkTerminal(TvqElement& element, const std::string& owner) const {
        const std::optional<int> kind = scanner_.FindKind(element.Spelling);
        if (!kind)
            throw Exception(
                Format("Grammar rule %s: the scanner does not know %s", FromUtf8(owner), FromUtf8(element.Name)));
        element.Kind = *kind;
    }

    const TvqRule& RuleOf(const std::string& name) {
        std::deque<TvqRule>& rules = grammar_.rules_;
        if (const auto found = std::ranges::find(rules, name, &TvqRule::Name); found != rules.end())
            return *found;
        // The rule is entered before its body is linked, so a recursive call finds it instead of
        // compiling it again. The deque keeps references valid as it grows at the end, which
        // element.Rule and the rule being linked rely on.
        TvqRule& rule = rules.emplace_back(TvqRule{name, static_cast<int>(rules.size()), std::move(texts_[name])});
        Link(rule.Body, name);
        return rule;
    }

    int SymbolOf(const std::string& name) {
        std::vector<std::string>& symbols = grammar_.symbols_;
        const auto index = std::ranges::find(symbols, name) - symbols.begin();
        if (index == std::ssize(symbols))
            symbols.push_back(name);
        return static_cast<int>(index);
    }

    TvqGrammar& grammar_;
    TvqRuleTexts texts_;
    const TvqBaseScanner& scanner_;
};

TvqGrammar::TvqGrammar(std::initializer_list<std::string_view> texts, const TvqBaseScanner& scanner) {
    // Checked before linking, because a kind is used as a bit position in TvqKindSet.
    if (scanner.KindCount() > static_cast<int>(TvqKindSet().size()))
        throw Exception("The scanner has more token kinds than a look-ahead set holds");

    TvqRuleTexts all;
    for (const std::string_view text : texts) {
        for (auto& [name, body] : ReadGrammar(text))
            all.insert_or_assign(name, std::move(body));
    }
    TLinker linker(*this, std::move(all), scanner);
    for (size_t index = 0; index < entries_.size(); ++index) {
        entries_[index] = {.Type = TType::Call, .Name = kEntryNames[index]};
        linker.Link(entries_[index], kEntryNames[index]);
    }
    TLookAhead(rules_).Compute(entries_);
}
