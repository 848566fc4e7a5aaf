/*
 * Tells in a modal dialog how a run ended and returns what the user wants opened. Both public
 * functions use the same dialog and differ only in whether the files are offered beside the
 * folder.
 */
#include "ui/wizard/ExportCompletedDialogF.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>

#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"

namespace {

class TfmExportCompletedDialog : public TfmBaseDialog {
public:
    TfmExportCompletedDialog(const QString& text, bool offerFiles, bool hadErrors)
        : TfmBaseDialog(hadErrors ? "Warning" : "Information") {
        setObjectName("fmExportCompletedDialog");
        laExportStatus->setText(text);
        const char* look = hadErrors ? "message-warning" : "message-information";
        auto* icon = NewControl<TImage>(this, look, SvgIcon(look), QSize(36, 36));
        Row{Column{icon, Stretch}, Column{laExportStatus, Space{6}, cbOpenFolder, cbOpenFiles}.Spacing(6)}
            .Spacing(16)
            .Margins(16, 16, 24, 14)
            .AttachTo(paDialog);
        // The hidden box stays unchecked, so that Execute returns false for the files.
        if (!offerFiles)
            cbOpenFiles->hide();
        // Ties the window to the size of its contents, so that a long text or a hidden box changes
        // its size and the user cannot.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    // Cancel returns the default result, even when boxes were checked before.
    TOpenResults Execute() {
        return ShowModal() ? TOpenResults{cbOpenFolder->isChecked(), cbOpenFiles->isChecked()} : TOpenResults();
    }

private:
    CONTROL(QLabel, laExportStatus);
    CONTROL(QCheckBox, cbOpenFolder, "Open export &folder");
    CONTROL(QCheckBox, cbOpenFiles, "Open sa&ved file(s)");
};

}  // namespace

TOpenResults ShowExportCompletedDialog(const QString& text, bool hadErrors) {
    return TfmExportCompletedDialog(text, true, hadErrors).Execute();
}

TOpenResults ShowExportCompletedFolderDialog(const QString& text, bool hadErrors) {
    return TfmExportCompletedDialog(text, false, hadErrors).Execute();
}
