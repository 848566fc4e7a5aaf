#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/PrivateFolder.h"
#include "platform/system/StateFolder.h"
#include "platform/system/SystemFunx.h"
#include "tests/support/TestSupport.h"

namespace {

const uid_t kNobody = 65534;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

// The export folder "out" in the folder, which the group of nobody may write.
QString GroupFolder(const TTempFolder& folder) {
    const QString out = folder / "out";
    EXPECT_EQ(chmod(Native(folder.Path()), 0755), 0);
    EXPECT_EQ(mkdir(Native(out), 0775), 0);
    if (geteuid() == 0) {
        EXPECT_EQ(chown(Native(out), 0, kNobody), 0);
    }
    EXPECT_EQ(chmod(Native(out), 02775), 0);
    return out;
}

void CommitThree(const TTempFolder& folder) {
    CommitThree(folder.Path());
}

// Whether a commit of the three into the folder, which holds "a" and "c" before it, was killed at that step; false once
// the commit has fewer steps.
bool CommitThreeKilledAt(int step, const TTempFolder& folder) {
    WriteFile(folder / "a", "a");
    WriteFile(folder / "c", "c");
    return KilledAt(step, [&] { CommitThree(folder); });
}

TEST(FileCommit, TheFilesOfARunThatStillGoesStay) {
    const TTempFolder folder;
    // Let go, the child ends as if killed: the file stays under its hidden name.
    std::optional<TOutputFile> file;
    THoldingChild child([&] {
        file.emplace(folder / "file");
        file->Write("half");
        file->Flush();
        return char(1);
    });
    ASSERT_EQ(child.Said(), 1);
    RecoverFolders({folder.Path()});
    EXPECT_EQ(folder.Files().size(), 1);
    child.LetGo();
    RecoverFolders({folder.Path()});
    EXPECT_EQ(folder.Files(), QStringList());
}

// A file is known by what the file system gives no other: a file that took the name of one that a killed run made,
// kept or was to put back, even with its inode number, which the file system gives again at once, is not the run's.
// Where the file system gives neither a handle nor a birth time, the inode number alone knows no file: what stands
// under such a name is left, with a warning.
TEST(FileCommit, TheNextRunTouchesNoFileUnderTheNameOfOneThatAKilledRunRecordedThatIsNotThatFile) {
    for (const bool proofs : {true, false}) {
        SCOPED_TRACE(proofs ? "with handles" : "with neither handles nor birth times");
        if (!proofs)
            SetIdentityFaultInjector([] { return EOPNOTSUPP; });
        int reused = 0;
        int step = 1;
        for (;; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            const TTempFolder folder;
            if (!CommitThreeKilledAt(step, folder))
                break;
            // Each file, hidden or not, taken away and another put under its name.
            int reusedHere = 0;
            int reusedHidden = 0;
            for (const QString& name : folder.Files()) {
                struct stat before {};
                ASSERT_EQ(lstat(Native(folder / name), &before), 0);
                const QByteArray content = ReadFile(folder / name);
                ASSERT_EQ(unlink(Native(folder / name)), 0);
                WriteFile(folder / name, content);
                struct stat after {};
                ASSERT_EQ(lstat(Native(folder / name), &after), 0);
                reusedHere += after.st_ino == before.st_ino;
                // Every hidden file is named in the record or the journal before it has its name.
                reusedHidden += after.st_ino == before.st_ino && name.startsWith(".trallex-");
            }
            reused += reusedHere;
            const auto planted = ContentOf(folder);
            const QStringList warnings = RecoverFolders({folder.Path()});
            EXPECT_TRUE(ContentOf(folder) == planted) << folder.Files().join(", ");
            if (proofs) {
                EXPECT_EQ(warnings, QStringList());
            } else if (reusedHidden > 0) {
                EXPECT_THAT(warnings.join(u'\n'), HasText("neither a handle that holds nor a birth time"));
            }
        }
        SetIdentityFaultInjector({});
        EXPECT_GT(step, 6);
        RecordProperty(proofs ? "inode numbers given again" : "inode numbers given again without proofs", reused);
    }
}

// A journal that was deleted after a kill leaves what its commit changed unknown: the next run keeps the record and
// every file of the run, and says which journal is missing, until the user has seen to them.
TEST(FileCommit, AJournalDeletedAfterAKillKeepsTheRecordAndTheFilesWithAWarning) {
    const QString runs = state_folder::Path() + "/runs";
    const auto journals = [&] { return QDir(runs).entryList({"*.journal", "*.done"}, QDir::Files | QDir::Hidden); };
    int missed = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const TTempFolder folder;
        if (!CommitThreeKilledAt(step, folder))
            break;
        const QStringList deleted = journals();
        if (deleted.isEmpty()) {
            RecoverFolders({folder.Path()});
            continue;
        }
        for (const QString& journal : deleted)
            ASSERT_TRUE(QFile::remove(runs + u'/' + journal));
        const auto left = ContentOf(folder);
        const QStringList warnings = RecoverFolders({folder.Path()});
        if (warnings.isEmpty()) {
            // Killed before the record named the journal, and so before any target changed.
            EXPECT_EQ(folder.Files(), (QStringList{"a", "c"}));
            continue;
        }
        ++missed;
        EXPECT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_THAT(warnings.join(u'\n'), HasText("The journal '" + runs + u'/' + deleted.front().section(u'.', 0, 0)));
        EXPECT_THAT(warnings.join(u'\n'), HasText("is missing"));
        EXPECT_TRUE(ContentOf(folder) == left) << folder.Files().join(", ");
        // The record stays, and with it the warning, until the user deletes it.
        EXPECT_EQ(RecoverFolders({folder.Path()}).size(), 1);
        ASSERT_TRUE(QFile::remove(runs + u'/' + deleted.front().left(13) + ".run"));
    }
    EXPECT_GT(missed, 3);
}

