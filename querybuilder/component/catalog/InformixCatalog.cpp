/*
 * Recognizes Informix and reads its tables, views and foreign keys from the system tables of the
 * connected database. Both loaders refuse a request that names a database, which leaves it to the
 * base class. The columns of a foreign key are found through the indexes behind its two
 * constraints, which RelationsQuery compares part by part.
 */
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// Each side's columns are the parts of its constraint's index; a descending part is negative.
constexpr const char* kRelationsQuery = R"(
    select n.owner as PK_SCHEMA_NAME, n.tabname as PK_TABLE_NAME, p.colname as PK_FIELD_NAME,
           t.owner as FK_SCHEMA_NAME, t.tabname as FK_TABLE_NAME, c.colname as FK_FIELD_NAME,
           s.constrid as FOREIGN_KEY_ID, p.colno as ORDINAL
    from sysreferences r, sysconstraints s, sysindexes i, systables t, syscolumns c,
         sysconstraints k, sysindexes j, systables n, syscolumns p
    where s.constrid = r.constrid and s.constrtype = 'R' and i.idxname = s.idxname and i.tabid = s.tabid
      and t.tabid = s.tabid and c.tabid = s.tabid
      and k.constrid = r.primary and j.idxname = k.idxname and j.tabid = k.tabid
      and n.tabid = r.ptabid and p.tabid = r.ptabid
      and (%s)
    order by t.tabname, s.constrid, p.colno)";

constexpr int kMaxIndexParts = 16;

// Builds one OR branch for each index part. Part 2 gives "c.colno = abs(i.part2) and p.colno =
// abs(j.part2)", which pairs the second key column of the child with that of the parent. With
// child parts 3 and -5 and parent parts 1 and 2, column 3 goes with 1 and 5 with 2. An unused part
// is 0 and matches nothing, as column numbers start at 1.
QString RelationsQuery() {
    QStringList pairs;
    for (int part = 1; part <= kMaxIndexParts; ++part)
        pairs << Format("c.colno = abs(i.part%0:d) and p.colno = abs(j.part%0:d)", part);
    // The template encloses the branches in parentheses. Without them AND would bind first, and
    // the table joins would hold for the first branch only.
    return Format(kRelationsQuery, pairs.join(" or "));
}

}  // namespace

const TvqServerCatalog kInformixCatalog{.IsSupportConnectedServer = InformixIsSupportConnectedServer,
                                        .LoadMetadataObjects = InformixLoadMetadataObjects,
                                        .LoadMetadataRelations = InformixLoadMetadataRelations};

// Other servers have a table of that name too, so finding it proves nothing.
TvqServerProbe InformixIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, "select * from systables", TvqServerProbe::AnotherServer);
}

bool InformixLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                 const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!IsQualifiedNameEmpty(database) || !context.IsObjectAccessible("systables"))
        return false;
    TvqMetadataObjectFetcherFromQuery fetcher(context);
    fetcher.SQL = "select tabname as TABLE_NAME, owner as TABLE_OWNER, tabtype as TABLE_TYPE from systables";
    fetcher.TrimValues = true;
    fetcher.SchemaColumn = "TABLE_OWNER";
    fetcher.NameColumn = "TABLE_NAME";
    fetcher.TypeColumn = "TABLE_TYPE";
    fetcher.TableTypeValue = QStringList{"T"};
    fetcher.ViewTypeValue = QStringList{"V", "S"};
    fetcher.SystemSchemas = QStringList{"INFORMIX"};
    return TLoad{context, container, filter, database}.Fetch(fetcher);
}

bool InformixLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                   const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // The query joins all five tables, so it is not run unless each of them can be read.
    return IsQualifiedNameEmpty(database) &&
           AreAccessible(context, {"syscolumns", "systables", "sysconstraints", "sysreferences", "sysindexes"}) &&
           FetchRelations({context, container, filter, database}, RelationsQuery(), /*trimValues=*/true);
}
