#pragma once

#include <utility>
#include <vector>

#include "platform/system/Bytes.h"

class TOutputFile;

// Jet 4, the format of an MS Access .mdb file: a sequence of pages.
namespace jet {

using TPageNumber = U32;
using TPageList = std::vector<TPageNumber>;
// The page number times 256 plus the row's slot.
using TRowPointer = U32;

constexpr size_t kPageSize = 4096;
constexpr TPageNumber kMaxPages = 524'288;
constexpr const char* kFileTooLarge = "An MS Access database cannot be larger than 2 GB.";

enum class TPageType : U16 {
    Rows = 0x0101,
    Definition = 0x0102,
    IndexNode = 0x0103,
    IndexLeaf = 0x0104,
    Bitmap = 0x0105,
};

// Zeros behind the type.
std::string NewPage(TPageType type);

inline void SetBit(std::string& bytes, size_t bitmapOffset, size_t bit) {
    bytes[bitmapOffset + bit / 8] |= static_cast<char>(1 << bit % 8);
}

// The pages of the file that is being written, and which of them are free.
class TPageFile {
public:
    // With a flag for each page that the file has already.
    TPageFile(TOutputFile& out, std::vector<bool> used) : out_(out), used_(std::move(used)) {}

    TPageNumber Count() const { return U32(used_.size()); }
    bool IsUsed(TPageNumber page) const { return page < Count() && used_[page]; }

    // The lowest free page, or else a new one. Readers scan a table by rising page numbers, so this keeps its order.
    TPageNumber Allocate();
    void Write(TPageNumber page, std::string_view content);
    void Free(const TPageList& pages);

    // The pages allocated since the last call.
    TPageList TakeAllocated() { return std::exchange(allocated_, {}); }
    // Frees those, and cuts the file back to that many pages.
    void Rollback(TPageNumber count);
    // Cuts the free pages off the end and zeroes the others, so that nothing stays of a dropped or failed table.
    void WipeFreePages();

private:
    void CutTo(TPageNumber count);

    TOutputFile& out_;
    std::vector<bool> used_;
    TPageNumber firstCandidate_ = 0;
    TPageList allocated_;
};

// Packs rows into pages: those of a table, long values, or usage maps.
class TRowPages {
public:
    static constexpr size_t kSlotsOffset = 14;

    // Without a first page it allocates that too.
    TRowPages(TPageFile& file, U32 owner, TPageNumber firstPage = 0) : file_(file), owner_(owner), next_(firstPage) {}

    TRowPointer Add(std::string_view row);
    // Writes the page at hand; a further row would begin the next.
    void EndPage();

    const TPageList& Pages() const { return pages_; }
    // The last page, when more rows fit into it.
    TPageList PagesWithRoom() const;

private:
    size_t Room() const { return rowsStart_ - kSlotsOffset - 2 * rowCount_; }

    TPageFile& file_;
    U32 owner_;
    TPageNumber next_;
    TPageList pages_;
    std::string page_;  // empty between pages
    size_t rowCount_ = 0;
    size_t rowsStart_ = kPageSize;
};

}  // namespace jet
