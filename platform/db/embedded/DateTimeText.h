#pragma once

#include <string_view>

#include "platform/db/DataSet.h"

// Reads the ISO text that a date, time or time stamp column stores. False when it is no value of that type.
bool ParseDateTimeText(std::string_view text, TColumnType type, TDateTimeValue& value);
