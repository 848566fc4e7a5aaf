#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include "engine/ExportFunx.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/SystemFunx.h"
#include "ui/pages/ExportProgressFm.h"
#include "ui/wizard/ExportCompletedDialogF.h"
#include "ui/wizard/ExportRun.h"
#include "ui/wizard/ExportWizardF.h"

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};

}  // namespace

void TfmExportWizard::DoFinish() {
    ExportProgressFrame->PrepareProgressPage(GetExportType(), objectList_);
    auto run = std::make_unique<TExportRun>();
    if (!SaveToProject(run->Project))
        return;
    run->Engine.Database = database_.get();
    run->Engine.OnProgress = QueuedTo(*ExportProgressFrame, Guard([this](const TProgressMessage& message) {
        ExportProgressFrame->HandleProgressMessage(message);
    }));
    run->Engine.Start(run->Project);

    run_ = std::move(run);
    closeAfterStop_ = false;
    SetRunning(true);
    if (!run_->Engine.Warnings().isEmpty())
        ShowWarning(run_->Engine.Warnings().join("\r\n"));
    EngineTimer->start(kPollInterval);
}

void TfmExportWizard::SetRunning(bool running) {
    ExportProgressFrame->SetRunning(running);
    UpdateActions();
    // The button lost the keyboard while it changed its action.
    FocusPage();
}

void TfmExportWizard::PollEngine() {
    TExportEngine& engine = run_->Engine;
    if (!engine.IsRunning())
        return EndRun();
    if (engine.StopRequested() || !engine.IsTimedOut())
        return;
    run_->TimedOut = true;
    engine.Abort();
    EngineTimer->stop();
    ShowWarning("Export has been aborted by timeout!");
    EngineTimer->start(kPollInterval);
}

// Stop and Start Export are one button with one key, so the run lasts until its end has been told: a Stop that comes
// while the boxes that tell it have not got the keyboard yet finds the Stop that has nothing left to stop, and not
// the start of another run.
void TfmExportWizard::EndRun() {
    EngineTimer->stop();
    run_->Engine.WaitFor();
    // The engine's last messages may still be on their way.
    QCoreApplication::sendPostedEvents(ExportProgressFrame, QEvent::MetaCall);
    UpdateActions();
    {
        const QScopeGuard ended([this] {
            run_.reset();
            SetRunning(false);
        });
        // As those of its start: the completion box holds the summary alone.
        if (!run_->Engine.EndWarnings().isEmpty())
            ShowWarning(run_->Engine.EndWarnings().join("\r\n"));
        ShowCompletion(*run_);
        if (Options().AskSaveProject)
            OfferSaveProject();
    }
    if (closeAfterStop_)
        close();
}

void TfmExportWizard::ShowCompletion(const TExportRun& run) {
    const TExportEngine& engine = run.Engine;
    const TExportType type = run.Project.GetExportTypeCode();
    // A time-out that came once all was done stopped nothing.
    const QString text = BuildExportSummary(engine, run.TimedOut && engine.Aborted(), engine.Elapsed().count());
    // A run that was stopped, as one in which something failed, has not exported all that it was asked to.
    const bool hadErrors = !engine.Succeeded();
    if (engine.SucceededCount() == 0 && !(IsExternalToolExport(type) && engine.Succeeded()))
        return ShowWarning(text);

    const TOpenResults open = UsesObjectFileName(type) ? ShowExportCompletedDialog(text, hadErrors)
                                                       : ShowExportCompletedFolderDialog(text, hadErrors);
    if (open.Folder)
        ShellOpen(engine.IsSingleFileMode() ? QFileInfo(engine.SingleFileName()).path() : run.Project.ExportDir);
    for (const QString& file : open.Files ? ExportProgressFrame->WrittenFiles() : QStringList()) {
        if (QFileInfo(file).isFile())
            ShellOpen(file);
    }
}
