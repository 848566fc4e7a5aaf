#include "engine/ExportExternalAppThread.h"

#include "engine/ExportEngine.h"
#include "engine/MySQLDumpOptions.h"
#include "engine/OraExportOptions.h"
#include "framework/DateTimeFormat.h"
#include "framework/FolderAsOpened.h"
#include "framework/Texts.h"
#include "framework/source/OraSqlDatabase.h"
#include "platform/system/ExecProcess.h"
#include "platform/system/FileCommit.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/PrivateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

QString Now() {
    return FormatDateTime("c", QDateTime::currentDateTime());
}

// What the utility's log is called in its folder, after the dump's name.
const QString kLogSuffix = ".log";

// Empty where the utility writes none.
QString LogFileName(const TProjectInfo& project) {
    if (project.GetExportTypeCode() != TExportType::OraExport)
        return {};
    const auto& options = project.ExportOptionsAs<TOraExportOptions>();
    return options.EnableLogFile ? options.LogFileName : QString();
}

template <typename Options>
Options WithConnection(const TProjectInfo& project) {
    Options options = project.ExportOptionsAs<Options>();
    options.DatabaseName = project.DatabaseConnection.DBName;
    options.UserName = project.DatabaseConnection.Login;
    options.UserPassword = DecodeProjectPassword(project.DatabaseConnection.Password);
    for (const TExportedObjectInfo& object : project.ExportTables)
        options.TableNames << object.TableName;
    return options;
}

}  // namespace

void TExportExternalAppThread::Execute(std::stop_token stop) {
    PostText(GetLocalizedTextFmt("sExportStarted", "%s: Export started", Now()), TExportStatus::ToolOutput);
    // What failed, for the summary, once the utility has run.
    QString failure;
    try {
        // The utility writes into a folder of the run's own, and the dump takes the place of the earlier one only when
        // the utility succeeded. Its log goes there too, and to its place however the utility ended, since it tells why
        // it failed.
        RefuseHiddenName(engine_.SingleFileName());
        const QString logFile = LogFileName(engine_.Project());
        const TPrivateFolder folder(engine_.SingleFileName(),
                                    logFile.isEmpty() ? QStringList() : QStringList{kLogSuffix});
        engine_.toolExitCode_ = Run(BuildCall(folder.FileName(TExecProcess::kPassedFolderName),
                                              folder.FileName(TExecProcess::kPassedFolderName, kLogSuffix)),
                                    folder.Descriptor(), stop);
        if (!logFile.isEmpty() && !stop.stop_requested()) {
            failure = GetLocalizedTextFmt("sLogNotWritten", "the log could not be written to '%s'", logFile);
            CommitLog(folder, logFile);
        }
        if (engine_.toolExitCode_ == 0 && !stop.stop_requested()) {
            failure =
                GetLocalizedTextFmt("sDumpNotMoved", "the dump could not be moved to '%s'", engine_.SingleFileName());
            if (!folder.Commit()) {
                failure.clear();  // the utility wrote none, which the summary says by itself
                throw EExportEngineError(
                    Format("The export utility ended without writing '%s'.", engine_.SingleFileName()));
            }
        }
    } catch (const std::exception& error) {
        engine_.toolExitCode_ = kFailedExitCode;
        engine_.toolFailure_ = failure;
        PostText(MessageOf(error), TExportStatus::ToolError);
    }
    // The run's own folder, where it could not be deleted.
    for (const QString& warning : TakeCommitWarnings())
        PostText(warning, TExportStatus::ToolError);
    PostText(GetLocalizedTextFmt("sExportFinished", "%s: Export finished", Now()), TExportStatus::ToolOutput);
}

// A log from before that stays under the name would be read as this run's.
void TExportExternalAppThread::CommitLog(const TPrivateFolder& folder, const QString& logFile) const {
    if (folder.CommitCopy(kLogSuffix, logFile))
        return;
    const std::shared_ptr<const TOpenFolder> target = TOpenFolder::Open(ExtractFilePath(logFile), false);
    if (!target || !IsFileIn(*target, logFile)) {
        return PostText(GetLocalizedTextFmt("sNoLog", "The export utility wrote no log '%s'.", logFile),
                        TExportStatus::ToolError);
    }
    if (!engine_.Project().DeleteExistingExportFiles) {
        return PostText(
            GetLocalizedTextFmt("sNoLogEarlierKept",
                                "The export utility wrote no log: the file '%s' is from before this run.", logFile),
            TExportStatus::ToolError);
    }
    TOutputFile::CommitAll([&](const TPendingFileHandler& onFile) { onFile({logFile, {}, target}); });
    PostText(GetLocalizedTextFmt("sNoLogEarlierDeleted",
                                 "The export utility wrote no log, and the file '%s', which was from before this run, "
                                 "has been deleted.",
                                 logFile),
             TExportStatus::ToolError);
}

TUtilityCall TExportExternalAppThread::BuildCall(const QString& dumpFile, const QString& logFile) const {
    const TProjectInfo& project = engine_.Project();
    const TDatabaseConnectionInfo& connection = project.DatabaseConnection;
    if (project.GetExportTypeCode() == TExportType::MySQLDump) {
        auto options = WithConnection<TMySQLDumpOptions>(project);
        options.ResultFile = dumpFile;
        options.Host = connection.Host;
        options.Port = connection.Port;
        options.ServerVersion = engine_.Database->GetServerVersion();
        return options.BuildCall();
    }
    auto options = WithConnection<TOraExportOptions>(project);
    options.FileName = dumpFile;
    if (!options.LogFileName.isEmpty())
        options.LogFileName = logFile;
    options.AsSysDba = TConnectAsUserHelper::StrToConnectAs(connection.ConnectAs) != TConnectAs::Normal;
    return options.BuildCall();
}

int TExportExternalAppThread::Run(const TUtilityCall& call, int folder, const std::stop_token& stop) const {
    TExecProcess process;
    process.Program = call.Program;
    process.PassedFolder = folder;
    process.PassedText = call.ParameterFileText.toUtf8();
    process.Arguments = QStringList{call.ParameterFileOption + TExecProcess::kPassedTextName} + call.Arguments;
    process.CaptureOutput = true;
    process.OnOutputLine = [this](const QString& text) { PostText(text, TExportStatus::ToolOutput); };
    process.OnErrorText = [this](const QString& text) { PostText(text, TExportStatus::ToolError); };
    const std::stop_callback stopProcess(stop, [&] { process.Terminate(kAbortedExitCode); });
    process.RunProcess();
    engine_.toolSignal_ = process.Signal;
    return process.ExitCode;
}

void TExportExternalAppThread::PostText(const QString& text, TExportStatus kind) const {
    if (!text.isEmpty())
        engine_.Post({0, kind, 0, text});
}
