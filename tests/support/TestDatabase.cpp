/*
 * Builds SQLite files from scripts, connects the embedded database to them and reads rows back as
 * text.
 */
#include "tests/support/TestDatabase.h"

#include <sqlite3.h>

void RunSqlScript(const QString& fileName, const QString& script) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open(fileName.toUtf8().constData(), &handle);
    // SQLite usually gives a handle even when opening fails. It must be closed, but not before its
    // message has been copied into the exception.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(handle, sqlite3_close);
    // Neither setting suits data that must survive a crash; they spare the script waits for the
    // disk.
    const QByteArray sql = "pragma synchronous = off; pragma journal_mode = memory;" + script.toUtf8();
    if (opened != SQLITE_OK || sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EDatabaseError(sqlite3_errmsg(handle));
}

QString SampleScript() {
    return QString::fromUtf8(ReadFile(SourcePath("sample/shop.sql")));
}

TTestDatabase::TTestDatabase(const QString& script, const QString& schema) {
    SetDatabaseName(folder_ / (schema + ".sqlite"));
    // The script runs before Connect, so the lists loaded below already see its tables and views.
    RunSqlScript(GetDatabaseName(), script);
    Connect();
    Tables.RefreshQuiet();
    Views.RefreshQuiet();
}

QStringList SelectRows(TCoreDatabase& database, const QString& sql) {
    QStringList rows;
    const auto query = database.CreateQuery(sql);
    for (query->Open(); !query->Eof(); query->Next()) {
        QStringList values;
        for (const TValue& value : query->Row())
            values << (value.IsNull() ? "NULL" : AsString(value));
        rows << values.join(u'|');
    }
    return rows;
}
