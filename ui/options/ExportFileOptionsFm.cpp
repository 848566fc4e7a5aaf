#include "ui/options/ExportFileOptionsFm.h"

#include <QDateTime>

#include "engine/ExportEngine.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TExportFileOptionsFrame::TExportFileOptionsFrame(QWidget* parent) : TBaseFrame(parent) {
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

void TExportFileOptionsFrame::UpdateSample() {
    laSample->setText(ApplyFileNameDateTemplate(GetFilenameTemplate(), "employee" + GetExportTypeFileExt(exportType_),
                                                QDateTime::currentDateTime()));
}
