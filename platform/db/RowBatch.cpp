#include "platform/db/RowBatch.h"

#include <algorithm>
#include <cstring>

void TRowBatch::Clear(size_t columnCount) {
    columnCount_ = std::max<size_t>(columnCount, 1);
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

void TRowBatch::Add(std::span<const TValue> row) {
    TValue* const first = values_.get() + valueCount_;
    if (std::ranges::any_of(row, [](const TValue& v) { return v.LargeObject || v.Data.size() > kBlockBytes; })) {
        holdsView_ = true;
        std::ranges::copy(row, first);
    } else {
        for (TValue* value = first; const TValue& source : row) {
            *value = source;
            if (!source.Data.empty())
                value->Data = Keep(source.Data);
            ++value;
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
