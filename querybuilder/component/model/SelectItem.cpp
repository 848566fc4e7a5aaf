/*
 * Keeps one grid row as separate pieces (expression, alias, aggregate, sort key, criteria) and
 * turns them back into query nodes. Text setters parse a cell and pass the result to the typed
 * setters, which change the pieces inside Edit. DoChanged then drops whatever the row's expression
 * no longer allows, so the setters need not check each combination. CreateValue joins expression
 * and aggregate, and both CreateAST and CreateCondition build on it. Rows also share state through
 * the list: its order of sorted rows, and whether the query groups, which can make a change to one
 * row alter others.
 */
#include "querybuilder/component/model/SelectItem.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/Functions.h"
#include "querybuilder/ast/nodes/ReshapingClause.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Aggregates.h"
#include "querybuilder/component/model/CellText.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

using enum TvqConditionType;

namespace {

// An absent node reads as empty text, so the setters can compare it directly with a cell that was
// left blank.
QString CellText(const TastNode* node) {
    return node ? node->GetSQL().trimmed() : QString();
}

// SetSortTypeText matches typed text against these same names, so what the cell shows can be read
// back in the user's language.
QString SortTypeName(TvqSortType type) {
    switch (type) {
    case TvqSortType::Ascending: return Localized("vqQBSortTypeAscending", "Ascending");
    case TvqSortType::Descending: return Localized("vqQBSortTypeDescending", "Descending");
    case TvqSortType::None: break;
    }
    return {};
}

std::unique_ptr<TSQLAliasExpression> CreateAlias(std::unique_ptr<TastToken> name) {
    // The context is fetched first because the name is given away in the next statement.
    TvqBaseSQLContext& context = name->Context();
    auto alias = std::make_unique<TSQLAliasExpressionAlias>(context, std::move(name));
    alias->AsKeyword = true;
    return alias;
}

// The result points into the given vector, so the caller must keep that vector in a variable for
// as long as it uses the choice.
const TvqAggregateChoice* FindChoice(const std::vector<TvqAggregateChoice>& choices, const QString& name) {
    const auto found = std::ranges::find_if(choices, [&](const auto& choice) { return SameText(choice.Name, name); });
    return found == choices.end() ? nullptr : &*found;
}

}  // namespace

void RaiseNotSelectable() {
    throw Exception(Localized("vqQBCantSelectExpression", "This expression is not selectable"));
}

TvqSelectItem::TvqSelectItem(TvqSelectList& list)
    : TvqQueryBuilderControlOwner(list.QueryBuilder(), &list),
      list_(list),
      template_(std::make_unique<TSQLSelectItemExpression>(SQLContext())) {}

TvqSelectItem::~TvqSelectItem() = default;

// Edits nest: a setter may call another setter inside its changes, as Clear does with SetSortType.
// The row is marked after the changes have been made.
void TvqSelectItem::Edit(const std::function<void()>& changes) {
    Update([&] {
        changes();
        MarkChanged();
    });
}

bool TvqSelectItem::AcceptsText() const {
    return !list_.Refreshing();
}

// The expression

bool TvqSelectItem::IsExpressionItem() const {
    return NodeAs<TSQLExpressionItem>(expression_) != nullptr;
}

// A condition such as "a > 1" counts as a value only where the syntax allows conditions as values.
// Elsewhere such a row can still filter, but cannot be output, sorted or given an alias.
bool TvqSelectItem::IsValue() const {
    const auto* const expression = NodeAs<TSQLExpressionItem>(expression_);
    return expression && (!expression->IsCondition() || Supports(&TvqBaseSyntaxProvider::SupportsConditionValues));
}

QString TvqSelectItem::GetExpressionText() const {
    return CellText(expression_.get());
}

void TvqSelectItem::SetExpressionText(const QString& text) {
    SQLContext().RequireSyntaxProvider();
    const QString trimmed = text.trimmed();
    if (!AcceptsText() || trimmed == GetExpressionText())
        return;
    if (trimmed.isEmpty()) {
        Clear();
        return;
    }
    // Reading and preparing come before Edit, so an exception raised by either leaves the row as
    // it was.
    std::unique_ptr<TSQLSelectItem> item = ReadExpressionCell(*this, trimmed);
    if (NamesReshapedColumns())
        item->PrepareAndFixup({.WithItems = GetScope().WithItems});
    else
        PrepareNode(*item);
    // The aggregate is checked after the new expression is in place, because the choices on offer
    // depend on it.
    Edit([&] {
        SetSelectItem(std::move(item));
        DropUnfitAggregate();
    });
}

