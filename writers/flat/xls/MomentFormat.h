#pragma once

#include <string>
#include <vector>

#include <QString>

#include "framework/SpreadsheetCells.h"

namespace biff {

// How finely a number format shows a moment; exactly when it shows no part of one, as a plain number. Of several
// sections the finest counts.
TMomentPrecision PrecisionShown(const QString& numberFormat);

// A number format of a cell, as it shows a moment. A moment without a day number is text, and that text shows it as
// the format would show the number, in the format's first section.
class TMomentFormat {
public:
    explicit TMomentFormat(const QString& numberFormat);

    TMomentPrecision Precision() const { return precision_; }
    // UTF-8, of the moment as far as the format shows it: cut it to the precision first. Valid until the next call.
    std::string_view Text(const TDateTimeValue& moment);

private:
    struct TPart {
        char Kind;  // 0 for a literal text, else a code as in the format, in capitals for elapsed time
        int Run = 0;
        int Decimals = 0;  // of seconds
        std::string Text;  // of a literal; of a morning-or-afternoon marker, the two texts with a "/" between
    };

    void AppendPart(const TPart& part, const TDateTimeValue& moment, bool twelveHours);

    TMomentPrecision precision_;
    std::vector<TPart> parts_;
    std::string text_;
};

}  // namespace biff
