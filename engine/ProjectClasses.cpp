#include "engine/ProjectClasses.h"

#include "engine/MySQLDumpOptions.h"
#include "engine/OraExportOptions.h"
#include "engine/WriterFactory.h"
#include "framework/BaseAppConsts.h"
#include "framework/source/OraSqlDatabase.h"
#include "platform/system/StringFunx.h"

namespace {

// By the number of the connection type.
const QStringList kConnectionTypeNames{"ODBC", "OLEDB", "ODBCFileDSN", "SQLServer", "MySQL", "Access", "Oracle"};

// Why the objects that ask to be split into several files are not, in words that follow "which"; empty where they are.
// The writer splits where its settings take the choice, except into the one file of a run. A type that splits has
// settings that take it, or else the run refuses it and says why.
QString WhyObjectsAreNotSplit(const TProjectInfo& project) {
    const TExportType type = project.GetExportTypeCode();
    if (!dynamic_cast<const IMultipleFileWritable*>(project.ExportOptions.get()) && !SupportsMultipleFiles(type))
        return Format(R"(an export of the type "%s" does not do)", GetExportTypeName(type));
    if (IsXMLExport(type) && project.UseSingleExportFile)
        return R"(an export into one file for all objects, as the element "UseSingleExportFile" asks, does not do)";
    return {};
}

}  // namespace

void TApplicationInfo::Publish(TPropertyList& list) {
    list("Name", Name);
    list("Version", Version);
}

TConnectionType TDatabaseConnectionInfo::GetConnectionTypeCode() const {
    for (int code = 0; code < kConnectionTypeNames.size(); ++code) {
        if (SameText(ConnectionType, kConnectionTypeNames[code]))
            return static_cast<TConnectionType>(code);
    }
    return TConnectionType::OleDB;
}

void TDatabaseConnectionInfo::SetConnectionTypeCode(TConnectionType type) {
    ConnectionType = kConnectionTypeNames.value(static_cast<int>(type), ConnectionType);
}

void TDatabaseConnectionInfo::Publish(TPropertyList& list) {
    list("ConnectionType", ConnectionType);
    list("DBName", DBName);
    list("ConnectTimeout", ConnectTimeout);
    list("CommandTimeout", CommandTimeout);
    list("Login", Login);
    list("Password", Password);
    list("UseSpecAuth", UseSpecAuth);
    list("Host", Host);
    list("Port", Port);
    list("ConnectAs", ConnectAs, TConnectAsUserHelper::kNames);
    list("SSHEnable", SSHEnable);
    list("SSHHost", SSHHost);
    list("SSHPort", SSHPort);
    list("SSHLogin", SSHLogin);
    list("SSHPassword", SSHPassword);
    list("SSHPrivateKey", SSHPrivateKey);
    list("SSHKeyAuth", SSHKeyAuth);
}

void TPerformanceOptions::Publish(TPropertyList& list) {
    list("UseTransaction", UseTransaction);
    list("IsolationLevel", IsolationLevel);
    list("ForwardCursor", ForwardCursor);
    list("UseMultipleThreads", UseMultipleThreads);
    // The engine runs one worker for a count below 1.
    list("ThreadCount", ThreadCount, {.Min = 0, .Fallback = 1});
    list("UseExportTimeout", UseExportTimeout);
    // A run would time out at its start.
    list("ExportTimeout", ExportTimeout, {.Min = 0});
}

void TProjectInfo::RecreateExportOptions() {
    ExportOptions = CreateWriterProperties(GetExportTypeCode());
}

QString* TProjectInfo::UtilityLocation() const {
    if (auto* oracle = dynamic_cast<TOraExportOptions*>(ExportOptions.get()))
        return &oracle->UtilityLocation;
    auto* mysql = dynamic_cast<TMySQLDumpOptions*>(ExportOptions.get());
    return mysql ? &mysql->UtilityLocation : nullptr;
}

void TProjectInfo::Publish(TPropertyList& list) {
    list("ApplicationInfo", ApplicationInfo);
    list("DatabaseConnection", DatabaseConnection);
    list("ExportTables", ExportTables);
    if (ExportOptions)
        list("ExportOptions", *ExportOptions);
    list("PerformanceOptions", PerformanceOptions);
    list("ExportType", ExportType);
    list("ExportDir", ExportDir);
    list("ExportFile", ExportFile);
    list("DeleteExistingExportFiles", DeleteExistingExportFiles);
    list("AddDateToFilenames", AddDateToFilenames);
    list("FilenameDateTemplate", FilenameDateTemplate);
    list("UseSingleExportFile", UseSingleExportFile);
    list("DropExistingExportTables", DropExistingExportTables);
    list("BlobFileTemplate", BlobFileTemplate);
}

// The export type follows the options in the file, but decides their class.
void TProjectInfo::ReadTree(const TStorageNode& root) {
    ExportOptions.reset();
    if (const TStorageNode* type = root.Find(u"ExportType")) {
        ExportType = type->Text;
        RecreateExportOptions();
    }
}

void TProjectInfo::AfterLoad(TLoadReport& report) const {
    if (!ExportOptions)
        return;
    const QString reason = WhyObjectsAreNotSplit(*this);
    if (reason.isEmpty())
        return;
    for (size_t index = 0; index < ExportTables.size(); ++index) {
        if (ExportTables[index].UseMultipleFiles) {
            report.Warnings << Format(
                R"(The element "ExportTables/item%d/UseMultipleFiles" asks to split the rows of the object into )"
                R"(several files, which %s; it is not used.)",
                index, reason);
        }
    }
}

void TProjectInfo::BeforeSave() {
    ApplicationInfo = {AppConsts().GetShortTitle(), GetAppVersionText()};
}

bool TProjectInfo::DoStoreProperty(QStringView propertyName) const {
    return propertyName != u"DataFormats" || UsesDataFormats(GetExportTypeCode());
}
