/*
 * Chooses a field for each surveyed column and builds the table's header from the result. The
 * constructor derives type and width from the column's declaration and values, adds a unique name,
 * then shrinks the record to the version's limit; the other methods read the outcome. Numbers and
 * dates that their own field type cannot hold become text, and long text becomes a memo. The
 * constructor does not check the number of columns, so CheckFieldCount has to pass first.
 */
#include "xbase/TableLayout.h"

#include <algorithm>
#include <optional>

#include "framework/CoreDataWriter.h"
#include "framework/TableSurvey.h"
#include "platform/system/Bytes.h"
#include "platform/system/LocalTime.h"
#include "platform/system/StringFunx.h"

namespace dbf {

namespace {

using TContent = TColumnSurvey::TContent;

constexpr size_t kDescriptorSize = 32;
constexpr int kMaxNameLength = 10;
constexpr size_t kMaxCharacterWidth = 254;
constexpr size_t kMaxDecimals = 15;
// Enough for the block numbers of TMemoFile, which refuses any above 2147483647, a number of ten
// digits.
constexpr size_t kMemoWidth = 10;
constexpr U8 kSignatureWithoutMemo = 0x03;
constexpr char kEndOfDescriptors = 0x0D;

struct TVersionRules {
    U8 SignatureWithMemo;
    size_t MaxFields;
    size_t MaxRecordSize;
    size_t MaxNumericWidth;
};

TVersionRules RulesOf(TDBFFileVersion version) {
    switch (version) {
    case TDBFFileVersion::fvxFoxPro: return {0xF5, 255, 65'500, 20};
    case TDBFFileVersion::fvxBase4: return {0x8B, 255, 4'000, 20};
    case TDBFFileVersion::fvxClipper: return {0x83, 1'022, 65'500, 19};
    default: return {0x83, 128, 4'000, 19};
    }
}

// Room for the characters before the point, a minus sign among them, and for the decimals after it.
std::optional<TField> NumericField(int beforePoint, int afterPoint, const TVersionRules& rules) {
    const auto decimals = static_cast<size_t>(afterPoint);
    // The point takes a place only when decimals follow: 4 before it and 2 after it make 7, as in
    // "-123.45".
    const size_t width = static_cast<size_t>(beforePoint) + (decimals > 0 ? 1 + decimals : 0);
    if (width > rules.MaxNumericWidth || decimals > kMaxDecimals)
        return std::nullopt;
    return TField{TType::Numeric, width, decimals};
}

TField TextField(const TColumnSurvey& survey) {
    const TColumn& column = survey.Column;
    if (survey.Length > kMaxCharacterWidth || column.Type == TColumnType::LongText ||
        column.Type == TColumnType::LongBinary)
        return {TType::Memo, kMemoWidth};
    // Binary content takes two characters a byte. A large declared size alone makes no memo: Size
    // 1000 with a longest value of 40 gives width 254. An empty column without a size still gets
    // 1.
    const size_t declared = static_cast<size_t>(column.Size) * (column.Type == TColumnType::Binary ? 2 : 1);
    return {TType::Character, std::clamp<size_t>(std::max(survey.Length, declared), 1, kMaxCharacterWidth)};
}

TField FieldFor(const TColumnSurvey& survey, const TVersionRules& rules) {
    const TContent content = survey.Content();
    if (content == TContent::Boolean)
        return {TType::Logical, 1};
    if (content == TContent::Number) {
        // What the column is declared to hold may be negative; of the values, each needs only its own sign, as do those
        // of a column that declares no digits.
        if (survey.Column.Precision > 0) {
            const TDigits declared = survey.DeclaredDigits();
            if (const auto field = NumericField(1 + declared.Whole, declared.Decimals, rules))
                return *field;
        }
        // Reached also when the declaration is too wide. With 19 places allowed, 16 whole and 4
        // decimal digits need 22, yet values of 5 and 2 fit in 8.
        if (const auto field = NumericField(survey.SignedWhole, survey.Digits.Decimals, rules))
            return *field;
    }
    // Eight places hold year, month and day, so a time of day or a year beyond four digits turns
    // the column into text.
    if (content == TContent::DateTime && survey.Column.Type == TColumnType::Date && !survey.HasTimeOfDay &&
        survey.FirstYear >= 1 && survey.LastYear <= 9999)
        return {TType::Date, 8};
    return TextField(survey);
}

std::string FieldDescriptor(const TField& field, size_t offsetInRecord) {
    std::string descriptor(kDescriptorSize, '\0');
    PutAt(descriptor, 0, field.Name.toStdString());
    PutAt(descriptor, 11, Pack(field.Type, U32(offsetInRecord), U8(field.Width), U8(field.Decimals)));
    return descriptor;
}

}  // namespace

void CheckFieldCount(size_t count, TDBFFileVersion version) {
    if (const size_t most = RulesOf(version).MaxFields; count > most) {
        throw EDataWriterError(
            Format("A %s table has at most %d columns, but there are %d.", DBFVersionToStr(version), most, count));
    }
}

TTableLayout::TTableLayout(std::span<const TColumnSurvey> columns, TDBFFileVersion version) : version_(version) {
    TUsedNames names;
    for (const TColumnSurvey& survey : columns) {
        TField& field = fields_.emplace_back(FieldFor(survey, RulesOf(version)));
        const QString name = LegalDbfName(survey.Column.Name);
        field.Name = names.AddUnique(name.isEmpty() ? Format("FIELD%d", fields_.size()) : name, kMaxNameLength);
    }
    FitRecord(columns);
}

// First the character fields give up the room that no value uses, then the widest fields become memos.
void TTableLayout::FitRecord(std::span<const TColumnSurvey> columns) {
    const auto fits = [this] { return RecordSize() <= RulesOf(version_).MaxRecordSize; };
    if (fits())
        return;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].Type == TType::Character)
            fields_[i].Width = std::max<size_t>(columns[i].Length, 1);
    }
    // Ends because the permitted number of fields fits even if all are memos, so while the record
    // is too long the widest field exceeds ten. With a limit of 4000, twenty fields of 210 make
    // 4201; one memo leaves 4001, a second 3801.
    while (!fits()) {
        TField& widest = *std::ranges::max_element(fields_, {}, &TField::Width);
        widest = {TType::Memo, kMemoWidth, 0, widest.Name};
    }
}

size_t TTableLayout::RecordSize() const {
    size_t size = 1;
    for (const TField& field : fields_)
        size += field.Width;
    return size;
}

bool TTableLayout::HasMemo() const {
    return std::ranges::count(fields_, TType::Memo, &TField::Type) > 0;
}

std::string TTableLayout::Header(uint32_t recordCount, uint8_t languageByte) const {
    const std::tm today = LocalTimeNow();
    std::string header(kDescriptorSize, '\0');
    // The header length counts this block, one descriptor per field and the closing byte: three
    // fields give 32 * 4 + 1 = 129. The year is stored as years since 1900, as tm_year has it,
    // while tm_mon starts at 0 and needs the 1.
    PutAt(header, 0,
          Pack(HasMemo() ? RulesOf(version_).SignatureWithMemo : kSignatureWithoutMemo, U8(today.tm_year),
               U8(today.tm_mon + 1), U8(today.tm_mday), recordCount, U16(kDescriptorSize * (1 + fields_.size()) + 1),
               U16(RecordSize())));
    PutAt(header, 29, Pack(languageByte));

    size_t offset = 1;
    for (const TField& field : fields_) {
        header += FieldDescriptor(field, version_ == TDBFFileVersion::fvxFoxPro ? offset : 0);  // only FoxPro has it
        offset += field.Width;
    }
    return header + kEndOfDescriptors;
}

}  // namespace dbf
