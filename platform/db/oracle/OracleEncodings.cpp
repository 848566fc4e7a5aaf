#include "platform/db/oracle/OracleEncodings.h"

#include <charconv>
#include <limits>

namespace {

constexpr size_t kMaxNumberBytes = 21;

int ByteAt(std::string_view bytes, size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

[[noreturn]] void RefuseNumber(std::string_view bytes) {
    const QByteArray hex = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toUpper();
    throw EDatabaseError(QString("The server sent the bytes %1, which are no number.").arg(QString::fromLatin1(hex)));
}

}  // namespace

// An exponent byte, then digits to the base 100. A negative number has both inverted, so that the bytes sort as the
// numbers do, and ends with 102 unless all twenty digits are used.
TValue DecodeOracleNumber(std::string_view bytes, TDecimalBuffer& buffer) {
    if (bytes.empty() || bytes.size() > kMaxNumberBytes)
        RefuseNumber(bytes);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const bool negative = ByteAt(bytes, 0) < 0x80;
    if (bytes.size() == 1)
        return negative ? TValue::OfFloat(-kInfinity) : TValue::OfInteger(0);
    if (bytes == "\xFF\x65")
        return TValue::OfFloat(kInfinity);
    const std::string_view stored = bytes;
    if (negative && bytes.back() == 102)
        bytes.remove_suffix(1);

    char digits[2 * kMaxNumberBytes];
    char* end = digits;
    for (size_t i = 1; i < bytes.size(); ++i) {
        const int pair = negative ? 101 - ByteAt(bytes, i) : ByteAt(bytes, i) - 1;
        if (pair < 0 || pair > 99)
            RefuseNumber(stored);
        *end++ = static_cast<char>('0' + pair / 10);
        *end++ = static_cast<char>('0' + pair % 10);
    }
    const int exponent = negative ? 62 - ByteAt(bytes, 0) : ByteAt(bytes, 0) - 193;
    const std::string_view text = LayOutDecimal(negative, {digits, end}, 2 * (exponent + 1), buffer);

    int64_t integer = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), integer);
    const bool whole = error == std::errc() && stop == text.data() + text.size();
    return whole ? TValue::OfInteger(integer) : TValue::OfDecimal(text);
}

TDateTimeValue DecodeOracleDate(std::string_view bytes) {
    const auto part = [&](size_t index, int excess) { return static_cast<uint8_t>(ByteAt(bytes, index) - excess); };
    return {.Year = static_cast<int16_t>((ByteAt(bytes, 0) - 100) * 100 + ByteAt(bytes, 1) - 100),
            .Month = part(2, 0),
            .Day = part(3, 0),
            .Hour = part(4, 1),
            .Minute = part(5, 1),
            .Second = part(6, 1)};
}
