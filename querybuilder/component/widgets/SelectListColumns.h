#pragma once

#include <vector>

#include <QStringList>

class TastNode;
class TvqSelectItem;
class TvqSelectList;
class TvqSelectListOptions;
enum class TEditStyle;

enum class TvqQueryBuilderSelectListControlColumn {
    slcSelect,
    slcExpression,
    slcAggregate,
    slcAlias,
    slcSortType,
    slcSortOrder,
    slcGrouping,
    slcGroupingType,
    slcConditionsType,
    slcConditions,
};

// One column of the select list's grid: what it shows of a row, and how it is edited. A check box reads "1" or "0".
struct TvqSelectListColumn {
    using enum TvqQueryBuilderSelectListControlColumn;

    auto operator<=>(const TvqSelectListColumn&) const = default;

    QString Caption() const;
    int DefaultWidth(const TvqSelectListOptions& options) const;
    bool IsCheckBox() const { return Kind == slcSelect || Kind == slcGrouping; }
    // The expression and the criteria.
    bool HoldsSQL() const { return Kind == slcExpression || Kind == slcConditions; }

    bool CanChange(const TvqSelectItem& item) const;
    QString GetText(const TvqSelectItem& item) const;
    void SetText(TvqSelectItem& item, const QString& text) const;
    // Null for an empty cell, and unless the column holds SQL.
    const TastNode* GetNode(const TvqSelectItem& item) const;
    TEditStyle GetEditStyle(const TvqSelectItem& item) const;
    QStringList GetPickList(const TvqSelectItem& item) const;

    TvqQueryBuilderSelectListControlColumn Kind = slcSelect;
    int Criterion = 0;
};

// The columns that the rows and the options call for.
std::vector<TvqSelectListColumn> ColumnsOf(const TvqSelectList& list);
