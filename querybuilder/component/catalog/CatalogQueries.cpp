/*
 * Runs catalog queries through a metadata provider and turns their rows into names, objects and
 * relations. A query that cannot be opened raises nothing: the caller gets false, null, no value
 * or TvqServerProbe::Failed instead. The fetching functions share one path, which sets up a
 * fetcher, opens it and reads its rows only if that worked. Just the opening is guarded there; an
 * error during the reading is not caught here.
 */
#include "querybuilder/component/catalog/CatalogQueries.h"

#include "platform/db/DataSet.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace catalog {

bool CanExecSQL(const TvqBaseMetadataProvider* provider) {
    return provider && provider->CanExecSQL();
}

// An empty list counts as accessible.
bool AreAccessible(const TvqBaseSQLContext& context, const QStringList& objects) {
    return std::ranges::all_of(objects, [&](const QString& object) { return context.IsObjectAccessible(object); });
}

TvqServerProbe Probe(TvqBaseMetadataProvider* provider, const QString& sql,
                     const std::function<TvqServerProbe(const TDataSet&)>& judge) {
    if (!CanExecSQL(provider))
        return TvqServerProbe::CannotTell;
    // This answer stands when either the query or the judge throws. It differs from CannotTell,
    // which means that no query could be sent at all.
    TvqServerProbe answer = TvqServerProbe::Failed;
    IgnoreErrors([&] { answer = judge(*provider->OpenSQL(sql)); });
    return answer;
}

TvqServerProbe Probe(TvqBaseMetadataProvider* provider, const QString& sql, TvqServerProbe answer) {
    // Here the opening is the whole test: the rows are not looked at, so an empty result gives the
    // same answer.
    return Probe(provider, sql, [answer](const TDataSet&) { return answer; });
}

TvqServerProbe ThisServerIf(bool condition) {
    return condition ? TvqServerProbe::ThisServer : TvqServerProbe::AnotherServer;
}

std::optional<QString> ValueAt(const TDataSet& rows, int column) {
    // The end is checked first, since there is no row to read there. A null value counts as no
    // value, but an empty string is one. Column 2 of a row with two columns is out of range and
    // gives nothing.
    if (rows.Eof() || column < 0 || column >= std::ssize(rows.Columns()) || rows.Row()[column].IsNull())
        return std::nullopt;
    return AsString(rows.Row()[column]);
}

std::optional<QString> QueryValue(TvqBaseMetadataProvider* provider, const QString& sql) {
    std::optional<QString> value;
    if (CanExecSQL(provider))
        IgnoreErrors([&] { value = ValueAt(*provider->OpenSQL(sql)); });
    return value;
}

std::unique_ptr<TastTokenIdentifier> CatalogName(TvqBaseSQLContext& context, const QString& text) {
    // The syntax provider decides whether the case of a name matters, so the context must have one
    // by now.
    return std::make_unique<TastTokenIdentifier>(context, text, context.RequireSyntaxProvider().IsIdentCaseSensitive());
}

std::unique_ptr<TSQLQualifiedName> QueryDatabaseName(TvqBaseSQLContext& context, const QString& sql) {
    // An error, no row, a null and an empty text all come out as an empty string, and so as a null
    // name.
    const QString text = QueryValue(context.MetadataProvider(), sql).value_or("");
    if (text.isEmpty())
        return nullptr;
    auto name = std::make_unique<TSQLQualifiedName>(context);
    name->AppendPart(CatalogName(context, text));
    return name;
}

bool QueryUserAndDbo(TvqBaseSQLContext& context, const QString& userSQL, TSQLIdentifiersCollection& names) {
    return context.CanExecSQL() && IgnoreErrors([&] {
               // A user "sales" gives sales and dbo, while a user "dbo" gives one name. Without a
               // row for the user, dbo is still added and the result is true. If the query fails,
               // the step for dbo is skipped as well and the result is false.
               if (const auto user = ValueAt(*context.MetadataProvider()->OpenSQL(userSQL)))
                   names.Add(CatalogName(context, *user));
               if (auto owner = CatalogName(context, "dbo"); !names.ContainsIdentifier(*owner))
                   names.Add(std::move(owner));
           });
}

