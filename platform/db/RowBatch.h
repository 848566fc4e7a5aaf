#pragma once

#include <atomic>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/db/Value.h"

// Rows of a data set whose texts and bytes are copied into the batch, so that they outlive the data set's move to the
// next row. Emptied and filled again, it keeps its memory. Batches lie on cache lines of their own, since one thread
// fills a batch while another reads the one beside it.
//
// Each line of a batch goes over to the core that reads the rows, and back to the one that fills the batch again, which
// waits for it the longer, the less cache the two cores share. A value therefore takes a quarter of the line that a
// TValue takes, and the reading thread makes it a TValue again in memory of its own.
class alignas(64) TRowBatch {
public:
    // Values, not rows, so that a wide table does not make a large batch.
    static constexpr size_t kMaxValues = 4096;
    static constexpr size_t kMaxBytes = 64 * 1024;
    // A larger text or bytes value is not copied.
    static constexpr size_t kBlockBytes = 256 * 1024;

    void Clear(size_t columnCount);
    // A row with a large object or a value larger than a block is not copied. It remains a view of the data set, which
    // must then stay on that row until the batch has been written. Only while the batch is not full.
    void Add(std::span<const TValue> row);

    // For a source that holds its rows column by column. The values of the next rows, as many as ClaimRows gives, are
    // put one column after the other, and AddPut then adds the first of those rows, which must have all their values.
    // rowBytes is what the values of one row keep at most; none of them is a large object or larger than a block.
    size_t ClaimRows(size_t rowBytes);
    // row counts from the first of the rows claimed.
    [[gnu::always_inline]] void Put(size_t row, size_t column, const TValue& value) {
        cells_[valueCount_ + row * columnCount_ + column] = Cell(value);
    }
    void AddPut(size_t rows);

    // While wanted is set, the batch counts as full, so that rows that come slowly can be handed over before it is.
    // Looked at after each row, which a clock would slow.
    void HandOverWhen(const std::atomic<bool>& wanted) { wanted_ = &wanted; }
    bool IsEmpty() const { return rowCount_ == 0; }
    bool IsFull() const {
        return holdsView_ || valueCount_ + columnCount_ > kMaxValues || rowCount_ == kMaxValues || kept_ >= kMaxBytes ||
               wanted_->load(std::memory_order_relaxed);
    }
    bool HoldsViewOfSource() const { return holdsView_; }
    size_t RowCount() const { return rowCount_; }
    // Writes the values of the row into a row of as many columns. What their views show stays in the batch.
    void CopyRow(size_t index, std::span<TValue> row) const;

private:
    // The part of a TValue that its kind uses; the content of a text, bytes, a decimal or a date lies in the blocks.
    struct TCell {
        TValueKind Kind = TValueKind::Null;
        uint32_t Size = 0;
        union {
            int64_t Integer = 0;
            double Float;
            const char* Data;
        };
    };

    TCell Cell(const TValue& value);
    // Bytes that last as long as the batch's rows.
    const char* Keep(const void* bytes, size_t size);
    static void CopySmall(char* to, const char* from, size_t size);
    void NextBlock();
    void ClaimAhead();

    size_t columnCount_ = 0;
    size_t rowCount_ = 0;
    size_t valueCount_ = 0;
    size_t capacity_ = 0;
    std::unique_ptr<TCell[]> cells_;
    std::vector<TValue> view_;  // the row that holds a view of the source, always the last
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t block_ = 0;  // the one being filled
    size_t used_ = 0;   // of that block
    size_t kept_ = 0;   // in all blocks
    // Bytes asked for ahead of the writing, of the cells and of the block being filled.
    size_t claimedCells_ = 0;
    size_t claimedBytes_ = 0;
    bool holdsView_ = false;
    static constexpr std::atomic<bool> kNeverWanted = false;
    const std::atomic<bool>* wanted_ = &kNeverWanted;
};

// Most values of a row are a few bytes, for which a call of memcpy costs more than the copy.
[[gnu::always_inline]] inline void TRowBatch::CopySmall(char* to, const char* from, size_t size) {
    const auto copy = [&]<typename T>(T) {
        T first;
        T last;
        std::memcpy(&first, from, sizeof first);
        std::memcpy(&last, from + size - sizeof last, sizeof last);
        std::memcpy(to, &first, sizeof first);
        std::memcpy(to + size - sizeof last, &last, sizeof last);
    };
    if (size > 16)
        std::memcpy(to, from, size);
    else if (size >= 8)
        copy(uint64_t());
    else if (size >= 4)
        copy(uint32_t());
    else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

[[gnu::always_inline]] inline const char* TRowBatch::Keep(const void* bytes, size_t size) {
    if (size > kBlockBytes - used_)
        NextBlock();
    char* const kept = blocks_[block_].get() + used_;
    CopySmall(kept, static_cast<const char*>(bytes), size);
    used_ += size;
    kept_ += size;
    return kept;
}

// Texts come first, then numbers, since most values are those.
[[gnu::always_inline]] inline TRowBatch::TCell TRowBatch::Cell(const TValue& value) {
    TCell cell{.Kind = value.Kind};
    if (value.Kind == TValueKind::Text || value.Kind == TValueKind::Decimal || value.Kind == TValueKind::Bytes) {
        cell.Size = static_cast<uint32_t>(value.Data.size());
        cell.Data = Keep(value.Data.data(), value.Data.size());
    } else if (value.Kind == TValueKind::Integer) {
        cell.Integer = value.Integer;
    } else if (value.Kind == TValueKind::Float) {
        cell.Float = value.Float;
    } else if (value.Kind == TValueKind::DateTime) {
        cell.Size = sizeof value.DateTime;
        cell.Data = Keep(&value.DateTime, sizeof value.DateTime);
    }
    return cell;
}
