/*
 * Checks the text that date patterns and column values are turned into, and the shortening of
 * names to a length without clashes. The pattern tests go through one helper, which builds a
 * pattern for a named locale and applies it to a shared moment unless given another.
 */
#include <limits>

#include <QLocale>

#include "framework/UniqueNames.h"
#include "framework/ValueFormatter.h"
#include "tests/support/TestSupport.h"

namespace {

// The 45'000'000 nanoseconds are 45 ms, so z gives 45 and zzzz the padded 045.
constexpr TDateTimeValue kMoment{
    .Year = 2024, .Month = 3, .Day = 5, .Hour = 14, .Minute = 7, .Second = 9, .Nanosecond = 45'000'000};

std::string Formatted(const QString& pattern, const char* locale, const TDateTimeValue& value = kMoment) {
    return std::string(TDateTimePattern(pattern, true, TFormatSettings(QLocale(locale))).Text(value));
}

TEST(DateTimePattern, KnowsEverySpecifier) {
    // An mm means minutes straight after an hour, but "hh d mm" gives month 03 because the day
    // comes between. A 12-hour marker changes just the nearest hour before it, so "h h AMPM" gives
    // "14 2 PM".
    const std::pair<const char*, const char*> cases[] = {
        {"y yyy m mm d dd", "24 2024 3 03 5 05"},
        {"mmm mmmm ddd dddd aaa", "Mar March Tue Tuesday Tue"},
        {"h:m hh-mm n nn s ss z zzzz", "14:7 14-07 7 07 9 09 45 045"},
        {"hh d mm", "14 5 03"},
        {"hh mmm", "14 Mar"},
        {"h am/pm hh A/P", "2 pm 02 P"},
        {"h h AMPM", "14 2 PM"},
        {"h 'at' \"o'clock", "14 at o'clock"},
        {"YYYY-MM-DDTHH:mm:ss", "2024-03-05T14:07:09"},
        {"ddddd|dddddd|t", "3/5/2024|Tuesday, March 5, 2024|2:07 PM"},
        {"", "3/5/2024 2:07:09 PM"},
        {"x 年😀", "x 年😀"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(Formatted(pattern, "en_US"), expected) << pattern;
}

TEST(DateTimePattern, FollowsTheLocale) {
    EXPECT_EQ(Formatted("c", "de_DE"), "05.03.2024 14:07:09");
    // At midnight c leaves the time out, and the year is padded to four digits.
    EXPECT_EQ(Formatted("c 'x'", "de_DE", {.Year = 1, .Month = 1, .Day = 2}), "02.01.0001 x");
    EXPECT_EQ(Formatted("dd/mm mmmm", "de_DE"), "05.03 März");
    EXPECT_EQ(Formatted("dddddd", "es_ES"), "martes, 5 de marzo de 2024");
    EXPECT_EQ(Formatted("c", "C"), "2024-03-05 14:07:09");
}

TEST(ValueFormatter, KeepsEveryDigit) {
    TDataWriterFormats formats;
    formats.DecimalSeparator = u',';
    formats.DecimalThousandSeparator = u' ';
    formats.CurrencyString = "€";
    formats.CurrencyDecimalSeparator = u'.';
    formats.CurrencyThousandSeparator = u',';
    // The lowest int64_t has no positive counterpart in its type, so negating it to group digits
    // would overflow. Currency rounds to two places with carry, and -0.001 loses its sign once it
    // rounds to zero.
    const std::tuple<TColumnType, TValue, const char*> cases[] = {
        {TColumnType::Integer, TValue::OfInteger(std::numeric_limits<int64_t>::min()), "-9 223 372 036 854 775 808"},
        {TColumnType::Decimal, TValue::OfDecimal("-123.45678901234567890123456789"), "-123,45678901234567890123456789"},
        {TColumnType::Float, TValue::OfFloat(1234.1), "1 234,1"},
        {TColumnType::Float, TValue::OfFloat(1.5e300), "1,5e+300"},
        {TColumnType::Currency, TValue::OfDecimal("999999.995"), "€1,000,000.00"},
        {TColumnType::Currency, TValue::OfInteger(-5), "-€5.00"},
        {TColumnType::Currency, TValue::OfDecimal("-0.001"), "€0.00"},
        {TColumnType::Boolean, TValue::OfInteger(1), "true"},
        {TColumnType::Boolean, TValue::OfInteger(2), "2"},
        {TColumnType::Integer, TValue::OfText("1234.5"), "1234.5"},
        {TColumnType::Binary, TValue::OfBytes("\x01\xFE"), "01FE"},
        {TColumnType::Text, TValue(), "null"},
    };
    for (const auto& [type, value, expected] : cases)
        EXPECT_EQ(TValueFormatter(type, formats).Text(value), expected);
}

TEST(UsedNames, MakeNamesUniqueWithinALength) {
    TUsedNames names;
    EXPECT_EQ(names.AddUnique("CUSTOMERS", 8), "CUSTOMER");
    // Names clash regardless of case, and the suffix counts towards the length: six letters plus
    // "_1" make eight.
    EXPECT_EQ(names.AddUnique("customer", 8), "custom_1");
    // Cut to eight letters this is CUSTOMER again, and custom_1 already takes the first suffix, so
    // the order of calls matters.
    EXPECT_EQ(names.AddUnique("CUSTOMER2", 8), "CUSTOM_2");
}

}  // namespace