bool TvqSelectItem::NamesReshapedColumns() const {
    return HasReshapingClause(list_.UnionSubQuery().Template());
}

// The expression must not be null, and its sub-queries are loaded while this method still owns it.
void TvqSelectItem::SetExpression(std::unique_ptr<TastNode> expression) {
    LoadSubQueries(*this, *expression);
    expression_ = std::move(expression);
    MarkChanged();
}

void TvqSelectItem::SetSelectItem(std::unique_ptr<TSQLSelectItem> item) {
    // An asterisk item has no inner expression to unpack, so the whole item becomes the row's
    // expression and the template stays.
    if (!item->Is<TSQLSelectItemExpression>()) {
        SetExpression(std::move(item));
        return;
    }
    auto parsed = NodeCast<TSQLSelectItemExpression>(std::move(item));
    SetExpression(std::move(parsed->Expression));
    // Typing "Cost" over a row "Price AS P" keeps the alias P, while "Cost AS C" brings its own.
    // The old alias must be taken before the template is replaced.
    if (!parsed->Alias)
        parsed->Alias = std::move(template_->Alias);
    template_ = std::move(parsed);
}

void TvqSelectItem::SetField(TvqDatasource& datasource, const TSQLQualifiedName* fieldName) {
    Edit([&] {
        if (fieldName) {
            const TvqMetadataField* const field = datasource.FindField(*fieldName);
            SetExpression(CreateColumn(datasource, *fieldName));
            // The field is null when the datasource does not know the name; the column is created
            // all the same, just without an alternative name to use as alias.
            if (field && !field->AltName.isEmpty() && QueryBuilder().SelectListOptions.CreateColumnAliasesFromAltNames)
                SetAlias(list_.UniqueAlias(field->AltName));
        } else {
            auto asterisk = std::make_unique<TSQLSelectItemAllTableColumns>(SQLContext());
            asterisk->TableName = std::make_unique<TSQLDatabaseObject>(SQLContext());
            asterisk->TableName->BoundSource = &datasource.FromSource();
            SetExpression(std::move(asterisk));
        }
        // In a query that already groups, or that has a row in HAVING, a plain new field would not
        // fit beside the others, so it groups from the start.
        if (std::ranges::any_of(list_.items_,
                                [](auto& row) { return row->grouping_ || row->conditionType_ == Having; })) {
            grouping_ = true;
            conditionType_ = Having;
        }
    });
}

// A column with "(+)" serves a join and is no field that could be output.
const TSQLQualifiedName* TvqSelectItem::FieldName() const {
    // Brackets around the column are looked through, so "(a.Name)" still counts as the field Name.
    const auto* const column = BelowBrackets<TSQLExpressionColumn>(expression_);
    return column && !aggregate_ && !column->Column->OuterJoinMark ? column->Column.get() : nullptr;
}

TSQLFromSource* TvqSelectItem::BoundSource() const {
    if (const auto* const asterisk = NodeAs<TSQLSelectItemAllTableColumns>(expression_))
        return aggregate_ ? nullptr : asterisk->TableName->GetBoundSource();
    return FieldName() ? FieldName()->GetBoundSource() : nullptr;
}

// Without a name the question is about the source's asterisk, as in SetField: the row's own
// FieldName is then null too.
bool TvqSelectItem::IsField(const TvqDatasource& datasource, const TSQLQualifiedName* fieldName) const {
    return BoundSource() == &datasource.FromSource() && SQLContext().SameQualifiedName(FieldName(), fieldName);
}

void TvqSelectItem::Clear() {
    Edit([&] {
        // Sorting is ended through its setter because the list keeps a pointer to each sorted row,
        // which must go as well. The output flag needs no line here: a row without an expression
        // cannot be output, so DoChanged clears it.
        SetSortType(TvqSortType::None);
        expression_.reset();
        template_->Alias.reset();
        aggregate_.reset();
        criteria_.clear();
        conditionType_ = Where;
        grouping_ = false;
    });
}

// Output and alias

bool TvqSelectItem::CanBeOutput() const {
    // The second half admits asterisks, which are no expression items. An empty row and a
    // condition that is not a value fail both halves.
    return IsValue() || (expression_ && !IsExpressionItem());
}

