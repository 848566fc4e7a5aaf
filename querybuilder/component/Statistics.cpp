/*
 * Lists what a bound statement reads and gives: its parameters, the objects and columns that it
 * uses, and the columns of its result. TvqQueryStatistics has the statement compute its own
 * statistics first, because the used objects and columns are then read from the nodes. Used
 * columns come from the whole statement, while result columns come from its first SELECT alone.
 * Both paths keep weak references to the metadata beside the plain names.
 */
#include "querybuilder/component/Statistics.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/Statistics.h"

namespace {

QString UnquotedText(const TastNode* node) {
    return node ? node->GetUnquotedSQL() : QString();
}

// Null for a name that does not end in an identifier.
std::shared_ptr<const TvqMetadataName> SplitName(const TvqMetadataObject* object, const TSQLQualifiedName& written) {
    TvqBaseSQLContext& context = written.Context();
    // A known object supplies every part from its full name, so a table written without its schema
    // still gets one here. Item 0 is the last part of the name, the object's own.
    const TSQLQualifiedName& whole = object ? object->FullName() : written;
    if (whole.GetCount() == 0 || !whole.GetItem(0).Is<TastTokenIdentifier>())
        return nullptr;
    auto name = std::make_shared<TvqMetadataName>(context);
    name->SetName(context.GetNamePart(whole).get());
    name->SetSchema(object ? &object->Schema() : context.GetSchemaPart(whole).get());
    name->SetDatabase(object ? &object->Database() : context.GetDatabasePart(whole).get());
    name->SetLink(NodeAs<TastTokenIdentifier>(whole.LinkPart));
    return name;
}

// Goes down through nested groups of queries to each SELECT, so a column counts as output when any
// branch of a union has it in its select list.
void CollectOutputUse(const TSQLSubQueryExpressions& queries, TvqStatsColumns& columns) {
    for (const auto& query : queries) {
        if (const auto* const nested = NodeAs<TSQLSubQueryExpressions>(query))
            CollectOutputUse(*nested, columns);
        else if (const auto* const select = NodeAs<TSQLSubQuerySelectExpression>(query))
            columns.Merge(select->SelectList->Statistics().UsedColumns);
    }
}

std::vector<TvqStatisticsColumn> CollectUsedColumns(TSQLSelectStatement& statement) {
    TvqBaseSQLContext& context = statement.Context();
    TvqStatsColumns output;
    CollectOutputUse(statement, output);

    std::vector<TvqStatisticsColumn> columns;
    for (const TvqStatsColumn& used : statement.Statistics().UsedColumns.Items) {
        const auto object = SplitName(used.MetadataObject.Get(), *used.ObjectName);
        if (!object)
            continue;
        const TSQLQualifiedName& name = used.MetadataField ? used.MetadataField->Name() : *used.ColumnName;
        std::unique_ptr<TSQLQualifiedName> fullName = object->Compose(true, true, true, false);
        fullName->AppendName(name);
        // The names as used are compared, not the metadata, so columns of unknown objects can
        // match too. In "SELECT a FROM t WHERE b > 1" both columns are used, but only a is output.
        const bool isOutput = std::ranges::any_of(output.Items, [&](const TvqStatsColumn& each) {
            return context.SameQualifiedName(*each.ColumnName, *used.ColumnName) &&
                   context.SameQualifiedName(*each.ObjectName, *used.ObjectName);
        });
        columns.push_back(
            {object, CloneNode(name), std::move(fullName), isOutput, used.MetadataObject, used.MetadataField});
    }
    return columns;
}

TvqStatisticsOutputColumn DescribeSource(const TSQLFromSource& source) {
    TvqStatisticsOutputColumn column{.MetadataObject = source.GetMetadataObject()};
    if (source.GetAliasName())
        column.SourceAlias = source.GetAliasName()->GetServerSQL();
    if (column.MetadataObject)
        column.ObjectName = column.MetadataObject->GetQualifiedNameStr();
    return column;
}

// An expression that is no plain column has no reference and so no source: "price * 2 AS total"
// gives the text "price * 2" and the alias "total", and the other members stay empty.
TvqStatisticsOutputColumn DescribeExpression(const TSQLSelectItemExpression& item) {
    const TSQLObjectColumn* const reference = item.GetColumn();
    const TSQLFromSource* const source = reference ? reference->GetBoundSource() : nullptr;
    TvqStatisticsOutputColumn column = source ? DescribeSource(*source) : TvqStatisticsOutputColumn();
    column.ExpressionText = item.Expression->GetServerSQL().trimmed();
    if (item.Alias)
        column.AliasText = item.Alias->Alias->GetServerSQL();
    if (reference)
        column.FieldName = reference->GetNameSQL();
    // The -1 for a missing source also keeps the body from reading through a null source. A field
    // that the source does not list keeps its FieldName but gets no metadata field.
    if (const int index = source ? source->Fields->IndexOfName(*reference) : -1; index >= 0)
        column.MetadataField = &source->Fields->GetField(index);
    return column;
}

void AddAllFields(const TSQLFromSource& source, std::vector<TvqStatisticsOutputColumn>& columns) {
    // One record serves all the fields: the source's part stays, and the loop overwrites the three
    // field members before each copy. With the alias o, the field id becomes "o.id"; without an
    // alias the object's name is the qualifier, and with neither the text is just "id".
    TvqStatisticsOutputColumn column = DescribeSource(source);
    const QString qualifier = column.SourceAlias.isEmpty() ? column.ObjectName : column.SourceAlias;
    for (const auto& field : column.MetadataObject ? column.MetadataObject->GetFields() : *source.Fields) {
        column.FieldName = field->Name().GetServerSQL();
        column.ExpressionText = qualifier.isEmpty() ? column.FieldName : qualifier + "." + column.FieldName;
        column.MetadataField = field.get();
        columns.push_back(column);
    }
}

std::vector<TvqStatisticsOutputColumn> CollectOutputColumns(const TSQLSubQuerySelectExpression& select) {
    std::vector<TvqStatisticsOutputColumn> columns;
    for (const auto& item : *select.SelectList) {
        if (const auto* const expression = NodeAs<TSQLSelectItemExpression>(item)) {
            columns.push_back(DescribeExpression(*expression));
        } else if (const auto* const asterisk = NodeAs<TSQLSelectItemAllTableColumns>(item)) {
            // An asterisk whose table is not bound to a source adds no columns.
            if (const TSQLFromSource* const source = asterisk->TableName->GetBoundSource())
                AddAllFields(*source, columns);
        } else if (item->Is<TSQLSelectItemAllColumns>() && select.FromClause) {
            for (const TSQLFromSource* const source : select.FromClause->GetAllSources())
                AddAllFields(*source, columns);
        }
    }
    return columns;
}

}  // namespace

