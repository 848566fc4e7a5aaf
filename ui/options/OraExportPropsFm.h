#pragma once

#include <QCheckBox>
#include <QSpinBox>

#include "engine/OraExportOptions.h"
#include "ui/options/FilenameEdit.h"
#include "ui/options/OptionsSheet.h"

// The dump file, the log file and the object switches of the Oracle export utility.
class TOraExportOptionsFrame : public TOptionsSheetOf<TOraExportOptions> {
public:
    explicit TOraExportOptionsFrame(QWidget* parent = nullptr);

    void LoadFromProperties(const TOraExportOptions& properties) override;
    void SaveToProperties(TOraExportOptions& properties) const override;

private:
    void UpdateFeedback();

    // The splitting of the dump has no controls, but a project keeps it on its way through the wizard.
    bool useFileSize_ = false;
    int fileSize_ = 2048;
    TOraExportFileDimension fileSizeDim_ = TOraExportFileDimension::dimKB;

    CONTROL(TcxFilenameEdit, edFile, TDialogKind::dkSave, ".dmp",
            "Oracle Export Files (*.dmp)|*.dmp|All Files (*.*)|*.*");
    CONTROL(QCheckBox, cbEnableLogFile, "Enable &Log File");
    CONTROL(TcxFilenameEdit, edLogFile, TDialogKind::dkSave, "", "");
    CONTROL(QCheckBox, cbExportGrants, "Export &Grants");
    CONTROL(QCheckBox, cbExportConstraints, "Export &Constraints");
    CONTROL(QCheckBox, cbExportIndexes, "Export &Indexes");
    CONTROL(QCheckBox, cbExportTriggers, "Export &Triggers");
    CONTROL(QCheckBox, cbExportRows, "Export &Rows");
    CONTROL(QCheckBox, cbEnableFeedback, "Enable Fee&dback");
    CONTROL(QSpinBox, edFeedback);
};
