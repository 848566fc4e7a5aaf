/*
 * Reads metadata through SQL queries whose result columns are named by settings of each fetcher.
 * WithQuery opens the data set, runs the reading code and closes it again, while the small
 * accessors turn the current row into texts, numbers and names. An unset or absent column mostly
 * reads as empty, so one fetcher can serve results of different shape; columns checked by
 * RequireColumn raise instead when they are named but absent. Objects have to be in the container
 * before their relations are fetched, because each relation is stored in its key object.
 */
#include "querybuilder/ast/metadata/MetadataFetchers.h"

#include <QScopeGuard>

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataFilter.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

using enum TvqMetadataKind;

TvqMetadataFetcher::TvqMetadataFetcher(TvqBaseSQLContext& context) : context_(context) {}

TvqMetadataFetcher::~TvqMetadataFetcher() = default;

void TvqMetadataFetcher::OpenQuery() {
    dataSet_.reset();
    if (!context_.CanExecSQL())
        throw CantExecSQLError();
    // Without a statement no data set is opened, and WithQuery then skips its action without an
    // error.
    if (!SQL.isEmpty())
        dataSet_ = context_.MetadataProvider()->OpenSQL(FinalSQL());
}

void TvqMetadataFetcher::WithQuery(const std::function<void()>& action) {
    // A data set that is already open is used from its current row. It is closed afterwards even
    // when the action raises, so the next call runs the query again.
    if (!dataSet_)
        OpenQuery();
    const QScopeGuard close([this] { dataSet_.reset(); });
    if (dataSet_)
        action();
}

// Moves to the next row itself, so the action must not. The relations fetcher has its own loop
// because one relation may take several rows.
void TvqMetadataFetcher::ForEachRow(const std::function<void()>& action) {
    for (; !dataSet_->Eof(); dataSet_->Next())
        action();
}

int TvqMetadataFetcher::IndexOf(const QString& column) const {
    return column.isEmpty() ? -1 : dataSet_->FindColumn(column);
}

bool TvqMetadataFetcher::HasColumn(const QString& column) const {
    return IndexOf(column) >= 0;
}

void TvqMetadataFetcher::RequireColumn(const QString& column) const {
    // An unset column name passes, as the setting is then simply not in use; only a name that the
    // result lacks raises.
    if (!column.isEmpty() && !HasColumn(column))
        throw EDatabaseError(Format("Field '%s' not found", column));
}

// Keeps a null or an absent column apart from an empty text, which Text does not do. Flags and
// object types need the difference to choose their fallback.
std::optional<QString> TvqMetadataFetcher::Value(const QString& column) const {
    const int index = IndexOf(column);
    if (index < 0 || dataSet_->Row()[index].IsNull())
        return std::nullopt;
    return Text(column);
}

QString TvqMetadataFetcher::RawText(const QString& column) const {
    const int index = IndexOf(column);
    return index < 0 ? QString() : AsString(dataSet_->Row()[index]);
}

QString TvqMetadataFetcher::Text(const QString& column) const {
    return TrimValues ? TrimBlanks(RawText(column)) : RawText(column);
}

int TvqMetadataFetcher::Integer(const QString& column) const {
    // A text that is no whole number, such as "12.5", gives 0, and so does an absent column.
    return RawText(column).toInt();
}

std::unique_ptr<TastTokenIdentifier> TvqMetadataFetcher::Identifier(const QString& text) const {
    return std::make_unique<TastTokenIdentifier>(context_, text,
                                                 context_.RequireSyntaxProvider().IsIdentCaseSensitive());
}

// An empty text gives a name without parts, not one with an empty part, so callers can test for a
// missing database.
std::unique_ptr<TSQLQualifiedName> TvqMetadataFetcher::OnePartName(const QString& text) const {
    auto name = std::make_unique<TSQLQualifiedName>(context_);
    if (!text.isEmpty())
        name->AppendPart(Identifier(text));
    return name;
}

void TvqMetadataDatabasesFetcherFromQuery::FetchDatabases(TSQLQualifiedNamesList& names) {
    WithQuery([&] {
        RequireColumn(NameColumn);
        ForEachRow([&] {
            if (const QString name = Text(NameColumn); !name.isEmpty())
                names.Add(OnePartName(name));
        });
    });
}

