#pragma once

#include "querybuilder/component/model/SelectItem.h"

class TSQLGroupByList;
class TSQLOrderByClause;
class TSQLSelectItems;
class TvqUnionSubQuery;

// The rows of a SELECT's grid, from which come its select list, WHERE, GROUP BY, HAVING and ORDER BY. The criteria of
// one column are joined by AND, the columns by OR. Outside an update the last row is an empty one.
class TvqSelectList : public TvqQueryBuilderControlOwner {
public:
    explicit TvqSelectList(TvqUnionSubQuery& unionSubQuery);
    ~TvqSelectList() override;

    TvqUnionSubQuery& UnionSubQuery() const { return unionSubQuery_; }
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    TvqSelectItem& GetItem(int index) const { return *items_.at(index); }
    int IndexOf(const TvqSelectItem& item) const;
    // In ORDER BY order.
    const std::vector<TvqSelectItem*>& SortedItems() const { return sortedItems_; }
    bool HasGrouping() const;
    // The columns in which any row, of WHERE or HAVING, has a criterion.
    int GetCriteriaColumnCount() const;

    // Wherever a field name is passed, null means the datasource's asterisk.
    TvqSelectItem* FindItem(const TvqDatasource& datasource, const TSQLQualifiedName* fieldName) const;
    TvqSelectItem& AddField(TvqDatasource& datasource, const TSQLQualifiedName* fieldName);
    TvqSelectItem& InsertField(int index, TvqDatasource& datasource, const TSQLQualifiedName* fieldName);
    // The field's rows lose their output; those without criteria go.
    void RemoveField(const TvqDatasource& datasource, const TSQLQualifiedName* fieldName);
    // An empty row at the end, for the caller to fill before anything else changes.
    TvqSelectItem& AddItem();
    void InsertItem(int index);
    void MoveItem(int from, int to);
    QString UniqueAlias(const QString& base) const;

    // The parsed GROUP BY list without the rows' items; it carries the dialect's own words.
    TSQLGroupByList& GroupByTemplate() const { return *groupByTemplate_; }
    // These are null for a clause without content.
    std::unique_ptr<TSQLExpressionItem> BuildConditions(TvqConditionType type) const;
    std::unique_ptr<TSQLGroupByList> BuildGroupBy() const;
    // The order of a union can only name result columns.
    std::unique_ptr<TSQLOrderByClause> BuildOrderBy(bool ofUnion) const;

    IvqSelectListControl* Grid() const { return grid_; }
    // The grid is re-reading the rows.
    bool Refreshing() const { return refreshing_; }

protected:
    std::unique_ptr<TastNode> CreateAST() const override;
    void DoChanged() override;
    void RemoveDatasourceReferences(const TvqDatasource& datasource) override;
    void DoCreateControls(IvqHost& host) override;
    void ForgetControls() override { grid_ = nullptr; }

private:
    friend TvqSelectItem;
    friend class TvqSelectListLoader;

    TvqSelectItem& InsertNewItem(int index);
    void DeleteItem(int index);
    void KeepOneTrailingRow();
    // A row for each column of the result; none when an asterisk hides their places.
    std::vector<TvqSelectItem*> ResultRows() const;
    // The row as a column of the result; null when it has no name of its own there.
    std::unique_ptr<TSQLExpressionItem> CreateResultColumn(const TvqSelectItem& item) const;

    TvqUnionSubQuery& unionSubQuery_;
    std::vector<std::unique_ptr<TvqSelectItem>> items_;
    std::vector<TvqSelectItem*> sortedItems_;
    // The order of a parsed GROUP BY, which matters to a roll-up. It holds until the user moves a row.
    std::vector<TvqSelectItem*> parsedGroupOrder_;
    std::unique_ptr<TSQLSelectItems> selectItemsTemplate_;
    std::unique_ptr<TSQLGroupByList> groupByTemplate_;
    std::unique_ptr<TSQLOrderByClause> orderByTemplate_;
    IvqSelectListControl* grid_ = nullptr;
    bool refreshing_ = false;
};
