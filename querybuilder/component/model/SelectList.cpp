/*
 * Keeps the rows behind a SELECT's grid and rebuilds the select list, the conditions, GROUP BY and
 * ORDER BY from them on request. The rows are owned by items_, while sortedItems_ and
 * parsedGroupOrder_ merely point at them, so a row must leave through DeleteItem, which clears
 * both. DoChanged answers a change: it restores the empty last row, refreshes the grid and has the
 * datasources update their checked fields. Apart from the conditions, a clause is built on a clone
 * of its parsed node, which was stored without the items that became rows.
 */
#include "querybuilder/component/model/SelectList.h"

#include <set>

#include <QScopedValueRollback>

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/Owners.h"
#include "querybuilder/component/model/UnionSubQuery.h"

TvqSelectList::TvqSelectList(TvqUnionSubQuery& unionSubQuery)
    : TvqQueryBuilderControlOwner(unionSubQuery.QueryBuilder(), &unionSubQuery),
      unionSubQuery_(unionSubQuery),
      selectItemsTemplate_(std::make_unique<TSQLSelectItems>(SQLContext())),
      groupByTemplate_(std::make_unique<TSQLGroupByList>(SQLContext())),
      orderByTemplate_(std::make_unique<TSQLOrderByClause>(SQLContext())) {
    KeepOneTrailingRow();
}

TvqSelectList::~TvqSelectList() = default;

int TvqSelectList::IndexOf(const TvqSelectItem& item) const {
    return IndexIn(items_, &item);
}

bool TvqSelectList::HasGrouping() const {
    return std::ranges::any_of(items_, &TvqSelectItem::Grouping);
}

// Counts the columns in use, not the highest index: criteria in columns 0 and 2 alone give 2.
int TvqSelectList::GetCriteriaColumnCount() const {
    std::set<int> columns;
    for (const auto& item : items_) {
        for (int i = 0; i < item->GetCriterionCount(); ++i) {
            if (item->GetCriterion(i))
                columns.insert(i);
        }
    }
    return static_cast<int>(columns.size());
}

TvqSelectItem* TvqSelectList::FindItem(const TvqDatasource& datasource, const TSQLQualifiedName* fieldName) const {
    const auto found =
        std::ranges::find_if(items_, [&](const auto& item) { return item->IsField(datasource, fieldName); });
    return found == items_.end() ? nullptr : found->get();
}

// The index must lie between 0 and the item count; callers clamp it or pass the count. Rows are
// held by pointer, so growth of the vector leaves the addresses in the other lists valid. Nothing
// is marked as changed here.
TvqSelectItem& TvqSelectList::InsertNewItem(int index) {
    TvqSelectItem& item = **items_.insert(items_.begin() + index, std::make_unique<TvqSelectItem>(*this));
    CreateControlsOf(item);  // it has none itself, but its sub-queries will
    return item;
}

// An empty last row is handed out again, so two calls without filling the row in between return
// the same one.
TvqSelectItem& TvqSelectList::AddItem() {
    return items_.empty() || items_.back()->Expression() ? InsertNewItem(GetItemCount()) : *items_.back();
}

void TvqSelectList::InsertItem(int index) {
    InsertNewItem(std::clamp(index, 0, GetItemCount()));
    MarkChanged();
}

TvqSelectItem& TvqSelectList::AddField(TvqDatasource& datasource, const TSQLQualifiedName* fieldName) {
    TvqSelectItem& item = AddItem();
    item.SetField(datasource, fieldName);
    return item;
}

TvqSelectItem& TvqSelectList::InsertField(int index, TvqDatasource& datasource, const TSQLQualifiedName* fieldName) {
    TvqSelectItem& item = InsertNewItem(std::clamp(index, 0, GetItemCount()));
    item.SetField(datasource, fieldName);
    return item;
}

void TvqSelectList::RemoveField(const TvqDatasource& datasource, const TSQLQualifiedName* fieldName) {
    // The name may lie in one of the rows that go.
    const auto name = fieldName ? CloneNode(*fieldName) : nullptr;
    Update([&] {
        // Going from the end keeps the lower indexes valid after a deletion. A row with criteria
        // only loses its output, because its conditions must still reach WHERE or HAVING.
        for (int i = GetItemCount() - 1; i >= 0; --i) {
            if (!GetItem(i).IsField(datasource, name.get()))
                continue;
            if (GetItem(i).GetCriterionCount() > 0)
                GetItem(i).SetOutput(false);
            else
                DeleteItem(i);
        }
    });
}

