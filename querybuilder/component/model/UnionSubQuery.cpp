/*
 * Keeps one SELECT of a union as an editable model: datasources with their links, a select list,
 * and a template for the remaining clauses. Load takes the parsed clauses apart in a fixed order,
 * and CreateAST joins them again on a clone of the template. Conditions between two datasources
 * become links, which are written in WHERE or with the joins, and useJoinClause_ decides that for
 * links made from fields. The functions that add a datasource end in AddDatasourceFromSource, and
 * those that create a link end in CreateLink. Changes to the union itself go through the parent
 * TvqUnionGroup.
 */
#include "querybuilder/component/model/UnionSubQuery.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/JoinOrder.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/SelectListLoader.h"
#include "querybuilder/component/model/SubQuery.h"

namespace {

// The name by which a source's columns are qualified; empty for an unnamed one.
QString ReferenceName(const TSQLFromSource& source) {
    // An alias hides the object's own name, so it is looked at first.
    if (const TastTokenIdentifier* const alias = source.GetAliasName())
        return alias->Text;
    // Without an alias, just a TSQLFromObject has a name to offer, and item 0 of its qualified
    // name is used rather than the whole path. A derived table without an alias gives an empty
    // string.
    const TSQLQualifiedName* const name = source.Is<TSQLFromObject>() ? source.GetOwnName() : nullptr;
    return name && name->GetCount() > 0 ? name->GetItem(0).Text : QString();
}

// The sources of the SELECTs inside the object's sub-queries, at any depth.
void CollectInnerSources(const TvqQueryBuilderControlOwner& owner, std::vector<const TSQLFromSource*>& sources) {
    // Starts at the children, so the owner's own datasources are not collected. The recursion also
    // passes through objects that are no SELECT, as sub-queries may hang below them.
    for (const TvqQueryBuilderControlOwner* const child : owner.Children()) {
        if (const auto* const select = dynamic_cast<const TvqUnionSubQuery*>(child)) {
            for (const TvqDatasource* const datasource : select->GetDatasources())
                sources.push_back(&datasource->FromSource());
        }
        CollectInnerSources(*child, sources);
    }
}

}  // namespace

TvqUnionSubQuery::TvqUnionSubQuery(TvqUnionGroup& group, std::unique_ptr<TSQLSubQueryExpression> select)
    : TvqQueryBase(group.QueryBuilder(), &group, NodeCast<TSQLSubQuerySelectExpression>(std::move(select))),
      providerChange_(SQLContext().NodesEvent.AddHandler([this] { ProviderChanged(); })) {
    // The FROM clause moves out of the template into the datasource group, which owns it from here
    // on. A SELECT without FROM gets an empty clause, so datasourceGroup_ is never null once
    // constructed.
    std::unique_ptr<TSQLFromGroup> from = std::move(Template().FromClause);
    datasourceGroup_ = std::make_unique<TvqDatasourceGroup>(
        *this, from ? std::move(from) : std::make_unique<TSQLFromClause>(SQLContext()));
    selectList_ = std::make_unique<TvqSelectList>(*this);
}

TvqUnionSubQuery::~TvqUnionSubQuery() = default;

TSQLSubQuerySelectExpression& TvqUnionSubQuery::Template() const {
    return static_cast<TSQLSubQuerySelectExpression&>(PartExpression());
}

void TvqUnionSubQuery::Load() {
    TSQLSubQuerySelectExpression& select = Template();
    select.ResultFields.Clear();
    // The order matters from here on. Links need the datasources to exist, WHERE is searched for
    // links after the join conditions have been turned into theirs, and the select list comes last
    // to take what is left in the template.
    const bool joined = datasourceGroup_->LoadSources();
    datasourceGroup_->CreateLinksFromJoinConditions();
    for (TvqDatasource* const datasource : GetDatasources())
        datasource->Load();

    // What comes back is the rest of WHERE without the conditions that became links. With the
    // option off, the whole of WHERE stays for the select list.
    if (QueryBuilder().LoadJoinsFromWhereClause)
        select.WhereCondition = LoadLinksFromWhere(std::move(select.WhereCondition));
    // Where LoadSources reports no joins but links were found, and the dialect can mark outer
    // joins in WHERE, new links follow the style of the query and go to WHERE too. Otherwise the
    // dialect's support for JOIN decides.
    const bool staysInWhere = !joined && datasourceGroup_->GetLinkCount() > 0 &&
                              (Supports(&TvqBaseSyntaxProvider::SupportsOracleOuterJoin) ||
                               Supports(&TvqBaseSyntaxProvider::SupportsStarOuterJoin));
    useJoinClause_ = Supports(&TvqBaseSyntaxProvider::SupportsJoinClause, true) && !staysInWhere;

    TvqSelectListLoader::LoadClauses(*selectList_, select);
}

