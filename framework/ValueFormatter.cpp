#include "framework/ValueFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string SeparatorText(QChar separator) {
    return separator.isNull() ? std::string() : QString(separator).toStdString();
}

// Without a decimal separator 1.5 would read as 15.
std::string DecimalSeparatorText(QChar separator) {
    return separator.isNull() ? "." : SeparatorText(separator);
}

const QString& PatternFor(TColumnType type, const TDataWriterFormats& formats) {
    if (type == TColumnType::Date)
        return formats.DateFormat;
    return type == TColumnType::Time ? formats.TimeFormat : formats.DateTimeFormat;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Rounds digits without a sign to that many decimals, half up.
void RoundDigits(std::string& digits, size_t decimals) {
    const size_t point = std::min(digits.find('.'), digits.size());
    digits.erase(point, 1);
    digits.resize(std::max(digits.size(), point + decimals + 1), '0');
    bool carry = digits[point + decimals] >= '5';
    digits.resize(point + decimals);
    for (auto digit = digits.rbegin(); carry && digit != digits.rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
    }
    if (decimals > 0)
        digits.insert(point, 1, '.');
    if (carry)
        digits.insert(0, 1, '1');
}

}  // namespace

std::string_view PlainNumber(const TValue& number, TNumberBuffer& buffer) {
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    if (number.Kind == TValueKind::Integer)
        return {first, std::to_chars(first, last, number.Integer).ptr};
    if (number.Kind != TValueKind::Float)
        return number.Data;
    if (!std::isfinite(number.Float))
        return std::isnan(number.Float) ? "NaN" : number.Float > 0 ? "INF" : "-INF";
    const double size = std::abs(number.Float);
    const bool fixed = size == 0 || (size >= 1e-7 && size < 1e16);
    const auto format = fixed ? std::chars_format::fixed : std::chars_format::scientific;
    return {first, std::to_chars(first, last, number.Float, format).ptr};
}

TValueFormatter::TValueFormatter(TColumnType type, const TDataWriterFormats& formats)
    : type_(type),
      datePattern_(PatternFor(type, formats)),
      decimalSeparator_(DecimalSeparatorText(type == TColumnType::Currency ? formats.CurrencyDecimalSeparator
                                                                           : formats.DecimalSeparator)),
      thousandSeparator_(SeparatorText(type == TColumnType::Currency ? formats.CurrencyThousandSeparator
                                                                     : formats.DecimalThousandSeparator)),
      keepsPlainNumbers_(decimalSeparator_ == "." && thousandSeparator_.empty()),
      currencyString_(formats.CurrencyString.toStdString()),
      currencyLayouts_{FormatSettings().CurrencyFormat.toStdString(), FormatSettings().NegCurrFormat.toStdString()},
      currencyDigits_(static_cast<size_t>(std::clamp(formats.CurrencyDigits, 0, 38))),
      booleanTexts_{formats.BooleanFalse.toStdString(), formats.BooleanTrue.toStdString()},
      nullText_(formats.NullValue.toStdString()) {}

std::string_view TValueFormatter::Text(const TValue& value) {
    switch (value.Kind) {
    case TValueKind::Null: return nullText_;
    case TValueKind::Integer:
    case TValueKind::Decimal:
    case TValueKind::Float: return NumberText(value);
    case TValueKind::DateTime: return datePattern_.Text(value.DateTime);
    case TValueKind::Text:
        if (!value.LargeObject)
            return value.Data;
        text_.clear();
        value.ForEachPiece([this](std::string_view piece) { text_ += piece; });
        return text_;
    case TValueKind::Bytes:
        text_.clear();
        value.ForEachPiece([this](std::string_view piece) { AppendHex(piece); });
        return text_;
    }
    return {};
}

std::string_view TValueFormatter::NumberText(const TValue& value) {
    if (type_ == TColumnType::Boolean && value.Kind == TValueKind::Integer && (value.Integer | 1) == 1)
        return booleanTexts_[static_cast<size_t>(value.Integer)];
    const std::string_view number = PlainNumber(value, number_);
    if (type_ == TColumnType::Currency && number.find_first_of("eN") == std::string_view::npos)
        return CurrencyText(number);
    if (keepsPlainNumbers_)
        return number;
    text_.clear();
    AppendWithSeparators(number);
    return text_;
}

std::string_view TValueFormatter::CurrencyText(std::string_view number) {
    const bool hasSign = number.starts_with('-');
    amount_ = number.substr(hasSign ? 1 : 0);
    RoundDigits(amount_, currencyDigits_);
    const bool negative = hasSign && amount_.find_first_not_of("0.") != std::string::npos;
    text_.clear();
    for (const char c : currencyLayouts_[negative ? 1 : 0]) {
        if (c == '1')
            AppendWithSeparators(amount_);
        else if (c == '$')
            text_ += currencyString_;
        else
            text_ += c;
    }
    return text_;
}

void TValueFormatter::AppendWithSeparators(std::string_view number) {
    const auto whole = number.begin() + (number.starts_with('-') ? 1 : 0);
    const auto wholeEnd = std::find_if_not(whole, number.end(), IsDigit);
    for (auto c = number.begin(); c != number.end(); ++c) {
        if (c > whole && c < wholeEnd && (wholeEnd - c) % 3 == 0)
            text_ += thousandSeparator_;
        if (*c == '.')
            text_ += decimalSeparator_;
        else
            text_ += *c;
    }
}

void TValueFormatter::AppendHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    size_t out = text_.size();
    text_.resize(out + 2 * bytes.size());
    for (const unsigned char byte : bytes) {
        text_[out++] = kDigits[byte >> 4];
        text_[out++] = kDigits[byte & 15];
    }
}
