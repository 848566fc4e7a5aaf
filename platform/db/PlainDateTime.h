#pragma once

#include <array>
#include <string_view>

#include "platform/db/DataSet.h"

using TDateTimeBuffer = std::array<char, 48>;

// Everything that the value holds, as in "2024-02-29 23:59:59.25 +01:00". A Time column has no date, and a Date column
// no midnight. The result is a view of the buffer.
std::string_view PlainDateTime(const TDateTimeValue& value, TColumnType type, TDateTimeBuffer& buffer);