std::unique_ptr<TastNode> TvqUnionSubQuery::CreateAST() const {
    // WHERE is put together from two places, first the links that stand in it and then the
    // criteria of the select list. IsLinkCandidate turns down positional parameters with this
    // order in mind, since a link can end up ahead of conditions it once followed.
    TvqConditions where;
    for (const TvqLink* const link : datasourceGroup_->GetAllLinks()) {
        if (link->InWhere())
            where.push_back(CloneNode(link->Condition()));
    }
    if (TSQLExpressionPtr criteria = selectList_->BuildConditions(TvqConditionType::Where))
        where.push_back(std::move(criteria));

    // The clauses set below replace whatever the clone holds, and anything else in the template is
    // carried over as it was parsed. The fragments are clones too, so the caller can change the
    // result without touching the model.
    auto select = CloneNode(Template());
    select->SelectList = CloneFragment<TSQLSelectItems>(*selectList_);
    select->FromClause = CloneFragment<TSQLFromGroup>(*datasourceGroup_);
    select->WhereCondition = CreateConjunction(std::move(where));
    select->GroupBy = selectList_->BuildGroupBy();
    select->HavingCondition = selectList_->BuildConditions(TvqConditionType::Having);
    return select;
}

void TvqUnionSubQuery::CollectScope(TastScope& scope, bool includeOwnSources) const {
    // Passes true whatever the argument says, because leaving out this SELECT's own sources must
    // not leave out those of the queries around it.
    TvqQueryBase::CollectScope(scope, true);
    if (!includeOwnSources)
        return;
    // The null entry marks where the sources of this SELECT begin. Code that walks FromSources has
    // to expect nulls, as MakeAliasUnique does.
    scope.FromSources.push_back(nullptr);
    for (const TvqDatasource* const datasource : GetDatasources())
        scope.FromSources.push_back(&datasource->FromSource());
}

void TvqUnionSubQuery::ProviderChanged() {
    // Looks at the new dialect alone and not at the style found by Load. Joins are moved to WHERE
    // when the dialect has no JOIN clause, but nothing here moves conditions in WHERE back into
    // joins.
    useJoinClause_ = Supports(&TvqBaseSyntaxProvider::SupportsJoinClause, true);
    if (!useJoinClause_)
        Update([&] { TvqJoinOrder::MoveJoinsToWhere(*datasourceGroup_); });
}

// Datasources

std::vector<TvqDatasource*> TvqUnionSubQuery::GetDatasources() const {
    return datasourceGroup_->GetDatasources();
}

TvqDatasource* TvqUnionSubQuery::DatasourceOf(const TSQLFromSource* source) const {
    // ModelObject alone is not enough. The datasource must also hold this very node and belong to
    // this SELECT, so a column bound to a source of an outer query gives null, and so does a
    // column bound to nothing.
    auto* const datasource = source ? dynamic_cast<TvqDatasource*>(source->ModelObject.Get()) : nullptr;
    return datasource && &datasource->FromSource() == source && &datasource->UnionSubQuery() == this ? datasource
                                                                                                     : nullptr;
}

std::vector<TvqDatasource*> TvqUnionSubQuery::DatasourcesOf(const TastNode& node) const {
    // A copy has real statements in place of the proxies.
    const std::vector<TSQLFromSource*> sources = CollectBoundSources(*CloneNode(node));
    // Filtering the full list keeps the order of GetDatasources, whatever the order in the node.
    // Callers rely on this when they take back() as the later datasource.
    std::vector<TvqDatasource*> datasources = GetDatasources();
    std::erase_if(datasources, [&](const auto* each) { return std::ranges::count(sources, &each->FromSource()) == 0; });
    return datasources;
}

