/*
 * Checks the scanner, the grammar reader and the recognizer on tables and grammars small enough to
 * trace by hand. TvqBaseScanner cuts a text into tokens, Recognize turns these into a list of
 * decisions, and TvqParseTree builds the tree from that list. Tokens and Shape print results as
 * short strings to compare. The last test runs random texts through Recognize and through a plain
 * recognizer defined here, and the two must agree.
 */
#include <random>

#include "querybuilder/ast/parsing/BaseScanner.h"
#include "querybuilder/ast/parsing/ParseTree.h"
#include "querybuilder/ast/parsing/Recognizer.h"
#include "tests/support/TestSupport.h"

namespace {

// The underscore may continue a word but not start one, so _x gives an invalid _ and a name x. A
// doubled closing quote belongs to the text except in the form marked false: 'it''s' is one token,
// #1##2# is two.
TvqScannerTables Tables() {
    return {.Keywords = "A B C END END-EXEC ~",
            .Symbols = "( ) , . .* - / * < <= <=> != @@",
            .WordStart = {"~"},
            .WordPart = {"_~"},
            .QuotedForms = {{"'", '\'', kString},
                            {"n'", '\'', kNationalString},
                            {"[", ']', kBracketedIdentifier},
                            {"#", '#', kDateTimeLiteral, false}},
            .Parameters = {{'@', kAtParameter}},
            .ParameterQuotes = "["};
}

// Each token's text after a sign for its kind: ! invalid, k keyword or symbol, i, r and x numbers, n name, s string,
// p parameter.
QString Tokens(const TvqScannerTables& tables, const QString& text,
               TvqScanMode mode = TvqScanMode::SkipBlanksAndComments) {
    QStringList shown;
    // The kind is an index into the letters, so they must follow the numeric order of the kinds;
    // min folds the kinds from kFirstWordKind up onto the final k.
    for (const TvqToken& token : TvqBaseScanner(tables).Scan(text, mode)) {
        if (token.Kind != kEndOfText)
            shown.append(QString("-!irxnnnnssssssspppp-k")[std::min<int>(token.Kind, kFirstWordKind)] +
                         (":" + token.Text));
    }
    return shown.join(' ');
}

TEST(Scanner, SplitsATextWithoutBackingUp) {
    // What has been read is not given back: in 1else the e is taken for an exponent, which leaves
    // an invalid 1e and the name lse, and end-execute splits into end-exec and ute.
    const std::pair<const char*, const char*> cases[] = {
        {"End x_1 n é ~ ~x _x", "k:End n:x_1 n:n n:é k:~ n:~x !:_ n:x"},
        {"1 1. .5 5.e3 1E+5 0X1f 1.2.3", "i:1 r:1. r:.5 r:5.e3 r:1E+5 x:0X1f r:1.2 r:.3"},
        {"1e 1e+ 0xg 1else", "!:1e !:1e+ !:0x n:g !:1e n:lse"},
        {"1.5f q'[x]' 1end end'x' x 'y'", "!:1.5f !:q'[x]' !:1e n:nd k:end s:'x' n:x s:'y'"},
        {"'it''s' N'x' [a]]b] #1##2# 'open", "s:'it''s' s:N'x' n:[a]]b] s:#1# s:#2# !:'open"},
        {"'a\r\nb\nc'", "s:'a\r\nb\nc'"},
        {"{d '1'} {TSn'2'} { t '3' } {d  '4'}", "s:{d '1'} s:{TSn'2'} s:{ t '3' } !:{d  s:'4' !:}"},
        {"@ @x_1 @[a b]y @@z @[open", "p:@ p:@x_1 p:@[a b] n:y k:@@ n:z !:@[open"},
        {"x.* <=> <= <! != |", "n:x k:.* k:<=> k:<= k:< !:! k:!= !:|"},
        {"end-execute end-1 x-y", "k:end-exec n:ute !:end- i:1 n:x k:- n:y"},
        {"x /***/ y /* /* */ z --w", "n:x n:y n:z"},
        {"x /* y", "n:x !:/* y"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Tokens(Tables(), text), expected);
    EXPECT_EQ(Tokens(Tables(), "x --", TvqScanMode::KeepBlanksAndComments), "n:x !:  k:- k:-");
}

TEST(Scanner, FollowsTheSwitchesOfItsTables) {
    TvqScannerTables tables = Tables();
    tables.NestedComments = tables.HashComments = tables.DashCommentsNeedBlank = tables.StringIntroducers = true;
    tables.BareDecimalPoint = tables.DateTimeEscapes = tables.WordPart.NonAscii = tables.WordStart.NonAscii = false;
    tables.ScanSpecial = [](QStringView rest) {
        return rest.startsWith(u"$$") ? std::optional(TvqLexeme{2, kString}) : std::nullopt;
    };
    EXPECT_EQ(Tokens(tables, "/* /* */ */ 5--1 -- y\n#z\nu'x' 1. 1.e1 { café $$"),
              "i:5 k:- k:- i:1 n:u s:'x' !:1. r:1.e1 !:{ n:caf !:é s:$$");
}

TEST(Scanner, CountsLinesAndColumns) {
    const TvqBaseScanner scanner(Tables());
    const std::pair<const char*, int> cases[] = {{"x\r\n y", 2},  {"x\r y", 2},          {"x\n\n y", 3},
                                                 {"'\n'\n y", 3}, {"/*\r\n*/--\n y", 3}, {"x\n\r y", 2}};
    for (const auto& [text, line] : cases) {
        // The last token is the end marker, so the one before it is y. \r\n and \n\r count as one
        // line break, \n\n as two; lines and columns start at 1, positions at 0.
        const TvqToken token = *(scanner.Scan(QString(text)).end() - 2);
        EXPECT_EQ(std::tuple(token.Line, token.Column, token.Position), std::tuple(line, 2, strlen(text) - 1)) << text;
    }
    EXPECT_EQ(scanner.Scan(u"").at(0).Text, "EOF");
}

constexpr std::string_view kOtherEntries =
    "SelectStatement = A; ObjectName = A; SelectItem = A; SearchCondition = A; FromSource = A; Identifier = A;";

QString Shape(const TvqParseNode& node) {
    QStringList children;
    for (const TvqParseNode& child : node.Children)
        children.append(Shape(child));
    return node.Token ? node.Token->Text : QString::fromUtf8(node.Name().data()) + "[" + children.join(' ') + "]";
}

QString Read(std::string_view rules, const QString& text, const TvqParserOptions& options = {}) {
    const TvqBaseScanner scanner(Tables());
    const TvqGrammar grammar({kOtherEntries, rules}, scanner);
    const std::vector<TvqToken> tokens = scanner.Scan(text);
    // Decisions are empty when the text is refused; the result is then the index of the offending
    // token, counted from 0.
    const TvqRecognition recognition = Recognize(grammar, TvqEntry::Expression, tokens, options);
    if (!recognition.Decisions)
        return QString("error at %1").arg(recognition.ErrorTokenIndex);
    return Shape(TvqParseTree(grammar.Entry(TvqEntry::Expression), *recognition.Decisions, tokens).Root());
}

TEST(Recognizer, ObeysGates) {
    // Version 8 lies between the two gates, so neither form is open to it.
    const char* versions = "Expression = new: <from9> A | old: <upTo7> A | <!DenyIntoClause> B;";
    EXPECT_EQ(Read(versions, "a", {.ServerVersionCode = 9}), "Expression[new[a]]");
    EXPECT_EQ(Read(versions, "a", {.ServerVersionCode = 8}), "error at 0");
    EXPECT_EQ(Read(versions, "a", {.ServerVersionCode = 7}), "Expression[old[a]]");
    EXPECT_EQ(Read(versions, "b", {.DenyIntoClause = true}), "error at 0");

    const char* guards =
        R"x(Expression = { x: <!second B> A | y: <!next A> <touching> Any | z: <comparison> Any | Any };
                            Any = A | B | "<" | ",";)x";
    // The first a is followed by a, which opens x; the second is followed by b, so Any takes it.
    // The comma touches b and opens y. The last token stands after a blank, which closes y, but is
    // listed as a comparison operator and opens z.
    EXPECT_EQ(Read(guards, "a a b, <", {.ComparisonOperators = {"<"}}),
              "Expression[x[a] Any[a] Any[b] y[Any[,]] z[Any[<]]]");

    // The same rule at the same token, first with the flag on and then with it off.
    const char* span = "Expression = ( <withLeftOperand> Cell A ) | Cell B; Cell = <!RequireLeftOperand> C;";
    // Cell fails at token 0 inside the first form and must be tried afresh in the second. A result
    // remembered by rule and token alone, without the flag, would refuse c b as well.
    EXPECT_EQ(Read(span, "c a", {.RequireLeftOperand = false}), "error at 1");
    EXPECT_EQ(Read(span, "c b", {.RequireLeftOperand = false}), "Expression[Cell[c] b]");
}

TEST(Grammar, NamesItsFaults) {
    const std::pair<const char*, const char*> cases[] = {{"Expression = Missing;", "no rule Missing"},
                                                         {"Expression = D;", "does not know D"},
                                                         {"Expression = ( A ;", "a name is missing"},
                                                         {"Expression = <odd> A;", "no gate odd"},
                                                         {"Expression = A; Expression = B;", "defined twice"}};
    for (const auto& [rules, message] : cases)
        EXPECT_THAT(ErrorOf([rules = rules] { Read(rules, "a"); }), HasText(message));
}

// The way-point scheme with nothing merged, remembered or pruned.
class TPlainRecognizer {
public:
    // One way to read the tokens up to Next. A choice records the index of its form, an option 1
    // or 0, a repetition 1 for each round and 0 at its end.
    struct TReading {
        size_t Next = 0;
        std::vector<int> Decisions;
    };
    using TReadings = std::vector<TReading>;

