/*
 * Edits the options for transactions, threads and the time-out of an export. LoadOptions and
 * SaveOptions move them between the controls and a TPerformanceOptions, while SetExportType and
 * SetDatabase switch off what the target or the source cannot do. ValuesNotShown compares the
 * project's own text with what the editors hold, so it has to follow LoadOptions.
 */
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
    // Clearing the check as well keeps SaveOptions from storing a forbidden choice. It does not
    // come back by itself: going to Access and then to another type leaves the threads unchecked.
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
    // The ranges come before LoadOptions because a spin box cuts a value to its range when it is
    // set; with Qt's default maximum of 99, a time-out of 600 would be lost.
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
    // Filling the list has dropped the former choice, so the project's level is chosen anew. A
    // level that the database lacks is not in the list, and the first entry then stays current.
    if (loaded)
        cbSourceDBIsolationlevel->setCurrentText(loaded->IsolationLevel);
    Allow(cbUseTransactions, cbSourceDBIsolationlevel->count() > 0);
    // With no project loaded the cursor is on wherever the database supports it; a loaded project
    // can only turn it off.
    cbUseForwardOnlyCursors->setChecked(database.SupportsForwardCursor() && (!loaded || loaded->ForwardCursor));
}

void TPerformanceOptionsFrame::LoadOptions(const TPerformanceOptions& options) {
    cbUseTransactions->setChecked(options.UseTransaction);
    cbSourceDBIsolationlevel->setCurrentText(options.IsolationLevel);
    cbUseForwardOnlyCursors->setChecked(options.ForwardCursor);
    // The box is disabled for a type without threads, and options loaded after SetExportType must
    // not check it again.
    cbUseMultipleThreads->setChecked(options.UseMultipleThreads && cbUseMultipleThreads->isEnabled());
    edMaxThreadCount->setValue(options.ThreadCount);
    cbUseExportTimeout->setChecked(options.UseExportTimeout);
    edExportTimeout->setValue(options.ExportTimeout);
}

QStringList TPerformanceOptionsFrame::ValuesNotShown(const TProjectInfo& project, QStringList& elements) const {
    QStringList warnings;
    const auto check = [&](const QString& path, const QSpinBox* editor, const char* unit) {
        const TStorageNode* element = project.LoadedElement(path);
        // An element that is absent, or that has child elements instead of a plain text, is not
        // judged here.
        if (!element || !element->Children.empty())
            return;
        bool isNumber = false;
        // The text is compared with the editor after loading: " 4 " matches 4, whereas "25"
        // threads were cut to 10 and give a warning, as does "abc", which is no number.
        const int number = element->Text.trimmed().toInt(&isNumber);
        // A count of 0 runs one worker, as the page's least does.
        if (isNumber && (number == editor->value() || (editor == edMaxThreadCount && number == 0)))
            return;
        warnings << GetLocalizedTextFmt(
            "sValueNotShown",
            "The element \"%s\" holds \"%s\", and the wizard offers a whole number of %s "
            "from %d to %d there. The wizard takes \"%d\", and so does a project saved from it.",
            path, element->Text, unit, editor->minimum(), editor->maximum(), editor->value());
        elements << path;
    };
    check("PerformanceOptions/ThreadCount", edMaxThreadCount, "threads");
    check("PerformanceOptions/ExportTimeout", edExportTimeout, "minutes");
    return warnings;
}

void TPerformanceOptionsFrame::SaveOptions(TPerformanceOptions& options) const {
    // The level, the thread count and the time-out are stored even when their check boxes are off,
    // so they are still there when the box is checked again.
    options.UseTransaction = cbUseTransactions->isChecked();
    options.IsolationLevel = cbSourceDBIsolationlevel->currentText();
    options.ForwardCursor = cbUseForwardOnlyCursors->isChecked();
    options.UseMultipleThreads = cbUseMultipleThreads->isChecked();
    options.ThreadCount = edMaxThreadCount->value();
    options.UseExportTimeout = cbUseExportTimeout->isChecked();
    options.ExportTimeout = edExportTimeout->value();
}
