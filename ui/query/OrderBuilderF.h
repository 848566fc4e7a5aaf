/*
 * Declares a dialog that is reached through one static call, since its constructor is private; the
 * overrides supply the conversion between text and field list and the question about a faulty
 * text.
 */
#pragma once

#include "platform/widgets/DualList.h"
#include "ui/query/ClauseBuilderF.h"

// "Data Sorting": edits the list that follows ORDER BY.
class TfmOrderBuilder : public TfmClauseBuilder {
public:
    static bool EditOrder(TCoreDatabase& database, IFieldsOwner& source, QString& orderBy);

private:
    TfmOrderBuilder(TCoreDatabase& database, IFieldsOwner& source);

    QString DesignToText() const override;
    void TextToDesign(const QString& text) override;
    std::optional<QString> KeepQuestion(const QString& text) const override;
    void FillAvailableFields();

    CONTROL(TOrderedDualList, dlOrder, "Available Fields", "Order By Fields");
};
