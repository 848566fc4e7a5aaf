#include "ui/options/ExportFileOptionsFm.h"

#include <QDateTime>

#include "engine/ExportEngine.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TExportFileOptionsFrame::TExportFileOptionsFrame(QWidget* parent) : TBaseFrame(parent), sampleClock_(new QTimer(this)) {
    sampleClock_->setSingleShot(true);
    Connect(sampleClock_, &QTimer::timeout, this, [this] { UpdateSample(); });
    Column{cbDeleteExistingFiles,
           Column{cbAddExportDate, Indent(Form{{"Filename &template", cbFilenameTemplate}, {"Sample:", laSample}})}.In(
               paFilenameTemplate),
           Stretch}
        .Margins(0)
        .AttachTo(this);
    EnableWhileChecked(cbAddExportDate, {cbFilenameTemplate, laSample});
    WhenChanged(cbFilenameTemplate, [this] { UpdateSample(); });
    UpdateSample();
}

QString TExportFileOptionsFrame::GetFilenameTemplate() const {
    return TrimBlanks(cbFilenameTemplate->Text());
}

void TExportFileOptionsFrame::SetExportType(TExportType type) {
    exportType_ = type;
    paFilenameTemplate->setVisible(UsesObjectFileName(type) || IsSingleFileExport(type));
    UpdateSample();
}

QStringList TExportFileOptionsFrame::Templates() {
    return {"{file_name} yyyy-MM-dd hhmmss.{file_ext}", "{file_name} yyyy-MM-dd hhmm.{file_ext}",
            "{file_name}yyyy-MM-dd.{file_ext}",         "{file_name}yyyyMMddhhmmss.{file_ext}",
            "{file_name}yyyyMMddhhmm.{file_ext}",       "{file_name}yyyyMMdd.{file_ext}"};
}

void TExportFileOptionsFrame::showEvent(QShowEvent* event) {
    TBaseFrame::showEvent(event);
    UpdateSample();
}

void TExportFileOptionsFrame::hideEvent(QHideEvent* event) {
    TBaseFrame::hideEvent(event);
    sampleClock_->stop();
}

// The sample is a name that an export started now would give, so it goes with the clock.
void TExportFileOptionsFrame::UpdateSample() {
    const QDateTime now = QDateTime::currentDateTime();
    laSample->setText(
        ApplyFileNameDateTemplate(GetFilenameTemplate(), "employee" + GetExportTypeFileExt(exportType_), now));
    if (isVisible())
        sampleClock_->start(1000 - now.time().msec());
}
