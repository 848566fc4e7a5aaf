#pragma once

#include <map>

#include "querybuilder/component/model/SelectList.h"

class TSQLSubQuerySelectExpression;

// Spreads the bound clauses of a parsed SELECT over the rows of its grid.
class TvqSelectListLoader {
public:
    // Takes the select list, WHERE, GROUP BY and HAVING out of the node.
    static void LoadClauses(TvqSelectList& list, TSQLSubQuerySelectExpression& select);
    static void LoadOrderBy(TvqSelectList& list, std::unique_ptr<TSQLOrderByClause> clause, bool ofUnion);
    // The order of a union is kept in the grid of its first SELECT. This hands it to the one that takes that place.
    static void PassOrderOn(TvqSelectList& from, TvqSelectList& to);

private:
    using TRowTest = std::function<bool(const TvqSelectItem&)>;

    explicit TvqSelectListLoader(TvqSelectList& list);

    void LoadSelectItems(std::unique_ptr<TSQLSelectItems> items);
    void LoadGroupBy(std::unique_ptr<TSQLGroupByList> groupBy);
    void LoadCriteria(std::unique_ptr<TSQLExpressionItem> condition, TvqConditionType type);
    void LoadCriteriaColumn(std::unique_ptr<TSQLExpressionItem> condition, int column, TvqConditionType type);
    void NormalizeItems();

    bool CanBindSortKey(TSQLExpressionItem& key) const;
    TvqSelectItem* FindPlace(const TSQLExpressionItem& key) const;
    TvqSelectItem* FindResultColumn(const TSQLExpressionItem& key, bool byAlias) const;
    // The first row of that expression which fits, or else a new one.
    TvqSelectItem& RowFor(const TSQLExpressionItem& expression, const TRowTest& fits);
    TvqSelectItem& AddRow();
    void Remember(TvqSelectItem& row);

    TvqSelectList& list_;
    std::multimap<QString, TvqSelectItem*> rowsByText_;
};
