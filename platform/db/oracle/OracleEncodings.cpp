#include "platform/db/oracle/OracleEncodings.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

constexpr size_t kMaxNumberBytes = 21;

int ByteAt(std::string_view bytes, size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

[[noreturn]] void Refuse(std::string_view bytes, const char* what) {
    if (bytes.empty())
        throw EDatabaseError(QString("The server sent an empty value, which is no %1.").arg(what));
    const QByteArray hex = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toUpper();
    throw EDatabaseError(QString("The server sent the bytes %1, which are no %2.").arg(QString::fromLatin1(hex), what));
}

[[noreturn]] void RefuseNumber(std::string_view bytes) {
    Refuse(bytes, "number");
}

// The calendar is Julian before 15 October 1582, where every fourth year has a 29 February. Whether a year before
// Christ is a leap year depends on whether a year 0 is counted, so any of them may have one.
int DaysIn(int month, int year) {
    if (month != 2)
        return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
    const bool leap = year < 1 || (year % 4 == 0 && (year <= 1582 || year % 100 != 0 || year % 400 == 0));
    return leap ? 29 : 28;
}

// The years that the server's calendar has. It counts no year 0.
constexpr int kFirstYear = -4713;
constexpr int kLastYear = 9999;

// A century byte and a year byte, each 100 plus the part, or 100 minus it before Christ.
bool IsStoredYear(std::string_view bytes, int year) {
    const int sign = year < 0 ? -1 : 1;
    const int size = std::abs(year);
    return ByteAt(bytes, 0) == 100 + sign * (size / 100) && ByteAt(bytes, 1) == 100 + sign * (size % 100);
}

// The days that the change to the Gregorian calendar skipped.
bool IsSkipped(const TDateTimeValue& date) {
    return date.Year == 1582 && date.Month == 10 && date.Day > 4 && date.Day < 15;
}

}  // namespace

// An exponent byte, then digits to the base 100. A negative number has both inverted, so that the bytes sort as the
// numbers do, and ends with 102 unless all twenty digits are used.
TValue DecodeOracleNumber(std::string_view bytes, TDecimalBuffer& buffer) {
    if (bytes.empty() || bytes.size() > kMaxNumberBytes)
        RefuseNumber(bytes);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const bool negative = ByteAt(bytes, 0) < 0x80;
    // Zero and the infinities alone have no digits: 0x80, 0x00 and 0xFF 0x65.
    if (bytes == "\x80")
        return TValue::OfInteger(0);
    if (bytes == std::string_view("\0", 1))
        return TValue::OfFloat(-kInfinity);
    if (bytes == "\xFF\x65")
        return TValue::OfFloat(kInfinity);
    const std::string_view stored = bytes;
    if (negative && bytes.back() == 102)
        bytes.remove_suffix(1);
    // The exponent byte is no terminator, and a number has at least one digit beside it.
    if (bytes.size() < 2)
        RefuseNumber(stored);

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

TValue DecodeOracleNumberWithLength(std::string_view slot, TDecimalBuffer& buffer) {
    const auto length = static_cast<size_t>(ByteAt(slot, 0));
    if (length > kMaxNumberBytes)
        RefuseNumber(slot);
    return DecodeOracleNumber(slot.substr(1, length), buffer);
}

TDateTimeValue DecodeOracleDate(std::string_view bytes) {
    const auto part = [&](size_t index, int excess) { return static_cast<uint8_t>(ByteAt(bytes, index) - excess); };
    const TDateTimeValue date{.Year = static_cast<int16_t>((ByteAt(bytes, 0) - 100) * 100 + ByteAt(bytes, 1) - 100),
                              .Month = part(2, 0),
                              .Day = part(3, 0),
                              .Hour = part(4, 1),
                              .Minute = part(5, 1),
                              .Second = part(6, 1)};
    if (date.Year < kFirstYear || date.Year > kLastYear || date.Year == 0 || !IsStoredYear(bytes, date.Year) ||
        date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > DaysIn(date.Month, date.Year) ||
        IsSkipped(date) || date.Hour > 23 || date.Minute > 59 || date.Second > 59)
        Refuse(bytes, "date");
    return date;
}
