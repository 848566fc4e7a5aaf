// run_project PROJECT.xml: runs a project through the engine, without a window.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QScopeGuard>

#include "engine/ExportEngine.h"
#include "engine/ExportFunx.h"
#include "framework/source/OraSqlDatabase.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/system/StringFunx.h"

using namespace std::chrono_literals;

namespace {

// Each line goes out as it happens, also into a file or a pipe, so that a run that is ended leaves what it had done. An
// output that cannot take a line, such as a pipe that its reader has closed, takes none after it; the run goes on.
void Print(const QString& line, std::FILE* stream = stdout) {
    static std::atomic<bool> closed[2];
    std::atomic<bool>& isClosed = closed[stream == stderr ? 1 : 0];
    if (isClosed)
        return;
    if (std::fprintf(stream, "%s\n", qUtf8Printable(QString(line).remove(u'\r'))) < 0 || std::fflush(stream) != 0)
        isClosed = true;
}

// A write into a pipe that nobody reads any more then fails instead of ending the program, in every thread. Blocked
// rather than ignored, so that a utility that the run starts begins with the default.
void OutlivePipes() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// SIGTERM, SIGINT and SIGHUP, taken for the whole program by a thread of their own, so that no other thread sees them.
// Before a run has begun one ends the program at once, as nothing has been written yet; during a run it stops the run
// as Stop does, and the program ends after the summary.
namespace stop_signals {

std::mutex mutex;  // over the engine
TExportEngine* engine = nullptr;
std::atomic<int> received = 0;

sigset_t Set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, number);
    return set;
}

// Before any other thread starts, so that each of them has the signals blocked as well.
void Take() {
    const sigset_t set = Set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (int number = 0;;) {
            if (sigwait(&set, &number) != 0)
                continue;
            const std::scoped_lock lock(mutex);
            if (!engine) {
                std::fflush(nullptr);
                std::_Exit(128 + number);
            }
            int none = 0;
            received.compare_exchange_strong(none, number);
            engine->Abort();
        }
    }).detach();
}

// The engine that a signal stops from now on; none before it is destroyed.
void Watch(TExportEngine* running) {
    const std::scoped_lock lock(mutex);
    engine = running;
}

}  // namespace stop_signals

// Prints a line for each object that has ended, and the output of a utility.
class TProgressPrinter {
public:
    explicit TProgressPrinter(const TProjectInfo& project)
        : project_(project), begun_(project.ExportTables.size(), false) {}

    void Take(const TProgressMessage& message) {
        const std::scoped_lock lock(mutex_);
        switch (message.Status) {
        case TExportStatus::Started: begun_[message.ObjectIndex] = true; break;
        case TExportStatus::FileOpened: files_[message.ObjectIndex].Add(message.Text); break;
        case TExportStatus::Completed:
            PrintOutcome(message, Format(", %d record(s)%s", message.Count, Files(message)));
            for (const QString& warning : message.Text.split(u'\n', Qt::SkipEmptyParts))
                Print("Warning: " + warning, stderr);
            break;
        case TExportStatus::Failed: PrintOutcome(message, ": " + message.Text); break;
        case TExportStatus::Aborted: PrintOutcome(message, {}); break;
        case TExportStatus::ToolOutput: Print(message.Text); break;
        case TExportStatus::ToolError: Print(TrimRightBlanks(message.Text), stderr); break;
        default: break;
        }
    }

    // Once the run has ended: a line for each object that a stop or a time-out kept from beginning, in their order.
    void PrintNotRun() {
        const std::scoped_lock lock(mutex_);
        for (size_t index = 0; index < begun_.size(); ++index) {
            if (!begun_[index])
                PrintOutcome({index, TExportStatus::NotRun}, {});
        }
    }

private:
    // A BLOB export has a file for each value, so the names are not kept.
    struct TFiles {
        QString First;
        int64_t Count = 0;

        void Add(const QString& name) {
            if (Count++ == 0)
                First = name;
        }
    };

