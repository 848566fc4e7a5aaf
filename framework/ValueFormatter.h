#pragma once

#include <array>
#include <string>

#include "framework/DataWriterProperties.h"
#include "framework/DateTimeFormat.h"
#include "platform/db/DataSet.h"
#include "platform/db/PlainDateTime.h"

// Room for any integer or double as plain text.
using TNumberBuffer = std::array<char, 48>;

// A number with a full stop and no grouping, exactly. A double has the shortest digits that read back as the same,
// and an exponent when it is very large or small; "NaN", "INF" and "-INF" are spelt as XML Schema does.
std::string_view PlainNumber(const TValue& number, TNumberBuffer& buffer);

// Turns the values of one column into UTF-8 text in a project's data formats. Bytes become hexadecimal.
class TValueFormatter {
public:
    TValueFormatter(TColumnType type, const TDataWriterFormats& formats);

    // Valid until the next call. It reads a large object whole: where one can come, use ForEachPiece.
    std::string_view Text(const TValue& value);

    template <typename Handler>
    void ForEachPiece(const TValue& value, Handler&& onPiece) {
        if (value.Kind == TValueKind::Text)
            value.ForEachPiece(onPiece);
        else if (value.Kind == TValueKind::Bytes)
            value.ForEachPiece([&](std::string_view bytes) { ForEachHexPiece(bytes, onPiece); });
        else
            onPiece(Text(value));
    }

    // For the formats that do not use the data formats: numbers and dates are plain, and lose nothing.
    template <typename Handler>
    void ForEachPlainPiece(const TValue& value, Handler&& onPiece) {
        if (value.IsNumber())
            onPiece(PlainNumber(value, number_));
        else if (TDateTimeBuffer buffer; value.Kind == TValueKind::DateTime)
            onPiece(PlainDateTime(value.DateTime, type_, buffer));
        else
            ForEachPiece(value, onPiece);
    }

    const TDateTimePattern& DatePattern() const { return datePattern_; }

private:
    template <typename Handler>
    void ForEachHexPiece(std::string_view bytes, Handler& onPiece) {
        constexpr size_t kBytesAPiece = 32 * 1024;
        for (size_t start = 0; start < bytes.size(); start += kBytesAPiece) {
            text_.clear();
            AppendHex(bytes.substr(start, kBytesAPiece));
            onPiece(std::string_view(text_));
        }
    }

    std::string_view NumberText(const TValue& value);
    std::string_view CurrencyText(std::string_view number);
    void AppendWithSeparators(std::string_view number);
    void AppendHex(std::string_view bytes);

    TColumnType type_;
    TDateTimePattern datePattern_;
    std::string decimalSeparator_;
    std::string thousandSeparator_;
    bool keepsPlainNumbers_;
    std::string currencyString_;
    std::array<std::string, 2> currencyLayouts_;  // of a positive and of a negative amount
    size_t currencyDigits_;
    std::array<std::string, 2> booleanTexts_;
    std::string nullText_;
    TNumberBuffer number_{};
    std::string amount_;
    std::string text_;
};
