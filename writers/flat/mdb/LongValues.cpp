#include "writers/flat/mdb/LongValues.h"

namespace jet {

namespace {

constexpr U32 kOwner = 0x4C41564C;  // "LVAL"
constexpr U32 kInRowFlag = 0x80000000;
constexpr U32 kOnePieceFlag = 0x40000000;
constexpr size_t kMaxSizeInRow = 64;
constexpr size_t kMaxSizeInOnePiece = 4076;
constexpr size_t kPieceSize = kMaxSizeInOnePiece - sizeof(TRowPointer);

}  // namespace

TLongValues::TLongValues(TPageFile& file) : file_(file), sharedPages_(file, kOwner) {}

void TLongValues::Append(std::string_view bytes) {
    unwritten_ += bytes;
    size_ += bytes.size();
    if (size_ <= kMaxSizeInOnePiece)
        return;
    if (chainStart_ == 0)
        chainStart_ = chainPages_.emplace_back(file_.Allocate());
    std::string_view rest = unwritten_;
    for (; rest.size() > kPieceSize; rest.remove_prefix(kPieceSize))
        WritePiece(rest.substr(0, kPieceSize), false);
    unwritten_.erase(0, unwritten_.size() - rest.size());
}

void TLongValues::End(std::string& row, size_t& spareBytes) {
    if (chainStart_ != 0) {
        WritePiece(unwritten_, true);
        row += Pack(U32(size_), chainStart_ << 8, U32(0));
    } else if (size_ <= std::min(kMaxSizeInRow, spareBytes)) {
        row.append(Pack(U32(size_) | kInRowFlag, U32(0), U32(0))).append(unwritten_);
        spareBytes -= size_;
    } else {
        row += Pack(U32(size_) | kOnePieceFlag, sharedPages_.Add(unwritten_), U32(0));
    }
    unwritten_.clear();
    chainStart_ = 0;
    size_ = 0;
}

void TLongValues::WritePiece(std::string_view bytes, bool isLast) {
    TRowPages page(file_, kOwner, chainPages_.back());
    const TRowPointer next = isLast ? 0 : chainPages_.emplace_back(file_.Allocate()) << 8;
    page.Add(std::string(Pack(next)).append(bytes));
    page.EndPage();
}

TPageList TLongValues::Pages() const {
    TPageList pages = sharedPages_.Pages();
    pages.insert(pages.end(), chainPages_.begin(), chainPages_.end());
    return pages;
}

}  // namespace jet