    explicit TPlainRecognizer(std::span<const TvqToken> tokens) : tokens_(tokens) {}

    // Returns the readings that get through the element, the preferred ones first. A choice sends
    // the whole list through one form before the next, so readings r1 and r2 come out of two forms
    // as r1-0, r2-0, r1-1, r2-1.
    TReadings Run(const TvqElement& element, TReadings readings) {
        TReadings results;
        switch (element.Type) {
        case TvqElement::TType::Terminal:
            for (TReading& reading : readings) {
                if (tokens_[reading.Next++].Kind == element.Kind) {
                    Consumed = std::max(Consumed, reading.Next);
                    results.push_back(reading);
                }
            }
            return results;
        // Item calls itself, so without the test for an empty list the recursion would not end.
        case TvqElement::TType::Call: return readings.empty() ? readings : Run(element.Rule->Body, readings);
        case TvqElement::TType::Choice:
            for (size_t form = 0; form < element.Parts.size(); ++form)
                Append(results, Run(element.Parts[form], Record(readings, static_cast<int>(form))));
            return results;
        case TvqElement::TType::Option:
            results = Run(element.Parts[0], Record(readings, 1));
            Append(results, Record(readings, 0));
            return results;
        case TvqElement::TType::Repetition:
            // Fewer rounds come first, whereas an option prefers to take its part. A round must
            // consume a token, or the loop would not stop.
            for (; !readings.empty(); readings = Run(element.Parts[0], Record(readings, 1)))
                Append(results, Record(readings, 0));
            return results;
        default:
            for (const TvqElement& part : element.Parts)
                readings = Run(part, readings);
            return readings;
        }
    }

