#include <atomic>
#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/MySQLDumpOptions.h"
#include "engine/OraExportOptions.h"
#include "platform/system/FileCommit.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "tests/support/TestExport.h"

namespace {

QByteArray ReadFileIfAny(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A dump project whose utility is a shell script.
struct TDumpExport : TTestExport {
    TDumpExport(TExportType type, const QByteArray& script) : TTestExport(type, "create table EMP (A)") {
        const QString utility = Folder / "my utility";
        WriteFile(utility, "#!/bin/sh\n" + script);
        QFile::setPermissions(utility, QFile::ReadOwner | QFile::ExeOwner);
        if (type == TExportType::OraExport)
            Options<TOraExportOptions>().UtilityLocation = utility;
        else
            Options<TMySQLDumpOptions>().UtilityLocation = utility;
        Project.DatabaseConnection.DBName = "ORCL";
        Project.DatabaseConnection.Login = "scott";
        Project.DatabaseConnection.Password = EncodeProjectPassword("p@ss #1");
        AddTable("EMP");
    }

    QString Texts(TExportStatus kind) const {
        QStringList texts;
        for (const TProgressMessage& message : Messages) {
            if (message.Status == kind)
                texts << message.Text;
        }
        return texts.join(u'\n');
    }
};

// Writes its log where the parameters ask for one, as the utility does, which fails when it cannot; then "new" into the
// dump file named by the parameters, and then does what the test asks.
QByteArray Writing(const QByteArray& then) {
    return R"X(log=$(sed -n 's/^LOG="\(.*\)"$/\1/p' "${1#*=}")
        if [ -n "$log" ]; then echo "Export terminated successfully" > "$log" || exit 1; fi
        dump=$(sed -n 's/^FILE="\(.*\)"$/\1/p' "${1#*=}")
        for argument; do case $argument in --result-file=*) dump=${argument#*=};; esac; done
        printf new > "$dump" || exit 1; )X" +
           then;
}

// Prints the mode and the text of the parameter file, then the other arguments; the file's name goes to the errors.
const QByteArray kEcho =
    Writing(R"(file=${1#*=}; shift; stat -L -c %a "$file"; cat "$file"; printf '[%s]' "$@"; printf %s "$file" >&2)");

// The parameters are in memory, so that nothing of them can be left on the disk.
TEST(OraExport, GetsEverythingInAPrivateFileThatOnlyItHas) {
    TDumpExport dump(TExportType::OraExport, kEcho);
    dump.Project.DatabaseConnection.ConnectAs = "sysoper";
    dump.AddTable("Mixed#) FULL=Y");
    ASSERT_TRUE(dump.Run()) << dump.Texts(TExportStatus::ToolError);

    EXPECT_THAT(dump.Texts(TExportStatus::ToolOutput).split(u'\n'),
                testing::ElementsAre(HasText(": Export started"), "600", R"(USERID='scott/"p@ss #1"@ORCL AS SYSDBA')",
                                     R"(TABLES=(SHOP.EMP, '"SHOP"."Mixed#) FULL=Y"'))", "FILE=\"/dev/fd/4/all.dmp\"",
                                     "[]", HasText(": Export finished")));
    EXPECT_EQ(dump.Texts(TExportStatus::ToolError), "/dev/fd/3");

    dump.AddTable("X\nFULL=Y");
    EXPECT_FALSE(dump.Run());
    EXPECT_THAT(dump.Texts(TExportStatus::ToolError), HasText("cannot take the table name"));
}

// The log goes into the run's own folder first, and from there in place of the file named, however the utility ended. A
// link that another user has put under that name in a folder that all may write therefore takes it nowhere else.
TEST(OraExport, WritesItsLogWhereNoOtherUserCanPutAnythingUnderItsName) {
    TDumpExport dump(TExportType::OraExport, Writing("exit 3"));
    auto& options = dump.Options<TOraExportOptions>();
    options.EnableLogFile = true;
    options.LogFileName = dump.Folder / "exp.log";
    EXPECT_FALSE(dump.Run());
    EXPECT_EQ(dump.Read("exp.log"), "Export terminated successfully\n");
    EXPECT_FALSE(QFile::exists(dump.Folder / "all.dmp"));

    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can act as another user.";
    const TTempFolder shared;
    const TTempFolder secret;
    WriteFile(secret / "mine", "root's");
    ASSERT_EQ(chmod(QFile::encodeName(secret / "mine"), 0600), 0);
    ASSERT_EQ(chmod(QFile::encodeName(shared.Path()), 01777), 0);
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        _exit(setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0 &&
                      symlink(QFile::encodeName(secret / "mine"), QFile::encodeName(shared / "exp.log")) == 0
                  ? 0
                  : 1);
    }
    int status = 1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);

    TDumpExport succeeding(TExportType::OraExport, Writing("exit 0"));
    succeeding.Options<TOraExportOptions>().EnableLogFile = true;
    succeeding.Options<TOraExportOptions>().LogFileName = shared / "exp.log";
    EXPECT_TRUE(succeeding.Run()) << succeeding.Texts(TExportStatus::ToolError);
    EXPECT_EQ(ReadFile(secret / "mine"), "root's");
    const QFileInfo log(shared / "exp.log");
    EXPECT_FALSE(log.isSymLink());
    EXPECT_EQ(log.ownerId(), 0u);
    EXPECT_EQ(ReadFile(shared / "exp.log"), "Export terminated successfully\n");
    EXPECT_EQ(succeeding.Read("all.dmp"), "new");
}

