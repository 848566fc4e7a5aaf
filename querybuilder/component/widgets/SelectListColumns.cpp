/*
 * Defines what each kind of column shows of a select item, when its cell can change and which
 * editor and pick list it gets. Texts are read from the item and written back to it, so a column
 * holds only its kind and the index of its criterion. ColumnsOf chooses the columns of a grid from
 * the options, the grouping and the row with the most criteria. The criteria columns share one
 * kind and are told apart by Criterion.
 */
#include "querybuilder/component/widgets/SelectListColumns.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/widgets/InplaceEditList.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

namespace {

// The grid has at least this many criteria columns, even when no row has a criterion.
constexpr int kMinCriteriaColumns = 4;

// In the order of TvqConditionType.
QStringList ConditionTypeNames() {
    // The order matters in three places: GetText indexes the list by the enum's value,
    // SetConditionTypeText takes the last name for groups, and GetPickList leaves out the empty
    // first one.
    return {"", Localized("vqQBConditionsTypeWhere", "For values"),
            Localized("vqQBConditionsTypeHaving", "For groups")};
}

// HAVING or the localized name for groups gives Having, and other text gives Where. Empty text
// leaves the type as it was.
void SetConditionTypeText(TvqSelectItem& item, const QString& text) {
    const bool having = SameText(text, u"HAVING") || SameText(text, ConditionTypeNames().last());
    if (!text.isEmpty())
        item.SetConditionType(having ? TvqConditionType::Having : TvqConditionType::Where);
}

bool IsCondition(const TvqSelectItem& item) {
    const auto* const expression = NodeAs<TSQLExpressionItem>(item.Expression());
    return expression && expression->IsCondition();
}

QString FieldSQL(const TvqMetadataField& field) {
    TSQLBuilder& builder = field.Context().PlainBuilder();
    // The alternative name needs both the builder's option and a field that has one; otherwise the
    // plain name is used.
    if (!builder.UseAltNames || field.AltName.isEmpty())
        return field.GetNameStr();
    return builder.Build([&](TSQLWriter out) { BuildAltName(out, field.Context(), field.AltName); });
}

QStringList ExpressionPickList(const TvqUnionSubQuery& select) {
    const TvqBaseSyntaxProvider* const dialect = select.QueryBuilder().SyntaxProvider();
    QStringList list;
    for (const TvqDatasource* const datasource : select.GetDatasources()) {
        const TSQLFromSource& source = datasource->FromSource();
        // A source with no alias that is not a database object either is left out, as its fields
        // would have no name to stand behind.
        if (!source.GetAliasName() && !source.Is<TSQLFromObject>())
            continue;
        const QString prefix =
            select.SQLContext().PlainBuilder().Build([&](TSQLWriter out) { source.BuildReference(out); }) + '.';
        // Without a syntax provider the asterisk is offered too. A source referred to as Orders
        // with a field Id then gives "Orders.*" and "Orders.Id".
        if (!dialect || dialect->SupportsTableAsterisk())
            list << prefix + '*';
        for (const auto& field : datasource->GetFieldsList())
            list << prefix + FieldSQL(*field);
    }
    return list;
}

QStringList SortTypePickList(const TvqQueryBuilder& builder) {
    const QStringList types{Localized("vqQBSortTypeAscending", "Ascending"),
                            Localized("vqQBSortTypeDescending", "Descending")};
    // The empty entry comes first, for no sorting. The list has three entries, or seven when the
    // null orderings are added for both directions.
    QStringList list = QStringList{""} + types;
    if (builder.SelectListOptions.ShowNullOrderingInSortTypeColumn && builder.SyntaxProvider() &&
        builder.SyntaxProvider()->SupportsNullsOrdering()) {
        for (const QString& type : types)
            list << type + " Nulls First" << type + " Nulls Last";
    }
    return list;
}

QStringList SortOrderPickList(const TvqSelectItem& item) {
    // An unsorted item is offered one position more, behind those already sorted: with two sorted
    // items it can choose 1, 2 or 3, while a sorted one can choose 1 or 2.
    const size_t count = item.SelectList().SortedItems().size() + (item.SortType() == TvqSortType::None);
    QStringList list;
    for (size_t position = 1; position <= count; ++position)
        list << QString::number(position);
    return list;
}

}  // namespace

