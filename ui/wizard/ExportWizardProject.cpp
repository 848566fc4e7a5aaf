#include <map>

#include "engine/ExportFunx.h"
#include "engine/ProjectClasses.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "platform/system/StringFunx.h"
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

// The pages keep one entry an object, as they match the chosen objects to the entries by kind and name. Every later
// entry of an object is left out, and named.
QStringList LeaveOutRepeatedObjects(TExportObjectList& objects) {
    static constexpr const char* kKinds[] = {"table", "view", "query"};
    const auto pathOf = [](size_t index) { return Format("\"ExportTables/item%d\"", index); };
    std::map<std::pair<TExportObjectType, QString>, size_t> firsts;
    std::vector<std::pair<size_t, QStringList>> repeated;  // the entry that is taken, and those that are not
    TExportObjectList taken;
    for (size_t index = 0; index < objects.size(); ++index) {
        const TExportedObjectInfo& object = objects[index];
        const size_t first = firsts.try_emplace({object.ObjType, object.TableName}, index).first->second;
        if (first == index) {
            taken.push_back(object);
            continue;
        }
        auto entry = std::ranges::find(repeated, first, &std::pair<size_t, QStringList>::first);
        if (entry == repeated.end())
            entry = repeated.insert(entry, {first, {}});
        entry->second << pathOf(index) + (object.FileName.isEmpty() ? "" : Format(" (into '%s')", object.FileName));
    }
    QStringList warnings;
    for (const auto& [first, leftOut] : repeated) {
        const TExportedObjectInfo& object = objects[first];
        const char* kind = kKinds[static_cast<int>(object.ObjType)];
        warnings << Format(
            "The project names the %s \"%s\" more than once, and the wizard keeps one entry a %s: it "
            "takes %s and leaves out %s.",
            kind, object.TableName, kind, pathOf(first), leftOut.join(", "));
    }
    objects = std::move(taken);
    return warnings;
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

bool TfmExportWizard::CanSaveProject() {
    return ExportTypeOptionsFrame->ValidateStoredOptions();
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

TfmBaseWizard::TProjectTaken TfmExportWizard::LoadFromProject(const TBaseProject& storage) {
    const auto& project = static_cast<const TProjectInfo&>(storage);
    TProjectTaken taken;
    // From here, leaving each page connects anew and rebuilds the next.
    SetActivePage(tsSourceDatabaseConnection);
    MarkPageChanged();
    LoadConnection(project.DatabaseConnection, GetConnectFrame());
    if (const QString other = NotOracleConnectionText(project.DatabaseConnection.ConnectionType); !other.isEmpty()) {
        taken.Warnings << other + " " +
                              GetLocalizedText("sWizardConnectsToOracle",
                                               "The wizard connects to Oracle, and saves the project so.");
    }

    ExportedTablesFrame->Clear();
    SelectObjectsFrame->ForgetChoice();
    objectList_ = project.ExportTables;
    taken.Warnings << LeaveOutRepeatedObjects(objectList_);
    fieldsAreBlobs_ = IsBlobExport(project.GetExportTypeCode());
    ExportTypeFrame->RefreshFormatList(GetConnectionType());
    // The pages offer no such type, and would export the one that they show instead.
    if (const TExportType type = project.GetExportTypeCode();
        type != TExportType::None && !IsExportTypeAllowed(type, GetConnectionType())) {
        taken.Warnings << ExportTypeRefusedText(type, GetConnectionType()) + " " +
                              GetLocalizedText("sChooseExportType", "Choose another on the \"Export type\" page.");
        taken.Exportable = false;
    }
    ExportTypeFrame->SetExportType(project.GetExportTypeCode());
    ExportTypeFrame->SetExportDir(project.ExportDir);
    ExportFileOptionsFrame->SetDeleteExistingFiles(project.DeleteExistingExportFiles);
    ExportFileOptionsFrame->SetAddExportDate(project.AddDateToFilenames);
    if (!project.FilenameDateTemplate.isEmpty())
        ExportFileOptionsFrame->SetFilenameTemplate(project.FilenameDateTemplate);
    if (project.ExportOptions)
        LoadWriterOptions(project);
    PerformanceOptionsFrame->LoadOptions(project.PerformanceOptions);
    taken.Warnings << PerformanceOptionsFrame->ValuesNotShown(project.PerformanceOptions);
    return taken;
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
