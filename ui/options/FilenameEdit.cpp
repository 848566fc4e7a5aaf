#include "ui/options/FilenameEdit.h"

#include <QAction>

#include "framework/widgets/BaseDM.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Guard.h"

TcxFilenameEdit::TcxFilenameEdit(TDialogKind kind, QString defaultExt, QString filter, QWidget* parent)
    : QLineEdit(parent),
      DefaultExt(std::move(defaultExt)),
      Filter(std::move(filter)),
      aBrowse(NewControl<QAction>(this, "aBrowse", "Browse...")) {
    SetKind(kind);
    aBrowse->setShortcuts({Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter, Qt::Key_F4});
    aBrowse->setShortcutContext(Qt::WidgetShortcut);
    addAction(aBrowse, TrailingPosition);
    WhenTriggered(aBrowse, [this] {
        if (OnButtonClick)
            OnButtonClick();
        Browse();
    });
}

void TcxFilenameEdit::SetKind(TDialogKind kind) {
    kind_ = kind;
    aBrowse->setIcon(TdmBase::MenuImage(kind == TDialogKind::dkSave ? TMenuImage::Save : TMenuImage::Open));
}

void TcxFilenameEdit::Browse() {
    const TFileDialog dialog{Title, Filter, DefaultExt, InitialDir, FileName(), OverwritePrompt};
    if (const auto chosen = kind_ == TDialogKind::dkSave ? dialog.Save(this) : dialog.Open(this))
        SetFileName(*chosen);
}