// The utility reads a MySQL server only, which no connection of this program reaches.
TEST(MySQLDump, IsRefusedOnAnOracleConnectionAndGetsNamesAsWholeArgumentsAndThePasswordInAFile) {
    TDumpExport dump(TExportType::MySQLDump, kEcho);
    EXPECT_EQ(ErrorOf([&] { dump.Run(); }),
              R"(The element "DatabaseConnection/ConnectionType" holds "Oracle", and an export of the type )"
              R"("mysqldump Backup" needs a connection of the type "MySQL".)");
    dump.Project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::MySQL);
    EXPECT_EQ(ErrorOf([&] { dump.Run(); }),
              R"(The element "DatabaseConnection/ConnectionType" holds "MySQL", which an export of the type )"
              R"("mysqldump Backup" needs, but the run's connection is of the type "Oracle", the only one that can be )"
              "made.");
    EXPECT_TRUE(dump.Messages.empty());

    TMySQLDumpOptions options;
    options.UtilityLocation = "mysqldump";
    options.UserName = "scott";
    options.UserPassword = "p@ss #1";
    options.DatabaseName = "ORCL";
    options.TableNames = {"a b; $(c)"};
    options.ResultFile = dump.Folder / "all.sql";
    const TUtilityCall call = options.BuildCall();
    EXPECT_EQ(call.ParameterFileOption, "--defaults-extra-file=");
    EXPECT_EQ(call.ParameterFileText, "[client]\nuser=\"scott\"\npassword=\"p@ss #1\"\n");
    EXPECT_EQ(call.Arguments, (QStringList{"--host=", "--port=", "--database", "ORCL", "--tables", "a b; $(c)",
                                           "--result-file=" + dump.Folder / "all.sql"}));
}

// Only an Oracle connection reaches the server of the utility, which takes the names of tables.
TEST(OraExport, RunsOnlyOnAnOracleConnectionAndForTablesOnly) {
    const struct {
        const char* Name;
        std::function<void(TDumpExport&)> Change;
        QString Error;
    } cases[] = {
        {"an OLE DB connection",
         [](TDumpExport& dump) { dump.Project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::OleDB); },
         R"(The element "DatabaseConnection/ConnectionType" holds "OLEDB", and an export of the type "Oracle Export )"
         R"(Utility" needs a connection of the type "Oracle".)"},
        {"a MySQL connection",
         [](TDumpExport& dump) { dump.Project.DatabaseConnection.SetConnectionTypeCode(TConnectionType::MySQL); },
         R"(The element "DatabaseConnection/ConnectionType" holds "MySQL", and an export of the type "Oracle Export )"
         R"(Utility" needs a connection of the type "Oracle".)"},
        {"a view", [](TDumpExport& dump) { dump.AddTable("V").ObjType = TExportObjectType::eotView; },
         R"(The export type "Oracle Export Utility" exports tables only, and 'SHOP.V' is a view.)"},
        {"a query", [](TDumpExport& dump) { dump.AddQuery("Q", "select 1"); },
         R"(The export type "Oracle Export Utility" exports tables only, and 'Q' is a query.)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TDumpExport dump(TExportType::OraExport, Writing("exit 0"));
        test.Change(dump);
        EXPECT_EQ(ErrorOf([&] { dump.Run(); }), test.Error);
        EXPECT_TRUE(dump.Messages.empty());
        EXPECT_FALSE(QFile::exists(dump.Folder / "all.dmp"));
    }
}

