/*
 * Writes an export project as headers and lines for a summary: the source, the format, the objects
 * and, where it applies, the thread count. Describe reads the export type once and hands it on,
 * because it decides which lines appear and which field of an object names its destination.
 */
#include "ui/wizard/ExportProjectDescriptor.h"

#include "engine/ProjectClasses.h"
#include "framework/Texts.h"

namespace {

// Gives only the lines that matter for the connection type. MySQL gets host, port and login
// between the type and the database; a type outside the three tested here gets only the type and
// the database. For SQL Server the login is left out when UseSpecAuth is set.
void DescribeSource(const TDatabaseConnectionInfo& source, IProjectSummaryOutput& output) {
    using enum TConnectionType;
    const TConnectionType type = source.GetConnectionTypeCode();
    output.AddSummaryHeader(GetLocalizedText("sSourceDatabase", "Source database"));
    output.AddSummaryLine(
        GetLocalizedTextFmt("sSummaryConnectionType", "Connection type: %s", GetConnectionTypeName(type)));
    if (type == SQLServer || type == MySQL)
        output.AddSummaryLine(GetLocalizedTextFmt("sHostFmt", "Host: %s", source.Host));
    if (type == MySQL)
        output.AddSummaryLine(GetLocalizedTextFmt("sPortFmt", "Port: %s", source.Port));
    if ((type == SQLServer && !source.UseSpecAuth) || type == MySQL || type == Oracle)
        output.AddSummaryLine(GetLocalizedTextFmt("sLoginFmt", "Login: %s", source.Login));
    output.AddSummaryLine(GetLocalizedTextFmt("sSummaryDatabase", "Database: %s", source.DBName));
}

// A type that is neither written to a single file nor uses object file names gets no line for the
// place, only its format name.
void DescribeFormat(const TProjectInfo& project, TExportType type, IProjectSummaryOutput& output) {
    const QString name = GetExportTypeName(type);
    output.AddSummaryHeader(GetLocalizedText("sExportOptions", "Export options"));
    output.AddSummaryLine(GetLocalizedTextFmt("sSummaryExportType", "Data file format: %s", name));
    if (IsSingleFileExport(type))
        output.AddSummaryLine(GetLocalizedTextFmt("sExportDatabaseFmt", "%s database: %s", name, project.ExportFile));
    else if (UsesObjectFileName(type))
        output.AddSummaryLine(GetLocalizedTextFmt("sExportDirFmt", "Export directory: %s", project.ExportDir));
}

// Returns an empty string where the type has no destination for each object; Describe then writes
// the table name alone.
QString DestinationOf(const TExportedObjectInfo& object, TExportType type) {
    if (UsesObjectFileName(type))
        return object.FileName;
    if (IsSingleFileExport(type))
        return object.DestTableName;
    return IsBlobExport(type) ? object.ExportDir : QString();
}

}  // namespace

void TExportProjectDescriptor::Describe(const TBaseProject& project, IProjectSummaryOutput& output) const {
    // A project of another type leaves the output untouched.
    const auto* info = dynamic_cast<const TProjectInfo*>(&project);
    if (!info)
        return;
    const TExportType type = info->GetExportTypeCode();
    DescribeSource(info->DatabaseConnection, output);
    DescribeFormat(*info, type, output);

    output.AddSummaryHeader(GetLocalizedText("sSummaryObjects", "Exported objects"));
    for (const TExportedObjectInfo& object : info->ExportTables) {
        const QString destination = DestinationOf(object, type);
        // A table Orders with the file orders.csv reads: Orders  ->  orders.csv.
        output.AddSummaryLine(destination.isEmpty() ? object.TableName : object.TableName + "  ->  " + destination);
    }
    // A thread count may be stored for a type without these options, so both conditions are
    // needed.
    if (HasPerformanceOptions(type) && info->PerformanceOptions.UseMultipleThreads) {
        output.AddSummaryHeader(GetLocalizedText("sSummaryExportOptions", "Performance options"));
        output.AddSummaryLine(
            GetLocalizedTextFmt("sSummaryThreadCount", "Max thread count: %d", info->PerformanceOptions.ThreadCount));
    }
}
