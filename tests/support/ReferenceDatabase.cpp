/*
 * Runs SQL on a private in-memory SQLite database and turns the result rows into comparable texts.
 */
#include "tests/support/ReferenceDatabase.h"

#include <sqlite3.h>

TReferenceDatabase::TReferenceDatabase() {
    sqlite3_open(":memory:", &database_);
}

TReferenceDatabase::~TReferenceDatabase() {
    sqlite3_close(database_);
}

std::optional<QStringList> TReferenceDatabase::Rows(const QString& sql) const {
    QStringList rows;
    // SQLite calls this once per row; returning 0 lets it go on. The values 1 and NULL give
    // "1|null|".
    const auto addRow = [](void* list, int count, char** values, char**) {
        QString& row = static_cast<QStringList*>(list)->emplace_back();
        for (int i = 0; i < count; ++i)
            row += QString(values[i] ? values[i] : "null") + "|";
        return 0;
    };
    const bool done = sqlite3_exec(database_, sql.toUtf8().constData(), addRow, &rows, nullptr) == SQLITE_OK;
    // Rows gathered before an error are dropped.
    return done ? std::optional(rows) : std::nullopt;
}

QString TReferenceDatabase::Error() const {
    return QString::fromUtf8(sqlite3_errmsg(database_));
}
