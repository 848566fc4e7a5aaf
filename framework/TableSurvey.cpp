/*
 * Each value that is added widens what its column is known to need: the kinds seen, the longest
 * text, the digits on either side of the point and the range of years. After the last row Content
 * turns the kinds into the one type that holds them all, and falls back on the declared type only
 * for a column without values. The length of a Text value is not measured here but by
 * TTableSurvey::Add, in the units of the format.
 */
#include "framework/TableSurvey.h"

#include <algorithm>
#include <cmath>

#include "framework/ValueFormatter.h"
#include "platform/db/Numbers.h"
#include "platform/db/PlainDateTime.h"

namespace {

TColumnSurvey::TContent DeclaredContent(TColumnType type) {
    using TContent = TColumnSurvey::TContent;
    switch (type) {
    case TColumnType::Boolean: return TContent::Boolean;
    case TColumnType::Integer:
    case TColumnType::Decimal:
    case TColumnType::Currency:
    case TColumnType::Float: return TContent::Number;
    case TColumnType::Date:
    case TColumnType::Time:
    case TColumnType::DateTime:
    case TColumnType::TimeStamp: return TContent::DateTime;
    case TColumnType::Binary:
    case TColumnType::LongBinary: return TContent::Bytes;
    default: return TContent::Text;
    }
}

}  // namespace

// Bytes count as two characters each, so three bytes need a length of 6. Nulls leave only their
// kind behind.
void TColumnSurvey::Add(const TValue& value) {
    kinds_ |= BitOf(value.Kind);
    if (value.LargeObject)
        Length = kUnknownLength;
    else if (value.IsNumber())
        AddNumber(value);
    else if (value.Kind == TValueKind::DateTime)
        AddDateTime(value.DateTime);
    else if (value.Kind == TValueKind::Bytes)
        Length = std::max(Length, 2 * value.Data.size());
}

void TColumnSurvey::AddNumber(const TValue& number) {
    TNumberBuffer plainBuffer;
    std::string_view digits = PlainNumber(number, plainBuffer);
    Length = std::max(Length, digits.size());
    // Setting the lowest bit gives 1 for 0 and 1 only, so a single 2 or -1 ends the column's
    // chance of being Boolean.
    allBoolean_ &= number.Kind == TValueKind::Integer && (number.Integer | 1) == 1;

    TDecimalBuffer decimalBuffer;
    if (number.Kind == TValueKind::Float) {
        allFinite_ &= std::isfinite(number.Float);
        // After an infinity or NaN, Content no longer gives Number, so the digits of floats do not
        // matter any more. "0" needs no more room than the starting values.
        digits = allFinite_ ? ShortestDecimal(number.Float, decimalBuffer) : "0";
    }
    const bool negative = digits.starts_with('-');
    digits.remove_prefix(negative);
    const auto point = std::ranges::find(digits, '.');
    const int whole = static_cast<int>(point - digits.begin());
    Digits.Whole = std::max(Digits.Whole, whole);
    SignedWhole = std::max(SignedWhole, negative + whole);
    // For "-12.345" the whole part is 2, with its sign 3, and the decimals are 4 - 1 = 3. Without
    // a point this gives -1, which the maximum ignores.
    Digits.Decimals = std::max(Digits.Decimals, static_cast<int>(digits.end() - point) - 1);
}

void TColumnSurvey::AddDateTime(const TDateTimeValue& value) {
    TDateTimeBuffer buffer;
    Length = std::max(Length, PlainDateTime(value, Column.Type, buffer).size());
    HasTimeOfDay |= !value.IsMidnight();
    HasFractionOrZone |= value.Nanosecond != 0 || value.HasZone;
    // The years start out crossed, at 9999 and 0, so that the first moment sets both. They stay
    // crossed in a column without moments.
    FirstYear = std::min<int>(FirstYear, value.Year);
    LastYear = std::max<int>(LastYear, value.Year);
}

// Integers, decimals and finite floats may mix and are still Number. Boolean takes both the
// declared type and values of only 0 and 1: a Boolean column that holds a 2 becomes Number.
// Moments or bytes mixed with any other kind fall through to Text.
TColumnSurvey::TContent TColumnSurvey::Content() const {
    constexpr unsigned kNumbers = BitOf(TValueKind::Integer) | BitOf(TValueKind::Decimal) | BitOf(TValueKind::Float);
    const unsigned kinds = kinds_ & ~BitOf(TValueKind::Null);
    if (kinds == 0)
        return DeclaredContent(Column.Type);
    if ((kinds & ~kNumbers) == 0 && allFinite_)
        return Column.Type == TColumnType::Boolean && allBoolean_ ? TContent::Boolean : TContent::Number;
    if (kinds == BitOf(TValueKind::DateTime))
        return TContent::DateTime;
    return kinds == BitOf(TValueKind::Bytes) ? TContent::Bytes : TContent::Text;
}

// A column with precision 10 and scale 2 gets 8 whole digits and 2 decimals, or more where a value
// needed them. A scale of -2 adds two whole digits and no decimals.
TDigits TColumnSurvey::DeclaredDigits() const {
    return {std::max(Digits.Whole, Column.Precision - Column.Scale), std::max(Digits.Decimals, Column.Scale)};
}
