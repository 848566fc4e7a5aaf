/*
 * Declares the writer that lays rows out as paragraphs in the cells of a text table.
 */
#pragma once

#include "framework/TextEscaper.h"
#include "writers/office/OfficeDataWriter.h"

// An OpenDocument text with one table.
class TOdtDataWriter : public TOfficeDataWriter {
private:
    void BeginRows() override;
    void WriteDataRow(TRow row) override;
    void EndRows() override;

    QString AutomaticStyles() const;
    QString CommonStyles() const;
    QString PageStyles() const;
    void WriteCells(TRow row, std::string_view cellStyle, std::string_view paragraphStyle);

    TTextEscaper escaper_{SpellForXml,
                          {.LineEnd = "<text:line-break/>", .Tab = "<text:tab/>", .LooseBlank = "<text:s/>"}};
    // Set when the rows begin and read again when they end, for the page size.
    TPageLayout layout_;
};