QString TvqSelectListColumn::Caption() const {
    switch (Kind) {
    case slcSelect: return Localized("vqQBGCSelect", "Output");
    case slcExpression: return Localized("vqQBGCExpression", "Expression");
    case slcAggregate: return Localized("vqQBGCAggregate", "Aggregate");
    case slcAlias: return Localized("vqQBGCAlias", "Alias");
    case slcSortType: return Localized("vqQBGCSortType", "Sort Type");
    case slcSortOrder: return Localized("vqQBGCSortOrder", "Sort Order");
    case slcGrouping: return Localized("vqQBGCGrouping", "Grouping");
    case slcGroupingType: return Localized("vqQBGCGroupBy", "Group By");
    case slcConditionsType: return Localized("vqQBGCCriteriaType", "Criteria for");
    case slcConditions: break;
    }
    // Only criteria columns get here. The first is headed as the criteria, and those after it as
    // alternatives.
    return Criterion == 0 ? Localized("vqQBGCCriteria", "Criteria") : Localized("vqQBGCOr", "Or...");
}

int TvqSelectListColumn::DefaultWidth(const TvqSelectListOptions& options) const {
    // Kind is the index into this array, so the widths must stay in the order of the enum, and a
    // new kind needs its width at the same place.
    const int widths[] = {options.SelectColumnWidth,         options.ExpressionColumnWidth,
                          options.AggregateColumnWidth,      options.AliasColumnWidth,
                          options.SortTypeColumnWidth,       options.SortOrderColumnWidth,
                          options.GroupingColumnWidth,       options.GroupingTypeColumnWidth,
                          options.ConditionsTypeColumnWidth, options.ConditionsColumnWidth};
    return widths[static_cast<int>(Kind)];
}

// The expression can be changed in every row, which lets the empty last row be filled in. The
// aggregate, the group type and the criteria have to wait until the item has an expression.
bool TvqSelectListColumn::CanChange(const TvqSelectItem& item) const {
    switch (Kind) {
    case slcSelect: return item.CanBeOutput();
    case slcExpression: return true;
    case slcAggregate:
    case slcGroupingType: return item.Expression() != nullptr;
    case slcAlias: return item.CanHaveAlias();
    case slcSortType:
    case slcSortOrder: return item.CanBeSorted();
    case slcGrouping: return item.IsExpressionItem();
    case slcConditionsType:
    case slcConditions: break;
    }
    return item.Expression() && item.CanHaveCriteria();
}

QString TvqSelectListColumn::GetText(const TvqSelectItem& item) const {
    switch (Kind) {
    // An item that cannot be output reads "0", whatever its Output says.
    case slcSelect: return item.CanBeOutput() && item.Output() ? "1" : "0";
    case slcExpression: return item.GetExpressionText();
    case slcAggregate: return item.GetAggregateText();
    case slcAlias: return item.GetAliasText();
    case slcSortType: return item.GetSortTypeText();
    case slcSortOrder: return item.GetSortOrderText();
    case slcGrouping: return item.Grouping() ? "1" : "0";
    case slcGroupingType: return item.GetGroupingTypeText();
    case slcConditionsType:
        // The cell stays blank while the item cannot have criteria, though the item still has a
        // condition type.
        return CanChange(item) ? ConditionTypeNames().at(static_cast<int>(item.ConditionType())) : "";
    case slcConditions: break;
    }
    return item.GetCriterionText(Criterion);
}

