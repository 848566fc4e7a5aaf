// What another user of the machine can make of the hidden files of an export in a folder that they can write, and how
// an export names what fails in them. The tests that play the other user do so as nobody and need root.

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "tests/support/TestExport.h"
#include "writers/flat/CSVWriterProperties.h"

namespace {

const uid_t kNobody = 65534;

#define SKIP_UNLESS_ROOT() \
    if (geteuid() != 0)    \
    GTEST_SKIP() << "Only a test run by root can act as another user (nobody) beside the export."

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

qulonglong Inode(const QString& fileName) {
    struct stat file {};
    EXPECT_EQ(stat(Native(fileName), &file), 0) << fileName;
    return file.st_ino;
}

// Does the work as the user nobody, in a child that takes that user's place. Whether the work succeeded.
bool AsNobody(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0)
        _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 && work() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child as nobody that does its work, says so, and then keeps what it holds until it is let go.
class TNobodyHolding : public THoldingChild {
public:
    explicit TNobodyHolding(const std::function<bool()>& work)
        : THoldingChild([&] { return char(setgid(kNobody) == 0 && setuid(kNobody) == 0 && work() ? 1 : 0); }) {}

    bool Ready() { return Said() == 1; }
};

// The hex digits of a text, for an SQL literal.
QString Hex(const QByteArray& text) {
    return QString::fromLatin1(text.toHex());
}

// A shared temporary folder: "tmp", a folder that every user may write, holds the export folder "out", which the user
// nobody made; beside "tmp" lies "etc/shadow", a file of root that nobody cannot read.
struct TSharedTmp {
    explicit TSharedTmp(TTestExport& run) : Run(run) {
        EXPECT_EQ(chmod(Native(run.Folder.Path()), 0755), 0);
        for (const char* folder : {"tmp", "etc"})
            EXPECT_EQ(mkdir(Native(run.Folder / folder), 0755), 0);
        EXPECT_EQ(chmod(Native(run.Folder / "tmp"), 01777), 0);
        WriteFile(run.Folder / "etc/shadow", "root's secret");
        EXPECT_EQ(chmod(Native(run.Folder / "etc/shadow"), 0640), 0);
        EXPECT_TRUE(AsNobody([&] { return mkdir(Native(Out()), 0755) == 0; }));
        run.Project.ExportDir = Out();
    }

    QString Out() const { return Run.Folder / "tmp/out"; }

