#pragma once

#include "framework/FileDataWriter.h"
#include "writers/flat/CSVWriterProperties.h"

// Delimited text in UTF-8.
class TCSVDataWriter : public TFileDataWriter {
public:
    TCSVWriterProperties& Properties() override { return properties_; }

private:
    void BeginTable() override;
    void WriteRow(TRow row) override;

    void WriteValue(const TValue& value, TValueFormatter& formatter);
    void WriteQuoted(const TValue& value, TValueFormatter& formatter);
    bool NeedsQuotes(std::string_view text) const;

    TCSVWriterProperties properties_;
    std::string columnDelimiter_;
    std::string rowDelimiter_;
    std::string qualifier_;  // empty when nothing is quoted
    std::array<bool, 256> beginsSpecial_{};
    bool hexCanNeedQuotes_ = false;
};
