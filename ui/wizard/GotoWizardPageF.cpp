#include "ui/wizard/GotoWizardPageF.h"

#include <algorithm>

#include <QButtonGroup>
#include <QKeyEvent>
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
            button->installEventFilter(this);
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
    // As in a list, an arrow key chooses the entry that it moves to, also while none is chosen yet, when the entries
    // would only pass the focus on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const int id = pages_->id(qobject_cast<QAbstractButton*>(watched));
        if (event->type() != QEvent::KeyPress || id < 0)
            return TfmBaseDialog::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                     : 0;
        if (step == 0)
            return TfmBaseDialog::eventFilter(watched, event);
        QAbstractButton* const next =
            pages_->button(std::clamp(id + step, 0, static_cast<int>(pages_->buttons().size()) - 1));
        next->setFocus(Qt::OtherFocusReason);
        next->setChecked(true);
        return true;
    }

    QButtonGroup* const pages_ = new QButtonGroup(this);
    CONTROL(QLabel, laProjectLoaded);
};

}  // namespace

std::optional<int> ShowGotoWizardPage(const QString& fileName, const QStringList& pageList) {
    return TfmGotoWizardPage(fileName, pageList).Execute();
}
