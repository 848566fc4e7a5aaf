#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>

#include "querybuilder/ast/text/SQLFormats.h"

class TSQLWithClause;
class TSQLWriter;

// Collects the SQL text that syntax nodes write, and holds the options by which they write it. A separator's priority
// runs from 0 to 4; the lower it is, the more welcome a line break is there.
class TSQLBuilder : public TvqUpdatablePersistent {
public:
    // What the nodes being written need to know of the nodes around them.
    struct TSurroundings {
        int Depth = 0;
        std::vector<const TSQLWithClause*> WithClauses;
        // The names and definitions of the virtual objects and calculated fields that are being expanded.
        std::vector<std::pair<QString, QString>> Expansions;
    };

    explicit TSQLBuilder(TvqUpdatablePersistent* owner = nullptr) : TSQLBuilder(owner, "\r\n") {}

    // Leaves the four keyword modes as they are.
    void Assign(const TSQLBuilder& source);

    // The text that the function writes with MainQueryFormat. May be called while this builder writes another text.
    QString Build(const std::function<void(TSQLWriter)>& write);

    void Reset();
    virtual void Flush() {}
    const QString& Text() const { return text_; }

    void WriteKeyword(QStringView text);
    // An identifier, built-in name, symbol, number or string, as it stands.
    void Write(QStringView text);
    // Asks for a blank before the next text. Of several requests the lowest priority counts.
    void AddSeparator(int priority);
    virtual void AddBreakPoint(int /*priority*/) {}
    void NewLine();
    void NewLineOrSeparator(bool newLine, int priority);
    virtual void BeginIndent(int width);
    virtual void EndIndent();

    TvqProperty<int> RightMargin{this, 80};  // 0 or less for none
    TvqProperty<TvqKeywordFormat> KeywordFormat{this, TvqKeywordFormat::vkfFirstUpper};
    TvqProperty<TvqIdentQuotation> QuoteIdentifiers{this, TvqIdentQuotation::icIfNeed};
    TSQLBuilderSelectFormat MainQueryFormat{this};
    TSQLBuilderSelectFormat ExpressionsSubQueryFormat{this};
    TSQLBuilderSelectFormat FromSubQueryFormat{this};
    TvqProperty<TvqObjectPrefixSkipping> ObjectPrefixSkipping{this, TvqObjectPrefixSkipping::opsSkipAll};
    TvqProperty<bool> UseAltNames{this, true};
    TvqProperty<bool> ExpandVirtualFields{this, false};
    TvqProperty<bool> ExpandVirtualObjects{this, false};
    TvqProperty<TvqSkipKeywordMode> OuterKeywordInLinks{this, TvqSkipKeywordMode::skDontCare};
    TvqProperty<TvqSkipKeywordMode> InnerKeywordInLinks{this, TvqSkipKeywordMode::skDontCare};
    TvqProperty<TvqSkipKeywordMode> AsKeywordInExpressionAlias{this, TvqSkipKeywordMode::skDontCare};
    TvqProperty<TvqSkipKeywordMode> AsKeywordInObjectAlias{this, TvqSkipKeywordMode::skDontCare};
    TvqProperty<bool> ParenthesizeANDGroups{this, true};
    TvqProperty<bool> ParenthesizeSingleCriterion{this, false};

    TSurroundings Surroundings;

protected:
    TSQLBuilder(TvqUpdatablePersistent* owner, QString lineSeparator);

    void NotifyUpdate() override;

    virtual void Clear() { text_.resize(0); }
    virtual void DoWrite(QStringView text) { Append(text); }
    virtual void WriteSeparator(int priority);
    virtual void WriteNewLine();

    void Append(QStringView text) { text_.append(text); }
    void AppendLineSeparator() { Append(lineSeparator_); }
    int GetIndent() const { return indents_.empty() ? 0 : indents_.back(); }
    void WriteIndent();

private:
    void WritePendingSeparator();

    QString lineSeparator_;
    QString text_;
    std::vector<int> indents_;
    bool constructed_ = false;
    bool building_ = false;
    bool atLineStart_ = true;
    bool afterMinus_ = false;
    bool separatorPending_ = false;
    int separatorPriority_ = 0;
};

// Writes on one line: for text that is compared, searched or shown as a caption.
class TSQLBuilderFast : public TSQLBuilder {
public:
    explicit TSQLBuilderFast(TvqUpdatablePersistent* owner = nullptr) : TSQLBuilder(owner, " ") {}

    void BeginIndent(int) override {}
    void EndIndent() override {}
};
