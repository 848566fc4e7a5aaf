#pragma once

#include <optional>
#include <string_view>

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

// Days since 1899-12-30, with the time of day as the fraction; in a Time column only that. Nothing before March 1900,
// where programs disagree about the days, and nothing after the year 9999.
std::optional<double> DateSerial(const TDateTimeValue& value, TColumnType type);

// A legal name for a sheet that is not among the used ones. The caller adds it.
QString MakeSheetName(const QString& name, const TUsedNames& usedNames);
