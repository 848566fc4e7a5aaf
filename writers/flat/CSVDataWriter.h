#pragma once

#include "framework/FileDataWriter.h"
#include "writers/flat/BareStructure.h"
#include "writers/flat/CSVWriterProperties.h"

// Delimited text in UTF-8.
class TCSVDataWriter : public TFileDataWriter {
public:
    TCSVWriterProperties& Properties() override { return properties_; }

private:
    void BeginTable() override;
    void WriteRow(TRow row) override;

    void CheckDelimiters() const;
    void CheckBareDelimiters(const QString& column, const QString& row) const;
    void CheckQuotedDelimiters(const QString& column, const QString& row) const;
    void WriteValue(size_t column, const TValue& value);
    void WriteDelimiter(size_t before, const std::string& delimiter, TBareStructure::TPart part);
    void WriteQuoted(const TValue& value, TValueFormatter& formatter);
    bool NeedsQuotes(std::string_view text, std::string_view next) const;
    void WriteBare(size_t column, std::string_view piece, TBareStructure::TPart part);
    [[noreturn]] void RefuseBare(size_t column, const TBareStructure::TClash& clash) const;

    TCSVWriterProperties properties_;
    std::string columnDelimiter_;
    std::string rowDelimiter_;
    std::string qualifier_;  // empty when nothing is quoted
    std::array<bool, 256> beginsSpecial_{};
    bool hexCanNeedQuotes_ = false;
    TBareStructure structure_;  // of a file without a qualifier
};
