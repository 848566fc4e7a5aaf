#pragma once

#include "writers/flat/xls/CellStyles.h"
#include "writers/flat/xls/CompoundFile.h"
#include "writers/flat/xls/SharedStrings.h"

namespace biff {

constexpr size_t kMaxRows = 65'536;
constexpr size_t kMaxColumns = 256;

// Beside the workbook the file has a stream of our own, with the seal and the origin of each sheet.
constexpr int64_t kSealOffset = compound::kFirstStreamOffset;

struct TSheetName {
    QString Name;
    // The name that was asked for. It tells which sheets belong to one object, even where that name had to be changed
    // or the rows took several sheets.
    QString Origin;
};

struct TCell {
    U16 Row;
    U16 Column;
    U16 Xf;
};

// Writes an XLS file, sheet by sheet and row by row. Cells and texts wait in scratch files, because what precedes them
// is known only at the end.
class TWorkbook {
public:
    explicit TWorkbook(TOutputFile& out);

    U16 AddStyle(const TCellStyle& style) { return styles_.Add(style); }

    void BeginSheet(const TSheetName& name, size_t columnCount);
    void AddNumber(TCell cell, double number) { AddCell(TRecordType::Number, cell, number); }
    void AddBoolean(TCell cell, bool value) { AddCell(TRecordType::BoolErr, cell, U16(value)); }
    void AddText(TCell cell, TCellText text) { AddCell(TRecordType::LabelSst, cell, strings_.Add(text)); }
    // Of a row that is taller than its font, in twips; before the cells of the next row.
    void SetRowHeight(U16 row, U16 height);
    // With a width for each column, in 256ths of a digit.
    void EndSheet(size_t rowCount, std::span<const U16> widths);

    void Save();

private:
    struct TSheet : TSheetName {
        int64_t Start;  // in cells_
    };

    // The cells of a row wait for its height, which their ROW record states before them.
    template <typename Content>
    void AddCell(TRecordType type, TCell cell, Content content) {
        if (cell.Row != row_)
            StartRow(cell.Row);
        rowCells_ += Record(type, cell.Row, cell.Column, cell.Xf, content);
    }
    void StartRow(U16 row);
    std::string Globals(int64_t firstSheetOffset) const;
    std::string Origins() const;
    void CheckSize(size_t otherBytes) const;

    TOutputFile& out_;
    TOutputFile cells_;
    TOutputFile texts_;
    TSharedStringsWriter strings_;
    TCellStyles styles_;
    std::vector<TSheet> sheets_;
    int64_t extentStart_ = 0;
    U16 columnCount_ = 0;
    U16 row_ = 0;
    U16 rowHeight_ = 0;  // 0 for the height of its font
    std::string rowCells_;
};

}  // namespace biff
