#include "ui/wizard/OraExportWizardF.h"

#include "framework/BaseAppConsts.h"
#include "framework/Texts.h"
#include "ui/wizard/ExportClassFactory.h"

TfmOraExportWizard::TfmOraExportWizard(const QStringList& arguments) : TfmExportWizard(arguments) {
    setObjectName("fmOraExportWizard");
    FormCreate();
}

std::unique_ptr<TBaseAppClassFactory> TfmOraExportWizard::CreateClassFactory() const {
    return std::make_unique<TOraExportClassFactory>();
}

void TfmOraExportWizard::SetupWelcomePage() {
    TfmExportWizard::SetupWelcomePage();
    laWelcomeHint->setText(GetLocalizedTextFmt(
        "sSingleServerExportWelcomeHint",
        "The %s allows you to export your data quickly from %s databases to most-popular office formats, including "
        "MS Excel, CSV, XML, MS Word, ODF, Open XML Format, RTF, HTML, DBF, Text, MS Access and more. The "
        "user-friendly wizard helps you to set export options for each table or query (destination filename, exported "
        "fields, data formats, and much more).",
        GetAppTitle(AppConsts()), AppConsts().GetDBMSName()));
}
