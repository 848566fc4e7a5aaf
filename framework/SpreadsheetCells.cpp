/*
 * These functions decide whether a value can be a number or date cell and give the double to store
 * in it; a false or empty result leaves the caller to write text. Exact numbers are judged by the
 * significant digits of their plain spelling, floats only by being finite. For moments,
 * PrecisionShown derives from a cell format the precision to which CutToPrecision cuts. Sheet
 * names are made legal here too, and no function keeps any state.
 */
#include "framework/SpreadsheetCells.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "framework/UniqueNames.h"
#include "framework/ValueFormatter.h"
#include "platform/system/StringFunx.h"

namespace {

constexpr size_t kMaxDigits = 15;

// from_chars leaves the number alone when it fails, so text that is no number, or one out of
// range, gives NaN.
double ToDouble(std::string_view plainNumber) {
    double number = NAN;
    std::from_chars(plainNumber.data(), plainNumber.data() + plainNumber.size(), number);
    return number;
}

}  // namespace

bool FitsSpreadsheetNumber(std::string_view plainNumber) {
    // In ASCII the sign, the point and the digits all come before the letters, so this finds the E
    // of an exponent or the first letter of a word such as NaN.
    const auto exponent = std::ranges::find_if(plainNumber, [](char c) { return c > '9'; });
    // At most 15 characters cannot hold more than 15 digits. A plain zero also leaves here, which
    // matters because the next test would reject it.
    if (exponent == plainNumber.end() && plainNumber.size() <= kMaxDigits)
        return true;
    // Rejects NaN, infinity and numbers too small for a double's full precision. It rejects zero
    // as well, so there is a digit other than 0 for the search below to find.
    if (!std::isnormal(ToDouble(plainNumber)))
        return false;
    std::string_view digits(plainNumber.begin(), exponent);
    digits.remove_prefix(digits.find_first_not_of("-0."));
    // Zeros at either end are not significant. "-1234567890123.4500" becomes "1234567890123.45",
    // which is 16 characters less the point, so 15 digits, and fits.
    digits = digits.substr(0, digits.find_last_not_of("0.") + 1);
    return digits.size() - static_cast<size_t>(std::ranges::count(digits, '.')) <= kMaxDigits;
}

bool FitsSpreadsheetNumber(const TValue& number, std::string_view plainNumber) {
    return number.Kind == TValueKind::Float ? std::isfinite(number.Float) : FitsSpreadsheetNumber(plainNumber);
}

std::optional<double> SpreadsheetNumber(const TValue& number) {
    constexpr int64_t kFirstOfSixteenDigits = 1'000'000'000'000'000;
    if (number.Kind == TValueKind::Float)
        return std::isfinite(number.Float) ? std::optional(number.Float) : std::nullopt;
    // A shortcut: below 10^15 an integer has at most 15 digits and need not be spelt out. Larger
    // ones may still fit, as 2,000,000,000,000,000 does with its single significant digit.
    if (number.Kind == TValueKind::Integer && number.Integer > -kFirstOfSixteenDigits &&
        number.Integer < kFirstOfSixteenDigits)
        return static_cast<double>(number.Integer);
    TNumberBuffer buffer;
    const std::string_view plain = PlainNumber(number, buffer);
    return FitsSpreadsheetNumber(plain) ? std::optional(ToDouble(plain)) : std::nullopt;
}

TDateTimeValue CutToPrecision(TDateTimeValue moment, TMomentPrecision precision) {
    using enum TMomentPrecision;
    constexpr uint32_t kNanosecondsIn[] = {1'000'000'000, 100'000'000, 10'000'000, 1'000'000, 1};
    if (precision < Hour)
        moment.Hour = 0;
    if (precision < Minute)
        moment.Minute = 0;
    if (precision < Second)
        moment.Second = 0;
    // Indexes the table from Second on, so the table must follow the order of TMomentPrecision.
    // For Hundredth the index is 2, and 123,456,789 ns lose the remainder of 10,000,000 to become
    // 120,000,000. Exact divides by 1 and so keeps everything, while anything coarser than Second
    // counts as Second and loses the whole fraction.
    const size_t fraction = static_cast<size_t>(std::max(precision, Second)) - static_cast<size_t>(Second);
    moment.Nanosecond -= moment.Nanosecond % kNanosecondsIn[fraction];
    return moment;
}

TMomentPrecision PrecisionShown(std::span<const TDateTimeElement> look) {
    using enum TDateTimeElement::TKind;
    // A look without any element for the time stays at Day. The maximum below relies on the
    // enumeration running from coarse to fine.
    TMomentPrecision finest = TMomentPrecision::Day;
    for (const TDateTimeElement& element : look) {
        const TMomentPrecision shown = element.Kind == Millisecond ? TMomentPrecision::Millisecond
                                       : element.Kind == Second    ? TMomentPrecision::Second
                                       : element.Kind == Minute    ? TMomentPrecision::Minute
                                       : element.Kind == Hour || element.Kind == Hour12 || element.Kind == Marker
                                           ? TMomentPrecision::Hour
                                           : TMomentPrecision::Day;
        finest = std::max(finest, shown);
    }
    return finest;
}

std::optional<double> DateSerial(const TDateTimeValue& value, TColumnType type) {
    using namespace std::chrono;
    constexpr double kSecondsADay = 86'400;
    constexpr double kFirstOfMarch1900 = 61;
    // What is later is shown as the next day, even by a format with milliseconds.
    constexpr double kEndOf9999 = 2'958'466 - 0.0005 / kSecondsADay;

    const double time = (value.Hour * 3600 + value.Minute * 60 + value.Second + value.Nanosecond / 1e9) / kSecondsADay;
    // Returns before the date is looked at, so the limits below do not apply to a Time column.
    if (type == TColumnType::Time)
        return time;
    // 1900-03-01 is 61 days after 1899-12-30, so six in the morning of that day gives 61.25.
    const days date = sys_days(year(value.Year) / value.Month / value.Day) - sys_days(1899y / December / 30);
    const double serial = static_cast<double>(date.count()) + time;
    return serial >= kFirstOfMarch1900 && serial < kEndOf9999 ? std::optional(serial) : std::nullopt;
}

QString CellTextTooLong() {
    return Format("The text is longer than the %d characters that a cell can hold.", kMaxCellTextLength);
}

QString MakeSheetName(const QString& name, const TUsedNames& usedNames, int number) {
    constexpr int kMaxLength = 31;
    QString legal = name.isEmpty() ? "Sheet" : name;
    for (qsizetype i = 0; i < legal.size(); ++i) {
        // The 31st character counts as an end too, because a longer name may be cut right after it
        // and must not end in an apostrophe then.
        const bool atAnEnd = i == 0 || i == legal.size() - 1 || i == kMaxLength - 1;
        const QChar c = legal[i];
        if (c.unicode() < 32 || c.isNonCharacter() || QStringView(u":\\/?*[]").contains(c) || (atAnEnd && c == u'\''))
            legal[i] = u'_';
    }
    if (SameText(legal, u"History"))  // reserved for tracked changes
        legal += u'_';
    if (number > 1) {
        const QString suffix = u'_' + QString::number(number);
        // The name gives way to the number, not the reverse: for sheet 12 the suffix "_12" leaves
        // 28 characters of the name.
        legal = legal.left(kMaxLength - suffix.size()) + suffix;
    }
    return usedNames.MakeUnique(legal, kMaxLength);
}
