#pragma once

#include <optional>
#include <span>

#include "writers/flat/mdb/Pages.h"

// The four system tables, which list the tables of a database and who may use them. We write them afresh for each file.
namespace jet {

// Of the system tables; the first is that of the rows of MSysObjects.
constexpr TPageNumber kSystemMapsPage = 6;
// The header, the global map, and the system tables' definitions, maps and index roots.
constexpr TPageNumber kFixedPages = 14;

// A table of the user's.
struct TCatalogEntry {
    TPageNumber Definition = 0;
    QString Name;
    // Its TextKey: two names with the same are the same name.
    std::string Key;
    double Created = 0;
    TPageList Pages;
};

bool IsSystemTable(std::string_view key);
// Whether the catalog can list these tables and one more.
bool FitsCatalog(std::span<const TCatalogEntry> tables, std::string_view newKey = {});
void WriteCatalog(TPageFile& file, std::string_view headerPage, std::span<const TCatalogEntry> tables, double now);

// From a row of MSysObjects that WriteCatalog made, without the pages. Nothing for a system object.
std::optional<TCatalogEntry> ReadCatalogEntry(std::string_view row);

}  // namespace jet