bool IsOtherDatabase(TvqBaseSQLContext& context, const TSQLQualifiedName* database,
                     TvqDefaultDatabaseRoutine& defaultName) {
    if (IsQualifiedNameEmpty(database))
        return false;
    const auto current = defaultName(context);
    // When the current database cannot be told, the answer is false, so DatabasePrefix leaves the
    // prefix out.
    return current && !context.SameQualifiedName(*current, *database);
}

QString DatabasePrefix(TvqBaseSQLContext& context, const TSQLQualifiedName* database,
                       TvqDefaultDatabaseRoutine& defaultName) {
    // With main as the current database, asking for sales gives "sales." and asking for main gives
    // an empty string, so the result can be put before a catalog table's name either way.
    return IsOtherDatabase(context, database, defaultName) ? database->GetServerSQL() + '.' : QString();
}

bool Open(TvqMetadataFetcher& fetcher) {
    return IgnoreErrors([&] { fetcher.OpenQuery(); });
}

bool FetchDatabases(TvqBaseSQLContext& context, const QString& sql, const QString& column,
                    TSQLQualifiedNamesList& names) {
    TvqMetadataDatabasesFetcherFromQuery fetcher(context);
    fetcher.SQL = sql;
    fetcher.NameColumn = column;
    if (!Open(fetcher))
        return false;
    fetcher.FetchDatabases(names);
    return true;
}

bool FetchSchemas(TvqBaseSQLContext& context, const QString& sql, const QString& column,
                  TSQLIdentifiersCollection& names) {
    TvqMetadataSchemasFetcherFromQuery fetcher(context);
    fetcher.SQL = sql;
    fetcher.NameColumn = column;
    if (!Open(fetcher))
        return false;
    fetcher.FetchSchemas(names);
    return true;
}

bool TLoad::Fetch(TvqMetadataObjectFetcherFromQuery& fetcher) const {
    // The caller sets the SQL and the column names beforehand; the filter is added here, before
    // the query is opened.
    fetcher.Filter = Filter;
    if (!Open(fetcher))
        return false;
    fetcher.FetchObjects(Container, Filter, Database);
    return true;
}

bool FetchRelations(const TLoad& load, const QString& sql, bool trimValues) {
    TvqMetadataRelationsFetcherFromQuery fetcher(load.Context);
    fetcher.SQL = sql;
    fetcher.TrimValues = trimValues;
    // Whatever catalog it reads, a query passed here must give its result columns these names. The
    // PK columns describe the referenced side, and the FK columns the side that holds the foreign
    // key.
    fetcher.KeyDatabaseColumn = "PK_TABLE_DATABASE";
    fetcher.KeySchemaColumn = "PK_SCHEMA_NAME";
    fetcher.KeyNameColumn = "PK_TABLE_NAME";
    fetcher.KeyFieldColumn = "PK_FIELD_NAME";
    fetcher.ChildDatabaseColumn = "FK_TABLE_DATABASE";
    fetcher.ChildSchemaColumn = "FK_SCHEMA_NAME";
    fetcher.ChildNameColumn = "FK_TABLE_NAME";
    fetcher.ChildFieldColumn = "FK_FIELD_NAME";
    fetcher.PositionColumn = "ORDINAL";
    fetcher.RelationIdColumn = "FOREIGN_KEY_ID";
    if (!Open(fetcher))
        return false;
    fetcher.FetchRelations(load.Container, load.Database);
    return true;
}

// Sets only the name and type columns. The SQL and any schema or database column are still the
// caller's to set.
void UseStandardTypes(TvqMetadataObjectFetcherFromQuery& fetcher) {
    fetcher.NameColumn = "TABLE_NAME";
    fetcher.TypeColumn = "TABLE_TYPE";
    // Both words mean a plain table; "BASE TABLE" is the one that INFORMATION_SCHEMA uses.
    fetcher.TableTypeValue = QStringList{"TABLE", "BASE TABLE"};
    fetcher.SystemTableTypeValue = QStringList{"SYSTEM TABLE"};
    fetcher.ViewTypeValue = QStringList{"VIEW"};
    fetcher.SystemViewTypeValue = QStringList{"SYSTEM VIEW"};
}

}  // namespace catalog
