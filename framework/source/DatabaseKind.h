#pragma once

// The server behind a source database, which decides its SQL dialect.
enum class TDatabaseKind {
    Unknown = 0,
    MSSQL = 1,
    MSAccess = 2,
    Oracle = 3,
    InterBase = 4,
    MySQL = 5,
    PostgreSQL = 6,
    DB2 = 9,
    Firebird = 10,
};
