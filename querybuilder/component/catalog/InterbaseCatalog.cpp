/*
 * Serves both InterBase and Firebird from the rdb$ system tables, for the connected database only.
 * The two catalogs share their loading routines and differ in the probe alone. Objects are read
 * with one query for each kind, and FetchObjects stamps that kind on the rows; foreign keys are
 * read from the indexes that enforce them.
 */
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/catalog/CatalogQueries.h"

using namespace catalog;

namespace {

using enum TvqMetadataKind;

constexpr const char* kProbeQuery = "select * from rdb$relations";

// RDB$FOREIGN_KEY of the child's index names the parent's index. It is NULL for an index that
// enforces no foreign key, so the equality drops such rows. Segments are paired by position, which
// starts at 0: a key of two columns gives ORDINAL 0 and 1. Sorting by the child's index keeps the
// rows of one key together.
constexpr const char* kRelationsQuery = R"(
    select pt.RDB$RELATION_NAME as PK_TABLE_NAME, pc.RDB$FIELD_NAME as PK_FIELD_NAME,
           ct.RDB$RELATION_NAME as FK_TABLE_NAME, cc.RDB$FIELD_NAME as FK_FIELD_NAME, cc.RDB$FIELD_POSITION as ORDINAL
    from rdb$indices pt, rdb$index_segments pc, rdb$indices ct, rdb$index_segments cc
    where pt.RDB$INDEX_NAME = ct.RDB$FOREIGN_KEY and pc.RDB$INDEX_NAME = pt.RDB$INDEX_NAME
      and cc.RDB$INDEX_NAME = ct.RDB$INDEX_NAME and pc.RDB$FIELD_POSITION = cc.RDB$FIELD_POSITION
    order by ct.RDB$INDEX_NAME, cc.RDB$FIELD_POSITION)";

// A query passed here must call its name column TABLE_NAME. An unquoted alias in lower case will
// do, as the server folds it to upper case.
bool FetchObjects(const TLoad& load, TvqMetadataKind kind, const QString& sql) {
    TvqMetadataObjectFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = sql;
    fetcher.TrimValues = true;
    fetcher.ObjectClass = kind;
    fetcher.NameColumn = "TABLE_NAME";
    fetcher.SystemFlagColumn = "TABLE_SYSTEM";
    fetcher.SystemFlagValue = QStringList{"1"};
    return load.Fetch(fetcher);
}

}  // namespace

const TvqServerCatalog kInterbaseCatalog{.IsSupportConnectedServer = InterbaseIsSupportConnectedServer,
                                         .LoadMetadataObjects = InterbaseLoadMetadataObjects,
                                         .LoadMetadataRelations = InterbaseLoadMetadataRelations};

const TvqServerCatalog kFirebirdCatalog{.IsSupportConnectedServer = FirebirdIsSupportConnectedServer,
                                        .LoadMetadataObjects = FirebirdLoadMetadataObjects,
                                        .LoadMetadataRelations = FirebirdLoadMetadataRelations};

TvqServerProbe InterbaseIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, kProbeQuery, TvqServerProbe::ThisServer);
}

// The query cannot tell the two servers apart, so both are left to the probe above.
TvqServerProbe FirebirdIsSupportConnectedServer(TvqBaseMetadataProvider* provider) {
    return Probe(provider, kProbeQuery, TvqServerProbe::AnotherServer);
}

bool InterbaseLoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                  const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    const TLoad load{context, container, filter, database};
    // Only a view has a stored definition in rdb$view_blr, so one text serves both kinds: ending
    // it with "null" gives the tables, with "not null" the views.
    const QString relations =
        "select rdb$relation_name table_name,rdb$system_flag table_system from rdb$relations where rdb$view_blr is ";
    if (!IsQualifiedNameEmpty(database) || !context.IsObjectAccessible("rdb$relations") ||
        !FetchObjects(load, Table, relations + "null"))
        return false;
    // The tables decide the result. Once they are loaded, a failure here must not give false, or
    // the base class would fill the same container again. Procedures are tried only after the
    // views have been read.
    if (FetchObjects(load, View, relations + "not null") && context.IsObjectAccessible("RDB$PROCEDURES"))
        FetchObjects(load, Procedure, "select RDB$PROCEDURE_NAME as TABLE_NAME from RDB$PROCEDURES");
    return true;
}

bool InterbaseLoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                    const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    return IsQualifiedNameEmpty(database) && AreAccessible(context, {"rdb$indices", "rdb$index_segments"}) &&
           FetchRelations({context, container, filter, database}, kRelationsQuery, /*trimValues=*/true);
}
