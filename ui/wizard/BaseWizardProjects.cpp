/*
 * Loads projects into the pages, walks to a chosen page and saves the pages as a project. A file
 * name comes from the command line, the recent projects or a dialog, and LoadProject reads it into
 * a new object before the pages take it. Saving goes the other way, through a fresh project that
 * SaveToProject fills. loadedProject_ and loadedProjectFile_ are replaced together, and options_
 * holds the folder, counter and recent names that both directions share.
 */
#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include "framework/widgets/MessageDialogs.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "ui/projects/ProjectFiles.h"
#include "ui/projects/SaveProjectDialogF.h"
#include "ui/projects/SelectProjectF.h"
#include "ui/wizard/BaseWizardF.h"
#include "ui/wizard/GotoWizardPageF.h"

void TfmBaseWizard::InitProjectControls() {
    UseForProjectFiles(odLoadProject, TProjectFileUse::Open);
    UseForProjectFiles(odSaveProject, TProjectFileUse::Save);
    odSaveProject.FileName = GetDefaultProjectFileName();
    // Taken from the name set just above, so that both dialogs start in the same folder.
    odLoadProject.InitialDir = ExtractFilePath(odSaveProject.FileName);
}

// A project on the command line goes before the question. Its path is made absolute, since the
// recent projects keep it beyond this working directory.
void TfmBaseWizard::OpenStartupProject() {
    if (!commandLineProject_.isEmpty())
        LoadProject(QFileInfo(commandLineProject_).absoluteFilePath());
    else if (options_->AskLoadProject && !options_->RecentProjects.isEmpty())
        ChooseAndLoadProject();
}

void TfmBaseWizard::ChooseAndLoadProject() {
    // Stands in for the answer when there are no recent projects to choose from: go straight to
    // the file dialog and load what it returns.
    TProjectChoice choice{.Accepted = true, .Browse = true};
    if (!options_->RecentProjects.isEmpty())
        choice = ShowSelectProjectDialog(*classFactory_, options_->RecentProjects);
    if (choice.Browse) {
        const std::optional<QString> fileName = odLoadProject.Open(this);
        if (!fileName)
            return;
        choice.FileName = odLoadProject.FileName = *fileName;
    }
    // Taken over even when the choice itself was not accepted.
    if (choice.DontShowAgain)
        options_->AskLoadProject = false;
    if (choice.Accepted)
        LoadProject(choice.FileName);
}

void TfmBaseWizard::LoadProject(const QString& fileName) {
    std::unique_ptr<TBaseProject> project = classFactory_->CreateProjectStorage();
    QString errorText;
    // Only a reader error is turned into the message about a broken file, with its own text in
    // front; other exceptions leave this method before anything is remembered or replaced.
    try {
        project->LoadFromFile(fileName);
    } catch (const EXMLReaderException& error) {
        errorText = error.Message() + "\r\n\r\n";
    }
    RememberProject(fileName);
    if (!errorText.isEmpty() || !project->IsValid()) {
        return ShowWarning(
            errorText +
            GetLocalizedTextFmt("sBrokenProject",
                                "Can't load the \"%s\" file.\r\nIt's broken or isn't a correct %s Project File.",
                                ExtractFileName(fileName), AppConsts().GetShortTitle()));
    }
    // Not before: saving is offered under this name, and must not overwrite a file that was never loaded.
    loadedProjectFile_ = fileName;
    loadedProject_ = std::move(project);
    const TProjectTaken taken = LoadFromProject(*loadedProject_);
    QStringList warnings = loadedProject_->LoadWarnings();
    // Drops the load's warnings about elements that the pages judge themselves. They are known by
    // their opening words, so this text must agree with the one in LoadWarnings: "Port" in
    // Restated removes a warning that starts with: The element "Port" holds.
    warnings.removeIf([&](const QString& warning) {
        return std::ranges::any_of(taken.Restated, [&](const QString& element) {
            return warning.startsWith(Format("The element \"%s\" holds ", element));
        });
    });
    warnings << taken.Warnings;
    if (!warnings.isEmpty())
        ShowWarning(warnings.join("\r\n"));
    if (taken.Exportable && (options_->LoadProjectMessage || !commandLineProject_.isEmpty()))
        OfferGotoPage();
}

