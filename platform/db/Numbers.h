#pragma once

#include <array>
#include <string_view>

#include "platform/db/DataSet.h"

// Room for any double and any Oracle NUMBER without an exponent.
using TDecimalBuffer = std::array<char, 352>;

// The value 0.DIGITS × 10^exponent in the form of TValueKind::Decimal. The result is a view of the buffer.
std::string_view LayOutDecimal(bool negative, std::string_view digits, int exponent, TDecimalBuffer& buffer);

// The shortest digits that read back as this finite value, in the same form.
std::string_view ShortestDecimal(double value, TDecimalBuffer& buffer);

// Makes the column a NUMBER(precision, scale); precision 0 is an unconstrained NUMBER.
void DescribeNumber(TColumn& column, int precision, int scale);
