#include "tests/querybuilder/dialects/generator/SentenceGenerator.h"

#include <algorithm>

#include "querybuilder/ast/parsing/Syntax.h"

namespace {

using TType = TvqElement::TType;

constexpr int kImpossible = 100'000;
constexpr int kDeepest = 3;

// The scanner of the dialect tells which of these has which kind.
constexpr const char* kSamples[] = {
    "%1",      "%1.5",   "%1e-3", "0x%1",          "0x'%1'", "n%1",   "\"Q %1\"",  "\"A\"\"%1\"", "[B %1]",
    "[B]]%1]", "`G %1`", "'s%1'", "'it''s %1'",    "N'n%1'", "x'%1'", "b'01'",     "e'e%1'",      "u&'u%1'",
    "#1/%1#",  "?p%1",   ":p%1",  "{d '2001-%1'}", "&p%1",   "@p%1",  ":\"P %1\"", "||",          ">="};

}  // namespace

TSentenceGenerator::TSentenceGenerator(const TvqSyntax& syntax, TvqParserOptions options)
    : syntax_(syntax),
      options_(std::move(options)),
      shortest_(syntax.Grammar.Rules().size(), kImpossible),
      active_(shortest_.size()) {
    for (std::vector<int> before; before != shortest_;) {
        before = shortest_;
        for (const TvqRule& rule : syntax.Grammar.Rules())
            shortest_[rule.Index] = ShortestLength(rule.Body);
    }
}

QString TSentenceGenerator::Next(TvqEntry entry) {
    words_.clear();
    forms_.clear();
    richness_ = 10 + static_cast<int>(random_() % 40);
    Write(syntax_.Grammar.Entry(entry));
    return words_.join(' ');
}

// A call counts too, so that the shortest way never goes round in a circle.
int TSentenceGenerator::ShortestLength(const TvqElement& element) const {
    int length = element.Type == TType::Choice ? kImpossible : 0;
    switch (element.Type) {
    case TType::Terminal: return 1;
    case TType::Call: return std::min(shortest_[element.Rule->Index] + 1, kImpossible);
    case TType::Gate: return element.Gate.IsOpen(options_) ? 0 : kImpossible;
    case TType::Choice:
        for (const TvqElement& form : element.Parts)
            length = std::min(length, ShortestLength(form));
        return length;
    case TType::Sequence:
        for (const TvqElement& part : element.Parts)
            length += ShortestLength(part);
        return std::min(length, kImpossible);
    default: return 0;
    }
}

bool TSentenceGenerator::Chance(const TvqElement& part, int percent) {
    return nesting_ < kDeepest && static_cast<int>(random_() % 100) < percent && ShortestLength(part) < kImpossible;
}

const TvqElement& TSentenceGenerator::Pick(const TvqElement& choice) {
    const TvqElement& form = choice.Parts[random_() % choice.Parts.size()];
    if (Chance(form, 50 + richness_))
        return form;
    return *std::ranges::min_element(choice.Parts, {}, [this](const TvqElement& each) { return ShortestLength(each); });
}

void TSentenceGenerator::Write(const TvqElement& element) {
    switch (element.Type) {
    case TType::Terminal:
        words_.append(element.Kind < kFirstWordKind ? Sample(element.Kind) : element.Spelling.toLower());
        break;
    case TType::Call: {
        int& active = active_[element.Rule->Index];
        const int outer = std::exchange(nesting_, std::max(nesting_, ++active));
        Write(element.Rule->Body);
        nesting_ = outer;
        --active;
        break;
    }
    case TType::Sequence: WriteSequence(element); break;
    case TType::Choice: Write(Pick(element)); break;
    case TType::Option:
        if (Chance(element.Parts[0], (richness_ + 15) / std::max(nesting_, 1)))
            Write(element.Parts[0]);
        break;
    case TType::Repetition:
        while (Chance(element.Parts[0], richness_ / 2 / std::max(nesting_, 1)))
            Write(element.Parts[0]);
        break;
    case TType::Gate: break;
    }
}

// A form that may not begin with a comparison operator is written anew until it does not.
void TSentenceGenerator::WriteSequence(const TvqElement& sequence) {
    const bool refusesComparison = std::ranges::any_of(sequence.Parts, [](const TvqElement& part) {
        return part.Type == TType::Gate && part.Gate.Test == TvqGate::TTest::ComparisonOperator && part.Gate.Negated;
    });
    const qsizetype start = words_.size();
    do {
        words_.resize(start);
        for (const TvqElement& part : sequence.Parts)
            Write(part);
    } while (refusesComparison && options_.ComparisonOperators.contains(words_.value(start)));
}

// A kind that the scanner never gives ends up as a name.
QString TSentenceGenerator::Sample(int kind) {
    const QString number = QString::number(words_.size() + 1);
    const size_t first = random_();
    for (size_t step = 0; step < std::size(kSamples); ++step) {
        const char* form = kSamples[(first + step) % std::size(kSamples)];
        const QString sample = QString(form).replace("%1", number);
        if (const auto tokens = syntax_.Scanner.Scan(sample); tokens.size() == 2 && tokens[0].Kind == kind) {
            forms_.insert(form);
            return sample;
        }
    }
    return "n" + number;
}