TEST(OraExport, PutsTheDumpInPlaceOnlyWhenItSucceeded) {
    const struct {
        QByteArray Then;
        bool DeleteOption;
        bool Succeeds;
        const char* Dump;
        bool LeavesNoDump = false;
    } cases[] = {
        {"exit 0", true, true, "new"},
        {"exit 3", true, false, "old"},
        {"kill -9 $$", true, false, "old"},
        {"echo aborting >&2; sleep 500", true, false, "old"},
        {"exit 0", false, false, "old"},
        {": > \"$dump\"", true, false, "old", true},
        {"rm \"$dump\"", true, false, "old", true},
    };
    for (const auto& [then, deleteOption, succeeds, content, leavesNoDump] : cases) {
        SCOPED_TRACE(then.toStdString() + (deleteOption ? "" : " without the delete option"));
        TDumpExport dump(TExportType::OraExport, Writing(then));
        dump.Project.DeleteExistingExportFiles = deleteOption;
        dump.OnProgress = [](const TProgressMessage& message, TExportEngine& engine) {
            if (message.Text == "aborting\n")
                engine.Abort();
        };
        WriteFile(dump.Folder / "all.dmp", "old");
        // Folders too: the utility's own is gone with it.
        const auto entries = [&] {
            return QDir(dump.Folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        if (deleteOption) {
            EXPECT_EQ(dump.Run(), succeeds);
            // A utility that ends well without a dump has not made one.
            if (leavesNoDump) {
                EXPECT_EQ(dump.Texts(TExportStatus::ToolError),
                          "The export utility ended without writing '" + dump.Folder / "all.dmp" + "'.");
            }
        } else {
            EXPECT_EQ(ErrorOf([&] { dump.Run(); }), "The file '" + dump.Folder / "all.dmp" +
                                                        "' already exists. To replace it, turn on \"Delete files "
                                                        "if exist\".");
        }
        EXPECT_EQ(dump.Read("all.dmp"), content);
        EXPECT_EQ(entries(), before);
    }
}

// What the run could not put in place, or would put in place of a file from before without the delete option, is
// refused before the utility runs, as a writer refuses it before it writes, and as a dump from before is refused;
// everything stays as it was.
TEST(OraExport, RefusesBeforeTheUtilityRunsWhatItCouldNotOrMayNotReplace) {
    const auto file = [](const char* name) {
        return [name](TDumpExport& dump) { WriteFile(dump.Folder / name, "earlier"); };
    };
    const auto folder = [](const char* name) {
        return [name](TDumpExport& dump) { ASSERT_TRUE(QDir().mkpath(dump.Folder / name + "/inside")); };
    };
    const struct {
        const char* Name;
        std::function<void(TDumpExport&)> Plant;
        bool DeleteOption;
        QString Error;  // %1 the folder
    } cases[] = {
        {"a log from before", file("exp.log"), false,
         R"(The file '%1/exp.log' already exists. To replace it, turn on "Delete files if exist".)"},
        {"a log of the dump's name",
         [](TDumpExport& dump) { dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "all.dmp"; }, true,
         "The log '%1/all.dmp' cannot have the name of the dump."},
        {"a folder under the dump's name", folder("all.dmp"), true,
         "Cannot create the file '%1/all.dmp'. It is a folder."},
        {"a folder under the log's name", folder("exp.log"), false,
         "Cannot create the file '%1/exp.log'. It is a folder."},
        {"a pipe under the dump's name",
         [](TDumpExport& dump) { ASSERT_EQ(mkfifo(QFile::encodeName(dump.Folder / "all.dmp"), 0600), 0); }, true,
         "Cannot create the file '%1/all.dmp'. It is not a regular file."},
    };
    for (const auto& [name, plant, deleteOption, error] : cases) {
        SCOPED_TRACE(name);
        TDumpExport dump(TExportType::OraExport, Writing("exit 0"));
        dump.Project.DeleteExistingExportFiles = deleteOption;
        dump.Options<TOraExportOptions>().EnableLogFile = true;
        dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "exp.log";
        plant(dump);
        const auto entries = [&] {
            return QDir(dump.Folder.Path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        const auto content = ContentOf(dump.Folder);
        EXPECT_EQ(ErrorOf([&] { dump.Run(); }), error.arg(dump.Folder.Path()));
        EXPECT_TRUE(dump.Messages.empty()) << dump.Texts(TExportStatus::ToolOutput);
        EXPECT_EQ(entries(), before);
        EXPECT_TRUE(ContentOf(dump.Folder) == content);
    }
}

// In a folder that others can write, another user moves each hidden file or folder of the run away while the utility
// runs, and puts a thing of theirs under its name. The utility here writes for at most a few seconds, so that a pipe
// that nobody reads makes it fail rather than wait.
TEST(Utility, WritesTheDumpWhereNoOtherUserCanPutAnythingUnderItsName) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can act as another user.";
    const TTempFolder secret;
    const struct {
        const char* Name;
        QByteArray Plant;  // puts it under the name "$name"
    } cases[] = {
        {"a link to a file of root's", "ln -s '" + QFile::encodeName(secret / "passwd") + "' \"$name\""},
        {"a pipe", "mkfifo \"$name\""},
        {"a file of its own that all may write", "printf planted > \"$name\" && chmod 666 \"$name\""},
    };
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        WriteFile(secret / "passwd", "root's");
        TDumpExport dump(TExportType::OraExport,
                         R"X(dump=$(sed -n 's/^FILE="\(.*\)"$/\1/p' "${1#*=}")
                            setpriv --reuid=65534 --regid=65534 --clear-groups sh -c '
                                cd "$1" && for name in .trallex-*; do mv "$name" "$name.gone" && )X" +
                             plant + R"X(; done' attacker "$(dirname "$0")"
                            timeout 5 sh -c 'printf new > "$1"' writer "$dump")X");
        ASSERT_EQ(chmod(QFile::encodeName(dump.Folder.Path()), 0777), 0);

        EXPECT_TRUE(dump.Run()) << dump.Texts(TExportStatus::ToolError);
        EXPECT_EQ(ReadFile(secret / "passwd"), "root's");
        EXPECT_EQ(ReadFileIfAny(dump.Folder / "all.dmp"), "new");
        EXPECT_EQ(QFileInfo(dump.Folder / "all.dmp").ownerId(), 0u);
    }
}

// The utility here is a script that starts other programs and waits for them, as a wrapper of the real one would; one
// of them leaves the script's group and session.
TEST(Utility, NeitherItNorItsParametersOutliveTheProgramWhenThatIsKilled) {
    TDumpExport dump(TExportType::OraExport, Writing("sleep 500 &\nin_group=$!\nsetsid sleep 500 &\n"
                                                     "echo $$ $in_group $! > \"$(dirname \"$0\")/pids\"\nwait\n"));
    const QString pids = dump.Folder / "pids";
    dump.Options<TOraExportOptions>().EnableLogFile = true;
    dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "exp.log";
    const TTempFolder temporary;
    const TTempFolder projectFolder;
    dump.Project.DatabaseConnection.DBName = dump.Database.GetDatabaseName();
    dump.Project.SaveToFile(projectFolder / "project.xml");

    TChildProgram program(ProgramPath("run_project"), {projectFolder / "project.xml"}, {},
                          {"TMPDIR=" + temporary.Path()});
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i)
            QThread::msleep(20);
        return condition();
    };
    ASSERT_TRUE(waitFor([&] { return ReadFileIfAny(pids).endsWith('\n'); }));
    kill(program.Pid(), SIGKILL);
    program.Finish(20000);

    const auto isRunning = [](const QString& pid) {
        const QByteArray status = ReadFileIfAny("/proc/" + pid + "/stat");
        return !status.isEmpty() && !status.contains(") Z ");
    };
    for (const QString& pid : QString::fromUtf8(ReadFile(pids)).simplified().split(u' ')) {
        const bool ended = waitFor([&] { return !isRunning(pid); });
        EXPECT_TRUE(ended) << pid;
        if (!ended)
            kill(pid.toInt(), SIGKILL);
    }
    EXPECT_THAT(temporary.Files(), testing::IsEmpty());
    // The next run removes the folder of the killed one, with the dump and the log that the utility wrote there.
    EXPECT_EQ(RecoverFolders({dump.Folder.Path()}), QStringList());
    EXPECT_EQ(QDir(dump.Folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"my utility", "pids"}));
}

