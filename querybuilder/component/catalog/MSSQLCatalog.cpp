/*
 * Recognizes Microsoft SQL Server and loads its databases, schemas, objects and foreign keys.
 * Because catalogs differ between server versions, the routines try several sources in turn, or
 * choose one by MSSQLGetServerMajorVersion: from 9 on the sys views, before that the older system
 * tables. Objects start with the tables and views, whose success decides the result; functions and
 * synonyms are extras added to the same container. A prefix leads the queries to another database
 * when one is asked for.
 */
#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

constexpr const char* kTablesQuery = R"(
    select cast(TABLE_SCHEMA as varchar(255)) as TABLE_SCHEMA, cast(TABLE_NAME as varchar(255)) as TABLE_NAME,
           cast(TABLE_TYPE as varchar(255)) as TABLE_TYPE
    from %sINFORMATION_SCHEMA.TABLES)";

constexpr const char* kFunctionsQuery = R"(
    SELECT SCHEMA_NAME(udf.schema_id) AS PROCEDURE_SCHEMA, udf.name AS PROCEDURE_NAME,
           CASE udf.is_ms_shipped WHEN 0 THEN N'PROCEDURE' WHEN 1 THEN N'SYSTEM PROCEDURE' END AS PROCEDURE_TYPE
    FROM %ssys.all_objects AS udf
    WHERE udf.type in ('IF', 'TF', 'FT')
    ORDER BY PROCEDURE_SCHEMA, PROCEDURE_NAME)";

// %0:s takes the same prefix in both places, and %% becomes a single %, so names that begin with #
// are left out. Scalar functions pass the xtype test but get 1 from the first CASE in the where
// clause, which lets only 3 (inline) and 2 (table) through. The second CASE drops what ships with
// the server.
constexpr const char* kFunctionsQuery2000 = R"(
    SELECT sudf.name AS PROCEDURE_SCHEMA, udf.name AS PROCEDURE_NAME,
           CASE WHEN OBJECTPROPERTY(udf.id, N'IsMSShipped') = 1 or OBJECTPROPERTY(udf.id, N'IsSystemTable') = 1
                THEN N'SYSTEM PROCEDURE' ELSE N'PROCEDURE' END as PROCEDURE_TYPE
    FROM %0:sdbo.sysobjects AS udf INNER JOIN %0:sdbo.sysusers AS sudf ON sudf.uid = udf.uid
    WHERE udf.xtype in ('TF', 'FN', 'IF') and udf.name not like N'#%%'
      and CASE WHEN OBJECTPROPERTY(udf.id, N'IsScalarFunction') = 1 THEN 1
               WHEN OBJECTPROPERTY(udf.id, N'IsInlineFunction') = 1 THEN 3
               WHEN OBJECTPROPERTY(udf.id, N'IsTableFunction') = 1 THEN 2 ELSE 0 END in (3, 2)
      and CASE WHEN OBJECTPROPERTY(udf.id, N'IsMSShipped') = 1 THEN 1
               WHEN OBJECTPROPERTY(udf.id, N'IsSystemTable') = 1 THEN 1 ELSE 0 END = 0
    ORDER BY PROCEDURE_SCHEMA, PROCEDURE_NAME)";

// The target comes as one text that may have several parts, such as [HR].[dbo].[Staff], so it goes
// into SynonymTargetColumn whole and not into separate schema and name columns.
constexpr const char* kSynonymsQuery = R"(
    SELECT SCHEMA_NAME(syn.schema_id) AS SYNONYM_SCHEMA, syn.name AS SYNONYM_NAME,
           CASE syn.is_ms_shipped WHEN 0 THEN N'SYNONYM' WHEN 1 THEN N'SYSTEM SYNONYM' END AS SYNONYM_TYPE,
           syn.base_object_name as REFERENCED_OBJECT_NAME
    FROM %ssys.synonyms AS syn
    ORDER BY SYNONYM_SCHEMA, SYNONYM_NAME)";

