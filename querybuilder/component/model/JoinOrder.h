#pragma once

#include <set>
#include <vector>

class TvqDatasourceBase;
class TvqDatasourceGroup;
class TvqLink;

// Orders the items of a group and gives them their join kinds, so that every ON condition uses only the items before
// it. The items that links connect form one chain of joins; commas part the chains. Where a chain is in order already,
// it stays as it is.
class TvqJoinOrder {
public:
    static void Rebuild(TvqDatasourceGroup& group);
    // For a dialect without JOIN syntax: leaves a plain list of datasources, with every link in WHERE.
    static void MoveJoinsToWhere(TvqDatasourceGroup& top);

private:
    // Items are numbered as they stood before the rebuild.
    using TItems = std::vector<int>;

    struct TEdge {
        TvqLink* Link;
        int Target;  // its JoinGroup
        std::set<int> Participants;
    };

    explicit TvqJoinOrder(TvqDatasourceGroup& group);

    std::set<int> FindPrerequisites(int item) const;
    std::vector<TItems> FindConnectedSets() const;

    void JoinInPlace();
    void Reorder();
    TItems BuildChain(TItems set);
    std::vector<const TEdge*> EdgesJoining(int item) const;
    bool CanJoinNow(int item) const;
    void Place(int item, bool first);
    void FinishChain(const TItems& chain, bool staysInBrackets);
    void NestFirstPair(TvqDatasourceBase& first);

    static void MoveOut(TvqDatasourceBase& item);
    static bool CanDissolve(const TvqDatasourceBase& item);
    static void Dissolve(TvqDatasourceGroup& nested);
    static void FollowMovedItems(TvqDatasourceGroup& group);

    TvqDatasourceGroup& group_;
    std::vector<TvqDatasourceBase*> items_;
    TItems chainStarts_;
    std::vector<TEdge> edges_;
    // The items that must stand before each item, because its join cannot be turned around.
    std::vector<std::set<int>> prerequisites_;
    std::vector<bool> placed_;
};