void TvqMetadataSchemasFetcherFromQuery::FetchSchemas(TSQLIdentifiersCollection& names) {
    WithQuery([&] {
        RequireColumn(NameColumn);
        ForEachRow([&] {
            if (const QString name = Text(NameColumn); !name.isEmpty())
                names.Add(Identifier(name));
        });
    });
}

// What stays the same for all rows of one fetch. The container and the database are only referred
// to and must outlive it; Database stays null when none was given and the provider has no
// databases.
struct TvqMetadataObjectFetcherFromQuery::TFetch {
    TvqMetadataContainer& Container;
    const TSQLQualifiedName* Database;
    std::unique_ptr<TastTokenIdentifier> PublicSchema;
    std::vector<std::unique_ptr<TastTokenIdentifier>> SystemSchemas;

    bool IsSystemSchema(const TastTokenIdentifier& schema) const {
        return std::ranges::any_of(
            SystemSchemas, [&](const auto& system) { return Container.Context().SameIdentifier(*system, schema); });
    }

    // The objects of the public schema go by their bare names.
    const TastTokenIdentifier* UnlessPublic(const TastTokenIdentifier& schema) const {
        // The result points to the argument itself, so it is valid only as long as that
        // identifier.
        return PublicSchema && Container.Context().SameIdentifier(*PublicSchema, schema) ? nullptr : &schema;
    }
};

void TvqMetadataObjectFetcherFromQuery::FetchObjects(TvqMetadataContainer& container, const TvqMetadataFilter* filter,
                                                     const TSQLQualifiedName* database) {
    // Stored before the query is opened, because FinalSQL builds its conditions from it.
    Filter = filter;
    TvqBaseSyntaxProvider& provider = Context().RequireSyntaxProvider();
    container.Update([&] {
        TFetch fetch{container, database, provider.GetPublicSchemaName(Context())};
        if (provider.SupportsDatabases() && IsQualifiedNameEmpty(database)) {
            // The provider is asked only while the container has no default. The answer becomes
            // the container's default and so also completes short names in later lookups.
            if (IsQualifiedNameEmpty(&container.DefaultDatabase()))
                container.SetDefaultDatabase(provider.GetDefaultDatabaseName(Context()).get());
            fetch.Database = &container.DefaultDatabase();
        }
        if (provider.SupportsSchemas()) {
            if (container.DefaultSchemas().GetCount() == 0)
                provider.GetDefaultSchemaNames(Context(), container.DefaultSchemas());
            for (const QString& text : SystemSchemas) {
                // A schema text that does not parse is left out of the list.
                if (auto schema = Context().ParseIdentifier(text))
                    fetch.SystemSchemas.push_back(std::move(schema));
            }
        }
        WithQuery([&] { ForEachRow([&] { FetchObject(fetch); }); });
        // Offline, nothing is fetched on demand later, so the fields are read now. An error there
        // does not undo the list of objects.
        if (container.WorkOffline)
            IgnoreErrors([&] { container.LoadAllObjectMetadata(); });
    });
}

void TvqMetadataObjectFetcherFromQuery::FetchObject(const TFetch& fetch) {
    const std::optional<TvqMetadataKind> kind = GetObjectClass();
    const auto name = Identifier(Text(NameColumn));
    // A row without a usable kind or name is skipped, and the fetch goes on.
    if (!kind || name->IsEmpty())
        return;
    const auto schema = Identifier(Text(SchemaColumn));
    // The object gets its names, flags and descriptions before it is added, so both the filter and
    // the handlers of AddObject can judge by them. One that the filter refuses is destroyed here
    // and never announced.
    auto created = CreateMetadataObject(*kind, fetch.Container);
    created->SetDatabase(fetch.Database);
    if (fetch.Database)
        created->SetLink(NodeAs<TastTokenIdentifier>(fetch.Database->LinkPart));
    created->SetSchema(fetch.UnlessPublic(*schema));
    created->SetName(name.get());
    // Tests the schema as read from the row, since the object itself holds none when that is the
    // public one.
    created->System = IsSystem() || fetch.IsSystemSchema(*schema);
    created->Description = RawText(DescriptionColumn);
    created->LongDescription = RawText(LongDescriptionColumn);
    if (Filter && !Filter->AcceptsObject(*created))
        return;
    TvqMetadataObject& object = fetch.Container.AddObject(std::move(created));
    if (kind == Synonym)
        ReadSynonymTarget(fetch, static_cast<TvqMetadataSynonym&>(object));
    // Asked last, so that the handler also sees a synonym's target. If it raises, Visible keeps
    // its value and the remaining rows are still read.
    IgnoreErrors([&] { object.Visible = fetch.Container.IsObjectVisible(object); });
}

