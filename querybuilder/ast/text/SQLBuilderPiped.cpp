/*
 * Queues texts, separators, break points and indents as elements, and turns them into lines only
 * in Flush, at a forced new line or at the end of the text. Flush lets FindBreak pick the end of
 * each line by BreakScore, and Emit passes the elements before it to the base builder. Indents are
 * queued too, so that they change at their place in the text.
 */
#include "querybuilder/ast/text/SQLBuilderPiped.h"

namespace {

// Since the lowest request counts, this one prevails over any from 0 to 4 for the same gap.
constexpr int kUnbreakable = -1;

// A break is the better the lower its priority and the less room it leaves unused. Under ten columns count about alike.
double BreakScore(int priority, double room) {
    if (room < 10)
        room = room / 10 + 10;
    // Priority 1 with 50 columns unused scores 50 and beats priority 3 with 20 unused, which
    // scores 40; priority 0 scores 100 anywhere.
    return 100 - priority * room;
}

}  // namespace

void TSQLBuilderPiped::Clear() {
    TSQLBuilder::Clear();
    elements_.clear();
}

void TSQLBuilderPiped::DoWrite(QStringView text) {
    elements_.push_back({TKind::Text, 0, text.toString()});
}

void TSQLBuilderPiped::WriteSeparator(int priority) {
    elements_.push_back({TKind::Separator, priority, QStringLiteral(" ")});
}

void TSQLBuilderPiped::AddBreakPoint(int priority) {
    elements_.push_back({TKind::BreakPoint, priority});
}

void TSQLBuilderPiped::BeginIndent(int width) {
    elements_.push_back({TKind::BeginIndent, width});
}

void TSQLBuilderPiped::EndIndent() {
    elements_.push_back({TKind::EndIndent});
}

void TSQLBuilderPiped::WriteNewLine() {
    Flush();
    AppendLineSeparator();
}

void TSQLBuilderPiped::Flush() {
    std::span<const TElement> rest = elements_;
    while (!rest.empty()) {
        const std::optional<size_t> lineEnd = FindBreak(rest);
        for (const TElement& element : rest.first(lineEnd.value_or(rest.size())))
            Emit(element);
        if (!lineEnd)
            break;
        AppendLineSeparator();
        WriteIndent();
        // The break itself is skipped, so its blank is not written at the end of the line.
        rest = rest.subspan(*lineEnd + 1);
    }
    elements_.clear();
}

// The element that the line which starts with these ends at. None when all fit, or when no place for a break does.
std::optional<size_t> TSQLBuilderPiped::FindBreak(std::span<const TElement> elements) const {
    if (RightMargin <= 0)
        return std::nullopt;
    std::optional<size_t> best;
    double bestScore = 0;
    qsizetype width = GetIndent();
    for (size_t i = 0; i < elements.size(); ++i) {
        const TElement& element = elements[i];
        if (element.Kind == TKind::BreakPoint || (element.Kind == TKind::Separator && element.Value != kUnbreakable)) {
            const double score = BreakScore(element.Value, static_cast<double>(RightMargin - width));
            // An equal score goes to the later place, which fills the line better.
            if (!best || score >= bestScore) {
                best = i;
                bestScore = score;
            }
        }
        // A separator is scored before its blank is counted, so a text that ends right at the
        // margin can still break after it.
        width += element.Text.size();
        if (width > RightMargin)
            return best;
    }
    return std::nullopt;
}

void TSQLBuilderPiped::Emit(const TElement& element) {
    // The base methods are named because the overrides would queue the indent again.
    if (element.Kind == TKind::BeginIndent)
        TSQLBuilder::BeginIndent(element.Value);
    else if (element.Kind == TKind::EndIndent)
        TSQLBuilder::EndIndent();
    else
        Append(element.Text);
}
