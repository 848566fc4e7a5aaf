#include "ui/projects/CreateShortcutOnDesktopF.h"

#include <QFileInfo>

#include "framework/BaseAppConsts.h"
#include "framework/Texts.h"
#include "framework/widgets/BaseDialogF.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/DesktopFunx.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "ui/projects/ConsoleOptionsFm.h"

namespace {

class TfmCreateDesktopShortcut : public TfmBaseDialog {
public:
    TfmCreateDesktopShortcut(const QString& name, const QString& projectFile, const QString& logFile)
        : TfmBaseDialog("Create Shortcut on the Desktop") {
        setObjectName("fmCreateDesktopShortcut");
        Column{Form{{"Shortcut &name", edShortcutName}}, Group{" Console Application Options", ConsoleOptionsFrame},
               Stretch}
            .Spacing(12)
            .AttachTo(paDialog);
        setMinimumWidth(560);
        edShortcutName->setText(name);
        ConsoleOptionsFrame->SetProjectFile(projectFile);
        ConsoleOptionsFrame->SetLogFile(logFile);
        WhenChanged(edShortcutName, [this] { UpdateActions(); });
        ConsoleOptionsFrame->OnChange = [this] { UpdateActions(); };
        UpdateActions();
    }

protected:
    bool CloseQuery(DialogCode result) override {
        if (result == Rejected)
            return true;
        const TConsoleOptionsFrame& console = *ConsoleOptionsFrame;
        const QString target = JoinPath(GetAppFolder(), AppConsts().GetConsoleExeName());
        CreateShortcut({.Target = target,
                        .Name = GetShortcutName(),
                        .WorkingFolder = GetAppFolder(),
                        .Arguments = AppConsts().BuildConsoleParams(console.GetProjectFile(), console.GetEnableLog(),
                                                                    console.GetOpenLog(), console.GetLogFile())});
        if (!QFileInfo::exists(target)) {
            ShowWarning(GetLocalizedTextFmt(
                "sConsoleMissing", "The shortcut is created, but the Console Application '%s' is not installed.",
                target));
        }
        return true;
    }

private:
    QString GetShortcutName() const { return TrimBlanks(edShortcutName->text()); }

    void UpdateActions() {
        const TConsoleOptionsFrame& console = *ConsoleOptionsFrame;
        aOK->setEnabled(!GetShortcutName().isEmpty() && !console.GetProjectFile().isEmpty() &&
                        (!console.GetEnableLog() || !console.GetLogFile().isEmpty()));
    }

    CONTROL(QLineEdit, edShortcutName);
    CONTROL(TConsoleOptionsFrame, ConsoleOptionsFrame);
};

}  // namespace

bool ShowCreateDesktopShortcutDialog(const QString& shortcutName, const QString& projectFile, const QString& logFile) {
    const QString proposal = Format("%s (%s)", ChangeFileExt(ExtractFileName(projectFile), {}), AppConsts().GetTitle());
    return TfmCreateDesktopShortcut(shortcutName.isEmpty() ? proposal : shortcutName, projectFile, logFile).ShowModal();
}
