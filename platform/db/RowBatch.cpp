#include "platform/db/RowBatch.h"

#include <algorithm>
#include <cstring>

void TRowBatch::Clear(size_t columnCount) {
    columnCount_ = columnCount;
    if (const size_t needed = std::max(kMaxValues, columnCount_); capacity_ < needed) {
        values_ = std::make_unique<TValue[]>(needed);
        capacity_ = needed;
    }
    if (blocks_.empty())
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    rowCount_ = valueCount_ = 0;
    block_ = used_ = kept_ = 0;
    holdsView_ = false;
}

void TRowBatch::AddNewRow() {
    const std::span<TValue> row = NewRow();
    if (std::ranges::any_of(row, [](const TValue& v) { return v.LargeObject || v.Data.size() > kBlockBytes; })) {
        holdsView_ = true;
    } else {
        for (TValue& value : row) {
            if (!value.Data.empty())
                value.Data = Keep(value.Data);
        }
    }
    // Only now, so that a row that could not be kept is not there.
    valueCount_ += row.size();
    ++rowCount_;
}

void TRowBatch::NextBlock() {
    if (++block_ == blocks_.size())
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    used_ = 0;
}
