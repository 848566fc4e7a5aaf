/*
 * Collects text through Write, which settles the pending separator first and then passes the text
 * to the virtual DoWrite. A separator is only remembered until the next text or new line, so
 * several requests for one gap yield one blank. Build drives a whole run: it clears the state,
 * lets the function write, flushes what a derived builder still holds and returns the text.
 * Indents are kept on a stack and show when the next line begins.
 */
#include "querybuilder/ast/text/SQLBuilder.h"

#include <algorithm>

#include <QScopeGuard>

#include "querybuilder/ast/text/SQLWriter.h"

TSQLBuilder::TSQLBuilder(TvqUpdatablePersistent* owner, QString lineSeparator)
    : TvqUpdatablePersistent(owner), lineSeparator_(std::move(lineSeparator)) {
    ExpressionsSubQueryFormat.MainPartsFromNewLine = false;
    ExpressionsSubQueryFormat.FromClauseFormat.NewLineAfterJoin = false;
    // Set last, so that the defaults above do not reach the owner through NotifyUpdate.
    constructed_ = true;
}

// The owner may itself be under construction while the defaults are set.
void TSQLBuilder::NotifyUpdate() {
    if (constructed_)
        TvqUpdatablePersistent::NotifyUpdate();
}

// Text, surroundings and line separator stay this builder's own, so Build can copy the options
// into a one-line builder.
void TSQLBuilder::Assign(const TSQLBuilder& source) {
    Update([&] {
        RightMargin = source.RightMargin;
        KeywordFormat = source.KeywordFormat;
        QuoteIdentifiers = source.QuoteIdentifiers;
        MainQueryFormat.Assign(source.MainQueryFormat);
        ExpressionsSubQueryFormat.Assign(source.ExpressionsSubQueryFormat);
        FromSubQueryFormat.Assign(source.FromSubQueryFormat);
        ObjectPrefixSkipping = source.ObjectPrefixSkipping;
        UseAltNames = source.UseAltNames;
        ExpandVirtualFields = source.ExpandVirtualFields;
        ExpandVirtualObjects = source.ExpandVirtualObjects;
        ParenthesizeANDGroups = source.ParenthesizeANDGroups;
        ParenthesizeSingleCriterion = source.ParenthesizeSingleCriterion;
    });
}

QString TSQLBuilder::Build(const std::function<void(TSQLWriter)>& write) {
    // A nested call gets a builder of its own, since Reset here would wipe the half-written outer
    // text.
    if (building_) {
        TSQLBuilderFast inner;
        inner.Assign(*this);
        return inner.Build(write);
    }
    building_ = true;
    // Also runs when the function throws; otherwise every later Build would take the nested path.
    const auto finish = qScopeGuard([this] { building_ = false; });
    Reset();
    write(TSQLWriter(*this, MainQueryFormat));
    Flush();
    return text_;
}

void TSQLBuilder::Reset() {
    Clear();
    indents_.clear();
    Surroundings = {};
    atLineStart_ = true;
    afterMinus_ = false;
    separatorPending_ = false;
}

void TSQLBuilder::WriteKeyword(QStringView text) {
    switch (KeywordFormat) {
    case TvqKeywordFormat::vkfFirstUpper: return Write(text);
    case TvqKeywordFormat::vkfUpperCase: return Write(text.toString().toUpper());
    case TvqKeywordFormat::vkfLowerCase: return Write(text.toString().toLower());
    }
}

void TSQLBuilder::Write(QStringView text) {
    // Two minus signs in a row would begin a comment.
    if (afterMinus_ && !separatorPending_ && text.startsWith(u'-'))
        AddSeparator(3);
    WritePendingSeparator();
    DoWrite(text);
    atLineStart_ = false;
    afterMinus_ = text.endsWith(u'-');
}

void TSQLBuilder::AddSeparator(int priority) {
    // After requests of 3 and 1 the priority is 1; the first request replaces the value left from
    // an earlier gap.
    separatorPriority_ = separatorPending_ ? std::min(separatorPriority_, priority) : priority;
    separatorPending_ = true;
}

void TSQLBuilder::WritePendingSeparator() {
    if (std::exchange(separatorPending_, false))
        WriteSeparator(separatorPriority_);
}

void TSQLBuilder::WriteSeparator(int) {
    Append(u" ");
}

void TSQLBuilder::NewLine() {
    // At the start of a line nothing is written, so repeated calls leave no empty lines.
    if (!atLineStart_) {
        WriteNewLine();
        WriteIndent();
    }
    atLineStart_ = true;
    afterMinus_ = false;
    separatorPending_ = false;
}

void TSQLBuilder::NewLineOrSeparator(bool newLine, int priority) {
    if (newLine)
        NewLine();
    else
        AddSeparator(priority);
}

void TSQLBuilder::WriteNewLine() {
    WritePendingSeparator();
    AppendLineSeparator();
}

void TSQLBuilder::BeginIndent(int width) {
    // Entries are total widths: two nested indents of 2 give 2 and 4.
    indents_.push_back(GetIndent() + width);
}

void TSQLBuilder::EndIndent() {
    if (!indents_.empty())
        indents_.pop_back();
}

void TSQLBuilder::WriteIndent() {
    if (GetIndent() > 0)
        text_.resize(text_.size() + GetIndent(), u' ');
}
