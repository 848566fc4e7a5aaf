#pragma once

#include <string_view>

#include "platform/db/Numbers.h"

// A NUMBER as the server stores it, after its length byte. A Decimal result is a view of the buffer.
TValue DecodeOracleNumber(std::string_view bytes, TDecimalBuffer& buffer);
// The same, as the client hands it over: its length byte, then room for the longest.
TValue DecodeOracleNumberWithLength(std::string_view slot, TDecimalBuffer& buffer);

// The seven bytes of a DATE.
TDateTimeValue DecodeOracleDate(std::string_view bytes);
