/*
 * Keeps a query as a model of objects, loads it from SQL text and writes it back. Text is parsed
 * into a statement, wrapped in a temporary TvqQuery and taken over by query_, which stays the same
 * object until the destructor. Changes run inside an update of the query and are answered in
 * QueryChanged, which drops the cached statement, settles whether a sleeping builder wakes, and
 * tells the host and the event handlers. While asleep the builder holds a text that isn't a select
 * in sleepSQL_, next to an empty query.
 */
#include "querybuilder/component/QueryBuilder.h"

#include <optional>

#include <QObject>

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataFilter.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/ast/text/SQLBuilder.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/Statistics.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

struct TvqQueryBuilder::TStatementCache {
    std::unique_ptr<TSQLSelectStatement> Statement;
    std::optional<TvqQueryStatistics> Statistics;
    std::optional<TvqParametersList> Parameters;
};

namespace {

std::unique_ptr<TSQLSelectStatement> CreateEmptyStatement(TvqBaseSQLContext& context) {
    auto statement = std::make_unique<TSQLSelectStatement>(context);
    statement->Add(CreateEmptySelect(context));
    return statement;
}

bool IsObjectVisible(const TvqQueryBuilderEvents& events, const TvqMetadataObject& object) {
    // An unset handler hides nothing. With OnFilterTable set, a table is visible only if the
    // handler returns true for its qualified name.
    const auto asks = [&](const auto& handler) { return !handler || handler(object.GetQualifiedNameStr()); };
    switch (object.Kind()) {
    case TvqMetadataKind::Table: return asks(events.OnFilterTable);
    case TvqMetadataKind::View: return asks(events.OnFilterView);
    case TvqMetadataKind::Procedure: return asks(events.OnFilterProcedure);
    case TvqMetadataKind::Synonym: return asks(events.OnFilterSynonym);
    }
    return true;
}

void RefreshDatasourcesOf(const TvqSubQuery& subQuery) {
    for (const TvqSubQuery* const child : subQuery.ChildSubQueries())
        RefreshDatasourcesOf(*child);
    for (const TvqUnionSubQuery* const part : subQuery.UnionSubQueries()) {
        for (TvqDatasource* const datasource : part->GetDatasources())
            datasource->RefreshFields();
    }
}

}  // namespace

TvqQueryBuilder::TvqQueryBuilder()
    : container_(std::make_unique<TvqMetadataContainer>(nullptr, context_)),
      metadataFilter_(std::make_unique<TvqMetadataFilter>()),
      postedCalls_(std::make_unique<QObject>()) {
    context_.SetMetadataContainer(container_.get());
    container_->GetMetadataObjectVisible = [this](TvqMetadataObject& object) { return IsObjectVisible(*this, object); };
    query_ = std::make_unique<TvqQuery>(*this, CreateEmptyStatement(context_));

    // Subscribed last, because SQLContextChanged uses query_, which doesn't exist before this
    // point.
    subscriptions_.push_back(context_.AddUpdateHandler([this] { SQLContextChanged(); }));
    // Only sets a flag: the cached statement is rebuilt at its next use, and the query isn't
    // reported as changed.
    subscriptions_.push_back(container_->AddUpdateHandler([this] { metadataChanged_ = true; }));
    for (auto* const options :
         std::initializer_list<TvqUpdatablePersistent*>{&view_, &TreeOptions, &TreeOptionsMetadata, &SelectListOptions})
        subscriptions_.push_back(options->AddUpdateHandler([this] { UpdateView(); }));
}

TvqQueryBuilder::~TvqQueryBuilder() {
    // First, so that none of these handlers runs against a builder that is being taken apart. The
    // host goes next, while query_ still exists to destroy its controls.
    subscriptions_.clear();
    SetHost(nullptr);
    statement_.reset();
    query_.reset();
    context_.SetMetadataContainer(nullptr);
}

// Providers and metadata

void TvqQueryBuilder::SetSyntaxProvider(TvqBaseSyntaxProvider* provider) {
    Update([&] { context_.SetSyntaxProvider(provider); });
}

void TvqQueryBuilder::SQLContextChanged() {
    // Goes through UpdateAsleep so that a new context doesn't wake a sleeping builder or cost it
    // its text.
    UpdateAsleep([&] {
        query_->MarkChangedDeep();
        RefreshDatasources();
    });
}

bool TvqQueryBuilder::WorkOffline() const {
    return container_->WorkOffline;
}

void TvqQueryBuilder::SetWorkOffline(bool value) {
    container_->WorkOffline = value;
}

void TvqQueryBuilder::RefreshMetadata(const TSQLQualifiedName* database) {
    container_->LoadMetadata(metadataFilter_.get(), database);
    RefreshDatasources();
}