// After a kill at each step of a commit, the user deletes the record: the next run deletes the journals without it,
// and names, before they go, every file that they name that may be mixed and every hidden file of theirs that is still
// there.
TEST(FileCommit, AJournalWhoseRecordWasDeletedNamesWhatItLeavesAsItGoes) {
    const QString runs = state_folder::Path() + "/runs/";
    int named = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const TTempFolder folder;
        if (!CommitThreeKilledAt(step, folder))
            break;
        const QStringList journals = QDir(runs).entryList({"*.journal", "*.done"}, QDir::Files | QDir::Hidden);
        for (const QString& record : QDir(runs).entryList({"*.run"}, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(runs + record));
        const QString warnings = RecoverFolders({folder.Path()}).join(u'\n');
        // Those that only the record named are the user's to see to.
        for (const QString& hidden : journals.isEmpty()
                                         ? QStringList()
                                         : QDir(folder.Path()).entryList({".trallex-*"}, QDir::Files | QDir::Hidden)) {
            ++named;
            EXPECT_THAT(warnings, HasText("'" + folder / hidden + "'"));
        }
        if (!journals.filter(".journal").isEmpty()) {
            EXPECT_THAT(warnings, testing::AllOf(HasText("'" + folder / "a" + "'"), HasText("'" + folder / "c" + "'")));
        }
        for (const QString& journal : journals)
            EXPECT_THAT(warnings, HasText(runs + journal));
        EXPECT_EQ(QDir(runs).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
    }
    EXPECT_GT(named, 5);
}

// The files of a commit of the three are all earlier, or all new.
void ExpectEarlierOrNew(const TTempFolder& folder) {
    using TContent = std::map<QString, QByteArray>;
    const TContent content = ContentOf(folder);
    EXPECT_TRUE(content == (TContent{{"a", "a"}, {"c", "c"}}) || content == (TContent{{"a", "new a"}, {"b", "new b"}}))
        << folder.Files().join(", ");
}

// Whatever write, rename or deletion of its record or of a journal fails, a run that leaves something of its own in
// the state folder says so, naming it, and the next run puts it right without a word: it finds the files all earlier or
// all new, and leaves nothing of that run. So does a run that puts a killed one right.
TEST(FileCommit, ARunThatCannotWriteItsOwnRecordSaysSoAndTheNextFindsNothingToWarnOf) {
    const QString runs = state_folder::Path() + "/runs/";
    int told = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("the commit's step " + std::to_string(step) + " failed");
        const TTempFolder folder;
        const TTempFolder said;
        WriteFile(folder / "a", "a");
        WriteFile(folder / "c", "c");
        const bool failed = FailedAtRecordStep(step, [&] {
            QStringList messages;
            try {
                CommitThree(folder);
            } catch (const EFileError& error) {
                messages << error.Message();
            }
            messages << TakeCommitWarnings() << EndRun();
            WriteFile(said / "messages", messages.join(u'\n').toUtf8());
        });
        if (!failed)
            break;
        if (!FilesOfOtherRuns().isEmpty()) {
            EXPECT_THAT(ReadFile(said / "messages"), HasText(runs.toUtf8())) << FilesOfOtherRuns().join(", ");
            ++told;
        }
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
        ExpectEarlierOrNew(folder);
    }
    EXPECT_GT(told, 2);

    told = 0;
    bool killed = true;
    for (int kill = 1; killed; ++kill) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(kill) + ", and the recovery's step " +
                         std::to_string(step) + " failed");
            const TTempFolder folder;
            if (!(killed = CommitThreeKilledAt(kill, folder)))
                break;
            int calls = 0;
            SetRecordFaultInjector([&] { return ++calls == step ? EIO : 0; });
            const QStringList warnings = RecoverFolders({folder.Path()});
            SetRecordFaultInjector({});
            if (!FilesOfOtherRuns().isEmpty()) {
                EXPECT_THAT(warnings.join(u'\n'), HasText(runs)) << FilesOfOtherRuns().join(", ");
                ++told;
            }
            EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
            EXPECT_EQ(FilesOfOtherRuns(), QStringList());
            ExpectEarlierOrNew(folder);
            if (calls < step)
                break;
        }
    }
    EXPECT_GT(told, 3);
}

