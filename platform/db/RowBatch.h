#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/db/Value.h"

// Rows of a data set whose texts and bytes are copied into the batch, so that they outlive the data set's move to the
// next row. Emptied and filled again, it keeps its memory. Batches lie on cache lines of their own, since one thread
// fills a batch while another reads the one beside it.
class alignas(64) TRowBatch {
public:
    // Values, not rows, so that a wide table does not make a large batch.
    static constexpr size_t kMaxValues = 4096;
    static constexpr size_t kMaxBytes = 64 * 1024;
    // A larger text or bytes value is not copied.
    static constexpr size_t kBlockBytes = 256 * 1024;

    void Clear(size_t columnCount);
    // A row with a large object or a value larger than a block is not copied. It remains a view of the data set, which
    // must then stay on that row until the batch has been written.
    void Add(std::span<const TValue> row) {
        std::ranges::copy(row, NewRow().begin());
        AddNewRow();
    }
    // The place of the next row, for a data set to fill in before AddNewRow takes it as Add would. Only while the
    // batch is not full.
    std::span<TValue> NewRow() { return {values_.get() + valueCount_, columnCount_}; }
    void AddNewRow();
    // Bytes that last as long as the batch's rows.
    std::string_view Keep(std::string_view bytes) {
        if (bytes.size() > kBlockBytes - used_)
            NextBlock();
        char* const kept = blocks_[block_].get() + used_;
        std::memcpy(kept, bytes.data(), bytes.size());
        used_ += bytes.size();
        kept_ += bytes.size();
        return {kept, bytes.size()};
    }

    bool IsEmpty() const { return rowCount_ == 0; }
    bool IsFull() const {
        return holdsView_ || valueCount_ + columnCount_ > kMaxValues || rowCount_ == kMaxValues || kept_ >= kMaxBytes;
    }
    bool HoldsViewOfSource() const { return holdsView_; }
    size_t RowCount() const { return rowCount_; }
    std::span<TValue> Row(size_t index) { return {values_.get() + index * columnCount_, columnCount_}; }
    std::span<const TValue> Row(size_t index) const { return {values_.get() + index * columnCount_, columnCount_}; }

private:
    void NextBlock();

    size_t columnCount_ = 0;
    size_t rowCount_ = 0;
    size_t valueCount_ = 0;
    size_t capacity_ = 0;
    std::unique_ptr<TValue[]> values_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t block_ = 0;  // the one being filled
    size_t used_ = 0;   // of that block
    size_t kept_ = 0;   // in all blocks
    bool holdsView_ = false;
};
