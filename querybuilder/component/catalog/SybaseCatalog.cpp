/*
 * Covers two different servers, SQL Anywhere and Adaptive Server Enterprise, which are told apart
 * by asking the server itself. Objects of both come from the sp_tables procedure, but their
 * foreign keys lie in different system tables and need separate queries. The Enterprise query is
 * put together from one select for each possible part of a key. The kind of server is not
 * remembered, so loading relations asks for it again.
 */
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// Gives a row for each pair of columns. The sort uses the child table together with the key's
// number, which keeps the rows of one key next to each other.
constexpr const char* kAnywhereRelationsQuery = R"(
    select pktbluser.user_name as PK_SCHEMA_NAME, pktbl.table_name as PK_TABLE_NAME, pkcol.column_name as PK_FIELD_NAME,
           fktbluser.user_name as FK_SCHEMA_NAME, fktbl.table_name as FK_TABLE_NAME, fkcol.column_name as FK_FIELD_NAME,
           fkcols.foreign_key_id as FOREIGN_KEY_ID
    from SYSFOREIGNKEY fk
      inner join %0:sSYS.SYSFKCOL fkcols
        on fk.foreign_table_id = fkcols.foreign_table_id and fk.foreign_key_id = fkcols.foreign_key_id
      inner join %0:sSYS.SYSCOLUMN pkcol
        on fk.primary_table_id = pkcol.table_id and fkcols.primary_column_id = pkcol.column_id
      inner join %0:sSYS.SYSCOLUMN fkcol
        on fk.foreign_table_id = fkcol.table_id and fkcols.foreign_column_id = fkcol.column_id
      inner join %0:sSYS.SYSTABLE pktbl on fk.primary_table_id = pktbl.table_id
      inner join %0:sSYS.SYSUSERPERM pktbluser on pktbluser.user_id = pktbl.creator
      inner join %0:sSYS.SYSTABLE fktbl on fk.foreign_table_id = fktbl.table_id
      inner join %0:sSYS.SYSUSERPERM fktbluser on fktbluser.user_id = fktbl.creator
    order by fk.foreign_table_id, fk.foreign_key_id)";

// The three placeholders are the database prefix, a quoted database name and the union of the pair
// queries. The quoted name stands in where db_name gives null.
constexpr const char* kEnterpriseRelationsQuery = R"(
    select pk_table_id, pk_table_database = isnull(db_name(r.pk_database_id), %1:s), pk_schema_name = user_name(pko.uid),
           pk_table_name = object_name(r.pk_table_id, r.pk_database_id),
           pk_field_name = col_name(r.pk_table_id, r.pk_field_id, r.pk_database_id),
           fk_table_id, fk_table_database = isnull(db_name(r.fk_database_id), %1:s), fk_schema_name = user_name(fko.uid),
           fk_table_name = object_name(r.fk_table_id, r.fk_database_id),
           fk_field_name = col_name(r.fk_table_id, r.fk_field_id, r.fk_database_id),
           foreign_key_id
    from (%2:s) r, %0:sdbo.sysobjects pko, %0:sdbo.sysobjects fko
    where r.pk_table_id = pko.id and r.fk_table_id = fko.id
    order by pk_table_id, fk_table_id, foreign_key_id)";

// Reads one part of the keys: for part 2 the columns are refkey2 and fokey2. A zero in fokey marks
// a part that the key doesn't use, and the condition drops it.
constexpr const char* kEnterprisePairQuery = R"(
    select pk_database_id = pmrydbid, pk_table_id = reftabid, pk_field_id = refkey%1:d,
           fk_database_id = frgndbid, fk_table_id = tableid, fk_field_id = fokey%1:d, foreign_key_id = constrid
    from %0:sdbo.sysreferences where fokey%1:d != 0)";

// A row of sysreferences has a pair of columns for each possible part of a key.
constexpr int kMaxKeyParts = 16;

// An empty text stands for a missing value and matches neither name, so a server that returns
// nothing is not taken for SQL Anywhere.
bool IsSQLAnywhere(TvqBaseMetadataProvider* provider) {
    const QString company = QueryValue(provider, "select xp_msver('CompanyName')").value_or("");
    return company.contains("Sybase") || company.contains("iAnywhere");
}

