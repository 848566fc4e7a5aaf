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

    void WriteValue(size_t column, const TValue& value);
    void WriteQuoted(const TValue& value, TValueFormatter& formatter);
    bool NeedsQuotes(std::string_view text) const;
    void WriteBare(size_t column, const TValue& value);
    void CheckBare(size_t column, std::string_view text) const;
    [[noreturn]] void RefuseBare(size_t column, const char* what, std::string_view characters) const;

    TCSVWriterProperties properties_;
    std::string columnDelimiter_;
    std::string rowDelimiter_;
    std::string qualifier_;  // empty when nothing is quoted
    std::array<bool, 256> beginsSpecial_{};
    bool hexCanNeedQuotes_ = false;
    // Without a qualifier: the first bytes of what structures the file, and the length of its longest part.
    std::array<bool, 256> beginsStructure_{};
    size_t longestStructure_ = 0;
    std::string tail_;  // of the value so far, for a delimiter that spans two of its pieces
};
