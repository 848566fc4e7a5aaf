/*
 * Puts the items of a datasource group into an order in which they can be joined, and gives them
 * matching join kinds. The constructor numbers the items and records their chains, ON links and
 * prerequisites. Items are then placed one by one, each taking the links that it completes. The
 * numbers keep their old meaning while the group is rearranged, since all the recorded data uses
 * them. Brackets around a single item dissolve before the numbering; other work on brackets waits
 * until every item is placed. MoveJoinsToWhere is a separate path that needs none of this.
 */
#include "querybuilder/component/model/JoinOrder.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/UnionSubQuery.h"

using enum TvqJoinKind;

namespace {

// Such a column may belong to any source before the condition.
bool HasUnboundColumn(const TvqLink& link) {
    return ContainsNode(*CloneNode(link.Condition()),
                        [](const TastNode& node) { return node.Is<TSQLObjectColumn>() && !node.GetBoundSource(); });
}

TvqDatasourceGroup* AsGroup(TvqDatasourceBase& item) {
    return dynamic_cast<TvqDatasourceGroup*>(&item);
}

}  // namespace

void TvqJoinOrder::Rebuild(TvqDatasourceGroup& group) {
    // This must come before the constructor below, which records the positions of the items. Going
    // backwards keeps the lower indexes valid while the group changes.
    for (int i = group.GetItemCount() - 1; i >= 0; --i) {
        TvqDatasourceGroup* const nested = AsGroup(group.GetItem(i));
        if (nested && nested->GetItemCount() == 1 && CanDissolve(*nested))
            Dissolve(*nested);
    }
    TvqJoinOrder order(group);
    if (group.QueryBuilder().CanReorderDatasources())
        order.Reorder();
    else
        order.JoinInPlace();
}

TvqJoinOrder::TvqJoinOrder(TvqDatasourceGroup& group) : group_(group), placed_(group.GetItemCount()) {
    for (int i = 0; i < group.GetItemCount(); ++i) {
        items_.push_back(&group.GetItem(i));
        // An item without a join kind starts a chain and the others inherit the start before them:
        // None, Inner, None, Left gives 0, 0, 2, 2.
        chainStarts_.push_back(i == 0 || items_[i]->GetJoinKind() == None ? i : chainStarts_[i - 1]);
    }
    for (const auto& link : group.links_) {
        if (link->InWhere())
            continue;
        const int target = group.IndexOfItem(link->JoinGroup());
        // The target is a participant from the outset, so the set is not empty even when the
        // condition uses no datasource of this group. JoinInPlace relies on that when it reads the
        // first participant.
        TEdge& edge = edges_.emplace_back(TEdge{link.get(), target, {target}});
        for (const TvqDatasource* const datasource : link->ReferencedDatasources())
            edge.Participants.insert(group.IndexOfItem(*datasource));
        // -1 stands for a datasource outside this group, which has no place in its order.
        edge.Participants.erase(-1);
    }
    // This has to follow both loops, because FindPrerequisites reads the chain starts and the
    // edges.
    for (int i = 0; i < group.GetItemCount(); ++i)
        prerequisites_.push_back(FindPrerequisites(i));
}

// An inner join by simple links means the same in any order, and an outer join to one item can be turned around. Every
// other join keeps its partners before it; when they are not known, its whole chain.
std::set<int> TvqJoinOrder::FindPrerequisites(int item) const {
    std::set<int> partners;
    bool allSimple = true;
    bool partnersUnknown = items_[item]->joinedWithoutLink_;
    for (const TEdge& edge : edges_) {
        // A new simple link has not fixed any order yet, so it adds no partner.
        if (edge.Target != item || (edge.Link->IsNew() && edge.Link->IsSimple()))
            continue;
        // Only participants with a lower number count: for item 5 and participants 0, 2, 5 and 7,
        // this adds 0 and 2. As a result every prerequisite has a lower number than its item,
        // which BuildChain depends on.
        partners.insert(edge.Participants.begin(), edge.Participants.lower_bound(item));
        allSimple &= edge.Link->IsSimple();
        partnersUnknown |= HasUnboundColumn(*edge.Link);
    }
    if (partnersUnknown || (!allSimple && partners.empty())) {
        for (int before = chainStarts_[item]; before < item; ++before)
            partners.insert(before);
    } else if (allSimple && (partners.size() < 2 || items_[item]->GetJoinKind() == Inner)) {
        partners.clear();
    }
    // A table function or a lateral query may use the sources before it.
    const TSQLFromSource& source = items_[item]->FromSource();
    // This comes after the clearing above, so that these prerequisites remain even for an inner
    // join by simple links. Only a sub-query that is not lateral is exempt.
    if (const auto* const query = NodeAs<TSQLFromQuery>(&source); !query || query->Lateral) {
        for (const TvqDatasource* const used : group_.UnionSubQuery().DatasourcesOf(source)) {
            if (const int index = group_.IndexOfItem(*used); index >= 0 && index < item)
                partners.insert(index);
        }
    }
    return partners;
}