void TvqQueryBuilder::RefreshDatasources() {
    Update([&] { RefreshDatasourcesOf(*query_); });
}

// SQL in and out

void TvqQueryBuilder::SetSQL(const QString& text) {
    // Text such as DELETE FROM t starts with neither SELECT nor WITH and is kept as it is, asleep.
    // Blank text goes on to ParseSQL and becomes an empty query.
    if (AllowSleepMode && HasNonBlankText(text) && !IsSelectStatementText(text)) {
        // Before the text is stored, since entering sleep clears sleepSQL_. A handler of OnSleep
        // therefore still gets an empty string from GetSQL.
        SetSleepMode(true);
        SetSleepSQL(text);
        return;
    }
    std::unique_ptr<TSQLSelectStatement> statement = ParseSQL(text);
    // A null statement means OnSQLError took the error, and the present query stays. Equal SQL
    // keeps the existing objects, but only when awake: asleep, even the SQL of the empty query
    // must go on, to end the sleep.
    if (!statement || (!sleeping_ && statement->GetServerSQL() == query_->GetSQL(context_.ServerBuilder())))
        return;
    TvqQuery loaded(*this, std::move(statement));
    // Before the takeover, so that QueryChanged finds the builder awake and doesn't ask
    // OnWakeQuery.
    SetSleepMode(false);
    query_->TakeOver(loaded);
}

QString TvqQueryBuilder::GetSQL() {
    if (sleeping_)
        return sleepSQL_;
    const auto* const statement = NodeAs<TSQLSelectStatement>(query_->GetAST());
    return IsEmptyQueryStatement(statement) ? QString() : statement->GetServerSQL();
}

std::unique_ptr<TSQLSelectStatement> TvqQueryBuilder::ParseSQL(const QString& text) {
    context_.RequireSyntaxProvider();
    try {
        auto statement = HasNonBlankText(text) ? context_.ParseSelectStatement(text) : CreateEmptyStatement(context_);
        statement->PrepareAndFixup();
        if (ParsingErrorOnUnknownObjects)
            CheckObjectsAreKnown(*statement);
        return statement;
    } catch (const EvqSQLError& error) {
        // Without a handler the caller gets the exception; with one it gets null and must check
        // for it.
        if (!OnSQLError)
            throw;
        OnSQLError(text, error);
        return nullptr;
    }
}

void TvqQueryBuilder::CheckObjectsAreKnown(const TSQLSelectStatement& statement) {
    ForEachNode(statement, [](const TastNode& node) {
        const auto* const source = NodeAs<TSQLFromObject>(&node);
        // A name defined by WITH has no metadata object and is still known, so WithItem exempts
        // it. The first name that fails ends the walk with an exception.
        if (!source || !source->ObjectName || source->GetMetadataObject() || source->WithItem)
            return;
        const QString name = source->GetSourceSQL(node.Context().PlainBuilder());
        throw EvqSQLError::CreateForText(
            Format(Localized("vqQBUnknownObjectName", "Unknown object name: \"%s\""), name), name);
    });
}

bool TvqQueryBuilder::IsSelectStatementText(const QString& text) {
    const std::vector<TvqToken> tokens = context_.RequireSyntaxProvider().CreateParser(context_).Scan(text);
    const auto first = std::ranges::find_if(tokens, [](const TvqToken& token) { return token.Text != "("; });
    // WITH can also introduce a statement that writes, so WITH c AS (...) INSERT INTO t is no
    // select.
    const auto writes = [](const TvqToken& token) {
        return SameText(token.Text, u"INSERT") || SameText(token.Text, u"UPDATE");
    };
    return SameText(first->Text, u"SELECT") || (SameText(first->Text, u"WITH") && std::ranges::none_of(tokens, writes));
}

void TvqQueryBuilder::ClearQuery() {
    // Taken over instead of replacing query_, so references to the root query stay valid.
    TvqQuery empty(*this, CreateEmptyStatement(context_));
    query_->TakeOver(empty);
}

TvqQueryBuilder::TStatementCache& TvqQueryBuilder::StatementCache() {
    if (!statement_ || metadataChanged_) {
        // PrepareAndFixup works on a clone, so the query's own tree isn't altered by reading it.
        // The references that the getters return end with the next rebuild.
        auto statement = CloneFragment<TSQLSelectStatement>(*query_);
        statement->PrepareAndFixup();
        statement_ = std::make_unique<TStatementCache>(TStatementCache{std::move(statement)});
        metadataChanged_ = false;
    }
    return *statement_;
}

const TSQLSelectStatement& TvqQueryBuilder::GetQueryStatement() {
    return *StatementCache().Statement;
}