void TvqUnionSubQuery::MakeAliasUnique(TSQLFromSource& source) const {
    const QString wanted = ReferenceName(source);
    if (wanted.isEmpty())
        return;
    // The scope brings the sources of this SELECT and of the queries around it, so a new name does
    // not hide an outer one that may be in use.
    TastScope scope;
    CollectScope(scope, true);
    std::vector<const TSQLFromSource*> others(scope.FromSources.begin(), scope.FromSources.end());
    // Only a source that is in the query already can be named from inside.
    if (std::ranges::count(others, &source) > 0)
        CollectInnerSources(*this, others);
    // The source itself may be in the list, and would otherwise make its own name look taken.
    std::erase_if(others, [&](const TSQLFromSource* each) { return !each || each == &source; });
    const QString unique = UniqueName(wanted, [&](const QString& name) {
        return std::ranges::any_of(others, [&](const auto* each) { return SameText(ReferenceName(*each), name); });
    });
    // Taking the alias off makes ReferenceName answer with the object's own name. If that already
    // is the unique name, the alias is superfluous and is dropped.
    std::unique_ptr<TSQLAliasObjectAlias> alias = std::move(source.Alias);
    if (SameText(unique, ReferenceName(source)))
        return;
    if (!alias)
        alias =
            std::make_unique<TSQLAliasObjectAlias>(SQLContext(), std::make_unique<TastTokenIdentifier>(SQLContext()));
    // An existing alias node is reused with a new text. For Orders o with o still free, the own
    // name Orders differs from o, so the alias goes back with the text o.
    alias->Alias->Text = unique;
    source.Alias = std::move(alias);
}

TvqDatasource* TvqUnionSubQuery::AddDatasourceFromSource(std::unique_ptr<TSQLFromSource> source, QPoint position,
                                                         const QString& alias) {
    SQLContext().RequireSyntaxProvider();
    // A group is a join of several sources, while one datasource stands for a single source.
    if (source->Is<TSQLFromGroup>())
        throw Exception(Localized("vqQBBadFromObjectExpression", "Invalid FROM object expression"));
    // Replaces an alias that the source may have brought along. It is set before MakeAliasUnique,
    // which may still change it if the name is taken.
    if (!alias.isEmpty())
        source->Alias = std::make_unique<TSQLAliasObjectAlias>(SQLContext(),
                                                               TastTokenIdentifier::CreateParsed(SQLContext(), alias));
    PrepareNode(*source);
    MakeAliasUnique(*source);
    if (QueryBuilder().OnBeforeAddDatasource) {
        // The handler can refuse the source, and the result is then null without any change to the
        // model.
        if (!QueryBuilder().OnBeforeAddDatasource(*this, *source, position))
            return nullptr;
        // The handler was given the node itself and may have changed it, so the node is prepared a
        // second time.
        PrepareNode(*source);
    }

    TvqDatasource* datasource = nullptr;
    Update([&] {
        datasource = &static_cast<TvqDatasource&>(datasourceGroup_->AddItem(std::move(source)));
        try {
            datasource->Load();
        } catch (...) {
            // If loading fails, the source is taken out again before the exception goes on, so the
            // FROM clause does not keep a half-loaded datasource.
            datasourceGroup_->ExtractItem(*datasource);
            throw;
        }
        // The size is still empty here, and FindFreePosition ignores windows with empty bounds.
        datasource->SetBounds({position, QSize(0, 0)});
        CreateControlsOf(*datasource);
    });
    // Fired after Update has ended, when the datasource is loaded and has its controls.
    Fire(QueryBuilder().OnAfterAddDatasource, *datasource);
    return datasource;
}

TvqDatasource* TvqUnionSubQuery::AddDatasourceFromText(const QString& text, QPoint position, const QString& alias) {
    return AddDatasourceFromSource(SQLContext().ParseFromObject(text), position, alias);
}

TvqDatasource* TvqUnionSubQuery::AddObjectByName(const QString& name, const QString& alias) {
    const auto parsed = SQLContext().ParseObjectName(name);
    if (!parsed)
        throw Exception(Localized("vqQBBadObjectName", "Invalid object name"));
    return AddObjectByQualifiedName(*parsed, {}, alias);
}

TvqDatasource* TvqUnionSubQuery::AddObjectByQualifiedName(const TSQLQualifiedName& name, QPoint position,
                                                          const QString& alias) {
    return AddDatasourceFromSource(SQLContext().CreateFromObject(&name), position, alias);
}

