/*
 * Builds an XLS workbook from rows, writing it anew even when sheets are added to an existing
 * file. BeginFile creates the workbook and copies the old sheets that stand before the replaced
 * one, BeginTable registers the text styles and starts a sheet, WriteRow fills it and moves on to
 * another when it is full, and EndFile copies the remaining old sheets and saves. Meanwhile
 * sheetColumns_ gathers the longest text and largest number of each column, which EndSheet turns
 * into widths, and rowLines_ the lines of the current row, which EndRow turns into a height.
 */
#include "writers/flat/xls/ExcelDataWriter.h"

#include <algorithm>
#include <cmath>

#include "framework/SpreadsheetCells.h"
#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

namespace {

// Under "General" a date would show as the number of its day.
QString DateFormatFor(TColumnType type, const TExcelDataFormats& formats) {
    const auto either = [](const QString& format, const char* plain) {
        return biff::IsGeneralFormat(format) ? plain : format;
    };
    if (type == TColumnType::Date)
        return either(formats.DateFormat, "yyyy-mm-dd");
    if (type == TColumnType::Time)
        return either(formats.TimeFormat, "hh:mm:ss");
    return either(formats.DateTimeFormat, "yyyy-mm-dd hh:mm:ss");
}

const QString& FractionFormatFor(const TColumn& column, const TExcelDataFormats& formats) {
    return column.Type == TColumnType::Currency ? formats.CurrencyFormat : formats.FloatFormat;
}

// Whole numbers look like the fractions in their column, unless that is "General", which gives long ones an exponent.
const QString& WholeNumberFormatFor(const TColumn& column, const TExcelDataFormats& formats) {
    const QString& fractionFormat = FractionFormatFor(column, formats);
    // A Decimal column with precision 0 counts as one with fractions, whatever its scale; one with
    // precision 10 and scale 0 does not, and keeps the integer format.
    const bool hasFractions = column.Type == TColumnType::Currency || column.Type == TColumnType::Float ||
                              (column.Type == TColumnType::Decimal && (column.Precision == 0 || column.Scale > 0));
    return hasFractions && !biff::IsGeneralFormat(fractionFormat) ? fractionFormat : formats.IntegerFormat;
}

// Of a column, in digits.
constexpr double kDigitsACharacter = 1.15;
constexpr double kWidestText = 60;

// A number or a date that does not fit its column shows as "#####".
U16 ColumnWidth(size_t longestText, double largestNumber, int fontSize) {
    constexpr double kSignsAndDecimals = 6;
    // One plus the logarithm approximates the digits before the point, and 4 / 3 leaves room for a
    // separator per three of them: 1,000,000 needs 7 * 4 / 3 + 6, about 15.3. Raising the number
    // to at least 1 keeps the logarithm defined for 0.
    const double number = (1 + std::log10(std::max(largestNumber, 1.0))) * 4 / 3 + kSignsAndDecimals;
    const double text = kDigitsACharacter * static_cast<double>(longestText) + 1;
    const double digits = std::clamp(std::max(text, number), 9.0, kWidestText);
    // The unit is 1/256 of a character. The cap of 255 characters gives 65,280, which still fits a
    // U16. Fonts smaller than 10 count as 10.
    return U16(256 * std::min(digits * std::max(fontSize, 10) / 10, 255.0));
}

// Lines of a text, in a column as wide as ColumnWidth makes it, where a long one wraps. CR LF is one line end.
template <typename Character>
size_t LinesShown(std::basic_string_view<Character> text) {
    const auto wrapped = [](size_t length) {
        // The added 1 makes an empty line count as one. 51 characters need 59.65 of the 60 digits
        // and stay on one line; 52 need 60.8 and take two.
        return static_cast<size_t>(std::ceil((kDigitsACharacter * static_cast<double>(length) + 1) / kWidestText));
    };
    size_t lines = 0;
    size_t length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++length;
            continue;
        }
        lines += wrapped(length);
        length = 0;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    // What follows the last line end counts even when it is empty, so a text that ends in a line
    // feed has two lines at least.
    return lines + wrapped(length);
}

// In twips, a line as high as the font.
U16 RowHeight(size_t lines, const TExcelFont& font) {
    constexpr int kTwipsAPoint = 20;
    constexpr size_t kHighestRow = 8'192;
    // Four thirds of the font size, rounded up to whole points: size 10 gives 42 / 3 = 14 points,
    // or 280 twips. At that size the cap takes effect from 30 lines on.
    const auto line = static_cast<size_t>((std::max(font.FontSize, 1) * 4 + 2) / 3 * kTwipsAPoint);
    return U16(std::min(lines * line, kHighestRow));
}

}  // namespace

