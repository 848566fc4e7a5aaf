#pragma once

#include <atomic>

#include "platform/db/Connection.h"

struct sqlite3;

// Sets SQLite up for sessions in many threads: in main, before anything opens a database of SQLite's, the embedded
// source or another. A connection made without it raises. Raises where SQLite has already started.
void StartEmbeddedSource();

// An SQLite file, opened read-only, that stands in for an Oracle server. It is one schema, named after the file, and
// has DUAL and as much of ALL_TABLES, ALL_VIEWS and ALL_TAB_COLUMNS as the program reads.
class TEmbeddedConnection : public TConnection {
public:
    explicit TEmbeddedConnection(const QString& fileName);

    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override;
    void Interrupt() override { *interrupted_ = true; }
    // A file opened once more, which readers share.
    bool HasCheapSessions() const override { return true; }

private:
    std::shared_ptr<std::atomic<bool>> interrupted_ = std::make_shared<std::atomic<bool>>();
    std::shared_ptr<sqlite3> database_;
};
