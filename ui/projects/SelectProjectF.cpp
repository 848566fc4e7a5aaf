#include "ui/projects/SelectProjectF.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "framework/Texts.h"
#include "framework/XMLStorage.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "ui/projects/SummaryView.h"

namespace {

class TfmSelectProject : public TfmBaseDialog {
public:
    explicit TfmSelectProject(const TBaseAppClassFactory& factory)
        : TfmBaseDialog("Open an existing Project file"), factory_(factory) {
        setObjectName("fmSelectProject");
        SplitColumn{Grow(Column{LabelFor("&Recent Project files", tlRecentProjects), tlRecentProjects}, 1),
                    Grow(Column{LabelFor("Project &Summary", reProjectDescription), reProjectDescription}, 2)}
            .AttachTo(paDialog);
        AddToButtons(cbDontShowAgain);
        tlRecentProjects->setTextElideMode(Qt::ElideMiddle);
        tlRecentProjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Connect(tlRecentProjects, &QListWidget::currentRowChanged, this, [this] { UpdateSummary(); });
        Connect(tlRecentProjects, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
        resize(620, 540);
    }

    TProjectChoice Execute(const QStringList& recentFiles) {
        tlRecentProjects->addItems(QStringList{GetLocalizedText("sMoreFiles", "More Files...")} + recentFiles);
        tlRecentProjects->item(0)->setIcon(TdmBase::MenuImage(TMenuImage::Open));
        for (int row = 1; row < tlRecentProjects->count(); ++row)
            tlRecentProjects->item(row)->setIcon(TdmBase::AppIcon());
        tlRecentProjects->setCurrentRow(0);
        const bool accepted = ShowModal();
        return {accepted, accepted && IsBrowseEntry(), accepted && !IsBrowseEntry() ? FocusedFile() : QString(),
                cbDontShowAgain->isChecked()};
    }

private:
    bool IsBrowseEntry() const { return tlRecentProjects->currentRow() <= 0; }
    QString FocusedFile() const { return tlRecentProjects->currentItem()->text(); }

    void UpdateSummary() {
        reProjectDescription->Refill([this] {
            if (IsBrowseEntry())
                reProjectDescription->AddLine(GetLocalizedText("sBrowseFileDesc", "Browse for existing Project files"));
            else
                DescribeFile(FocusedFile());
        });
    }

    void DescribeFile(const QString& fileName) {
        try {
            const std::unique_ptr<TBaseProject> project = factory_.CreateProjectStorage();
            project->LoadFromFile(fileName);
            factory_.CreateProjectDescriptor()->Describe(*project, *reProjectDescription);
        } catch (const Exception& error) {
            reProjectDescription->AddLine(error.Message(), TLineStyle::Error);
        }
    }

    const TBaseAppClassFactory& factory_;
    CONTROL(QListWidget, tlRecentProjects);
    CONTROL(TSummaryView, reProjectDescription);
    CONTROL(QCheckBox, cbDontShowAgain, "&Don't show this dialog again");
};

}  // namespace

TProjectChoice ShowSelectProjectDialog(const TBaseAppClassFactory& factory, const QStringList& recentFiles) {
    return TfmSelectProject(factory).Execute(recentFiles);
}