// In the order of their first items. Within a set, chains that have a join which must stay as it is come first.
std::vector<TvqJoinOrder::TItems> TvqJoinOrder::FindConnectedSets() const {
    // Each item starts as a set of its own. Joining two sets gives both the lower label, so a
    // label is always the lowest item number in its set: links 0-2 and 1-3 turn 0, 1, 2, 3 into 0,
    // 1, 0, 1.
    TItems labels(items_.size());
    std::iota(labels.begin(), labels.end(), 0);
    const auto connect = [&](int item, const std::set<int>& others) {
        for (const int other : others) {
            // The inner braces make minmax return copies. References into labels would change
            // while replace is overwriting them.
            const auto [low, high] = std::minmax({labels[item], labels[other]});
            std::ranges::replace(labels, high, low);
        }
    };
    for (const TEdge& edge : edges_)
        connect(edge.Target, edge.Participants);
    std::set<int> rigidChains;
    for (int item = 0; item < std::ssize(items_); ++item) {
        // Prerequisites connect items too, even where no link does, so an item and all that must
        // precede it end up in the same set.
        connect(item, prerequisites_[item]);
        if (!prerequisites_[item].empty())
            rigidChains.insert(chainStarts_[item]);
    }

    // The map sorts by label, and the label is the lowest number, which gives the order of the
    // sets.
    std::map<int, TItems> byLabel;
    for (int item = 0; item < std::ssize(items_); ++item)
        byLabel[labels[item]].push_back(item);
    std::vector<TItems> sets;
    for (auto& [label, set] : byLabel) {
        // With chains 0, 1 and 2, 3 in one set and a prerequisite only for item 3, the order
        // becomes 2, 3, 0, 1. The partition is stable, so that each chain keeps its own order.
        std::ranges::stable_partition(set, [&](int item) { return rigidChains.contains(chainStarts_[item]); });
        sets.push_back(std::move(set));
    }
    return sets;
}

// An ON condition cannot see past a comma, so the items that a link reaches over are cross joined.
void TvqJoinOrder::JoinInPlace() {
    // reach[i] becomes the lowest item that anything from i onwards refers to. The extra last
    // element holds the item count, which means nothing is reached and saves a special case for
    // the last item.
    TItems reach(items_.size() + 1, static_cast<int>(items_.size()));
    for (const TEdge& edge : edges_)
        reach[edge.Target] = std::min(reach[edge.Target], *edge.Participants.begin());
    for (int item = static_cast<int>(items_.size()) - 1; item >= 0; --item) {
        reach[item] = std::min(reach[item], reach[item + 1]);
        if (!prerequisites_[item].empty())
            reach[item] = std::min(reach[item], *prerequisites_[item].begin());
    }
    // A new chain may start only where nothing from here on reaches back. With three items and one
    // link between 0 and 2, reach[1] is 0, so item 1 stays in the chain although it has no link.
    // In brackets only the first item starts a chain.
    for (int item = 0; item < std::ssize(items_); ++item)
        Place(item, item == 0 || (reach[item] >= item && !group_.Group()));
}

void TvqJoinOrder::Reorder() {
    std::vector<TItems> chains;
    // All chains are built before any item moves. The sets cover every item, so moving each one to
    // the end of the group in turn leaves the whole group in the new order.
    for (TItems& set : FindConnectedSets())
        chains.push_back(BuildChain(std::move(set)));
    for (const TItems& chain : chains) {
        for (const int item : chain)
            group_.items_.push_back(group_.ExtractItem(*items_[item]));
    }
    // What stays in brackets is their first chain of joins, or else their first item.
    const auto joined = std::ranges::find_if(chains, [](const TItems& chain) { return chain.size() > 1; });
    const auto main = joined == chains.end() ? chains.begin() : joined;
    // MoveOut inserts directly behind the brackets, so working from the last chain to the first
    // keeps the order: C goes out first, then B goes in before it.
    for (auto chain = chains.end(); chain != chains.begin();) {
        --chain;
        FinishChain(*chain, chain == main);
    }
}