TvqParametersList CollectParameters(const TSQLSelectStatement& statement) {
    TvqParametersList parameters;
    // Each use gives its own entry, so "a = :x OR b = :x" lists x twice. A caller that wants
    // distinct names must merge them.
    ForEachNode(statement, [&](const TastNode& node) {
        if (const auto* const found = NodeAs<TSQLExpressionParameter>(&node)) {
            // These values are matched by position with the fields of TvqParameter. Several are
            // strings, so a changed order there would still compile and mix them up.
            parameters.push_back({UnquotedText(found->Marker.get()), UnquotedText(found->ParamName.get()),
                                  found->DataType, found->CompareOperator, found->ColumnName, found->SourceName,
                                  found->MetadataObject, found->ColumnMetadataField});
        }
    });
    return parameters;
}

TvqQueryStatistics::TvqQueryStatistics(TSQLSelectStatement& statement) {
    // This must come before the lists below, which read the statistics that it leaves in the
    // statement.
    statement.ComputeStatistics();
    for (const TvqStatsObject& used : statement.Statistics().UsedObjects.Items) {
        if (auto name = SplitName(used.MetadataObject.Get(), *used.ObjectName))
            UsedDatabaseObjects.push_back({std::move(name), used.MetadataObject, used.Aliases});
    }
    UsedColumns = CollectUsedColumns(statement);
    // In a union the first SELECT names the columns of the result. Without any SELECT,
    // OutputColumns stays empty.
    if (const TSQLSubQuerySelectExpression* const select = statement.GetFirstSelect())
        OutputColumns = CollectOutputColumns(*select);
}
