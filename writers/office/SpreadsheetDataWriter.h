#pragma once

#include "framework/SpreadsheetCells.h"
#include "framework/UniqueNames.h"
#include "writers/office/CellStyle.h"
#include "writers/office/OfficeDataWriter.h"

// What the spreadsheet formats share: which values become typed cells, the styles of the cells, and going on in a
// further sheet, with captions of its own, when one is full.
class TSpreadsheetDataWriter : public TOfficeDataWriter {
protected:
    virtual void BeginWorkbook() {}
    virtual void BeginSheet() = 0;
    virtual void BeginCaptionRow() { BeginSheetRow(); }
    virtual void BeginSheetRow() = 0;
    // A style is an index of Styles().
    virtual void WriteTextCell(size_t column, const TValue& value, size_t style) = 0;
    virtual void WriteNumberCell(size_t column, const TValue& value, std::string_view plainNumber, size_t style) = 0;
    virtual bool HoldsMoment(const TDateTimeValue& moment, TColumnType type) const = 0;
    // The moment is the value as far as the style shows it.
    virtual void WriteMomentCell(size_t column, const TValue& value, const TDateTimeValue& moment, size_t style) = 0;
    virtual void EndSheetRow() = 0;
    virtual void EndSheet() = 0;
    virtual void EndWorkbook() = 0;

    // Up to the sheet at hand.
    const QStringList& SheetNames() const { return sheetNames_; }
    // Those used so far. The first is the general one.
    const std::vector<TCellStyle>& Styles() const { return styles_; }
    // Of the style, which is added to them if it is new.
    size_t IndexOf(const TCellStyle& style);

private:
    void BeginRows() final;
    void WriteDataRow(TRow row) final;
    void EndRows() final;

    void StartSheet();
    void WriteCell(size_t column, const TValue& value);
    TCellStyle MomentStyle(size_t column, const TDateTimeValue& moment);

    QStringList sheetNames_;
    TUsedNames usedSheetNames_;
    int rowsInSheet_ = 0;
    std::vector<TCellStyle> styles_;
    // Of each column, without and with the time left out at midnight.
    std::vector<std::array<TMomentPrecision, 2>> momentPrecisions_;
};
