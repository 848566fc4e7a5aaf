/*
 * Keeps one in-place editor over the current cell of a table and carries text between the two.
 * ShowEditor records the cell and loads the editor, CommitEditor writes typed text through
 * SetCellText, and UpdateEditor settles the editor after the cells or the current cell change.
 * Moving the keyboard or writing a cell can call back into these methods, so holdEditor_ is set
 * around such steps and makes the nested calls return at once. SetEditor has to come before the
 * first load or commit, because editor_ starts out null.
 */
#include "querybuilder/ast/widgets/DrawGridBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "platform/widgets/Guard.h"
#include "querybuilder/ast/widgets/CheckListBox.h"

namespace {

class TCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
        if (const QVariant check = cell.data(Qt::CheckStateRole); check.isValid()) {
            DrawCheckBox(*painter, *option.widget, option.rect, check == Qt::Checked,
                         cell.flags().testFlag(Qt::ItemIsUserCheckable));
        } else {
            QStyleOptionViewItem plain = option;
            // The base delegate would draw its own focus mark; the frame below serves both kinds
            // of cell instead.
            plain.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
            QStyledItemDelegate::paint(painter, plain, cell);
        }
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            painter->setPen(option.palette.highlight().color());
            // A one-pixel pen draws one pixel beyond the width and height: a 100 by 20 cell needs
            // a 99 by 19 rectangle to stay inside.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

protected:
    // Keeps the base delegate from toggling a check state itself, so that changes go through
    // ClickCheck.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
        return false;
    }
};

}  // namespace

TvqDrawGridBase::TvqDrawGridBase() {
    setItemDelegate(new TCellDelegate(this));
    setFrameShape(NoFrame);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
}

void TvqDrawGridBase::ShowEditor() {
    if (holdEditor_ || editedCell_.isValid() || !currentIndex().isValid() ||
        !CanEditCell(currentColumn(), currentRow()))
        return;
    editedCell_ = currentIndex();
    LoadEditor();
    editor_->show();
    editor_->setFocus();
}

void TvqDrawGridBase::HideEditor() {
    // Cleared before hiding: if that moves the focus, EditorLeft finds no cell to commit.
    editedCell_ = QModelIndex();
    editor_->hide();
}

void TvqDrawGridBase::LoadEditor() {
    const int column = editedCell_.column();
    const int row = editedCell_.row();
    editor_->Load(GetCellText(column, row), GetEditStyle(column, row), GetPickListItems(column, row));
    PlaceEditor();
}

void TvqDrawGridBase::PlaceEditor() {
    if (editedCell_.isValid())
        editor_->setGeometry(visualRect(editedCell_).adjusted(0, 0, 1, 1));
}

void TvqDrawGridBase::UpdateEditor() {
    if (holdEditor_)
        return;
    if (editedCell_.isValid() && editedCell_ == currentIndex() && CanEditCell(currentColumn(), currentRow())) {
        // Typed text survives and the editor is only moved; otherwise it is reloaded, since the
        // cell may hold a new value.
        editor_->HasTyping() ? PlaceEditor() : LoadEditor();
        return;
    }
    {
        // Taking the focus calls EditorLeft, which would commit to the cell being given up. The
        // hold ends with this block, or ShowEditor below would do nothing.
        const QScopedValueRollback hold(holdEditor_, true);
        if (editor_->hasFocus())
            setFocus();
        HideEditor();
    }
    if (hasFocus())
        ShowEditor();
}

void TvqDrawGridBase::CommitEditor() {
    if (holdEditor_ || !editedCell_.isValid())
        return;
    if (editor_->HasTyping()) {
        const QScopedValueRollback hold(holdEditor_, true);
        SetCellText(editedCell_.column(), editedCell_.row(), editor_->text());
    }
    // Reached only if SetCellText raised nothing, so a refused text stays. With the typing
    // dropped, UpdateEditor reloads the cell, which may hold something other than what was typed.
    editor_->DropTyping();
    UpdateEditor();
}

bool TvqDrawGridBase::LeaveCell() {
    return Guarded([&] { CommitEditor(); });
}

// A message must not open while the keyboard is changing hands.
void TvqDrawGridBase::EditorLeft() {
    if (holdEditor_)
        return;
    try {
        CommitEditor();
        HideEditor();
    } catch (const std::exception&) {
        // Rethrown only after the focus change is over, with the keyboard back in the editor so
        // that the text can be corrected.
        Post(this, [this, error = std::current_exception()] {
            editor_->setFocus();
            std::rethrow_exception(error);
        });
    }
}

void TvqDrawGridBase::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    Guarded([&] { UpdateEditor(); });
}

void TvqDrawGridBase::updateGeometries() {
    QTableWidget::updateGeometries();
    PlaceEditor();
}

bool TvqDrawGridBase::focusNextPrevChild(bool next) {
    // True tells Qt that the key was dealt with, so the focus stays on the refused text.
    if (!LeaveCell())
        return true;
    if (!tabKeyNavigation()) {
        const QScopedValueRollback hold(holdEditor_, true);
        setFocus();
        HideEditor();
    }
    return QTableWidget::focusNextPrevChild(next);
}

// A click chooses its cell first.
void TvqDrawGridBase::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        Guarded([&] { ShowEditor(); });
}

void TvqDrawGridBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && HasCheckBox(currentIndex())) {
        Guarded([&] { ClickCheck(currentColumn(), currentRow()); });
    } else if (event->text().isEmpty() || !event->text().front().isPrint()) {
        // Qt numbers the keys from Home to PageDown consecutively, arrows included. When the
        // editor sends Down here, LeaveCell commits first, and the table moves only if the text
        // was taken.
        if (!editor_->hasFocus() || event->key() < Qt::Key_Home || event->key() > Qt::Key_PageDown || LeaveCell())
            QTableWidget::keyPressEvent(event);
    } else if (hasFocus() && Guarded([&] { ShowEditor(); }) && editor_->hasFocus()) {
        // The key that opened the editor is passed on, so the first character is not lost; it
        // replaces the selected text.
        QApplication::sendEvent(editor_, event);
    } else {
        event->ignore();
    }
}

void TvqDrawGridBase::mousePressEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->pos());
    // The click took the keyboard from the editor. If that is still open, its text was refused.
    if (!cell.isValid() || (editedCell_.isValid() && editor_->HasTyping()))
        return;
    setCurrentIndex(cell);
    Guarded([&] {
        // A click on the cell that is already current causes no currentChanged, so the editor is
        // opened here too.
        ShowEditor();
        Q_EMIT pressed(cell);
        if (event->button() == Qt::LeftButton && HasCheckBox(cell) &&
            CheckBoxRect(*this, visualRect(cell)).contains(event->pos()))
            ClickCheck(cell.column(), cell.row());
    });
}
