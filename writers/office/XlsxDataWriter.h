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
    void EndSheetRow() override { Zip().Write("</row>"); }
    void EndSheet() override;
    void EndWorkbook() override;

    void BeginRow(std::string_view attributes);
    // Up to the end of its attributes.
    void BeginCell(size_t column, size_t style);
    std::string_view CellText(size_t column, const TValue& value);
    QString Workbook() const;

    TTextEscaper escaper_;
    size_t firstCellFormat_ = 0;
    std::vector<std::string> columnNames_;  // "A", "B", ..., "AA"
    uint32_t rowNumber_ = 0;                // in the sheet, from 1
    std::string rowName_;
    std::string text_;
};
