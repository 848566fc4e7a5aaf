#pragma once

#include <optional>

#include "writers/flat/mdb/Pages.h"

// Only the system tables have indexes, through which programs find our tables.
namespace jet {

struct TIndex {
    QString Name;
    std::vector<U16> Fields;
    U8 Flags;
    bool IsPrimary;
    TPageNumber Root;
    // Each a key and a row pointer.
    std::vector<std::string> Entries;

    void Add(std::string key, TRowPointer row) { Entries.push_back(key += Pack(BigEndian(row))); }
    size_t KeyCount() const;
};

// Keys sort as their bytes do.
std::string LongKey(U32 value);
// In the sort order "General", where case and the like make no difference. Nothing for a text with a character whose
// place in that order we do not know: one beyond Latin-1, or one that no table's name has.
std::optional<std::string> TextKey(const QString& text);

// Whether that many bytes of keys surely fit an index, which we build with no more than two levels.
bool FitsIndex(size_t keyCount, size_t totalSize, size_t largestSize);
// Gives all pages of the index.
TPageList WriteIndex(TPageFile& file, TPageNumber definitionPage, const TIndex& index);

}  // namespace jet
