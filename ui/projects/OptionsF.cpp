#include "ui/projects/OptionsF.h"

#include <QCheckBox>

#include "framework/BaseOptions.h"
#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Layout.h"

namespace {

class TfmOptions : public TfmBaseDialog {
public:
    TfmOptions() : TfmBaseDialog("Options") {
        setObjectName("fmOptions");
        Column{Group{" Confirmations && Messages  ", cbConfirmExit, cbShowProjectLoadedMsg, cbAskSaveProject,
                     cbAskLoadProject},
               Stretch}
            .AttachTo(paDialog);
    }

    bool Execute(TBaseOptions& options) {
        const std::pair<QCheckBox*, bool*> preferences[] = {{cbConfirmExit, &options.ConfirmExit},
                                                            {cbShowProjectLoadedMsg, &options.LoadProjectMessage},
                                                            {cbAskSaveProject, &options.AskSaveProject},
                                                            {cbAskLoadProject, &options.AskLoadProject}};
        for (const auto& [box, value] : preferences)
            box->setChecked(*value);
        if (!ShowModal())
            return false;
        for (const auto& [box, value] : preferences)
            *value = box->isChecked();
        return true;
    }

private:
    CONTROL(QCheckBox, cbConfirmExit, "Confirm &exit from the application");
    CONTROL(QCheckBox, cbShowProjectLoadedMsg, "Show &message when project is loaded successfully");
    CONTROL(QCheckBox, cbAskSaveProject, "Propose to &save the current project when export process is completed");
    CONTROL(QCheckBox, cbAskLoadProject, "Propose to &load an existing project when application is started");
};

}  // namespace

bool ShowOptionsDialog(TBaseOptions& options) {
    return TfmOptions().Execute(options);
}
