#pragma once

#include "querybuilder/component/model/DatasourceBase.h"

// The FROM clause of a SELECT, or a bracketed part of it: datasources and nested groups in written order, with the
// links between them. A parsed clause stays as written; an edit of its links or items rebuilds the joins.
class TvqDatasourceGroup : public TvqDatasourceBase {
public:
    TvqDatasourceGroup(TvqQueryBuilderControlOwner& parent, std::unique_ptr<TSQLFromSource> group);
    ~TvqDatasourceGroup() override;

    int GetItemCount() const { return static_cast<int>(items_.size()); }
    TvqDatasourceBase& GetItem(int index) const { return *items_.at(index); }
    // The index of the item that is or contains the given one, or -1.
    int IndexOfItem(const TvqDatasourceBase& item) const;
    int GetLinkCount() const { return static_cast<int>(links_.size()); }
    TvqLink& GetLink(int index) const { return *links_.at(index); }
    // With those of the nested groups. The links in WHERE all belong to the top group.
    std::vector<TvqLink*> GetAllLinks() const;

    void MarkJoinsChanged();

protected:
    std::unique_ptr<TastNode> CreateAST() const override;
    void DoChanged() override;
    void CollectDatasources(std::vector<TvqDatasource*>& list) override;
    void RemoveDatasourceReferences(const TvqDatasource& datasource) override;

private:
    friend TvqDatasource;
    friend class TvqJoinOrder;
    friend TvqLink;
    friend TvqUnionSubQuery;

    // Makes items of the node's sources. True when any of them is joined with JOIN syntax.
    bool LoadSources();
    // Makes links of the ON conditions, here and in the nested groups.
    void CreateLinksFromJoinConditions();
    TvqDatasourceBase& AddItem(std::unique_ptr<TSQLFromSource> source);
    void RemoveItem(TvqDatasourceBase& item);
    void InsertItem(int index, std::unique_ptr<TvqDatasourceBase> item);
    std::unique_ptr<TvqDatasourceBase> ExtractItem(const TvqDatasourceBase& item);

    TvqLink& AddLink(TvqDatasourceBase& joinGroup, std::unique_ptr<TSQLExpressionItem> condition, bool inWhere);
    void RemoveLink(TvqLink& link);
    void MoveLink(TvqLink& link, TvqDatasourceGroup& target);

    std::vector<std::unique_ptr<TvqDatasourceBase>> items_;
    std::vector<std::unique_ptr<TvqLink>> links_;
    bool joinsChanged_ = false;
};