void TvqSelectList::DeleteItem(int index) {
    TvqSelectItem& item = GetItem(index);
    // The row is retired and taken out of both pointer lists while it still exists. The erase from
    // items_ destroys it, so it has to come last.
    Retire(item);
    std::erase(sortedItems_, &item);
    std::erase(parsedGroupOrder_, &item);
    items_.erase(items_.begin() + index);
    MarkChanged();
}

void TvqSelectList::MoveItem(int from, int to) {
    if (from == to)
        return;
    // The target index counts the rows without the moved one, which is why it is clamped after the
    // extraction. Moving 0 to 2 turns a, b, c, d into b, c, a, d.
    auto item = ExtractFrom(items_, GetItem(from));
    to = std::clamp(to, 0, GetItemCount());
    items_.insert(items_.begin() + to, std::move(item));
    parsedGroupOrder_.clear();
    // The current row is compared before MarkChanged, whose refresh re-reads the rows in their new
    // order. The pointer is tested again afterwards because ForgetControls can clear it.
    const bool wasCurrent = grid_ && grid_->GetCurrentRow() == from;
    MarkChanged();
    if (wasCurrent && grid_)
        grid_->SetCurrentRow(to);
}

// Only explicit aliases count as taken; the plain field name of a row without an alias does not.
QString TvqSelectList::UniqueAlias(const QString& base) const {
    return UniqueName(base, [&](const QString& name) {
        return std::ranges::any_of(items_, [&](const auto& item) {
            return item->template_->Alias && SameText(item->template_->Alias->Alias->Text, name);
        });
    });
}

void TvqSelectList::KeepOneTrailingRow() {
    // AddItem guarantees an empty last row. The loop then drops the last row as long as the one
    // before it is empty too, so a, empty, empty becomes a, empty. An empty row between filled
    // ones stays.
    AddItem();
    while (GetItemCount() > 1 && !GetItem(GetItemCount() - 2).Expression())
        DeleteItem(GetItemCount() - 1);
}

void TvqSelectList::DoChanged() {
    KeepOneTrailingRow();
    if (grid_) {
        // Refreshing() reports true just for the time of UpdateGrid, and the rollback resets it
        // even when that throws.
        const QScopedValueRollback refreshing(refreshing_, true);
        grid_->UpdateGrid();
    }
    for (TvqDatasource* const datasource : unionSubQuery_.GetDatasources())
        datasource->UpdateCheckedFields();
}

void TvqSelectList::RemoveDatasourceReferences(const TvqDatasource& datasource) {
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (GetItem(i).RemoveReferencesTo(datasource.FromSource()))
            DeleteItem(i);
    }
    // Items of GROUP BY that did not become rows live on in the template and may refer to the
    // source as well.
    UnbindFrom(*groupByTemplate_, datasource.FromSource());
}

void TvqSelectList::DoCreateControls(IvqHost& host) {
    grid_ = AddControl(host.CreateSelectListGrid(*this));
}

std::unique_ptr<TastNode> TvqSelectList::CreateAST() const {
    auto list = CloneNode(selectItemsTemplate_);
    for (const auto& item : items_) {
        if (item->Output() && item->Expression())
            list->Add(CloneFragment<TSQLSelectItem>(*item));
    }
    // Without any output row the SELECT returns everything. This mirrors the loader, which makes
    // no row for a lone asterisk.
    if (list->GetCount() == 0)
        list->Add(std::make_unique<TSQLSelectItemAllColumns>(SQLContext()));
    return list;
}