// CanChange is not asked here; the grid does that in CanEditCell and ClickCheck. For a check box,
// text other than "1" clears it.
void TvqSelectListColumn::SetText(TvqSelectItem& item, const QString& text) const {
    switch (Kind) {
    case slcSelect: return item.SetOutputEx(text == "1");
    case slcExpression: return item.SetExpressionText(text);
    case slcAggregate: return item.SetAggregateByText(text);
    case slcAlias: return item.SetAlias(text);
    case slcSortType: return item.SetSortTypeText(text);
    case slcSortOrder: return item.SetSortOrderText(text);
    case slcGrouping: return item.SetGrouping(text == "1");
    case slcGroupingType: return item.SetGroupingTypeText(text);
    case slcConditionsType: return SetConditionTypeText(item, text.trimmed());
    case slcConditions: return item.SetCriterionText(Criterion, text);
    }
}

const TastNode* TvqSelectListColumn::GetNode(const TvqSelectItem& item) const {
    if (Kind == slcConditions)
        return item.GetCriterion(Criterion);
    return Kind == slcExpression ? item.Expression() : nullptr;
}

TEditStyle TvqSelectListColumn::GetEditStyle(const TvqSelectItem& item) const {
    // This test comes first, so an expression that is itself a condition gets the list of "= True"
    // and "= False" even when a custom expression builder is in use.
    if (Kind == slcConditions && IsCondition(item))
        return TEditStyle::esPickList;
    // SQL that contains a sub-query gets the ellipsis button, as does all SQL when the custom
    // builder is on.
    if (HoldsSQL() && (item.QueryBuilder().UseCustomExpressionBuilder || !CollectSubQueriesOf(GetNode(item)).empty()))
        return TEditStyle::esEllipsis;
    return Kind == slcAlias || Kind == slcConditions ? TEditStyle::esSimple : TEditStyle::esPickList;
}

QStringList TvqSelectListColumn::GetPickList(const TvqSelectItem& item) const {
    switch (Kind) {
    case slcExpression: return ExpressionPickList(item.SelectList().UnionSubQuery());
    case slcAggregate: return item.GetAggregatePickList();
    case slcSortType: return SortTypePickList(item.QueryBuilder());
    case slcSortOrder: return SortOrderPickList(item);
    case slcGroupingType: return item.GetGroupingPickList();
    // The empty name is not offered, since SetConditionTypeText would ignore it.
    case slcConditionsType: return ConditionTypeNames().sliced(1);
    case slcConditions: return IsCondition(item) ? QStringList{"= True", "= False"} : QStringList();
    default: return {};
    }
}

std::vector<TvqSelectListColumn> ColumnsOf(const TvqSelectList& list) {
    using enum TvqQueryBuilderSelectListControlColumn;
    std::vector<TvqSelectListColumn> columns;
    // In this style one group type column replaces the aggregate and the grouping box, and there
    // is no column for the type of the criteria.
    if (list.QueryBuilder().SelectListOptions.UseMSStyleGrouping) {
        columns = {{slcSelect}, {slcExpression}, {slcAlias}, {slcSortType}, {slcSortOrder}, {slcGroupingType}};
    } else {
        columns = {{slcSelect},   {slcExpression}, {slcAggregate}, {slcAlias},
                   {slcSortType}, {slcSortOrder},  {slcGrouping}};
        // The choice between values and groups is shown only for a list with grouping.
        if (list.HasGrouping())
            columns.push_back({slcConditionsType});
    }
    int criteria = kMinCriteriaColumns;
    // One column more than the fullest row needs, so that a further criterion can be typed: up to
    // three criteria give four columns, and five give six.
    for (int i = 0; i < list.GetItemCount(); ++i)
        criteria = std::max(criteria, list.GetItem(i).GetCriterionCount() + 1);
    for (int i = 0; i < criteria; ++i)
        columns.push_back({slcConditions, i});
    return columns;
}
