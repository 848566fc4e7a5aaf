#pragma once

#include <QTableWidget>

#include "querybuilder/ast/widgets/InplaceEditList.h"

// A grid that shows an editor on its current cell whenever it has the keyboard. A cell with a check state shows only a
// check box. A text that its cell refuses stays in the editor until it is corrected or dropped.
class TvqDrawGridBase : public QTableWidget {
public:
    TvqDrawGridBase();

    // Writes what was typed and shows the cell as it then is. Raises what SetCellText raises.
    void CommitEditor();
    // The editor calls this when it loses the keyboard.
    void EditorLeft();

protected:
    void SetEditor(TvqInplaceEditList& editor) { editor_ = &editor; }
    TvqInplaceEditList& Editor() const { return *editor_; }
    // For after the cells have changed.
    void UpdateEditor();
    // False when the editor's text was refused, which has been shown.
    bool LeaveCell();

    virtual bool CanEditCell(int column, int row) const = 0;
    virtual TEditStyle GetEditStyle(int column, int row) const = 0;
    virtual QStringList GetPickListItems(int column, int row) const = 0;
    virtual QString GetCellText(int column, int row) const = 0;
    virtual void SetCellText(int column, int row, const QString& text) = 0;
    virtual void ClickCheck(int column, int row) = 0;

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    void ShowEditor();
    void HideEditor();
    void LoadEditor();
    void PlaceEditor();
    bool HasCheckBox(const QModelIndex& cell) const { return cell.data(Qt::CheckStateRole).isValid(); }

    TvqInplaceEditList* editor_ = nullptr;
    QPersistentModelIndex editedCell_;  // invalid while the editor is hidden
    bool holdEditor_ = false;           // the keyboard or the cells are being changed by the grid itself
};