    TTestExport& Run;
};

// A file that the export wrote from its data, renamed by another user into the name of a journal, is no journal.
TEST(ForgedJournal, WrittenByTheExportFromItsDataAndRenamedByAnotherUserIsLeftAloneWithAWarning) {
    SKIP_UNLESS_ROOT();
    const QString journalName = ".trallex-0000000000abd-j.journal";
    const struct {
        const char* Name;
        TExportType Type;
        QString Header;
        QString Check;  // a last line, where the journal needs one
    } cases[] = {
        {"the content of a BLOB", TExportType::Blob, "trallex commit 2", {}},
        {"the content of a BLOB, in the form of this version", TExportType::Blob, "trallex commit 3",
         "check " + QString(64, u'0') + "\n"},
        {"a CSV file whose column has the caption of a journal", TExportType::CSV, "trallex commit 2", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TTestExport run(test.Type, "create table EMPTY (A number)");
        const TSharedTmp shared(run);
        const QString line =
            QString("../../etc/shadow .trallex-0000000000abd-x.part %1 0").arg(Inode(run.Folder / "etc/shadow"));
        QString exported;
        if (test.Type == TExportType::Blob) {
            run.Project.BlobFileTemplate = "{row_index}.bin";
            const QString body = test.Header + "\n" + line + "\nend 1\n" + test.Check;
            run.AddQuery("T", "select 1 as ID, cast(x'" + Hex(body.toUtf8()) + "' as blob) as BODY");
            exported = "1.bin";
        } else {
            auto& options = run.Options<TCSVWriterProperties>();
            options.TextProp = {.WriteCaptions = true, .QuoteText = false};
            options.RowDelimiter = "\n";
            run.AddQuery("T", "select '" + line + "' as \"" + test.Header + "\" union all select 'end 1'");
            exported = "T.csv";
        }
        ASSERT_TRUE(run.Run()) << run.Errors();
        ASSERT_EQ(QFileInfo(shared.Out() + "/" + exported).ownerId(), 0u);
        ASSERT_TRUE(AsNobody([&] {
            return rename(Native(shared.Out() + "/" + exported), Native(shared.Out() + "/" + journalName)) == 0;
        }));

        ASSERT_TRUE(run.Run()) << run.Errors();
        EXPECT_EQ(ReadFile(run.Folder / "etc/shadow"), "root's secret");
        EXPECT_THAT(run.Warnings, testing::ElementsAre(HasText("The hidden file '" + shared.Out() + "/" + journalName +
                                                               "' was left as it is")));
        EXPECT_TRUE(QFileInfo::exists(shared.Out() + "/" + journalName));
        EXPECT_TRUE(QFileInfo::exists(shared.Out() + "/" + exported));
    }
}

// Nor does the copy of an earlier target that such a journal names put another user's file in place of root's.
// Its run is not the one of the test before: the recovery holds the lock of the run it puts right, and a test beside it
// would take that run for one under way.
TEST(ForgedJournal, PutsNoFileOfAnotherUserInPlaceOfOneOfThisUser) {
    SKIP_UNLESS_ROOT();
    TTestExport run(TExportType::Blob, "create table EMPTY (A number)");
    const TSharedTmp shared(run);
    WriteFile(run.Folder / "tmp/victim", "root's file");
    const QString kept = run.Folder / "tmp/.trallex-0000000000abe-j.0.old";
    ASSERT_TRUE(AsNobody([&] {
        const int file = open(Native(kept), O_WRONLY | O_CREAT | O_EXCL, 0666);
        return file >= 0 && write(file, "attacker's", 10) == 10 && fchmod(file, 0666) == 0;
    }));
    run.Project.BlobFileTemplate = "{row_index}.bin";
    const QString body = QString("trallex commit 2\n../victim - 0 %1\nend 1\n").arg(Inode(kept));
    run.AddQuery("T", "select 1 as ID, cast(x'" + Hex(body.toUtf8()) + "' as blob) as BODY");
    ASSERT_TRUE(run.Run()) << run.Errors();
    ASSERT_TRUE(AsNobody([&] {
        return rename(Native(shared.Out() + "/1.bin"), Native(shared.Out() + "/.trallex-0000000000abe-j.journal")) == 0;
    }));

    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(ReadFile(run.Folder / "tmp/victim"), "root's file");
    EXPECT_EQ(QFileInfo(run.Folder / "tmp/victim").ownerId(), 0u);
    EXPECT_EQ(run.Warnings.size(), 1);
}

// A file of the user that another renamed into the name of a journal and holds locked does not hold up the run.
TEST(LockedJournal, HeldByAnotherUserIsLeftAloneWithAWarningAndTheRunEnds) {
    SKIP_UNLESS_ROOT();
    TTestExport run(TExportType::CSV, "create table T (A number); insert into T values (1)");
    ASSERT_EQ(chmod(Native(run.Folder.Path()), 0711), 0);
    const QString shared = run.Folder / "shared";
    ASSERT_EQ(mkdir(Native(shared), 0770), 0);
    ASSERT_EQ(chown(Native(shared), 0, kNobody), 0);
    ASSERT_EQ(chmod(Native(shared), 0770), 0);
    run.Project.ExportDir = shared;
    run.AddTable("T");
    ASSERT_TRUE(run.Run()) << run.Errors();

    const QString journal = shared + "/.trallex-0000000000abg-j.journal";
    TNobodyHolding holder([&] {
        if (rename(Native(shared + "/T.csv"), Native(journal)) != 0)
            return false;
        const int file = open(Native(journal), O_RDONLY);
        return file >= 0 && flock(file, LOCK_EX) == 0;
    });
    ASSERT_TRUE(holder.Ready());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(run.Run()) << run.Errors();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_THAT(run.Warnings, testing::ElementsAre(HasText("The hidden file '" + journal + "' was left as it is")));
    EXPECT_EQ(run.Read("shared/T.csv"), "1\r\n");
    EXPECT_TRUE(holder.LetGo());
}

// What a run remembers is never beside its files, so a file planted there under a name of the run's is no
// concern of it.
TEST(PlantedFile, UnderANameOfARunUnderWayIsLeftAlone) {
    TTestExport run(TExportType::Blob, "create table EMPTY (A number)");
    run.Project.BlobFileTemplate = "../values/{row_index}.dat";
    const QString out = run.Folder / "out";
    ASSERT_EQ(mkdir(Native(out), 01777), 0);
    ASSERT_EQ(chmod(Native(out), 01777), 0);
    ASSERT_EQ(chmod(Native(run.Folder.Path()), 0755), 0);
    run.Project.ExportDir = out;
    run.AddQuery("T", "select 1 as ID, cast('value' as blob) as BODY");
    // The name of this run shows in every hidden file that it makes.
    const QString planted = out + "/" + ExtractFileName(HiddenNameBeside(out + "/x")).left(23) + "notes.folders";
    const auto plant = [&] {
        const int file = open(Native(planted), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return file >= 0 && write(file, "planted\n", 8) == 8;
    };
    if (geteuid() == 0)
        ASSERT_TRUE(AsNobody(plant));
    else
        ASSERT_TRUE(plant()) << "not run by root: this user plants the file";

    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_EQ(run.Read("values/1.dat"), "value");
    EXPECT_EQ(ReadFile(planted), "planted\n");
    EXPECT_EQ(run.Folder.Files(), (QStringList{"out/" + ExtractFileName(planted), "values/1.dat"}));
}

// Whatever write a full disk fails, the error names a file of the object, or of the state folder where it is the
// journal that fails, never a hidden one of the commit.
TEST(FullDisk, NamesTheObjectsFileAndNoHiddenOne) {
    for (const TExportType type : {TExportType::CSV, TExportType::Blob}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, "create table EMPTY (A number)");
        run.Project.BlobFileTemplate = "{field_name}/{row_index}.dat";
        TExportedObjectInfo& query = run.AddQuery("T",
                                                  "select 1 as N, cast('a' as blob) as B union all select 2, "
                                                  "cast('b' as blob)");
        query.UseMultipleFiles = true;
        query.RecordsPerFile = 1;
        WriteFile(run.Folder / "T.csv", "earlier");
        WriteFile(run.Folder / "B/1.dat", "earlier");
        // ExpectEveryFailingWriteToLeaveNoTrace sees that no error names a hidden file.
        run.ExpectEveryFailingWriteToLeaveNoTrace();
    }
}

// Where a run cannot delete a hidden file of its own in a folder of the template, such as a field folder that turned
// read-only after its commit, its record stays until a later run has deleted it, and the files are all earlier or all
// new.
TEST(ReadOnlyFolder, OfTheTemplateKeepsTheRecordOfItsHiddenFilesUntilTheyAreGone) {
    SKIP_UNLESS_ROOT();
    TTestExport run(TExportType::Blob, "create table EMPTY (A number)");
    run.Project.BlobFileTemplate = "{field_name}/{row_index}.dat";
    // Run as nobody, for whom a folder of mode 0555 is read-only: the folders and the database are theirs.
    const TTempFolder home;
    const QString database = run.Database.GetDatabaseName();
    for (const QString& name : QStringList{run.Folder.Path(), home.Path(), ExtractFilePath(database), database})
        ASSERT_EQ(chown(Native(name), kNobody, kNobody), 0) << name;
    const QString values =
        "select N, cast('b%1' || N as blob) as B, cast('c%1' || N as blob) as C from (select 1 "
        "as N union all select 2)";
    const auto setQuery = [&](const QString& sql) {
        run.Project.ExportTables.clear();
        run.AddQuery("M", sql);
    };
    std::map<QString, QByteArray> earlier;
    std::map<QString, QByteArray> later;
    for (const QString field : {"B", "C"}) {
        for (const QString row : {"1", "2"}) {
            earlier[field + "/" + row + ".dat"] = (field.toLower() + "before" + row).toUtf8();
            later[field + "/" + row + ".dat"] = (field.toLower() + "after" + row).toUtf8();
        }
    }
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("read-only from step " + std::to_string(step));
        const bool reached = AsNobody([&] {
            qputenv("HOME", Native(home.Path()));
            setQuery(values.arg("before"));
            if (!run.Run())
                return false;
            int steps = 0;
            TOutputFile::SetFaultInjector([&] {
                if (++steps == step) {
                    for (const char* field : {"B", "C"})
                        chmod(Native(run.Folder / field), 0555);
                }
                return 0;
            });
            setQuery(values.arg("after"));
            run.Run();
            TOutputFile::SetFaultInjector({});
            for (const char* field : {"B", "C"})
                chmod(Native(run.Folder / field), 0755);
            return steps >= step;
        });
        // The next run is another process: a run leaves its own hidden files to the runs after it.
        EXPECT_TRUE(AsNobody([&] {
            qputenv("HOME", Native(home.Path()));
            // A run into the folder that writes nothing there.
            setQuery("select A from NOWHERE");
            return !run.Run() && run.Warnings.isEmpty();
        }));
        std::map<QString, QByteArray> left;
        for (const QString& name : run.Folder.Files())
            left[name] = ReadFile(run.Folder / name);
        if (!reached && left == later)
            break;
        ASSERT_TRUE(reached);
        EXPECT_TRUE(left == earlier || left == later) << run.Folder.Files().join(", ");
    }
    EXPECT_GT(step, 10);
}

// Runs the export in a child, so that one that waits for good fails the test rather than holding it up. Whether it
// succeeded within a minute.
bool RunsToItsEnd(TTestExport& run) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        _exit(run.Run() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every address of the system's socket namespace is free for any user to bind, so the locks of an export are not
// there: another user who binds what were once the names of its file locks, of the files of a BLOB export and of its
// groups of folders holds up nothing.
TEST(Locks, ThatAnotherUserCouldTakeHoldUpNoExport) {
    SKIP_UNLESS_ROOT();
    for (const TExportType type : {TExportType::CSV, TExportType::Blob}) {
        SCOPED_TRACE(GetExportTypeName(type));
        TTestExport run(type, "create table T (ID number, B blob); insert into T values (1, x'01'), (2, x'02')");
        run.Project.BlobFileTemplate = "{field_name}{row_index}.dat";
        run.AddTable("T");
        const QString folder = QFileInfo(run.Folder.Path()).canonicalFilePath();
        QStringList names{folder + "/T.csv", folder + "/B1.dat", folder + "/B2.dat"};
        for (int group = 0; group < 64; ++group)
            names << "export folders " + QString::number(group);
        TNobodyHolding holder([&] {
            for (const QString& name : names) {
                const QByteArray key =
                    "trallex-" + QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
                sockaddr_un address{.sun_family = AF_UNIX};
                std::copy(key.begin(), key.end(), address.sun_path + 1);
                // Another program on the machine may hold the name already, which is as good.
                const int bound = socket(AF_UNIX, SOCK_STREAM, 0);
                if (bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                    errno != EADDRINUSE)
                    return false;
            }
            return true;
        });
        ASSERT_TRUE(holder.Ready());
        EXPECT_TRUE(RunsToItsEnd(run));
        EXPECT_EQ(run.Folder.Files(),
                  (type == TExportType::CSV ? QStringList{"T.csv"} : QStringList{"B1.dat", "B2.dat"}));
        EXPECT_TRUE(holder.LetGo());
    }
}

// The recovery works from this user's own records, and looks at no other user's hidden names: a thousand of them, each
// of another run, in the export folder cost the export nothing, not even a descriptor each.
TEST(HiddenNames, OfOtherUsersInASharedFolderFailNoExport) {
    SKIP_UNLESS_ROOT();
    TTestExport run(TExportType::CSV, "create table T (A number); insert into T values (1)");
    const TSharedTmp shared(run);
    ASSERT_TRUE(AsNobody([&] {
        for (int index = 0; index < 1100; ++index) {
            const QString name = QString(".trallex-%1-aaaaaaaaaaaaa.part").arg(index, 13, 36, QChar(u'z'));
            const int file = open(Native(shared.Out() + u'/' + name), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0 || close(file) != 0)
                return false;
        }
        return true;
    }));
    const TDescriptorLimit few(1024);
    run.AddTable("T");
    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_THAT(run.Warnings, testing::IsEmpty());
    EXPECT_EQ(run.Read("tmp/out/T.csv"), "1\r\n");
    EXPECT_EQ(QDir(shared.Out()).entryList(QDir::Files | QDir::Hidden).size(), 1101);
}

// Nothing in a shared folder is read as a journal, so that none can be forged, put back or made huge there: a file of
// this user under a journal's name, such as an export's file that another renamed, is not even opened.
TEST(HiddenNames, OfAJournalInASharedFolderAreLeftUnopenedWithAWarning) {
    TTestExport run(TExportType::CSV, "create table T (A number); insert into T values (1)");
    run.AddTable("T");
    ASSERT_TRUE(run.Run()) << run.Errors();
    const QString journal = run.Folder / ".trallex-0000000000abh-j.journal";
    ASSERT_EQ(rename(Native(run.Folder / "T.csv"), Native(journal)), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const auto closeWatch = qScopeGuard([&] { close(watch); });
    ASSERT_GE(inotify_add_watch(watch, Native(journal), IN_OPEN | IN_ACCESS), 0);

    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_THAT(run.Warnings,
                testing::ElementsAre(HasText("The hidden file '" + journal +
                                             "' was left as it is: it was written by an earlier version")));
    char events[4096];
    EXPECT_EQ(read(watch, events, sizeof events), -1) << "it was opened";
    EXPECT_EQ(ReadFile(journal), "1\r\n");
}

// Where the state folder cannot be trusted, an export fails before it changes a file, and says what is wrong.
TEST(StateFolder, ThatOthersCanWriteFailsTheExportBeforeItChangesAFile) {
    TTestExport run(TExportType::CSV, "create table T (A number); insert into T values (1)");
    run.AddTable("T");
    WriteFile(run.Folder / "T.csv", "earlier");
    const TTempFolder home;
    ASSERT_EQ(chmod(Native(home.Path()), 0777), 0);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    qputenv("XDG_STATE_HOME", Native(home / "state"));
    try {
        EXPECT_FALSE(run.Run());
    } catch (const std::exception& error) {
        EXPECT_THAT(QString(error.what()), HasText("The folder '" + home.Path() +
                                                   "/state/Quenmoor', where the exports "
                                                   "of this user keep what they must remember, cannot be used: others "
                                                   "can write the folder '" +
                                                   home.Path() + "'"));
    }
    EXPECT_EQ(run.Read("T.csv"), "earlier");
    EXPECT_EQ(run.Folder.Files(), QStringList{"T.csv"});
}

// A copy of a file from before that cannot be deleted once the new files are in place holds the whole of that file:
// the object says so and names it, and the next run deletes it.
TEST(KeptCopy, ThatCannotBeDeletedIsNamedAndGoesWithTheNextRun) {
    SKIP_UNLESS_ROOT();  // only root may make a file immutable
    TTestExport run(TExportType::CSV, "create table EMPTY (A number)");
    const auto setRows = [&](int rows) {
        run.Project.ExportTables.clear();
        TExportedObjectInfo& object = run.AddQuery(
            "T", QString("with recursive S(N) as (select 1 union all select N + 1 from S where N < %1) select N from S")
                     .arg(rows));
        object.UseMultipleFiles = true;
        object.RecordsPerFile = 2;
    };
    // The last step of the commit is the one after which it holds; the copies are made immutable there.
    int steps = 0;
    TOutputFile::SetFaultInjector([&] { return ++steps, 0; });
    setRows(5);
    ASSERT_TRUE(run.Run()) << run.Errors();
    steps = 0;
    setRows(1);
    ASSERT_TRUE(run.Run()) << run.Errors();
    const int last = steps;
    setRows(5);
    ASSERT_TRUE(run.Run()) << run.Errors();
    QStringList made;
    steps = 0;
    TOutputFile::SetFaultInjector([&] {
        if (++steps != last)
            return 0;
        for (const QString& name : QDir(run.Folder.Path()).entryList({".trallex-*.old"}, QDir::Files | QDir::Hidden)) {
            const int file = open(Native(run.Folder / name), O_RDONLY);
            int flags = FS_IMMUTABLE_FL;
            if (file >= 0 && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0)
                made << name;
            close(file);
        }
        return 0;
    });
    const auto reset = qScopeGuard([&] {
        TOutputFile::SetFaultInjector({});
        for (const QString& name : made) {
            const int file = open(Native(run.Folder / name), O_RDONLY);
            int flags = 0;
            ioctl(file, FS_IOC_SETFLAGS, &flags);
            close(file);
        }
    });
    setRows(1);
    ASSERT_TRUE(run.Run()) << run.Errors();
    TOutputFile::SetFaultInjector({});
    ASSERT_FALSE(made.isEmpty()) << "no copy was kept";
    QString told;
    for (const TProgressMessage& message : run.Messages) {
        if (message.Status == TExportStatus::Completed)
            told = message.Text;
    }
    for (const QString& name : made)
        EXPECT_THAT(told, HasText("The hidden file '" + run.Folder / name + "', a copy of what '"));
    EXPECT_EQ(run.Read("T.csv"), "1\r\n");
    for (const QString& name : made) {
        const int file = open(Native(run.Folder / name), O_RDONLY);
        int flags = 0;
        EXPECT_EQ(ioctl(file, FS_IOC_SETFLAGS, &flags), 0);
        close(file);
    }

    ASSERT_TRUE(run.Run()) << run.Errors();
    EXPECT_THAT(run.Warnings, testing::IsEmpty());
    EXPECT_EQ(run.Folder.Files(), QStringList{"T.csv"});
}

// A handle that cannot be read once makes no file another: whichever read fails, the object fails and its files are
// all earlier, or it succeeds and names each hidden file that it left, which the next run deletes. A run that ended
// with nothing left leaves no record.
TEST(KeptCopy, ThatCannotBeIdentifiedIsNamedOrTheObjectFails) {
    TTestExport run(TExportType::CSV, "create table EMPTY (A number)");
    const auto setRows = [&](int rows, int factor) {
        run.Project.ExportTables.clear();
        TExportedObjectInfo& object = run.AddQuery(
            "T", QString("with recursive S(N) as (select 1 union all select N + 1 from S where N < %1) select N * %2 "
                         "from S")
                     .arg(rows)
                     .arg(factor));
        object.UseMultipleFiles = true;
        object.RecordsPerFile = 2;
    };
    const QString runs = state_folder::Path() + "/runs";
    const auto hidden = [&] {
        return QDir(run.Folder.Path()).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden);
    };
    setRows(24, 1);
    ASSERT_TRUE(run.Run()) << run.Errors();
    const auto earlier = ContentOf(run.Folder);
    setRows(10, 7);
    ASSERT_TRUE(run.Run()) << run.Errors();
    const auto later = ContentOf(run.Folder);
    EXPECT_EQ(QDir(runs).entryList(QDir::Files | QDir::Hidden), QStringList());
    int fault = 1;
    for (;; ++fault) {
        SCOPED_TRACE("the read " + std::to_string(fault) + " fails");
        setRows(24, 1);
        ASSERT_TRUE(run.Run()) << run.Errors();
        std::atomic<int> reads = 0;
        SetIdentityFaultInjector([&] { return ++reads == fault ? EIO : 0; });
        setRows(10, 7);
        const bool succeeded = run.Run();
        SetIdentityFaultInjector({});
        if (reads < fault)
            break;
        QString told;
        for (const TProgressMessage& message : run.Messages)
            told += message.Text + u'\n';
        if (succeeded) {
            for (const QString& name : hidden())
                EXPECT_THAT(told, HasText("The hidden file '" + run.Folder / name + "'"));
        } else {
            EXPECT_THAT(told, HasText("Input/output error"));
            // What failed is said, and of what: the folder is no file, and the parts past the fifth go.
            EXPECT_THAT(told, testing::Not(HasText("Cannot write the file '" + run.Folder.Path() + "'")));
            for (int part = 6; part <= 12; ++part) {
                EXPECT_THAT(told, testing::Not(
                                      HasText(Format("Cannot write the file '%s/T_%d.csv'", run.Folder.Path(), part))));
            }
            const auto now = ContentOf(run.Folder);
            EXPECT_TRUE(now == earlier) << run.Folder.Files().join(", ");
        }
        ASSERT_TRUE(run.Run()) << run.Errors();
        EXPECT_THAT(run.Warnings, testing::IsEmpty());
        EXPECT_TRUE(ContentOf(run.Folder) == later) << run.Folder.Files().join(", ");
    }
    EXPECT_GT(fault, 20);
}

}  // namespace
