/*
 * Writes each value twice: as a typed attribute that the spreadsheet calculates with, and as text
 * formatted the project's way. The column styles open the content, the sheets follow cell by cell,
 * and the cell styles are handed over at the end. A cell names its style by prefix and index,
 * which must match the names that OdsCommonStyles gives.
 */
#include "writers/office/OdsDataWriter.h"

#include "platform/system/StringFunx.h"
#include "writers/office/OdsStyles.h"
#include "writers/office/OpenDocument.h"

namespace {

constexpr const char* kKind = "spreadsheet";

}  // namespace

void TOdsDataWriter::BeginWorkbook() {
    odf::BeginContent(Zip(), kKind, odf::ColumnStyles(ColumnWidths()));
}

void TOdsDataWriter::BeginSheet() {
    WriteMarkup(Format(R"(<table:table table:name="%s">)", XmlEscaped(SheetNames().back())) +
                odf::Columns(Columns().size()));
}

void TOdsDataWriter::BeginCell(size_t style) {
    Zip().Write(R"(<table:table-cell table:style-name=")");
    Zip().Write(kOdsCellStylePrefix);
    Zip().Write(std::to_string(style));
}

void TOdsDataWriter::EndCell(size_t column, const TValue& value) {
    Zip().Write(R"("><text:p>)");
    escaper_.Write(Zip(), value, Formatter(column));
    Zip().Write("</text:p></table:table-cell>");
}

void TOdsDataWriter::WriteTextCell(size_t column, const TValue& value, size_t style) {
    BeginCell(style);
    // A null without a text of its own becomes an empty cell. If the column's formatter shows
    // something for null, that is written as a string.
    if (value.IsNull() && Formatter(column).Text(value).empty())
        return Zip().Write(R"("/>)");
    Zip().Write(R"(" office:value-type="string)");
    EndCell(column, value);
}

void TOdsDataWriter::WriteNumberCell(size_t column, const TValue& value, std::string_view plainNumber, size_t style) {
    BeginCell(style);
    Zip().Write(R"(" office:value-type="float" office:value=")");
    Zip().Write(plainNumber);
    EndCell(column, value);
}

// A day before the Gregorian calendar began would be shown as the Julian date, which is another.
bool TOdsDataWriter::HoldsMoment(const TDateTimeValue& moment, TColumnType type) const {
    // A time has no day and always passes. All of 1582 is left out, so the first day held is
    // January 1, 1583.
    return type == TColumnType::Time || (moment.Year > 1582 && moment.Year <= 9999);
}

void TOdsDataWriter::WriteMomentCell(size_t column, const TValue& value, const TDateTimeValue& moment, size_t style) {
    const bool isTime = Columns()[column].Type == TColumnType::Time;
    BeginCell(style);
    Zip().Write(isTime ? R"(" office:value-type="time" office:time-value=")"
                       : R"(" office:value-type="date" office:date-value=")");
    // A quarter second past 08:05:09 gives PT08H05M09, then .25 and the closing S. A date takes
    // the fraction the same way but has no closing letter.
    Zip().Write((isTime ? timeValue_ : dateValue_).Text(moment));
    WriteFraction(moment.Nanosecond);
    if (isTime)
        Zip().Write("S");
    EndCell(column, value);
}

void TOdsDataWriter::WriteFraction(uint32_t nanoseconds) {
    if (nanoseconds == 0)
        return;
    // Adding a billion keeps the leading zeros: 5,000,000 becomes 1005000000, then .005000000 and
    // at last .005. As 0 was ruled out, a digit remains behind the point.
    std::string digits = std::to_string(1'000'000'000 + nanoseconds);
    digits.front() = '.';
    digits.erase(digits.find_last_not_of('0') + 1);
    Zip().Write(digits);
}

void TOdsDataWriter::EndWorkbook() {
    odf::EndContent(Zip(), kKind, OdsCommonStyles(Styles(), Properties()));
}
