/*
 * Holds what the rows of one document share between the start and the end of its table.
 */
#pragma once

#include "framework/TextEscaper.h"
#include "writers/office/OfficeDataWriter.h"

// An Office Open XML text document with one table.
class TDocxDataWriter : public TOfficeDataWriter {
public:
    TDocxDataWriter();

    bool LimitsColumns() const override { return true; }
    void CheckColumnCount(size_t count) const override;

private:
    void BeginRows() override;
    void WriteDataRow(TRow row) override;
    void EndRows() override;

    QString TableStart() const;
    QString Section() const;
    QString Styles() const;
    // The start must end within open paragraph properties, as this closes them.
    void WriteCells(TRow row, std::string_view cellStart);

    TTextEscaper escaper_;
    // Taken in BeginRows; EndRows needs the same layout for the page section.
    TPageLayout layout_;
    // Built once for all data cells.
    std::string dataCellStart_;
};