// Used for the procedure sp_tables, whose schema column is TABLE_OWNER, and for the
// INFORMATION_SCHEMA view, where it is TABLE_SCHEMA. False is returned before anything reaches the
// container, so the caller can try the next source with it unchanged.
bool FetchTables(const TLoad& load, const QString& sql, const QString& schemaColumn) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = sql;
    fetcher.SchemaColumn = schemaColumn;
    fetcher.SystemSchemas = QStringList{"[sys]", "[INFORMATION_SCHEMA]"};
    // Must come before the check below, which looks for the name column that is set here.
    UseStandardTypes(fetcher);
    // Some drivers run a procedure but do not hand over its result.
    if (!Open(fetcher) || fetcher.DataSet()->FindColumn(fetcher.NameColumn) < 0)
        return false;
    // A result without rows still counts as success, so an empty database does not set off the
    // other attempts.
    fetcher.FetchObjects(load.Container, load.Filter, load.Database);
    return true;
}

// Takes the result of either function query; both label their rows with the type texts expected
// here. Whether it succeeds is not passed on, as the tables are loaded by then.
void FetchFunctions(const TLoad& load, const QString& sql) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = sql;
    fetcher.SchemaColumn = "PROCEDURE_SCHEMA";
    fetcher.NameColumn = "PROCEDURE_NAME";
    fetcher.TypeColumn = "PROCEDURE_TYPE";
    fetcher.ProcedureTypeValue = QStringList{"PROCEDURE"};
    fetcher.SystemProcedureTypeValue = QStringList{"SYSTEM PROCEDURE"};
    load.Fetch(fetcher);
}

void FetchSynonyms(const TLoad& load, const QString& sql) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = sql;
    fetcher.SchemaColumn = "SYNONYM_SCHEMA";
    fetcher.NameColumn = "SYNONYM_NAME";
    fetcher.TypeColumn = "SYNONYM_TYPE";
    fetcher.SynonymTypeValue = QStringList{"SYNONYM"};
    fetcher.SystemSynonymTypeValue = QStringList{"SYSTEM SYNONYM"};
    fetcher.SynonymTargetColumn = "REFERENCED_OBJECT_NAME";
    load.Fetch(fetcher);
}

}  // namespace

const TvqServerCatalog kMSSQLCatalog{.IsSupportConnectedServer = MSSQLIsSupportConnectedServer,
                                     .GetDefaultDatabaseName = MSSQLGetDefaultDatabaseName,
                                     .GetDefaultSchemaNames = MSSQLGetDefaultSchemaNames,
                                     .GetDatabasesList = MSSQLGetDatabasesList,
                                     .GetSchemasList = MSSQLGetSchemasList,
                                     .LoadMetadataObjects = MSSQLLoadMetadataObjects,
                                     .LoadMetadataRelations = MSSQLLoadMetadataRelations};

// Sybase has a procedure of this name too, so the product name is compared and a successful run
// alone proves nothing. No row or NULL becomes an empty text, which does not match. A result
// without the column is Failed, not a verdict on the server.
TvqServerProbe MSSQLIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, "exec sp_server_info 1", [](const TDataSet& rows) {
        const int column = rows.FindColumn(u"attribute_value");
        if (column < 0)
            return TvqServerProbe::Failed;
        return ThisServerIf(SameText(ValueAt(rows, column).value_or(""), u"Microsoft SQL Server"));
    });
}

// The major version sits in the top byte: 0x09000000 / 0x1000000 is 9. A newer server, say 13, is
// cut to 10, so callers should compare with >= 9 and not look for later versions.
int MSSQLGetServerMajorVersion(TvqBaseMetadataProvider* provider) {
    const auto version = QueryValue(provider, "SELECT (@@microsoftversion / 0x1000000) & 0xff AS [VersionMajor]");
    return version ? std::clamp(version->toInt(), 7, 10) : 9;
}

