#pragma once

#include <ctime>

// Reads the system's time zone. The process does it once, before it starts threads: Qt's local times read it again on
// every call, which glibc does under a lock that the thread sanitizer cannot see, so that it would report a race.
void ReadTimeZone();

// The time of day here, by the zone that was read. For the threads.
std::tm LocalTimeNow();
