#pragma once

#include <QAction>

#include "framework/widgets/BaseFm.h"
#include "platform/widgets/AutoComplete.h"
#include "ui/sqleditor/SQLMemo.h"

// The SQL view of the query, filter and order dialogs.
class TSQLEditFrame : public TBaseFrame {
public:
    explicit TSQLEditFrame(QWidget* parent = nullptr);

    // Every change of the text, by the user or by code.
    std::function<void()> OnChange;

    QString Text() const { return seSQLEdit->Text(); }
    void SetText(const QString& text) { seSQLEdit->SetText(text); }
    void SetModified(bool value) { seSQLEdit->document()->setModified(value); }
    QWidget* Editor() const { return seSQLEdit; }
    // Gives the editor the frame's context menu, which also opens and saves files, in place of the toolkit's.
    void UseContextMenu();

private:
    void UpdateActions();

    CONTROL(TSQLMemo, seSQLEdit);
    CONTROL(TAutoComplete, AutoComplete);
    CONTROL(QAction, aUndo, "Undo");
    CONTROL(QAction, aRedo, "Redo");
    CONTROL(QAction, aCut, "Cut");
    CONTROL(QAction, aCopy, "Copy");
    CONTROL(QAction, aPaste, "Paste");
    // Ctrl+Del deletes nothing.
    CONTROL(QAction, aDelete, "Delete");
    CONTROL(QAction, aSelectAll, "Select All");
    CONTROL(QAction, aSaveAs, "Save As...");
    CONTROL(QAction, aOpen, "Open...");
};