void TvqMetadataObjectFetcherFromQuery::ReadSynonymTarget(const TFetch& fetch, TvqMetadataSynonym& synonym) {
    std::unique_ptr<TSQLQualifiedName> database;
    std::unique_ptr<TastTokenIdentifier> schema;
    // The result gives the target either in separate columns or as one text to be parsed. The
    // presence of the name column decides, even when its value is empty.
    if (HasColumn(SynonymNameColumn)) {
        database = OnePartName(Text(SynonymLinkColumn));
        schema = Identifier(Text(SynonymSchemaColumn));
        synonym.SetRefName(Identifier(Text(SynonymNameColumn)).get());
    } else if (const auto target = Context().ParseObjectName(Text(SynonymTargetColumn))) {
        database = Context().GetDatabasePart(*target);
        schema = Context().GetSchemaPart(*target);
        synonym.SetRefName(Context().GetNamePart(*target).get());
    }
    // A target without a database is taken to be in the database being fetched.
    synonym.SetRefDatabase(IsQualifiedNameEmpty(database.get()) ? fetch.Database : database.get());
    synonym.SetRefSchema(schema ? fetch.UnlessPublic(*schema) : nullptr);
    // A synonym that points into a system schema counts as a system object, whatever its own
    // schema is.
    synonym.System = synonym.System || fetch.IsSystemSchema(synonym.RefSchema());
}

QString TvqMetadataObjectFetcherFromQuery::FinalSQL() const {
    QString sql = SQL;
    for (const auto& [kind, placeholder] : {std::pair{Table, kTablesFilterPlaceholder},
                                            {View, kViewsFilterPlaceholder},
                                            {Procedure, kProceduresFilterPlaceholder},
                                            {Synonym, kSynonymsFilterPlaceholder}}) {
        // A kind without a condition gets one that is true for all rows, so the placeholder is
        // replaced in any case and the statement stays complete.
        const QString condition = Filter ? Filter->BuildSQLCondition(Context(), SchemaColumn, NameColumn, kind) : "";
        // The brackets keep a condition with "or" from undoing the "and" that it stands after.
        sql.replace(placeholder, condition.isEmpty() ? "(0=0)" : '(' + condition + ')');
    }
    return sql;
}

std::optional<TvqMetadataKind> TvqMetadataObjectFetcherFromQuery::GetObjectClass() const {
    const std::optional<QString> type = Value(TypeColumn);
    const auto is = [&](const QStringList& user, const QStringList& system) {
        return type && (user.contains(*type) || system.contains(*type));
    };
    if (is(TableTypeValue, SystemTableTypeValue))
        return Table;
    if (is(ViewTypeValue, SystemViewTypeValue))
        return View;
    if (is(ProcedureTypeValue, SystemProcedureTypeValue))
        return Procedure;
    if (is(SynonymTypeValue, SystemSynonymTypeValue))
        return Synonym;
    // No list knows the type, or there is none: the fetcher's fixed kind applies, and if that is
    // unset too, FetchObject skips the row.
    return ObjectClass;
}

// The first source with a value decides: the user flag, then the system flag, then the type. If
// "Y" marks user objects, "N" in that column makes a system object without a look at the other
// two. A null flag passes the question on.
bool TvqMetadataObjectFetcherFromQuery::IsSystem() const {
    if (const auto flag = Value(UserFlagColumn))
        return !UserFlagValue.contains(*flag);
    if (const auto flag = Value(SystemFlagColumn))
        return SystemFlagValue.contains(*flag);
    const auto type = Value(TypeColumn);
    return type && (SystemTableTypeValue.contains(*type) || SystemViewTypeValue.contains(*type) ||
                    SystemProcedureTypeValue.contains(*type) || SystemSynonymTypeValue.contains(*type));
}

