#include "writers/flat/mdb/Pages.h"

#include <algorithm>

#include "framework/CoreDataWriter.h"
#include "platform/system/OutputFile.h"

namespace jet {

namespace {

constexpr std::array<char, kPageSize> kZeros{};
constexpr std::string_view kBlankPage(kZeros.data(), kZeros.size());
constexpr size_t kMaxRowsAPage = 255;

int64_t OffsetOf(TPageNumber page) {
    return static_cast<int64_t>(page * kPageSize);
}

}  // namespace

std::string NewPage(TPageType type) {
    std::string page(kPageSize, '\0');
    PutAt(page, 0, Pack(type));
    return page;
}

TPageNumber TPageFile::Allocate() {
    while (IsUsed(firstCandidate_))
        ++firstCandidate_;
    if (firstCandidate_ == Count()) {
        if (Count() == kMaxPages)
            throw EDataWriterError(kFileTooLarge);
        out_.Write(kBlankPage);
        used_.push_back(false);
    }
    used_[firstCandidate_] = true;
    return allocated_.emplace_back(firstCandidate_);
}

void TPageFile::Write(TPageNumber page, std::string_view content) {
    out_.WriteAt(OffsetOf(page), content);
}

void TPageFile::Free(const TPageList& pages) {
    for (const TPageNumber page : pages) {
        used_[page] = false;
        firstCandidate_ = std::min(firstCandidate_, page);
    }
}

void TPageFile::Rollback(TPageNumber count) {
    Free(TakeAllocated());
    CutTo(count);
}

void TPageFile::WipeFreePages() {
    TPageNumber count = Count();
    while (!used_[count - 1])
        --count;
    CutTo(count);
    for (TPageNumber page = 0; page < count; ++page) {
        if (!used_[page])
            Write(page, kBlankPage);
    }
}

void TPageFile::CutTo(TPageNumber count) {
    used_.resize(count);
    firstCandidate_ = std::min(firstCandidate_, count);
    out_.Truncate(OffsetOf(count));
}

TRowPointer TRowPages::Add(std::string_view row) {
    if (row.size() + 2 > Room() || rowCount_ == kMaxRowsAPage)
        EndPage();
    if (page_.empty()) {
        pages_.push_back(next_ ? std::exchange(next_, 0) : file_.Allocate());
        page_.assign(kPageSize, '\0');
        rowCount_ = 0;
        rowsStart_ = kPageSize;
    }
    rowsStart_ -= row.size();
    PutAt(page_, rowsStart_, row);
    PutAt(page_, kSlotsOffset + 2 * rowCount_, Pack(U16(rowsStart_)));
    return pages_.back() << 8 | U32(rowCount_++);
}

void TRowPages::EndPage() {
    if (page_.empty())
        return;
    PutAt(page_, 0, Pack(TPageType::Rows, U16(Room()), owner_, U32(0), U16(rowCount_)));
    file_.Write(pages_.back(), page_);
    page_.clear();
}

TPageList TRowPages::PagesWithRoom() const {
    constexpr size_t kUsefulRoom = 256;
    return !pages_.empty() && Room() > kUsefulRoom && rowCount_ < kMaxRowsAPage ? TPageList{pages_.back()}
                                                                                : TPageList();
}

}  // namespace jet
