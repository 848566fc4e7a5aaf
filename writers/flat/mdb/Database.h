#pragma once

#include <functional>

#include "writers/flat/mdb/ExistingDatabase.h"
#include "writers/flat/mdb/TableWriter.h"

namespace jet {

// An .mdb file that is being written. Tables go only to free and new pages and the catalog follows at the end, so a
// table that fails has changed nothing.
class TDatabase {
public:
    // Starts from nothing, or from a copy of the file that the output is to replace.
    TDatabase(TOutputFile& out, bool keepExisting);

    // Raises when no table can have that name, or there is no room for another.
    void CheckNewTable(const QString& name) const;
    bool HasTable(const QString& name) const;
    // Replaces a table of that name, but only once the new one is complete.
    void AddTable(const QString& name, std::vector<TField> fields, const std::function<void(TTableWriter&)>& writeRows);

    void Finish();

private:
    TOutputFile& out_;
    TDatabaseContent content_;
    TPageFile file_;
};

}  // namespace jet
