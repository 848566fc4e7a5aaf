#include "ui/projects/SaveProjectDialogF.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

#include "framework/BaseOptions.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/BaseDialogF.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"
#include "ui/options/FilenameEdit.h"
#include "ui/projects/CreateShortcutOnDesktopF.h"
#include "ui/projects/ProjectFiles.h"

namespace {

constexpr QSize kIconSize{28, 28};

void ScheduleTask(const QString& projectFile) {
    const QString scheduler = JoinPath(GetAppFolder(), "Stelbrook.exe");
    if (!QFileInfo::exists(scheduler)) {
        throw Exception(GetLocalizedTextFmt(
            "sSchedulerMissing", "The project is saved, but the Task Scheduler '%s' is not installed.", scheduler));
    }
    StartDetached(scheduler, {QString::number(AppConsts().GetAppCode()), projectFile});
}

class TfmSaveProjectDialog : public TfmBaseDialog {
public:
    TfmSaveProjectDialog(TBaseOptions& options, const TSaveProjectCallback& saveProject)
        : TfmBaseDialog("Save Current Project"), options_(options), saveProject_(saveProject) {
        setObjectName("fmSaveProjectDialog");
        Column{Note("You can save the current session to the project file for future using with Wizard, Task "
                    "Scheduler or Console Application."),
               Form{{"&Project file", edProjectFile}},
               Row{new TImage(TdmBase::AppIcon(), kIconSize), Grow(cbCreateShortcut)},
               Row{new TImage(SvgIcon("scheduler"), kIconSize), Grow(cbScheduleTask)}, Stretch}
            .Spacing(12)
            .AttachTo(paDialog);
        AddToButtons(cbDontShowAgain);
        aOK->setText("&Save");
        aOK->setEnabled(false);
        bHelp->show();
        SetHelpContext(this, 110);
        edProjectFile->SetKind(TDialogKind::dkSave);
        UseForProjectFiles(*edProjectFile, TProjectFileUse::Save);
        WhenChanged(edProjectFile, [this] { aOK->setEnabled(HasNonBlankText(edProjectFile->text())); });
    }

    bool Execute(const QString& fileName) {
        edProjectFile->setText(fileName);
        if (!ShowModal())
            return false;
        if (cbDontShowAgain->isChecked())
            options_.AskSaveProject = false;
        return true;
    }

protected:
    bool CloseQuery(DialogCode result) override {
        if (result == Rejected)
            return true;
        // The shortcut and the task start in other folders.
        const QString fileName = QFileInfo(TrimBlanks(edProjectFile->text())).absoluteFilePath();
        if (!saveProject_(fileName))
            return false;
        if (cbCreateShortcut->isChecked())
            ShowCreateDesktopShortcutDialog({}, fileName, JoinPath(options_.LogDirectory, "log.txt"));
        if (cbScheduleTask->isChecked())
            ScheduleTask(fileName);
        return true;
    }

private:
    TBaseOptions& options_;
    const TSaveProjectCallback& saveProject_;
    CONTROL(TcxFilenameEdit, edProjectFile);
    CONTROL(QCheckBox, cbCreateShortcut,
            "&Create a shortcut on the Desktop to start this project using the Console Application");
    CONTROL(QCheckBox, cbScheduleTask,
            GetLocalizedTextFmt("sScheduleTaskFmt", "Schedule a &task for %s to perform this project",
                                AppConsts().GetShortTitle()));
    CONTROL(QCheckBox, cbDontShowAgain, "&Do not show this dialog again");
};

}  // namespace

bool ShowSaveProjectDialog(const QString& fileName, TBaseOptions& options, const TSaveProjectCallback& saveProject) {
    return TfmSaveProjectDialog(options, saveProject).Execute(fileName);
}
