#pragma once

#include "framework/FileDataWriter.h"
#include "framework/UniqueNames.h"
#include "writers/flat/xls/ExcelWriterProperties.h"
#include "writers/flat/xls/ExistingWorkbook.h"
#include "writers/flat/xls/MomentFormat.h"

// An object as a sheet of an XLS workbook, or as several when it has more rows than a sheet.
class TExcelDataWriter : public TFileDataWriter {
public:
    TExcelWriterProperties& Properties() override { return properties_; }
    bool LimitsColumns() const override { return true; }
    void CheckColumnCount(size_t count) const override;
    bool IsSameTable(const QString& name, const QString& other) const override;

private:
    // The styles of a text, on one line and on several.
    struct TTextXfs {
        U16 OneLine;
        U16 Lines;
    };

    struct TSheetColumn {
        U16 WholeNumberXf;
        U16 FractionXf;
        U16 DateXf;
        size_t DateLength;
        biff::TMomentFormat DateFormat;
        // Of the sheet at hand, to make the column wide enough.
        size_t LongestText = 0;
        double LargestNumber = 0;
    };

    void BeginFile() override;
    void BeginTable() override;
    void WriteRow(TRow row) override;
    void EndTable() override { EndSheet(); }
    void EndFile() override;
    void DiscardTable() noexcept override;
    bool AddsToExistingFile() const override { return true; }

    void OpenExistingWorkbook();
    bool IsReplaced(const biff::TSheetName& sheet) const;
    TSheetColumn MakeSheetColumn(const TColumn& column);
    void BeginSheet();
    void EndSheet();
    void WriteValue(size_t column, const TValue& value);
    void WriteText(size_t column, const TValue& value, const TTextXfs& xfs);
    void EndRow(const TExcelFont& font);
    biff::TCell Cell(size_t column, U16 xf) const { return {U16(sheetRow_), U16(column), xf}; }

    TExcelWriterProperties properties_;
    std::optional<biff::TWorkbook> workbook_;
    std::optional<biff::TExistingWorkbook> existing_;
    std::span<const biff::TExistingWorkbook::TSheet> sheetsToCopy_;
    TUsedNames sheetNames_;
    std::vector<TSheetColumn> sheetColumns_;
    TTextXfs textXfs_{};
    TTextXfs captionXfs_{};
    size_t rowLines_ = 1;  // that the row at hand shows
    int sheetsOfTable_ = 0;
    size_t sheetRow_ = 0;
    std::u16string text_;
};
