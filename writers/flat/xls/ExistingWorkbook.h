#pragma once

#include <map>
#include <optional>

#include "framework/SealedFile.h"
#include "writers/flat/xls/Workbook.h"

namespace biff {

// An XLS file that TWorkbook wrote, opened to carry its sheets over into a new one. Raises for any other file.
class TExistingWorkbook {
public:
    struct TSheet : TSheetName {
        compound::TExtent Extent;
    };

    explicit TExistingWorkbook(const TOutputFile& replaced);

    const std::vector<TSheet>& Sheets() const { return sheets_; }
    // Sheets may be left out, but must come in their order and go to one target.
    void CopySheet(const TSheet& sheet, TWorkbook& target);

private:
    void ReadGlobals(compound::TExtent stream);
    void ReadOrigins(compound::TExtent stream);
    TCell TakeCell(TByteReader& body, TWorkbook& target);

    TSealedFile file_;
    std::optional<TRecordReader> globals_;
    std::optional<TSharedStringsReader> strings_;
    TCellStyles styles_;
    std::vector<TSheet> sheets_;
    std::map<U16, U16> targetXfs_;
};

}  // namespace biff