void TvqSelectItem::SetOutput(bool value) {
    if (value == output_)
        return;
    // The check comes before Edit, so a refused row is left unchanged. Switching output off is
    // never refused.
    if (value && !CanBeOutput())
        RaiseNotSelectable();
    Edit([&] { output_ = value; });
}

void TvqSelectItem::SetOutputEx(bool value) {
    if (value == output_)
        return;
    Edit([&] {
        // Unlike SetOutput this does not raise; for a row that cannot be output, DoChanged takes
        // the flag back.
        output_ = value;
        if (!value)
            return;
        if (list_.HasGrouping() && !HasAggregate())
            SetGrouping(true);
        // The server gets a calculated field as its expression, which has no name for the query around this one.
        const auto* const column = NodeAs<TSQLObjectColumn>(FieldName());
        if (column && column->MetadataField && column->MetadataField->IsVirtualCalculatedField() && !template_->Alias &&
            !list_.UnionSubQuery().SubQuery().IsRoot())
            template_->Alias = CreateAlias(CloneNode(column->GetItem(0)));
    });
}

QString TvqSelectItem::GetAliasText() const {
    return CellText(template_->Alias ? template_->Alias->Alias.get() : nullptr);
}

void TvqSelectItem::SetAlias(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!AcceptsText() || trimmed == GetAliasText())
        return;
    Edit([&] {
        // An alias given to a row that cannot have one is discarded, and any alias already there
        // goes too. Otherwise an existing alias node is kept and only its name is replaced.
        if (trimmed.isEmpty() || !CanHaveAlias())
            template_->Alias.reset();
        else if (template_->Alias)
            template_->Alias->Alias = TastTokenIdentifier::CreateParsed(SQLContext(), trimmed);
        else
            template_->Alias = CreateAlias(TastTokenIdentifier::CreateParsed(SQLContext(), trimmed));
    });
}

// The aggregate

bool TvqSelectItem::HasAggregate() const {
    // A call that SplitAggregate left whole stays in expression_, so both places have to be looked
    // at. GetAggregateText reports only the one that was split off.
    return aggregate_ || NodeAs<TSQLExpressionAggregate>(expression_);
}

QString TvqSelectItem::GetAggregateText() const {
    if (!aggregate_)
        return {};
    // The quantifier is the index into this list, so its order must follow the enum: none,
    // Distinct, Unique.
    static const QStringList kSuffixes{"", " Distinct", " Unique"};
    return GetAggregateName(*aggregate_) + kSuffixes[static_cast<int>(aggregate_->Quantifier)];
}

// The node must come without its argument, since CreateValue fills that in. An aggregate rules out
// grouping and sends the criteria to HAVING; taking it away again leaves the condition type as it
// is.
void TvqSelectItem::SetAggregate(std::unique_ptr<TSQLExpressionAggregate> aggregate) {
    if (!aggregate && !aggregate_)
        return;
    Edit([&] {
        aggregate_ = std::move(aggregate);
        if (aggregate_) {
            grouping_ = false;
            conditionType_ = Having;
        }
    });
}

// Asterisk rows ask for a different set of choices than expressions do, and a row that cannot be
// output gets none.
std::vector<TvqAggregateChoice> TvqSelectItem::GetAllowedAggregates() const {
    return CanBeOutput() ? GetAggregateChoices(SQLContext(), !IsExpressionItem()) : std::vector<TvqAggregateChoice>();
}

void TvqSelectItem::SetAggregateByText(const QString& text) {
    QString name = text.trimmed();
    if (!AcceptsText() || SameText(name, GetAggregateText()))
        return;
    if (name.isEmpty()) {
        SetAggregate(nullptr);
        return;
    }
    // Each suffix starts with a space, so a function whose name merely ends in the same letters is
    // not cut. "Count Distinct" leaves "Count" with the Distinct quantifier.
    const auto cutOff = [&](const QString& suffix) {
        const bool found = name.endsWith(suffix, Qt::CaseInsensitive);
        if (found)
            name.chop(suffix.size());
        return found;
    };
    auto quantifier = TSQLCallQuantifier::None;
    if (cutOff(" Distinct"))
        quantifier = TSQLCallQuantifier::Distinct;
    else if (cutOff(" Unique"))
        quantifier = TSQLCallQuantifier::Unique;
    else
        cutOff(" All");

    const std::vector<TvqAggregateChoice> choices = GetAllowedAggregates();
    const TvqAggregateChoice* const choice = FindChoice(choices, name.trimmed());
    // An unknown name, or Distinct with an aggregate that does not take it, leaves the row
    // unchanged.
    if (choice && (choice->AcceptsDistinct || quantifier == TSQLCallQuantifier::None)) {
        choice->Node->Quantifier = quantifier;
        SetAggregate(CloneNode(choice->Node));
    }
}

