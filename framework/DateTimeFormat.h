#pragma once

#include <string>
#include <vector>

#include "platform/db/Value.h"
#include "platform/system/FormatSettings.h"

class QDateTime;

// One element of a date and time pattern, with the locale's short and long formats already spelt out.
struct TDateTimeElement {
    enum class TKind : uint8_t {
        Literal,
        Year,  // Width 2 or 4
        Month,
        MonthName,  // Width 3 for the short name, 4 for the long one
        Day,
        DayName,
        Hour,
        Hour12,
        Minute,
        Second,
        Millisecond,
        Marker,          // Text before noon, AfternoonText from then on
        SkipAtMidnight,  // the next Width elements are left out at midnight
    };

    TKind Kind = TKind::Literal;
    int Width = 0;
    std::string Text;
    std::string AfternoonText;
};

// A pattern such as "yyyy-MM-dd hh:nn:ss", compiled once and applied without allocating. An empty pattern is "c".
class TDateTimePattern {
public:
    // With keepCapitalT a "T" is the letter, as in "YYYY-MM-DDTHH:mm:ss", and not the short time format.
    explicit TDateTimePattern(const QString& pattern, bool keepCapitalT = true,
                              const TFormatSettings& settings = FormatSettings());

    const std::vector<TDateTimeElement>& Elements() const { return elements_; }
    // Valid until the next call.
    std::string_view Text(const TDateTimeValue& value);

private:
    std::vector<TDateTimeElement> elements_;
    std::vector<std::string> monthNames_;  // twelve short ones, then the long ones
    std::vector<std::string> dayNames_;
    std::string buffer_;
};

QString FormatDateTime(const QString& pattern, const QDateTime& moment,
                       const TFormatSettings& settings = FormatSettings());
// The same, but a capital "T" stays a letter, as it does in exported values.
QString FormatDateTimeText(const QString& pattern, const QDateTime& moment);
