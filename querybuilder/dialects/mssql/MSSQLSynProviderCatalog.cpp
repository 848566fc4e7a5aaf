/*
 * Reads the catalog of a live server: its version, default schemas, custom aggregates and the
 * fields of an object. LoadMetadataObjects settles an automatic version first, and
 * LoadObjectFields then picks its query by that version, so objects should be loaded before their
 * fields. The queries put the prefix of a database before every system table, which lets one
 * connection describe objects of other databases. Aggregates are optional extras whose errors are
 * ignored, while the fields are fetched only after a check that the system tables can be read.
 */
#include <array>

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataFetchers.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"
#include "querybuilder/dialects/mssql/MSSQLSynProvider.h"

namespace {

// In these queries %0 is the prefix of the database; %1 and %2 are the literals of an object's name and schema.

constexpr const char* kAggregatesQuery = R"(
    SELECT u.name AS SCHEMA_NAME, o.name AS OBJECT_NAME, rs.name AS RETURN_TYPE_SCHEMA, rt.name AS RETURN_TYPE,
           r.max_length AS RETURN_TYPE_LENGTH, r.precision AS RETURN_TYPE_PRECISION, r.scale AS RETURN_TYPE_SCALE
    FROM %0:ssys.objects o
         INNER JOIN %0:ssys.schemas u ON u.schema_id = o.schema_id
         INNER JOIN %0:ssys.parameters r ON (r.object_id = o.object_id) AND (r.is_output = 1)
         INNER JOIN %0:ssys.types rt ON r.user_type_id = rt.user_type_id
         INNER JOIN %0:ssys.schemas rs ON rs.schema_id = rt.schema_id
    WHERE o.type = 'AF'
)";

// For servers whose catalog is the dbo.sys* tables. The left joins to ik and cik find a column's
// place in the primary key: a column outside it has no cik.colid, ISNULL makes that 0, and the
// cast to bit turns any other number, such as 3, into 1. Length takes prec for character and
// binary types, so nvarchar(50) gives 50 and not the 100 bytes in length. Description is a plain
// Null that keeps the columns the same as in the query for 2005, because one fetcher setup serves
// both.
constexpr const char* kFieldsQuery2000 = R"(
    SELECT clmns.name AS [Name], CAST(ISNULL(cik.colid, 0) AS bit) AS [InPrimaryKey],
           CAST(ISNULL((select top 1 1 from %0:sdbo.sysforeignkeys AS colfk
                        where colfk.fkey = clmns.colid and colfk.fkeyid = clmns.id), 0) AS bit) AS [IsForeignKey],
           usrt.name AS [DataType], ISNULL(baset.name, N'') AS [SystemType],
           CAST(CASE WHEN baset.name IN (N'char', N'varchar', N'binary', N'varbinary', N'nchar', N'nvarchar')
                     THEN clmns.prec ELSE clmns.length END AS int) AS [Length],
           CAST(clmns.xprec AS int) AS [NumericPrecision], CAST(clmns.xscale AS int) AS [NumericScale],
           CAST(clmns.isnullable AS bit) AS [Nullable], CAST(clmns.iscomputed AS bit) AS [Computed],
           Null as [Description]
    FROM %0:sdbo.sysobjects AS tbl
         INNER JOIN %0:sdbo.sysusers AS stbl ON stbl.uid = tbl.uid
         INNER JOIN %0:sdbo.syscolumns AS clmns ON clmns.id=tbl.id
         LEFT OUTER JOIN %0:sdbo.sysindexes AS ik ON ik.id = clmns.id and 0 != ik.status & 0x0800
         LEFT OUTER JOIN %0:sdbo.sysindexkeys AS cik
              ON cik.indid = ik.indid and cik.colid = clmns.colid and cik.id = clmns.id
         LEFT OUTER JOIN %0:sdbo.systypes AS usrt ON usrt.xusertype = clmns.xusertype
         LEFT OUTER JOIN %0:sdbo.systypes AS baset ON baset.xusertype = clmns.xtype and baset.xusertype = baset.xtype
    WHERE (tbl.type='U' or tbl.type='S') and tbl.name=N%1:s and stbl.name=N%2:s
    ORDER BY CAST(clmns.colid AS int) ASC
)";