void TvqSelectItem::SetDistinctKind(TSQLCallQuantifier kind) {
    if (aggregate_ && aggregate_->Quantifier != kind)
        Edit([&] { aggregate_->Quantifier = kind; });
}

// An aggregate that the new expression is not offered is removed; one that is offered without
// Distinct stays but loses its quantifier. The caller's Edit covers the direct reset.
void TvqSelectItem::DropUnfitAggregate() {
    if (!aggregate_)
        return;
    const std::vector<TvqAggregateChoice> choices = GetAllowedAggregates();
    const TvqAggregateChoice* const choice = FindChoice(choices, GetAggregateName(*aggregate_));
    if (!choice)
        aggregate_.reset();
    else if (!choice->AcceptsDistinct)
        SetDistinctKind(TSQLCallQuantifier::None);
}

// "Sum(Price)" becomes the expression Price with the aggregate Sum, which CreateValue joins again.
// A call stays whole if its argument is not a single value or is a condition.
void TvqSelectItem::SplitAggregate() {
    auto* const call = NodeAs<TSQLExpressionAggregate>(expression_);
    if (!call || aggregate_)
        return;
    auto* const list = NodeAs<TSQLExpressionsList>(call->Argument);
    TastNodePtr& argument = list && list->GetCount() == 1 ? list->Items.front() : call->Argument;
    const auto* const value = NodeAs<TSQLExpressionItem>(argument);
    if (argument && (!value || value->IsCondition()))
        return;
    // The argument is a reference into the call, which lives on in aggregate_, so it can still be
    // moved out on the next line. Only then may the call's Argument be reset, as the value may sit
    // in a list inside it. A call without an argument, such as Count(*), gets an asterisk.
    aggregate_ = NodeCast<TSQLExpressionAggregate>(std::move(expression_));
    expression_ = argument ? std::move(argument) : std::make_unique<TSQLSelectItemAllColumns>(SQLContext());
    aggregate_->Argument.reset();
}

QStringList TvqSelectItem::GetAggregatePickList() const {
    // The leading blank entry is what a user picks to remove the aggregate; GetGroupingPickList
    // relies on it being first.
    QStringList list{""};
    for (const TvqAggregateChoice& choice : GetAllowedAggregates()) {
        list << choice.Name;
        if (choice.AcceptsDistinct)
            list << choice.Name + " Distinct";
    }
    return list;
}

// Grouping

void TvqSelectItem::SetGrouping(bool value) {
    if (value == grouping_)
        return;
    Edit([&] {
        // This is read before the flag changes, or the row itself could make the query look
        // grouped already.
        const bool queryGrouped = list_.HasGrouping();
        grouping_ = value;
        if (value)
            aggregate_.reset();
        if (value || HasAggregate())
            MoveToHaving();
        else
            conditionType_ = Where;
        // A row that stops grouping and has no aggregate also leaves the output, where it would
        // not fit a grouped query.
        if (!value && !HasAggregate())
            output_ = false;
        if (queryGrouped)
            return;
        // The first row that groups takes the other output along, which could not be selected otherwise.
        for (int i = 0; i < list_.GetItemCount(); ++i) {
            // If A and B are output and C is the first to group, A and B group as well.
            // MoveToHaving may insert a row below, so the count is read anew on each pass; the
            // inserted row is not output and is passed over.
            TvqSelectItem& row = list_.GetItem(i);
            if (row.output_ && !row.HasAggregate()) {
                row.grouping_ = true;
                row.MoveToHaving();
                row.MarkChanged();
            }
        }
    });
}

