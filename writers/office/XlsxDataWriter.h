#pragma once

#include "framework/TextEscaper.h"
#include "writers/office/SpreadsheetDataWriter.h"

// An Office Open XML workbook. Texts stand in their cells, since a table of shared strings would grow with the rows.
// Rows and cells carry their references: the format lets them be left out, but widely used readers refuse a sheet
// without them.
class TXlsxDataWriter : public TSpreadsheetDataWriter {
public:
    TXlsxDataWriter();

private:
    void BeginWorkbook() override;
    void BeginSheet() override;
    void BeginCaptionRow() override;
    void BeginSheetRow() override;
    void WriteTextCell(size_t column, const TValue& value, size_t style) override;
    void WriteNumberCell(size_t column, const TValue& value, std::string_view plainNumber, size_t style) override;
    bool HoldsMoment(const TDateTimeValue& moment, TColumnType type) const override;
    void WriteMomentCell(size_t column, const TValue& value, const TDateTimeValue& moment, size_t style) override;
    void EndSheetRow() override;
    void EndSheet() override;
    void EndWorkbook() override;

    // Markup that waits in memory.
    struct TRowMarkup {
        std::string Text;
        void Write(std::string_view markup) { Text += markup; }
    };

    void BeginRow(const TFont& font, bool hasOwnHeight);
    size_t LinesShown(size_t column, std::string_view text) const;
    // Up to the end of its attributes.
    void BeginCell(size_t column, size_t style);
    std::string_view CellText(size_t column, const TValue& value);
    QString Workbook() const;

    TTextEscaper escaper_;
    size_t firstCellFormat_ = 0;
    std::vector<std::string> columnNames_;  // "A", "B", ..., "AA"
    uint32_t rowNumber_ = 0;                // in the sheet, from 1
    std::string rowName_;
    std::vector<double> columnWidths_;  // of the sheet at hand, in points
    const TFont* rowFont_ = nullptr;
    bool rowHasOwnHeight_ = false;
    size_t rowLines_ = 1;
    TRowMarkup row_;
    std::string text_;
};
