/*
 * Notes in a parameter what it is compared with: the operator, the column's name and, once the
 * column is bound, its source, metadata and data type. A parameter node is first cleared, then the
 * comparison, BETWEEN, LIKE or IN around it fills it again, so children must be visited before
 * their parents. Columns should be bound before this pass, since an unbound one yields only its
 * written name. The operator is noted as if the column stood on the left.
 */
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Fixup.h"
#include "querybuilder/ast/nodes/Predicates.h"

namespace {

// The comparison that says the same with its operands exchanged; empty when there is none.
QString Mirrored(const QString& comparison) {
    // For ":p > Price" the column's side reads "Price < :p", so the parameter notes "<".
    static const std::pair<QStringView, QStringView> kMirrors[] = {
        {u"=", u"="}, {u"<>", u"<>"}, {u"!=", u"!="}, {u">", u"<"}, {u"<", u">"}, {u">=", u"<="}, {u"<=", u">="}};
    for (const auto& [text, mirrored] : kMirrors) {
        if (text == comparison)
            return mirrored.toString();
    }
    // The column is still described then, but with an empty operator.
    return {};
}

QString SourceNameOf(const TSQLFromSource& source) {
    if (const TastTokenIdentifier* const alias = source.GetAliasName())
        return alias->GetServerSQL();
    return source.GetOwnName() ? source.GetOwnName()->GetServerSQL() : QString();
}

void FillParameter(TSQLExpressionParameter& parameter, const QString& comparison, const TSQLObjectColumn* column) {
    parameter.CompareOperator = comparison;
    if (!column || column->Items.empty())
        return;
    // Item 0 is the column's own name, with any qualifiers after it. This is all that an unbound
    // column can tell.
    parameter.ColumnName = column->GetItem(0).GetServerSQL();
    const TSQLFromSource* const source = column->GetBoundSource();
    if (!source)
        return;
    parameter.SourceName = SourceNameOf(*source);
    parameter.MetadataObject = source->GetMetadataObject();
    parameter.ColumnMetadataField = column->MetadataField;
    // The offered field's own spelling replaces the written one. Without such a field the type
    // stays ftUnknown, as the clearing left it.
    if (const int index = source->Fields->IndexOfName(*column); index >= 0) {
        const TvqMetadataField& field = source->Fields->GetField(index);
        parameter.DataType = field.FieldType;
        parameter.ColumnName = field.Name().GetServerSQL();
    }
}

// Does nothing unless the operand is a column and the value a parameter, each below any brackets.
template <typename Value>
void Describe(const TSQLExpressionPtr& operand, const QString& comparison, const std::unique_ptr<Value>& value) {
    const auto* const column = BelowBrackets<TSQLExpressionColumn>(operand);
    auto* const parameter = BelowBrackets<TSQLExpressionParameter>(value);
    if (column && parameter)
        FillParameter(*parameter, comparison, column->Column.get());
}

bool IsParameter(const TSQLExpressionPtr& expression) {
    return BelowBrackets<TSQLExpressionParameter>(expression);
}

}  // namespace

void DescribeParameters(TastNode& node) {
    // Visited before the comparison it stands in, which describes it anew.
    if (auto* const parameter = NodeAs<TSQLExpressionParameter>(&node)) {
        // Without this, a parameter that has left its comparison would keep the column of an
        // earlier run.
        parameter->DataType = TFieldType::ftUnknown;
        parameter->CompareOperator.clear();
        parameter->ColumnName.clear();
        parameter->SourceName.clear();
        parameter->MetadataObject = nullptr;
        parameter->ColumnMetadataField.reset();
    } else if (const auto* const binary = NodeAs<TSQLExpressionOperatorBinary>(&node)) {
        // Operators that are no condition, as in "Price + :p", leave the parameter cleared.
        if ((IsParameter(binary->Operand) || IsParameter(binary->Right)) && binary->IsCondition()) {
            Describe(binary->Operand, binary->GetOperatorText(), binary->Right);
            Describe(binary->Right, Mirrored(binary->GetOperatorText()), binary->Operand);
        }
    } else if (const auto* const between = NodeAs<TSQLExpressionBetween>(&node)) {
        // NOT BETWEEN :a AND :b holds below :a or above :b, hence "<" and ">" in place of ">=" and
        // "<=".
        Describe(between->Operand, between->NotFlag ? "<" : ">=", between->Low);
        Describe(between->Operand, between->NotFlag ? ">" : "<=", between->High);
    } else if (const auto* const like = NodeAs<TSQLExpressionLikeTemplate>(&node)) {
        Describe(like->Operand, (like->NotFlag ? "Not " : "") + like->KeywordText, like->Pattern);
    } else if (const auto* const in = NodeAs<TSQLExpressionInSet>(&node); in && in->Values) {
        for (const auto& value : *in->Values)
            Describe(in->Operand, in->NotFlag ? "Not In" : "In", value);
    }
}
