/*
 * Estimates text widths from classes of characters, and holds back a table's first rows until its
 * columns can be measured. Rows are measured and stored while heldRows_ is set; the first row
 * beyond the quota, or the end of the table, releases them through BeginRows and WriteDataRow, and
 * later rows go straight on. Widths are summed in hundredths of the font's size and become points
 * only when a font is applied.
 */
#include "framework/MeasuringDataWriter.h"

#include <algorithm>

#include "platform/system/Utf8.h"

namespace {

// In hundredths of the font's size.
constexpr size_t kLetterWidth = 56;
constexpr size_t kDigitWidth = 64;  // generous, because a spreadsheet hides a number that does not fit
// 3360, which at size 10 without bold is 336 points.
constexpr size_t kWidestColumn = 60 * kLetterWidth;

size_t EstimatedWidth(char32_t character) {
    constexpr char32_t kFirstEastAsian = 0x2E80;
    if (character >= kFirstEastAsian || character == 'W' || character == 'M' || character == 'm' || character == '@')
        return 100;
    if (character >= '0' && character <= '9')
        return kDigitWidth;
    return character > 127 || (character >= 'A' && character <= 'Z') ? 72 : kLetterWidth;
}

constexpr double kPadding = 10;

double UncutPoints(size_t width, const TFont& font) {
    return static_cast<double>(width) * font.Size * (font.Style & fsBold ? 1.08 : 1) / 100;
}

double Points(size_t width, const TFont& font) {
    return UncutPoints(std::min(width, kWidestColumn), font);
}

}  // namespace

size_t TMeasuringDataWriter::Measure(const TValue& value, TValueFormatter& formatter) {
    size_t width = 0;
    formatter.ForEachPiece(value, [&](std::string_view piece) {
        // Measuring stops once the cap is reached, as Points would cut anything wider; further
        // pieces add nothing.
        while (!piece.empty() && width < kWidestColumn)
            width += EstimatedWidth(TakeCharacter(piece));
    });
    return width;
}

double TMeasuringDataWriter::TextWidth(std::string_view text, const TFont& font) {
    size_t width = 0;
    while (!text.empty())
        width += EstimatedWidth(TakeCharacter(text));
    return UncutPoints(width, font);
}

double TMeasuringDataWriter::TextRoom(double naturalWidth) {
    // Takes off the padding that NaturalWidths adds.
    return naturalWidth - kPadding;
}

std::vector<double> TMeasuringDataWriter::NaturalWidths(const TFont& captionFont, const TFont& dataFont) const {
    // Numbers tend to grow, and one that outgrows its column is broken or hidden.
    const size_t reserve = measuredAllRows_ ? 0 : 4 * kDigitWidth;
    std::vector<double> widths;
    for (size_t column = 0; column < extents_.size(); ++column) {
        // The reserve is 256 units, or 25.6 points at size 10 without bold.
        const size_t value = extents_[column].WidestValue + (Columns()[column].Type == TColumnType::Text ? 0 : reserve);
        widths.push_back(std::max(Points(extents_[column].Caption, captionFont), Points(value, dataFont)) + kPadding);
    }
    return widths;
}

void TMeasuringDataWriter::BeginTable() {
    captions_.emplace(Columns());
    extents_.assign(Columns().size(), {});
    for (size_t column = 0; column < extents_.size() && WritesCaptions(); ++column)
        extents_[column].Caption = Measure(Captions()[column], Formatter(column));
    heldRows_.emplace(Out().FileName());
    measuredAllRows_ = false;
}

void TMeasuringDataWriter::WriteRow(TRow row) {
    // Checked before the row is stored, so a table of exactly RowsToMeasure() rows is still held
    // at its end and counts as measured in full.
    if (heldRows_ && heldRows_->RowCount() == RowsToMeasure())
        ReleaseHeldRows();
    if (!heldRows_)
        return WriteDataRow(row);
    for (size_t column = 0; column < row.size(); ++column)
        extents_[column].WidestValue = std::max(extents_[column].WidestValue, Measure(row[column], Formatter(column)));
    heldRows_->Add(row, RowNumber());
}

void TMeasuringDataWriter::EndTable() {
    // Set before the release, so that NaturalWidths leaves out the reserve if BeginRows asks for
    // it.
    measuredAllRows_ = heldRows_.has_value();
    if (heldRows_)
        ReleaseHeldRows();
    EndRows();
}

void TMeasuringDataWriter::ReleaseHeldRows() {
    BeginRows();
    ReplayRows(*heldRows_, [this](TRow row) { WriteDataRow(row); });
    heldRows_.reset();
}

std::vector<double> ShrinkToFit(std::vector<double> widths, double room) {
    std::vector<double> ascending = widths;
    std::ranges::sort(ascending);
    // From the narrowest up, a column within an equal share of the room left keeps its width.
    // Widths 90, 20, 50 in a room of 120: 20 is under 40, 50 just meets 100 / 2, and 90 exceeds
    // the 50 left, which gives 50, 20, 50.
    for (size_t i = 0; i < ascending.size(); room -= ascending[i++]) {
        if (const double share = room / static_cast<double>(ascending.size() - i); ascending[i] > share) {
            std::ranges::replace_if(
                widths, [&](double width) { return width > share; }, share);
            break;
        }
    }
    return widths;
}
