#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

// A key keeps its target's names as they were written, in any letter case, and omits the columns of a primary key.
constexpr const char* kRelationsQuery = R"(
    select p.name as PK_TABLE_NAME, pc.name as PK_FIELD_NAME, c.name as FK_TABLE_NAME, k."from" as FK_FIELD_NAME,
           k.id as FOREIGN_KEY_ID
    from %0:s.sqlite_master c
      join pragma_foreign_key_list(c.name, %1:s) k
      join %0:s.sqlite_master p on p.type = 'table' and p.name = k."table" collate nocase
      join pragma_table_info(p.name, %1:s) pc on coalesce(pc.name = k."to" collate nocase, pc.pk = k.seq + 1)
    where c.type = 'table'
    order by c.name, k.id, k.seq)";

// A null or empty name counts as main, as does "MAIN" in any letter case.
bool IsMain(const TSQLQualifiedName* database) {
    return IsQualifiedNameEmpty(database) || SameText(database->GetUnquotedSQL(), u"main");
}

// The form for use as an identifier. IsMain is asked first, so a null pointer is never
// dereferenced.
QString DatabaseText(const TSQLQualifiedName* database) {
    return IsMain(database) ? "main" : database->GetServerSQL();
}

}  // namespace

const TvqServerCatalog kSQLiteCatalog{.IsSupportConnectedServer = SQLiteIsSupportConnectedServer,
                                      .LoadMetadataObjects = SQLiteLoadMetadataObjects,
                                      .LoadMetadataRelations = SQLiteLoadMetadataRelations};

TvqServerProbe SQLiteIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    // sqlite_master exists even in an empty database, so the query works there too and just
    // returns no rows.
    return Probe(provider, "select NAME from sqlite_master", TvqServerProbe::ThisServer);
}

bool SQLiteLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                               const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    TvqMetadataObjectFetcherFromQuery fetcher(context);
    fetcher.SQL = Format("select * from %s.sqlite_master", DatabaseText(database));
    fetcher.NameColumn = "NAME";
    fetcher.TypeColumn = "TYPE";
    // The table also lists indexes and triggers, whose types match neither of the two values.
    fetcher.TableTypeValue = QStringList{"table"};
    fetcher.ViewTypeValue = QStringList{"view"};
    return TLoad{context, container, filter, database}.Fetch(fetcher);
}

bool SQLiteLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                 const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    const QString name = IsMain(database) ? "main" : database->GetUnquotedSQL();
    // When a key omits its target columns, "to" is null and coalesce turns to the position: seq 0
    // is matched with the column whose pk is 1, seq 1 with pk 2.
    return FetchRelations({context, container, filter, database},
                          Format(kRelationsQuery, DatabaseText(database), QuoteWideText(name)));
}
