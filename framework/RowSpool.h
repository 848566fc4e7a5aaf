#pragma once

#include <functional>
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/system/OutputFile.h"

// Keeps rows, large objects included, for a format that must see every value before it can write the first. What does
// not fit a small buffer goes to scratch files beside the output.
class TRowSpool {
public:
    using TRowHandler = std::function<void(TRow row)>;

    explicit TRowSpool(QString outputName) : outputName_(std::move(outputName)) {}

    // With the row's number within its object; the rows of one spool follow each other.
    void Add(TRow row, int64_t rowNumber);
    // Hands over the rows as they were added. A writer calls its own ReplayRows instead.
    void Replay(const TRowHandler& onRow);

    int64_t FirstRowNumber() const { return firstRowNumber_; }
    int64_t RowCount() const { return rowCount_; }

private:
    void AddValue(const TValue& value);
    void AddLargeObject(TLargeObject& object);
    TOutputFile& Scratch(std::unique_ptr<TOutputFile>& file) const;

    QString outputName_;
    size_t columnCount_ = 0;
    int64_t firstRowNumber_ = 1;
    int64_t rowCount_ = 0;
    std::string block_;  // whole rows that are not in the file yet
    std::unique_ptr<TOutputFile> blocks_;
    std::unique_ptr<TOutputFile> largeObjects_;
};
