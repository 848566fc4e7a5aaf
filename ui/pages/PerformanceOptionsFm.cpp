#include "ui/pages/PerformanceOptionsFm.h"

#include <QLabel>

#include "engine/ProjectClasses.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Layout.h"

namespace {

// The editor under its check box, which enables it.
TLayoutItem Dependent(QCheckBox* box, const QString& label, QWidget* editor) {
    editor->setMinimumWidth(90);
    EnableWhileChecked(box, {editor});
    return Column{box, Indent(Row{LabelFor(label, editor), editor, Stretch})};
}

// What cannot be chosen is off.
void Allow(QCheckBox* box, bool allowed) {
    box->setEnabled(allowed);
    box->setChecked(allowed && box->isChecked());
}

}  // namespace

TPerformanceOptionsFrame::TPerformanceOptionsFrame(QWidget* parent) : TBaseFrame(parent) {
    Column{Group{" Source Database Options ",
                 Dependent(cbUseTransactions, "Transaction &isolation level", cbSourceDBIsolationlevel),
                 cbUseForwardOnlyCursors},
           Group{" Data Export Options ", Dependent(cbUseMultipleThreads, "Max thread &count", edMaxThreadCount)},
           Group{" Export Timeout ", Dependent(cbUseExportTimeout, "Timeo&ut (min.)", edExportTimeout),
                 Indent(Note("Timeout allows interruption of an export process to prevent deadlocks and hang-ups. "
                             "It's useful for Console Application and Task Scheduler."))},
           Stretch}
        .In(this);
    cbSourceDBIsolationlevel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edMaxThreadCount->setRange(1, 10);
    edExportTimeout->setRange(1, 6000);
    LoadOptions({.ForwardCursor = true, .UseMultipleThreads = true, .ThreadCount = 4});
}

void TPerformanceOptionsFrame::SetExportType(TExportType type) {
    Allow(cbUseMultipleThreads, type != TExportType::Access);
}

void TPerformanceOptionsFrame::SetDatabase(const TCoreDatabase& database, const TPerformanceOptions* loaded) {
    using enum TIsolationLevel;
    cbSourceDBIsolationlevel->clear();
    for (const TIsolationLevel level : {Default, ReadUncommitted, ReadCommitted, RepeatableRead, Serializable}) {
        if (database.SupportsIsolationLevel(level))
            cbSourceDBIsolationlevel->addItem(IsolationLevelToText(level));
    }
    if (loaded)
        cbSourceDBIsolationlevel->setCurrentText(loaded->IsolationLevel);
    Allow(cbUseTransactions, cbSourceDBIsolationlevel->count() > 0);
    cbUseForwardOnlyCursors->setChecked(database.SupportsForwardCursor() && (!loaded || loaded->ForwardCursor));
}

void TPerformanceOptionsFrame::LoadOptions(const TPerformanceOptions& options) {
    cbUseTransactions->setChecked(options.UseTransaction);
    cbSourceDBIsolationlevel->setCurrentText(options.IsolationLevel);
    cbUseForwardOnlyCursors->setChecked(options.ForwardCursor);
    cbUseMultipleThreads->setChecked(options.UseMultipleThreads && cbUseMultipleThreads->isEnabled());
    edMaxThreadCount->setValue(options.ThreadCount);
    cbUseExportTimeout->setChecked(options.UseExportTimeout);
    edExportTimeout->setValue(options.ExportTimeout);
}

QStringList TPerformanceOptionsFrame::ValuesNotShown(const TPerformanceOptions& options) const {
    QStringList warnings;
    const auto check = [&](const char* element, int value, const QCheckBox* use, const QSpinBox* editor,
                           const char* unit) {
        if (!use->isChecked() || editor->value() == value)
            return;
        warnings << GetLocalizedTextFmt("sValueNotShown",
                                        "The element \"PerformanceOptions/%s\" holds \"%d\", and the wizard offers "
                                        "from %d to %d %s there. The wizard takes %d, and saves the project so.",
                                        element, value, editor->minimum(), editor->maximum(), unit, editor->value());
    };
    // A count below 1 runs one worker, as the page's least does.
    if (options.ThreadCount > 0)
        check("ThreadCount", options.ThreadCount, cbUseMultipleThreads, edMaxThreadCount, "threads");
    check("ExportTimeout", options.ExportTimeout, cbUseExportTimeout, edExportTimeout, "minutes");
    return warnings;
}

void TPerformanceOptionsFrame::SaveOptions(TPerformanceOptions& options) const {
    options.UseTransaction = cbUseTransactions->isChecked();
    options.IsolationLevel = cbSourceDBIsolationlevel->currentText();
    options.ForwardCursor = cbUseForwardOnlyCursors->isChecked();
    options.UseMultipleThreads = cbUseMultipleThreads->isChecked();
    options.ThreadCount = edMaxThreadCount->value();
    options.UseExportTimeout = cbUseExportTimeout->isChecked();
    options.ExportTimeout = edExportTimeout->value();
}