// The columns of criteria are alternatives, which WHERE and HAVING cannot share out between them: where there are
// several, the row leaves its criteria in WHERE, on a row of their own below it.
void TvqSelectItem::MoveToHaving() {
    // With a single criteria column the criteria simply go along to HAVING. With several, the new
    // row keeps the default condition type, Where, and each criterion keeps its column, gaps
    // included, so that the alternatives stay paired with those of other rows.
    if (conditionType_ == Where && !criteria_.empty() && list_.GetCriteriaColumnCount() > 1) {
        TvqSelectItem& filter = list_.InsertNewItem(list_.IndexOf(*this) + 1);
        filter.SetExpression(CreateValue());
        for (int i = 0; i < GetCriterionCount(); ++i)
            filter.SetCriterion(i, GetCriterion(i) ? CloneNode(*GetCriterion(i)) : nullptr);
        criteria_.clear();
    }
    conditionType_ = Having;
}

// An aggregate is named only while the row filters in HAVING without grouping. A grouping row
// whose criteria stay in WHERE shows blank, as neither "Group By" nor "Where" alone would describe
// it.
QString TvqSelectItem::GetGroupingTypeText() const {
    if (!expression_)
        return {};
    if (aggregate_)
        return !grouping_ && conditionType_ == Having ? GetAggregateText() : QString();
    if (conditionType_ == Having)
        return grouping_ ? "Group By" : "Having";
    return grouping_ ? "" : "Where";
}

void TvqSelectItem::SetGroupingTypeText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!AcceptsText() || trimmed.isEmpty() || SameText(trimmed, GetGroupingTypeText()))
        return;
    Edit([&] {
        const bool where = SameText(trimmed, u"Where");
        const bool groupBy = SameText(trimmed, u"Group By");
        if (where || groupBy || SameText(trimmed, u"Having")) {
            aggregate_.reset();
            SetGrouping(groupBy);
        } else {
            grouping_ = false;
            SetAggregateByText(trimmed);
        }
        // The condition type is set last because SetGrouping and SetAggregateByText both change
        // it. Ending a grouping, for one, sets it to Where, even when "Having" was typed.
        conditionType_ = where ? Where : Having;
    });
}

QStringList TvqSelectItem::GetGroupingPickList() const {
    const QStringList words = CanHaveCriteria() ? QStringList{"Where", "Group By", "Having"} : QStringList{"Group By"};
    // The blank first entry is left out, since SetGroupingTypeText ignores empty text.
    return words + GetAggregatePickList().sliced(1);
}

// Sorting

bool TvqSelectItem::CanBeSorted() const {
    // The second half lets Count(*) be sorted, whose expression is an asterisk and so no value by
    // itself.
    return IsValue() || (CanBeOutput() && aggregate_);
}

TvqSortType TvqSelectItem::SortType() const {
    if (!orderBy_)
        return TvqSortType::None;
    return orderBy_->Descending ? TvqSortType::Descending : TvqSortType::Ascending;
}

TSQLNullsOrder TvqSelectItem::NullsOrder() const {
    return orderBy_ ? orderBy_->NullsOrder : TSQLNullsOrder::None;
}

void TvqSelectItem::SetSortType(TvqSortType value) {
    // A row is in the list's sortedItems_ exactly while it has orderBy_, so the two change
    // together. A newly sorted row becomes the last key; a mere change of direction keeps its
    // place and its nulls order.
    if (value == SortType())
        return;
    Edit([&] {
        if (value == TvqSortType::None) {
            orderBy_.reset();
            sortsByPlace_ = false;
            std::erase(list_.sortedItems_, this);
            return;
        }
        if (!orderBy_) {
            orderBy_ = std::make_unique<TSQLOrderByItem>(SQLContext());
            list_.sortedItems_.push_back(this);
        }
        orderBy_->Descending = value == TvqSortType::Descending;
    });
}

QString TvqSelectItem::GetSortTypeText() const {
    static const QStringList kSuffixes{"", " Nulls First", " Nulls Last"};
    return SortTypeName(SortType()) + kSuffixes[static_cast<int>(NullsOrder())];
}

void TvqSelectItem::SetSortTypeText(const QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (!AcceptsText() || SameText(typed, GetSortTypeText()))
        return;
    if (typed.isEmpty()) {
        SetSortType(TvqSortType::None);
        return;
    }
    Edit([&] {
        for (const TvqSortType type : {TvqSortType::Descending, TvqSortType::Ascending}) {
            const QString name = SortTypeName(type).toUpper();
            // Either text may be the start of the other: "D" finds Descending, and "Descending
            // Nulls Last" is recognised by its beginning. Where typed letters begin both names,
            // Ascending is tried last and wins.
            if (name.startsWith(typed) || typed.startsWith(name))
                SetSortType(type);
        }
        // Text that matched no direction on an unsorted row ends here. Otherwise the nulls order
        // is set afresh, so typing just "Descending" removes an earlier "Nulls Last".
        if (!orderBy_ || !Supports(&TvqBaseSyntaxProvider::SupportsNullsOrdering))
            return;
        if (typed.contains("FIRST"))
            orderBy_->NullsOrder = TSQLNullsOrder::First;
        else
            orderBy_->NullsOrder = typed.contains("LAST") ? TSQLNullsOrder::Last : TSQLNullsOrder::None;
    });
}

