/*
 * Reads DB2's catalog to recognize the server and to load its default names, schemas, objects and
 * foreign keys. The larger queries are templates that Format completes with a database prefix or
 * filter placeholders, and the fetchers turn the rows into metadata. False or null from an entry
 * point passes the request on to the base class.
 */
#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// The inner select lets the where clause use aliases such as TABLE_TYPE, which it could not see in
// its own select list. The four %s take the prefix, then the filters for tables, views and
// synonyms, in that order. AND binds before OR, so a filter applies only to the type letters
// beside it.
constexpr const char* kObjectsQuery = R"(
    select * from (select cast(creator as varchar(254)) as TABLE_SCHEMA, cast(name as varchar(254)) as TABLE_NAME,
                          cast(type as char(1)) as TABLE_TYPE, cast(base_schema as varchar(254)) as REF_TABLE_SCHEMA,
                          cast(base_name as varchar(254)) as REF_TABLE_NAME
                   from %ssysibm.systables) as q
    where TABLE_TYPE in ('H', 'L', 'P', 'T', 'U') and %s
       or TABLE_TYPE in ('V', 'W', 'M', 'S') and %s
       or TABLE_TYPE in ('A', 'N') and %s
    for fetch only)";

constexpr const char* kFunctionsQuery =
    "select * from sysibm.sysroutines where routinetype = 'F' and function_type = 'T' and %s FOR FETCH ONLY";

// The where clause drops only a pair that links a column to itself; a table that refers to itself
// stays, as with EMP.MGR pointing to EMP.ID. Sorting by fk_name before key_seq keeps the rows of
// two keys between the same tables from mixing.
constexpr const char* kRelationsQuery = R"(
    select pktable_schem as PK_SCHEMA_NAME, pktable_name as PK_TABLE_NAME, pkcolumn_name as PK_FIELD_NAME,
           fktable_schem as FK_SCHEMA_NAME, fktable_name as FK_TABLE_NAME, fkcolumn_name as FK_FIELD_NAME,
           key_seq as ORDINAL
    from %ssysibm.sqlforeignkeys
    where pktable_schem <> fktable_schem or pktable_name <> fktable_name or pkcolumn_name <> fkcolumn_name
    order by pktable_schem, pktable_name, fktable_schem, fktable_name, fk_name, key_seq
    for fetch only)";

const QStringList kSystemSchemas{"syscat", "sysfun", "sysibm", "sysstat", "sysproc", "systools", "sysibmadm"};

bool FetchTables(const TLoad& load, const QString& prefix) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL =
        Format(kObjectsQuery, prefix, kTablesFilterPlaceholder, kViewsFilterPlaceholder, kSynonymsFilterPlaceholder);
    // A cast to varchar keeps the blanks that pad a short name, so they are cut here.
    fetcher.TrimValues = true;
    fetcher.SystemSchemas = kSystemSchemas;
    fetcher.SchemaColumn = "TABLE_SCHEMA";
    fetcher.NameColumn = "TABLE_NAME";
    fetcher.TypeColumn = "TABLE_TYPE";
    fetcher.SynonymSchemaColumn = "REF_TABLE_SCHEMA";
    fetcher.SynonymNameColumn = "REF_TABLE_NAME";
    // A letter listed here must also stand in the query, or its rows never arrive. A V row passes
    // the views filter and becomes a view; an A row becomes a synonym for the object in the two
    // REF columns.
    fetcher.TableTypeValue = QStringList{"H", "L", "P", "N", "S", "T", "U"};
    fetcher.ViewTypeValue = QStringList{"V", "W", "M"};
    fetcher.SynonymTypeValue = QStringList{"A"};
    return load.Fetch(fetcher);
}

void FetchTableFunctions(const TLoad& load) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = Format(kFunctionsQuery, kProceduresFilterPlaceholder);
    fetcher.TrimValues = true;
    fetcher.SystemSchemas = kSystemSchemas;
    fetcher.SchemaColumn = "ROUTINESCHEMA";
    fetcher.NameColumn = "ROUTINENAME";
    // The query has no column for the kind of object, so its rows all get this one: table
    // functions are kept as procedures.
    fetcher.ObjectClass = TvqMetadataKind::Procedure;
    load.Fetch(fetcher);
}

}  // namespace

// A const at namespace scope is local to its file unless it was declared extern before, as the
// header does. A list of databases has no entry here, so the base class supplies it.
const TvqServerCatalog kDB2Catalog{.IsSupportConnectedServer = DB2IsSupportConnectedServer,
                                   .GetDefaultDatabaseName = DB2GetDefaultDatabaseName,
                                   .GetDefaultSchemaNames = DB2GetDefaultSchemaNames,
                                   .GetSchemasList = DB2GetSchemasList,
                                   .LoadMetadataObjects = DB2LoadMetadataObjects,
                                   .LoadMetadataRelations = DB2LoadMetadataRelations};

TvqServerProbe DB2IsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, "select USER as USER_NAME from SYSIBM.SYSDUMMY1", TvqServerProbe::ThisServer);
}

std::unique_ptr<TSQLQualifiedName> DB2GetDefaultDatabaseName(TvqBaseSQLContext& context) {
    if (!context.IsObjectAccessible("SYSIBM.SYSDUMMY1"))
        return nullptr;
    return QueryDatabaseName(context, "select CURRENT_SERVER as CATALOG_NAME from SYSIBM.SYSDUMMY1");
}

bool DB2GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    if (!context.IsObjectAccessible("SYSIBM.SYSDUMMY1"))
        return false;
    const auto schema =
        ValueAt(*context.MetadataProvider()->OpenSQL("select CURRENT SCHEMA as DEF_SCHEMA from SYSIBM.SYSDUMMY1"));
    // The server pads a short name to eight characters.
    if (schema)
        names.Add(CatalogName(context, TrimRightBlanks(*schema)));
    return schema.has_value();
}

bool DB2GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                       const TSQLQualifiedName* database) {
    // The query covers the connected database only, so a request that names a database is left to
    // the base class.
    return IsQualifiedNameEmpty(database) &&
           FetchSchemas(context, "select SCHEMANAME as NAME from SYSCAT.SCHEMATA order by NAME", "NAME", names);
}

bool DB2LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                            const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    const TLoad load{context, container, filter, database};
    if (!context.IsObjectAccessible("sysibm.systables") ||
        !FetchTables(load, DatabasePrefix(context, database, DB2GetDefaultDatabaseName)))
        return false;
    // The tables are in the container by now. A missing or failing function query must not give
    // false, or the base class would load into the same container on top of them.
    if (context.IsObjectAccessible("sysibm.sysroutines"))
        FetchTableFunctions(load);
    return true;
}

bool DB2LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                              const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    return context.IsObjectAccessible("sysibm.sqlforeignkeys") &&
           FetchRelations({context, container, filter, database},
                          Format(kRelationsQuery, DatabasePrefix(context, database, DB2GetDefaultDatabaseName)));
}
