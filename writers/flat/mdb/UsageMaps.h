#pragma once

#include "writers/flat/mdb/Pages.h"

// A usage map is a row that stands for a set of pages: as a bitmap of its own or, for pages that lie further apart, as
// a list of bitmap pages.
namespace jet {

constexpr TPageNumber kGlobalMapPage = 1;

enum class TMapForm : U8 { Inline = 0, ByReference = 1 };
constexpr size_t kMapSize = 69;
constexpr size_t kBitmapPageHeaderSize = 4;
constexpr TPageNumber kPagesABitmapPage = 8 * (kPageSize - kBitmapPageHeaderSize);

// Writes the bitmap pages that the map needs.
std::string UsageMap(TPageFile& file, const TPageList& members);

// The map of the free pages, which is therefore the last thing to write.
void WriteGlobalMap(TPageFile& file);

}  // namespace jet