QString TvqSelectItem::GetSortOrderText() const {
    const std::vector<TvqSelectItem*>& sorted = list_.sortedItems_;
    return orderBy_ ? QString::number(std::ranges::find(sorted, this) - sorted.begin() + 1) : QString();
}

void TvqSelectItem::SetSortOrderText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!AcceptsText() || trimmed == GetSortOrderText())
        return;
    if (trimmed.isEmpty()) {
        SetSortType(TvqSortType::None);
        return;
    }
    Edit([&] {
        // Sorting starts before the number is looked at, so text that is no number still sorts the
        // row, as the last key. It also ensures that the list is not empty, which the clamp below
        // needs.
        if (!orderBy_)
            SetSortType(TvqSortType::Ascending);
        bool isNumber = false;
        const int position = trimmed.toInt(&isNumber);
        if (!isNumber)
            return;
        std::vector<TvqSelectItem*>& sorted = list_.sortedItems_;
        // With A, B, C sorted, typing 9 for A is clamped to 3, giving index 2; without A the list
        // is B, C, and inserting at 2 makes B, C, A.
        const int index = std::clamp(position, 1, static_cast<int>(sorted.size())) - 1;
        std::erase(sorted, this);
        sorted.insert(sorted.begin() + index, this);
    });
}

// Criteria

bool TvqSelectItem::CanHaveCriteria() const {
    return IsExpressionItem() || CanBeSorted();
}

void TvqSelectItem::SetConditionType(TvqConditionType value) {
    if (value == conditionType_)
        return;
    Edit([&] {
        conditionType_ = value;
        // WHERE is applied before rows are grouped and cannot test an aggregate, so the aggregate
        // is dropped.
        if (value == Where)
            aggregate_.reset();
    });
}

const TSQLExpressionItem* TvqSelectItem::GetCriterion(int index) const {
    // A column past the end simply has no criterion, so callers can ask for columns that only
    // other rows use.
    return index < GetCriterionCount() ? criteria_.at(index).get() : nullptr;
}

QString TvqSelectItem::GetCriterionText(int index) const {
    return CellText(GetCriterion(index));
}

void TvqSelectItem::SetCriterion(int index, TSQLExpressionPtr criterion) {
    if (!criterion && !GetCriterion(index))
        return;
    Edit([&] {
        if (criterion)
            LoadSubQueries(*this, *criterion);
        // The list grows to reach the index but is not cut here. Setting column 2 of a row without
        // criteria gives two nulls and the criterion; clearing it again lets the loop below remove
        // all three, so the last entry is never null.
        criteria_.resize(std::max(index + 1, GetCriterionCount()));
        criteria_.at(index) = std::move(criterion);
        while (!criteria_.empty() && !criteria_.back())
            criteria_.pop_back();
    });
}

void TvqSelectItem::SetCriterionText(int index, const QString& text) {
    if (!AcceptsText() || text.trimmed() == GetCriterionText(index))
        return;
    TSQLExpressionPtr criterion;
    if (!text.trimmed().isEmpty()) {
        criterion = ReadCriterionCell(*this, text);
        PrepareNode(*criterion);
        // In a row for Price, typing "Price > 5" is stored as "> 5", in line with criteria typed
        // without the operand. CreateCondition supplies it again.
        if (const TSQLExpressionPtr value = CreateValue())
            criterion->RemoveLeftOperand(*value);
    }
    SetCriterion(index, std::move(criterion));
}

// The row as a whole

TSQLExpressionPtr TvqSelectItem::CreateValue() const {
    const auto* const expression = NodeAs<TSQLExpressionItem>(expression_);
    TSQLExpressionPtr value = expression ? CloneNode(*expression) : nullptr;
    // A bare asterisk gives null here, but with an aggregate it gives a call without an argument,
    // which stands for Count(*). The parts are cloned, so the result can be changed without
    // touching the row.
    if (!aggregate_ || !expression_)
        return value;
    auto call = CloneNode(aggregate_);
    call->Argument = std::move(value);
    return call;
}

