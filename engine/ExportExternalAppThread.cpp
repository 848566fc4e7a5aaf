#include "engine/ExportExternalAppThread.h"

#include <QFileInfo>

#include <sys/stat.h>

#include "engine/ExportEngine.h"
#include "engine/MySQLDumpOptions.h"
#include "engine/OraExportOptions.h"
#include "framework/CoreDataWriter.h"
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

// Whether anything stands under the name, for the summary: what is not there was not left as it was.
bool IsThere(const QString& fileName) {
    struct stat status {};
    return lstat(QFile::encodeName(fileName), &status) == 0;
}

}  // namespace

void TExportExternalAppThread::RefuseFiles(const TProjectInfo& project, const QString& dumpFile) {
    const QString logFile = LogFileName(project);
    // The one would take the other's place in their commit.
    if (!logFile.isEmpty() && CanonicalFileName(logFile) == CanonicalFileName(dumpFile))
        throw EExportEngineError(Format("The log '%s' cannot have the name of the dump.", logFile));
    const QStringList files = logFile.isEmpty() ? QStringList{dumpFile} : QStringList{dumpFile, logFile};
    for (const QString& file : files)
        TPrivateFolder::RefuseTarget(file);
    // A log from before would be replaced as a dump from before would, or taken for this run's.
    for (const QString& file : files) {
        if (!project.DeleteExistingExportFiles && QFileInfo::exists(file))
            throw EExportEngineError(ExistingFileText(file));
    }
}

void TExportExternalAppThread::Execute(std::stop_token stop) {
    PostText(GetLocalizedTextFmt("sExportStarted", "%s: Export started", Now()), TExportStatus::ToolOutput);
    // What failed, for the summary, once the utility has run.
    QString failure;
    try {
        // The utility writes into a folder of the run's own, and the dump takes the place of the earlier one only when
        // the utility succeeded. Its log goes there too, and to its place however the utility ended, since it tells why
        // it failed, in the same commit as the dump.
        const QString logFile = LogFileName(engine_.Project());
        TPrivateFolder folder(engine_.SingleFileName(), logFile.isEmpty() ? QStringList() : QStringList{kLogSuffix});
        engine_.toolExitCode_ = Run(BuildCall(folder.FileName(TExecProcess::kPassedFolderName),
                                              folder.FileName(TExecProcess::kPassedFolderName, kLogSuffix)),
                                    folder.Descriptor(), stop, failure);
        if (stop.stop_requested())
            engine_.toolStopped_ = true;
        else
            Commit(folder, logFile, failure);
    } catch (const std::exception& error) {
        if (stop.stop_requested())
            engine_.toolStopped_ = true;
        engine_.toolExitCode_ = kFailedExitCode;
        engine_.toolFailure_ = failure;
        PostText(MessageOf(error), TExportStatus::ToolError);
    }
    // The run's own folder, where it could not be deleted.
    for (const QString& warning : TakeCommitWarnings())
        PostWarning(warning);
    PostText(GetLocalizedTextFmt("sExportFinished", "%s: Export finished", Now()), TExportStatus::ToolOutput);
}

