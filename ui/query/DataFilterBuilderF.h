#pragma once

#include "platform/widgets/FilterControl.h"
#include "ui/query/ClauseBuilderF.h"

class TFilterText;

// "Data Filter Builder": edits the condition that follows WHERE.
class TfmDataFilterBuilder : public TfmClauseBuilder {
public:
    static bool EditFilter(TCoreDatabase& database, IFieldsOwner& source, QString& filter);

private:
    TfmDataFilterBuilder(TCoreDatabase& database, IFieldsOwner& source);
    ~TfmDataFilterBuilder() override;

    void PutButtonsOnTheRight();
    QString DesignToText() const override;
    void TextToDesign(const QString& text) override;
    std::optional<QString> KeepQuestion(const QString& text) const override;
    // The conditions are read from the top, whenever they were added; the buttons on the right come last.
    bool focusNextPrevChild(bool next) override;
    void ClearFilter();
    void CheckFilter();

    std::unique_ptr<TFilterText> filterText_;
    CONTROL(TFilterControl, FilterControl);
    CONTROL(QAction, aCheckFilter, "&Check Filter");
    CONTROL(QAction, aClearFilter, "C&lear Filter");
    CONTROL(TActionButton, buCheck, aCheckFilter);
    CONTROL(TActionButton, buClear, aClearFilter);
};
