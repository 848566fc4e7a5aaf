#include "platform/system/LocalTime.h"

void ReadTimeZone() {
    tzset();
}

// Unlike localtime, localtime_r need not read the zone again, and glibc's does not.
std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