// A record of a folder that was moved away for good is told of once a run, naming the folder and what ends it; once
// the user deletes the record that it names, no run looks for the folder again, and nothing of that run is left.
TEST(FileCommit, AFolderMovedAwayForGoodIsToldOfOnceARunUntilTheRecordThatItNamesIsDeleted) {
    int told = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const TTempFolder folder;
        const QString out = folder / "out";
        ASSERT_EQ(mkdir(Native(out), 0755), 0);
        WriteFile(out + "/a", "a");
        WriteFile(out + "/c", "c");
        // Of a child that ended without being killed.
        ASSERT_EQ(RecoverFolders({}), QStringList());
        if (!KilledAt(step, [&] { CommitThree(out); }))
            break;
        ASSERT_EQ(rename(Native(out), Native(folder / "away")), 0);
        const QStringList records = FilesOfOtherRuns().filter(QRegularExpression(R"(\.run$)"));
        QStringList warnings = RecoverFolders({folder.Path()});
        if (warnings.isEmpty()) {
            EXPECT_EQ(FilesOfOtherRuns(), QStringList());
            continue;
        }
        ++told;
        ASSERT_EQ(records.size(), 1);
        const QString record = state_folder::Path() + "/runs/" + records.front();
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
            EXPECT_THAT(warnings.front(), HasText("'" + out + "'"));
            EXPECT_THAT(warnings.front(), HasText("until the folder is back under its name"));
            EXPECT_THAT(warnings.front(), HasText("then delete the record '" + record + "'"));
            warnings = RecoverFolders({folder.Path()});
        }
        ASSERT_TRUE(QFile::remove(record));
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    }
    EXPECT_GT(told, 3);
}

// The run that puts a killed one right may be killed too, at any of its steps: the run after it finds the object all
// earlier or all new, with nothing to warn of and no record left.
TEST(FileCommit, ARunKilledAsItPutsRightWhatAKilledOneLeftLeavesTheNextNothingToWarnOf) {
    const QString runs = state_folder::Path() + "/runs";
    const std::map<QString, QByteArray> earlier{{"a", "a"}, {"c", "c"}};
    const std::map<QString, QByteArray> made{{"a", "new a"}, {"b", "new b"}};
    int killedTwice = 0;
    bool killed = true;
    for (int step = 1; killed; ++step) {
        for (int again = 1;; ++again) {
            SCOPED_TRACE("killed at step " + std::to_string(step) + ", and again at step " + std::to_string(again));
            const TTempFolder folder;
            if (!(killed = CommitThreeKilledAt(step, folder)))
                break;
            const bool killedAgain = KilledAt(again, [&] { RecoverFolders({folder.Path()}); });
            EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
            const auto content = ContentOf(folder);
            EXPECT_TRUE(content == earlier || content == made) << folder.Files().join(", ");
            const QStringList left = QDir(runs)
                                         .entryList(QDir::Files | QDir::Hidden)
                                         .filter(QRegularExpression(
                                             "^(?!" + QRegularExpression::escape(hidden_files::ThisRunId()) + "[.-])"));
            EXPECT_EQ(left, QStringList());
            if (!killedAgain)
                break;
            ++killedTwice;
        }
    }
    EXPECT_GT(killedTwice, 3);
}

