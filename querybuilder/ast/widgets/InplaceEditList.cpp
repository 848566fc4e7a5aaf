/*
 * Edits one cell's text in a line edit over the grid, with a pick list or a button beside it. Load
 * keeps the cell's text in loadedText_, and whatever differs from it counts as typing. Enter or a
 * chosen entry leads to the grid's CommitEditor, loss of the keyboard to its EditorLeft, and keys
 * that move between cells are sent to the grid. While the list is open, eventFilter takes the keys
 * that type, choose or cancel and leaves the others to the list.
 */
#include "querybuilder/ast/widgets/InplaceEditList.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>

#include "platform/widgets/Control.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/SvgIcon.h"
#include "querybuilder/ast/widgets/DrawGridBase.h"

namespace {

constexpr int kDropDownRows = 12;

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool IsDropDownKey(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::AltModifier) && (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up);
}

}  // namespace

TvqInplaceEditList::TvqInplaceEditList(TvqDrawGridBase& grid)
    : QLineEdit(grid.viewport()),
      grid_(grid),
      list_(NewControl<QListWidget>(this, "PickList")),
      button_(NewControl<QAction>(this, "EditButton")) {
    setObjectName("InplaceEditor");
    setFocusPolicy(Qt::ClickFocus);
    // QLineEdit stops at 32767 characters by default. A longer text would be cut on loading, and
    // HasTyping would then report a change that nobody made.
    setMaxLength(std::numeric_limits<int>::max());
    addAction(button_, TrailingPosition);
    hide();

    list_->setWindowFlags(Qt::Popup);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    // Without tracking, itemEntered comes only while a mouse button is down, and the current row
    // would not follow the pointer.
    list_->setMouseTracking(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The click that closes the list is not repeated on what lies beneath, so a click on the
    // button does not open it again.
    list_->setAttribute(Qt::WA_NoMouseReplay);
    list_->installEventFilter(this);
    Connect(list_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { list_->setCurrentItem(item); });
    Connect(list_, &QListWidget::itemClicked, this, [this] { CloseUp(true); });
    WhenTriggered(button_, [this] { style_ == TEditStyle::esPickList ? DropDown() : DoEditButtonClick(); });
}

void TvqInplaceEditList::Load(const QString& text, TEditStyle style, const QStringList& pickList) {
    style_ = style;
    pickList_ = pickList;
    button_->setIcon(SvgIcon(style == TEditStyle::esPickList ? "drop-down" : "ellipsis"));
    button_->setVisible(style != TEditStyle::esSimple);
    loadedText_ = text;
    DropTyping();
}

// The selection runs backwards, so that a long text shows its beginning.
void TvqInplaceEditList::DropTyping() {
    setText(loadedText_);
    home(true);
}

void TvqInplaceEditList::DropDown() {
    if (pickList_.isEmpty())
        return;
    list_->clear();
    list_->addItems(pickList_);
    list_->setFont(font());
    // A text that is not in the list gives row -1, so no entry is current and CloseUp leaves the
    // text alone.
    list_->setCurrentRow(static_cast<int>(pickList_.indexOf(text())));
    int textWidth = 0;
    for (const QString& entry : pickList_)
        textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(entry));
    const int rows = std::min(list_->count(), kDropDownRows);
    QRect bounds(mapToGlobal(QPoint(0, height())),
                 QSize(std::max(width(), textWidth + 30), rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth()));
    const QRect desktop = screen()->availableGeometry();
    // Flips the list above the edit. With an edit 20 high at y 700 and a list 200 high, the top
    // goes from 720 to 500, and the list ends just above the edit.
    if (bounds.bottom() > desktop.bottom())
        bounds.translate(0, -height() - bounds.height());
    bounds.moveRight(std::min(bounds.right(), desktop.right()));
    list_->setGeometry(bounds);
    list_->show();
}

