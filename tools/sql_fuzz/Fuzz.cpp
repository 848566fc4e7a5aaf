// A libFuzzer target over parsing, binding, cloning and writing, and over the query model. The first byte of an input
// picks the dialect, unless TRALLEX_FUZZ_DIALECT names one; the rest is the text.

#include <deque>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/dialects/Dialects.h"
#include "tests/querybuilder/dialects/generator/SentenceGenerator.h"

// Declared by hand, because libFuzzer links this function in but offers no header for it.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

struct TTarget {
    explicit TTarget(const QString& dialect) : Provider(CreateDialect(dialect)) {
        Context.SetSyntaxProvider(Provider.get());
    }

    // The order of these members matters: Generator is built from Provider and Context, so both
    // must be declared, and thus constructed, before it.
    std::unique_ptr<TvqBaseSyntaxProvider> Provider;
    TvqBaseSQLContext Context;
    TSentenceGenerator Generator{Provider->GetSyntax(), Provider->CreateParser(Context).Options};
};

TTarget& TargetOf(uint8_t selector) {
    // Built once, at the first input, and kept for the whole process. A deque constructs each
    // target in place and never moves it, so the provider pointer and the returned references stay
    // valid.
    static std::deque<TTarget> targets = [] {
        std::deque<TTarget> all;
        // With the variable set, each target gets the same dialect, so the first byte no longer
        // matters.
        for (const TvqDialect& dialect : Dialects())
            all.emplace_back(qEnvironmentVariable("TRALLEX_FUZZ_DIALECT", dialect.Name));
        return all;
    }();
    // The remainder maps every byte to a target: with five targets, byte 7 picks index 2.
    return targets[selector % targets.size()];
}

// A parse may yield no node, and then there is nothing to do. The clone is made after the fixup,
// so it copies a node that is already bound.
void Exercise(const TastNodePtr& node) {
    if (node) {
        node->GetSQL();
        node->PrepareAndFixup();
        CloneNode(node)->GetServerSQL();
    }
}

void ExerciseModel(TvqBaseSyntaxProvider& provider, const QString& text) {
    TvqQueryBuilder builder;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(&provider);
    try {
        builder.SetSQL(text);
        builder.GetStatistics();
        // The builder's own text goes back in, which runs the reader on what the writer made.
        builder.SetSQL(builder.GetSQL());
    } catch (const Exception&) {
        // A refusal is a fine outcome.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input lacks even the byte that picks the dialect.
    if (size == 0)
        return 0;
    TTarget& target = TargetOf(data[0]);
    const QString text = FromUtf8({reinterpret_cast<const char*>(data) + 1, size - 1});
    // The parser is new for each input, so the option changed below does not reach the next one;
    // the context is shared by all inputs of the dialect.
    TvqBaseParser parser = target.Provider->CreateParser(target.Context);
    if (const TastNodePtr statement = parser.ParseSelectStatement(text)) {
        Exercise(statement);
        ExerciseModel(*target.Provider, text);
    }
    Exercise(parser.ParseSelectItem(text));
    Exercise(parser.ParseFromSource(text));
    Exercise(parser.ParseObjectName(text));
    Exercise(parser.ParseIdentifier(text));
    // Changed only after the other parses, which thus run with the dialect's own options.
    parser.Options.RequireLeftOperand = false;
    Exercise(parser.ParseCondition(text));
    return 0;
}

// Changing bytes seldom finds a keyword, so now and then an input starts anew from the grammar.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    // One seed in sixteen goes on to the grammar; an empty input has no first byte to keep, so it
    // is left to libFuzzer.
    if (seed % 16 != 0 || size == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // One byte of maxSize is reserved for the selector, which stays in data[0]: with maxSize 100
    // the sentence is cut to 99 bytes and the result has at most 100.
    const QByteArray text = TargetOf(data[0]).Generator.Next(TvqEntry::SelectStatement).toUtf8().left(maxSize - 1);
    std::copy(text.begin(), text.end(), data + 1);
    return text.size() + 1;
}
