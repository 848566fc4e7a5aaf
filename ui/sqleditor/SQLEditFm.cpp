/*
 * Puts a SQL editor with its highlighter into a frame, together with actions for editing, opening
 * and saving. Text changes go out through OnChange, including those that come from opening a file.
 * The context menu stays off until UseContextMenu builds it from the same actions, and their
 * enabled state is worked out just before it pops up.
 */
#include "ui/sqleditor/SQLEditFm.h"

#include <QMenu>

#include "framework/widgets/BaseDM.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"
#include "ui/sqleditor/SQLFiles.h"
#include "ui/sqleditor/SQLSyn.h"

TSQLEditFrame::TSQLEditFrame(QWidget* parent) : TBaseFrame(parent) {
    Column{seSQLEdit}.Margins(0).AttachTo(this);
    setFocusProxy(seSQLEdit);
    // Replaces the PostgreSQL default of the editor. The highlighter keeps a dialect of its own,
    // which starts as the same one, so whoever changes one must change both.
    seSQLEdit->SQLDialect = TSQLDialect::sqlStandard;
    seSQLEdit->SetDebugLineColor({Qt::red});
    // This is the plain highlighter and not a TSQLSyn, so the editor finds no links in this frame.
    seSQLEdit->SetHighlighter(NewControl<TSynSQLSyn>(this, "SQLHighlighter"));
    Connect(seSQLEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });

    // Nothing is completed, but Shift+Space is the completion's.
    AutoComplete->SetEditor(seSQLEdit);
    // Without the frame's menu the editor shows none.
    seSQLEdit->setContextMenuPolicy(Qt::NoContextMenu);

    // The editor takes these keys itself; the menu only shows them.
    const auto bind = [this](QAction* action, const QIcon& icon, const char* keys, void (TCodeEdit::*command)()) {
        action->setIcon(icon);
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetShortcut);
        if (command)
            connect(action, &QAction::triggered, seSQLEdit, command);
    };
    bind(aUndo, SvgIcon("edit-undo"), "Ctrl+Z", &QPlainTextEdit::undo);
    bind(aRedo, SvgIcon("edit-redo"), "Ctrl+Shift+Z", &QPlainTextEdit::redo);
    bind(aCut, SvgIcon("edit-cut"), "Ctrl+X", &TCodeEdit::Cut);
    bind(aCopy, SvgIcon("edit-copy"), "Ctrl+C", &TCodeEdit::Copy);
    bind(aPaste, SvgIcon("edit-paste"), "Ctrl+V", &TCodeEdit::Paste);
    // Without a command, the action is given only its icon and shortcut.
    bind(aDelete, SvgIcon("edit-delete"), "Ctrl+Del", nullptr);
    bind(aSelectAll, {}, "Ctrl+A", &QPlainTextEdit::selectAll);

    aSaveAs->setIcon(TdmBase::MenuImage(TMenuImage::Save));
    aOpen->setIcon(TdmBase::MenuImage(TMenuImage::Open));
    WhenTriggered(aSaveAs, [this] { SaveSQLFile(this, {}, Text()); });
    WhenTriggered(aOpen, [this] {
        // A cancelled dialog gives nothing and leaves the text as it is.
        if (const std::optional<QString> text = OpenSQLFile(this))
            SetText(*text);
    });
}

// Meant to be called once for a frame, as each call adds another menu and another connection.
void TSQLEditFrame::UseContextMenu() {
    auto* menu = NewControl<QMenu>(this, "pmSQLEdit");
    menu->addActions({aCut, aCopy, aPaste, NewSeparator(menu), aUndo, aRedo, NewSeparator(menu), aSelectAll,
                      NewSeparator(menu), aSaveAs, aOpen});
    seSQLEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(seSQLEdit, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& place) {
        // Nothing else refreshes the actions, so this has to come before the menu shows.
        UpdateActions();
        menu->popup(seSQLEdit->viewport()->mapToGlobal(place));
    });
}

void TSQLEditFrame::UpdateActions() {
    aUndo->setEnabled(seSQLEdit->document()->isUndoAvailable());
    aRedo->setEnabled(seSQLEdit->document()->isRedoAvailable());
    aPaste->setEnabled(seSQLEdit->canPaste());
    aSelectAll->setEnabled(!seSQLEdit->document()->isEmpty());
    // Cut takes its state from Copy and Delete from Cut, so these three lines must keep their
    // order. In a read-only editor a selection can be copied, but not cut.
    aCopy->setEnabled(seSQLEdit->HasSelection() && seSQLEdit->hasFocus());
    aCut->setEnabled(aCopy->isEnabled() && !seSQLEdit->isReadOnly());
    aDelete->setEnabled(aCut->isEnabled());
}