TvqDatasource* TvqUnionSubQuery::AddMetadataObject(TvqMetadataObject& object, QPoint position, const QString& alias) {
    return AddDatasourceFromSource(CreateFromMetadataObject(SQLContext(), object), position, alias);
}

TvqDatasource* TvqUnionSubQuery::AddProcedure(const QString& name, const QString& alias) {
    const TvqBaseSyntaxProvider& dialect = SQLContext().RequireSyntaxProvider();
    IvqHost* const host = QueryBuilder().Host();
    // Without a host there is nobody to ask, and that counts the same as an answer without a call:
    // nothing is added and the result is null.
    const std::optional<QString> call = host ? host->AskProcedureCall(name) : std::nullopt;
    return call ? AddDatasourceFromText(dialect.WrapTableFunction(*call), {}, alias) : nullptr;
}

TvqDatasource* TvqUnionSubQuery::AddDerivedTable() {
    auto table = std::make_unique<TSQLFromQuery>(SQLContext());
    table->Statement = std::make_unique<TSQLSubSelectStatement>(SQLContext());
    table->Statement->Add(CreateEmptySelect(SQLContext()));
    // A second derived table would also be called Query, but MakeAliasUnique gives it another
    // name.
    return AddDatasourceFromSource(std::move(table), {}, "Query");
}

bool TvqUnionSubQuery::CanHaveDerivedTables() const {
    return Supports(SubQuery().IsRoot() ? &TvqBaseSyntaxProvider::SupportsDerivedTables
                                        : &TvqBaseSyntaxProvider::SupportsDerivedTablesInSubQueries);
}

QPoint TvqUnionSubQuery::FindFreePosition(const TvqDatasource& datasource) const {
    constexpr int kMargin = 10;
    const TvqQueryBuilder& builder = QueryBuilder();
    // Uses the page if there is one, then the host, then a fixed width. A result below 300, such
    // as from a page not laid out yet, is replaced by 500.
    int width = page_ ? page_->GetWorkAreaWidth() : builder.Host() ? builder.Host()->GetClientWidth() : 800;
    if (width < 300)
        width = 500;
    const int grid = builder.SnapToGrid ? std::max(builder.GridSize(), 1) : 1;
    // Rounds down to the grid. With a grid of 8, 10 becomes 8; with snapping off the grid is 1 and
    // nothing changes.
    const auto snapped = [&](int value) { return value - value % grid; };

    std::vector<TvqDatasource*> others = GetDatasources();
    std::erase_if(others, [&](const auto* each) { return each == &datasource || each->GetBounds().isEmpty(); });
    // A window snaps to the grid when it is placed.
    const auto windowAt = [&](int x, int y) {
        // Compares top left corners and not areas, so it finds a window that starts at this place,
        // not one that merely overlaps it. Both the plain and the snapped corner count.
        return std::ranges::find_if(others, [&](const auto* each) {
            const QPoint corner = each->GetBounds().topLeft();
            return corner == QPoint(x, y) || corner == QPoint(snapped(x), snapped(y));
        });
    };

    std::optional<QPoint> best;
    const int step = std::max(builder.DefaultTableWidth.Get(), 0) + 60;
    // Tries columns from left to right and keeps the highest free place; on a tie the left one
    // stays. With a width of 800, a step of 260 and a window 200 wide, the columns are 10, 270 and
    // 530. If a window 150 high stands at (10, 10), the first column offers y = 180 without a
    // grid, so (270, 10) wins. The first column is tried even if the window is too wide for the
    // area.
    for (int x = kMargin; !best || x + datasource.GetBounds().width() < width; x += step) {
        int y = kMargin;
        // Steps below the window found and looks again, as another may be stacked there. The step
        // is at least one grid unit, so y keeps growing, and it is a multiple of the grid, so
        // stacked windows that were snapped are still met.
        for (auto other = windowAt(x, y); other != others.end(); other = windowAt(x, y))
            y += std::max(snapped((*other)->GetBounds().height() + 20), grid);
        if (!best || y < best->y())
            best = QPoint(x, y);
    }
    return *best;
}

// Links

