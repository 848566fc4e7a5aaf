#pragma once

#include <memory>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/text/SQLFormats.h"
#include "querybuilder/component/Options.h"
#include "querybuilder/component/QueryBuilderEvents.h"

class IvqHost;
class QObject;
class TvqMetadataFilter;
class TvqQuery;
struct TvqParameter;
struct TvqQueryStatistics;

// The query builder without its window: it turns SQL text into the query model and the model back into text. A host
// shows it and keeps the colours, fonts and sizes. Given a text that is no SELECT, it sleeps and keeps that text.
class TvqQueryBuilder : public TvqQueryBuilderEvents, public TReferable {
    // Its properties are those that the host shows.
    TvqUpdatablePersistent view_;

public:
    TvqQueryBuilder();
    ~TvqQueryBuilder();

    TvqBaseSQLContext& SQLContext() { return context_; }
    TvqMetadataContainer& MetadataContainer() const { return *container_; }
    TvqMetadataFilter& MetadataFilter() const { return *metadataFilter_; }
    // Neither provider is owned, and both are null at first.
    TvqBaseSyntaxProvider* SyntaxProvider() const { return context_.SyntaxProvider(); }
    void SetSyntaxProvider(TvqBaseSyntaxProvider* provider);
    TvqBaseMetadataProvider* MetadataProvider() const { return context_.MetadataProvider(); }
    void SetMetadataProvider(TvqBaseMetadataProvider* provider) { context_.SetMetadataProvider(provider); }
    bool WorkOffline() const;
    void SetWorkOffline(bool value);
    // Loads a database (null: the default one) and gives every datasource its fields.
    void RefreshMetadata(const TSQLQualifiedName* database = nullptr);
    void RefreshDatasources();

    // A text that cannot be read or shown changes nothing.
    void SetSQL(const QString& text);
    // On one line, as the server takes it; empty for an empty query.
    QString GetSQL();
    // A bound statement; null when OnSQLError was told of an error.
    std::unique_ptr<TSQLSelectStatement> ParseSQL(const QString& text);
    bool IsSelectStatementText(const QString& text);
    bool Sleeping() const { return sleeping_; }
    void ClearQuery();

    // These three are made when asked for, and last until the query or the metadata changes.
    const TSQLSelectStatement& GetQueryStatement();
    const TvqQueryStatistics& GetStatistics();
    const std::vector<TvqParameter>& GetParameters();

    TvqQuery& Query() const { return *query_; }
    // Runs the changes as one update of the model.
    void Update(const std::function<void()>& changes);
    // The one whose tab is shown.
    TvqSubQuery& ActiveSubQuery() const;
    void SetActiveSubQuery(TvqSubQuery& subQuery);
    TvqUnionSubQuery& ActiveUnionSubQuery() const;

    IvqHost* Host() const { return host_; }
    // Destroys the old host's controls and has the new one create its own. A host sets null before it goes.
    void SetHost(IvqHost* host);
    void SelectInStructureTree(TvqQueryBuilderControlOwner& object);

    // These settings are kept in the context's builders. Quoting and prefix skipping clear the query when they change.
    bool UseAltNames() const;
    void SetUseAltNames(bool value);
    bool QuoteAllIdentifiers() const;
    void SetQuoteAllIdentifiers(bool value);
    TvqObjectPrefixSkipping ObjectPrefixSkipping() const;
    void SetObjectPrefixSkipping(TvqObjectPrefixSkipping value);
    void SetOuterKeywordInLinks(TvqSkipKeywordMode value);
    void SetInnerKeywordInLinks(TvqSkipKeywordMode value);
    void SetAsKeywordInExpressionAlias(TvqSkipKeywordMode value);
    void SetAsKeywordInObjectAlias(TvqSkipKeywordMode value);

    bool CanReorderDatasources() const { return canReorderDatasources_; }
    // A change clears the query.
    void SetCanReorderDatasources(bool value);
    int GridSize() const { return gridSize_; }
    void SetGridSize(int value);  // kept within 0 to 100
    int MaxTableHeight() const { return maxTableHeight_; }
    void SetMaxTableHeight(int value);  // 0 for none

    bool AllowSleepMode = true;
    bool LoadJoinsFromWhereClause = true;
    bool ParsingErrorOnUnknownObjects = false;
    bool SnapToGrid = true;
    bool UseCustomExpressionBuilder = false;
    TvqProperty<int> DefaultTableWidth{&view_, 160};
    TvqProperty<bool> TableChecksCountInCaption{&view_, false};

    TvqAddObjectFormOptions AddObjectFormOptions;
    TvqTreeOptions TreeOptions;
    TvqMetadataTreeOptions TreeOptionsMetadata;
    TvqSelectListOptions SelectListOptions;
    TvqFieldsListOptions FieldsListOptions;
    TvqLinkOptions LinkOptions;

    // Fires after OnSQLUpdated, for the SQL builders that follow this query builder.
    TvqNotificationEvent SQLUpdatedEvent;

private:
    friend TvqQuery;
    struct TStatementCache;

    void QueryChanged();
    void SQLContextChanged();
    void DiscardRefusedChange();
    void SetSleepMode(bool value);
    void SetSleepSQL(const QString& text);
    // Changes that do not wake a sleeping query builder.
    void UpdateAsleep(const std::function<void()>& changes);
    static void CheckObjectsAreKnown(const TSQLSelectStatement& statement);
    TStatementCache& StatementCache();
    void UpdateView();
    template <typename T>
    void SetInAllBuilders(TvqProperty<T> TSQLBuilder::*setting, T value);

    TvqBaseSQLContext context_;
    std::unique_ptr<TvqMetadataContainer> container_;
    std::unique_ptr<TvqMetadataFilter> metadataFilter_;
    std::unique_ptr<TvqQuery> query_;
    std::unique_ptr<TStatementCache> statement_;
    bool metadataChanged_ = false;  // since the statement was built
    TWeakRef<TvqSubQuery> activeSubQuery_;
    bool activeSubQueryChangePending_ = false;
    IvqHost* host_ = nullptr;
    bool canReorderDatasources_ = true;
    int gridSize_ = 2;
    int maxTableHeight_ = 0;
    bool sleeping_ = false;
    bool keepSleeping_ = false;  // through the changes that are pending
    QString sleepSQL_;
    std::unique_ptr<QObject> postedCalls_;
    std::vector<TvqSubscription> subscriptions_;
};

// True for one SELECT of nothing, or of "*", that says nothing else: no FROM clause, no condition, no words of the
// dialect's own.
bool IsEmptyQueryStatement(const TSQLSelectStatement* statement);
