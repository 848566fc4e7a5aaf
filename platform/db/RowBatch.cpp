#include "platform/db/RowBatch.h"

#include <algorithm>

namespace {

constexpr size_t kCacheLine = 64;
// Some rows ahead: microseconds, against the fraction of one that a line takes to come from another core.
constexpr size_t kClaimAhead = 1024;

// Asks for the cache lines of memory from claimed up to upTo for writing, ahead of the stores. A batch comes back from
// the core that read it, and without this the filling thread waits for each of its lines in turn, which on cores that
// share no cache made it a quarter slower.
#if defined(__x86_64__)
const bool canClaim = (__builtin_cpu_init(), __builtin_cpu_supports("prfchw"));  // PREFETCHW, which older ones lack
[[gnu::target("prfchw")]]
#else
constexpr bool canClaim = true;
#endif
void Claim(const char* memory, size_t& claimed, size_t upTo) {
    for (; canClaim && claimed < upTo; claimed += kCacheLine)
        __builtin_prefetch(memory + claimed, 1);
}

}  // namespace

void TRowBatch::Clear(size_t columnCount) {
    columnCount_ = columnCount;
    if (const size_t needed = std::max(kMaxValues, columnCount_); capacity_ < needed) {
        cells_ = std::make_unique<TCell[]>(needed);
        capacity_ = needed;
    }
    if (blocks_.empty())
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    rowCount_ = valueCount_ = 0;
    block_ = used_ = kept_ = 0;
    claimedCells_ = claimedBytes_ = 0;
    holdsView_ = false;
}

void TRowBatch::Add(std::span<const TValue> row) {
    TCell* cell = cells_.get() + valueCount_;
    for (const TValue& value : row) {
        if (value.LargeObject || value.Data.size() > kBlockBytes) {
            // What the row's values before kept stays unused.
            view_.assign(row.begin(), row.end());
            holdsView_ = true;
            break;
        }
        *cell++ = Cell(value);
    }
    if (!holdsView_) {
        // Only now, so that a row that could not be kept is not there.
        valueCount_ += row.size();
        ClaimAhead();
    }
    ++rowCount_;
}

size_t TRowBatch::ClaimRows(size_t rowBytes) {
    if (IsFull())
        return 0;
    size_t rows = std::min((kMaxValues - valueCount_) / std::max<size_t>(columnCount_, 1), kMaxValues - rowCount_);
    if (rowBytes > 0)
        rows = std::min(rows, (kMaxBytes - kept_) / rowBytes);
    // The values go in a column at a time, a row apart, so that each line of these rows is stored into by every
    // column in turn: it is claimed once, before the first.
    Claim(reinterpret_cast<const char*>(cells_.get()), claimedCells_,
          (valueCount_ + rows * columnCount_) * sizeof(TCell));
    return rows;
}

void TRowBatch::AddPut(size_t rows) {
    valueCount_ += rows * columnCount_;
    rowCount_ += rows;
    ClaimAhead();
}

void TRowBatch::ClaimAhead() {
    Claim(reinterpret_cast<const char*>(cells_.get()), claimedCells_,
          std::min(valueCount_ * sizeof(TCell) + kClaimAhead, capacity_ * sizeof(TCell)));
    Claim(blocks_[block_].get(), claimedBytes_, std::min(used_ + kClaimAhead, kBlockBytes));
}

void TRowBatch::CopyRow(size_t index, std::span<TValue> row) const {
    if (holdsView_ && index + 1 == rowCount_) {
        std::ranges::copy(view_, row.begin());
        return;
    }
    const TCell* cell = cells_.get() + index * columnCount_;
    for (TValue& value : row) {
        const auto data = [cell] { return std::string_view(cell->Data, cell->Size); };
        switch (cell->Kind) {
        case TValueKind::Null: value = {}; break;
        case TValueKind::Integer: value = TValue::OfInteger(cell->Integer); break;
        case TValueKind::Float: value = TValue::OfFloat(cell->Float); break;
        case TValueKind::DateTime:
            value = {.Kind = TValueKind::DateTime};
            std::memcpy(&value.DateTime, cell->Data, sizeof value.DateTime);
            break;
        case TValueKind::Decimal: value = TValue::OfDecimal(data()); break;
        case TValueKind::Text: value = TValue::OfText(data()); break;
        case TValueKind::Bytes: value = TValue::OfBytes(data()); break;
        }
        ++cell;
    }
}

void TRowBatch::NextBlock() {
    if (++block_ == blocks_.size())
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    used_ = claimedBytes_ = 0;
}