// The folder of a dump utility is the run's only as the folder that it made, with the file that it named there, and it
// goes so under whatever name another user who can rename in the folder moved it to, with a warning that names both.
TEST(FileCommit, AFolderOfTheRunsOwnGoesWithTheNamesThatItMadeThereAndNoOtherFolderUnderItsName) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "another folder of this user put under its name" : "as it was left");
        const TTempFolder folder;
        const QString out = GroupFolder(folder);
        ASSERT_TRUE(KilledAt(0, [&] {
            const TPrivateFolder own(out + "/dump.dmp");
            const int file = openat(own.Descriptor(), "dump.dmp", O_WRONLY | O_CREAT, 0600);
            (void)!write(file, "half", 4);
            raise(SIGKILL);
        }));
        const QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_EQ(left.size(), 1);
        const QString hidden = out + u'/' + left.front();
        QStringList expected;
        if (swapped) {
            // A folder of this user's that another user cannot even list.
            ASSERT_EQ(mkdir(Native(out + "/private"), 0700), 0);
            WriteFile(out + "/private/a.txt", "a");
            WriteFile(out + "/private/dump.dmp", "b");
            AsAnotherUser([&] {
                return rename(Native(hidden), Native(out + "/moved")) == 0 &&
                       rename(Native(out + "/private"), Native(hidden)) == 0;
            });
            expected = {"out/" + left.front() + "/a.txt", "out/" + left.front() + "/dump.dmp"};
        }
        const QString warnings = RecoverFolders({out}).join(u'\n');
        if (swapped)
            EXPECT_THAT(warnings, HasText("was found as '" + out + "/moved'"));
        else
            EXPECT_EQ(warnings, QString());
        EXPECT_EQ(folder.Files(), expected);
    }
}

// What a run remembers of a commit goes once the next run has put right what it left, and so does its record.
TEST(FileCommit, TheNextRunLeavesNoJournalNorRecordOfAnEndedRun) {
    const TTempFolder folder;
    WriteFile(folder / "a", "a");
    WriteFile(folder / "c", "c");
    const QString runs = state_folder::Path() + "/runs";
    for (int step = 1; KilledAt(step, [&] { CommitThree(folder); }); ++step) {
        RecoverFolders({folder.Path()});
        const QStringList left = QDir(runs).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty() || (left.size() == 1 && left.front().endsWith(".run"))) << left.join(", ");
    }
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a", "b"}));
}

