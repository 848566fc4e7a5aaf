/*
 * Spreads parsed clauses over grid rows so that clauses on the same expression can share one.
 * RowFor finds a row by the SQL text of its expression in rowsByText_ and adds a row when none
 * fits the caller's test. The select list is loaded first, then GROUP BY, WHERE and HAVING, and
 * NormalizeItems settles rows that are still Undecided. ORDER BY comes in a separate call with a
 * new loader, which first indexes the rows already there. Emptied of what became rows, the nodes
 * of the select list, GROUP BY and ORDER BY stay in the list as templates.
 */
#include "querybuilder/component/model/SelectListLoader.h"

#include <QRegularExpression>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/ReshapingClause.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/UnionSubQuery.h"

using enum TvqConditionType;

TvqSelectListLoader::TvqSelectListLoader(TvqSelectList& list) : list_(list) {
    for (const auto& row : list.items_)
        Remember(*row);
}

void TvqSelectListLoader::LoadClauses(TvqSelectList& list, TSQLSubQuerySelectExpression& select) {
    TvqSelectListLoader loader(list);
    if (select.SelectList)
        loader.LoadSelectItems(std::move(select.SelectList));
    // GROUP BY goes before the criteria because it sets its rows to Having. In SELECT a ... WHERE
    // a > 1 GROUP BY a, the WHERE condition then no longer fits the grouped row and gets one of
    // its own.
    if (select.GroupBy)
        loader.LoadGroupBy(std::move(select.GroupBy));
    loader.LoadCriteria(std::move(select.WhereCondition), Where);
    loader.LoadCriteria(std::move(select.HavingCondition), Having);
    loader.NormalizeItems();
}

void TvqSelectListLoader::LoadSelectItems(std::unique_ptr<TSQLSelectItems> items) {
    auto parsed = std::exchange(items->Items, {});
    list_.selectItemsTemplate_ = std::move(items);
    // A lone asterisk makes no row, since CreateAST writes one when there is no output.
    if (parsed.size() == 1 && parsed.front()->Is<TSQLSelectItemAllColumns>())
        return;
    for (auto& item : parsed) {
        // Select items are not looked up with RowFor: an expression listed twice needs two rows.
        // Remember comes last because it reads the value that SetSelectItem has stored.
        TvqSelectItem& row = AddRow();
        row.SetSelectItem(std::move(item));
        row.SetOutput(true);
        Remember(row);
    }
}

void TvqSelectListLoader::LoadGroupBy(std::unique_ptr<TSQLGroupByList> groupBy) {
    // The items are taken out before the loop, so that those which are not plain expressions can
    // be added back to the same node. They remain in the template.
    for (TastNodePtr& item : std::exchange(groupBy->Items, {})) {
        const auto* const expression = NodeAs<TSQLExpressionItem>(item);
        if (!expression) {
            groupBy->Add(std::move(item));
            continue;
        }
        TvqSelectItem& row = RowFor(*expression, [](const TvqSelectItem& each) { return !each.Grouping(); });
        row.grouping_ = true;
        row.conditionType_ = Having;
        list_.parsedGroupOrder_.push_back(&row);
    }
    list_.groupByTemplate_ = std::move(groupBy);
}

void TvqSelectListLoader::LoadCriteria(TSQLExpressionPtr condition, TvqConditionType type) {
    // Anything else keeps its brackets, for its operator may bind more loosely than AND.
    if (condition && condition->IsCondition())
        condition = NormalizeCondition(std::move(condition));
    // The index of an alternative becomes its criteria column: x = 1 OR x = 2 fills columns 0 and
    // 1 of a single row for x. A condition without OR goes into column 0.
    if (auto* const alternatives = NodeAs<TSQLExpressionOr>(condition)) {
        for (int i = 0; i < alternatives->GetCount(); ++i)
            LoadCriteriaColumn(std::move(alternatives->Items[i]), i, type);
    } else {
        LoadCriteriaColumn(std::move(condition), 0, type);
    }
}