// The dump and its log are one object: both take their places in one commit, or neither does. A log from before that
// stays under the name would be read as this run's.
void TExportExternalAppThread::Commit(TPrivateFolder& folder, const QString& logFile, QString& failure) const {
    const QString& dumpFile = engine_.SingleFileName();
    const bool withDump = engine_.toolExitCode_ == 0;
    // Each that cannot be taken is named, so that the summary names both where neither can.
    QStringList errors;
    bool dumpFailed = false;
    bool logFailed = false;
    bool dumpTaken = false;
    bool logTaken = false;
    const auto take = [&](bool& failed, const std::function<bool()>& step) {
        try {
            return step();
        } catch (const EFileError& error) {
            errors << MessageOf(error);
            failed = true;
            return false;
        }
    };
    if (withDump)
        dumpTaken = take(dumpFailed, [&] { return folder.Take(); });
    if (!logFile.isEmpty())
        logTaken = take(logFailed, [&] { return folder.TakeCopy(kLogSuffix, logFile); });

    // Without a log, one from before under its name goes in the same commit, where it may.
    QStringList removals;
    QString noLog;
    if (!logFile.isEmpty() && !logFailed && !logTaken) {
        // One that cannot be looked at fails the log, as one that cannot be taken does.
        const bool earlier = take(logFailed, [&] {
            const std::shared_ptr<const TOpenFolder> target = TOpenFolder::Open(ExtractFilePath(logFile), false);
            return target && IsFileIn(*target, logFile);
        });
        if (!logFailed && !earlier) {
            noLog = GetLocalizedTextFmt("sNoLog", "The export utility wrote no log '%s'.", logFile);
        } else if (!logFailed && !engine_.Project().DeleteExistingExportFiles) {
            noLog =
                GetLocalizedTextFmt("sNoLogEarlierKept",
                                    "The export utility wrote no log: the file '%s' is from before this run.", logFile);
        } else if (!logFailed) {
            removals << logFile;
            noLog = GetLocalizedTextFmt("sNoLogEarlierDeleted",
                                        "The export utility wrote no log, and the file '%s', which was from before "
                                        "this run, has been deleted.",
                                        logFile);
        }
    }
    const bool withLog = logTaken || !removals.isEmpty();
    const auto failed = [&](bool dump, bool log) {
        if (dump && log) {
            return GetLocalizedTextFmt("sDumpAndLogNotMoved",
                                       "the dump could not be moved to '%s', nor the log written to '%s'", dumpFile,
                                       logFile);
        }
        if (dump && withLog && IsThere(logFile)) {
            return GetLocalizedTextFmt("sDumpNotMovedLogKept",
                                       "the dump could not be moved to '%s', and the log '%s' was left as it was",
                                       dumpFile, logFile);
        }
        if (dump && withLog) {
            return GetLocalizedTextFmt("sDumpNotMovedLogNotWritten",
                                       "the dump could not be moved to '%s', and so the log was not written to '%s'",
                                       dumpFile, logFile);
        }
        if (dump)
            return GetLocalizedTextFmt("sDumpNotMoved", "the dump could not be moved to '%s'", dumpFile);
        if (dumpTaken && IsThere(dumpFile)) {
            return GetLocalizedTextFmt("sLogNotWrittenDumpKept",
                                       "the log could not be written to '%s', and the dump '%s' was left as it was",
                                       logFile, dumpFile);
        }
        if (dumpTaken) {
            return GetLocalizedTextFmt("sLogNotWrittenDumpNotMoved",
                                       "the log could not be written to '%s', and so the dump was not moved to '%s'",
                                       logFile, dumpFile);
        }
        return GetLocalizedTextFmt("sLogNotWritten", "the log could not be written to '%s'", logFile);
    };
    if (!errors.isEmpty()) {
        failure = failed(dumpFailed, logFailed);
        throw EFileError(errors.join(u'\n'));
    }

    // Where the commit fails before either target changes, the first of them is named.
    QString changing = dumpTaken ? dumpFile : logFile;
    try {
        folder.CommitTaken(removals, [&](const TPendingFile& file) { changing = file.FileName; });
    } catch (const std::exception&) {
        failure = changing == dumpFile ? failed(true, false) : failed(false, true);
        throw;
    }
    PostWarning(noLog);
    if (withDump && !dumpTaken)
        throw EExportEngineError(Format("The export utility ended without writing '%s'.", dumpFile));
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

int TExportExternalAppThread::Run(const TUtilityCall& call, int folder, const std::stop_token& stop,
                                  QString& failure) const {
    TExecProcess process;
    process.Program = call.Program;
    process.PassedFolder = folder;
    process.PassedText = call.ParameterFileText.toUtf8();
    process.Arguments = QStringList{call.ParameterFileOption + TExecProcess::kPassedTextName} + call.Arguments;
    process.CaptureOutput = true;
    process.OnOutputLine = [this](const QString& text) { PostText(text, TExportStatus::ToolOutput); };
    process.OnErrorText = [this](const QString& text) { PostText(text, TExportStatus::ToolError); };
    const std::stop_callback stopProcess(stop, [&] { process.Terminate(kAbortedExitCode); });
    try {
        process.RunProcess();
    } catch (const std::exception&) {
        if (!process.Started) {
            failure =
                GetLocalizedTextFmt("sUtilityNotStarted", "the export utility '%s' could not be started", call.Program);
        }
        throw;
    }
    engine_.toolSignal_ = process.Signal;
    return process.ExitCode;
}

void TExportExternalAppThread::PostText(const QString& text, TExportStatus kind) const {
    if (!text.isEmpty())
        engine_.Post({0, kind, 0, text});
}

void TExportExternalAppThread::PostWarning(const QString& text) const {
    if (!text.isEmpty())
        PostText(GetLocalizedTextFmt("sWarning", "Warning: %s", text), TExportStatus::ToolError);
}
