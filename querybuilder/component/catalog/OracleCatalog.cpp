/*
 * Loads tables, views and synonyms from Oracle's ALL_ dictionary views, either on the connected
 * server or across a database link. Both ways run through FetchObjects, which ties the result's
 * columns to the fetcher. In both, the tables decide success and later kinds are extras whose
 * failure is not reported. The link, if there is one, arrives in the database argument and is
 * split off before the linked queries are built.
 */
#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

using enum TvqMetadataKind;

// Tables and views alike: "%0:s" is "table" or "view".
constexpr const char* kObjectsQuery = R"(
    select * from (select t.owner as owner, t.%0:s_name as %0:s_name, c.comments as comments
                   from all_%0:ss t, all_tab_comments c
                   where t.owner = c.owner(+) and t.%0:s_name = c.table_name(+)) %0:ss
    where %1:s)";

// The join keeps a synonym only if all_objects shows its target as a table, view or synonym, so
// one for a procedure or sequence is left out. The outer select lets the filter's conditions use
// the plain column names.
constexpr const char* kSynonymsQuery = R"(
    select * from (select s.owner, s.synonym_name, s.table_owner, s.table_name, s.db_link
                   from all_synonyms s, all_objects o
                   where s.table_owner = o.owner and s.table_name = o.object_name
                     and o.object_type in ('TABLE', 'VIEW', 'SYNONYM'))
    where %s)";

// In capitals, as Oracle stores names that were created without quotes.
const QStringList kSystemSchemas{"SYS",    "SYSTEM", "OUTLN", "WMSYS",  "CTXSYS",
                                 "ORDSYS", "XDB",    "MDSYS", "TSMSYS", "LBACSYS"};

// The SQL must return the name under nameColumn and the schema under OWNER. Callers that read
// another server pass a longer list of system schemas.
bool FetchObjects(const TLoad& load, TvqMetadataKind kind, const QString& nameColumn, const QString& sql,
                  const QStringList& systemSchemas = kSystemSchemas) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = sql;
    fetcher.ObjectClass = kind;
    fetcher.SystemSchemas = systemSchemas;
    fetcher.SchemaColumn = "OWNER";
    fetcher.NameColumn = nameColumn;
    fetcher.LongDescriptionColumn = "COMMENTS";
    // These columns describe the synonym's target, and of the queries here only kSynonymsQuery is
    // written to supply them.
    if (kind == Synonym) {
        fetcher.SynonymLinkColumn = "DB_LINK";
        fetcher.SynonymSchemaColumn = "TABLE_OWNER";
        fetcher.SynonymNameColumn = "TABLE_NAME";
    }
    return load.Fetch(fetcher);
}

// False means that the tables could not be fetched. Synonyms are tried only after the views have
// succeeded, and neither of the two changes the result.
bool FetchOwnObjects(const TLoad& load) {
    // In the template "%0:ss" the first s ends the placeholder and the second is plain text, so
    // "all_%0:ss" becomes all_tables, and "%0:s_name" becomes table_name.
    if (!FetchObjects(load, Table, "TABLE_NAME", Format(kObjectsQuery, "table", kTablesFilterPlaceholder)))
        return false;
    if (FetchObjects(load, View, "VIEW_NAME", Format(kObjectsQuery, "view", kViewsFilterPlaceholder)))
        FetchObjects(load, Synonym, "SYNONYM_NAME", Format(kSynonymsQuery, kSynonymsFilterPlaceholder));
    return true;
}

// Reads all_tables and all_views of the linked server directly, without comments or synonyms.
// load.Database must have its LinkPart set, which the caller sees to for a plain name.
bool FetchLinkedObjects(const TLoad& load) {
    // The other end may be a gateway to a server that spells its names in small letters.
    QStringList systemSchemas = kSystemSchemas + QStringList{"information_schema"};
    // Adds each schema once more in small letters with the quotes as part of the text, so SYS also
    // appears as "sys". The loop runs over the constant and not over the list that it extends.
    for (const QString& schema : kSystemSchemas)
        systemSchemas << '"' + schema.toLower() + '"';
    const QString link = load.Database->LinkPart->GetServerSQL();
    // For a link SALES the first call gives select * from all_tables@SALES where, followed by the
    // filter's placeholder.
    const auto fetch = [&](TvqMetadataKind kind, const QString& view, const QString& column, const QString& filter) {
        return FetchObjects(load, kind, column, Format("select * from %s@%s where %s", view, link, filter),
                            systemSchemas);
    };
    if (!fetch(Table, "all_tables", "TABLE_NAME", kTablesFilterPlaceholder))
        return false;
    fetch(View, "all_views", "VIEW_NAME", kViewsFilterPlaceholder);
    return true;
}

}  // namespace

const TvqServerCatalog kOracleCatalog{.IsSupportConnectedServer = OracleIsSupportConnectedServer,
                                      .GetDefaultSchemaNames = OracleGetDefaultSchemaNames,
                                      .GetSchemasList = OracleGetSchemasList,
                                      .LoadMetadataObjects = OracleLoadMetadataObjects,
                                      .LoadMetadataRelations = OracleLoadMetadataRelations};

// The condition on RowNum keeps a single row, which is enough to look for the word in the banner.
// No value counts as an empty text, which doesn't contain it.
TvqServerProbe OracleIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, "select * from sys.V_$VERSION at where RowNum<2",
                 [](const TDataSet& rows) { return ThisServerIf(ValueAt(rows).value_or("").contains("Oracle")); });
}

bool OracleGetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    // The current schema may differ from the user who logged in, as ALTER SESSION can change it,
    // and unqualified names are resolved by the current one.
    const auto schema =
        QueryValue(context.MetadataProvider(), "select sys_context('userenv','current_schema') from dual");
    if (schema)
        names.Add(CatalogName(context, *schema));
    return schema.has_value();
}

bool OracleGetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                          const TSQLQualifiedName* database) {
    // A database name would mean a link, and schemas are not listed across links, so such a call
    // returns false without a query.
    return IsQualifiedNameEmpty(database) &&
           FetchSchemas(context, "select USERNAME from ALL_USERS order by USERNAME", "USERNAME", names);
}

// Oracle has no databases; a name given for one is that of a database link.
bool OracleLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                               const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!AreAccessible(context, {"all_tables", "all_views"}))
        return false;
    if (IsQualifiedNameEmpty(database))
        return FetchOwnObjects({context, container, filter, database});
    // Works on a copy, because the name is const and the next step takes it apart.
    const auto link = CloneNode(*database, context);
    // A lone name such as SALES is moved into LinkPart, which leaves the name itself empty. A name
    // already written with a link is left as it is.
    if (!link->LinkPart && link->AsIdentifier())
        link->LinkPart = link->ExtractLastPart();
    // Anything left in front of the link means that the name is not just a link, and the load is
    // refused.
    return link->GetCount() == 0 && FetchLinkedObjects({context, container, filter, link.get()});
}