bool TvqUnionSubQuery::IsLinkCandidate(TSQLExpressionItem& condition) const {
    // A positional parameter is bound by its place in the text, and turning its condition into a
    // link could move it past another one.
    if (!NodeAs<TSQLExpressionOperatorBinary>(SkipBrackets(&condition)) || HasPositionalParameter(condition))
        return false;
    const auto columns = FindColumnPair(condition);
    if (!columns)
        return false;
    const TvqDatasource* const first = DatasourceOf(columns->first->GetBoundSource());
    const TvqDatasource* const second = DatasourceOf(columns->second->GetBoundSource());
    // Both columns must belong to different datasources of this SELECT. A comparison with a column
    // of an outer query, or within one table, stays an ordinary criterion.
    return first && second && first != second;
}

TSQLExpressionPtr TvqUnionSubQuery::LoadLinksFromWhere(TSQLExpressionPtr where) {
    TvqConditions rest;
    // From a.id = b.a_id AND a.price > 5, the first operand becomes a link and the second is
    // returned as the new WHERE.
    for (TSQLExpressionPtr& operand : SplitConjunction(std::move(where))) {
        if (IsLinkCandidate(*operand)) {
            // Both datasources are known to exist here, as IsLinkCandidate has checked them. The
            // link is filed under the one that comes later in the list, and must be looked up
            // before the operand is moved away.
            TvqDatasource& later = *DatasourcesOf(*operand).back();
            datasourceGroup_->AddLink(later, std::move(operand), true);
        } else {
            rest.push_back(std::move(operand));
        }
    }
    return CreateConjunction(std::move(rest));
}

TvqDatasourceBase& TvqUnionSubQuery::FindJoinGroup(const std::vector<TvqDatasourceBase*>& items) const {
    const TvqDatasourceGroup* group = datasourceGroup_.get();
    while (true) {
        // Finds the joined item whose condition can see all the given ones, going down one level
        // of nested joins at a time. The list must not be empty, since the last index is read
        // without a test.
        std::set<int> indexes;
        for (const TvqDatasourceBase* const item : items)
            indexes.insert(group->IndexOfItem(*item));
        TvqDatasourceBase& last = group->GetItem(*indexes.rbegin());
        // In a JOIN (b JOIN c), the items a and c have the indexes 0 and 1, so the bracketed join
        // is returned. For b and c both indexes are 1, the search goes into the brackets, and c is
        // returned.
        if (indexes.size() > 1 || std::ranges::count(items, &last) > 0)
            return last;
        // The item holds the ones searched for without being one of them, so it must be a group.
        group = static_cast<const TvqDatasourceGroup*>(&last);
    }
}

TvqLink& TvqUnionSubQuery::CreateLink(TSQLExpressionPtr condition, bool inWhere) {
    // Must be read while the condition is still here, as AddLink takes it over below. A condition
    // without a column of this SELECT has no datasource to hang on and is refused before anything
    // changes.
    const std::vector<TvqDatasource*> used = DatasourcesOf(*condition);
    if (used.empty())
        throw Exception("A link needs a column of a datasource");
    TvqLink* link = nullptr;
    Update([&] {
        // A link in WHERE belongs to the outermost group, because WHERE sees all datasources. A
        // join link belongs to the group in which its joined item stands, which may be a nested
        // one.
        TvqDatasourceBase& joinGroup = inWhere ? *used.back() : FindJoinGroup({used.begin(), used.end()});
        TvqDatasourceGroup& group = inWhere ? *datasourceGroup_ : *joinGroup.Group();
        link = &group.AddLink(joinGroup, std::move(condition), inWhere);
        link->isNew_ = true;
        if (inWhere)
            CopyOuterSides(*link);
        else
            group.MarkJoinsChanged();
        link->MarkChanged();
        CreateControlsOf(*link);
    });
    return *link;
}

// The conditions in WHERE between two datasources make one outer join only when all of them are marked alike.
void TvqUnionSubQuery::CopyOuterSides(TvqLink& link) const {
    // Copies from the first simple link in WHERE between the same two datasources; links of other
    // pairs and links in joins do not count.
    for (const TvqLink* const other : datasourceGroup_->GetAllLinks()) {
        if (other == &link || !other->InWhere() || !other->IsSimple() ||
            other->ReferencedDatasources() != link.ReferencedDatasources())
            continue;
        // The two conditions may name the tables in opposite order. If the other is a.id = b.id
        // with b on the outer side and this one is b.x = a.x, the marks are swapped so that they
        // stay with b.
        link.SetJoinKind(
            JoinKindOf(other->LeftDatasource() == link.LeftDatasource() ? other->outer_ : other->outer_.Swapped()));
        return;
    }
}

