/*
 * Reads tables, views and foreign keys from the standard INFORMATION_SCHEMA, for servers that
 * offer it. The queries share one scheme: a prefix in front of the schema's name picks the
 * database, and it is empty when none has to be named. Tables must load for the call to succeed,
 * while views come from a second, optional query. The relation query is also open to other
 * catalogs through FetchInformationSchemaRelations.
 */
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// The first placeholder takes the database prefix, which must bring its own dot, and the second a
// whole where clause or nothing.
constexpr const char* kTablesQuery = R"(
    select cast(table_schema as varchar(255)) as TABLE_SCHEMA, cast(table_name as varchar(255)) as TABLE_NAME,
           cast(table_type as varchar(255)) as TABLE_TYPE
    from %sinformation_schema.tables%s)";

// Has the same two placeholders as kTablesQuery, so both are filled with the same arguments. It
// needs no type column, since its rows are all views.
constexpr const char* kViewsQuery = R"(
    select cast(table_schema as varchar(255)) as TABLE_SCHEMA, cast(table_name as varchar(255)) as TABLE_NAME
    from %sinformation_schema.views%s)";

// In capitals, which a SQL Server with a case-sensitive collation insists on.
constexpr const char* kRelationsQuery = R"(
    select cast(pf.TABLE_CATALOG as varchar(255)) as PK_TABLE_DATABASE,
           cast(pf.TABLE_SCHEMA as varchar(255)) as PK_SCHEMA_NAME,
           cast(pf.TABLE_NAME as varchar(255)) as PK_TABLE_NAME,
           cast(pf.COLUMN_NAME as varchar(255)) as PK_FIELD_NAME,
           cast(ff.TABLE_CATALOG as varchar(255)) as FK_TABLE_DATABASE,
           cast(ff.TABLE_SCHEMA as varchar(255)) as FK_SCHEMA_NAME,
           cast(ff.TABLE_NAME as varchar(255)) as FK_TABLE_NAME,
           cast(ff.COLUMN_NAME as varchar(255)) as FK_FIELD_NAME,
           pf.ORDINAL_POSITION as ORDINAL
    from %0:sINFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc, %0:sINFORMATION_SCHEMA.KEY_COLUMN_USAGE ff,
         %0:sINFORMATION_SCHEMA.KEY_COLUMN_USAGE pf
    where rc.CONSTRAINT_NAME = ff.CONSTRAINT_NAME and rc.CONSTRAINT_SCHEMA = ff.CONSTRAINT_SCHEMA
      and rc.CONSTRAINT_CATALOG = ff.CONSTRAINT_CATALOG
      and rc.UNIQUE_CONSTRAINT_NAME = pf.CONSTRAINT_NAME and rc.UNIQUE_CONSTRAINT_SCHEMA = pf.CONSTRAINT_SCHEMA
      and rc.UNIQUE_CONSTRAINT_CATALOG = pf.CONSTRAINT_CATALOG
      and ff.ORDINAL_POSITION = pf.ORDINAL_POSITION
    order by pf.TABLE_SCHEMA, pf.TABLE_NAME, ff.TABLE_SCHEMA, ff.TABLE_NAME, ff.CONSTRAINT_NAME, pf.ORDINAL_POSITION)";

}  // namespace

// There is no function to recognize a server, as an information schema alone doesn't tell whose it
// is.
const TvqServerCatalog kSQL92Catalog{.GetDefaultDatabaseName = SQL92GetDefaultDatabaseName,
                                     .LoadMetadataObjects = SQL92LoadMetadataObjects,
                                     .LoadMetadataRelations = SQL92LoadMetadataRelations};

std::unique_ptr<TSQLQualifiedName> SQL92GetDefaultDatabaseName(TvqBaseSQLContext& context) {
    if (!context.IsObjectAccessible("information_schema.tables"))
        return nullptr;
    // The catalog's name is repeated in the row of each table, hence the distinct. A database
    // without visible tables yields no row and so no name.
    return QueryDatabaseName(
        context, "select distinct cast(table_catalog as varchar(255)) as CATALOG_NAME from information_schema.tables");
}

bool SQL92LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                              const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!context.IsObjectAccessible("information_schema.tables"))
        return false;
    const TLoad load{context, container, filter, database};
    const QString prefix = DatabasePrefix(context, database, SQL92GetDefaultDatabaseName);
    // The name is written without quotes because it is compared with a value in TABLE_CATALOG.
    // database is dereferenced only when the prefix is not empty, so DatabasePrefix must not
    // return a prefix for a null name.
    const QString condition =
        prefix.isEmpty()
            ? QString()
            : " where TABLE_CATALOG=" + QuoteWideText(GetNodeSQL(*database, context.ServerNoQuoteBuilder()));

    TvqMetadataObjectFetcherFromQuery tables(context);
    tables.SQL = Format(kTablesQuery, prefix, condition);
    tables.SchemaColumn = "TABLE_SCHEMA";
    // Has to come before the two lists are cleared, or the types of views would be set again and
    // views would be taken from this query too.
    UseStandardTypes(tables);
    // The views have a list of their own.
    tables.ViewTypeValue.clear();
    tables.SystemViewTypeValue.clear();
    // A failure here ends the load, and the views are not tried.
    if (!load.Fetch(tables))
        return false;

    // A server that hides this list still gets its tables loaded and a result of true.
    if (context.IsObjectAccessible("information_schema.views")) {
        TvqMetadataObjectFetcherFromQuery views(context);
        views.SQL = Format(kViewsQuery, prefix, condition);
        views.SchemaColumn = "TABLE_SCHEMA";
        views.NameColumn = "TABLE_NAME";
        views.ObjectClass = TvqMetadataKind::View;
        // The result is ignored on purpose: the tables are in the container by now, and the call
        // has succeeded.
        load.Fetch(views);
    }
    return true;
}

bool SQL92LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Both views are checked before the query is built, since it joins the one to the other.
    return AreAccessible(context,
                         {"information_schema.referential_constraints", "information_schema.key_column_usage"}) &&
           FetchInformationSchemaRelations({context, container, filter, database},
                                           DatabasePrefix(context, database, SQL92GetDefaultDatabaseName));
}

// The qualified name is needed: a using directive lets names be found, but a plain definition here
// would create a new global function instead of the one declared in catalog.
bool catalog::FetchInformationSchemaRelations(const TLoad& load, const QString& prefix) {
    // The numbered placeholder repeats the prefix before all three views, so they are read from
    // the same database. Columns are paired by equal ORDINAL_POSITION: a key of two columns gives
    // two rows, with ORDINAL 1 and 2.
    return FetchRelations(load, Format(kRelationsQuery, prefix));
}