    // The most tokens matched by any reading, which is also the index of the token where the
    // furthest one got stuck.
    size_t Consumed = 0;

private:
    static TReadings Record(TReadings readings, int decision) {
        for (TReading& reading : readings)
            reading.Decisions.push_back(decision);
        return readings;
    }
    static void Append(TReadings& list, const TReadings& more) { list.insert(list.end(), more.begin(), more.end()); }

    std::span<const TvqToken> tokens_;
};

TEST(Recognizer, ChoosesTheReadingAndErrorTokenOfThePlainScheme) {
    const TvqBaseScanner scanner(Tables());
    const TvqGrammar grammar({kOtherEntries, R"(
        Expression = ( empty | A | A B ) List [ C Item ] ( B | empty ) [ C ];
        List       = Item { [ B ] Item };
        Item       = A [ Item ] | B List C | [ A ] B | ( A | C ) ( empty | A );
    )"},
                             scanner);
    // The default seed gives the same sequence on every run, so the count checked at the end is
    // stable.
    std::mt19937 random;
    int accepted = 0;
    for (int round = 0; round < 600; ++round) {
        QString text;
        for (size_t length = random() % 7; length > 0; --length)
            text += QString("aaabbbccx")[random() % 9] + QString(" ");
        const std::vector<TvqToken> tokens = scanner.Scan(text);
        TPlainRecognizer plain(tokens);
        const auto readings = plain.Run(grammar.Entry(TvqEntry::Expression), {{}});
        // The first reading that stops at the end marker is the preferred one, and Recognize must
        // return exactly its decisions.
        const auto winner = std::ranges::find(readings, tokens.size() - 1, &TPlainRecognizer::TReading::Next);

        const TvqRecognition recognition = Recognize(grammar, TvqEntry::Expression, tokens, {});
        if (winner == readings.end()) {
            ASSERT_FALSE(recognition.Decisions) << text;
            ASSERT_EQ(recognition.ErrorTokenIndex, plain.Consumed) << text;
        } else {
            ASSERT_EQ(recognition.Decisions, winner->Decisions) << text;
            ++accepted;
        }
    }
    // Without this the test would also pass if nearly every text were refused.
    EXPECT_GT(accepted, 200);
}

}  // namespace