TvqLink& TvqUnionSubQuery::CreateLinkFromFields(TvqDatasource& left, const TSQLQualifiedName& leftField,
                                                const TSQLQualifiedName& rightField, TvqDatasource& right) {
    return CreateLink(std::make_unique<TSQLExpressionOperatorBinary>(SQLContext(), CreateColumn(left, leftField), "=",
                                                                     CreateColumn(right, rightField)),
                      !useJoinClause_);
}

int TvqUnionSubQuery::CreateLinksFromRelations(TvqDatasource& datasource) {
    int count = 0;
    const auto link = [&](TvqDatasource& key, TvqDatasource& child) {
        for (const TvqMetadataRelation* const relation : key.GetRelationsTo(child)) {
            // Key and child fields are matched by position, and if one list is longer its surplus
            // fields are left out.
            const int pairs = std::min(relation->KeyFields.GetCount(), relation->ChildFields.GetCount());
            for (int i = 0; i < pairs; ++i)
                CreateLinkFromFields(key, relation->KeyFields.GetItem(i), relation->ChildFields.GetItem(i), child);
            count += 1 + pairs;
        }
    };
    Update([&] {
        for (TvqDatasource* const other : GetDatasources()) {
            if (other != &datasource) {
                // A relation can be declared from either side, so both directions are tried. The
                // datasource is not linked with itself.
                link(datasource, *other);
                link(*other, datasource);
            }
        }
    });
    return count;
}

TvqLink* TvqUnionSubQuery::FindLink(const TvqDatasource& left, const TSQLQualifiedName& leftField,
                                    const TSQLQualifiedName& rightField, const TvqDatasource& right) const {
    // The sides count: a link written as b.y = a.x is not found when asked for a.x and b.y in that
    // order.
    for (TvqLink* const link : datasourceGroup_->GetAllLinks()) {
        if (link->IsSimple() && link->LeftDatasource() == &left && link->RightDatasource() == &right &&
            SQLContext().SameQualifiedName(*link->LeftField(), leftField) &&
            SQLContext().SameQualifiedName(*link->RightField(), rightField))
            return link;
    }
    return nullptr;
}

// The part in its union

TvqUnionSubQuery& TvqUnionSubQuery::New() {
    TvqUnionSubQuery& part = ParentGroup()->NewUnionSubQuery();
    SubQuery().SetActiveUnionSubQuery(part);
    return part;
}

TvqUnionSubQuery& TvqUnionSubQuery::Copy() {
    TvqUnionGroup& group = *ParentGroup();
    group.RequireUnions();
    // Cloned from the current model and not from the parsed template, so edits made since loading
    // are in the copy.
    auto select = CloneFragment<TSQLSubQuerySelectExpression>(*this);
    group.PrepareNode(*select);
    TvqUnionSubQuery* copy = nullptr;
    Update([&] {
        copy = &group.AddUnionSubQuery(std::move(select));
        // The operator before a first part belongs to its group.
        if (group.GetFirstUnionSubQuery() == this)
            copy->SetOperator({});
        // The copy comes from the same FROM clause, so its datasources are matched by index to
        // take over the window positions.
        const std::vector<TvqDatasource*> originals = GetDatasources();
        const std::vector<TvqDatasource*> copies = copy->GetDatasources();
        for (size_t i = 0; i < copies.size(); ++i)
            copies[i]->SetBounds(originals.at(i)->GetBounds());
    });
    SubQuery().SetActiveUnionSubQuery(*copy);
    return *copy;
}

void TvqUnionSubQuery::Move(int direction) {
    TvqUnionGroup& group = *ParentGroup();
    const bool left = direction < 0;
    const int index = group.IndexOfPart(*this) + direction;
    // At the edge of the list the SELECT leaves through the bracket of its group, and in the
    // outermost group nothing happens.
    if (index < 0 || index >= group.GetPartCount()) {
        if (group.ParentGroup())
            left ? group.MoveOutLeft(*this) : group.MoveOutRight(*this);
    } else if (auto* const neighbour = dynamic_cast<TvqUnionGroup*>(&group.GetPart(index))) {
        // Next to a group the SELECT goes inside at the near end instead of jumping over it. From
        // [A, (B, C)], moving A right gives [(A, B, C)], and the reading order is unchanged.
        left ? neighbour->MoveInFromRight(*this) : neighbour->MoveInFromLeft(*this);
    } else {
        // The index is counted without this SELECT, so the neighbour's index puts it on the far
        // side: moving A in [A, B, C] to index 1 gives [B, A, C].
        group.MovePart(*this, index);
    }
}

