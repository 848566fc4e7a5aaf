#pragma once

#include <vector>

#include "framework/SpreadsheetCells.h"
#include "writers/flat/xls/Records.h"

struct TExcelFont;

namespace biff {

// The XF record of a cell without a style of its own.
constexpr U16 kDefaultXf = 15;

// A font and a number format, each as its record holds it.
struct TCellStyle {
    std::string Font;
    std::string NumberFormat;  // empty for "General"
    bool Wraps = false;        // shows the lines of a text
};

bool IsGeneralFormat(const QString& numberFormat);
TCellStyle MakeCellStyle(const TExcelFont& font, const QString& numberFormat = {}, bool wraps = false);

// The FONT, FORMAT and XF records of a workbook, without repetitions. A cell names its style by the index of an XF.
class TCellStyles {
public:
    U16 Add(const TCellStyle& style);
    std::string Records() const;

    // For an existing workbook: takes in one of the records that Records gave, and ignores any other.
    void Load(TRecordType type, TByteReader body);
    TCellStyle At(U16 xf) const;

private:
    struct TXf {
        U16 Font;
        U16 Format;
        bool Wraps;

        bool operator==(const TXf&) const = default;
    };

    std::vector<std::string> fonts_;
    std::vector<std::string> formats_;
    std::vector<TXf> xfs_;
    size_t fontsLoaded_ = 0;
    size_t xfsLoaded_ = 0;
};

}  // namespace biff
