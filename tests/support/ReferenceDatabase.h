#pragma once

#include <optional>

#include <QStringList>

struct sqlite3;

// An SQLite database in memory, on which a test compares what two texts of a query mean.
class TReferenceDatabase {
public:
    TReferenceDatabase();
    ~TReferenceDatabase();
    TReferenceDatabase(const TReferenceDatabase&) = delete;
    TReferenceDatabase& operator=(const TReferenceDatabase&) = delete;

    // Each row as its values joined by "|", with NULL spelled out, in the order SQLite gives; nothing when SQLite
    // refuses the statement.
    std::optional<QStringList> Rows(const QString& sql) const;
    QString Error() const;

private:
    sqlite3* database_ = nullptr;
};
