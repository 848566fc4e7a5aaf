#include "querybuilder/ast/nodes/Clauses.h"

#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"

namespace {

// A calculated field that is written as its expression keeps its name through an alias.
void BuildFieldAlias(TSQLWriter out, const TvqMetadataField& field, TvqBaseSQLContext& context) {
    const TSQLQualifiedName& name = field.Name();
    const auto* const identifier = name.Items.empty() ? nullptr : NodeAs<TastTokenIdentifier>(name.Items.front());
    TSQLAliasExpressionAlias alias(context, identifier
                                                ? CloneNode(*identifier, context)
                                                : TastTokenIdentifier::CreateParsed(context, name.GetUnquotedSQL()));
    alias.AsKeyword = true;
    out.Spaced(alias);
}

}  // namespace

void TSQLSelectItemAllTableColumns::DoBuildSQL(TSQLWriter out) const {
    if (!TableName)
        return;
    const TSQLFromSource* const source = TableName->GetBoundSource();
    if (!source) {
        out.Node(TableName).Text(".*");
        return;
    }
    const bool hasReference = source->BuildReference(out);
    if (!hasReference)
        TableName->BuildSkippingPrefix(out);
    out.Text(hasReference || !TableName->Items.empty() ? ".*" : "*");
    source->BuildReferenceSuffix(out);
}

TSQLObjectColumn* TSQLSelectItemExpression::GetColumn() const {
    const auto* const column = BelowBrackets<TSQLExpressionColumn>(Expression);
    return column ? column->Column.get() : nullptr;
}

void TSQLSelectItemExpression::DoBuildSQL(TSQLWriter out) const {
    const bool aliasFirst = NodeAs<TSQLAliasEqualsExpression>(Alias);
    if (aliasFirst)
        out.Node(Alias).Space().Text("=").Space();
    const TSQLObjectColumn* const column = GetColumn();
    const bool expanded = column && column->IsExpandedBy(out.Builder);
    if (expanded && Expression->Is<TSQLExpressionColumn>())
        column->BuildExpansion(out, true);
    else
        out.Node(Expression);
    if (!Alias && expanded)
        BuildFieldAlias(out, *column->MetadataField, Context());
    else if (!aliasFirst)
        out.Spaced(Alias);
}

void TSQLOrderByItem::DoBuildSQL(TSQLWriter out) const {
    out.Node(Expression).KeywordIf(Descending, "Desc");
    if (NullsOrder != TSQLNullsOrder::None)
        out.Space().Keyword(NullsOrder == TSQLNullsOrder::First ? "Nulls First" : "Nulls Last");
    out.Spaced(ItemSuffix);
}

void TSQLOrderByClause::BuildPart(TSQLWriter out) const {
    out.Part(Siblings ? "Order Siblings By" : "Order By", 1,
             [&] { out.List(Items, out.Format.OrderByFormat.NewLineAfterItem); });
}
