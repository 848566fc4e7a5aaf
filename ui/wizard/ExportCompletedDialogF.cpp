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
    TfmExportCompletedDialog(const QString& text, bool offerFiles) : TfmBaseDialog("Information") {
        setObjectName("fmExportCompletedDialog");
        laExportStatus->setText(text);
        Row{Column{new TImage(SvgIcon("message-information"), {36, 36}), Stretch},
            Column{laExportStatus, Space{6}, cbOpenFolder, cbOpenFiles}.Spacing(6)}
            .Spacing(16)
            .Margins(16, 16, 24, 14)
            .AttachTo(paDialog);
        if (!offerFiles)
            cbOpenFiles->hide();
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    TOpenResults Execute() {
        return ShowModal() ? TOpenResults{cbOpenFolder->isChecked(), cbOpenFiles->isChecked()} : TOpenResults();
    }

private:
    CONTROL(QLabel, laExportStatus);
    CONTROL(QCheckBox, cbOpenFolder, "Open export &folder");
    CONTROL(QCheckBox, cbOpenFiles, "Open &saved file(s)");
};

}  // namespace

TOpenResults ShowExportCompletedDialog(const QString& text) {
    return TfmExportCompletedDialog(text, true).Execute();
}

TOpenResults ShowExportCompletedFolderDialog(const QString& text) {
    return TfmExportCompletedDialog(text, false).Execute();
}
