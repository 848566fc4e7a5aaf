#pragma once

#include <memory>

#include "framework/FileDataWriter.h"
#include "writers/flat/BareStructure.h"
#include "writers/flat/CSVWriterProperties.h"

// Delimited text in UTF-8.
//
// A format that builds on it derives from it and hands the protected constructor its own settings, of a class built on
// TCSVWriterProperties through TAssignableProperties: the engine assigns a project's options to that one object,
// whole, and this writer reads its part of them there, so that none of them is copied by hand.
class TCSVDataWriter : public TFileDataWriter {
public:
    TCSVDataWriter();

    TCSVWriterProperties& Properties() override { return *properties_; }

protected:
    explicit TCSVDataWriter(std::unique_ptr<TCSVWriterProperties> properties);

    // The settings as the class that the constructor was given.
    template <typename Properties>
    Properties& PropertiesAs() {
        return dynamic_cast<Properties&>(*properties_);
    }

    // A format that writes more calls these where its own parts are to go.
    void BeginTable() override;
    void WriteRow(TRow row) override;

private:
    void CheckDelimiters() const;
    void CheckBareDelimiters(const QString& column, const QString& row) const;
    void CheckQuotedDelimiters(const QString& column, const QString& row) const;
    void WriteValue(size_t column, const TValue& value);
    void WriteDelimiter(size_t before, const std::string& delimiter, TBareStructure::TPart part);
    void WriteQuoted(const TValue& value, TValueFormatter& formatter);
    bool NeedsQuotes(std::string_view text, std::string_view next) const;
    void WriteBare(size_t column, std::string_view piece, TBareStructure::TPart part);
    [[noreturn]] void RefuseBare(size_t column, const TBareStructure::TClash& clash) const;

    const std::unique_ptr<TCSVWriterProperties> properties_;
    std::string columnDelimiter_;
    std::string rowDelimiter_;
    std::string qualifier_;  // empty when nothing is quoted
    std::array<bool, 256> beginsSpecial_{};
    bool hexCanNeedQuotes_ = false;
    TBareStructure structure_;  // of a file without a qualifier
};