void TvqMetadataRelationsFetcherFromQuery::FetchRelations(TvqMetadataContainer& container,
                                                          const TSQLQualifiedName* database) {
    const TSQLQualifiedName& fallback = IsQualifiedNameEmpty(database) ? container.DefaultDatabase() : *database;
    container.Update([&] {
        WithQuery([&] {
            for (const QString& column : {KeyNameColumn, ChildNameColumn, KeyFieldColumn, ChildFieldColumn})
                RequireColumn(column);
            while (!DataSet()->Eof())
                FetchRelation(container, fallback);
        });
    });
}

void TvqMetadataRelationsFetcherFromQuery::FetchRelation(TvqMetadataContainer& container,
                                                         const TSQLQualifiedName& database) {
    const auto keyName = Identifier(Text(KeyNameColumn));
    // Looked up before the pairs are read, because reading them moves the data set off this row.
    const TvqMetadataObject* keyObject = container.FindObject(*keyName, *Identifier(Text(KeySchemaColumn)),
                                                              DatabaseOf(KeyDatabaseColumn, database).get());
    // Built apart from any list, so that it can be compared with the relations already stored
    // before it joins them.
    TvqMetadataRelation relation(nullptr, Context());
    relation.SetChildDatabase(DatabaseOf(ChildDatabaseColumn, database).get());
    relation.SetChildSchema(Identifier(Text(ChildSchemaColumn)).get());
    relation.SetChildName(Identifier(Text(ChildNameColumn)).get());
    if (FieldListSeparator.isEmpty())
        ReadPairRows(relation);
    else
        ReadPairLists(relation);
    // Tested only now, since the rows of a relation that is dropped must still be passed over.
    if (!keyObject || keyName->IsEmpty() || relation.ChildName().IsEmpty())
        return;
    TvqMetadataRelationsList& relations = keyObject->GetRelations();
    // An equal relation is replaced, so fetching twice leaves no duplicates.
    if (const int earlier = relations.IndexOfRelation(relation); earlier >= 0)
        relations.Delete(earlier);
    relations.Add().Assign(relation);
}

std::unique_ptr<TSQLQualifiedName> TvqMetadataRelationsFetcherFromQuery::DatabaseOf(
    const QString& column, const TSQLQualifiedName& fallback) const {
    auto database = OnePartName(Text(column));
    // The fallback is used only where the provider has databases; elsewhere the name stays without
    // parts.
    if (database->GetCount() == 0 && Context().RequireSyntaxProvider().SupportsDatabases())
        database->Assign(fallback);
    return database;
}

// Columns that the result lacks give empty texts, which are equal in every row and so do not
// separate relations.
QStringList TvqMetadataRelationsFetcherFromQuery::RelationKey() const {
    return {Text(RelationIdColumn),    Text(KeyDatabaseColumn), Text(KeySchemaColumn), Text(KeyNameColumn),
            Text(ChildDatabaseColumn), Text(ChildSchemaColumn), Text(ChildNameColumn)};
}

void TvqMetadataRelationsFetcherFromQuery::ReadPairRows(TvqMetadataRelation& relation) {
    const QStringList key = RelationKey();
    int position = 0;
    // Takes one pair of fields from each row while the key stays the same and the position rises.
    // Positions 1, 2, 1, 2 under one key thus make two relations of two pairs each. Without a
    // position column the key alone decides, so the rows of a relation must stand together.
    do {
        position = Integer(PositionColumn);
        relation.KeyFields.AddIdentifier(*Identifier(Text(KeyFieldColumn)));
        relation.ChildFields.AddIdentifier(*Identifier(Text(ChildFieldColumn)));
        DataSet()->Next();
    } while (!DataSet()->Eof() && RelationKey() == key &&
             (!HasColumn(PositionColumn) || Integer(PositionColumn) > position));
}

