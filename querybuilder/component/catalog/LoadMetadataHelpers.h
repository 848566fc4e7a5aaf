#pragma once

#include "querybuilder/ast/SyntaxProvider.h"

// The catalog routines of every server family. They run their SQL through the context's metadata provider.
// False or null means that the request was not handled: no SQL can run, or the catalog cannot be read. An error that
// comes up while rows are being read reaches the caller. A probe never raises.

using TvqProbeRoutine = TvqServerProbe(TvqBaseMetadataProvider* provider);
using TvqDefaultDatabaseRoutine = std::unique_ptr<TSQLQualifiedName>(TvqBaseSQLContext& context);
using TvqDefaultSchemasRoutine = bool(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names);
using TvqDatabasesRoutine = bool(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names);
using TvqSchemasRoutine = bool(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                               const TSQLQualifiedName* database);
using TvqLoadRoutine = bool(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                            const TvqMetadataFilter* filter, const TSQLQualifiedName* database);

// The routines of one family; null where it has none.
struct TvqServerCatalog {
    TvqProbeRoutine* IsSupportConnectedServer = nullptr;
    TvqDefaultDatabaseRoutine* GetDefaultDatabaseName = nullptr;
    TvqDefaultSchemasRoutine* GetDefaultSchemaNames = nullptr;
    TvqDatabasesRoutine* GetDatabasesList = nullptr;
    TvqSchemasRoutine* GetSchemasList = nullptr;
    TvqLoadRoutine* LoadMetadataObjects = nullptr;
    TvqLoadRoutine* LoadMetadataRelations = nullptr;
};

inline constexpr TvqServerCatalog kNoCatalog;
extern const TvqServerCatalog kSQL92Catalog, kMSSQLCatalog, kMSAccessCatalog, kMySQLCatalog, kOracleCatalog,
    kPostgreSQLCatalog, kDB2Catalog, kInterbaseCatalog, kFirebirdCatalog, kSybaseCatalog, kInformixCatalog,
    kSQLiteCatalog;

TvqDefaultDatabaseRoutine SQL92GetDefaultDatabaseName;
TvqLoadRoutine SQL92LoadMetadataObjects, SQL92LoadMetadataRelations;

TvqProbeRoutine MSSQLIsSupportConnectedServer;
TvqDefaultDatabaseRoutine MSSQLGetDefaultDatabaseName;
TvqDefaultSchemasRoutine MSSQLGetDefaultSchemaNames;
TvqDatabasesRoutine MSSQLGetDatabasesList;
TvqSchemasRoutine MSSQLGetSchemasList;
TvqLoadRoutine MSSQLLoadMetadataObjects, MSSQLLoadMetadataRelations;
// From 7 to 10; 9 when the server does not tell.
int MSSQLGetServerMajorVersion(TvqBaseMetadataProvider* provider);

TvqProbeRoutine MSAccessIsSupportConnectedServer;

TvqProbeRoutine MySQLIsSupportConnectedServer;
TvqDefaultDatabaseRoutine MySQLGetDefaultDatabaseName;
TvqDatabasesRoutine MySQLGetDatabasesList;
TvqLoadRoutine MySQLLoadMetadataObjects, MySQLLoadMetadataRelations;
// "5.0.45-log" gives 50045, "5.1.9" gives 51090. A text without digits raises.
int MySQLParseServerVersion(const QString& text);
// 0 when no SQL can run, 30000 when the answer is no version. A failing query raises.
int MySQLGetServerVersion(TvqBaseMetadataProvider* provider);

TvqProbeRoutine OracleIsSupportConnectedServer;
TvqDefaultSchemasRoutine OracleGetDefaultSchemaNames;
TvqSchemasRoutine OracleGetSchemasList;
TvqLoadRoutine OracleLoadMetadataObjects, OracleLoadMetadataRelations;

TvqProbeRoutine PostgreSQLIsSupportConnectedServer;
TvqDefaultDatabaseRoutine PostgreSQLGetDefaultDatabaseName;
TvqDefaultSchemasRoutine PostgreSQLGetDefaultSchemaNames;
TvqSchemasRoutine PostgreSQLGetSchemasList;
TvqLoadRoutine PostgreSQLLoadMetadataObjects, PostgreSQLLoadMetadataRelations;

TvqProbeRoutine DB2IsSupportConnectedServer;
TvqDefaultDatabaseRoutine DB2GetDefaultDatabaseName;
TvqDefaultSchemasRoutine DB2GetDefaultSchemaNames;
TvqSchemasRoutine DB2GetSchemasList;
TvqLoadRoutine DB2LoadMetadataObjects, DB2LoadMetadataRelations;

TvqProbeRoutine InterbaseIsSupportConnectedServer, FirebirdIsSupportConnectedServer;
TvqLoadRoutine InterbaseLoadMetadataObjects, InterbaseLoadMetadataRelations;
inline constexpr TvqLoadRoutine& FirebirdLoadMetadataObjects = InterbaseLoadMetadataObjects;
inline constexpr TvqLoadRoutine& FirebirdLoadMetadataRelations = InterbaseLoadMetadataRelations;

TvqProbeRoutine SybaseIsSupportConnectedServer;
TvqDefaultDatabaseRoutine SybaseGetDefaultDatabaseName;
TvqDefaultSchemasRoutine SybaseGetDefaultSchemaNames;
TvqDatabasesRoutine SybaseGetDatabasesList;
TvqLoadRoutine SybaseLoadMetadataObjects, SybaseLoadMetadataRelations;

TvqProbeRoutine InformixIsSupportConnectedServer;
TvqLoadRoutine InformixLoadMetadataObjects, InformixLoadMetadataRelations;

TvqProbeRoutine SQLiteIsSupportConnectedServer;
TvqLoadRoutine SQLiteLoadMetadataObjects, SQLiteLoadMetadataRelations;