void TvqSelectListLoader::LoadCriteriaColumn(TSQLExpressionPtr condition, int column, TvqConditionType type) {
    // Positional parameters get their values by order of appearance, and BuildConditions writes a
    // column from the top row down. Each criterion with such a parameter must thus lie below the
    // one before it. For SELECT b, a with a = ? AND b = ?, a takes row 1, and b, whose row 0 lies
    // above, gets a new row at the end.
    int lastPositionalRow = -1;
    for (TSQLExpressionPtr& criterion : SplitConjunction(std::move(condition))) {
        const bool positional = HasPositionalParameter(*criterion);
        if (criterion->IsCondition())
            criterion = DetachFromBrackets(std::move(criterion));
        // The left side picks the row and the remainder becomes the criterion, so x > 1 is stored
        // as "> 1" in the row of x. In x > 1 AND x < 9 the cell is already filled at the second
        // part, which therefore goes to another row.
        const TSQLExpressionPtr left = CloneNode(*AsCondition(criterion));
        criterion->RemoveLeftOperand(*left);
        TvqSelectItem& row = RowFor(*left, [&](const TvqSelectItem& each) {
            return (each.ConditionType() == Undecided || each.ConditionType() == type) && !each.GetCriterion(column) &&
                   (!positional || list_.IndexOf(each) > lastPositionalRow);
        });
        if (positional)
            lastPositionalRow = list_.IndexOf(row);
        row.conditionType_ = type;
        row.SetCriterion(column, std::move(criterion));
    }
}

void TvqSelectListLoader::LoadOrderBy(TvqSelectList& list, std::unique_ptr<TSQLOrderByClause> clause, bool ofUnion) {
    TvqSelectListLoader loader(list);
    for (auto& item : std::exchange(clause->Items, {})) {
        // The key is taken out of the sort item, which keeps the rest; BuildOrderBy puts a key
        // back. A row is sought by place, then by result column, then by expression text.
        const TSQLExpressionPtr key = std::move(item->Expression);
        TvqSelectItem* row = loader.FindPlace(*key);
        const bool byPlace = row != nullptr;
        if (!row)
            row = loader.FindResultColumn(*key, ofUnion);
        // The keys of a union are not prepared against the sources of its first SELECT, for they
        // name columns of the result.
        if (!row && !ofUnion && loader.CanBindSortKey(*key))
            list.PrepareNode(*key);
        // A union's key must come out as it was written, not as the name of the row's column.
        const auto fits = [&](const TvqSelectItem& each) {
            return !each.orderBy_ && !(ofUnion && list.CreateResultColumn(each));
        };
        if (!row)
            row = &loader.RowFor(*key, fits);
        if (!row->CanBeSorted())
            RaiseNotSelectable();
        row->orderBy_ = std::move(item);
        row->sortsByPlace_ = byPlace;
        // The sequence of this list is the order of the keys. A set orderBy_ marks the row as
        // taken, so a repeated key can't land on it again.
        list.sortedItems_.push_back(row);
    }
    list.orderByTemplate_ = std::move(clause);
    loader.NormalizeItems();
}

void TvqSelectListLoader::PassOrderOn(TvqSelectList& from, TvqSelectList& to) {
    std::unique_ptr<TSQLOrderByClause> clause = &from == &to ? nullptr : from.BuildOrderBy(true);
    if (!clause)
        return;
    // A column of the result keeps its place, but gets its name from the first SELECT.
    const std::vector<TvqSelectItem*> oldRows = from.ResultRows();
    const std::vector<TvqSelectItem*> newRows = to.ResultRows();
    for (int i = 0; i < clause->GetCount(); ++i) {
        // Relies on the clause having one item for each sorted row, in the same order. With a, b
        // ordered by b and c, d in the new SELECT, place 1 turns the key into d, or into the
        // number 2 if d has no unique name.
        const size_t place = std::ranges::find(oldRows, from.sortedItems_.at(i)) - oldRows.begin();
        const bool isPosition = clause->GetItem(i).Expression->Is<TSQLExpressionConstant>();
        if (isPosition || place >= std::min(oldRows.size(), newRows.size()))
            continue;
        TSQLExpressionPtr name = to.CreateResultColumn(*newRows[place]);
        clause->GetItem(i).Expression =
            name ? std::move(name) : to.SQLContext().ParseExpression(QString::number(place + 1));
    }
    // Both lists lose their old order, but only after the clause and the old rows were captured
    // above. The loop ends because SetSortType takes the row out of sortedItems_.
    for (TvqSelectList* const list : {&from, &to}) {
        while (!list->sortedItems_.empty())
            list->sortedItems_.back()->SetSortType(TvqSortType::None);
    }
    // Keys that kept their old expression may still be bound to sources of the former SELECT.
    for (const TvqDatasource* const datasource : from.UnionSubQuery().GetDatasources())
        UnbindFrom(*clause, datasource->FromSource());
    LoadOrderBy(to, std::move(clause), true);
}