// The view repeats the database name for each table; distinct reduces that to one row.
std::unique_ptr<TSQLQualifiedName> MSSQLGetDefaultDatabaseName(TvqBaseSQLContext& context) {
    if (!context.IsObjectAccessible("INFORMATION_SCHEMA.TABLES"))
        return nullptr;
    return QueryDatabaseName(
        context, "select distinct cast(TABLE_CATALOG as varchar(255)) as CATALOG_NAME from INFORMATION_SCHEMA.TABLES");
}

bool MSSQLGetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    return QueryUserAndDbo(context, "select cast(USER_NAME() as varchar(255)) as user_name", names);
}

bool MSSQLGetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    const auto fetch = [&](const QString& sql) { return FetchDatabases(context, sql, "DATABASE_NAME", names); };
    const QString query = "SELECT dtb.name AS DATABASE_NAME FROM master.%s AS dtb ORDER BY DATABASE_NAME ASC";
    // A source is tried only if the one before did not open. Version 8 starts with
    // dbo.sysdatabases. The procedure comes last and needs no alias, as its own column is already
    // called DATABASE_NAME.
    return (MSSQLGetServerMajorVersion(context.MetadataProvider()) >= 9 && fetch(Format(query, "sys.databases"))) ||
           fetch(Format(query, "dbo.sysdatabases")) || fetch("EXEC sp_databases");
}

bool MSSQLGetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                         const TSQLQualifiedName* database) {
    const QString prefix = IsQualifiedNameEmpty(database) ? QString() : database->GetServerSQL() + '.';
    // Before version 9 a user doubled as a schema, so the users are listed, without the roles that
    // share their table.
    const QString query = MSSQLGetServerMajorVersion(context.MetadataProvider()) >= 9
                              ? "select NAME from %sSYS.SCHEMAS order by NAME"
                              : "select NAME from %sSYSUSERS where ISSQLROLE=0 and ISAPPROLE=0 order by NAME";
    return FetchSchemas(context, Format(query, prefix), "NAME", names);
}

bool MSSQLLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                              const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    const TLoad load{context, container, filter, database};
    const QString prefix = DatabasePrefix(context, database, MSSQLGetDefaultDatabaseName);
    const QString procedure = prefix + "dbo.sp_tables";
    // The bare procedure name is a second try for when the form with "exec" gives no usable
    // result. If both fail, the view is the last resort and its result is final: functions and
    // synonyms are not read after it.
    if (!FetchTables(load, "exec " + procedure, "TABLE_OWNER") && !FetchTables(load, procedure, "TABLE_OWNER")) {
        return context.IsObjectAccessible(prefix + "INFORMATION_SCHEMA.TABLES") &&
               FetchTables(load, Format(kTablesQuery, prefix), "TABLE_SCHEMA");
    }

    const int version = MSSQLGetServerMajorVersion(context.MetadataProvider());
    // The catalog is tested with the prefix, since it is the other database's views that will be
    // read. Version 7 matches neither branch and gets tables and views only.
    if (version >= 9 && context.IsObjectAccessible(prefix + "sys.all_objects")) {
        FetchFunctions(load, Format(kFunctionsQuery, prefix));
        FetchSynonyms(load, Format(kSynonymsQuery, prefix));
    } else if (version == 8 && AreAccessible(context, {prefix + "dbo.sysobjects", prefix + "dbo.sysusers"})) {
        FetchFunctions(load, Format(kFunctionsQuery2000, prefix));
    }
    return true;
}

bool MSSQLLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The same prefix goes into the access test and the query, so both concern the same database.
    // If either view cannot be read, false leaves the relations to the base class.
    const QString prefix = DatabasePrefix(context, database, MSSQLGetDefaultDatabaseName);
    return AreAccessible(context, {prefix + "INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS",
                                   prefix + "INFORMATION_SCHEMA.KEY_COLUMN_USAGE"}) &&
           FetchInformationSchemaRelations({context, container, filter, database}, prefix);
}