// The schema is joined, since SCHEMA_NAME() would look it up in the connection's database.
constexpr const char* kFieldsQuery2005 = R"(
    SELECT clmns.name AS [Name], CAST(ISNULL(cik.index_column_id, 0) AS bit) AS [InPrimaryKey],
           CAST(ISNULL((select TOP 1 1 from %0:ssys.foreign_key_columns AS colfk
                        where colfk.parent_column_id = clmns.column_id and colfk.parent_object_id = clmns.object_id),
                       0) AS bit) AS [IsForeignKey],
           usrt.name AS [DataType], ISNULL(baset.name, N'') AS [SystemType],
           CAST(CASE WHEN baset.name IN (N'nchar', N'nvarchar') AND clmns.max_length <> -1
                     THEN clmns.max_length/2 ELSE clmns.max_length END AS int) AS [Length],
           CAST(clmns.precision AS int) AS [NumericPrecision], CAST(clmns.scale AS int) AS [NumericScale],
           clmns.is_nullable AS [Nullable], clmns.is_computed AS [Computed],
           CAST(xp.[value] as nvarchar(4000)) as [Description]
    FROM %0:ssys.objects AS tbl
         INNER JOIN %0:ssys.schemas AS stbl ON stbl.schema_id = tbl.schema_id
         INNER JOIN %0:ssys.all_columns AS clmns ON clmns.object_id=tbl.object_id
         LEFT OUTER JOIN %0:ssys.indexes AS ik ON ik.object_id = clmns.object_id and 1=ik.is_primary_key
         LEFT OUTER JOIN %0:ssys.index_columns AS cik
              ON cik.index_id = ik.index_id and cik.column_id = clmns.column_id and cik.object_id = clmns.object_id
                 and 0 = cik.is_included_column
         LEFT OUTER JOIN %0:ssys.types AS usrt ON usrt.user_type_id = clmns.user_type_id
         LEFT OUTER JOIN %0:ssys.types AS baset
              ON baset.user_type_id = clmns.system_type_id and baset.user_type_id = baset.system_type_id
         LEFT OUTER JOIN %0:ssys.extended_properties AS xp ON tbl.object_id=xp.major_id and clmns.column_id=xp.minor_id
    WHERE tbl.name=N%1:s and stbl.name=N%2:s
    ORDER BY clmns.column_id ASC
)";

// The result already ends in a dot, so callers put a schema straight after it. An empty name gives
// an empty prefix, and the query then runs against the connection's current database.
QString DatabasePrefix(const TSQLQualifiedName* database) {
    return IsQualifiedNameEmpty(database) ? QString() : database->GetServerSQL() + '.';
}

}  // namespace

TvqQBServerVersionMSSQL TvqMSSQLSyntaxProvider::DetectServerVersion(TvqBaseMetadataProvider& provider) {
    // The major version less 7 is the index: 8 gives index 1, svMSSQL2000, and 10 gives index 3,
    // svMSSQL2008. For a number outside 7 to 10 at() throws std::out_of_range.
    return std::array{svMSSQL7, svMSSQL2000, svMSSQL2005, svMSSQL2008}.at(MSSQLGetServerMajorVersion(&provider) - 7);
}

// Puts "dbo" behind the names found by the base class, unless it is among them already, so that
// the list holds it even if the server reports another schema or none.
void TvqMSSQLSyntaxProvider::GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    TvqCatalogSyntaxProvider::GetDefaultSchemaNames(context, names);
    if (!names.ContainsText("dbo"))
        names.AddText("dbo");
}

void TvqMSSQLSyntaxProvider::LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                 const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Has to come before the base class loads anything, so that the loading sees a definite
    // version. Without a metadata provider there is no server to ask, and the newest version is
    // assumed. A version set by hand is kept, and one found here stays for later loads.
    if (serverVersion_ == svMSSQLAuto)
        SetServerVersion(context.MetadataProvider() ? DetectServerVersion(*context.MetadataProvider()) : svMSSQL2008);
    TvqCatalogSyntaxProvider::LoadMetadataObjects(context, container, filter, database);
}

