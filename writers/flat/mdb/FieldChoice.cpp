#include "writers/flat/mdb/FieldChoice.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "framework/TableSurvey.h"
#include "framework/UniqueNames.h"
#include "writers/flat/mdb/AccessWriterProperties.h"

namespace jet {

namespace {

using TContent = TColumnSurvey::TContent;

std::optional<TField> ExactField(TDigits digits, const TColumn& column) {
    constexpr int kCurrencyWholeDigits = 14;
    const int precision = digits.Whole + digits.Decimals;
    if (column.Type == TColumnType::Currency && digits.Whole <= kCurrencyWholeDigits &&
        digits.Decimals <= kCurrencyScale)
        return TField{.Type = TType::Currency};
    if (digits.Decimals == 0 && digits.Whole <= std::numeric_limits<int32_t>::digits10)
        return TField{.Type = TType::Long};
    if (precision > kMaxPrecision)
        return std::nullopt;
    // Only a column's own limit is a reason to limit what may be entered later.
    const bool declared = column.Precision > 0 && column.Precision <= precision;
    return TField{.Type = TType::Numeric, .Precision = declared ? precision : kMaxPrecision, .Scale = digits.Decimals};
}

std::optional<TField> NumberField(const TColumnSurvey& survey) {
    if (survey.Has(TValueKind::Float) || survey.Column.Type == TColumnType::Float) {
        const bool exact =
            !survey.Has(TValueKind::Decimal) &&
            (!survey.Has(TValueKind::Integer) || survey.Digits.Whole <= std::numeric_limits<double>::digits10);
        return exact ? std::optional(TField{.Type = TType::Double}) : std::nullopt;
    }
    const std::optional<TField> declared = ExactField(survey.DeclaredDigits(), survey.Column);
    return declared ? declared : ExactField(survey.Digits, survey.Column);
}

// MS Access shows neither fractions of a second nor time zones.
bool FitsDateTime(const TColumnSurvey& survey) {
    return !survey.HasFractionOrZone && survey.FirstYear >= 100 && survey.LastYear <= 9999;
}

TField TextField(const TColumnSurvey& survey) {
    const size_t length = std::max(survey.Length, static_cast<size_t>(survey.Column.Size));
    if (length > kMaxTextLength || survey.Column.Type == TColumnType::LongText)
        return {.Type = TType::Memo};
    return {.Type = TType::Text,
            .MaxLength = survey.Column.Size > 0 ? length : kMaxTextLength,
            .LargestValue = 2 * survey.Length};
}

TField FieldFor(const TColumnSurvey& survey) {
    switch (survey.Content()) {
    case TContent::Boolean: return {.Type = survey.Has(TValueKind::Null) ? TType::Long : TType::Bool};
    case TContent::Number: return NumberField(survey).value_or(TextField(survey));
    case TContent::DateTime: return FitsDateTime(survey) ? TField{.Type = TType::DateTime} : TextField(survey);
    case TContent::Bytes: return {.Type = TType::Ole};
    case TContent::Text: break;
    }
    return TextField(survey);
}

// The longest texts become memos, which lie outside the row.
void FitRow(std::vector<TField>& fields) {
    while (LargestRowSize(fields) > kMaxRowSize) {
        TField& widest = *std::ranges::max_element(fields, {}, &TField::LargestValue);
        if (widest.LargestValue <= kLongValueHeaderSize)
            return;
        widest = {widest.Name, TType::Memo};
    }
}

}  // namespace

std::vector<TField> ChooseFields(std::span<const TColumnSurvey> columns) {
    std::vector<TField> fields;
    TUsedNames names;
    for (const TColumnSurvey& survey : columns) {
        TField& field = fields.emplace_back(FieldFor(survey));
        field.Name = MakeAccessIdentifier(survey.Column.Name, names, "field");
        names.Add(field.Name);
    }
    FitRow(fields);
    return fields;
}

}  // namespace jet