void TExcelDataWriter::CheckColumnCount(size_t count) const {
    if (count > biff::kMaxColumns)
        throw EDataWriterError(
            Format("An XLS sheet has at most %d columns, but there are %d.", biff::kMaxColumns, count));
}

void TExcelDataWriter::BeginFile() {
    CheckColumnCount(Columns().size());
    // Has to exist before OpenExistingWorkbook, which copies sheets into it at once.
    workbook_.emplace(Out());
    sheetNames_ = {};
    if (IsAddingToExistingFile())
        OpenExistingWorkbook();
}

// The new sheet goes where the one that it replaces was, or else to the end.
void TExcelDataWriter::OpenExistingWorkbook() {
    sheetsToCopy_ = existing_.emplace(Out()).Sheets();
    // Goes through the whole file before anything is copied, so that the new sheets cannot take
    // the name of an old one that EndFile copies only after them.
    for (const biff::TSheetName& sheet : sheetsToCopy_) {
        if (!IsReplaced(sheet)) {
            sheetNames_.Add(sheet.Name);
        } else if (!properties_.DropExistingSheet) {
            throw EDataWriterError(
                Format("The sheet '%s' already exists in '%s'. To replace it, turn on \"Drop sheet if exists\".",
                       sheet.Name, Out().FileName()));
        }
    }
    // Stops at the first replaced sheet and leaves the rest to EndFile. With sheets A, B and C and
    // B replaced, A is copied now, then the new B is written, then C follows. Without a match the
    // span runs empty and the new sheet comes last.
    for (; !sheetsToCopy_.empty() && !IsReplaced(sheetsToCopy_.front()); sheetsToCopy_ = sheetsToCopy_.subspan(1))
        existing_->CopySheet(sheetsToCopy_.front(), *workbook_);
}

bool TExcelDataWriter::IsSameTable(const QString& name, const QString& other) const {
    return SameText(name, other);
}

// Compares the origin, not the sheet's own name, so the sheets that one object was split into are
// replaced together.
bool TExcelDataWriter::IsReplaced(const biff::TSheetName& sheet) const {
    return IsSameTable(sheet.Origin, properties_.SheetName);
}

void TExcelDataWriter::EndFile() {
    for (const auto& sheet : sheetsToCopy_) {
        if (!IsReplaced(sheet))
            existing_->CopySheet(sheet, *workbook_);
    }
    workbook_->Save();
    DiscardTable();
}

// Drops both workbooks without saving, which is why EndFile calls it after Save. The span is
// cleared first because it points into the sheets that existing_ owns.
void TExcelDataWriter::DiscardTable() noexcept {
    sheetsToCopy_ = {};
    existing_.reset();
    workbook_.reset();
}

void TExcelDataWriter::BeginTable() {
    const auto xfs = [this](const TExcelFont& font) {
        return TTextXfs{workbook_->AddStyle(biff::MakeCellStyle(font)),
                        workbook_->AddStyle(biff::MakeCellStyle(font, {}, true))};
    };
    textXfs_ = xfs(properties_.Font);
    captionXfs_ = xfs(properties_.CaptionFont);
    sheetsOfTable_ = 0;
    BeginSheet();
}

TExcelDataWriter::TSheetColumn TExcelDataWriter::MakeSheetColumn(const TColumn& column) {
    const auto xf = [this](const QString& format) {
        return workbook_->AddStyle(biff::MakeCellStyle(properties_.Font, format));
    };
    const TExcelDataFormats& formats = properties_.ExcelFormats;
    const QString dateFormat = DateFormatFor(column.Type, formats);
    // A column gets all three styles whatever its type, since WriteValue chooses by the kind of
    // the single value.
    return {xf(WholeNumberFormatFor(column, formats)), xf(FractionFormatFor(column, formats)), xf(dateFormat),
            static_cast<size_t>(dateFormat.size()), biff::TMomentFormat(dateFormat)};
}

void TExcelDataWriter::BeginSheet() {
    const QString name = MakeSheetName(properties_.SheetName, sheetNames_, ++sheetsOfTable_);
    sheetNames_.Add(name);
    workbook_->BeginSheet({name, properties_.SheetName}, Columns().size());
    sheetColumns_.clear();
    for (const TColumn& column : Columns())
        sheetColumns_.push_back(MakeSheetColumn(column));

    sheetRow_ = 0;
    // Captions are repeated on each sheet of a split table and use up its first row, which leaves
    // kMaxRows - 1 rows for data.
    if (properties_.CaptionProp.WriteCaptions) {
        const TCaptionRow captions(Columns());
        for (size_t column = 0; column < Columns().size(); ++column)
            WriteText(column, captions.Row()[column], captionXfs_);
        EndRow(properties_.CaptionFont);
    }
}