TSQLExpressionPtr TvqSelectItem::CreateCondition(int index) const {
    TSQLExpressionPtr value = GetCriterion(index) ? CreateValue() : nullptr;
    if (!value)
        return nullptr;
    // The operand goes into a copy, because the stored criterion must stay without one.
    TSQLExpressionPtr condition = CloneNode(*GetCriterion(index));
    condition->SupplyLeftOperand(*value);
    return SimplifyTrueFalseComparisons(std::move(condition));
}

std::unique_ptr<TastNode> TvqSelectItem::CreateAST() const {
    TSQLExpressionPtr value = CreateValue();
    // A bare asterisk has no value and is itself a whole select item, so it is cloned directly and
    // not put into the template that carries the alias.
    if (!value)
        return CloneNode(expression_);
    auto item = CloneNode(template_);
    item->Expression = std::move(value);
    return item;
}

// Restores the row's rules after a change: only expressions group, and output, alias, sorting and
// criteria last only as long as the expression allows them. SetSortType edits the row again from
// here, but the next time the sort type is already None and it returns at once.
void TvqSelectItem::DoChanged() {
    output_ &= CanBeOutput();
    grouping_ &= IsExpressionItem();
    if (!CanHaveAlias())
        template_->Alias.reset();
    if (!CanBeSorted())
        SetSortType(TvqSortType::None);
    if (!CanHaveCriteria())
        criteria_.clear();
    InvalidateAST();
}

// When the row itself uses the source, its criteria are left alone and the answer tells the caller
// so.
bool TvqSelectItem::RemoveReferencesTo(const TSQLFromSource& source) {
    if (RefersTo(expression_.get(), source) || RefersTo(aggregate_.get(), source))
        return true;
    // Clearing a criterion can shorten the list at its end; going downwards, the columns still to
    // be visited keep their index.
    for (int i = GetCriterionCount() - 1; i >= 0; --i) {
        if (RefersTo(GetCriterion(i), source))
            SetCriterion(i, nullptr);
    }
    return false;
}

// The list must hold at least one row. Its last one is the trailing empty row, which the commands
// below leave where it is.
bool TvqSelectItem::IsLast() const {
    return &list_.GetItem(list_.GetItemCount() - 1) == this;
}

bool TvqSelectItem::CanMoveUp() const {
    return !IsLast() && &list_.GetItem(0) != this;
}

void TvqSelectItem::MoveUp() {
    if (CanMoveUp())
        list_.MoveItem(list_.IndexOf(*this), list_.IndexOf(*this) - 1);
}

void TvqSelectItem::MoveDown() {
    if (!IsLast())
        list_.MoveItem(list_.IndexOf(*this), list_.IndexOf(*this) + 1);
}

void TvqSelectItem::InsertEmptyItem() {
    if (!IsLast())
        list_.InsertItem(list_.IndexOf(*this));
}

void TvqSelectItem::Remove() {
    if (!IsLast())
        Update([&] { list_.DeleteItem(list_.IndexOf(*this)); });
}

// The entries hold a plain pointer to this row, so the menu must not be used after the row is
// gone. The enabled flags repeat the checks that the commands make themselves, and the empty entry
// is a separator.
TvqPopupMenu TvqSelectItem::CreatePopupMenu(IvqControl*) {
    const auto command = [&](const QString& caption, void (TvqSelectItem::*run)(), bool enabled, const QString& keys) {
        return TvqMenuItem{
            .Caption = caption, .OnClick = [this, run] { (this->*run)(); }, .Enabled = enabled, .Shortcut = keys};
    };
    return {command(Localized("vqQBMoveUp", "Move Up"), &TvqSelectItem::MoveUp, CanMoveUp(), "Ctrl+Up"),
            command(Localized("vqQBMoveDown", "Move Down"), &TvqSelectItem::MoveDown, !IsLast(), "Ctrl+Down"),
            {},
            command(Localized("vqQBRemoveItem", "Remove Item"), &TvqSelectItem::Remove, !IsLast(), "Ctrl+Del"),
            command(Localized("vqQBInsertEmtyItem", "Insert Empty Item"), &TvqSelectItem::InsertEmptyItem, !IsLast(),
                    "Ctrl+Ins")};
}