    QString Files(const TProgressMessage& message) {
        const TFiles& files = files_[message.ObjectIndex];
        if (files.Count > 1)
            return Format(" in %s and %d more", files.First, files.Count - 1);
        return files.Count == 0 ? QString() : " in " + files.First;
    }

    void PrintOutcome(const TProgressMessage& message, const QString& details) const {
        Print(ObjectName(message.ObjectIndex) + ": " + ExportStatusText(message.Status) + details);
    }

    // An object without a name, such as an item of the file that holds a text in place of its elements, is named by
    // its element, as the warnings of the load name it.
    QString ObjectName(size_t index) const {
        const QString& name = project_.ExportTables[index].TableName;
        return name.isEmpty() ? Format("ExportTables/item%d", index) : name;
    }

    const TProjectInfo& project_;
    std::mutex mutex_;
    std::map<size_t, TFiles> files_;
    std::vector<bool> begun_;
};

// The exit status: 0 when everything was exported, 128 and the signal when one stopped the run, else 1. A signal that
// came once there was nothing left to stop ends it as it would have ended without it.
int RunProject(const QString& fileName) {
    TProjectInfo project;
    project.LoadFromFile(fileName);
    for (const QString& warning : project.LoadWarnings())
        Print(fileName + ": " + warning, stderr);
    if (!project.IsValid())
        throw Exception("The project names no database.");
    if (project.ExportTables.empty())
        throw Exception("The project has no objects to export.");
    // As in the wizard, a run goes over the one connection that can be made, whatever the project names, also that of
    // the Oracle dump. The MySQL dump needs a connection to its own server, which is never made: the engine refuses it.
    if (const TExportType type = project.GetExportTypeCode();
        type != TExportType::None && type != TExportType::MySQLDump) {
        if (const QString other = NotOracleConnectionText(project.DatabaseConnection.ConnectionType);
            !other.isEmpty()) {
            Print(
                fileName + ": " + other + " " + ConnectionMadeText("The run", project.DatabaseConnection.DBName) + ".",
                stderr);
            project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::Oracle);
        }
    }

    TOraSqlDatabase database;
    database.SetDatabaseName(project.DatabaseConnection.DBName);
    database.UserName = project.DatabaseConnection.Login;
    database.Password = DecodeProjectPassword(project.DatabaseConnection.Password);
    database.ConnectAs = TConnectAsUserHelper::StrToConnectAs(project.DatabaseConnection.ConnectAs);
    database.Connect();
    if (const QString warning = database.GetLogOnWarning(); !warning.isEmpty())
        Print("Warning: " + warning, stderr);

    TProgressPrinter printer(project);
    TExportEngine engine;
    engine.Database = &database;
    engine.OnProgress = [&](const TProgressMessage& message) { printer.Take(message); };
    stop_signals::Watch(&engine);
    const auto unwatch = qScopeGuard([] { stop_signals::Watch(nullptr); });
    engine.Start(project);
    for (const QString& warning : engine.Warnings())
        Print("Warning: " + warning, stderr);
    while (engine.IsRunning() && !engine.IsTimedOut())
        std::this_thread::sleep_for(5ms);
    bool timedOut = engine.IsRunning() && stop_signals::received == 0;
    if (timedOut)
        engine.Abort();
    engine.WaitFor();
    timedOut = timedOut && engine.Aborted();
    for (const QString& warning : engine.EndWarnings())
        Print("Warning: " + warning, stderr);
    if (!IsExternalToolExport(project.GetExportTypeCode()))
        printer.PrintNotRun();
    Print(BuildExportSummary(engine, timedOut, engine.Elapsed().count()));
    if (const int signal = stop_signals::received; signal != 0 && engine.Aborted())
        return 128 + signal;
    return engine.Succeeded() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    StartEmbeddedSource();
    OutlivePipes();
    stop_signals::Take();
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        Print("usage: run_project PROJECT.xml", stderr);
        return 2;
    }
    try {
        return RunProject(arguments[1]);
    } catch (const std::exception& error) {
        Print(arguments[1] + ": " + MessageOf(error), stderr);
        return 1;
    }
}
