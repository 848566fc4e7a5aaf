// The result columns of a SELECT, and the statistics that they carry.

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/nodes/Statistics.h"

namespace {

// The sources whose fields a "*" or "table.*" item stands for, as far as they are known.
std::vector<TSQLFromSource*> StarSources(const TSQLSelectItem& item, const TSQLFromGroup* from) {
    // Only a source list with a FROM clause can answer. An unbound "table.*" gives an empty list,
    // which BuildResultFields takes as fields not known.
    if (from && item.Is<TSQLSelectItemAllColumns>())
        return from->GetAllSources();
    const auto* const star = NodeAs<TSQLSelectItemAllTableColumns>(&item);
    if (from && star && star->TableName && star->TableName->BoundSource)
        return {star->TableName->GetBoundSource()};
    return {};
}

// A calculated field exists only in the metadata, so no star gives it.
template <typename Function>
void ForEachStarField(const std::vector<TSQLFromSource*>& sources, Function function) {
    for (const TSQLFromSource* const source : sources) {
        for (const auto& field : *source->Fields) {
            if (!field->IsVirtualCalculatedField())
                function(*field);
        }
    }
}

// An item yields a result field only if it has an alias or is a column: "a + 1" yields none, "a +
// 1 as b" does. BuildResultFields and CalcStatistics must both use this test, since they match
// items to fields by position.
bool HasResultField(const TSQLSelectItemExpression& item) {
    return item.Alias || item.GetColumn();
}

void DescribeResult(const TSQLSelectItemExpression& item, TvqMetadataField& result) {
    if (const TSQLObjectColumn* const column = item.GetColumn()) {
        const TSQLFromSource* const source = column->GetBoundSource();
        // An unbound column counts as not found, as does a name that its source lacks. The field
        // then gets only the first part of the name as written.
        if (const int index = source ? source->Fields->IndexOfName(*column) : -1; index >= 0)
            result.Assign(source->Fields->GetField(index));
        else if (!column->Items.empty())
            result.SetNameFromToken(column->GetItem(0));
        // Assign may have brought the expression of the source's field along, and the result field
        // must not keep it.
        result.SetExpression({});
    }
    if (item.Alias) {
        // The alias is applied last, so that it wins over the copied name. An alternate name
        // copied with the source's field goes too.
        result.SetNameFromAlias(*item.Alias);
        result.AltName.clear();
    }
}

}  // namespace

void TSQLSubQuerySelectExpression::BuildResultFields() {
    ResultFields.Clear();
    if (!SelectList)
        return;
    // Only a star can turn this false below. An expression without a name adds no field and leaves
    // it as it is.
    ResultFields.Complete = true;
    for (const auto& item : *SelectList) {
        if (const auto* const expression = NodeAs<TSQLSelectItemExpression>(item)) {
            if (HasResultField(*expression))
                DescribeResult(*expression, ResultFields->Add());
            continue;
        }
        const auto sources = StarSources(*item, FromClause.get());
        ForEachStarField(sources, [&](const TvqMetadataField& field) { ResultFields->Add().Assign(field); });
        // A star whose sources are unknown, or one of whose sources is itself incomplete, may
        // stand for more fields than were added.
        if (sources.empty() || !std::ranges::all_of(sources, [](auto* source) { return source->Fields.Complete; }))
            ResultFields.Complete = false;
    }
}

// Walks the select list in the order of BuildResultFields, which must have run for the present
// list. For "a + 1, b as x, t.*" the first item has no field, x is field 0 and the fields of t
// follow from 1.
int TSQLSubQuerySelectExpression::CalcStatistics() {
    if (!SelectList)
        return TastNode::CalcStatistics();
    int added = 0;
    int next = 0;
    const auto mergeIntoNextResult = [&](const TvqStatsObjects& objects, const TvqStatsColumns& columns) {
        // With fewer result fields than the list calls for, the rest is dropped instead of being
        // read past the end.
        if (next == ResultFields->GetCount())
            return;
        const TvqMetadataField& result = ResultFields->GetField(next++);
        added += result.StatsObjects().Merge(objects) + result.StatsColumns().Merge(columns);
    };
    for (const auto& item : *SelectList) {
        TvqStatistics& used = item->Statistics();
        if (const auto* const expression = NodeAs<TSQLSelectItemExpression>(item);
            expression && HasResultField(*expression))
            mergeIntoNextResult(used.UsedObjects, used.UsedColumns);
        ForEachStarField(StarSources(*item, FromClause.get()), [&](const TvqMetadataField& field) {
            mergeIntoNextResult(field.StatsObjects(), field.StatsColumns());
            // The fields behind a star also count as used by the star item itself, besides passing
            // their statistics to the result.
            added += used.Merge(field.StatsObjects(), field.StatsColumns());
        });
    }
    // Counts new entries only, so merging the same statistics again adds nothing to the sum.
    return added + TastNode::CalcStatistics();
}

bool TSQLSubQuerySelectExpression::HasAlias(const TastTokenIdentifier& name) const {
    // Stars never match, since only expression items are looked at, and neither does a column
    // without an alias, whatever its own name.
    return SelectList && std::ranges::any_of(*SelectList, [&](const auto& item) {
               const auto* const expression = NodeAs<TSQLSelectItemExpression>(item);
               return expression && expression->Alias && expression->Alias->Alias &&
                      Context().CompareNameParts(*expression->Alias->Alias, name) == 0;
           });
}
