#pragma once

#include "querybuilder/component/model/ControlOwner.h"
#include "querybuilder/component/model/JoinKind.h"

class TSQLExpressionItem;
class TSQLFromSource;
class TvqDatasourceGroup;
class TvqLink;
class TvqUnionSubQuery;

// An item of a FROM clause: a datasource or a group of them. Its node keeps the join kind; its ON condition lives in
// the links that join into it.
class TvqDatasourceBase : public TvqQueryBuilderControlOwner {
public:
    ~TvqDatasourceBase() override;

    // Null for the top group.
    TvqDatasourceGroup* Group() const;
    TvqUnionSubQuery& UnionSubQuery() const;
    TSQLFromSource& FromSource() const { return *fromSource_; }

    TvqJoinKind GetJoinKind() const;
    // The links that join into the item follow the new kind.
    void SetJoinKind(TvqJoinKind kind);
    // The links that make up the item's ON condition.
    std::vector<TvqLink*> GetJoinLinks() const;

    // This item, or any item of a group at any depth.
    bool Contains(const TvqDatasourceBase& item) const;
    // In FROM order.
    std::vector<TvqDatasource*> GetDatasources();

protected:
    TvqDatasourceBase(TvqQueryBuilderControlOwner& parent, std::unique_ptr<TSQLFromSource> source);

    std::unique_ptr<TastNode> CreateAST() const override;
    virtual void CollectDatasources(std::vector<TvqDatasource*>& list) = 0;

private:
    friend TvqDatasourceGroup;
    friend class TvqJoinOrder;
    friend TvqUnionSubQuery;

    // Only the node changes.
    void StoreJoinKind(TvqJoinKind kind);

    std::unique_ptr<TSQLFromSource> fromSource_;
    // The text joined the item without an ON condition, as CROSS JOIN does, so no link stands for this join.
    bool joinedWithoutLink_ = false;
};
