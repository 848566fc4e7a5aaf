#include "engine/ProjectClasses.h"
#include "framework/source/CoreDatabase.h"
#include "ui/options/DataFormatFm.h"
#include "ui/options/ExportFileOptionsFm.h"
#include "ui/options/ExportTypeOptionsFm.h"
#include "ui/pages/BaseConnectFm.h"
#include "ui/pages/ExportTypeFm.h"
#include "ui/pages/ExportedFieldsFm.h"
#include "ui/pages/PerformanceOptionsFm.h"
#include "ui/pages/SelectObjectsFm.h"
#include "ui/query/QueryParametersDialogF.h"
#include "ui/wizard/ExportWizardF.h"
#include "writers/flat/Blob2FileWriterProperties.h"

namespace {

void SaveConnection(const TBaseConnectFrame& frame, TDatabaseConnectionInfo& connection) {
    connection.DBName = frame.GetDBName();
    connection.ConnectTimeout = frame.GetConnectionTimeout();
    connection.CommandTimeout = frame.GetCommandTimeout();
    connection.UseSpecAuth = frame.GetSpecAuth();
    connection.Login = frame.GetLogin();
    connection.Password = EncodeProjectPassword(frame.GetPassword());
    connection.Host = frame.GetHost();
    connection.Port = frame.GetPort();
    connection.ConnectAs = frame.GetConnectAs();
}

void LoadConnection(const TDatabaseConnectionInfo& connection, TBaseConnectFrame& frame) {
    frame.SetDBName(connection.DBName);
    frame.SetConnectionTimeout(connection.ConnectTimeout);
    frame.SetCommandTimeout(connection.CommandTimeout);
    frame.SetSpecAuth(connection.UseSpecAuth);
    frame.SetLogin(connection.Login);
    frame.SetPassword(DecodeProjectPassword(connection.Password));
    frame.SetHost(connection.Host);
    frame.SetPort(connection.Port);
    frame.SetConnectAs(connection.ConnectAs);
}

}  // namespace

bool TfmExportWizard::SaveToProject(TBaseProject& storage) {
    auto& project = static_cast<TProjectInfo&>(storage);
    project.DatabaseConnection.SetConnectionTypeCode(GetConnectionType());
    SaveConnection(GetConnectFrame(), project.DatabaseConnection);
    project.SetExportTypeCode(GetExportType());
    project.ExportDir = ExportTypeFrame->GetExportDir();
    project.DeleteExistingExportFiles = ExportFileOptionsFrame->GetDeleteExistingFiles();
    project.AddDateToFilenames = ExportFileOptionsFrame->GetAddExportDate();
    project.FilenameDateTemplate = ExportFileOptionsFrame->GetFilenameTemplate();
    project.BlobFileTemplate = ExportTypeFrame->GetBlobTemplate();
    SaveWriterOptions(project);
    PerformanceOptionsFrame->SaveOptions(project.PerformanceOptions);
    const bool isComplete = !RefreshQueryParameters() || ShowQueryParametersDialog(objectList_);
    project.ExportTables = objectList_;
    return isComplete;
}

void TfmExportWizard::SaveWriterOptions(TProjectInfo& project) const {
    project.RecreateExportOptions();
    ExportTypeOptionsFrame->SaveToProject(project);
    DataFormatFrame->SaveFormats(project.ExportOptions->DataFormats);
    if (auto* blob = dynamic_cast<TBlob2FileWriterProperties*>(project.ExportOptions.get())) {
        blob->DeleteExistingFiles = project.DeleteExistingExportFiles;
        blob->FileNameTemplate = project.BlobFileTemplate;
    }
    if (QString* utility = project.UtilityLocation())
        *utility = ExportTypeFrame->GetUtilityPath();
}

bool TfmExportWizard::RefreshQueryParameters() {
    if (GetConnectionType() == TConnectionType::ODBC)
        return false;
    bool hasParameters = false;
    for (TExportedObjectInfo& object : objectList_) {
        if (!object.IsQuery())
            continue;
        TQueryParameters parameters = ReadDataSetParams(*database_->CreateQuery(object.QueryText()));
        MergeQueryParams(object.QueryParams, parameters);
        hasParameters |= !parameters.empty();
        object.QueryParams = std::move(parameters);
    }
    return hasParameters;
}

void TfmExportWizard::LoadFromProject(const TBaseProject& storage) {
    const auto& project = static_cast<const TProjectInfo&>(storage);
    // From here, leaving each page connects anew and rebuilds the next.
    SetActivePage(tsSourceDatabaseConnection);
    MarkPageChanged();
    LoadConnection(project.DatabaseConnection, GetConnectFrame());

    ExportedTablesFrame->Clear();
    SelectObjectsFrame->ForgetChoice();
    objectList_ = project.ExportTables;
    fieldsAreBlobs_ = IsBlobExport(project.GetExportTypeCode());
    ExportTypeFrame->RefreshFormatList(GetConnectionType());
    ExportTypeFrame->SetExportType(project.GetExportTypeCode());
    ExportTypeFrame->SetExportDir(project.ExportDir);
    ExportFileOptionsFrame->SetDeleteExistingFiles(project.DeleteExistingExportFiles);
    ExportFileOptionsFrame->SetAddExportDate(project.AddDateToFilenames);
    if (!project.FilenameDateTemplate.isEmpty())
        ExportFileOptionsFrame->SetFilenameTemplate(project.FilenameDateTemplate);
    if (project.ExportOptions)
        LoadWriterOptions(project);
    PerformanceOptionsFrame->LoadOptions(project.PerformanceOptions);
}

void TfmExportWizard::LoadWriterOptions(const TProjectInfo& project) {
    const TExportType type = project.GetExportTypeCode();
    ExportTypeOptionsFrame->LoadFromProject(project);
    DataFormatFrame->LoadFormats(project.ExportOptions->DataFormats);
    if (IsBlobExport(type))
        ExportTypeFrame->SetBlobTemplate(project.BlobFileTemplate);
    if (const QString* utility = project.UtilityLocation())
        ExportTypeFrame->SetUtilityPath(type, *utility);
}