void TvqMSSQLSyntaxProvider::LoadCustomAggregates(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                  const TSQLQualifiedName* database) {
    // Without a way to run SQL there is nothing to ask, which is no error.
    if (!context.CanExecSQL())
        return;
    // A server before 2005 has no such catalog, and no such aggregates.
    IgnoreErrors([&] {
        // The default database's name is a temporary that lives to the end of this statement, long
        // enough for DatabasePrefix to turn it into text. Keeping the pointer from get() for later
        // use would leave it dangling.
        const QString prefix =
            DatabasePrefix(IsQualifiedNameEmpty(database) ? GetDefaultDatabaseName(context).get() : database);
        const auto rows = context.RequireMetadataProvider().OpenSQL(Format(kAggregatesQuery, prefix));
        // Looks a column up by its name, so the order of the columns in the query is free. A NULL
        // is treated as an empty name. The names are quoted because the result is parsed again as
        // a qualified name.
        const auto part = [&](const QString& column) {
            return QuoteIdentifier(catalog::ValueAt(*rows, rows->FindColumn(column)).value_or(QString()));
        };
        for (; !rows->Eof(); rows->Next()) {
            const auto name = context.ParseObjectName(prefix + part("SCHEMA_NAME") + '.' + part("OBJECT_NAME"));
            // Keeps a second load, or a name already in the container, from giving duplicates.
            // Aggregates added before an error stay.
            if (container.CustomAggregates.IndexOfName(*name) < 0)
                container.CustomAggregates.Add(*name);
        }
    });
}

void TvqMSSQLSyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    // The prefix is that of the object's own database, since each database keeps its own system
    // tables.
    const QString prefix = DatabasePrefix(&object.Database());
    const bool hasViews = serverVersion_ >= svMSSQL2005;
    // True only if every listed table is accessible; all_of stops at the first one that is not.
    const auto canRead = [&](const QString& schema, const QStringList& tables) {
        return std::ranges::all_of(
            tables, [&](const QString& table) { return context.IsObjectAccessible(prefix + schema + '.' + table); });
    };
    // Servers before 2005 skip the first test and are judged by the dbo tables alone. If neither
    // set can be read, the method returns before any query is run and leaves the object's fields
    // as they are.
    if (!(hasViews && canRead("sys", {"tables", "indexes", "index_columns", "types"})) &&
        !canRead("dbo", {"sysobjects", "syscolumns", "sysindexes", "sysindexkeys", "systypes"}))
        return;

    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    // The arguments fill %0, %1 and %2 in this order: prefix, name, schema. Both queries report
    // Length in characters for nchar and nvarchar. The one for 2005 halves max_length, so
    // nvarchar(50) with 100 bytes gives 50, but leaves -1, the mark of nvarchar(max), alone, as
    // halving would make it 0.
    fetcher.SQL = Format(hasViews ? kFieldsQuery2005 : kFieldsQuery2000, prefix, QuoteWideText(object.Name().Text),
                         QuoteWideText(object.Schema().Text));
    fetcher.NameColumn = "Name";
    fetcher.PrimaryKeyColumn = "InPrimaryKey";
    fetcher.NullableColumn = "Nullable";
    fetcher.ReadOnlyColumn = "Computed";
    // The three flags are bit columns in both queries, so a set flag arrives as 1.
    fetcher.PrimaryKeyTrueValue = fetcher.NullableTrueValue = fetcher.ReadOnlyTrueValue = QStringList{"1"};
    // SystemType is the built-in type beneath a user-defined one: for an alias type based on
    // varchar it is varchar, while DataType would give the alias.
    fetcher.TypeNameColumn = "SystemType";
    fetcher.SizeColumn = "Length";
    fetcher.PrecisionColumn = "NumericPrecision";
    fetcher.LongDescriptionColumn = "Description";
    fetcher.FetchFields(object.GetFields());
}
