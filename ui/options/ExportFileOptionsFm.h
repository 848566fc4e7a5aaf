#pragma once

#include <QCheckBox>
#include <QTimer>

#include "framework/ExportTypes.h"
#include "framework/widgets/BaseFm.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/SampleLabel.h"

// What applies to all files of an export: deleting existing ones, and the date in their names.
class TExportFileOptionsFrame : public TBaseFrame {
public:
    explicit TExportFileOptionsFrame(QWidget* parent = nullptr);

    bool GetDeleteExistingFiles() const { return cbDeleteExistingFiles->isChecked(); }
    void SetDeleteExistingFiles(bool value) { cbDeleteExistingFiles->setChecked(value); }
    bool GetAddExportDate() const { return cbAddExportDate->isChecked(); }
    void SetAddExportDate(bool value) { cbAddExportDate->setChecked(value); }
    QString GetFilenameTemplate() const;
    void SetFilenameTemplate(const QString& text) { cbFilenameTemplate->SetText(text); }
    void SetExportType(TExportType type);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QStringList Templates();
    void UpdateSample();

    TExportType exportType_ = TExportType::Text;
    CONTROL(QCheckBox, cbDeleteExistingFiles, "&Delete files if exist");
    CONTROL(QWidget, paFilenameTemplate);
    CONTROL(QCheckBox, cbAddExportDate, "&Add export date to filenames");
    CONTROL(TComboEdit, cbFilenameTemplate, Templates());
    CONTROL(TSampleLabel, laSample);
    // Shows the next second in the sample, while the frame is shown.
    QTimer* const sampleClock_;
};