const TvqQueryStatistics& TvqQueryBuilder::GetStatistics() {
    TStatementCache& cache = StatementCache();
    if (!cache.Statistics)
        cache.Statistics.emplace(*cache.Statement);
    return *cache.Statistics;
}

const TvqParametersList& TvqQueryBuilder::GetParameters() {
    TStatementCache& cache = StatementCache();
    if (!cache.Parameters)
        cache.Parameters = CollectParameters(*cache.Statement);
    return *cache.Parameters;
}

// Changes and sleep

void TvqQueryBuilder::Update(const std::function<void()>& changes) {
    query_->Update(changes);
}

void TvqQueryBuilder::QueryChanged() {
    // First, because the handlers called below may ask for the statement and must get the new one.
    statement_.reset();
    // The exchange stands first in the condition so that it runs even when awake; the flag counts
    // for one change only.
    if (!std::exchange(keepSleeping_, false) && sleeping_) {
        if (!Allows(OnWakeQuery)) {
            // The code that made the change still holds the objects that it made.
            QMetaObject::invokeMethod(
                postedCalls_.get(), [this] { DiscardRefusedChange(); }, Qt::QueuedConnection);
            // The reports below are skipped; clearing the query later is a change of its own and
            // brings them.
            return;
        }
        SetSleepMode(false);
    }
    if (host_)
        host_->RefreshStructureTree();
    Fire(OnSQLUpdated);
    SQLUpdatedEvent.Notify();
    // The pending flag is reset before the root test, so it is cleared in either case. While the
    // root is active, every change reported here also counts as a change of the active subquery.
    if (std::exchange(activeSubQueryChangePending_, false) || ActiveSubQuery().IsRoot())
        Fire(OnActiveSubQueryChanged);
}

void TvqQueryBuilder::UpdateAsleep(const std::function<void()>& changes) {
    Update([&] {
        keepSleeping_ = true;
        // Makes sure that QueryChanged runs even if changes() alters nothing; otherwise
        // keepSleeping_ would stay set and hide the next real change from OnWakeQuery.
        query_->MarkChanged();
        changes();
    });
}

void TvqQueryBuilder::DiscardRefusedChange() {
    // The call was queued, and the builder may have been woken meanwhile, for example by SetSQL
    // with a select; that query must not be cleared.
    if (sleeping_)
        UpdateAsleep([&] { ClearQuery(); });
}

void TvqQueryBuilder::SetSleepMode(bool value) {
    if (value == sleeping_)
        return;
    sleeping_ = value;
    sleepSQL_.clear();
    Fire(value ? OnSleep : OnWake);
}

void TvqQueryBuilder::SetSleepSQL(const QString& text) {
    if (text == sleepSQL_)
        return;
    UpdateAsleep([&] {
        ClearQuery();
        sleepSQL_ = text;
    });
}

// The view

TvqSubQuery& TvqQueryBuilder::ActiveSubQuery() const {
    // The root stands in when nothing was chosen or the chosen subquery is retired.
    return activeSubQuery_ && !activeSubQuery_->IsRetired() ? *activeSubQuery_ : *query_;
}

TvqUnionSubQuery& TvqQueryBuilder::ActiveUnionSubQuery() const {
    return *ActiveSubQuery().ActiveUnionSubQuery();
}

void TvqQueryBuilder::SetActiveSubQuery(TvqSubQuery& subQuery) {
    if (&subQuery == &ActiveSubQuery() || subQuery.IsRetired())
        return;
    activeSubQuery_ = &subQuery;
    if (subQuery.Tab())
        subQuery.Tab()->Activate();
    SelectInStructureTree(subQuery);
    // During an update the event waits for QueryChanged; MarkChanged ensures that it comes even if
    // nothing else changed.
    if (query_->IsUpdating()) {
        activeSubQueryChangePending_ = true;
        query_->MarkChanged();
    } else {
        Fire(OnActiveSubQueryChanged);
    }
}

void TvqQueryBuilder::SetHost(IvqHost* host) {
    if (host == host_)
        return;
    if (host_) {
        Fire(OnBeforeDestroyControls);
        // host_ is still set here, because controls are released through the host.
        query_->DestroyControls();
        host_ = nullptr;
        Fire(OnAfterDestroyControls);
    }
    if (host) {
        Fire(OnBeforeCreateControls);
        host_ = host;
        query_->CreateControls();
        ActiveSubQuery().Tab()->Activate();
        UpdateView();
        Fire(OnAfterCreateControls);
    }
}

void TvqQueryBuilder::SelectInStructureTree(TvqQueryBuilderControlOwner& object) {
    if (host_ && TreeOptions.TreeVisible)
        host_->SelectNodeOf(object);
}

