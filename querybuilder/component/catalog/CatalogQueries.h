#pragma once

#include <functional>
#include <optional>

#include "querybuilder/ast/metadata/MetadataFetchers.h"
#include "querybuilder/component/catalog/LoadMetadataHelpers.h"

// What the catalog routines of all servers are made of.
namespace catalog {

bool CanExecSQL(const TvqBaseMetadataProvider* provider);
bool AreAccessible(const TvqBaseSQLContext& context, const QStringList& objects);

TvqServerProbe Probe(TvqBaseMetadataProvider* provider, const QString& sql,
                     const std::function<TvqServerProbe(const TDataSet&)>& judge);
// For a query that only one kind of server can run.
TvqServerProbe Probe(TvqBaseMetadataProvider* provider, const QString& sql, TvqServerProbe answer);
TvqServerProbe ThisServerIf(bool condition);

// Of the current row. None when there is no row, no such column, or NULL.
std::optional<QString> ValueAt(const TDataSet& rows, int column = 0);
// None also when the query fails.
std::optional<QString> QueryValue(TvqBaseMetadataProvider* provider, const QString& sql);

// A catalog spells a name exactly, so it is neither parsed nor folded.
std::unique_ptr<TastTokenIdentifier> CatalogName(TvqBaseSQLContext& context, const QString& text);
std::unique_ptr<TSQLQualifiedName> QueryDatabaseName(TvqBaseSQLContext& context, const QString& sql);
// The user's own schema, then that of the database's owner.
bool QueryUserAndDbo(TvqBaseSQLContext& context, const QString& userSQL, TSQLIdentifiersCollection& names);

// Whether the database's catalog must be reached through a prefix: the default database is known, and is another.
bool IsOtherDatabase(TvqBaseSQLContext& context, const TSQLQualifiedName* database,
                     TvqDefaultDatabaseRoutine& defaultName);
// "database." for such a database, else empty.
QString DatabasePrefix(TvqBaseSQLContext& context, const TSQLQualifiedName* database,
                       TvqDefaultDatabaseRoutine& defaultName);

// These answer false when the query does not open.
bool Open(TvqMetadataFetcher& fetcher);
bool FetchDatabases(TvqBaseSQLContext& context, const QString& sql, const QString& column,
                    TSQLQualifiedNamesList& names);
bool FetchSchemas(TvqBaseSQLContext& context, const QString& sql, const QString& column,
                  TSQLIdentifiersCollection& names);

// One request to fill a container, which may take several queries.
struct TLoad {
    bool Fetch(TvqMetadataObjectFetcherFromQuery& fetcher) const;

    TvqBaseSQLContext& Context;
    TvqMetadataContainer& Container;
    const TvqMetadataFilter* Filter;
    const TSQLQualifiedName* Database;
};

// The query gives a row for each pair of columns, those of one key together. Its columns are PK_ for the key's side and
// FK_ for the child's, followed by TABLE_NAME, FIELD_NAME and, where the server has them, SCHEMA_NAME and
// TABLE_DATABASE. ORDINAL or FOREIGN_KEY_ID tells two keys between the same tables apart.
bool FetchRelations(const TLoad& load, const QString& sql, bool trimValues = false);

// For a query with the columns TABLE_NAME and TABLE_TYPE, which holds "TABLE", "BASE TABLE", "VIEW" and the like.
void UseStandardTypes(TvqMetadataObjectFetcherFromQuery& fetcher);

bool FetchInformationSchemaRelations(const TLoad& load, const QString& prefix);

}  // namespace catalog
