#pragma once

#include "framework/TextEscaper.h"
#include "writers/office/SpreadsheetDataWriter.h"

// An OpenDocument spreadsheet.
class TOdsDataWriter : public TSpreadsheetDataWriter {
private:
    void BeginWorkbook() override;
    void BeginSheet() override;
    void BeginSheetRow() override { Zip().Write("<table:table-row>"); }
    void WriteTextCell(size_t column, const TValue& value, size_t style) override;
    void WriteNumberCell(size_t column, const TValue& value, std::string_view plainNumber, size_t style) override;
    bool HoldsMoment(const TDateTimeValue& moment, TColumnType type) const override;
    void WriteMomentCell(size_t column, const TValue& value, const TDateTimeValue& moment, size_t style) override;
    void EndSheetRow() override { Zip().Write("</table:table-row>"); }
    void EndSheet() override { Zip().Write("</table:table>"); }
    void EndWorkbook() override;

    // The attributes of the value go between the two. The first leaves a quote open, and the second closes one.
    void BeginCell(size_t style);
    void EndCell(size_t column, const TValue& value);
    void WriteFraction(uint32_t nanoseconds);

    // LibreOffice Calc 7 drops the elements for a line break and a tab, but keeps paragraphs and the tab character.
    TTextEscaper escaper_{SpellForXml, {.LineEnd = "</text:p><text:p>", .LooseBlank = "<text:s/>"}};
    TDateTimePattern dateValue_{"yyyy-MM-ddTHH':'nn':'ss"};
    TDateTimePattern timeValue_{"'PT'HH'H'nn'M'ss"};
};
