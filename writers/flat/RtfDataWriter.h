#pragma once

#include "framework/MeasuringDataWriter.h"
#include "framework/TextEscaper.h"
#include "writers/flat/RtfWriterProperties.h"

// A Rich Text document with one table. MS Word opens it under its own extension too.
class TRtfDataWriter : public TMeasuringDataWriter {
public:
    TRtfDataWriter();

    TRtfWriterProperties& Properties() override { return properties_; }

private:
    // The control words that the rows of one kind repeat.
    struct TRowMarkup {
        std::string Definition;
        std::string CharacterFormat;
    };

    bool WritesCaptions() const override { return properties_.CaptionProp.WriteCaptions; }
    void BeginFile() override;
    void BeginRows() override;
    void WriteDataRow(TRow row) override { WriteCells(row, dataMarkup_); }
    void EndFile() override;

    QString FontTable();
    QString HeaderOrFooter(const QString& destination, const QString& text);
    std::vector<double> ColumnWidths() const;
    TRowMarkup RowMarkup(bool ofCaptions) const;
    void WriteCells(TRow row, const TRowMarkup& markup);

    TRtfWriterProperties properties_;
    TTextEscaper escaper_;
    TRowMarkup dataMarkup_;
};