// As the wizard, run_project takes the connection for the Oracle one, whatever type the project names, and says so.
TEST(OraExport, RunsThroughRunProjectOverOracleWhateverConnectionTypeTheProjectNames) {
    // The tests' database is a file, which the run opens in place of the connection.
    const QString notOracle = R"(The element "DatabaseConnection/ConnectionType" holds "%1", which is not "Oracle", )"
                              "the only connection type that can be made. The run opens the database file '%2'.";
    const std::pair<const char*, QString> cases[] = {
        {"<ConnectionType>MySQL</ConnectionType>", notOracle.arg("MySQL")},
        {"<ConnectionType>OLEDB</ConnectionType>", notOracle.arg("OLEDB")},
        {"<ConnectionType>Oracle </ConnectionType>", notOracle.arg("Oracle ")},
        {"", R"(The project names no connection type in the element "DatabaseConnection/ConnectionType", and )"
             R"("Oracle" is the only one that can be made. The run opens the database file '%2'.)"},
    };
    for (const auto& [element, pattern] : cases) {
        SCOPED_TRACE(element);
        TDumpExport dump(TExportType::OraExport, Writing("exit 0"));
        const QString warning = QString(pattern).replace("%2", dump.Database.GetDatabaseName());
        dump.Project.DatabaseConnection.DBName = dump.Database.GetDatabaseName();
        const TTempFolder projectFolder;
        const QString project = projectFolder / "project.xml";
        dump.Project.SaveToFile(project);
        QByteArray text = ReadFile(project);
        ASSERT_TRUE(text.contains("<ConnectionType>Oracle</ConnectionType>"));
        WriteFile(project, text.replace("<ConnectionType>Oracle</ConnectionType>", element));

        const TProgramResult result = RunProgram(ProgramPath("run_project"), {project});
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(QString::fromUtf8(result.Errors), project + ": " + warning + u'\n');
        EXPECT_THAT(result.Output, HasText("Data export process completed successfully!"));
        EXPECT_EQ(dump.Read("all.dmp"), "new");
    }
}

TEST(Utility, NoFailureCountsAsSuccess) {
    TDumpExport dump(TExportType::OraExport, "exit 3");
    EXPECT_FALSE(dump.Run());
    EXPECT_EQ(dump.Summary, "Export finished with errors or warnings.\r\nExit code: 3\r\nExport time: 0msec");

    dump.Options<TOraExportOptions>().UtilityLocation = dump.Folder / "missing";
    EXPECT_FALSE(dump.Run());
    EXPECT_THAT(dump.Texts(TExportStatus::ToolError), HasText("Cannot start"));
    // The exit code is the utility's only where it gave one.
    EXPECT_TRUE(dump.Summary.startsWith("The export failed: the export utility '" + dump.Folder / "missing" +
                                        "' could not be started.\r\n"))
        << dump.Summary.toStdString();
    constexpr const char* kFailed = "The export failed: the export utility could not be run, or it wrote no dump.\r\n";

    TDumpExport silent(TExportType::OraExport, "exit 0");
    EXPECT_FALSE(silent.Run());
    EXPECT_TRUE(silent.Summary.startsWith(kFailed)) << silent.Summary.toStdString();

    // A signal is no exit code of the utility's.
    TDumpExport killed(TExportType::OraExport, "kill -9 $$");
    EXPECT_FALSE(killed.Run());
    EXPECT_EQ(killed.Summary,
              "The export failed: the export utility was ended by signal 9 (Killed).\r\nExport time: 0msec");
}

