#include <functional>
#include <map>

#include "engine/ExportFunx.h"
#include "engine/OraExportOptions.h"
#include "engine/ProjectClasses.h"
#include "engine/WriterFactory.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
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
#include "writers/flat/CSVWriterProperties.h"
#include "writers/flat/RtfWriterProperties.h"
#include "writers/flat/TextFileWriterProperties.h"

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

// Leaves out what a run of the settings does not use: the size of a custom page where the page has another size; the
// character of a text qualifier that is off, and a qualifier without a character, which is off; the dump file of the
// export utility's settings, which the run names itself.
void KeepWhatIsUsed(TDataWriterProperties& options) {
    if (auto* dump = dynamic_cast<TOraExportOptions*>(&options))
        dump->FileName.clear();
    if (auto* rtf = dynamic_cast<TRtfWriterProperties*>(&options); rtf && rtf->PageProp.PageSize != TPageSize::psCustom)
        rtf->PageProp.PageWidth = rtf->PageProp.PageHeight = 0;
    TTextWritableImplClass* text = nullptr;
    if (auto* csv = dynamic_cast<TCSVWriterProperties*>(&options))
        text = &csv->TextProp;
    else if (auto* plain = dynamic_cast<TTextFileWriterProperties*>(&options))
        text = &plain->TextProp;
    if (!text)
        return;
    text->QuoteText = text->QuoteText && !text->QuoteChar.isNull();
    if (!text->QuoteText)
        text->QuoteChar = QChar();
}

// What the file holds of the connection, the writer settings and the files but the flag that nothing reads, by the path
// of each value, as a project file writes it, where a run of its type uses it. The elements that the load or the pages
// name themselves where the pages change them are left out: the connection type, the mode to connect as and the
// performance options; so are the objects, which the pages take as they are, and the password, whose form may differ.
std::vector<std::pair<QString, QString>> ValuesOf(const TProjectInfo& project) {
    TStorageNode root;
    const TExportType type = project.GetExportTypeCode();
    TPropertyList list =
        TPropertyList::Saving(root, [&](QStringView name) { return name != u"DataFormats" || UsesDataFormats(type); });
    TDatabaseConnectionInfo connection = project.DatabaseConnection;
    connection.ConnectionType.clear();
    connection.ConnectAs.clear();
    connection.Password.clear();
    // Nothing reads the tunnel, which the pages leave out.
    connection.SSHEnable = connection.SSHKeyAuth = false;
    for (QString* text : {&connection.SSHHost, &connection.SSHPort, &connection.SSHLogin, &connection.SSHPassword,
                          &connection.SSHPrivateKey})
        text->clear();
    list("DatabaseConnection", connection);
    if (project.ExportOptions) {
        const std::unique_ptr<TDataWriterProperties> options = CreateWriterProperties(type);
        options->Assign(*project.ExportOptions);
        KeepWhatIsUsed(*options);
        list("ExportOptions", *options);
    }
    QString exportDir = project.ExportDir, exportFile = project.ExportFile, dateTemplate = project.FilenameDateTemplate,
            blobTemplate = project.BlobFileTemplate;
    bool deleteExisting = project.DeleteExistingExportFiles, addDate = project.AddDateToFilenames,
         singleFile = project.UseSingleExportFile;
    // The one file of a type goes into the export folder only where it is named without a folder; one without a name
    // is given a whole path by the pages.
    if (!IsSingleFileExport(type) || (!exportFile.isEmpty() && ExtractFilePath(exportFile).isEmpty()))
        list("ExportDir", exportDir);
    // Only a run into one file writes it.
    if (IsSingleFileExport(type) || (IsXMLExport(type) && singleFile))
        list("ExportFile", exportFile);
    list("DeleteExistingExportFiles", deleteExisting);
    list("AddDateToFilenames", addDate);
    if (addDate)
        list("FilenameDateTemplate", dateTemplate);
    list("UseSingleExportFile", singleFile);
    if (IsBlobExport(type))
        list("BlobFileTemplate", blobTemplate);

    std::vector<std::pair<QString, QString>> values;
    const std::function<void(const TStorageNode&, const QString&)> collect = [&](const TStorageNode& node,
                                                                                 const QString& path) {
        for (const TStorageNode& child : node.Children) {
            const QString childPath = path.isEmpty() ? child.Name : path + u'/' + child.Name;
            if (child.Children.empty())
                values.emplace_back(childPath, child.Text);
            else
                collect(child, childPath);
        }
    };
    collect(root, {});
    return values;
}

// A warning for each value of the loaded project that a project saved from the pages would hold otherwise, because no
// page shows it or a page keeps another. The wizard runs what it would save.
QStringList ValuesThatNoPageKeeps(const TProjectInfo& loaded, const TProjectInfo& saved) {
    const auto savedValues = ValuesOf(saved);
    const std::map<QString, QString> kept(savedValues.begin(), savedValues.end());
    QStringList warnings;
    for (const auto& [path, text] : ValuesOf(loaded)) {
        const auto found = kept.find(path);
        const QString taken = found == kept.end() ? QString() : found->second;
        if (taken == text)
            continue;
        warnings << Format("The element \"%s\" holds %s, which the pages of the wizard do not keep. %s", path,
                           TPropertyList::Quoted(text),
                           taken.isEmpty() ? QString("The wizard leaves it empty, and so does a project saved from it.")
                                           : Format("The wizard takes %s, and so does a project saved from it.",
                                                    TPropertyList::Quoted(taken)));
    }
    return warnings;
}

}  // namespace

bool TfmExportWizard::SaveToProject(TBaseProject& storage) {
    auto& project = static_cast<TProjectInfo&>(storage);
    SavePages(project);
    const bool isComplete = !RefreshQueryParameters() || ShowQueryParametersDialog(objectList_);
    project.ExportTables = objectList_;
    return isComplete;
}

void TfmExportWizard::SavePages(TProjectInfo& project, bool asLoaded) const {
    project.DatabaseConnection.SetConnectionTypeCode(GetConnectionType());
    SaveConnection(GetConnectFrame(), project.DatabaseConnection);
    project.SetExportTypeCode(GetExportType());
    project.ExportDir = ExportTypeFrame->GetExportDir();
    project.DeleteExistingExportFiles = ExportFileOptionsFrame->GetDeleteExistingFiles();
    project.AddDateToFilenames = ExportFileOptionsFrame->GetAddExportDate();
    project.FilenameDateTemplate = ExportFileOptionsFrame->GetFilenameTemplate();
    project.BlobFileTemplate = ExportTypeFrame->GetBlobTemplate();
    SaveWriterOptions(project, asLoaded);
    PerformanceOptionsFrame->SaveOptions(project.PerformanceOptions);
}

bool TfmExportWizard::CanSaveProject() {
    return ExportTypeOptionsFrame->ValidateStoredOptions();
}

void TfmExportWizard::SaveWriterOptions(TProjectInfo& project, bool asLoaded) const {
    project.RecreateExportOptions();
    if (asLoaded)
        ExportTypeOptionsFrame->SaveToProjectOfItsType(project);
    else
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
        taken.Warnings << Format("%s %s, and so a project saved from it names \"Oracle\".", other,
                                 ConnectionMadeText("The wizard", project.DatabaseConnection.DBName));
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
    taken.Warnings << PerformanceOptionsFrame->ValuesNotShown(project, taken.Restated);
    // A type that the pages do not offer is named above, and none of its settings are kept.
    if (GetExportType() == project.GetExportTypeCode()) {
        TProjectInfo saved;
        SavePages(saved, true);
        taken.Warnings << ValuesThatNoPageKeeps(project, saved);
    }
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