void TExcelDataWriter::EndSheet() {
    // Captions and values share a column, so the larger font decides.
    const int fontSize = std::max(properties_.Font.FontSize, properties_.CaptionFont.FontSize);
    std::vector<U16> widths;
    for (const TSheetColumn& column : sheetColumns_)
        widths.push_back(ColumnWidth(column.LongestText, column.LargestNumber, fontSize));
    workbook_->EndSheet(sheetRow_, widths);
}

void TExcelDataWriter::WriteRow(TRow row) {
    // Tested before a row is written and not after, so that a table that just fills its sheet does
    // not leave an empty one behind.
    if (sheetRow_ == biff::kMaxRows) {
        EndSheet();
        BeginSheet();
    }
    for (size_t column = 0; column < row.size(); ++column) {
        if (!row[column].IsNull())
            WriteValue(column, row[column]);
    }
    EndRow(properties_.Font);
}

void TExcelDataWriter::EndRow(const TExcelFont& font) {
    if (rowLines_ > 1)
        workbook_->SetRowHeight(U16(sheetRow_), RowHeight(rowLines_, font));
    rowLines_ = 1;
    ++sheetRow_;
}

void TExcelDataWriter::WriteValue(size_t column, const TValue& value) {
    TSheetColumn& look = sheetColumns_[column];
    const TColumnType type = Columns()[column].Type;
    // The test holds for 0 and 1 alone. Another integer in a Boolean column, such as -1, goes on
    // and is treated as a number.
    if (type == TColumnType::Boolean && value.Kind == TValueKind::Integer && (value.Integer | 1) == 1)
        return workbook_->AddBoolean(Cell(column, textXfs_.OneLine), value.Integer);

    // A number without a spreadsheet value falls through to the last branch and becomes text.
    if (const auto number = value.IsNumber() ? SpreadsheetNumber(value) : std::nullopt) {
        look.LargestNumber = std::max(look.LargestNumber, std::abs(*number));
        const bool whole = value.Kind == TValueKind::Integer;
        workbook_->AddNumber(Cell(column, whole ? look.WholeNumberXf : look.FractionXf), *number);
    } else if (value.Kind == TValueKind::DateTime) {
        const TDateTimeValue shown = CutToPrecision(value.DateTime, look.DateFormat.Precision());
        // A moment without a serial becomes text: in the look of the column's format or, when that
        // shows no part of a moment, in the plain form of the value.
        if (const auto day = DateSerial(shown, type)) {
            look.LongestText = std::max(look.LongestText, look.DateLength);
            workbook_->AddNumber(Cell(column, look.DateXf), *day);
        } else if (look.DateFormat.Precision() == TMomentPrecision::Exact) {
            WriteText(column, value, textXfs_);
        } else {
            WriteText(column, TValue::OfText(look.DateFormat.Text(shown)), textXfs_);
        }
    } else {
        WriteText(column, value, textXfs_);
    }
}

// A text of several lines wraps, since it would show only its last one.
void TExcelDataWriter::WriteText(size_t column, const TValue& value, const TTextXfs& xfs) {
    size_t& longest = sheetColumns_[column].LongestText;
    const auto xf = [&](auto text) {
        if (std::ranges::none_of(text, [](auto c) { return c == '\n' || c == '\r'; }))
            return xfs.OneLine;
        rowLines_ = std::max(rowLines_, LinesShown(text));
        return xfs.Lines;
    };
    // ASCII has one byte per character, so its size can be held against the limit and its bytes
    // passed on without conversion. Other texts, and large objects, are gathered as UTF-16 below.
    if (value.Kind == TValueKind::Text && !value.LargeObject && value.Data.size() <= kMaxCellTextLength &&
        IsAscii(value.Data)) {
        longest = std::max(longest, value.Data.size());
        return workbook_->AddText(Cell(column, xf(value.Data)), {value.Data});
    }
    text_.clear();
    Formatter(column).ForEachPlainPiece(value, [&](std::string_view piece) {
        AppendUtf16(text_, piece);
        // Checked after each piece, so that an overlong value is noticed before the whole of it
        // has been gathered.
        if (text_.size() > kMaxCellTextLength)
            RefuseValue(column, CellTextTooLong());
    });
    longest = std::max(longest, text_.size());
    workbook_->AddText(Cell(column, xf(std::u16string_view(text_))), {Utf16Bytes(text_), true});
}