// The first line of the summary says what failed. The dump and its log are one object: where one of them cannot take
// its place, the other stays as it was too.
TEST(OraExport, SaysWhatFailedAfterTheUtilityRan) {
    // Made by the utility, after the files were checked.
    const QByteArray folderForDump = R"(mkdir -p "$(dirname "$0")/all.dmp/inside"; )";
    const QByteArray folderForLog = R"(mkdir -p "$(dirname "$0")/exp.log/inside"; )";
    const QByteArray pipeForLog = R"(mkfifo "$(dirname "$0")/exp.log"; )";
    const struct {
        const char* Name;
        QByteArray Plant;
        QStringList Earlier;  // the files from before
        QString Failed;       // %1 the dump, %2 the log
        QStringList Named;
    } cases[] = {
        {"a dump that cannot be moved into its place",
         folderForDump,
         {"exp.log"},
         "the dump could not be moved to '%1', and the log '%2' was left as it was",
         {"all.dmp"}},
        {"a dump that cannot be moved into its place, and no log from before",
         folderForDump,
         {},
         "the dump could not be moved to '%1', and so the log was not written to '%2'",
         {"all.dmp"}},
        {"a pipe under the log's name",
         pipeForLog,
         {"all.dmp"},
         "the log could not be written to '%2', and the dump '%1' was left as it was",
         {"exp.log"}},
        {"a pipe under the log's name, and no dump from before",
         pipeForLog,
         {},
         "the log could not be written to '%2', and so the dump was not moved to '%1'",
         {"exp.log"}},
        {"neither",
         folderForDump + folderForLog,
         {},
         "the dump could not be moved to '%1', nor the log written to '%2'",
         {"all.dmp", "exp.log"}},
    };
    for (const auto& [name, plant, earlier, failed, named] : cases) {
        SCOPED_TRACE(name);
        TDumpExport dump(TExportType::OraExport, Writing(plant + "exit 0"));
        dump.Project.DeleteExistingExportFiles = true;
        dump.Options<TOraExportOptions>().EnableLogFile = true;
        dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "exp.log";
        for (const QString& file : earlier)
            WriteFile(dump.Folder / file, "earlier");
        const auto before = ContentOf(dump.Folder);
        EXPECT_FALSE(dump.Run());
        const QString first = "The export failed: " + failed.arg(dump.Folder / "all.dmp", dump.Folder / "exp.log");
        EXPECT_TRUE(dump.Summary.startsWith(first + ".\r\n")) << dump.Summary.toStdString();
        for (const QString& file : named)
            EXPECT_THAT(dump.Texts(TExportStatus::ToolError), HasText(dump.Folder / file));
        EXPECT_TRUE(ContentOf(dump.Folder) == before) << dump.Folder.Files().join(", ");
    }
}

// Both go to their places in one commit: a failing step of it, such as a read of the log that fails, fails the run and
// leaves the dump and the log from before, and a kill at any step leaves both from before or both new once the next run
// has been into the folder.
// A dump with its log, and what the folder holds before and after a run that succeeds.
struct TDumpWithLog : testing::Test {
    TDumpWithLog() {
        dump.Options<TOraExportOptions>().EnableLogFile = true;
        dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "exp.log";
        Restore();
        before = ContentOf(dump.Folder);
        after = before;
        after[QString("all.dmp")] = "new";
        after[QString("exp.log")] = "Export terminated successfully\n";
    }
    void Restore() {
        WriteFile(dump.Folder / "all.dmp", "old");
        WriteFile(dump.Folder / "exp.log", "old log");
    }

    // What the runs of the case leave in the state folder, beside what a case before it in this process left there.
    QStringList RunsLeft() const {
        QStringList left = QDir(runs).entryList(QDir::Files | QDir::Hidden);
        left.removeIf([this](const QString& each) { return earlierRuns.contains(each); });
        return left;
    }

    TDumpExport dump{TExportType::OraExport, Writing("exit 0")};
    std::map<QString, QByteArray> before;
    std::map<QString, QByteArray> after;
    const QString runs = state_folder::Path() + "/runs";
    const QStringList earlierRuns = QDir(runs).entryList(QDir::Files | QDir::Hidden);
};

