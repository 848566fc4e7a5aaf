#pragma once

#include <memory>

#include <QString>

#include "querybuilder/ast/text/SQLBuilder.h"

class TastNode;
class TSQLExpressionItem;

// A node that may be absent, given as a reference, a pointer or its owner.
template <typename T>
struct TastOptional {
    TastOptional(const T* node) : Node(node) {}
    TastOptional(const T& node) : Node(&node) {}
    template <typename Derived>
    TastOptional(const std::unique_ptr<Derived>& node) : Node(node.get()) {}

    const T* Node;
};

// A builder together with the format of the query being written. Nodes write themselves through it, in one chain:
//     out.Node(Operand).Space().Keyword("Between").Spaced(Low).Space().Keyword("And").Spaced(High);
// An absent node writes nothing.
class TSQLWriter {
public:
    using TChain = const TSQLWriter&;
    using TNode = TastOptional<TastNode>;

    TSQLWriter(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) : Builder(builder), Format(format) {}

    // Several words ("Order By") get a separator of priority 3 between them.
    TChain Keyword(const QString& words) const;
    // A separator of priority 3 and the words, when the condition holds.
    TChain KeywordIf(bool condition, const QString& words) const;
    // A keyword that the text had or had not, by the builder's mode for it, then a separator.
    TChain OptionalKeyword(const QString& word, bool wasWritten, TvqSkipKeywordMode mode, bool required) const;
    // An identifier, built-in name, symbol, number or string, as it stands.
    TChain Text(const QString& text) const;
    TChain Space(int priority = 3) const;
    // "," and a new line or a separator of priority 2.
    TChain Comma(bool newLine = false) const;
    // What stands between two main parts of a query: a new line or a separator.
    TChain PartBreak(int priority = 1) const;

    TChain Node(TNode node) const;
    // These two write nothing at all for an absent node.
    TChain Spaced(TNode node) const;
    TChain Spaced(const QString& words, TNode node) const;
    // The brackets are written also for an absent node.
    TChain Bracketed(TNode node) const;
    // A statement inside an expression, or inside FROM or WITH: in brackets, with the builder's format for it.
    TChain SubQuery(TNode query) const;
    TChain FromSubQuery(TNode query) const;
    TChain Condition(TastOptional<TSQLExpressionItem> condition, const TSQLBuilderConditionFormat& format,
                     int level = 0) const;

    // Writes what a virtual object or a calculated field stands for. Raises when that leads back to itself.
    TChain Expansion(const QString& name, const QString& definition, const std::function<void()>& body) const;

    // The items of a list, with commas between them.
    template <typename Items>
    TChain List(const Items& items, bool newLineAfterItem = false) const {
        bool first = true;
        for (const auto& item : items) {
            if (!std::exchange(first, false))
                Comma(newLineAfterItem);
            Node(item);
        }
        return *this;
    }
    template <typename Items>
    TChain List(const std::unique_ptr<Items>& items, bool newLineAfterItem = false) const {
        return items ? List(*items, newLineAfterItem) : *this;
    }

    template <typename Body>
    TChain Indented(int width, Body&& body) const {
        Builder.BeginIndent(width);
        body();
        Builder.EndIndent();
        return *this;
    }

    // A main part of a query, laid out like WHERE: a part break, the keywords and the indented body.
    template <typename Body>
    TChain Part(const QString& words, int priority, Body&& body) const {
        return PartBreak(priority).Keyword(words).Indented(Format.IndentInPart, [&] {
            Builder.NewLineOrSeparator(Format.NewLineAfterPartKeywords, 1);
            body();
        });
    }

    // A list of column names in brackets; nothing for an absent list.
    template <typename Items>
    TChain ColumnList(const std::unique_ptr<Items>& items) const {
        return items ? Text("(").Indented(Format.IndentInPart, [&] { List(*items); }).Text(")") : *this;
    }

    TSQLBuilder& Builder;
    const TSQLBuilderSelectFormat& Format;
};
