/*
 * Joins an editable table to the model's select list and makes it a target for dragged rows and
 * fields. The model's side calls OwnerChanged, UpdateGrid and SetCurrentRow, while the cell
 * methods answer for the table by column and row. Those numbers are turned into a column and an
 * item through columns_ and rows_, which therefore have to match the table.
 */
#pragma once

#include <map>

#include "querybuilder/ast/widgets/DrawGridBase.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/widgets/Dragging.h"
#include "querybuilder/component/widgets/ModelControl.h"
#include "querybuilder/component/widgets/SelectListColumns.h"

class QToolButton;
class TvqQueryBuilderWidget;
class TvqSelectListRowHeader;

// The grid of a SELECT: a row for each select item, the last one empty.
class TvqQueryBuilderSelectListControl : public TvqModelControl<TvqDrawGridBase, IvqSelectListControl, TvqSelectList>,
                                         public IvqDropTarget {
public:
    TvqQueryBuilderSelectListControl(TvqSelectList& list, TvqQueryBuilderWidget& builder);

    TvqQueryBuilderWidget& Builder() const { return builder_; }
    // Null when there is no such row.
    TvqSelectItem* ItemAt(int row) const;
    // Needs a current cell, as at() throws for column -1.
    const TvqSelectListColumn& CurrentColumn() const { return columns_.at(currentColumn()); }
    // False when the cell that is being edited cannot be left.
    bool FocusRow(int row);

    void OwnerChanged() override;
    // Text still being typed is discarded, not written to the model.
    void DetachOwner() override { Editor().DropTyping(); }
    int GetCurrentRow() const override { return currentRow(); }
    // Keeps the current column, or takes the first when there is none.
    void SetCurrentRow(int index) override { setCurrentCell(index, std::max(currentColumn(), 0)); }
    void UpdateGrid() override;

    bool DragOver(QWidget& source, QPoint point) override;
    void DragLeave() override { SetDropLine(-1); }
    void DragDrop(QWidget& source, QPoint point) override;

protected:
    bool CanEditCell(int column, int row) const override;
    TEditStyle GetEditStyle(int column, int row) const override;
    QStringList GetPickListItems(int column, int row) const override;
    QString GetCellText(int column, int row) const override;
    void SetCellText(int column, int row, const QString& text) override;
    void ClickCheck(int column, int row) override;

    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateColumns();
    void UpdateCell(int column, int row);
    void FitColumns();
    int DropRowAt(QPoint screenPoint) const;
    void SetDropLine(int row);

    TvqQueryBuilderWidget& builder_;
    TvqSelectListRowHeader* const rowHeader_;
    QToolButton* const cornerButton_;
    std::vector<TvqSelectListColumn> columns_;
    // Weak, since the grid does not own the items and they can go before the next UpdateGrid.
    std::vector<TWeakRef<TvqSelectItem>> rows_;
    // The key holds the kind and the criterion's index, so a chosen width outlasts changes to the
    // other columns.
    std::map<TvqSelectListColumn, int> userWidths_;
    // True while the code itself sets widths.
    bool fittingColumns_ = false;
    int dropLine_ = -1;  // the row above which it is drawn
};
