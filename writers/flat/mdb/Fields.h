#pragma once

#include <span>

#include "platform/db/Value.h"
#include "platform/system/Bytes.h"

namespace jet {

enum class TType : U8 {
    Bool = 1,
    Byte = 2,
    Int = 3,
    Long = 4,
    Currency = 5,
    Double = 7,
    DateTime = 8,
    Binary = 9,
    Text = 10,
    Ole = 11,
    Memo = 12,
    Numeric = 16,
};

constexpr size_t kMaxFields = 255;
constexpr size_t kMaxRowSize = 4060;
constexpr size_t kMaxTextLength = 255;
constexpr int kMaxPrecision = 28;
constexpr int kCurrencyScale = 4;
// What stands in the row for a value of an Ole or Memo field.
constexpr size_t kLongValueHeaderSize = 12;

struct TField {
    QString Name;
    TType Type;
    size_t MaxLength = kMaxTextLength;  // of Text and Binary, in pairs of bytes
    int Precision = 0;                  // of Numeric
    int Scale = 0;
    // The bytes of its largest Text value, for planning the row.
    size_t LargestValue = 0;

    bool IsLong() const { return Type == TType::Ole || Type == TType::Memo; }
    bool IsVariable() const { return IsLong() || Type == TType::Text || Type == TType::Binary; }
    // The bytes that it takes in every row.
    size_t FixedSize() const;
};

// Without the long values that are short enough to follow their headers.
size_t LargestRowSize(std::span<const TField> fields);

// The stored forms of values. Digits are as PlainNumber gives them, and must fit the field.
TPackedBytes<17> NumericValue(std::string_view digits, int scale);
TPackedBytes<8> CurrencyValue(std::string_view digits);
double DateTimeValue(const TDateTimeValue& value);
// Two bytes for each character, or one where the characters allow it. The result is a view of one of the arguments.
std::string_view TextValue(std::u16string_view text, std::string& buffer);

}  // namespace jet
