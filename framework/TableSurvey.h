#pragma once

#include <limits>
#include <vector>

#include "framework/RowSpool.h"

// Digits before and after the point.
struct TDigits {
    int Whole = 1;
    int Decimals = 0;
};

// What the values of a column turned out to need.
class TColumnSurvey {
public:
    // What all of the values are or, without any, what they are declared to be. A mixture is Text.
    enum class TContent { Boolean, Number, DateTime, Bytes, Text };

    static constexpr size_t kUnknownLength = std::numeric_limits<int>::max();

    explicit TColumnSurvey(TColumn column) : Column(std::move(column)) {}

    TColumn Column;
    // Of the longest value as plain text. A large object is not read for it.
    size_t Length = 0;
    TDigits Digits;
    // Of the longest whole part, with its minus sign.
    int SignedWhole = 1;
    bool HasTimeOfDay = false;
    bool HasFractionOrZone = false;
    int FirstYear = 9999;
    int LastYear = 0;

    void Add(const TValue& value);

    bool Has(TValueKind kind) const { return kinds_ & BitOf(kind); }
    TContent Content() const;
    // Room for what the column is declared to hold as well.
    TDigits DeclaredDigits() const;

private:
    static constexpr unsigned BitOf(TValueKind kind) { return 1U << static_cast<int>(kind); }

    void AddNumber(const TValue& number);
    void AddDateTime(const TDateTimeValue& value);

    unsigned kinds_ = 0;
    bool allBoolean_ = true;
    bool allFinite_ = true;
};

// For a format whose fields have a fixed type and size. Those can be chosen only after the last row, since a NUMBER may
// hold any digits, an expression has no declared size, and the embedded source does not enforce its types.
class TTableSurvey {
public:
    TTableSurvey(const std::vector<TColumn>& columns, const QString& outputName)
        : Columns(columns.begin(), columns.end()), Rows(outputName) {}

    std::vector<TColumnSurvey> Columns;
    TRowSpool Rows;

    // measure(column, text) gives the length of a text in the format's own units.
    template <typename Measure>
    void Add(TRow row, int64_t rowNumber, Measure measure) {
        for (size_t column = 0; column < row.size(); ++column) {
            Columns[column].Add(row[column]);
            if (row[column].Kind == TValueKind::Text)
                Columns[column].Length = std::max(Columns[column].Length, measure(column, row[column].Data));
        }
        Rows.Add(row, rowNumber);
    }
};
