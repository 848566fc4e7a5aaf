/*
 * Sets up an export project on a test database, runs it through the engine and keeps the messages,
 * warnings and summary of the last run. A test adds tables or queries first, calls Run, and then
 * reads or checks the files. The same Run serves the loop that lets one write after another fail.
 */
#include "tests/support/TestExport.h"

#include <cerrno>
#include <map>
#include <mutex>

#include <QDir>
#include <QScopeGuard>

#include "engine/ExportFunx.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"

QString AwkwardScript() {
    return QString::fromUtf8(ReadFile(SourcePath("tests/support/awkward.sql")));
}

TTestExport::TTestExport(TExportType type, const QString& script) : Database(script) {
    Project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
    Project.DatabaseConnection.DBName = Database.GetDatabaseName();
    Project.SetExportTypeCode(type);
    Project.RecreateExportOptions();
    Project.ExportDir = Folder.Path();
    Project.ExportFile = Folder / ("all" + GetExportTypeFileExt(type));
    Project.DeleteExistingExportFiles = true;

    TDataWriterFormats& formats = Project.ExportOptions->DataFormats;
    formats.DecimalSeparator = u'.';
    // A null QChar stands for no grouping of thousands.
    formats.DecimalThousandSeparator = QChar();
    formats.DateFormat = "yyyy-MM-dd";
    formats.TimeFormat = "HH:mm:ss";
    formats.DateTimeFormat = "yyyy-MM-dd HH:mm:ss";
    formats.NullValue = "";
}

TExportedObjectInfo& TTestExport::AddTable(const QString& name) {
    Project.ExportTables.push_back({.TableName = "SHOP." + name,
                                    .FileName = name + GetExportTypeFileExt(Project.GetExportTypeCode()),
                                    .DestTableName = name});
    return Project.ExportTables.back();
}

// Starts as a table entry, which settles the file name and the destination, and then turns into a
// query. For the name Q, TableName changes from SHOP.Q to plain Q.
TExportedObjectInfo& TTestExport::AddQuery(const QString& name, const QString& sql) {
    TExportedObjectInfo& query = AddTable(name);
    query.ObjType = TExportObjectType::eotQuery;
    query.TableName = name;
    query.SetQueryText(sql);
    return query;
}

bool TTestExport::Run() {
    Messages.clear();
    std::mutex mutex;
    TExportEngine engine;
    engine.Database = Source ? Source : &Database;
    engine.OnProgress = [&](const TProgressMessage& message) {
        // Called outside the lock, so a slow handler, or one that calls the engine, does not hold
        // up other threads that post messages.
        if (OnProgress)
            OnProgress(message, engine);
        const std::scoped_lock lock(mutex);
        Messages.push_back(message);
    };
    engine.Start(Project);
    Warnings = engine.Warnings();
    // Messages, the end warnings and the summary are complete only after this wait; the local
    // mutex and engine must also outlive the posting threads.
    engine.WaitFor();
    EndWarnings = engine.EndWarnings();
    Summary = BuildExportSummary(engine, false, 0);
    return engine.Succeeded();
}

QString TTestExport::Errors() const {
    QStringList errors;
    for (const TProgressMessage& message : Messages) {
        if (message.Status == TExportStatus::Failed)
            errors << message.Text;
    }
    return errors.join(u'\n');
}

QString TTestExport::Check(const QString& script, const QString& fileName, const QStringList& arguments) const {
    // The variable lets the script import modules from tests/support, and -B keeps Python from
    // writing bytecode into the source tree.
    const QStringList call{"PYTHONPATH=" + SourcePath("tests/support"), "/usr/bin/python3", "-B",
                           SourcePath("tests/writers/" + script),       Folder / fileName,  Database.GetDatabaseName()};
    const TProgramResult result = RunProgram("/usr/bin/env", call + arguments);
    return result.ExitCode == 0 ? QString() : script + " failed: " + QString::fromUtf8(result.Errors);
}

void TTestExport::ExpectEveryFailingWriteToLeaveNoTrace() {
    const auto before = ContentOf(Folder);
    // Removes the injector on each way out, including the return inside a failed ASSERT; it refers
    // to a local counter that would be gone.
    const auto restore = qScopeGuard([] { TOutputFile::SetFaultInjector({}); });
    for (int failing = 1;; ++failing) {
        std::atomic<int> writes = 0;
        TOutputFile::SetFaultInjector([&] { return ++writes == failing ? ENOSPC : 0; });
        const bool succeeded = Run();
        // Fewer writes than the failing number means that nothing failed. If a run makes three
        // writes, rounds 1 to 3 must fail, and round 4 counts only three and must succeed.
        if (writes < failing) {
            EXPECT_TRUE(succeeded) << Errors();
            // Without this, a project that writes nothing would pass in the first round.
            EXPECT_GT(failing, 1) << "nothing was written";
            return;
        }
        SCOPED_TRACE("failing write " + std::to_string(failing));
        ASSERT_FALSE(succeeded);
        ASSERT_THAT(Errors(), HasText("No space left on device"));
        // The message may not show the name of a hidden working file.
        ASSERT_THAT(Errors(), testing::Not(HasText("/.trallex-")));
        // Compared as a bool, so that a mismatch lists the file names instead of printing whole
        // contents.
        ASSERT_TRUE(ContentOf(Folder) == before) << Folder.Files().join(", ");
        // Nor is anything left for a later run to look for: the record of the run goes with its hidden files.
        ASSERT_EQ(QDir(state_folder::Path() + "/runs").entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}