TvqJoinOrder::TItems TvqJoinOrder::BuildChain(TItems set) {
    const auto isReady = [&](int item) {
        return std::ranges::all_of(prerequisites_[item], [&](int before) { return placed_[before]; });
    };
    TItems chain;
    while (!set.empty()) {
        // Items that a link can join now are preferred, since any other choice would need a cross
        // join.
        auto next = std::ranges::find_if(set, [&](int item) { return isReady(item) && CanJoinNow(item); });
        // Some item is always ready: prerequisites have lower numbers and lie in the same set, so
        // the lowest item left has all of its own placed.
        if (chain.empty() || next == set.end())
            next = std::ranges::find_if(set, isReady);
        Place(*next, chain.empty());
        chain.push_back(*next);
        set.erase(next);
    }
    return chain;
}

// The links for which the item is the last one missing.
std::vector<const TvqJoinOrder::TEdge*> TvqJoinOrder::EdgesJoining(int item) const {
    std::vector<const TEdge*> edges;
    for (const TEdge& edge : edges_) {
        // Each link is returned for just one item of the order, the participant placed last,
        // whichever end of the link that was before.
        if (edge.Participants.contains(item) &&
            std::ranges::all_of(edge.Participants, [&](int other) { return other == item || placed_[other]; }))
            edges.push_back(&edge);
    }
    return edges;
}

// One join has one kind, so the links that the item would take must agree.
bool TvqJoinOrder::CanJoinNow(int item) const {
    const std::vector<const TEdge*> edges = EdgesJoining(item);
    std::set<TvqJoinKind> kinds;
    for (const TEdge* const edge : edges) {
        const TvqOuterSides sides = edge->Link->outer_;
        // The sides are taken as they would be with this item on the right. If item 0 now joins to
        // its former target 1, a Left link counts as Right. New links are left out because they
        // adopt the kind of the old ones.
        if (!edge->Link->IsNew())
            kinds.insert(JoinKindOf(edge->Target == item ? sides : sides.Swapped()));
    }
    // An item marked as joined without a link needs none here. For the rest, no kinds at all is
    // fine too: then all the links are new.
    return items_[item]->joinedWithoutLink_ || (!edges.empty() && kinds.size() < 2);
}

void TvqJoinOrder::Place(int item, bool first) {
    TvqDatasourceBase& placed = *items_[item];
    std::vector<TvqLink*> links;
    for (const TEdge* const edge : EdgesJoining(item)) {
        // JoinInto turns the link around if needed, so outer_ already fits the new direction when
        // it is read below.
        edge->Link->JoinInto(placed);
        links.push_back(edge->Link);
    }
    placed_[item] = true;

    if (first) {
        // Nothing stands before the first item, so a link that it completes uses no other item of
        // the group. There is no join to carry its condition, which therefore goes to WHERE.
        for (TvqLink* const link : links)
            link->MoveToWhere();
        placed.StoreJoinKind(None);
        placed.joinedWithoutLink_ = false;
    } else if (!links.empty()) {
        // An old link decides the kind of the join, and new ones follow it. If all are new, the
        // first one decides.
        const auto old = std::ranges::find(links, false, &TvqLink::IsNew);
        const TvqOuterSides sides = (old == links.end() ? links.front() : *old)->outer_;
        for (TvqLink* const link : links)
            link->outer_ = sides;
        placed.StoreJoinKind(JoinKindOf(sides));
        placed.joinedWithoutLink_ = false;
    } else if (!placed.joinedWithoutLink_) {
        // An item marked joinedWithoutLink_ skips this and keeps the join kind that it has.
        placed.StoreJoinKind(group_.Supports(&TvqBaseSyntaxProvider::SupportsCrossJoin) ? Cross : None);
    }
}

void TvqJoinOrder::FinishChain(const TItems& chain, bool staysInBrackets) {
    TvqDatasourceBase& first = *items_[chain.front()];
    if (group_.Group() && !staysInBrackets) {
        // Place has already sent the links of a lone item to WHERE, so it leaves no ON condition
        // behind in the brackets.
        if (chain.size() == 1) {
            MoveOut(first);
            return;
        }
        // Standard SQL has no comma inside the brackets.
        if (group_.Supports(&TvqBaseSyntaxProvider::SupportsCrossJoin)) {
            first.StoreJoinKind(Cross);
            // In later rebuilds the mark makes the items before it in its chain prerequisites, and
            // Place leaves the cross join alone.
            first.joinedWithoutLink_ = true;
        }
    }
    if (chain.size() == 1 && CanDissolve(first)) {
        Dissolve(*AsGroup(first));
    } else if (group_.Supports(&TvqBaseSyntaxProvider::RequiresNestedJoins)) {
        const int index = group_.IndexOfItem(first);
        // Four items are nested twice, giving ((a b) c) d. The nested pair takes the place of its
        // first item, so index stays right for the next round.
        for (size_t count = chain.size(); count > 2; --count)
            NestFirstPair(group_.GetItem(index));
    }
}

