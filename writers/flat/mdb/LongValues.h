#pragma once

#include "writers/flat/mdb/Pages.h"

namespace jet {

// The values of one Ole or Memo field. A very short one follows its header in the row, one that fits a page shares that
// with others, and a longer one is a chain of pages.
class TLongValues {
public:
    static constexpr size_t kMaxSize = (1 << 30) - 1;

    explicit TLongValues(TPageFile& file);

    // Of the value at hand.
    size_t Size() const { return size_; }
    void Append(std::string_view bytes);
    // Ends the value at hand and adds to the row what stands there for it, taking the bytes beyond the header from
    // those that the row can spare.
    void End(std::string& row, size_t& spareBytes);

    void Finish() { sharedPages_.EndPage(); }
    TPageList Pages() const;
    TPageList PagesWithRoom() const { return sharedPages_.PagesWithRoom(); }

private:
    void WritePiece(std::string_view bytes, bool isLast);

    TPageFile& file_;
    TRowPages sharedPages_;
    TPageList chainPages_;
    TPageNumber chainStart_ = 0;  // 0 while the value at hand is no chain
    std::string unwritten_;
    size_t size_ = 0;
};

}  // namespace jet