void TvqUnionSubQuery::Remove() {
    TvqSubQuery& subQuery = SubQuery();
    const std::vector<TvqUnionSubQuery*> all = subQuery.UnionSubQueries();
    // A query must keep at least one SELECT, so the last one is silently left in place.
    if (all.size() < 2)
        return;
    Update([&] {
        // Another SELECT becomes active before this one goes: the next in written order, or the
        // one before if this is the last. Removing B from A, B, C activates C, and removing C
        // activates B.
        if (subQuery.ActiveUnionSubQuery() == this)
            subQuery.SetActiveUnionSubQuery(all.back() == this ? *all[all.size() - 2]
                                                               : **++std::ranges::find(all, this));
        // ORDER BY is kept with the first SELECT, so the second gets it before the first is
        // removed.
        if (all.front() == this)
            TvqSelectListLoader::PassOrderOn(*selectList_, all[1]->SelectList());
        subQuery.KeepUnionClosingLast(this);
        // Destroys this object, so the steps that read its select list or its place in the union
        // have to come before.
        ParentGroup()->RemovePart(*this);
    });
}

// Controls

TvqPopupMenu TvqUnionSubQuery::CreateUnionMenuItems() {
    TvqUnionGroup& group = *ParentGroup();
    return {
        {Localized("vqQBNewUnionSubQuery", "New Union Sub-Query"), [this] { New(); }, group.CanHaveUnions()},
        {Localized("vqQBCopyToNewUnionSubQuery", "Copy Union Sub-Query"), [this] { Copy(); }, group.CanHaveUnions()},
        {Localized("vqQBEncloseInBrackets", "Enclose In Brackets"), [this, &group] { group.EncloseInBrackets(*this); },
         group.CanHaveBrackets()},
        {Localized("vqQBRemove", "Remove"), [this] { Remove(); }, SubQuery().UnionSubQueries().size() > 1}};
}

TvqPopupMenu TvqUnionSubQuery::CreatePopupMenu(IvqControl* control) {
    TvqPopupMenu menu;
    // button_ is null when there are no controls, so a null control must not be taken for the
    // button.
    if (control && control == button_) {
        const TvqUnionGroup& group = *ParentGroup();
        const int index = group.IndexOfPart(*this);
        // Within brackets both moves are offered even at the edge, since Move then takes the
        // SELECT out of the group. Elsewhere a neighbour on that side is needed.
        menu = {{Localized("vqMoveLeft", "Move Left"), [this] { MoveLeft(); }, group.ParentGroup() || index > 0},
                {Localized("vqMoveRight", "Move Right"), [this] { MoveRight(); },
                 group.ParentGroup() || index + 1 < group.GetPartCount()},
                {}};
        std::ranges::move(CreateUnionMenuItems(), std::back_inserter(menu));
        return menu;
    }
    if (IvqHost* const host = QueryBuilder().Host(); host && QueryBuilder().AddObjectFormOptions.Enabled)
        menu.push_back({Localized("vqAddObject", "Add Object"), [host] { host->ShowAddObjectForm(); }});
    menu.push_back(
        {Localized("vqAddSubQuery", "Add Derived Table"), [this] { AddDerivedTable(); }, CanHaveDerivedTables()});
    menu.push_back({.Caption = Localized("vqUnionSubMenu", "Union"), .Items = CreateUnionMenuItems()});
    menu.push_back(PropertiesMenuItem());
    return menu;
}

void TvqUnionSubQuery::DoCreateControls(IvqHost& host) {
    page_ = AddControl(host.CreateUnionSubQueryPage(*this));
    button_ = AddControl(host.CreateUnionButton(*this));
    CreateOperatorControl(host);
}

bool TvqUnionSubQuery::IsControlVisible(const IvqControl& control) const {
    // The page is left out here because TvqSubQuery shows the page of its active SELECT, and the
    // pages of the others stay hidden.
    return &control != page_ && TvqQueryBase::IsControlVisible(control);
}

void TvqUnionSubQuery::ForgetControls() {
    TvqQueryBase::ForgetControls();
    page_ = nullptr;
    button_ = nullptr;
}
