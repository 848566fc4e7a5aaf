#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "framework/DateTimeFormat.h"
#include "platform/db/DataSet.h"

class TUsedNames;

// What spreadsheet programs can hold. A value that does not fit is written as text, never rounded.

// UTF-16 units of a text in an Excel cell.
constexpr size_t kMaxCellTextLength = 32'767;

// Whether a result of PlainNumber is finite and has at most 15 significant digits.
bool FitsSpreadsheetNumber(std::string_view plainNumber);
// Whether a number value, spelt as PlainNumber spells it, can be a number cell. A cell holds a double exactly, so any
// finite one fits; exact digits fit when programs show them all, which they do up to 15.
bool FitsSpreadsheetNumber(const TValue& number, std::string_view plainNumber);
// The same test for a number value, with the double that stands for it.
std::optional<double> SpreadsheetNumber(const TValue& number);

// The finest part of a moment that a cell's format shows. Spreadsheet programs show a moment rounded to that, so
// 23:59:59.9 under a format with seconds would be shown as the next day; a cell holds no more of it.
enum class TMomentPrecision : uint8_t { Day, Hour, Minute, Second, Tenth, Hundredth, Millisecond, Exact };

// Cut, as the text of a moment is cut to its pattern, never rounded.
TDateTimeValue CutToPrecision(TDateTimeValue moment, TMomentPrecision precision);
// What a spreadsheet's look of a pattern shows, in which a Millisecond stands for three decimals of the second.
TMomentPrecision PrecisionShown(std::span<const TDateTimeElement> look);

// Days since 1899-12-30, with the time of day as the fraction; in a Time column only that. Nothing before March 1900,
// where programs disagree about the days, and nothing after the year 9999.
std::optional<double> DateSerial(const TDateTimeValue& value, TColumnType type);

// Why a text does not fit a cell.
QString CellTextTooLong();

// A legal name for the sheet NAME that is not among the used ones. The caller adds it. A sheet that continues a full
// one is the second, third, ... of its name, and is numbered as the parts of a split file are.
QString MakeSheetName(const QString& name, const TUsedNames& usedNames, int number = 1);
