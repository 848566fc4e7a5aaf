/*
 * Turns rows into typed spreadsheet cells and spreads them over sheets, leaving the markup to the
 * virtual methods. BeginRows resets the state of the previous table, opens the workbook and starts
 * the first sheet; WriteDataRow starts a further one when the sheet is full. Each value becomes a
 * number, a moment or, where neither fits, a text cell. Styles are collected along the way and
 * passed as indexes, so the full list is known only after the last row.
 */
#include "writers/office/SpreadsheetDataWriter.h"

#include <algorithm>

namespace {

using TKind = TCellStyle::TKind;

constexpr int kRowsInFullSheet = 1'048'576;

// The general format would show a long number rounded, so each gets a format with its own count of decimals. A double
// with more digits than programs show gets the general format, which shows those that they can without padding them
// with zeros.
TCellStyle NumberStyle(TColumnType type, std::string_view plainNumber) {
    constexpr size_t kMostDecimals = 30;
    if (type == TColumnType::Currency)
        return {TKind::Currency};
    if (!FitsSpreadsheetNumber(plainNumber))
        return {TKind::General};
    const size_t point = plainNumber.find('.');
    // For "12.50" the size is 5 and the point is at 2, which leaves 2 decimals, the trailing zero
    // included.
    const size_t decimals = point == plainNumber.npos ? 0 : plainNumber.size() - point - 1;
    if (decimals > kMostDecimals || plainNumber.find('e') != plainNumber.npos)
        return {TKind::General};
    return {TKind::Number, static_cast<int>(decimals)};
}

TKind MomentKind(TColumnType type) {
    return type == TColumnType::Date ? TKind::Date : type == TColumnType::Time ? TKind::Time : TKind::DateTime;
}

}  // namespace

void TSpreadsheetDataWriter::BeginRows() {
    sheetNames_.clear();
    usedSheetNames_ = {};
    // The general style has to stay at index 0, which WriteCell() passes for text cells without a
    // search.
    styles_ = {{TKind::General}};
    momentPrecisions_.clear();
    for (const TColumn& column : Columns()) {
        const auto precision = [&](bool atMidnight) {
            return PrecisionShown(MomentLook({MomentKind(column.Type), 0, atMidnight}, Properties().DataFormats));
        };
        // The order matters, as WriteCell() picks the entry with AtMidnight as the index: 0 for
        // false, 1 for true.
        momentPrecisions_.push_back({precision(false), precision(true)});
    }
    BeginWorkbook();
    StartSheet();
}

void TSpreadsheetDataWriter::StartSheet() {
    sheetNames_ << MakeSheetName(Title(), usedSheetNames_, static_cast<int>(sheetNames_.size() + 1));
    usedSheetNames_.Add(sheetNames_.back());
    BeginSheet();
    rowsInSheet_ = 0;
    if (WritesCaptions()) {
        BeginCaptionRow();
        for (size_t column = 0; column < Columns().size(); ++column)
            WriteTextCell(column, Captions()[column], IndexOf({TKind::Caption}));
        EndSheetRow();
        // The caption row counts towards the limit, so a sheet with captions takes 1,048,575 data
        // rows.
        ++rowsInSheet_;
    }
}

void TSpreadsheetDataWriter::WriteDataRow(TRow row) {
    // Checked before a row is written, not after, so a table that exactly fills a sheet gets no
    // further sheet without data.
    if (rowsInSheet_ == kRowsInFullSheet) {
        EndSheet();
        StartSheet();
    }
    BeginSheetRow();
    for (size_t column = 0; column < row.size(); ++column)
        WriteCell(column, row[column]);
    EndSheetRow();
    ++rowsInSheet_;
}

void TSpreadsheetDataWriter::EndRows() {
    EndSheet();
    EndWorkbook();
}

void TSpreadsheetDataWriter::WriteCell(size_t column, const TValue& value) {
    const TColumnType type = Columns()[column].Type;
    if (IsNumber(column, value)) {
        TNumberBuffer buffer;
        // A number that does not fit leaves this branch without a cell and ends up as text below.
        if (const std::string_view number = PlainNumber(value, buffer); FitsSpreadsheetNumber(value, number))
            return WriteNumberCell(column, value, number, IndexOf(NumberStyle(type, number)));
    } else if (value.Kind == TValueKind::DateTime) {
        const TCellStyle style = MomentStyle(column, value.DateTime);
        // Cut first, so that both the check and the cell get the moment as the style shows it. One
        // that the format cannot hold becomes text.
        const TDateTimeValue shown = CutToPrecision(value.DateTime, momentPrecisions_[column][style.AtMidnight]);
        if (HoldsMoment(shown, type))
            return WriteMomentCell(column, value, shown, IndexOf(style));
    }
    WriteTextCell(column, value, 0);
}

TCellStyle TSpreadsheetDataWriter::MomentStyle(size_t column, const TDateTimeValue& moment) {
    const auto skips = [](const TDateTimeElement& e) { return e.Kind == TDateTimeElement::TKind::SkipAtMidnight; };
    return {
        .Kind = MomentKind(Columns()[column].Type),
        .AtMidnight = moment.IsMidnight() && std::ranges::any_of(Formatter(column).DatePattern().Elements(), skips)};
}

size_t TSpreadsheetDataWriter::IndexOf(const TCellStyle& style) {
    // Styles are only ever appended while a table is written, so an index handed out earlier stays
    // valid. Equal styles share one entry.
    const auto index = static_cast<size_t>(std::ranges::find(styles_, style) - styles_.begin());
    if (index == styles_.size())
        styles_.push_back(style);
    return index;
}
