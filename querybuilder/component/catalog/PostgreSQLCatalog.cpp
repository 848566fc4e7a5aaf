/*
 * Describes the one PostgreSQL database that the session is connected to, from the pg_catalog
 * tables. Objects and schemas are refused as soon as a database is named, while relations are also
 * loaded when the name is that of the current one. Tables and views come from a single query and
 * are told apart by their relkind. Foreign keys are unfolded from column arrays into one row for
 * each pair of columns.
 */
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// A derived table, since the filter's conditions go by the names of the result's columns.
constexpr const char* kObjectsQuery = R"(
    select * from (select ns.nspname as SCHEMANAME, c.relname as TABLENAME, c.relkind as TABLETYPE
                   from pg_catalog.pg_class c inner join pg_catalog.pg_namespace ns on c.relnamespace = ns.oid) q
    where (TABLETYPE = 'v' and %s) or (TABLETYPE = 'r' and %s))";

// A constraint belongs to the child. Its two arrays list the columns of both sides in pairs.
constexpr const char* kRelationsQuery = R"(
    select current_database() as PK_TABLE_DATABASE, kn.nspname as PK_SCHEMA_NAME, kt.relname as PK_TABLE_NAME,
           ka.attname as PK_FIELD_NAME,
           current_database() as FK_TABLE_DATABASE, fn.nspname as FK_SCHEMA_NAME, ft.relname as FK_TABLE_NAME,
           fa.attname as FK_FIELD_NAME, c.pair as ORDINAL
    from (select oid as id, conrelid, conkey, confrelid, confkey, generate_series(1, array_upper(conkey, 1)) as pair
          from pg_catalog.pg_constraint where contype = 'f') c
      inner join pg_catalog.pg_class kt on kt.oid = c.confrelid
      inner join pg_catalog.pg_namespace kn on kn.oid = kt.relnamespace
      inner join pg_catalog.pg_attribute ka on ka.attrelid = kt.oid and ka.attnum = c.confkey[c.pair]
      inner join pg_catalog.pg_class ft on ft.oid = c.conrelid
      inner join pg_catalog.pg_namespace fn on fn.oid = ft.relnamespace
      inner join pg_catalog.pg_attribute fa on fa.attrelid = ft.oid and fa.attnum = c.conkey[c.pair]
    order by c.id, c.pair)";

// Treats a row as a system object by the object's own name, so a pg_ table is recognized whatever
// schema it lies in.
class TvqPgSQLMetadataObjectFetcherFromQuery : public TvqMetadataObjectFetcherFromQuery {
public:
    using TvqMetadataObjectFetcherFromQuery::TvqMetadataObjectFetcherFromQuery;

protected:
    // The prefix is expected in small letters, which is how PostgreSQL folds names written without
    // quotes.
    bool IsSystem() const override { return Text(NameColumn).startsWith("pg_"); }
};

}  // namespace

// There is no entry for a list of databases, as a PostgreSQL session can query only the one it is
// connected to.
const TvqServerCatalog kPostgreSQLCatalog{.IsSupportConnectedServer = PostgreSQLIsSupportConnectedServer,
                                          .GetDefaultDatabaseName = PostgreSQLGetDefaultDatabaseName,
                                          .GetDefaultSchemaNames = PostgreSQLGetDefaultSchemaNames,
                                          .GetSchemasList = PostgreSQLGetSchemasList,
                                          .LoadMetadataObjects = PostgreSQLLoadMetadataObjects,
                                          .LoadMetadataRelations = PostgreSQLLoadMetadataRelations};

TvqServerProbe PostgreSQLIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    // version() starts with the product's name, and the cast to char(10) cuts it to exactly the
    // ten letters of "PostgreSQL", so a plain comparison is enough. The second column makes the
    // query fail on a server without pg_class, and its limit keeps the subquery to one value.
    return Probe(provider, "select cast(version() as char(10)), (select 1 from pg_catalog.pg_class limit 1) as t",
                 [](const TDataSet& rows) { return ThisServerIf(ValueAt(rows) == "PostgreSQL"); });
}

std::unique_ptr<TSQLQualifiedName> PostgreSQLGetDefaultDatabaseName(TvqBaseSQLContext& context) {
    // current_database() has PostgreSQL's own type name, which the cast turns into ordinary text.
    return QueryDatabaseName(context, "select cast(current_database() as varchar(255))");
}

bool PostgreSQLGetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    // The argument true includes schemas that are searched implicitly, such as pg_catalog. The
    // array is sent as one text, so "pg_catalog;public" is split into two names below.
    const auto path = QueryValue(context.MetadataProvider(),
                                 "select cast(array_to_string(current_schemas(true),';') as varchar(255))");
    // Without SkipEmptyParts an empty path would add one schema with an empty name.
    for (const QString& schema : path.value_or("").split(';', Qt::SkipEmptyParts))
        names.Add(CatalogName(context, schema));
    // An empty path still counts as an answer; false means that no value came back.
    return path.has_value();
}

bool PostgreSQLGetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                              const TSQLQualifiedName* database) {
    // The namespaces of another database can't be read from here, so a named database gives false
    // without a query.
    return IsQualifiedNameEmpty(database) &&
           FetchSchemas(context, "select nspname as name from pg_catalog.pg_namespace order by name", "name", names);
}

bool PostgreSQLLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                   const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Even the name of the current database is refused here, unlike in
    // PostgreSQLLoadMetadataRelations.
    if (!IsQualifiedNameEmpty(database) || !context.IsObjectAccessible("pg_catalog.pg_class"))
        return false;
    TvqPgSQLMetadataObjectFetcherFromQuery fetcher(context);
    // The order of the arguments follows the template, where the condition for 'v' precedes the
    // one for 'r'. If they were swapped, tables would be filtered by the rules for views and the
    // other way round.
    fetcher.SQL = Format(kObjectsQuery, kViewsFilterPlaceholder, kTablesFilterPlaceholder);
    fetcher.SchemaColumn = "SCHEMANAME";
    fetcher.NameColumn = "TABLENAME";
    fetcher.TypeColumn = "TABLETYPE";
    // The query lets through just 'v' and 'r', so naming the value for views is enough, and the
    // remaining rows are tables by ObjectClass.
    fetcher.ViewTypeValue = QStringList{"v"};
    fetcher.ObjectClass = TvqMetadataKind::Table;
    fetcher.SystemSchemas = QStringList{"pg_catalog", "information_schema"};
    return TLoad{context, container, filter, database}.Fetch(fetcher);
}

bool PostgreSQLLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                     const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The checks run from left to right, and the query is sent only if all of them pass. For a key
    // with conkey {2,3} and confkey {1,2} it numbers the pairs 1 and 2: child column 2 goes with
    // key column 1, then child column 3 with key column 2.
    return !IsOtherDatabase(context, database, PostgreSQLGetDefaultDatabaseName) &&
           AreAccessible(context,
                         {"INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS", "INFORMATION_SCHEMA.KEY_COLUMN_USAGE"}) &&
           FetchRelations({context, container, filter, database}, kRelationsQuery);
}
