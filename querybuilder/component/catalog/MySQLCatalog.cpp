/*
 * Lists the databases, tables and foreign keys of a MySQL server with plain SQL, and offers the
 * functions for it through kMySQLCatalog. Loading objects first settles on a database: the one
 * asked for, else the container's default, else the session's current one; when none is known it
 * goes through the whole list of databases. The server's version then decides whether tables come
 * from information_schema or from SHOW TABLES. Relations skip the version and depend just on
 * access to key_column_usage.
 */
#include <QRegularExpression>

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// Versions are numbers of the form major * 10000 + minor * 100 + patch, as MySQLParseServerVersion
// builds them, so this is 5.0.0.
constexpr int kFirstWithInformationSchema = 50000;

// A row describes a column of the child, and names the key's column as the referenced one.
constexpr const char* kRelationsQuery = R"(
    select cast(kcu.REFERENCED_TABLE_SCHEMA as char(255)) as PK_TABLE_DATABASE,
           cast(kcu.REFERENCED_TABLE_NAME as char(255)) as PK_TABLE_NAME,
           cast(kcu.REFERENCED_COLUMN_NAME as char(255)) as PK_FIELD_NAME,
           cast(kcu.TABLE_SCHEMA as char(255)) as FK_TABLE_DATABASE,
           cast(kcu.TABLE_NAME as char(255)) as FK_TABLE_NAME,
           cast(kcu.COLUMN_NAME as char(255)) as FK_FIELD_NAME,
           kcu.ORDINAL_POSITION as ORDINAL
    from INFORMATION_SCHEMA.KEY_COLUMN_USAGE kcu
    where kcu.REFERENCED_TABLE_NAME is not null%s
    order by FK_TABLE_DATABASE, FK_TABLE_NAME, kcu.CONSTRAINT_NAME, ORDINAL)";

// What a backslash in a literal means depends on the session's SQL mode; hexadecimal means the same in all.
QString NameLiteral(const TSQLQualifiedName& name) {
    // The unquoted name is needed because it is compared with a value of table_schema, not used as
    // an identifier. A name a\b becomes _utf8 x'615c62', while a name with no backslash becomes an
    // ordinary quoted string.
    const QString text = name.GetUnquotedSQL();
    return text.contains('\\') ? Format("_utf8 x'%s'", QString(text.toUtf8().toHex())) : QuoteWideText(text);
}

// Loads the tables of one database. load.Database must be set, as both branches dereference it.
bool FetchTables(const TLoad& load) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    if (MySQLGetServerVersion(load.Context.MetadataProvider()) >= kFirstWithInformationSchema &&
        load.Context.IsObjectAccessible("information_schema.tables")) {
        // The name goes in as a string here, whereas SHOW TABLES below takes it as an identifier
        // in the server's own quoting.
        fetcher.SQL = "select table_name,table_type from information_schema.tables where table_schema = " +
                      NameLiteral(*load.Database);
        UseStandardTypes(fetcher);
        return load.Fetch(fetcher);
    }
    fetcher.SQL = "show tables from " + load.Database->GetServerSQL();
    // SHOW TABLES as written returns names without a type, so one kind is set for the whole
    // result.
    fetcher.ObjectClass = TvqMetadataKind::Table;
    // The query has to be opened before the fetch, because the name of its column is known only
    // from the result.
    if (!Open(fetcher) || fetcher.DataSet()->Columns().empty())
        return false;
    // The column is named after the database.
    fetcher.NameColumn = fetcher.DataSet()->Columns().front().Name;
    fetcher.FetchObjects(load.Container, load.Filter, load.Database);
    return true;
}

}  // namespace

// The entries for schemas stay unset, since in MySQL a schema and a database are the same thing.
const TvqServerCatalog kMySQLCatalog{.IsSupportConnectedServer = MySQLIsSupportConnectedServer,
                                     .GetDefaultDatabaseName = MySQLGetDefaultDatabaseName,
                                     .GetDatabasesList = MySQLGetDatabasesList,
                                     .LoadMetadataObjects = MySQLLoadMetadataObjects,
                                     .LoadMetadataRelations = MySQLLoadMetadataRelations};