void TvqJoinOrder::NestFirstPair(TvqDatasourceBase& first) {
    const int index = group_.IndexOfItem(first);
    TvqDatasourceBase& second = group_.GetItem(index + 1);
    // The new group is added at the end, so the index of the first item does not change before the
    // pair is taken out.
    auto& nested = *AsGroup(group_.AddItem(std::make_unique<TSQLFromGroup>(group_.SQLContext())));
    TvqDatasourceGroup::CreateControlsOf(nested);
    for (TvqLink* const link : second.GetJoinLinks())
        group_.MoveLink(*link, nested);
    nested.InsertItem(0, group_.ExtractItem(first));
    nested.InsertItem(1, group_.ExtractItem(second));
    group_.InsertItem(index, group_.ExtractItem(nested));
}

// An item that nothing joins to the others in its brackets goes behind them. The owner's rebuild follows.
void TvqJoinOrder::MoveOut(TvqDatasourceBase& item) {
    // Both groups are looked up first, while the item still belongs to the brackets.
    TvqDatasourceGroup& nested = *item.Group();
    TvqDatasourceGroup& owner = *nested.Group();
    owner.InsertItem(owner.IndexOfItem(nested) + 1, nested.ExtractItem(item));
    item.StoreJoinKind(Cross);  // it must not part the owner's chain
    FollowMovedItems(owner);
    owner.MarkJoinsChanged();
}

bool TvqJoinOrder::CanDissolve(const TvqDatasourceBase& item) {
    // Brackets with an alias stay, because the alias would be lost with them.
    return item.FromSource().Is<TSQLFromGroup>() && !item.FromSource().Alias;
}

// The first item takes over the group's own join.
void TvqJoinOrder::Dissolve(TvqDatasourceGroup& nested) {
    TvqDatasourceGroup& owner = *nested.Group();
    // The brackets must hold at least one item.
    TvqDatasourceBase& first = nested.GetItem(0);
    first.FromSource().JoinKind = std::move(nested.FromSource().JoinKind);
    first.joinedWithoutLink_ = nested.joinedWithoutLink_;
    for (TvqLink* const link : nested.GetJoinLinks())
        link->joinGroup_ = &first;
    // Each insertion pushes the brackets back by one: a, (b, c) becomes a, b, (c) and then a, b,
    // c, (). The order of the items is kept.
    for (int index = owner.IndexOfItem(nested); nested.GetItemCount() > 0; ++index)
        owner.InsertItem(index, nested.ExtractItem(nested.GetItem(0)));
    while (nested.GetLinkCount() > 0)
        nested.MoveLink(nested.GetLink(0), owner);
    TvqDatasourceGroup::Retire(nested);
    owner.ExtractItem(nested);
    // The links of the brackets now point at their first item, but may use a later one. In a JOIN
    // (b JOIN c) with a condition on a and c, the link has to go on from b to c.
    FollowMovedItems(owner);
}

// A link joins into the last of the items that it uses.
void TvqJoinOrder::FollowMovedItems(TvqDatasourceGroup& group) {
    for (const auto& link : group.links_) {
        if (link->InWhere())
            continue;
        // Starting from the present item means that a link can only move to a later one.
        int last = group.IndexOfItem(link->JoinGroup());
        for (const TvqDatasource* const datasource : link->ReferencedDatasources())
            last = std::max(last, group.IndexOfItem(*datasource));
        // Both the item that loses the link and the one that gets it must rebuild their AST, hence
        // the call on either side of the assignment.
        link->JoinGroup().InvalidateAST();
        link->joinGroup_ = &group.GetItem(last);
        link->JoinGroup().InvalidateAST();
    }
}

void TvqJoinOrder::MoveJoinsToWhere(TvqDatasourceGroup& top) {
    // With all links in WHERE first, Dissolve has no ON links to redirect.
    for (TvqLink* const link : top.GetAllLinks())
        link->MoveToWhere();
    for (int i = 0; i < top.GetItemCount(); ++i) {
        // The first item of dissolved brackets takes their index and may be brackets itself, so
        // the same index is tried until a datasource stands there.
        while (TvqDatasourceGroup* const nested = AsGroup(top.GetItem(i)))
            Dissolve(*nested);
        TvqDatasourceBase& item = top.GetItem(i);
        item.joinedWithoutLink_ = false;
        item.SetJoinKind(None);
    }
}
