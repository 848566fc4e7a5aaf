/*
 * Turns the chained calls of the nodes into calls on one builder. A writer holds only references
 * to the builder and to a query format, so both must outlive it, and what is remembered between
 * calls lies in the builder. A node receives the writer in BuildSQL; a subquery gets a new writer
 * with another format on the same builder.
 */
#include "querybuilder/ast/text/SQLWriter.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/ExpressionItem.h"

TSQLWriter::TChain TSQLWriter::Keyword(const QString& words) const {
    bool first = true;
    // Words go out one by one, so a long line may also break between "Order" and "By".
    for (const QStringView word : words.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (!std::exchange(first, false))
            Space();
        Builder.WriteKeyword(word);
    }
    return *this;
}

TSQLWriter::TChain TSQLWriter::KeywordIf(bool condition, const QString& words) const {
    return condition ? Space().Keyword(words) : *this;
}

TSQLWriter::TChain TSQLWriter::OptionalKeyword(const QString& word, bool wasWritten, TvqSkipKeywordMode mode,
                                               bool required) const {
    using enum TvqSkipKeywordMode;
    // With skSkipIfPossible only a required keyword is written. When the keyword is left out, so
    // is the separator.
    return required || mode == skPrintAlways || (mode == skDontCare && wasWritten) ? Keyword(word).Space() : *this;
}

TSQLWriter::TChain TSQLWriter::Text(const QString& text) const {
    Builder.Write(text);
    return *this;
}

TSQLWriter::TChain TSQLWriter::Space(int priority) const {
    Builder.AddSeparator(priority);
    return *this;
}

TSQLWriter::TChain TSQLWriter::Comma(bool newLine) const {
    Builder.Write(u",");
    Builder.NewLineOrSeparator(newLine, 2);
    return *this;
}

TSQLWriter::TChain TSQLWriter::PartBreak(int priority) const {
    Builder.NewLineOrSeparator(Format.MainPartsFromNewLine, priority);
    return *this;
}

TSQLWriter::TChain TSQLWriter::Node(TNode node) const {
    if (node.Node)
        node.Node->BuildSQL(*this);
    return *this;
}

TSQLWriter::TChain TSQLWriter::Spaced(TNode node) const {
    return node.Node ? Space().Node(node) : *this;
}

TSQLWriter::TChain TSQLWriter::Spaced(const QString& words, TNode node) const {
    // An absent node drops the words too, so no keyword stands without its operand.
    return KeywordIf(node.Node, words).Spaced(node);
}

TSQLWriter::TChain TSQLWriter::Bracketed(TNode node) const {
    Builder.Write(u"(");
    Node(node);
    Builder.Write(u")");
    return *this;
}

TSQLWriter::TChain TSQLWriter::SubQuery(TNode query) const {
    // The other format holds for the bracketed query alone; returning this writer lets the chain
    // go on with the outer one.
    TSQLWriter(Builder, Builder.ExpressionsSubQueryFormat).Bracketed(query);
    return *this;
}

TSQLWriter::TChain TSQLWriter::FromSubQuery(TNode query) const {
    TSQLWriter(Builder, Builder.FromSubQueryFormat).Bracketed(query);
    return *this;
}

TSQLWriter::TChain TSQLWriter::Condition(TastOptional<TSQLExpressionItem> condition,
                                         const TSQLBuilderConditionFormat& format, int level) const {
    if (condition.Node)
        condition.Node->BuildConditionSQL(*this, format, level);
    return *this;
}

TSQLWriter::TChain TSQLWriter::Expansion(const QString& name, const QString& definition,
                                         const std::function<void()>& body) const {
    auto& expansions = Builder.Surroundings.Expansions;
    std::pair expansion(name, definition);
    // If A refers to B and B to A, the list holds A and B when A comes up again, and the call
    // raises. The same name with another definition passes.
    if (std::ranges::find(expansions, expansion) != expansions.end())
        throw Exception(::Format("The definition of \"%s\" refers to itself", name));
    expansions.push_back(std::move(expansion));
    body();
    // Not reached when the body throws; TSQLBuilder::Reset then empties the list before the next
    // text.
    expansions.pop_back();
    return *this;
}