// The state folder deleted after a run, which kept its record where it left something: whether the folder is made
// again where it was or lies elsewhere now, the next run keeps its record there, commits and ends with nothing to warn
// of.
TEST(FileCommit, ARunAfterTheStateFolderWasDeletedStartsARecordInTheOneMadeAgain) {
    for (const bool leaves : {false, true}) {
        for (const char* next : {"state", "elsewhere"}) {
            SCOPED_TRACE(std::string(leaves ? "something left, " : "nothing left, ") + next);
            const TTempFolder folder;
            WriteFile(folder / "a", "a");
            WriteFile(folder / "c", "c");
            ASSERT_EQ(mkdir(Native(folder / "kept"), 0755), 0);
            THoldingChild child([&] {
                qputenv("XDG_STATE_HOME", Native(folder / "state"));
                QStringList messages;
                try {
                    const auto kept = TOpenFolder::Open(folder / "kept");
                    const QByteArray left = Native(hidden_files::kPrefix + hidden_files::ThisRunId() + "-left");
                    close(hidden_files::MakeHiddenFile(*kept, left, 0600));
                    if (!leaves)
                        hidden_files::NoteGone(*kept, left);
                    messages << EndRun();
                    QDir(folder / "state").removeRecursively();
                    qputenv("XDG_STATE_HOME", Native(folder / next));
                    CommitThree(folder);
                    // What the first run left goes in this one.
                    hidden_files::NoteGone(*kept, left);
                    messages << TakeCommitWarnings() << EndRun();
                } catch (const EFileError& error) {
                    messages << error.Message();
                }
                WriteFile(folder / "messages", messages.join(u'\n').toUtf8());
                return char(1);
            });
            ASSERT_EQ(child.Said(), 1);
            EXPECT_EQ(ReadFile(folder / "messages"), "");
            EXPECT_TRUE(QFileInfo::exists(folder / "b"));
            const QDir runs(folder / next + "/Quenmoor/runs");
            EXPECT_TRUE(runs.exists());
            EXPECT_EQ(runs.entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

// A run that cannot reach the folder of a killed commit, gone or another under its name, changes nothing there and
// keeps the journal; once the folder is back, the next run puts the object right and its hidden files go.
TEST(FileCommit, AFolderMovedAwayAfterAKillIsPutRightOnceItIsBack) {
    const QString runs = state_folder::Path() + "/runs";
    const auto journals = [&] { return QDir(runs).entryList({"*.journal", "*.done"}, QDir::Files | QDir::Hidden); };
    for (const bool another : {false, true}) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE(std::string(another ? "another folder put in its place" : "moved away") + ", killed at step " +
                         std::to_string(step));
            const TTempFolder folder;
            ASSERT_EQ(chmod(Native(folder.Path()), 01777), 0);
            const QString out = folder / "out";
            ASSERT_EQ(mkdir(Native(out), 0755), 0);
            if (geteuid() == 0) {
                ASSERT_EQ(chown(Native(out), kNobody, kNobody), 0);
            }
            WriteFile(out + "/a", "a");
            WriteFile(out + "/c", "c");
            if (!KilledAt(step, [&] { CommitThree(out); }))
                break;
            const bool journaled = !journals().isEmpty();
            // Its owner moves the folder away, as nobody where the test can act as another user.
            const auto move = [&](const QString& from, const QString& to, bool make) {
                return rename(Native(from), Native(to)) == 0 && (!make || mkdir(Native(from), 0755) == 0);
            };
            const auto asOwner = [&](const QString& from, const QString& to, bool make) {
                if (geteuid() != 0)
                    return move(from, to, make);
                const pid_t child = fork();
                if (child == 0)
                    _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 && move(from, to, make) ? 0 : 1);
                int status = 0;
                waitpid(child, &status, 0);
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            };
            ASSERT_TRUE(asOwner(out, folder / "away", another));
            const auto left = ContentOf(folder);
            const QStringList warnings = RecoverFolders({folder.Path()});
            EXPECT_TRUE(ContentOf(folder) == left) << folder.Files().join(", ");
            if (journaled) {
                EXPECT_EQ(warnings.size(), 1) << warnings.join("\n").toStdString();
                EXPECT_TRUE(warnings.join("").contains("'" + out + "'")) << warnings.join("\n").toStdString();
                EXPECT_FALSE(journals().isEmpty());
            }
            if (another) {
                ASSERT_EQ(rmdir(Native(out)), 0);
            }
            ASSERT_TRUE(asOwner(folder / "away", out, false));
            EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
            const auto now = ContentOf(folder);
            using TContent = std::map<QString, QByteArray>;
            EXPECT_TRUE(now == (TContent{{"out/a", "a"}, {"out/c", "c"}}) ||
                        now == (TContent{{"out/a", "new a"}, {"out/b", "new b"}}))
                << folder.Files().join(", ");
            EXPECT_TRUE(journals().isEmpty()) << journals().join(", ");
        }
    }
}

// A run that put its files in place or deleted them leaves nothing that needs their folder: one that was deleted
// since is not looked for.
TEST(FileCommit, TheFolderOfARunThatEndedWellIsNotLookedForOnceItIsDeleted) {
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> cases = {
        {"one file", [](const QString& out) { TOutputFile(out + "/a").Commit(); }},
        {"a commit of three", [](const QString& out) { CommitThree(out); }},
        {"a file given up", [](const QString& out) { TOutputFile(out + "/a").Write("half"); }},
        {"a dump utility's folder", [](const QString& out) { const TPrivateFolder own(out + "/dump.dmp"); }},
    };
    for (const auto& [name, work] : cases) {
        SCOPED_TRACE(name);
        const TTempFolder folder;
        const QString out = folder / "out";
        ASSERT_EQ(mkdir(Native(out), 0755), 0);
        WriteFile(out + "/c", "c");
        ASSERT_TRUE(KilledAt(0, [&] { work(out); }));
        ASSERT_TRUE(QDir(out).removeRecursively());
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
    }
}

// The names under which the journal of the commit under way keeps the earlier targets, in the order of its files.
QStringList KeptNamesOfTheCommitUnderWay() {
    const QString runs = state_folder::Path() + "/runs";
    for (const QString& journal : QDir(runs).entryList({"*.journal"}, QDir::Files | QDir::Hidden)) {
        QStringList names;
        const QList<QByteArray> lines = ReadFile(runs + u'/' + journal).split('\n');
        for (qsizetype line = 1; line < lines.size(); ++line) {
            // The name of the copy is the last but one word.
            if (const QList<QByteArray> fields = lines[line].split(' '); fields.size() > 2)
                names << QFile::decodeName(QByteArray::fromPercentEncoding(fields[fields.size() - 2]));
        }
        return names;
    }
    return {};
}

// Another user who can write the folder takes the name under which the commit is to keep a target, just before it
// does, each time it draws one: a file for "a", whose target is replaced, and for "b", which has none, and a folder for
// "c", whose target goes. The commit keeps its copies under other names and leaves theirs as they are, whether it
// holds, fails at its last step, or is killed there and the next run puts it right.
TEST(FileCommit, ACopyTakesNoNameThatAnotherUserTookAndLeavesWhatTheyPutThere) {
    enum class TEnd { Holds, Fails, Killed };
    int lastStep = 0;
    for (const TEnd end : {TEnd::Holds, TEnd::Fails, TEnd::Killed}) {
        SCOPED_TRACE(end == TEnd::Holds ? "holds" : end == TEnd::Fails ? "fails at its last step" : "killed there");
        const TTempFolder folder;
        const QString out = GroupFolder(folder);
        WriteFile(out + "/a", "a");
        WriteFile(out + "/c", "c");

        QStringList planted;
        std::map<qsizetype, int> takenOf;
        int steps = 0;
        const auto commit = [&] {
            TOutputFile::SetFaultInjector([&] {
                const QStringList names = KeptNamesOfTheCommitUnderWay();
                for (qsizetype index = 0; index < names.size(); ++index) {
                    const QString name = out + u'/' + names[index];
                    if (planted.contains(name) || takenOf[index] == 2)
                        continue;
                    AsAnotherUser([&] {
                        return index == 2 ? mkdir(Native(name), 0755) == 0
                                          : (WriteFile(name, "theirs"), QFile::exists(name));
                    });
                    planted << name;
                    ++takenOf[index];
                }
                ++steps;
                if (end != TEnd::Holds && steps == lastStep) {
                    if (end == TEnd::Killed)
                        raise(SIGKILL);
                    return ENOSPC;
                }
                return 0;
            });
            CommitThree(out);
        };

        if (end == TEnd::Killed) {
            const pid_t child = fork();
            if (child == 0) {
                try {
                    commit();
                } catch (...) {
                }
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            // What was planted in the child, by what it holds: a folder under the name of a copy, not the commit's own
            // through which it deletes.
            for (const QFileInfo& info :
                 QDir(out).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                if (info.isDir() ? info.fileName().endsWith(".old") : ReadFile(info.filePath()) == "theirs")
                    planted << info.filePath();
            }
            EXPECT_EQ(RecoverFolders({out}), QStringList());
        } else if (end == TEnd::Fails) {
            EXPECT_THROW(commit(), EFileError);
        } else {
            EXPECT_NO_THROW(commit());
            lastStep = steps;
        }
        TOutputFile::SetFaultInjector({});

        // The names of "a" and "c" taken once, and then again the names drawn for them instead.
        EXPECT_EQ(planted.size(), 5) << planted.join(", ").toStdString();
        QStringList expected;
        for (const QString& name : planted) {
            QFileInfo info(name);
            EXPECT_TRUE(info.isDir() || (info.isFile() && ReadFile(name) == "theirs")) << name.toStdString();
            if (!info.isDir())
                expected << "out/" + info.fileName();
        }
        if (end == TEnd::Holds) {
            EXPECT_EQ(ReadFile(out + "/a"), "new a");
            EXPECT_EQ(ReadFile(out + "/b"), "new b");
            expected << "out/a"
                     << "out/b";
        } else {
            EXPECT_EQ(ReadFile(out + "/a"), "a");
            EXPECT_EQ(ReadFile(out + "/c"), "c");
            expected << "out/a"
                     << "out/c";
        }
        expected.sort();
        EXPECT_EQ(folder.Files(), expected);
    }
}

// A target may be replaced between the journal and its change, and then the copy that the commit made of it: the copy
// of what the target held goes with the commit, and a copy that is no longer the one made is left and named.
TEST(FileCommit, TheCopyOfATargetReplacedSinceTheJournalGoesAndACopyReplacedItselfIsNamed) {
    for (const bool copyReplaced : {false, true}) {
        SCOPED_TRACE(copyReplaced ? "the copy replaced" : "the target replaced");
        const TTempFolder folder;
        const QString out = folder / "out";
        ASSERT_TRUE(QDir().mkpath(out));
        for (const char* name : {"a", "b"}) {
            WriteFile(out + u'/' + name, name);
            WriteFile(out + "/new-" + name, QByteArray("new ") + name);
        }
        const auto replace = [&](const QString& name, const QByteArray& content) {
            WriteFile(out + "/x", content);
            ASSERT_EQ(rename(Native(out + "/x"), Native(name)), 0);
        };
        QString copy;
        CommitFiles(
            [&](const TPendingFileHandler& onFile) {
                for (const char* name : {"a", "b"})
                    onFile({out + u'/' + name, out + "/new-" + name});
            },
            [&](const TPendingFile& file) {
                if (file.FileName.endsWith("/a")) {
                    replace(file.FileName, "put there since");
                } else if (copyReplaced) {
                    copy = out + u'/' + KeptNamesOfTheCommitUnderWay().value(0);
                    replace(copy, "theirs");
                }
            });
        const QStringList warnings = TakeCommitWarnings();

        EXPECT_EQ(ReadFile(out + "/a"), "new a");
        EXPECT_EQ(ReadFile(out + "/b"), "new b");
        if (!copyReplaced) {
            EXPECT_EQ(folder.Files(), QStringList({"out/a", "out/b"}));
            EXPECT_EQ(warnings, QStringList());
            continue;
        }
        EXPECT_EQ(ReadFile(copy), "theirs");
        EXPECT_EQ(folder.Files(), QStringList({"out/" + QFileInfo(copy).fileName(), "out/a", "out/b"}));
        EXPECT_EQ(warnings, QStringList("The hidden file '" + copy + "', under the name of a copy of what '" + out +
                                        "/a' held before the export, was left, because it is no longer that copy."));
    }
}

// Each check of a file's status failing in turn as the commit of "a", a new "b" and "c" that goes puts them in place,
// where only this user can rename and where others can: a step that fails after its rename leaves the commit able to
// undo it, so that once the run after it has put right what is left, the files are all as before or all new.
TEST(FileCommit, AFailingStatusCheckLeavesTheFilesAllAsBeforeOrAllNew) {
    using TContent = std::map<QString, QByteArray>;
    const TContent before = {{"a", "a"}, {"c", "c"}};
    const TContent after = {{"a", "new a"}, {"b", "new b"}};
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "where others can rename" : "where only this user can");
        int failures = 0;
        int undone = 0;
        for (int call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " failed");
            const TTempFolder folder;
            const QString out = shared ? GroupFolder(folder) : folder.Path();
            for (const auto& [name, content] : before)
                WriteFile(out + u'/' + name, content);
            const std::optional<QStringList> said = SaidFailingCallAt(
                call,
                [&] {
                    QStringList messages;
                    try {
                        CommitThree(out);
                    } catch (const EFileError& error) {
                        messages << "Failed: " + error.Message();
                    }
                    return messages << TakeCommitWarnings() << EndRun();
                },
                kStatusCalls);
            if (!said)
                break;
            ++failures;
            RecoverFolders({out});
            TContent now;
            const QStringList names = QDir(out).entryList(QDir::Files);
            for (const QString& name : names)
                now[name] = ReadFile(out + u'/' + name);
            EXPECT_TRUE(now == before || now == after) << names.join(", ") << ": " << said->join(u'\n');
            undone += now == before;
        }
        EXPECT_GT(failures, 10);
        EXPECT_GT(undone, 0);
    }
}

}  // namespace
