/*
 * Keeps the tables of one database file and the pages that they take. A new file begins with a
 * header and empty fixed pages, an existing one with its copied content. AddTable appends complete
 * tables and undoes its pages on failure. The catalog is kept in memory until Finish writes it, so
 * the file is no usable database before that.
 */
#include "writers/flat/mdb/Database.h"

#include <algorithm>

#include <QDate>
#include <QScopeGuard>

#include "framework/CoreDataWriter.h"
#include "framework/SealedFile.h"
#include "platform/system/LocalTime.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "writers/flat/mdb/Header.h"

namespace jet {

namespace {

// More than the largest catalog and the global map take.
constexpr TPageNumber kPagesForFinishing = 2048;

// Counts days from 30 December 1899 in local time, with the time of day as a fraction: noon on 1
// January 1900 is 2.5.
double Now() {
    const std::tm now = LocalTimeNow();
    const int seconds = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday))) +
           seconds / 86'400.0;
}

TDatabaseContent BeginNewDatabase(TOutputFile& out) {
    TDatabaseContent content{.HeaderPage = HeaderPage(Now()), .Used = std::vector(kFixedPages, true)};
    out.Write(content.HeaderPage);
    // Reserves the places of the fixed pages, which Finish fills in, so that tables begin behind
    // them.
    out.Write(std::string((kFixedPages - 1) * kPageSize, '\0'));
    return content;
}

}  // namespace

TDatabase::TDatabase(TOutputFile& out, bool keepExisting)
    : out_(out),
      content_(keepExisting ? CopyExistingDatabase(out) : BeginNewDatabase(out)),
      file_(out, std::move(content_.Used)) {}

void TDatabase::CheckNewTable(const QString& name) const {
    const std::optional<std::string> key = TextKey(name);
    if (!key) {
        throw EDataWriterError(
            Format("The table name '%s' has characters other than those of Western European languages. Choose another.",
                   name));
    }
    if (IsSystemTable(*key))
        throw EDataWriterError(Format("The table name '%s' is reserved by MS Access. Choose another.", name));
    // A table that replaces one of the same name needs no further place in the catalog.
    if (!HasTable(name) && !FitsCatalog(content_.Tables, *key))
        throw EDataWriterError("The database cannot take any more tables.");
}

bool TDatabase::HasTable(const QString& name) const {
    // Throws for a name without a key, so CheckNewTable has to come first.
    return std::ranges::count(content_.Tables, TextKey(name).value(), &TCatalogEntry::Key) > 0;
}

void TDatabase::AddTable(const QString& name, std::vector<TField> fields,
                         const std::function<void(TTableWriter&)>& writeRows) {
    const TPageNumber countBefore = file_.Count();
    // Takes back the pages of the new table if writing its rows, finishing it or the size check
    // raises.
    auto rollback = qScopeGuard([&] { file_.Rollback(countBefore); });
    const TPageNumber definition = file_.Allocate();
    TTableWriter table(file_, {definition, std::move(fields)});
    writeRows(table);
    TRowPages maps(file_, 0);
    table.Finish(maps);
    maps.EndPage();
    // Keeps room for what Finish adds. A file that is already past this limit can still take a
    // table, provided that it does not grow.
    if (file_.Count() > std::max(countBefore, kMaxPages - kPagesForFinishing))
        throw EDataWriterError(kFileTooLarge);
    rollback.dismiss();

    const std::string key = TextKey(name).value();
    // The old table goes only when the new one is complete, so a failed replacement leaves it as
    // it was.
    if (const auto old = std::ranges::find(content_.Tables, key, &TCatalogEntry::Key); old != content_.Tables.end()) {
        file_.Free(old->Pages);
        content_.Tables.erase(old);
    }
    content_.Tables.push_back({definition, name, key, Now(), file_.TakeAllocated()});
}

void TDatabase::Finish() {
    // The catalog comes first because it still takes pages, which the global map has to show. The
    // seal comes last, when the content is final.
    WriteCatalog(file_, content_.HeaderPage, content_.Tables, Now());
    file_.WipeFreePages();
    WriteGlobalMap(file_);
    SealFile(out_, kSealOffset);
}

}  // namespace jet
