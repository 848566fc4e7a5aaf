#include "ui/pages/ExportProgressFm.h"

#include <utility>

#include <QScrollBar>

#include "framework/ExportedObjects.h"
#include "framework/Texts.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/OutputFile.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Theme.h"
#include "ui/pages/TreeListExportFunx.h"

namespace {

// Scrolling to each of thousands of small objects would take longer than exporting them.
constexpr std::chrono::milliseconds kFollowInterval{100};

}  // namespace

TExportProgressFrame::TExportProgressFrame(QWidget* parent) : TBaseFrame(parent) {
    Column{pbTotalProgress, tlProgress}.In(tsDetailProgress);
    pcExportProgress->addWidget(tsDetailProgress);
    pcExportProgress->addWidget(reLogProgress);
    Column{"Status:", Grow(pcExportProgress), Row{buSaveLog, Stretch, bSaveProjectAfterDone}}.In(this);
    buSaveLog->setToolTip("Save Log to File");
    // The list shows a few lines of a message; the keyboard reaches the rest through the menu.
    tlProgress->addAction(aShowMessage);
    for (QWidget* view : std::initializer_list<QWidget*>{tlProgress, reLogProgress})
        view->addActions({aOpenExportedFile, NewSeparator(this), aSaveLog});
    reLogProgress->setContextMenuPolicy(Qt::ActionsContextMenu);

    WhenTriggered(aSaveLog, [this] { SaveLog(); });
    WhenTriggered(aOpenExportedFile, [this] {
        for (const QString& file : tlProgress->FocusedNode()->Files())
            ShellOpen(file);
    });
    WhenTriggered(aShowMessage, [this] {
        const TExpTableProgressData& node = *tlProgress->FocusedNode();
        ShowInformation(node.ObjectName() + ":\r\n" + node.Message());
    });
    Connect(tlProgress, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    Connect(ProgressTimer, &QTimer::timeout, this, [this] { UpdateTimes(); });
    Connect(FollowTimer, &QTimer::timeout, this, [this] { FocusLastStarted(); });
}

void TExportProgressFrame::PrepareProgressPage(TExportType type, const std::vector<TExportedObjectInfo>& objects) {
    pcExportProgress->setCurrentWidget(IsExternalToolExport(type) ? reLogProgress : tsDetailProgress);
    reLogProgress->clear();
    tlProgress->Fill(objects, UsesObjectFileName(type));
    pbTotalProgress->setMaximum(static_cast<int>(objects.size()));
    ended_.clear();
    ShowTotal();
}

void TExportProgressFrame::SetRunning(bool running) {
    if (running)
        ProgressTimer->start(1000);
    else
        ProgressTimer->stop();
    FocusLastStarted();
    tlProgress->setContextMenuPolicy(running ? Qt::NoContextMenu : Qt::ActionsContextMenu);
    aSaveLog->setEnabled(!running);
    aSaveProjectAfterDone->setEnabled(!running);
    UpdateActions();
}

void TExportProgressFrame::HandleProgressMessage(const TProgressMessage& message) {
    if (ShowsLog())
        return AddToLog(message);
    TExpTableProgressData* node = tlProgress->Node(static_cast<int>(message.ObjectIndex));
    // A later outcome of an object takes the place of an earlier one, so that each object counts once.
    const std::optional<TExportStatus> hadEnded = node->HasEnded() ? std::optional(node->Status()) : std::nullopt;
    node->Take(message);
    if (message.Status == TExportStatus::Started) {
        lastStarted_ = node;
        if (!FollowTimer->isActive())
            FollowTimer->start(kFollowInterval);
    }
    if (node->HasEnded() && hadEnded != node->Status()) {
        if (hadEnded)
            --ended_[*hadEnded];
        ++ended_[node->Status()];
        ShowTotal();
    }
}

QStringList TExportProgressFrame::WrittenFiles() const {
    QStringList files;
    for (int index = 0; const TExpTableProgressData* node = tlProgress->Node(index); ++index) {
        if (node->Status() == TExportStatus::Completed)
            files += node->Files();
    }
    files.removeDuplicates();
    return files;
}

void TExportProgressFrame::AddToLog(const TProgressMessage& message) {
    if (message.Text.isEmpty())
        return;
    if (message.Status == TExportStatus::ToolOutput)
        reLogProgress->AddLine(message.Text);
    else if (message.Status == TExportStatus::ToolError)
        reLogProgress->AddLine(TrimRightBlanks(message.Text), TLineStyle::Error);
    reLogProgress->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

int TExportProgressFrame::CountOf(TExportStatus status) const {
    const auto count = ended_.find(status);
    return count == ended_.end() ? 0 : count->second;
}

// The bar shows how many objects have run to their end, which a stopped one has not, so that a run that was stopped
// never looks complete. Its text counts as exported only those that were, and its colour turns to that of an error
// once one has failed.
void TExportProgressFrame::ShowTotal() {
    using enum TExportStatus;
    const int failed = CountOf(Failed);
    const int aborted = CountOf(Aborted);
    pbTotalProgress->setValue(CountOf(Completed) + failed);
    QString text = GetLocalizedTextFmt("sExportedTabled", "Objects exported: %d of %d", CountOf(Completed),
                                       pbTotalProgress->maximum());
    if (failed)
        text += GetLocalizedTextFmt("sObjectsFailed", ", failed: %d", failed);
    if (aborted)
        text += GetLocalizedTextFmt("sObjectsAborted", ", aborted: %d", aborted);
    pbTotalProgress->setFormat(text);
    QPalette palette;
    if (failed)
        palette.setColor(QPalette::Highlight, FailureColor());
    pbTotalProgress->setPalette(palette);
}

void TExportProgressFrame::FocusLastStarted() {
    FollowTimer->stop();
    if (lastStarted_)
        tlProgress->FocusNode(std::exchange(lastStarted_, nullptr));
}

void TExportProgressFrame::UpdateTimes() {
    for (int index = 0; TExpTableProgressData* node = tlProgress->Node(index); ++index) {
        if (node->Status() != TExportStatus::NotRun && !node->HasEnded())
            node->UpdateTime();
    }
}

void TExportProgressFrame::UpdateActions() {
    const TExpTableProgressData* node = tlProgress->FocusedNode();
    aOpenExportedFile->setEnabled(tlProgress->ShowsFiles() && node && node->Status() == TExportStatus::Completed);
    aShowMessage->setEnabled(node && !node->Message().isEmpty());
}

void TExportProgressFrame::SaveLog() {
    const TFileDialog sdSaveLog{.Filter = "Text Files (*.txt)|*.txt", .DefaultExt = ".txt", .FileName = "exportlog"};
    const std::optional<QString> fileName = sdSaveLog.Save(this);
    if (!fileName)
        return;
    if (!ShowsLog())
        return ExportTreeListToFile(*tlProgress, *fileName);
    TOutputFile file(*fileName);
    file.Write(reLogProgress->toPlainText().toStdString());
    file.Commit();
}
