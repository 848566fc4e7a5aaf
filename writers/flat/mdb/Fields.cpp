#include "writers/flat/mdb/Fields.h"

#include <algorithm>
#include <chrono>

namespace jet {

namespace {

// Without the sign, and multiplied by ten to the power of the scale.
unsigned __int128 ScaledDigits(std::string_view digits, int scale) {
    unsigned __int128 number = 0;
    bool behindPoint = false;
    for (const char c : digits) {
        if (c == '.') {
            behindPoint = true;
        } else if (c != '-') {
            number = number * 10 + static_cast<unsigned>(c - '0');
            scale -= behindPoint;
        }
    }
    for (; scale > 0; --scale)
        number *= 10;
    return number;
}

}  // namespace

size_t TField::FixedSize() const {
    switch (Type) {
    case TType::Byte: return 1;
    case TType::Int: return 2;
    case TType::Long: return 4;
    case TType::Currency:
    case TType::Double:
    case TType::DateTime: return 8;
    case TType::Numeric: return 17;
    default: return 0;
    }
}

size_t LargestRowSize(std::span<const TField> fields) {
    constexpr size_t kCountsAndEnd = 6;
    size_t size = kCountsAndEnd + BlocksFor(fields.size(), 8);
    for (const TField& field : fields)
        size +=
            !field.IsVariable() ? field.FixedSize() : 2 + (field.IsLong() ? kLongValueHeaderSize : field.LargestValue);
    return size;
}

TPackedBytes<17> NumericValue(std::string_view digits, int scale) {
    const unsigned __int128 number = ScaledDigits(digits, scale);
    return Pack(U8(digits.starts_with('-') ? 0x80 : 0), U32(number >> 96), U32(number >> 64), U32(number >> 32),
                U32(number));
}

TPackedBytes<8> CurrencyValue(std::string_view digits) {
    const auto amount = static_cast<int64_t>(ScaledDigits(digits, kCurrencyScale));
    return Pack(digits.starts_with('-') ? -amount : amount);
}

// Days since 1899-12-30. The time of day leads away from zero, also before that day.
double DateTimeValue(const TDateTimeValue& value) {
    using namespace std::chrono;
    const days date = sys_days(year(value.Year) / value.Month / value.Day) - sys_days(1899y / December / 30);
    const double time = (value.Hour * 3600 + value.Minute * 60 + value.Second) / 86'400.0;
    return static_cast<double>(date.count()) + (date.count() < 0 ? -time : time);
}

std::string_view TextValue(std::u16string_view text, std::string& buffer) {
    constexpr std::string_view kCompressedMark = "\xFF\xFE";
    if (text.size() <= kCompressedMark.size() || std::ranges::any_of(text, [](char16_t c) { return !c || c > 0xFF; }))
        return Utf16Bytes(text);
    buffer.resize(kCompressedMark.size() + text.size());
    std::ranges::copy(text, std::ranges::copy(kCompressedMark, buffer.data()).out);
    return buffer;
}

}  // namespace jet
