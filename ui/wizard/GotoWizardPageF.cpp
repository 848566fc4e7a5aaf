#include "ui/wizard/GotoWizardPageF.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/Texts.h"
#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

namespace {

class TfmGotoWizardPage : public TfmBaseDialog {
public:
    TfmGotoWizardPage(const QString& fileName, const QStringList& pageList) : TfmBaseDialog("Go to Wizard Page") {
        setObjectName("fmGotoWizardPage");
        laProjectLoaded->setTextFormat(Qt::PlainText);
        laProjectLoaded->setWordWrap(true);
        laProjectLoaded->setText(GetLocalizedTextFmt(
            "sProjectLoadedSuccessfullyGoTo",
            "Project file %s has been successfully loaded.\r\nNow you are able to go to any Wizard page to view and "
            "modify the Project options and start the export process.",
            fileName));
        auto* list = new QVBoxLayout;
        list->setSpacing(9);
        for (int index = 0; const QString& caption : pageList) {
            auto* button = new QRadioButton(caption);
            pages_->addButton(button, index++);
            list->addWidget(button);
        }
        Column{laProjectLoaded, Group{"Specify Wizard Page you wish to go to:", list}, Stretch}.Spacing(14).AttachTo(
            paDialog);
        setMinimumWidth(444);
        aOK->setEnabled(false);
        Connect(pages_, &QButtonGroup::idToggled, this, [this] { aOK->setEnabled(true); });
    }

    std::optional<int> Execute() { return ShowModal() ? std::optional(pages_->checkedId()) : std::nullopt; }

private:
    QButtonGroup* const pages_ = new QButtonGroup(this);
    CONTROL(QLabel, laProjectLoaded);
};

}  // namespace

std::optional<int> ShowGotoWizardPage(const QString& fileName, const QStringList& pageList) {
    return TfmGotoWizardPage(fileName, pageList).Execute();
}