bool IsEnterprise(TvqBaseMetadataProvider* provider) {
    return QueryValue(provider, "select @@version").value_or("").contains("Adaptive Server Enterprise");
}

QString EnterpriseRelationsQuery(const QString& prefix, const TSQLQualifiedName* database) {
    QStringList pairs;
    // Counts from 1, because the number becomes part of the column names fokey1 to fokey16. A key
    // of two columns gets rows from the first two selects and none from the other fourteen.
    for (int part = 1; part <= kMaxKeyParts; ++part)
        pairs << Format(kEnterprisePairQuery, prefix, part);
    // database may be null when the prefix is empty, so it is touched only otherwise.
    const QString name = prefix.isEmpty() ? QString() : database->GetUnquotedSQL();
    // The pair queries begin with a line break, so " union" needs no blank after it.
    return Format(kEnterpriseRelationsQuery, prefix, QuoteWideText(name), pairs.join(" union"));
}

}  // namespace

// The entry for a list of schemas is left out; the default ones come from
// SybaseGetDefaultSchemaNames.
const TvqServerCatalog kSybaseCatalog{.IsSupportConnectedServer = SybaseIsSupportConnectedServer,
                                      .GetDefaultDatabaseName = SybaseGetDefaultDatabaseName,
                                      .GetDefaultSchemaNames = SybaseGetDefaultSchemaNames,
                                      .GetDatabasesList = SybaseGetDatabasesList,
                                      .LoadMetadataObjects = SybaseLoadMetadataObjects,
                                      .LoadMetadataRelations = SybaseLoadMetadataRelations};

TvqServerProbe SybaseIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    // Checked first, so that a connection that can't run SQL is reported as undecided and not as
    // some other server.
    if (!CanExecSQL(provider))
        return TvqServerProbe::CannotTell;
    // The || binds before the ?:, so either kind is enough, and the second question is put only if
    // the first gets a no.
    return IsSQLAnywhere(provider) || IsEnterprise(provider) ? TvqServerProbe::ThisServer : TvqServerProbe::Failed;
}

std::unique_ptr<TSQLQualifiedName> SybaseGetDefaultDatabaseName(TvqBaseSQLContext& context) {
    return QueryDatabaseName(context, "select cast(DB_NAME(DB_ID()) as varchar(255))");
}

bool SybaseGetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    return QueryUserAndDbo(context, "select cast(user_name() as varchar(255))", names);
}

bool SybaseGetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    bool fetched = false;
    // The flag is set inside the guarded call, so it stays false if the procedure raises an error.
    IgnoreErrors([&] { fetched = FetchDatabases(context, "exec sp_databases", "DATABASE_NAME", names); });
    return fetched;
}

bool SybaseLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                               const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    TvqMetadataObjectFetcherFromQuery fetcher(context);
    // With a database pubs this runs pubs.dbo.sp_tables, which lists that database; without one it
    // is the session's own. There is no test for the kind of server here, unlike in
    // SybaseLoadMetadataRelations.
    fetcher.SQL =
        Format("exec %sdbo.sp_tables", IsQualifiedNameEmpty(database) ? QString() : database->GetServerSQL() + '.');
    fetcher.SchemaColumn = "TABLE_OWNER";
    fetcher.SystemSchemas = QStringList{"sys", "rs_systabgroup"};
    UseStandardTypes(fetcher);
    return TLoad{context, container, filter, database}.Fetch(fetcher);
}

bool SybaseLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                 const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    const bool anywhere = IsSQLAnywhere(context.MetadataProvider());
    // Enterprise is asked only if the server is not SQL Anywhere. If it is neither, there is no
    // query that fits its system tables.
    if (!anywhere && !IsEnterprise(context.MetadataProvider()))
        return false;
    // Used by both queries, and an empty prefix makes them read the system tables of the current
    // database.
    const QString prefix = DatabasePrefix(context, database, SybaseGetDefaultDatabaseName);
    // Only the chosen branch is evaluated, so the sixteen selects are not built for SQL Anywhere.
    return FetchRelations({context, container, filter, database}, anywhere
                                                                      ? Format(kAnywhereRelationsQuery, prefix)
                                                                      : EnterpriseRelationsQuery(prefix, database));
}
