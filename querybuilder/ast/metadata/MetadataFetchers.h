#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QStringList>

#include "querybuilder/ast/metadata/MetadataObject.h"

class TDataSet;
class TSQLIdentifiersCollection;
class TSQLQualifiedNamesList;
class TvqMetadataFilter;

// A fetcher turns the rows of one catalog query into metadata. Set the SQL and the names of the columns to read, then
// fetch once. A column that is not named, or is optional and missing, is not read. A "value" setting lists the texts
// that a cell may hold to match it.
class TvqMetadataFetcher {
public:
    explicit TvqMetadataFetcher(TvqBaseSQLContext& context);
    virtual ~TvqMetadataFetcher();

    // A fetch does this itself when it was not done. Call it first to tell a failing query from a failing fetch.
    void OpenQuery();
    // Null until the query is open.
    TDataSet* DataSet() const { return dataSet_.get(); }

    QString SQL;
    bool TrimValues = false;

protected:
    virtual QString FinalSQL() const { return SQL; }

    // Runs the action on the open query, and closes it whatever happens.
    void WithQuery(const std::function<void()>& action);
    void ForEachRow(const std::function<void()>& action);
    void RequireColumn(const QString& column) const;
    bool HasColumn(const QString& column) const;

    // Of the current row. A cell that is NULL or not there has no value, and an empty text.
    std::optional<QString> Value(const QString& column) const;
    QString RawText(const QString& column) const;
    QString Text(const QString& column) const;
    int Integer(const QString& column) const;
    std::unique_ptr<TastTokenIdentifier> Identifier(const QString& text) const;
    // Without parts for an empty text.
    std::unique_ptr<TSQLQualifiedName> OnePartName(const QString& text) const;

    TvqBaseSQLContext& Context() const { return context_; }

private:
    int IndexOf(const QString& column) const;

    TvqBaseSQLContext& context_;
    std::unique_ptr<TDataSet> dataSet_;
};

class TvqMetadataDatabasesFetcherFromQuery : public TvqMetadataFetcher {
public:
    using TvqMetadataFetcher::TvqMetadataFetcher;

    void FetchDatabases(TSQLQualifiedNamesList& names);

    QString NameColumn;
};

class TvqMetadataSchemasFetcherFromQuery : public TvqMetadataFetcher {
public:
    using TvqMetadataFetcher::TvqMetadataFetcher;

    void FetchSchemas(TSQLIdentifiersCollection& names);

    QString NameColumn;
};

// Where these stand in an objects query, the filter's condition for that kind is put.
inline const QString kTablesFilterPlaceholder = "{D2A96EA6-30C3-45CB-9C88-C71927284386}";
inline const QString kViewsFilterPlaceholder = "{ECDC625C-F3BD-4A65-AC25-828D3C06DAD0}";
inline const QString kProceduresFilterPlaceholder = "{C9B6D410-A51F-4FD8-9A70-F947D847697A}";
inline const QString kSynonymsFilterPlaceholder = "{9A785FEF-8428-4D8A-8059-21AA7B87C31E}";

// One row an object.
class TvqMetadataObjectFetcherFromQuery : public TvqMetadataFetcher {
public:
    using TvqMetadataFetcher::TvqMetadataFetcher;

    void FetchObjects(TvqMetadataContainer& container, const TvqMetadataFilter* filter,
                      const TSQLQualifiedName* database);

    // FetchObjects sets it. Set before an OpenQuery of one's own, it lets the server do the filtering.
    const TvqMetadataFilter* Filter = nullptr;
    // The kind of the rows that state none; without one they are skipped.
    std::optional<TvqMetadataKind> ObjectClass;
    // Identifiers as they are written in SQL.
    QStringList SystemSchemas;

    QString SchemaColumn, NameColumn, TypeColumn, SystemFlagColumn, UserFlagColumn;
    QString DescriptionColumn, LongDescriptionColumn;
    // A synonym's target: by its parts, or else whole.
    QString SynonymLinkColumn, SynonymSchemaColumn, SynonymNameColumn, SynonymTargetColumn;

    QStringList TableTypeValue, ViewTypeValue, ProcedureTypeValue, SynonymTypeValue;
    QStringList SystemTableTypeValue, SystemViewTypeValue, SystemProcedureTypeValue, SystemSynonymTypeValue;
    QStringList SystemFlagValue, UserFlagValue;

protected:
    QString FinalSQL() const override;
    virtual std::optional<TvqMetadataKind> GetObjectClass() const;
    virtual bool IsSystem() const;

private:
    struct TFetch;

    void FetchObject(const TFetch& fetch);
    void ReadSynonymTarget(const TFetch& fetch, TvqMetadataSynonym& synonym);
};

// One row a pair of columns, the rows of a relation together; or, with a FieldListSeparator, one row a relation.
class TvqMetadataRelationsFetcherFromQuery : public TvqMetadataFetcher {
public:
    using TvqMetadataFetcher::TvqMetadataFetcher;

    // Relations whose key object is not in the container are skipped.
    void FetchRelations(TvqMetadataContainer& container, const TSQLQualifiedName* database);

    QString KeyDatabaseColumn, KeySchemaColumn, KeyNameColumn, KeyFieldColumn;
    QString ChildDatabaseColumn, ChildSchemaColumn, ChildNameColumn, ChildFieldColumn;
    // A new relation begins where the position does not grow, or the identifier or one of the two objects changes.
    QString PositionColumn, RelationIdColumn;
    QString FieldListSeparator;

private:
    QStringList RelationKey() const;
    std::unique_ptr<TSQLQualifiedName> DatabaseOf(const QString& column, const TSQLQualifiedName& fallback) const;
    void FetchRelation(TvqMetadataContainer& container, const TSQLQualifiedName& database);
    void ReadPairRows(TvqMetadataRelation& relation);
    void ReadPairLists(TvqMetadataRelation& relation);
};

// As a false value: every cell that is not NULL means true.
inline const QStringList kNullValue{QString()};

// One row a field.
class TvqMetadataFieldsFetcherFromQuery : public TvqMetadataFetcher {
public:
    using TvqMetadataFetcher::TvqMetadataFetcher;

    void FetchFields(TvqMetadataFieldsList& fields);

    QString NameColumn, TypeNameColumn, SizeColumn, PrecisionColumn, ScaleColumn;
    QString DescriptionColumn, LongDescriptionColumn;
    QString PrimaryKeyColumn, NullableColumn, ReadOnlyColumn;
    // In place of NullableColumn, for a catalog that says the opposite.
    QString NotNullColumn;
    // The true values decide when there are any, else the false values; without both the cell is read as a Boolean.
    QStringList PrimaryKeyTrueValue, NullableTrueValue, ReadOnlyTrueValue;
    QStringList PrimaryKeyFalseValue, NullableFalseValue, NotNullFalseValue, ReadOnlyFalseValue;

private:
    void ReadField(TvqMetadataField& field) const;
    bool Flag(const QString& column, const QStringList& trueValue, const QStringList& falseValue, bool unknown) const;
};