void TvqMetadataRelationsFetcherFromQuery::ReadPairLists(TvqMetadataRelation& relation) {
    const auto namesOf = [&](const QString& column) {
        QStringList names = Text(column).split(FieldListSeparator);
        // A closing separator adds no name: with ";" as separator, "A;B;" splits into "A", "B" and
        // an empty text, which is dropped. An empty column gives no names at all.
        if (names.last().isEmpty())
            names.removeLast();
        return names;
    };
    const QStringList keyNames = namesOf(KeyFieldColumn);
    const QStringList childNames = namesOf(ChildFieldColumn);
    // Names are paired by their place, and those beyond the shorter list are ignored.
    for (qsizetype i = 0; i < std::min(keyNames.size(), childNames.size()); ++i) {
        relation.KeyFields.AddIdentifier(*Identifier(TrimBlanks(keyNames[i])));
        relation.ChildFields.AddIdentifier(*Identifier(TrimBlanks(childNames[i])));
    }
    DataSet()->Next();
}

void TvqMetadataFieldsFetcherFromQuery::FetchFields(TvqMetadataFieldsList& fields) {
    const auto fetchField = [&] {
        const auto name = OnePartName(Text(NameColumn));
        if (name->GetCount() == 0)
            return;
        const int index = fields.IndexOfName(*name);
        // A field that is already listed is completed in place, so a second query can add to what
        // the first one found.
        ReadField(index < 0 ? fields.AddField(*name) : fields.GetField(index));
    };
    WithQuery([&] {
        RequireColumn(NameColumn);
        fields.Update([&] { ForEachRow(fetchField); });
    });
}

void TvqMetadataFieldsFetcherFromQuery::ReadField(TvqMetadataField& field) const {
    // A description that is already there is kept, while the properties below are overwritten
    // whenever their column is present.
    if (field.ShortDescription.isEmpty())
        field.ShortDescription = RawText(DescriptionColumn);
    if (field.LongDescription.isEmpty())
        field.LongDescription = RawText(LongDescriptionColumn);
    if (HasColumn(TypeNameColumn))
        field.FieldTypeName = TrimBlanks(Text(TypeNameColumn).section('(', 0, 0));
    if (HasColumn(SizeColumn))
        field.Size = Integer(SizeColumn);
    if (HasColumn(PrecisionColumn))
        field.Precision = Integer(PrecisionColumn);
    if (HasColumn(ScaleColumn))
        field.Scale = Integer(ScaleColumn);
    if (HasColumn(PrimaryKeyColumn))
        field.PrimaryKey = Flag(PrimaryKeyColumn, PrimaryKeyTrueValue, PrimaryKeyFalseValue, false);
    if (HasColumn(NullableColumn))
        field.Nullable = Flag(NullableColumn, NullableTrueValue, NullableFalseValue, true);
    // Read after the nullable column, so it wins when the result has both. A null here means that
    // the field is nullable.
    if (HasColumn(NotNullColumn))
        field.Nullable = !Flag(NotNullColumn, {}, NotNullFalseValue, false);
    if (HasColumn(ReadOnlyColumn))
        field.ReadOnly = Flag(ReadOnlyColumn, ReadOnlyTrueValue, ReadOnlyFalseValue, false);
}

// With a list of true values, any value outside it is false; with only a list of false values, any
// value outside it is true. Given just "N" as false, "X" is therefore true. A Boolean column
// ignores both lists, and a null or a text that cannot be read gives the caller's default.
bool TvqMetadataFieldsFetcherFromQuery::Flag(const QString& column, const QStringList& trueValue,
                                             const QStringList& falseValue, bool unknown) const {
    const std::optional<QString> value = Value(column);
    if (!value)
        return unknown;
    const bool isBoolean = DataSet()->Columns()[DataSet()->FindColumn(column)].Type == TColumnType::Boolean;
    if (!isBoolean && !trueValue.isEmpty())
        return trueValue.contains(*value);
    if (!isBoolean && !falseValue.isEmpty())
        return !falseValue.contains(*value);
    return TextToBoolean(*value).value_or(unknown);
}
