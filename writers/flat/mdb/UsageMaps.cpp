/*
 * Encodes sets of pages as map rows of a fixed size. UsageMap picks the form: one bitmap inside
 * the row if the pages lie close together, otherwise pointers to bitmap pages that it allocates
 * and writes. The global map does the same for the free pages, where allocating bitmap pages
 * changes the very set being described.
 */
#include "writers/flat/mdb/UsageMaps.h"

#include <algorithm>
#include <map>

namespace jet {

namespace {

constexpr size_t kInlineBitmapOffset = 5;
// 64 bytes of bitmap, thus 512 pages.
constexpr TPageNumber kPagesInline = 8 * (kMapSize - kInlineBitmapOffset);

// By the number of the range of pages that each covers.
using TBitmapPages = std::map<U32, TPageNumber>;

// Each member must lie within the 512 pages from first on, or its bit would fall outside the row.
std::string InlineMap(TPageNumber first, const TPageList& members) {
    std::string map(kMapSize, '\0');
    PutAt(map, 0, Pack(TMapForm::Inline, first));
    for (const TPageNumber page : members)
        SetBit(map, kInlineBitmapOffset, page - first);
    return map;
}

std::string MapByReference(TPageFile& file, const TBitmapPages& bitmapPages, const TPageList& members) {
    std::string map(kMapSize, '\0');
    PutAt(map, 0, Pack(TMapForm::ByReference));
    for (const auto& [range, bitmapPage] : bitmapPages) {
        std::string bitmap = NewPage(TPageType::Bitmap);
        for (const TPageNumber page : members) {
            if (page / kPagesABitmapPage == range)
                SetBit(bitmap, kBitmapPageHeaderSize, page % kPagesABitmapPage);
        }
        file.Write(bitmapPage, bitmap);
        // The range is also the pointer's position, and ranges without a bitmap page keep 0. At
        // kMaxPages the highest range is 16, whose pointer fills bytes 65 to 68, the last of the
        // row.
        PutAt(map, 1 + 4 * range, Pack(bitmapPage));
    }
    return map;
}

// The pages beyond the end of the file count as free.
TPageList FreePagesBelow(const TPageFile& file, size_t end) {
    TPageList pages;
    for (TPageNumber page = 0; page < end; ++page) {
        if (!file.IsUsed(page))
            pages.push_back(page);
    }
    return pages;
}

std::string GlobalMap(TPageFile& file) {
    if (file.Count() <= kPagesInline)
        return InlineMap(0, FreePagesBelow(file, kPagesInline));
    TBitmapPages bitmapPages;
    // Count is read anew each time, because Allocate may lengthen the file into a further range.
    // The free pages are listed only afterwards, so the bitmap pages themselves count as used.
    for (U32 range = 0; range * kPagesABitmapPage < file.Count(); ++range)
        bitmapPages[range] = file.Allocate();
    return MapByReference(file, bitmapPages, FreePagesBelow(file, bitmapPages.size() * kPagesABitmapPage));
}

}  // namespace

std::string UsageMap(TPageFile& file, const TPageList& members) {
    if (members.empty())
        return InlineMap(0, members);
    const auto [lowest, highest] = std::ranges::minmax(members);
    // Pages 1003 to 1500 start at 1000 and span less than 512, so they stay inline, with bit 3 for
    // page 1003.
    if (const TPageNumber first = highest < kPagesInline ? 0 : lowest - lowest % 8; highest - first < kPagesInline)
        return InlineMap(first, members);

    TBitmapPages bitmapPages;
    for (const TPageNumber page : members) {
        if (!bitmapPages.contains(page / kPagesABitmapPage))
            bitmapPages[page / kPagesABitmapPage] = file.Allocate();
    }
    return MapByReference(file, bitmapPages, members);
}

// The map of free pages is row 0 and an empty map is row 1.
void WriteGlobalMap(TPageFile& file) {
    TRowPages page(file, kGlobalMapPage, kGlobalMapPage);
    page.Add(GlobalMap(file));
    page.Add(UsageMap(file, {}));
    page.EndPage();
}

}  // namespace jet
