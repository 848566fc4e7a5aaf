#pragma once

#include "writers/flat/mdb/Catalog.h"
#include "writers/flat/mdb/UsageMaps.h"

class TOutputFile;

namespace jet {

// Amid the unused bytes of a page that never fills up.
constexpr int64_t kSealOffset = kGlobalMapPage * kPageSize + kPageSize / 2;

// What a database holds before we add to it.
struct TDatabaseContent {
    std::string HeaderPage;
    std::vector<TCatalogEntry> Tables;
    // For each page. What the catalog took counts as free.
    std::vector<bool> Used;
};

// Copies the database that the empty output replaces, which we wrote, into it. Raises for any other file.
TDatabaseContent CopyExistingDatabase(TOutputFile& out);

}  // namespace jet
