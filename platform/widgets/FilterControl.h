#pragma once

#include <QScrollArea>

#include "platform/widgets/FilterCriteria.h"

class QStringListModel;

// Edits a condition as a tree. A list (FilterList) has cbBoolOperator, bAddCondition and bAddGroup, and below them its
// members; a comparison (FilterItem) has cbField, cbOperator and edValue. Each member has a bRemove.
class TFilterControl : public QScrollArea {
public:
    explicit TFilterControl(QWidget* parent = nullptr);

    // Also clears the criteria.
    void SetFields(const QStringList& names);
    TFilterCriteriaList Criteria() const;
    // Every item must name one of the fields.
    void SetCriteria(const TFilterCriteriaList& criteria);
    // Its controls in reading order, which is not the order in which the conditions were added.
    QList<QWidget*> TabOrder() const;

private:
    class TItemRow;
    class TListBox;

    QStringListModel* const fields_;
    TListBox* root_ = nullptr;
};
