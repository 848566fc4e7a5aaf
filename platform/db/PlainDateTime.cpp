#include "platform/db/PlainDateTime.h"

#include <cstdlib>

namespace {

void PutDigits(char*& out, unsigned number, int width) {
    for (int i = width; i-- > 0; number /= 10)
        out[i] = static_cast<char>('0' + number % 10);
    out += width;
}

void PutPart(char*& out, char separator, unsigned number, int width = 2) {
    *out++ = separator;
    PutDigits(out, number, width);
}

void PutDate(char*& out, const TDateTimeValue& value) {
    if (value.Year < 0)
        *out++ = '-';
    const int year = std::abs(value.Year);
    PutDigits(out, year, year > 9999 ? 5 : 4);
    PutPart(out, '-', value.Month);
    PutPart(out, '-', value.Day);
}

void PutTime(char*& out, const TDateTimeValue& value) {
    PutDigits(out, value.Hour, 2);
    PutPart(out, ':', value.Minute);
    PutPart(out, ':', value.Second);
    if (value.Nanosecond != 0) {
        PutPart(out, '.', value.Nanosecond, 9);
        while (out[-1] == '0')
            --out;
    }
    if (value.HasZone) {
        const int minutes = std::abs(value.ZoneMinutes);
        *out++ = ' ';
        PutPart(out, value.ZoneMinutes < 0 ? '-' : '+', minutes / 60);
        PutPart(out, ':', minutes % 60);
    }
}

}  // namespace

std::string_view PlainDateTime(const TDateTimeValue& value, TColumnType type, TDateTimeBuffer& buffer) {
    char* out = buffer.data();
    if (type != TColumnType::Time) {
        PutDate(out, value);
        if (type == TColumnType::Date && value.IsMidnight())
            return {buffer.data(), out};
        *out++ = ' ';
    }
    PutTime(out, value);
    return {buffer.data(), out};
}