TvqServerProbe MySQLIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, "select DATABASE(), VERSION(), SCHEMA()", TvqServerProbe::ThisServer);
}

// Turns "5.7.44-log" into 5 * 10000 + 7 * 10 * 100 + 44 = 57044. Throws if the text has no digit
// at all.
int MySQLParseServerVersion(const QString& text) {
    // The second and third groups may match nothing, so "8" is accepted and gives 80000.
    static const QRegularExpression kNumbers("([0-9]+)[^0-9]*([0-9]*)[^0-9]*([0-9]*)");
    const QRegularExpressionMatch numbers = kNumbers.match(text);
    if (!numbers.hasMatch())
        throw Exception(text + " is invalid version value");
    // A single digit counts as tens.
    const auto twoDigits = [&](int part) {
        // A missing part has length 0 and reads as 0. toUShort also gives 0 for a part above
        // 65535.
        return numbers.captured(part).toUShort() * (numbers.capturedLength(part) == 1 ? 10 : 1);
    };
    return numbers.captured(1).toUShort() * 10000 + twoDigits(2) * 100 + twoDigits(3);
}

// Gives 0 when no SQL can be run and 30000 when the version text can't be parsed. Both lie below
// kFirstWithInformationSchema, so FetchTables falls back to SHOW TABLES.
int MySQLGetServerVersion(TvqBaseMetadataProvider* provider) {
    if (!CanExecSQL(provider))
        return 0;
    const QString text = ValueAt(*provider->OpenSQL("select version()")).value_or("");
    int version = 30000;
    // The assignment happens only if the parser returns; when it throws, as it does for an empty
    // text, version keeps its 30000. OpenSQL stands outside this guard, so its exceptions reach
    // the caller.
    IgnoreErrors([&] { version = MySQLParseServerVersion(text); });
    return version;
}

std::unique_ptr<TSQLQualifiedName> MySQLGetDefaultDatabaseName(TvqBaseSQLContext& context) {
    return QueryDatabaseName(context, "select DATABASE()");
}

bool MySQLGetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    return FetchDatabases(context, "show databases", "DATABASE", names);
}

bool MySQLLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                              const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!context.CanExecSQL())
        return false;
    // The default can still be empty after this, since DATABASE() is NULL in a session that has
    // selected none.
    if (IsQualifiedNameEmpty(&container.DefaultDatabase()))
        container.SetDefaultDatabase(MySQLGetDefaultDatabaseName(context).get());
    if (IsQualifiedNameEmpty(database))
        database = &container.DefaultDatabase();
    if (!IsQualifiedNameEmpty(database))
        return FetchTables({context, container, filter, database});

    // Reached only if neither the caller, the container nor the session names a database.
    TSQLQualifiedNamesList databases(context);
    MySQLGetDatabasesList(context, databases);
    bool loaded = false;
    // The |= calls FetchTables for the remaining databases even after one has succeeded or failed.
    // The result is true if at least one loaded, and false for an empty list.
    for (const auto& each : databases)
        loaded |= FetchTables({context, container, filter, each.get()});
    return loaded;
}

bool MySQLLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!context.IsObjectAccessible("information_schema.key_column_usage"))
        return false;
    // Owns the session's database name for the rest of the function, as wanted merely points to
    // it. It stays null when the caller has named a database.
    const auto current = IsQualifiedNameEmpty(database) ? MySQLGetDefaultDatabaseName(context) : nullptr;
    const TSQLQualifiedName* wanted = current ? current.get() : database;
    // The text starts with " and" because it continues the where clause of kRelationsQuery.
    // Without a known database it is empty, and the keys of all visible databases are read.
    const QString condition =
        IsQualifiedNameEmpty(wanted) ? QString() : " and kcu.TABLE_SCHEMA = " + NameLiteral(*wanted);
    return FetchRelations({context, container, filter, database}, Format(kRelationsQuery, condition));
}