void TvqSelectListLoader::NormalizeItems() {
    for (const auto& row : list_.items_) {
        // The aggregate is split off before the type is chosen. An undecided row for Sum(x) then
        // becomes Having, one for plain x becomes Where.
        if (!row->Grouping() && row->ConditionType() != Where)
            row->SplitAggregate();
        if (row->ConditionType() == Undecided)
            row->conditionType_ = row->HasAggregate() ? Having : Where;
    }
    list_.MarkChangedDeep();
}

// In ORDER BY a bare name means a column of the result before one of a source.
bool TvqSelectListLoader::CanBindSortKey(TSQLExpressionItem& key) const {
    if (HasReshapingClause(list_.UnionSubQuery().Template()))
        return false;
    const std::vector<TvqDatasource*> datasources = list_.UnionSubQuery().GetDatasources();
    // If the fields of some source are not fully known, a bare name can't be told from a result
    // column, so one unbound name is enough to refuse.
    const bool fieldsKnown =
        std::ranges::all_of(datasources, [](auto* each) { return each->FromSource().Fields.Complete; });
    return std::ranges::none_of(CollectColumnReferences(key), [&](const TSQLObjectColumn* column) {
        const TastTokenIdentifier* const name = column->GetBoundSource() ? nullptr : column->AsIdentifier();
        // UniqueAlias returns a different text when a row already uses that alias, so the
        // inequality means that the name is taken.
        return name && (!fieldsKnown || list_.UniqueAlias(name->Text) != name->Text);
    });
}

// A number names a column of the result by its place. The row keeps that key, so that it follows the row's moves.
TvqSelectItem* TvqSelectListLoader::FindPlace(const TSQLExpressionItem& key) const {
    static const QRegularExpression kNumber("^[0-9]+$");
    const QString text = key.Is<TSQLExpressionConstant>() ? key.GetServerSQL().trimmed() : QString();
    const std::vector<TvqSelectItem*> rows = list_.ResultRows();
    // Only plain digits count. Place 0 is also the result for other text and for a number too
    // large to convert, and the test below rejects it. "2" gives the second output row, unless
    // that row is sorted already.
    const size_t place = kNumber.match(text).hasMatch() ? text.toULongLong() : 0;
    return place >= 1 && place <= rows.size() && !rows[place - 1]->orderBy_ ? rows[place - 1] : nullptr;
}

// A single SELECT writes a row's expression into ORDER BY, so there an alias keeps a row of its own.
TvqSelectItem* TvqSelectListLoader::FindResultColumn(const TSQLExpressionItem& key, bool byAlias) const {
    const auto* const wanted = NodeAs<TSQLExpressionColumn>(&key);
    // A column bound to a source is no result name; it is left to RowFor.
    if (!wanted || wanted->Column->GetBoundSource())
        return nullptr;
    for (const auto& row : list_.items_) {
        const bool fits = row->Output() && !row->orderBy_ && (byAlias || !row->template_->Alias);
        const auto column = fits ? list_.CreateResultColumn(*row) : nullptr;
        if (column &&
            list_.SQLContext().SameQualifiedName(*NodeAs<TSQLExpressionColumn>(column)->Column, *wanted->Column))
            return row.get();
    }
    return nullptr;
}

TvqSelectItem& TvqSelectListLoader::RowFor(const TSQLExpressionItem& expression, const TRowTest& fits) {
    const QString text = expression.GetServerSQL();
    // Entries with equal text come in the order of their insertion, so the earliest fitting row
    // wins. A new row is entered as well, for later clauses to find.
    for (auto [entry, end] = rowsByText_.equal_range(text); entry != end; ++entry) {
        if (fits(*entry->second))
            return *entry->second;
    }
    TvqSelectItem& row = AddRow();
    row.SetExpression(CloneNode(expression));
    rowsByText_.emplace(text, &row);
    return row;
}

TvqSelectItem& TvqSelectListLoader::AddRow() {
    TvqSelectItem& row = list_.AddItem();
    // Undecided lets either WHERE or HAVING claim the row. It must be filled before the next call,
    // which would otherwise return it again.
    row.conditionType_ = Undecided;
    return row;
}

void TvqSelectListLoader::Remember(TvqSelectItem& row) {
    if (const TSQLExpressionPtr value = row.CreateValue())
        rowsByText_.emplace(value->GetServerSQL(), &row);
}
