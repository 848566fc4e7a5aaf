#pragma once

#include <span>
#include <string>
#include <vector>

#include "xbase/DBFWriterProperties.h"

class TColumnSurvey;

namespace dbf {

enum class TType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L', Memo = 'M' };

struct TField {
    TType Type;
    size_t Width;
    size_t Decimals = 0;
    QString Name;
};

constexpr char kEndOfFile = 0x1A;

// Raises when the version cannot have that many fields.
void CheckFieldCount(size_t count, TDBFFileVersion version);

// The fields of a table, chosen so that each holds every value of its column unchanged.
class TTableLayout {
public:
    TTableLayout(std::span<const TColumnSurvey> columns, TDBFFileVersion version);

    const std::vector<TField>& Fields() const { return fields_; }
    // With the leading byte that marks a deleted record.
    size_t RecordSize() const;
    bool HasMemo() const;
    std::string Header(uint32_t recordCount, uint8_t languageByte) const;

private:
    void FitRecord(std::span<const TColumnSurvey> columns);

    TDBFFileVersion version_;
    std::vector<TField> fields_;
};

}  // namespace dbf