// Turns the grid by ninety degrees: criteria are gathered by column index over all rows of the
// given type. With x having "= 1" and "= 2" and y having "> 5" in the first column, the result is
// x = 1 AND y > 5, OR x = 2.
TSQLExpressionPtr TvqSelectList::BuildConditions(TvqConditionType type) const {
    std::vector<TvqConditions> columns;
    for (const auto& item : items_) {
        for (int i = 0; item->ConditionType() == type && i < item->GetCriterionCount(); ++i) {
            columns.resize(std::max<size_t>(columns.size(), i + 1));
            if (TSQLExpressionPtr condition = item->CreateCondition(i))
                columns[i].push_back(std::move(condition));
        }
    }
    TvqConditions alternatives;
    // A column without conditions is left out, or it would add an empty alternative to the OR.
    for (TvqConditions& column : columns) {
        if (!column.empty())
            alternatives.push_back(CreateConjunction(std::move(column)));
    }
    return CreateDisjunction(std::move(alternatives));
}

std::unique_ptr<TSQLGroupByList> TvqSelectList::BuildGroupBy() const {
    // Rows from the parsed clause come first in their old order, then rows grouped since, in grid
    // order. A parsed row that is no longer grouped is still in this list and is skipped further
    // down.
    std::vector<TvqSelectItem*> rows = parsedGroupOrder_;
    for (const auto& item : items_) {
        if (item->Grouping() && std::ranges::count(rows, item.get()) == 0)
            rows.push_back(item.get());
    }
    auto list = CloneNode(groupByTemplate_);
    for (const TvqSelectItem* const row : rows) {
        if (row->Grouping() && row->IsExpressionItem())
            list->Add(row->CreateValue());
    }
    return list->GetCount() > 0 ? std::move(list) : nullptr;
}

std::vector<TvqSelectItem*> TvqSelectList::ResultRows() const {
    std::vector<TvqSelectItem*> rows;
    for (const auto& item : items_) {
        if (item->Output())
            rows.push_back(item.get());
    }
    // One output row that can't be sorted makes the places of the others unknown, so the whole
    // list is dropped instead of just that row.
    if (!std::ranges::all_of(rows, &TvqSelectItem::CanBeSorted))
        rows.clear();
    return rows;
}

TSQLExpressionPtr TvqSelectList::CreateResultColumn(const TvqSelectItem& item) const {
    const auto nameOf = [](const TvqSelectItem& row) -> const TastToken* {
        if (row.Output() && row.template_->Alias)
            return NodeAs<TastTokenIdentifier>(row.template_->Alias->Alias);
        return row.BoundSource() && row.FieldName() ? &row.FieldName()->GetItem(0) : nullptr;
    };
    const TastToken* const name = nameOf(item);
    // A second output row of the same name makes the name ambiguous. With a.id and b.id both in
    // the output, either one gets null here, and callers fall back on a place or an expression.
    const auto isRival = [&](const auto& row) {
        return row.get() != &item && row->Output() && nameOf(*row) &&
               SQLContext().CompareNameParts(*nameOf(*row), *name) == 0;
    };
    if (!name || std::ranges::any_of(items_, isRival))
        return nullptr;
    auto column = std::make_unique<TSQLExpressionColumn>(SQLContext());
    column->Column = std::make_unique<TSQLObjectColumn>(SQLContext());
    column->Column->AppendPart(CloneNode(*name));
    return column;
}

std::unique_ptr<TSQLOrderByClause> TvqSelectList::BuildOrderBy(bool ofUnion) const {
    auto clause = CloneNode(orderByTemplate_);
    const std::vector<TvqSelectItem*> places = ResultRows();
    for (const TvqSelectItem* const row : sortedItems_) {
        // The place is worked out anew on each build, so a key follows its row: the second output
        // row yields 2, and 1 once it has moved to the top. A row outside the output yields
        // places.size() and gets a name or its expression instead.
        const size_t place = std::ranges::find(places, row) - places.begin();
        TSQLExpressionPtr key;
        if (row->sortsByPlace_ && place < places.size())
            key = SQLContext().ParseExpression(QString::number(place + 1));
        else if (ofUnion)
            key = CreateResultColumn(*row);
        if (!key)
            key = row->CreateValue();
        // The stored sort item has no expression of its own, since loading took it out; the clone
        // gets the new key. A row without any value adds nothing.
        if (key)
            clause->Add(CloneNode(row->orderBy_)).Expression = std::move(key);
    }
    return clause->GetCount() > 0 ? std::move(clause) : nullptr;
}
