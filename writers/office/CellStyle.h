#pragma once

#include <vector>

#include "framework/DataWriterProperties.h"
#include "framework/DateTimeFormat.h"

// How a cell of a spreadsheet looks and shows its value.
struct TCellStyle {
    enum class TKind : uint8_t { General, Caption, Number, Currency, Date, Time, DateTime };

    TKind Kind = TKind::General;
    int Decimals = 0;         // of a Number
    bool AtMidnight = false;  // of a moment whose pattern then leaves out the time
    bool Wraps = false;       // shows the lines of a text

    bool IsNumber() const { return Kind == TKind::Number || Kind == TKind::Currency; }
    bool IsMoment() const { return Kind >= TKind::Date; }
    bool operator==(const TCellStyle&) const = default;
};

// A spreadsheet takes its separators from a locale, so a number format names one that has those of the project.
struct TSeparatorLocale {
    const char* Language;
    const char* Country;
    int WindowsCode;
};

// The project's data formats for a style of numbers.
struct TNumberLook {
    TNumberLook(const TCellStyle& style, const TDataWriterFormats& formats);

    // A layout as in TFormatSettings, with the markup that the two functions give for a text and for the digits.
    QString FillLayout(const QString& layout, const std::function<QString(const QString&)>& text,
                       const QString& digits) const;

    int Decimals;
    bool Grouped;
    TSeparatorLocale Locale;
    QString Symbol;
};

// The project's pattern for a style of moments, in the elements that spreadsheets have. There a Millisecond follows a
// Second directly and brings its own separator.
std::vector<TDateTimeElement> MomentLook(const TCellStyle& style, const TDataWriterFormats& formats);