TEST_F(TDumpWithLog, PutTheirPlacesTogetherOrNeitherWhereAStepFails) {
    const auto reset = qScopeGuard([] { TOutputFile::SetFaultInjector({}); });
    bool logNamed = false;
    bool logUnread = false;
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing));
        std::atomic<int> steps = 0;
        TOutputFile::SetFaultInjector([&] { return ++steps == failing ? EIO : 0; });
        const bool succeeded = dump.Run();
        TOutputFile::SetFaultInjector({});
        EXPECT_THAT(dump.Texts(TExportStatus::ToolError), testing::Not(HasText("wrote no log")));
        EXPECT_TRUE(ContentOf(dump.Folder) == (succeeded ? after : before)) << dump.Folder.Files().join(", ");
        EXPECT_EQ(RunsLeft(), QStringList());
        logNamed |= dump.Summary.startsWith("The export failed: the log could not be written to '" +
                                            dump.Folder / "exp.log" + "', and the dump");
        // The utility's log is read for its copy.
        logUnread |= dump.Texts(TExportStatus::ToolError) == "Cannot read the file that was written for '" +
                                                                 dump.Folder / "exp.log" + "'. " +
                                                                 SysErrorMessage(EIO) + '.';
        Restore();
        if (steps < failing)
            break;
    }
    EXPECT_TRUE(logNamed);
    EXPECT_TRUE(logUnread);
}

// At each step of the commit, and at each check of an identity, which is where the one file has taken its place and the
// other is still to come. Each run is a child's, forked before this process has started any thread of an export.
TEST_F(TDumpWithLog, PutTheirPlacesTogetherOrNeitherWhereARunIsKilled) {
    const std::pair<const char*, std::function<bool(int, const std::function<void()>&)>> killers[] = {
        {"step", [](int step, const std::function<void()>& work) { return KilledAt(step, work); }},
        {"identity check",
         [](int step, const std::function<void()>& work) { return KilledAtIdentityCheck(step, work); }},
    };
    for (const auto& [name, killedAt] : killers) {
        int kills = 0;
        for (int step = 1; killedAt(step, [&] { dump.Run(); }); ++step, ++kills) {
            SCOPED_TRACE(std::string("killed at ") + name + ' ' + std::to_string(step));
            EXPECT_EQ(RecoverFolders({dump.Folder.Path()}), QStringList());
            const auto left = ContentOf(dump.Folder);
            EXPECT_TRUE(left == before || left == after) << dump.Folder.Files().join(", ");
            EXPECT_EQ(RunsLeft(), QStringList());
            Restore();
        }
        EXPECT_GT(kills, 4) << name;
    }
}