// Reaches the target by going Next from the active page, so that each page on the way is checked
// and does its work as if the user had clicked.
void TfmBaseWizard::OfferGotoPage() {
    const std::vector<TPage> places = GetPageList();
    QStringList captions;
    for (const TPage& place : places)
        captions << place.Caption;
    const std::optional<int> chosen = ShowGotoWizardPage(ExtractFileName(loadedProjectFile_), captions);
    if (!chosen)
        return;

    const QWidget* target = places[*chosen].Sheet;
    WhileNavigating([&] {
        paPages->hide();
        // A page that asks or refuses something on the way does so over itself, which eventFilter shows.
        qApp->installEventFilter(this);
        // Shows the pages and removes the filter even when a page throws during the walk.
        const QScopeGuard show([this] {
            qApp->removeEventFilter(this);
            paPages->show();
        });
        // CanGoNext is asked directly, because the Next action is disabled while navigating. The
        // walk never goes beyond the summary, since the page behind it belongs to a started run.
        while (ActivePage() != target && ActivePage() != tsSummary && CanGoNext() && GoNext()) {
        }
    });
    // The page could not take the keyboard while it was hidden, so it is given again.
    FocusPage();
    // A walk that stopped earlier has left pages that are not filled.
    if (target == tsFinish && ActivePage() == tsSummary)
        aFinish->trigger();
}

void TfmBaseWizard::BuildSummary() {
    const std::unique_ptr<TBaseProject> project = classFactory_->CreateProjectStorage();
    // The result is ignored: the project is filled even when the user gave up, and the summary is
    // only shown.
    SaveToProject(*project);
    reSummary->Refill([&] { classFactory_->CreateProjectDescriptor()->Describe(*project, *reSummary); });
}

// Asks CanSaveProject before the dialog, so that nobody picks a file name in vain. SaveProject
// asks again, because OfferSaveProject reaches it without this check.
void TfmBaseWizard::ChooseAndSaveProject() {
    if (!CanSaveProject())
        return;
    if (loadedProject_)
        odSaveProject.FileName = loadedProjectFile_;
    if (const std::optional<QString> fileName = odSaveProject.Save(this)) {
        odSaveProject.FileName = *fileName;
        SaveProject(*fileName);
    }
}

void TfmBaseWizard::OfferSaveProject() {
    const QString proposal = loadedProject_ ? loadedProjectFile_ : GetDefaultProjectFileName();
    // The counter moves on after a success, so that the next default name is new: Project4 after
    // Project3.
    if (ShowSaveProjectDialog(proposal, *options_, [this](const QString& fileName) { return SaveProject(fileName); }))
        ++options_->ProjectCounter;
}

bool TfmBaseWizard::SaveProject(const QString& fileName) {
    const std::unique_ptr<TBaseProject> project = classFactory_->CreateProjectStorage();
    if (!CanSaveProject() || !SaveToProject(*project))
        return false;
    project->SaveToFile(fileName);
    RememberProject(fileName);
    return true;
}

// Removing the name first keeps it in the list once: opening C with A, B, C there gives C, A, B.
void TfmBaseWizard::RememberProject(const QString& fileName) {
    options_->ProjectDirectory = ExtractFilePath(fileName);
    options_->RecentProjects.removeAll(fileName);
    options_->RecentProjects.prepend(fileName);
}

// A folder that is empty or no longer there gives way to the personal folder. A counter of 3 gives
// the name Project3.
QString TfmBaseWizard::GetDefaultProjectFileName() const {
    const QString folder =
        QFileInfo(options_->ProjectDirectory).isDir() ? options_->ProjectDirectory : GetPersonalFolder();
    return JoinPath(folder, Format("Project%d", options_->ProjectCounter), ".xml");
}
