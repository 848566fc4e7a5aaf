#include "platform/db/embedded/DateTimeText.h"

#include <chrono>

namespace {

// Each reader takes what it recognises off the front of the text.

bool Skip(std::string_view& text, char c) {
    if (!text.starts_with(c))
        return false;
    text.remove_prefix(1);
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool ReadTwoDigits(std::string_view& text, uint8_t& value) {
    if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1]))
        return false;
    value = static_cast<uint8_t>((text[0] - '0') * 10 + (text[1] - '0'));
    text.remove_prefix(2);
    return true;
}

bool ReadDate(std::string_view& text, TDateTimeValue& value) {
    uint8_t century = 0;
    uint8_t year = 0;
    if (!(ReadTwoDigits(text, century) && ReadTwoDigits(text, year) && Skip(text, '-') &&
          ReadTwoDigits(text, value.Month) && Skip(text, '-') && ReadTwoDigits(text, value.Day)))
        return false;
    value.Year = static_cast<int16_t>(century * 100 + year);
    return value.Year > 0 && (std::chrono::year(value.Year) / value.Month / value.Day).ok();
}

bool ReadFraction(std::string_view& text, TDateTimeValue& value) {
    const size_t size = text.size();
    for (uint32_t weight = 100'000'000; weight > 0 && !text.empty() && IsDigit(text[0]); weight /= 10) {
        value.Nanosecond += weight * static_cast<uint32_t>(text[0] - '0');
        text.remove_prefix(1);
    }
    return text.size() < size;
}

bool ReadTime(std::string_view& text, TDateTimeValue& value) {
    if (!(ReadTwoDigits(text, value.Hour) && Skip(text, ':') && ReadTwoDigits(text, value.Minute)))
        return false;
    if (Skip(text, ':') && (!ReadTwoDigits(text, value.Second) || (Skip(text, '.') && !ReadFraction(text, value))))
        return false;
    return value.Hour < 24 && value.Minute < 60 && value.Second < 60;
}

bool ReadZone(std::string_view& text, TDateTimeValue& value) {
    value.HasZone = true;
    Skip(text, ' ');
    if (Skip(text, 'Z'))
        return true;
    const bool west = Skip(text, '-');
    uint8_t hours = 0;
    uint8_t minutes = 0;
    if (!((west || Skip(text, '+')) && ReadTwoDigits(text, hours) && Skip(text, ':') && ReadTwoDigits(text, minutes)))
        return false;
    value.ZoneMinutes = static_cast<int16_t>((hours * 60 + minutes) * (west ? -1 : 1));
    return hours <= 14 && minutes < 60;
}

}  // namespace

bool ParseDateTimeText(std::string_view text, TColumnType type, TDateTimeValue& value) {
    value = {};
    if (type != TColumnType::Time) {
        if (!ReadDate(text, value))
            return false;
        if (text.empty())
            return true;
        if (!Skip(text, ' ') && !Skip(text, 'T'))
            return false;
    }
    if (!ReadTime(text, value))
        return false;
    if (type == TColumnType::TimeStamp)
        return text.empty() || (ReadZone(text, value) && text.empty());
    return text.empty() && value.Nanosecond == 0;
}