void TvqQueryBuilder::UpdateView() {
    if (!host_)
        return;
    host_->UpdateView();
    query_->UpdateControls();
}

// Settings

bool TvqQueryBuilder::UseAltNames() const {
    return context_.PlainBuilder().UseAltNames;
}

void TvqQueryBuilder::SetUseAltNames(bool value) {
    if (value == UseAltNames())
        return;
    context_.Update([&] {
        for (TSQLBuilder* const builder : {&context_.PlainBuilder(), &context_.QuoteAllBuilder(),
                                           &context_.NoQuoteBuilder(), &context_.DisplayBuilder()})
            builder->UseAltNames = value;
    });
    if (host_)
        host_->RefreshMetadataTree();
    UpdateView();
}

bool TvqQueryBuilder::QuoteAllIdentifiers() const {
    return context_.PlainBuilder().QuoteIdentifiers == TvqIdentQuotation::icAll;
}

void TvqQueryBuilder::SetQuoteAllIdentifiers(bool value) {
    if (value == QuoteAllIdentifiers())
        return;
    context_.Update([&] {
        for (TSQLBuilder* const builder : {&context_.PlainBuilder(), &context_.ServerBuilder()})
            builder->QuoteIdentifiers = value ? TvqIdentQuotation::icAll : TvqIdentQuotation::icIfNeed;
    });
    // A change of the quoting discards the query; setting the same value returned above and kept
    // it.
    ClearQuery();
}

TvqObjectPrefixSkipping TvqQueryBuilder::ObjectPrefixSkipping() const {
    return context_.PlainBuilder().ObjectPrefixSkipping;
}

// One context update spans the writes to all builders. The pointer to member picks the setting, so
// the five setters below share this loop.
template <typename T>
void TvqQueryBuilder::SetInAllBuilders(TvqProperty<T> TSQLBuilder::*setting, T value) {
    context_.Update([&] {
        for (const auto& builder : context_.Builders())
            (*builder).*setting = value;
    });
}

void TvqQueryBuilder::SetObjectPrefixSkipping(TvqObjectPrefixSkipping value) {
    if (value == ObjectPrefixSkipping())
        return;
    SetInAllBuilders(&TSQLBuilder::ObjectPrefixSkipping, value);
    ClearQuery();
}

void TvqQueryBuilder::SetOuterKeywordInLinks(TvqSkipKeywordMode value) {
    SetInAllBuilders(&TSQLBuilder::OuterKeywordInLinks, value);
}

void TvqQueryBuilder::SetInnerKeywordInLinks(TvqSkipKeywordMode value) {
    SetInAllBuilders(&TSQLBuilder::InnerKeywordInLinks, value);
}

void TvqQueryBuilder::SetAsKeywordInExpressionAlias(TvqSkipKeywordMode value) {
    SetInAllBuilders(&TSQLBuilder::AsKeywordInExpressionAlias, value);
}

void TvqQueryBuilder::SetAsKeywordInObjectAlias(TvqSkipKeywordMode value) {
    SetInAllBuilders(&TSQLBuilder::AsKeywordInObjectAlias, value);
}

void TvqQueryBuilder::SetCanReorderDatasources(bool value) {
    if (std::exchange(canReorderDatasources_, value) != value)
        ClearQuery();
}

void TvqQueryBuilder::SetGridSize(int value) {
    gridSize_ = std::clamp(value, 0, 100);
}

void TvqQueryBuilder::SetMaxTableHeight(int value) {
    maxTableHeight_ = std::max(value, 0);
}

bool IsEmptyQueryStatement(const TSQLSelectStatement* statement) {
    if (!statement)
        return true;
    const auto* const select =
        statement->GetCount() == 1 ? NodeAs<TSQLSubQuerySelectExpression>(&statement->GetItem(0)) : nullptr;
    if (!select || !select->SelectList || select->FromClause)
        return false;
    const TSQLSelectItems& items = *select->SelectList;
    // No items or a lone * may still be empty; SELECT a, or * with another item, is a query.
    if (items.GetCount() > 1 || (items.GetCount() == 1 && !items.GetItem(0).Is<TSQLSelectItemAllColumns>()))
        return false;
    // Whatever else the SELECT says, such as INTO or TOP, is the user's and stays in sight.
    TvqBaseSQLContext& context = statement->Context();
    auto bare = std::make_unique<TSQLSubQuerySelectExpression>(context);
    bare->SelectList = CloneNode(*select->SelectList);
    TSQLSelectStatement plain(context);
    plain.Add(std::move(bare));
    // The copy holds just the select list, so anything more in the statement makes the texts
    // differ: SELECT TOP 5 * against SELECT * isn't empty.
    return plain.GetServerSQL() == statement->GetServerSQL();
}
