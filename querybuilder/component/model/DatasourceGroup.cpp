/*
 * Owns the items and links of a FROM clause or a bracketed part of it, and keeps them in step
 * while they are edited. Loading runs in two passes: LoadSources moves the parsed sources into
 * items, then CreateLinksFromJoinConditions moves their ON conditions into links. Edits that
 * affect joins set a flag on the group and its enclosing groups, and DoChanged answers it by
 * having TvqJoinOrder rebuild the joins. CreateAST then assembles the clause from the items.
 */
#include "querybuilder/component/model/DatasourceGroup.h"

#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/JoinOrder.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/Owners.h"

TvqDatasourceGroup::TvqDatasourceGroup(TvqQueryBuilderControlOwner& parent, std::unique_ptr<TSQLFromSource> group)
    : TvqDatasourceBase(parent, std::move(group)) {}

TvqDatasourceGroup::~TvqDatasourceGroup() = default;

// Climbs from the item until its direct group is this one, so a source deep in a nested group
// yields the index of that nested group.
int TvqDatasourceGroup::IndexOfItem(const TvqDatasourceBase& item) const {
    const TvqDatasourceBase* own = &item;
    while (own && own->Group() != this)
        own = own->Group();
    return IndexIn(items_, own);
}

std::vector<TvqLink*> TvqDatasourceGroup::GetAllLinks() const {
    std::vector<TvqLink*> links;
    for (const auto& item : items_) {
        if (const auto* const nested = dynamic_cast<const TvqDatasourceGroup*>(item.get()))
            std::ranges::copy(nested->GetAllLinks(), std::back_inserter(links));
    }
    for (const auto& link : links_)
        links.push_back(link.get());
    return links;
}

void TvqDatasourceGroup::CollectDatasources(std::vector<TvqDatasource*>& list) {
    for (const auto& item : items_)
        item->CollectDatasources(list);
}

bool TvqDatasourceGroup::LoadSources() {
    bool joined = false;
    // The exchange empties the node's own list. CreateAST clones that node and adds the items to
    // it, so sources left there would appear twice.
    for (auto& source : std::exchange(NodeAs<TSQLFromGroup>(&FromSource())->Items, {})) {
        joined |= source->JoinKind != nullptr;
        if (auto* const nested = dynamic_cast<TvqDatasourceGroup*>(&AddItem(std::move(source))))
            joined |= nested->LoadSources();
    }
    return joined;
}

void TvqDatasourceGroup::CreateLinksFromJoinConditions() {
    for (const auto& item : items_) {
        if (auto* const nested = dynamic_cast<TvqDatasourceGroup*>(item.get()))
            nested->CreateLinksFromJoinConditions();
        // Each ANDed operand becomes a link of its own: ON a.id = b.id AND a.x = b.x gives two,
        // both with the outer sides of the item's join kind.
        for (TSQLExpressionPtr& operand : SplitConjunction(std::move(item->FromSource().JoinCondition)))
            AddLink(*item, std::move(operand), false).outer_ = OuterSidesOf(item->GetJoinKind());
    }
}

TvqDatasourceBase& TvqDatasourceGroup::AddItem(std::unique_ptr<TSQLFromSource> source) {
    if (source->Is<TSQLFromGroup>())
        items_.push_back(
            std::make_unique<TvqDatasourceGroup>(static_cast<TvqQueryBuilderControlOwner&>(*this), std::move(source)));
    else if (source->Is<TSQLFromObject>())
        items_.push_back(std::make_unique<TvqDataSourceObject>(*this, std::move(source)));
    else if (source->Is<TSQLFromQuery>())
        items_.push_back(std::make_unique<TvqDataSourceQuery>(*this, std::move(source)));
    else
        items_.push_back(std::make_unique<TvqDatasource>(*this, std::move(source)));
    InvalidateAST();
    return *items_.back();
}

void TvqDatasourceGroup::InsertItem(int index, std::unique_ptr<TvqDatasourceBase> item) {
    TvqDatasourceBase& inserted = **items_.insert(items_.begin() + index, std::move(item));
    SetParentOwner(inserted, this);
    inserted.MarkChanged();
}

