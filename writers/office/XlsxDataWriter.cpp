/*
 * Streams a workbook into a zip archive sheet by sheet and adds the parts that describe it at the
 * end. A row is collected in memory: beginning it resets the row state, the cell methods append
 * markup and may raise its line count, and ending it writes the height first and the cells after.
 * Cells name their look by an index into the shared list of styles, shifted by the first cell
 * format, so that number has to be set before a cell is written. The workbook and style parts come
 * last, when the sheet names and styles are complete.
 */
#include "writers/office/XlsxDataWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "framework/SpreadsheetCells.h"
#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"
#include "writers/office/OpenXmlPackage.h"
#include "writers/office/XlsxStyles.h"

namespace {

void SpellForXlsx(std::string& out, char32_t character) {
    if (VisibleCharacter(character) == character)
        return SpellForXml(out, character);
    // Sixteen bytes hold the longest code with its end mark: U+10FFFF gives "_x10FFFF_", nine
    // characters.
    char code[16];
    std::snprintf(code, sizeof code, "_x%04X_", static_cast<unsigned>(character));
    out += code;
}

// Where text that a reader could take for such a code begins; some readers take a capital X too.
size_t FindCodeLookAlike(std::string_view text) {
    size_t found = text.find('_');
    for (; found != text.npos; found = text.find('_', found + 1)) {
        const std::string_view rest = text.substr(found + 1);
        if (rest.size() > 5 && (rest[0] == 'x' || rest[0] == 'X') &&
            std::ranges::all_of(rest.substr(1, 4), [](unsigned char c) { return std::isxdigit(c); }))
            break;
    }
    return found;
}

// The text must not be empty, or front() and back() are undefined. The casts keep the bytes of
// UTF-8 sequences above the space where char is signed.
bool HasWhiteSpaceAtAnEnd(std::string_view text) {
    return static_cast<unsigned char>(text.front()) <= ' ' || static_cast<unsigned char>(text.back()) <= ' ';
}

// In points, of a line.
int RowHeight(const TFont& font) {
    // Four thirds of the font size, rounded up in integers: size 10 gives 42 / 3 = 14, size 11
    // gives 46 / 3 = 15.
    return (font.Size * 4 + 2) / 3;
}

bool HasLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

std::string ColumnName(size_t column) {
    std::string name;
    // Base 26 without a zero digit, hence the minus one at each step. Column 27 starts with rest
    // 28: 27 % 26 = 1 gives 'B', then rest is 27 / 26 = 1 and gives 'A', so the name is "AB".
    for (size_t rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return name;
}

QString SheetPartName(qsizetype number) {
    return Format("worksheets/sheet%d.xml", number);
}

}  // namespace

TXlsxDataWriter::TXlsxDataWriter() : escaper_(SpellForXlsx) {}

void TXlsxDataWriter::BeginWorkbook() {
    firstCellFormat_ = FirstXlsxCellFormat(Properties());
    columnNames_.clear();
    for (size_t column = 0; column < Columns().size(); ++column)
        columnNames_.push_back(ColumnName(column));
}

void TXlsxDataWriter::BeginSheet() {
    // Widths count digits of the first font.
    constexpr double kWidestColumn = 255;
    // At least size 1, so that the division below never has a zero divisor. With size 10 a digit
    // takes 5.5 points, and a column of 110 points becomes 20.0 wide.
    const double digitWidth = 0.55 * std::max(DataStyle().Font.Size, 1);
    QString columns;
    // Kept beyond this method, because LinesShown measures the texts of the sheet's rows against
    // these widths.
    columnWidths_ = ColumnWidths();
    for (int number = 1; const double width : columnWidths_) {
        columns += Format(R"(<col min="%d" max="%0:d" width="%s" customWidth="1"/>)", number++,
                          QString::number(std::min(width / digitWidth, kWidestColumn), 'f', 1));
    }
    // The count of names serves as this sheet's number, so its name has to be in the list already.
    // EndWorkbook derives the same part names by counting from 1.
    Zip().BeginEntry("xl/" + SheetPartName(SheetNames().size()));
    WriteMarkup(kXmlDeclaration + Format(R"(<worksheet xmlns="%s"><sheetFormatPr defaultRowHeight="%d"/>)"
                                         "<cols>%s</cols><sheetData>",
                                         kSpreadsheetNamespace, RowHeight(DataStyle().Font), columns));
    rowNumber_ = 0;
}

void TXlsxDataWriter::BeginCaptionRow() {
    BeginRow(CaptionStyle().Font, true);
}

void TXlsxDataWriter::BeginSheetRow() {
    BeginRow(DataStyle().Font, false);
}

void TXlsxDataWriter::BeginRow(const TFont& font, bool hasOwnHeight) {
    rowName_ = std::to_string(++rowNumber_);
    // Only the address is kept, so the font has to live until EndSheetRow has worked out the
    // height.
    rowFont_ = &font;
    rowHasOwnHeight_ = hasOwnHeight;
    rowLines_ = 1;
    row_.Text.clear();
}

// Its cells waited for its height, which readers do not work out for a text of several lines.
void TXlsxDataWriter::EndSheetRow() {
    constexpr int kHighestRow = 409;
    TZipArchive& zip = Zip();
    zip.Write("<row r=\"");
    zip.Write(rowName_);
    zip.Write("\"");
    // A data row of one line gets no height of its own and falls back on the sheet's default,
    // which was computed from the same font.
    if (rowHasOwnHeight_ || rowLines_ > 1) {
        // Three lines of a font of size 11 make 45 points; thirty would make 450 and are cut to
        // 409.
        const int height = std::min(static_cast<int>(rowLines_) * RowHeight(*rowFont_), kHighestRow);
        zip.Write(Format(R"( ht="%d" customHeight="1")", height).toStdString());
    }
    zip.Write(">");
    zip.Write(row_.Text);
    zip.Write("</row>");
}

// Where a line is wider than its column, it wraps.
size_t TXlsxDataWriter::LinesShown(size_t column, std::string_view text) const {
    // At least one point, so a very narrow column cannot lead to a division by zero.
    const double room = std::max(TextRoom(columnWidths_[column]), 1.0);
    size_t lines = 0;
    for (size_t start = 0;;) {
        const size_t end = text.find_first_of("\r\n", start);
        const double width = TextWidth(text.substr(start, end == text.npos ? text.npos : end - start), *rowFont_);
        lines += std::max<size_t>(1, static_cast<size_t>(std::ceil(width / room)));
        if (end == text.npos)
            return lines;
        // CR LF is a single line end; a lone CR or LF counts as one too. After a final line end
        // the loop runs once more and counts the empty last line.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

// The style goes before the reference, where the two together compress a good deal better.
void TXlsxDataWriter::BeginCell(size_t column, size_t style) {
    // Format 0 is what a cell without the attribute has, so it is left out.
    if (const size_t format = firstCellFormat_ + style; format == 0) {
        row_.Write("<c r=\"");
    } else {
        row_.Write("<c s=\"");
        row_.Write(std::to_string(format));
        row_.Write("\" r=\"");
    }
    row_.Write(columnNames_[column]);
    row_.Write(rowName_);
    row_.Write("\"");
}

// A text of several lines wraps, since a reader would show it on one.
void TXlsxDataWriter::WriteTextCell(size_t column, const TValue& value, size_t style) {
    TRowMarkup& out = row_;
    std::string_view text = CellText(column, value);
    if (HasLineEnd(text)) {
        TCellStyle wrapped = Styles()[style];
        wrapped.Wraps = true;
        // The copy with wrapping has its own place in the list of styles, so from here on the
        // index must be the new one. The row keeps the largest line count of its cells.
        style = IndexOf(wrapped);
        rowLines_ = std::max(rowLines_, LinesShown(column, text));
    }
    // Only NULL is no value: an empty text is a text cell, as in the other spreadsheet formats.
    const bool isEmpty = value.IsNull() && text.empty();
    if (isEmpty && firstCellFormat_ + style == 0)
        return;  // a cell without a value or a look of its own is no cell
    BeginCell(column, style);
    if (isEmpty)
        return out.Write("/>");
    out.Write(R"( t="inlineStr"><is><t)");
    // Without this attribute, XML readers may drop blanks at the ends of the text. The test for an
    // empty text has to come first.
    out.Write(!text.empty() && HasWhiteSpaceAtAnEnd(text) ? R"( xml:space="preserve">)" : ">");
    // Only the underscore is replaced, and the search goes on right behind it: "_x0041_" is
    // written as "_x005F_x0041_", which reads back as the original text.
    for (size_t found; (found = FindCodeLookAlike(text)) != text.npos; text.remove_prefix(found + 1)) {
        escaper_.Write(out, text.substr(0, found));
        out.Write("_x005F_");
    }
    escaper_.Write(out, text);
    out.Write("</t></is></c>");
}

std::string_view TXlsxDataWriter::CellText(size_t column, const TValue& value) {
    // A UTF-8 text never has more UTF-16 units than bytes, so a byte count within the limit is
    // enough to hand out the value's own data without a copy.
    if (value.Kind == TValueKind::Text && !value.LargeObject && value.Data.size() <= kMaxCellTextLength)
        return value.Data;
    text_.clear();
    size_t length = 0;
    Formatter(column).ForEachPiece(value, [&](std::string_view piece) {
        // Counted before the piece is added, so text_ does not grow beyond the limit. The returned
        // view of text_ holds until the next call that fills it.
        length += CountUtf16Units(piece);
        if (length > kMaxCellTextLength)
            RefuseValue(column, CellTextTooLong());
        text_ += piece;
    });
    return text_;
}

// The cell names no type, and the format's default type is a number.
void TXlsxDataWriter::WriteNumberCell(size_t column, const TValue&, std::string_view plainNumber, size_t style) {
    BeginCell(column, style);
    row_.Write("><v>");
    row_.Write(plainNumber);
    row_.Write("</v></c>");
}

bool TXlsxDataWriter::HoldsMoment(const TDateTimeValue& moment, TColumnType type) const {
    return DateSerial(moment, type).has_value();
}

void TXlsxDataWriter::WriteMomentCell(size_t column, const TValue&, const TDateTimeValue& moment, size_t style) {
    TNumberBuffer buffer;
    // The serial is dereferenced unchecked, so this may be called only for a moment that
    // HoldsMoment has accepted.
    const TValue serial = TValue::OfFloat(*DateSerial(moment, Columns()[column].Type));
    WriteNumberCell(column, serial, PlainNumber(serial, buffer), style);
}

void TXlsxDataWriter::EndSheet() {
    Zip().Write("</sheetData></worksheet>");
    Zip().EndEntry();
}

void TXlsxDataWriter::EndWorkbook() {
    Zip().AddEntry("xl/workbook.xml", kXmlDeclaration + Workbook());
    // Written after the sheets, because WriteTextCell can bring in wrapped styles up to the last
    // row.
    Zip().AddEntry("xl/styles.xml", kXmlDeclaration + XlsxStyleSheet(Styles(), Properties()));
    std::vector<openxml::TPart> parts;
    for (qsizetype number = 1; number <= SheetNames().size(); ++number)
        parts.push_back({SheetPartName(number), "worksheet"});
    // The styles follow the sheets, so a sheet's place in this list equals its index in
    // Workbook(), which builds the relationship ids from it.
    parts.push_back({"styles.xml", "styles"});
    openxml::AddPackageParts(Zip(), "xl", "spreadsheetml", {"workbook.xml", "sheet.main"}, parts);
}

QString TXlsxDataWriter::Workbook() const {
    QString sheets;
    for (size_t index = 0; const QString& name : SheetNames()) {
        // Sheet ids count from 1, while the relationship id is made from the index counted from 0.
        sheets += Format(R"(<sheet name="%s" sheetId="%d" r:id="%s"/>)", XmlEscaped(name), index + 1,
                         openxml::RelationshipId(index));
        ++index;
    }
    return Format(R"(<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>)", kSpreadsheetNamespace,
                  openxml::kRelationships, sheets);
}
