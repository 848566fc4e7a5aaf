#pragma once

#include <map>

#include "writers/flat/mdb/Fields.h"
#include "writers/flat/mdb/Indexes.h"

namespace jet {

// The usage maps of a table or of a long field.
struct TMapPair {
    TRowPointer Owned;
    TRowPointer WithRoom;
};

// What the definition pages of a table say.
struct TTableDefinition {
    TPageNumber Page;  // the first of them, which is also the table's id
    std::vector<TField> Fields;
    bool IsSystem = false;
    std::vector<TIndex> Indexes;
    U32 RowCount = 0;
    TMapPair Maps{};
    std::map<size_t, TMapPair> LongFieldMaps;
    std::vector<TRowPointer> IndexMaps;
};

constexpr size_t kDefinitionPageHeaderSize = 8;

void WriteDefinition(TPageFile& file, const TTableDefinition& table);
// Where the usage maps of a table without indexes are, from its definition pages without their headers.
std::vector<TMapPair> ReadMapPairs(std::string_view definition);

}  // namespace jet
