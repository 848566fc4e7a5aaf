/*
 * Parses grammar notation by recursive descent into unlinked element trees, one per rule. Rules
 * reads a name, an equals sign and the forms up to a semicolon; Forms, Form and AddPart then call
 * each other for nested brackets, down to the single atoms. They all consume the same rest_, and
 * Peek drops blanks and comments from its front before a character is tested. The first fault
 * raises an exception that names the current rule and quotes the text ahead.
 */
#include "querybuilder/ast/parsing/GrammarReader.h"

#include <cctype>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

namespace {

using TType = TvqElement::TType;
using TTest = TvqGate::TTest;

class TGrammarReader {
public:
    explicit TGrammarReader(std::string_view text) : rest_(text) {}

    TvqRuleTexts Rules() {
        TvqRuleTexts rules;
        while (Peek()) {
            // Kept in a field so that Fail can name the rule while its body is read.
            rule_ = Word();
            Expect('=');
            // A duplicate is an error within one text only; between texts, TvqGrammar lets the
            // later rule win.
            if (!rules.try_emplace(rule_, Forms(';')).second)
                Fail("it is defined twice");
        }
        return rules;
    }

private:
    [[noreturn]] void Fail(const QString& problem) const {
        throw Exception(Format("Grammar rule %s: %s before \"%s\"", FromUtf8(rule_), problem,
                               FromUtf8(rest_.substr(0, 30)).simplified()));
    }

    // Returns a null character at the end of the text, which no closing bracket equals, so an
    // unfinished rule ends in Fail and not in an endless loop.
    char Peek() {
        for (;;) {
            rest_.remove_prefix(std::min(rest_.find_first_not_of(" \n"), rest_.size()));
            if (!rest_.starts_with("//"))
                return rest_.empty() ? '\0' : rest_.front();
            // Stops at the line break, which the next round skips as a blank. A comment without
            // one runs to the end of the text.
            rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size()));
        }
    }

    // Removes the character only when it matches, but blanks before it are gone either way.
    bool Take(char expected) {
        const bool found = Peek() == expected;
        rest_.remove_prefix(found ? 1 : 0);
        return found;
    }

    void Expect(char expected) {
        if (!Take(expected))
            Fail(Format("\"%s\" is missing", QChar(expected)));
    }

    // Measures the word without removing it, so that Form can look at the character behind it.
    // Peek has already moved rest_ to the start of the word.
    size_t WordLength() {
        if (!std::isalpha(Peek()))
            return 0;
        size_t length = 1;
        while (length < rest_.size() && (std::isalnum(rest_[length]) || rest_[length] == '_' || rest_[length] == '$'))
            ++length;
        return length;
    }

    std::string Cut(size_t length) {
        std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return text;
    }

    std::string Word() {
        const size_t length = WordLength();
        if (length == 0)
            Fail("a name is missing");
        return Cut(length);
    }

    // One form stands for itself: only a real choice records a number.
    TvqElement Forms(char closing) {
        TvqElement choice{.Type = TType::Choice};
        do
            choice.Parts.push_back(Form(closing));
        while (Take('|'));
        Expect(closing);
        if (choice.Parts.size() == 1)
            return std::move(choice.Parts.front());
        return choice;
    }

    TvqElement Form(char closing) {
        TvqElement form{.Type = TType::Sequence};
        // A word is a label only if the colon touches it; otherwise nothing is cut and the word is
        // read as the first part.
        if (const size_t length = WordLength(); length > 0 && rest_.substr(length).starts_with(':')) {
            form.Name = Cut(length);
            Expect(':');
        }
        do
            AddPart(form);
        while (Peek() != '|' && Peek() != closing);
        // A lone part replaces its sequence, unless the sequence carries a label or the left
        // operand mark, which would be lost with it.
        if (form.Parts.size() == 1 && form.Name.empty() && !form.WithLeftOperand)
            return std::move(form.Parts.front());
        return form;
    }

    void AddPart(TvqElement& form) {
        if (Take('('))
            form.Parts.push_back(Forms(')'));
        else if (Take('['))
            form.Parts.push_back({.Type = TType::Option, .Parts = {Forms(']')}});
        else if (Take('{'))
            form.Parts.push_back({.Type = TType::Repetition, .Parts = {Forms('}')}});
        else if (Take('<'))
            AddGate(form);
        else if (TvqElement atom = Atom(); atom.Type == TType::Terminal || atom.Name != "empty")
            form.Parts.push_back(std::move(atom));
    }

    TvqElement Atom() {
        TvqElement atom{.Type = TType::Call};
        if (Take('_'))
            atom.Spacing = TvqElement::TSpacing::Blank;
        else if (Take('~'))
            atom.Spacing = TvqElement::TSpacing::Tight;

        // Remembered before Take removes it, since the same character must close the token and
        // tells its sort: double quotes mark a symbol, single quotes a keyword and backquotes a
        // builtin keyword.
        const char quote = Peek();
        if (!Take('"') && !Take('\'') && !Take('`')) {
            atom.Name = Word();
            return atom;
        }
        atom.Type = TType::Terminal;
        // Cut straight after the opening quote without a Peek, so a symbol that looks like a
        // comment start is read as it stands. If the closing quote is missing, the cut takes all
        // the rest and Expect fails.
        atom.Spelling = FromUtf8(Cut(std::min(rest_.find(quote), rest_.size())));
        atom.Name = atom.Spelling.toUpper().toStdString();
        atom.IsKeyword = quote != '"';
        atom.IsBuiltin = quote == '`';
        Expect(quote);
        return atom;
    }

    void AddGate(TvqElement& form) {
        TvqElement gate{.Type = TType::Gate, .Gate = {.Negated = Take('!')}};
        const std::string word = Word();
        // This word is no test: it marks the form that holds it and adds no part.
        if (word == "withLeftOperand") {
            form.WithLeftOperand = true;
            Expect('>');
            return;
        }
        static const std::map<std::string, TTest> kTests = {{"from", TTest::FromVersion},
                                                            {"upTo", TTest::UpToVersion},
                                                            {"RequireLeftOperand", TTest::RequireLeftOperand},
                                                            {"OperandIsCondition", TTest::OperandIsCondition},
                                                            {"DenyIntoClause", TTest::DenyIntoClause},
                                                            {"next", TTest::NextToken},
                                                            {"second", TTest::SecondToken},
                                                            {"comparison", TTest::ComparisonOperator},
                                                            {"touching", TTest::Touching}};
        // A version is written onto the test's name: from120 splits into the test from and Version
        // 120. Without digits the version is 0.
        const size_t digits = std::min(word.find_first_of("0123456789"), word.size());
        const auto test = kTests.find(word.substr(0, digits));
        if (test == kTests.end())
            Fail(Format("there is no gate %s", FromUtf8(word)));
        gate.Gate.Test = test->second;
        gate.Gate.Version = FromUtf8(word.substr(digits)).toInt();
        // The tokens named in the gate are kept as its parts until the linker turns them into a
        // set of kinds.
        while (!Take('>'))
            gate.Parts.push_back(Atom());
        form.Parts.push_back(std::move(gate));
    }

    std::string_view rest_;
    std::string rule_;
};

}  // namespace

TvqRuleTexts ReadGrammar(std::string_view text) {
    return TGrammarReader(text).Rules();
}