void TvqInplaceEditList::CloseUp(bool accept) {
    list_->hide();
    if (!accept)
        return;
    if (list_->currentItem())
        setText(list_->currentItem()->text());
    // Choosing the entry that was loaded writes nothing, because HasTyping is then false.
    grid_.CommitEditor();
}

void TvqInplaceEditList::ListKeyPressed(QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        CloseUp(false);
    } else if (IsEnter(event) || IsDropDownKey(event) || event.key() == Qt::Key_Tab) {
        CloseUp(true);
    } else {
        // Typing goes on in the edit behind the open list, completion included, and the current
        // row follows the text.
        keyPressEvent(&event);
        list_->setCurrentRow(static_cast<int>(pickList_.indexOf(text())));
    }
}

bool TvqInplaceEditList::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !list_->rect().contains(static_cast<QMouseEvent*>(event)->pos())) {
        list_->hide();
        return true;
    }
    auto* const key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // Keys without text, such as the plain arrows, go on to the list and move its current row.
    // Enter and Escape are named so that they count even when their event carries no text.
    if (!key || (key->text().isEmpty() && !IsEnter(*key) && !IsDropDownKey(*key) && key->key() != Qt::Key_Escape))
        return false;
    Guarded([&] { ListKeyPressed(*key); });
    return true;
}

void TvqInplaceEditList::TypeAhead() {
    const QString typed = text();
    // Text inserted before the end is not completed.
    if (cursorPosition() < typed.size())
        return;
    const auto entry = std::ranges::find_if(
        pickList_, [&](const QString& each) { return each.startsWith(typed, Qt::CaseInsensitive); });
    if (entry == pickList_.end())
        return;
    setText(*entry);
    // With "gr" typed and "Green" in the list, the text becomes "Green" with its last 5 - 2 = 3
    // characters selected, so the next key replaces them.
    cursorBackward(true, static_cast<int>(entry->size() - typed.size()));
}

bool TvqInplaceEditList::IsGridKey(const QKeyEvent& event) const {
    const bool plain = !(event.modifiers() & ~Qt::KeypadModifier);
    // As after Load: nothing typed and all selected. Left and Right then change the cell at once;
    // otherwise they do so only from the start or the end of the text, with nothing selected.
    const bool untouched = !HasTyping() && selectedText() == text();
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    case Qt::Key_Insert:
    case Qt::Key_Delete: return event.modifiers().testFlag(Qt::ControlModifier);
    case Qt::Key_Left: return plain && (untouched || (!hasSelectedText() && cursorPosition() == 0));
    case Qt::Key_Right: return plain && (untouched || (!hasSelectedText() && cursorPosition() == text().size()));
    default: return false;
    }
}

// Enter and Escape stay here, or they would close the dialog around the grid.
void TvqInplaceEditList::keyPressEvent(QKeyEvent* event) {
    // Tested before IsGridKey, which claims Up and Down with any modifier.
    if (IsDropDownKey(*event)) {
        DropDown();
    } else if (IsEnter(*event)) {
        Guarded([&] { grid_.CommitEditor(); });
    } else if (event->key() == Qt::Key_Escape) {
        DropTyping();
    } else if (event->key() == Qt::Key_F2) {
        end(false);
    } else if (IsGridKey(*event)) {
        QApplication::sendEvent(&grid_, event);
        // A key event left ignored would travel up to the grid and be handled a second time.
        event->accept();
    } else {
        const QString before = text();
        QLineEdit::keyPressEvent(event);
        // Only a printed character completes. After Backspace, completion would put back what was
        // just deleted.
        if (text() != before && !event->text().isEmpty() && event->text().front().isPrint())
            TypeAhead();
    }
}

bool TvqInplaceEditList::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Escape arrive as an ordinary key press instead of setting
        // off a shortcut.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TvqInplaceEditList::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Opening a popup or switching to another window leaves the editor open with its typing.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        grid_.EditorLeft();
}
