/*
 * Shows the settings of an Oracle export and copies them to and from TOraExportOptions, while the
 * base class handles the dump file through exportFile_. Three file size values have no control and
 * are carried from load to save in members. The feedback controls depend on two boxes, and
 * UpdateFeedback brings them in line.
 */
#include "ui/options/OraExportPropsFm.h"

#include <limits>

#include "platform/widgets/Buttons.h"
#include "platform/widgets/Guard.h"

TOraExportOptionsFrame::TOraExportOptionsFrame(QWidget* parent) : TOptionsSheetOf(parent) {
    exportFile_ = edFile;
    for (QCheckBox* box : {cbExportGrants, cbExportConstraints, cbExportIndexes, cbExportTriggers, cbExportRows})
        box->setChecked(true);
    // A QSpinBox stops at 99 by default and cuts larger values, so the maximum has to be raised
    // before 1000 is set; in the other order the field would show 99.
    edFeedback->setMaximum(std::numeric_limits<int>::max());
    edFeedback->setValue(1000);
    Arrange(
        {Group{"File Options", Form{{"&Export File", edFile}, {cbEnableLogFile}, {"Log File", edLogFile}}},
         Group{"Object Options",
               Row{Grow(Column{cbExportGrants, cbExportConstraints, cbExportIndexes, cbExportTriggers}),
                   Grow(Column{cbExportRows, Indent(Column{cbEnableFeedback,
                                                           Indent(Form{{"Feedback", Row{edFeedback, Stretch}}})})})}}});
    EnableWhileChecked(cbEnableLogFile, {edLogFile});
    for (QCheckBox* box : {cbExportRows, cbEnableFeedback})
        WhenChanged(box, [this] { UpdateFeedback(); });
    // The boxes got their first state before the handlers were connected, so the fields are
    // brought in line once here. cbEnableFeedback starts unchecked, which leaves edFeedback
    // disabled.
    UpdateFeedback();
}

void TOraExportOptionsFrame::LoadFromProperties(const TOraExportOptions& properties) {
    cbEnableLogFile->setChecked(properties.EnableLogFile);
    edLogFile->SetFileName(properties.LogFileName);
    useFileSize_ = properties.UseFileSize;
    fileSize_ = properties.FileSize;
    fileSizeDim_ = properties.FileSizeDim;
    cbExportGrants->setChecked(properties.Grants);
    cbExportConstraints->setChecked(properties.Constraints);
    cbExportIndexes->setChecked(properties.Indexes);
    cbExportTriggers->setChecked(properties.Triggers);
    cbExportRows->setChecked(properties.Rows);
    cbEnableFeedback->setChecked(properties.UseFeedback);
    edFeedback->setValue(properties.Feedback);
}

void TOraExportOptionsFrame::SaveToProperties(TOraExportOptions& properties) const {
    properties.EnableLogFile = cbEnableLogFile->isChecked();
    properties.LogFileName = edLogFile->FileName();
    properties.UseFileSize = useFileSize_;
    properties.FileSize = fileSize_;
    properties.FileSizeDim = fileSizeDim_;
    properties.Grants = cbExportGrants->isChecked();
    properties.Constraints = cbExportConstraints->isChecked();
    properties.Indexes = cbExportIndexes->isChecked();
    properties.Triggers = cbExportTriggers->isChecked();
    properties.Rows = cbExportRows->isChecked();
    properties.UseFeedback = cbEnableFeedback->isChecked();
    properties.Feedback = edFeedback->value();
}

// With rows off, both controls are disabled even if the feedback box is checked. That check and
// the number stay and are still saved, so they apply again when rows are turned back on.
void TOraExportOptionsFrame::UpdateFeedback() {
    cbEnableFeedback->setEnabled(cbExportRows->isChecked());
    edFeedback->setEnabled(cbExportRows->isChecked() && cbEnableFeedback->isChecked());
}
