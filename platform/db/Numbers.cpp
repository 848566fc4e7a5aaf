#include "platform/db/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

std::string_view LayOutDecimal(bool negative, std::string_view digits, int exponent, TDecimalBuffer& buffer) {
    for (; digits.starts_with('0'); --exponent)
        digits.remove_prefix(1);
    while (digits.ends_with('0'))
        digits.remove_suffix(1);
    if (digits.empty())
        return "0";

    char* out = buffer.data();
    if (negative)
        *out++ = '-';
    const int count = static_cast<int>(digits.size());
    const int whole = std::clamp(exponent, 0, count);
    out = std::copy_n(digits.data(), whole, out);
    out = std::fill_n(out, whole == 0 ? 1 : exponent - whole, '0');
    if (whole < count) {
        *out++ = '.';
        out = std::fill_n(out, std::max(-exponent, 0), '0');
        out = std::copy_n(digits.data() + whole, count - whole, out);
    }
    return {buffer.data(), out};
}

std::string_view ShortestDecimal(double value, TDecimalBuffer& buffer) {
    char text[32];
    // Most stored numbers have few decimals. Up to 15 digits that read back as the value are the only such digits.
    if (const double size = std::abs(value); size < 1e11) {
        if (const auto scaled = static_cast<int64_t>(size * 1e4 + 0.5); static_cast<double>(scaled) / 1e4 == size) {
            const std::string_view digits(text, std::to_chars(text, std::end(text), scaled).ptr);
            return LayOutDecimal(value < 0, digits, static_cast<int>(digits.size()) - 4, buffer);
        }
    }

    // The fixed format would not do: beyond 2^53 it spells out the binary value, 1e23 as 99999999999999991611392.
    char* const end = std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific).ptr;
    char* const mark = std::find(text, end, 'e');
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, exponent);
    char* first = text;
    if (text[1] == '.')
        *++first = text[0];
    return LayOutDecimal(value < 0, {first, mark}, exponent + 1, buffer);
}

void DescribeNumber(TColumn& column, int precision, int scale) {
    const bool constrained = precision > 0;
    // A negative scale rounds to tens, hundreds and so on, which adds digits; a scale may also exceed the precision.
    column.Precision = constrained ? std::max(precision - std::min(scale, 0), scale) : 0;
    column.Scale = constrained ? std::max(scale, 0) : 0;
    const bool integral = constrained && scale <= 0 && column.Precision <= std::numeric_limits<int64_t>::digits10;
    column.Type = integral ? TColumnType::Integer : TColumnType::Decimal;
}
