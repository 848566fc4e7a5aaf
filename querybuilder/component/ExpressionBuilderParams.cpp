/*
 * Carries a grid cell's place and text to an editor and writes the edited text back through a weak
 * reference to the row.
 */
#include "querybuilder/component/ExpressionBuilderParams.h"

#include "platform/system/Exception.h"
#include "querybuilder/component/model/SelectItem.h"

TvqExpressionBuilderParams::TvqExpressionBuilderParams(TvqSelectItem& item, int column, QRect bounds, QString text)
    : item_(&item), column_(column), bounds_(bounds), text_(std::move(text)) {}

void TvqExpressionBuilderParams::SetText(const QString& text) const {
    if (!IsValid())
        throw Exception("This TvqExpressionBuilderParams object is not valid.");
    // Column -1 is the expression and 0 a criterion; text_ keeps the text given at construction.
    if (column_ == kExpressionColumn)
        item_->SetExpressionText(text);
    else
        item_->SetCriterionText(column_, text);
}

TvqSelectItem* TvqExpressionBuilderParams::GetSelectItem() const {
    return item_.Get();
}