// Another user who can rename in the folder, exchanging two names there with each other and back, over and over, until
// Stop. It stops between two exchanges, so that each name then holds what the export left under it.
class TExchanger {
public:
    TExchanger(const QString& folder, const char* one, const char* other) {
        // The child, of a process that may have threads, calls nothing that takes a lock.
        const QByteArray path = QFile::encodeName(folder);
        const passwd* const nobody = getpwnam("nobody");
        const uid_t user = nobody ? nobody->pw_uid : 0;
        const gid_t group = nobody ? nobody->pw_gid : 0;
        const pid_t parent = getpid();
        child_ = fork();
        if (child_ != 0)
            return;
        const int entries = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct sigaction stop {};
        stop.sa_handler = [](int) { stopped = 1; };
        if (entries < 0 || user == 0 || sigaction(SIGTERM, &stop, nullptr) != 0 || setgid(group) != 0 ||
            setuid(user) != 0 || prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(1);
        bool exchanged = false;
        while (stopped == 0) {
            if (renameat2(entries, one, entries, other, RENAME_EXCHANGE) != 0)
                continue;
            exchanged = true;
            while (renameat2(entries, one, entries, other, RENAME_EXCHANGE) != 0 && stopped == 0) {
            }
        }
        _exit(exchanged ? 0 : 2);
    }
    ~TExchanger() { Stop(); }
    TExchanger(const TExchanger&) = delete;
    TExchanger& operator=(const TExchanger&) = delete;

    // Whether it exchanged the names at least once.
    bool Stop() {
        if (child_ <= 0)
            return false;
        int status = 0;
        kill(child_, SIGTERM);
        waitpid(std::exchange(child_, 0), &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static inline volatile sig_atomic_t stopped = 0;
    pid_t child_;
};

// Beside another user who exchanges a file of the user's with the target of an export, or the dump with its log, over
// and over in a folder that they can write: a run puts its file under its name only in the place of the file that it
// found there, or of none, and where it cannot, it fails and says so. The user's file is never lost, and a run that
// says that it succeeded left its files under their names, not under each other's.
TEST(Exchanged, ARunTakesThePlaceOnlyOfTheFileFromBeforeWhateverAnotherUserExchangesWithItsName) {
    if (geteuid() != 0 || !getpwnam("nobody"))
        GTEST_SKIP() << "Only a test run by root, where the user nobody exists, can exchange names as another user.";
    TTestExport csv(TExportType::CSV, "create table A (X); insert into A values (1)");
    csv.AddTable("A");
    TDumpExport dump(TExportType::OraExport, Writing("exit 0"));
    dump.Options<TOraExportOptions>().EnableLogFile = true;
    dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "exp.log";
    ASSERT_TRUE(csv.Run()) << csv.Errors().toStdString();
    const QByteArray made = csv.Read("A.csv");
    const struct {
        const char* Name;
        TTempFolder& Folder;
        std::function<bool()> Run;
        std::function<QString()> Errors;
        std::map<QString, QByteArray> Before;
        std::map<QString, QByteArray> After;
        const char* One;
        const char* Other;
        int Runs;
    } cases[] = {
        {"a CSV file and a file of the user's",
         csv.Folder,
         [&] { return csv.Run(); },
         [&] { return csv.Errors(); },
         {{"A.csv", "earlier"}, {"keep.txt", "precious"}},
         {{"A.csv", made}, {"keep.txt", "precious"}},
         "A.csv",
         "keep.txt",
         40},
        {"a dump and a file of the user's",
         dump.Folder,
         [&] { return dump.Run(); },
         [&] { return dump.Texts(TExportStatus::ToolError); },
         {{"all.dmp", "old"}, {"exp.log", "old log"}, {"keep.txt", "precious"}},
         {{"all.dmp", "new"}, {"exp.log", "Export terminated successfully\n"}, {"keep.txt", "precious"}},
         "all.dmp",
         "keep.txt",
         40},
        {"a dump and its log",
         dump.Folder,
         [&] { return dump.Run(); },
         [&] { return dump.Texts(TExportStatus::ToolError); },
         {{"all.dmp", "old"}, {"exp.log", "old log"}},
         {{"all.dmp", "new"}, {"exp.log", "Export terminated successfully\n"}},
         "all.dmp",
         "exp.log",
         30},
    };
    for (const auto& [name, folder, run, errors, before, after, one, other, runs] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(chmod(QFile::encodeName(folder.Path()), 0777), 0);  // not sticky
        int destroyed = 0;
        int failed = 0;
        // The runs beside which the other user came to exchange the names, which a loaded machine may delay.
        int exchanged = 0;
        for (int each = 0; each < runs; ++each) {
            SCOPED_TRACE("run " + std::to_string(each));
            for (const auto& [file, content] : before)
                WriteFile(folder / file, content);
            const int kept = open(QFile::encodeName(folder / "keep.txt").constData(), O_RDONLY | O_CLOEXEC);
            TExchanger exchanger(folder.Path(), one, other);
            const bool succeeded = run();
            exchanged += exchanger.Stop();
            struct stat status {};
            destroyed += kept >= 0 && fstat(kept, &status) == 0 && status.st_nlink == 0;
            if (kept >= 0)
                close(kept);
            // Each name holds what a run that succeeded made, or else what it held before; one that failed says why.
            std::map<QString, QByteArray> left;
            for (const auto& [file, content] : after)
                left[file] = ReadFileIfAny(folder / file);
            EXPECT_TRUE(left == (succeeded ? after : before)) << folder.Files().join(", ");
            if (!succeeded) {
                failed += 1;
                EXPECT_THAT(errors(), HasText("Cannot write the file '" + folder / one + "'"));
            }
        }
        EXPECT_EQ(destroyed, 0);
        EXPECT_GT(exchanged, runs / 4);
        RecordProperty(std::string("runs that failed, ") + name, failed);
        // Once nobody renames there, the same export goes through.
        for (const auto& [file, content] : before)
            WriteFile(folder / file, content);
        EXPECT_TRUE(run()) << errors().toStdString();
        for (const auto& [file, content] : after)
            EXPECT_EQ(ReadFileIfAny(folder / file), content) << file.toStdString();
    }
}

// A log from before under the name of the log that the utility did not write would be read as this run's. Without the
// delete option, such a log is refused before the utility runs.
TEST(OraExport, SaysThatItWroteNoLogAndOfALogFromBeforeThatItIsDeleted) {
    const struct {
        bool Earlier;
        const char* Warning;  // of the log named after it
    } cases[] = {
        {false, "Warning: The export utility wrote no log '%s'."},
        {true,
         "Warning: The export utility wrote no log, and the file '%s', which was from before this run, has been "
         "deleted."},
    };
    for (const auto& [earlier, warning] : cases) {
        SCOPED_TRACE(warning);
        TDumpExport dump(TExportType::OraExport,
                         R"X(dump=$(sed -n 's/^FILE="\(.*\)"$/\1/p' "${1#*=}"); printf new > "$dump")X");
        dump.Options<TOraExportOptions>().EnableLogFile = true;
        dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "out.log";
        if (earlier)
            WriteFile(dump.Folder / "out.log", "earlier");
        EXPECT_TRUE(dump.Run()) << dump.Texts(TExportStatus::ToolError);
        EXPECT_EQ(dump.Read("all.dmp"), "new");
        EXPECT_EQ(dump.Texts(TExportStatus::ToolError), Format(warning, dump.Folder / "out.log"));
        EXPECT_FALSE(QFile::exists(dump.Folder / "out.log"));
    }
}

TEST(Utility, AbortEndsIt) {
    TDumpExport dump(TExportType::OraExport, "echo $$ >&2; sleep 500");
    dump.OnProgress = [](const TProgressMessage& message, TExportEngine& engine) {
        if (message.Status == TExportStatus::ToolError)
            engine.Abort();
        if (message.Text.endsWith("finished")) {
            EXPECT_EQ(engine.ToolExitCode(), 200);
        }
    };
    EXPECT_FALSE(dump.Run());
    EXPECT_FALSE(QFile::exists("/proc/" + dump.Texts(TExportStatus::ToolError).trimmed()));
}

TEST(CommandLine, OfTheOracleUtilityNamesOnlyWhatDiffersFromItsDefaults) {
    TOraExportOptions options;
    options.UtilityLocation = "exp";
    options.UserName = "u";
    options.UserPassword = "p";
    options.TableNames = {"EMP", "DEPT"};
    options.UseFileSize = options.UseFeedback = true;
    EXPECT_EQ(options.BuildCommandLine(), "exp u/p TABLES=(EMP, DEPT) FEEDBACK=100");

    options.DatabaseName = "db";
    options.Tables = "FIRST";
    options.FileName = "a.dmp";
    options.FileSizeDim = StrToFileDimension("MB");
    options.LogFileName = "a.log";
    options.AsSysDba = options.EnableLogFile = true;
    options.Comapress = options.Rows = options.Indexes = options.Constraints = options.Grants = options.Triggers =
        false;
    EXPECT_EQ(options.BuildCommandLine(),
              R"(exp 'u/p@db AS SYSDBA' TABLES=(FIRST, EMP, DEPT) FILE="a.dmp" FILESIZE=2048MB LOG="a.log" )"
              "COMPRESS=N ROWS=N INDEXES=N CONSTRAINTS=N GRANTS=N TRIGGERS=N");
}

TEST(CommandLine, OfTheMySQLUtilityDependsOnDumpTypeAndServer) {
    TMySQLDumpOptions options;
    options.UtilityLocation = "dump";
    options.TableNames = {"order details"};
    options.ExtractStoredProc = options.SkipTriggers = options.HexBLOB = true;
    const std::tuple<TDumpType, int, const char*> cases[] = {
        {TDumpType::dumpStructureAndData, 0, "--hex-blob"},
        {TDumpType::dumpStructure, 50009, "--no-data -R"},
        {TDumpType::dumpStructure, 50010, "--no-data -R --skip-triggers"},
        {TDumpType::dumpData, 50010, "--no-create-info --hex-blob"},
    };
    for (const auto& [type, version, switches] : cases) {
        options.DumpType = type;
        options.ServerVersion = version;
        EXPECT_EQ(options.BuildCommandLine(),
                  QString(R"(dump --host= --port= --user= --password= --tables "order details" )") + switches);
    }
}

// The utility's own folder goes with the names that the run gave it; one that cannot be deleted, such as one where the
// utility left a file of its own, is named.
TEST(OraExport, NamesItsOwnFolderWhereThatCannotBeDeleted) {
    TDumpExport dump(TExportType::OraExport, Writing(R"(printf left > "$(dirname "$dump")/scratch")"));
    ASSERT_TRUE(dump.Run()) << dump.Texts(TExportStatus::ToolError);
    EXPECT_EQ(dump.Read("all.dmp"), "new");
    const QStringList left = QDir(dump.Folder.Path()).entryList({".trallex-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_THAT(dump.Texts(TExportStatus::ToolError),
                HasText("Warning: The hidden folder '" + dump.Folder / left.front() + "', in which '" +
                        dump.Folder / "all.dmp" + "' was written, was left, because it cannot be deleted. "));
}

// Each call that makes, changes, identifies or looks at a file, or writes, or sets how a descriptor reads, failing in
// turn: the run ends, whatever it says names what failed, and what it says of a run that ends well is a warning.
TEST(Utility, SaysWhatFailedWhereACallFails) {
    bool parametersNamed = false;
    for (const TFailingCalls calls : {kFileCalls, kLookCalls, kFlagCalls}) {
        SCOPED_TRACE("calls of kind " + std::to_string(int(calls)));
        for (int call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " failed");
            for (const QString& each : FilesOfOtherRuns())
                QFile::remove(state_folder::Path() + "/runs/" + each);
            TDumpExport dump(TExportType::OraExport, Writing("exit 0"));
            dump.Options<TOraExportOptions>().EnableLogFile = true;
            dump.Options<TOraExportOptions>().LogFileName = dump.Folder / "exp.log";
            const std::optional<QStringList> said = SaidFailingCallAt(
                call,
                [&] {
                    alarm(30);  // a run that waits for ever ends the child by the signal
                    QStringList texts;
                    try {
                        texts << (dump.Run() ? "succeeded" : "failed") << dump.Summary.section("\r\n", 0, 0);
                    } catch (const std::exception& error) {
                        return QStringList{"refused", {}, MessageOf(error)};
                    }
                    for (const TProgressMessage& message : dump.Messages) {
                        if (message.Status == TExportStatus::ToolError)
                            texts << TrimRightBlanks(message.Text);
                    }
                    return texts;
                },
                calls);
            if (!said)
                break;
            for (const QString& text : said->mid(2)) {
                EXPECT_THAT(text, HasText("'")) << "names nothing";
                if (said->front() == "succeeded") {
                    EXPECT_TRUE(text.startsWith("Warning: ")) << text.toStdString();
                }
            }
            const QString utility = dump.Folder / "my utility";
            parametersNamed |=
                said->contains("Cannot start '" + utility + "': its parameters cannot be written. " +
                               SysErrorMessage(EIO) + '.') &&
                said->at(1) == "The export failed: the export utility '" + utility + "' could not be started.";
        }
    }
    EXPECT_TRUE(parametersNamed);
}

}  // namespace