std::unique_ptr<TvqDatasourceBase> TvqDatasourceGroup::ExtractItem(const TvqDatasourceBase& item) {
    InvalidateAST();
    return ExtractFrom(items_, item);
}

// Removing the last item of a nested group removes the group itself, and so on upwards, so only
// the top group can end up empty this way.
void TvqDatasourceGroup::RemoveItem(TvqDatasourceBase& item) {
    if (items_.size() == 1 && Group()) {
        Group()->RemoveItem(*this);
        return;
    }
    const auto removeJoin = [&](TvqDatasourceBase& joined) {
        for (TvqLink* const link : joined.GetJoinLinks())
            RemoveLink(*link);
        joined.StoreJoinKind(TvqJoinKind::None);
        joined.joinedWithoutLink_ = false;
    };
    // An item that was joined to this one alone is left with nothing to join.
    const int next = IndexOfItem(item) + 1;
    // In FROM a JOIN b JOIN c, removing a leaves b first, so b loses its links and join kind while
    // c stays joined.
    if (item.GetJoinKind() == TvqJoinKind::None && next < GetItemCount() &&
        GetItem(next).GetJoinKind() != TvqJoinKind::None)
        removeJoin(GetItem(next));
    removeJoin(item);
    Retire(item);
    // The returned pointer is dropped, which destroys the item. The links that join into it had to
    // go before, as they refer to it.
    ExtractItem(item);
    MarkJoinsChanged();
}

TvqLink& TvqDatasourceGroup::AddLink(TvqDatasourceBase& joinGroup, TSQLExpressionPtr condition, bool inWhere) {
    auto link = std::make_unique<TvqLink>(*this, joinGroup, inWhere);
    link->Load(std::move(condition));
    joinGroup.InvalidateAST();
    return *links_.emplace_back(std::move(link));
}

void TvqDatasourceGroup::RemoveLink(TvqLink& link) {
    // Read now because the link is destroyed below. Only a link outside WHERE calls for a rebuild
    // of the joins.
    const bool joins = !link.InWhere();
    link.JoinGroup().InvalidateAST();
    Retire(link);
    ExtractFrom(links_, link);
    if (joins)
        MarkJoinsChanged();
    else
        MarkChanged();
}

// Ownership moves but the object stays at its address, so references to the link remain valid. The
// move alone does not request a join rebuild.
void TvqDatasourceGroup::MoveLink(TvqLink& link, TvqDatasourceGroup& target) {
    if (&target == this)
        return;
    InvalidateAST();
    target.links_.push_back(ExtractFrom(links_, link));
    SetParentOwner(link, &target);
    link.MarkChanged();
}

void TvqDatasourceGroup::RemoveDatasourceReferences(const TvqDatasource& datasource) {
    // Runs backwards because RemoveLink erases from the same list; going forwards would skip the
    // link after each removed one.
    for (int i = GetLinkCount() - 1; i >= 0; --i) {
        TvqLink& link = GetLink(i);
        if (&link.JoinGroup() == &datasource || RefersTo(CloneNode(link.Condition()).get(), datasource.FromSource()))
            RemoveLink(link);
    }
}

void TvqDatasourceGroup::MarkJoinsChanged() {
    for (TvqDatasourceGroup* group = this; group; group = group->Group())
        group->joinsChanged_ = true;
    MarkChanged();
}

void TvqDatasourceGroup::DoChanged() {
    // The flag is cleared before the rebuild, so a mark set during it survives for the next call.
    // The links are refreshed afterwards, as the rebuild left them.
    if (std::exchange(joinsChanged_, false))
        TvqJoinOrder::Rebuild(*this);
    for (const auto& link : links_) {
        link->isNew_ = false;
        link->RefreshControl();
    }
}

std::unique_ptr<TastNode> TvqDatasourceGroup::CreateAST() const {
    if (items_.empty())
        return nullptr;
    auto group = NodeCast<TSQLFromGroup>(TvqDatasourceBase::CreateAST());
    for (const auto& item : items_)
        group->Add(CloneFragment<TSQLFromSource>(*item));
    return group;
}
