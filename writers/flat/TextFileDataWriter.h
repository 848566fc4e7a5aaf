/*
 * Declares the fixed-width text writer. Its layout, row delimiter and quote are set by BeginRows
 * and then stay the same for the rows that follow.
 */
#pragma once

#include "framework/MeasuringDataWriter.h"
#include "framework/TextEscaper.h"
#include "writers/flat/TextFileWriterProperties.h"

// Text in UTF-8 whose columns have fixed places, counted in characters.
class TTextFileDataWriter : public TMeasuringDataWriter {
public:
    TTextFileDataWriter();

    TTextFileWriterProperties& Properties() override { return properties_; }

private:
    // One column's place on the line. Column is its index in the row, needed because a user layout
    // can order fields differently from the query.
    struct TField {
        size_t Column = 0;
        size_t Start = 0;  // from 0
        size_t Width = 0;
    };

    bool WritesCaptions() const override { return properties_.TextProp.WriteCaptions; }
    int64_t RowsToMeasure() const override;
    size_t Measure(const TValue& value, TValueFormatter& formatter) override;
    void BeginRows() override;
    void WriteDataRow(TRow row) override;

    // User widths without any listed field fall back to the measured layout.
    bool HasUserLayout() const { return properties_.UserDefinedWidth && !properties_.ExportedFields.empty(); }
    std::vector<TField> MeasuredLayout() const;
    std::vector<TField> UserLayout() const;
    bool IsQuoted(const TValue& value) const;
    // Gives the number of characters written.
    size_t WriteField(const TField& field, const TValue& value);
    void WriteBlanks(size_t count);

    TTextFileWriterProperties properties_;
    TTextEscaper escaper_;
    std::vector<TField> fields_;  // from left to right
    // This and the quote are kept in UTF-8, so that they are converted once and not for each row.
    std::string rowDelimiter_;
    std::string quote_;
};
