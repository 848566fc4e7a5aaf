#pragma once

#include <memory>
#include <vector>

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

#include "framework/BaseOptions.h"
#include "framework/widgets/BaseF.h"
#include "framework/widgets/LinkLabel.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/HeaderPanel.h"
#include "ui/projects/SummaryView.h"

// The frame of a step-by-step wizard that knows nothing of exports: pages walked with Back and Next, a menu, and the
// loading and saving of projects (in BaseWizardProjects.cpp).
class TfmBaseWizard : public TfmBase, public IHelpContextProvider {
public:
    ~TfmBaseWizard() override;

    int GetHelpContext() const override { return HelpContextOf(ActivePage()); }

protected:
    struct TPage {
        QWidget* Sheet;
        QString Caption;
        QString Comment;
        bool Visible = true;
    };

    // The first of the program's arguments may name a project.
    explicit TfmBaseWizard(const QStringList& arguments);
    // The set-up that needs the descendant; the last constructor calls it.
    void FormCreate();

    virtual std::unique_ptr<TBaseOptions> CreateOptions() const = 0;
    virtual std::unique_ptr<TBaseAppClassFactory> CreateClassFactory() const = 0;
    // Adds the pages behind Welcome; the last two are tsSummary and tsFinish.
    virtual void InitPages() = 0;
    virtual void SetupWelcomePage();
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void EditPreferences() = 0;

    virtual bool CanGoNext() const = 0;
    virtual bool CheckLeavePage() = 0;
    virtual void DoFinish() = 0;
    virtual bool IsRunning() const = 0;
    // After every change that the states of the actions depend on.
    virtual void UpdateActions();

    // What of a loaded project the pages could not take as it stands.
    struct TProjectTaken {
        QStringList Warnings;
        // The elements whose values the pages judge in the warnings above, in place of the load's own warnings.
        QStringList Restated;
        // False when the pages cannot export it as the project asks: then it is neither walked through nor run.
        bool Exportable = true;
    };

    // False when the user gave up; the project is filled all the same.
    virtual bool SaveToProject(TBaseProject& project) = 0;
    // Warns and returns false where the pages hold a value that a project file cannot, so that the saved project
    // would run otherwise than the pages ask.
    virtual bool CanSaveProject() { return true; }
    virtual TProjectTaken LoadFromProject(const TBaseProject& project) = 0;
    // The places to which the user may jump after a project is loaded.
    virtual std::vector<TPage> GetPageList() const = 0;

    void AddPage(QWidget* sheet, const QString& caption, const QString& comment, int helpContext);
    const std::vector<TPage>& Pages() const { return pages_; }
    void SetPageVisible(QWidget* sheet, bool visible) { pages_[IndexOf(sheet)].Visible = visible; }
    QWidget* ActivePage() const;
    void SetActivePage(QWidget* sheet) { pcWizard->setCurrentIndex(IndexOf(sheet)); }
    void FocusPage();
    static QString StepCaption(int number, const QString& caption);

    // What later pages derive from a stale page is rebuilt when it is left.
    bool IsPageStale() const { return pcWizard->currentIndex() >= firstStalePage_; }
    void MarkPageChanged() { firstStalePage_ = std::min(firstStalePage_, pcWizard->currentIndex()); }
    void MarkPageDone() { firstStalePage_ = pcWizard->currentIndex() + 1; }
    // For the change events of the pages.
    void StepChanged();
    // Runs something that keeps the window alive, while the user can neither turn pages nor close it.
    void WhileNavigating(const std::function<void()>& action);
    bool IsNavigating() const { return navigating_; }

    void BuildSummary();
    void OfferSaveProject();
    TBaseOptions& Options() const { return *options_; }
    // Null until one was loaded.
    const TBaseProject* LoadedProject() const { return loadedProject_.get(); }

    bool CloseQuery(DialogCode result) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CONTROL(QWidget, tsSummary);
    CONTROL(QWidget, tsFinish);
    CONTROL(QLabel, laWelcomeHint);
    CONTROL(QAction, aNext, "&Next >");
    CONTROL(QAction, aFinish, "&Finish");
    CONTROL(QAction, aSaveProject, "Save &Project...");
    CONTROL(TActionButton, bNext, aNext);

private:
    int IndexOf(const QWidget* sheet) const;
    void BuildLayout();
    void BuildMenu();

    void FillRecentProjects();
    void PageChanged();
    bool GoNext();
    void TurnPage(int step);

    void InitProjectControls();
    void OpenStartupProject();
    void ChooseAndLoadProject();
    void LoadProject(const QString& fileName);
    void OfferGotoPage();
    void ChooseAndSaveProject();
    bool SaveProject(const QString& fileName);
    void RememberProject(const QString& fileName);
    QString GetDefaultProjectFileName() const;

    std::vector<TPage> pages_;
    int firstStalePage_ = 0;
    bool navigating_ = false;
    bool wasShown_ = false;
    std::unique_ptr<TBaseOptions> options_;
    std::unique_ptr<TBaseAppClassFactory> classFactory_;
    std::unique_ptr<TBaseProject> loadedProject_;
    QString loadedProjectFile_;
    QString commandLineProject_;
    TExceptionHandler formerExceptionHandler_;
    TFileDialog odLoadProject;
    TFileDialog odSaveProject;

    CONTROL(QAction, aBack, "< &Back");
    CONTROL(QAction, aExit, "E&xit");
    CONTROL(QAction, aLoadProject, "&Load Data Export Project...");
    CONTROL(QAction, aSendBugs, "&Send Bugs or Suggestions...");
    CONTROL(QAction, aAbout, "&About...");
    CONTROL(QAction, aPreferences, "Pr&eferences");
    CONTROL(QMenu, pmMainMenu);
    CONTROL(QMenu, bsiRecentProjects, "&Recent Projects");

    CONTROL(QWidget, paLogo);
    CONTROL(QPushButton, bOptions, "&Options");
    CONTROL(QWidget, paPages);
    CONTROL(THeaderPanel, wipHeader);
    CONTROL(QStackedWidget, pcWizard);
    CONTROL(QWidget, paButtons);
    CONTROL(TActionButton, bHelp, aShowHelp);
    CONTROL(TActionButton, bBack, aBack);
    CONTROL(TActionButton, bCancel, aExit);

    CONTROL(QWidget, tsWelcome);
    CONTROL(QLabel, laWelcome);
    CONTROL(QLabel, laVersion);
    CONTROL(TLinkLabel, laCompanyHomePage);
    CONTROL(TLinkLabel, laProductHomePage);
    CONTROL(TLinkLabel, laSupportCenter);
    CONTROL(TSummaryView, reSummary);
    CONTROL(QPushButton, bSaveProject, aSaveProject->text());
};
