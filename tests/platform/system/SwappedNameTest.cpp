#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "tests/support/TestSupport.h"

namespace {

const uid_t kNobody = 65534;

// Another user who can rename in the folder, exchanging each hidden file's name that appears there with the name of
// the user's file and back at once, over and over, until this goes.
class TSwapper {
public:
    TSwapper(const QString& folder, const char* file) {
        const pid_t parent = getpid();
        child_ = fork();
        if (child_ != 0)
            return;
        const int entries = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        // Set after the change of user, which clears it: it ends with a test that fails on the way, too.
        if (entries < 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 || prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 ||
            getppid() != parent)
            _exit(1);
        for (;;) {
            DIR* const listed = fdopendir(dup(entries));
            rewinddir(listed);  // the copy shares the offset that the last pass left at the end
            while (const dirent* entry = readdir(listed)) {
                if (std::strncmp(entry->d_name, ".trallex-", 9) == 0 &&
                    renameat2(entries, entry->d_name, entries, file, RENAME_EXCHANGE) == 0)
                    renameat2(entries, entry->d_name, entries, file, RENAME_EXCHANGE);
            }
            closedir(listed);
        }
    }
    ~TSwapper() {
        if (child_ <= 0)
            return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    bool Started() const { return child_ > 0; }
    TSwapper(const TSwapper&) = delete;
    TSwapper& operator=(const TSwapper&) = delete;

private:
    pid_t child_;
};

// What "a", "b" and "c" hold before and after a commit of three.
const std::map<QString, QByteArray> kEarlier{{"a", "a"}, {"c", "c"}};
const std::map<QString, QByteArray> kMade{{"a", "new a"}, {"b", "new b"}};

// Whether a commit of three into the folder, which others can rename in, was killed by kill, given the work.
bool CommitThreeKilled(const TTempFolder& folder, const std::function<bool(const std::function<void()>&)>& kill) {
    EXPECT_EQ(chmod(QFile::encodeName(folder.Path()), 0777), 0);
    WriteFile(folder / "a", "a");
    WriteFile(folder / "c", "c");
    return kill([&] { CommitThree(folder.Path()); });
}

// Six files: five replaced and one new, and one that goes. It may fail where the swaps leave it no hidden file. Returns
// the warnings of the commit.
QStringList CommitSix(const QString& folder) {
    try {
        std::vector<std::unique_ptr<TOutputFile>> files;
        for (int index = 0; index < 6; ++index) {
            files.push_back(std::make_unique<TOutputFile>(folder + "/f" + QString::number(index)));
            files.back()->Write("new");
        }
        TOutputFile::CommitAll(files, {folder + "/gone"});
    } catch (const EFileError&) {
    }
    return TakeCommitWarnings();
}

// A run of its own in a child, which begins as every export does, by putting right what ended runs left in the folder,
// and does the work; returns all that it warns of, up to its end.
QString RunInChild(const QString& folder, const std::function<QStringList()>& work) {
    int said[2];
    if (pipe(said) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(said[0]);
        QStringList warnings = RecoverFolders({folder});
        warnings << work() << EndRun();
        warnings.removeAll({});
        const QByteArray text = (warnings.join(u'\n') + (warnings.isEmpty() ? "" : "\n")).toUtf8();
        (void)!write(said[1], text.constData(), size_t(text.size()));
        _exit(0);
    }
    close(said[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t count = 0; (count = read(said[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, count);
    close(said[0]);
    waitpid(child, nullptr, 0);
    return QString::fromUtf8(text);
}

}  // namespace

// What the commit and the recovery delete or move there is only ever the file that they checked, not the user's file
// swapped under its name meanwhile; that one keeps a name, whatever else the swaps make of the export.
TEST(SwappedName, ARunNeverDeletesTheFileThatAnotherUserSwapsUnderTheNameOfOneOfItsHiddenFiles) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can swap names as another user beside the export.";
    const TTempFolder folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.Path()), 0777), 0);  // not sticky
    const QString keep = folder / "keep.txt";
    const auto makeKept = [&] {
        WriteFile(keep, "precious");
        return open(QFile::encodeName(keep).constData(), O_RDONLY | O_CLOEXEC);
    };
    const auto unlinked = [](int file) {
        struct stat status {};
        return fstat(file, &status) == 0 && status.st_nlink == 0;
    };
    int file = makeKept();
    // How often the file was deleted by a commit, and by a killed one or the recovery after it.
    int byCommits = 0;
    int byKilled = 0;
    const auto count = [&](int& deleted) {
        if (!unlinked(file))
            return;
        ++deleted;
        close(file);
        file = makeKept();
    };
    const TSwapper swapper(folder.Path(), "keep.txt");
    ASSERT_TRUE(swapper.Started());
    for (int commit = 0; commit < 300; ++commit) {
        WriteFile(folder / "gone", "gone");
        CommitSix(folder.Path());
        count(byCommits);
    }
    for (int kill = 0; kill < 200; ++kill) {
        WriteFile(folder / "gone", "gone");
        KilledAt(1 + kill % 24, [&] { CommitSix(folder.Path()); });
        RecoverFolders({folder.Path()});
        count(byKilled);
    }
    close(file);
    EXPECT_EQ(byCommits, 0);
    EXPECT_EQ(byKilled, 0);
}

// A run killed at any check of a file's identity in a folder where others can rename, so also while a file lies in the
// folder of its own there, between its move and what it was moved for: the next run puts that file back, and the
// object is all earlier or all new, with nothing left beside it, no warning, and no record of the killed run.
TEST(SwappedName, AKillWhileAFileLiesAsideLeavesTheNextRunAllEarlierOrAllNewAndNothingElse) {
    int aside = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at identity check " + std::to_string(step));
        const TTempFolder folder;
        if (!CommitThreeKilled(folder, [&](const auto& work) { return KilledAtIdentityCheck(step, work); }))
            break;
        for (const QFileInfo& entry : QDir(folder.Path()).entryInfoList({".trallex-*"}, QDir::Dirs | QDir::Hidden))
            aside += !QDir(entry.filePath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
        const auto content = ContentOf(folder);
        EXPECT_TRUE(content == kEarlier || content == kMade) << folder.Files().join(", ");
        EXPECT_EQ(QDir(folder.Path()).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    }
    EXPECT_GT(aside, 2);
}

// Beside another user who exchanges names in a group-writable folder, runs that end and runs that are killed take what
// they find of theirs from under whatever name it is, as each run before an export does: never the user's file, which
// keeps a name, and what the swaps still leave of them is told as it is left, so that the runs after them find nothing
// more to tell or to keep. How much is left, and how much of that was named, depends on the timing of the swaps.
TEST(SwappedName, RunsBesideAnotherUserWhoExchangesNamesLoseNoFileOfTheUsersAndLeaveTheRunsAfterThemNothingToTell) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can swap names as another user beside the export.";
    const TTempFolder folder;
    const QByteArray path = QFile::encodeName(folder.Path());
    ASSERT_EQ(chown(path, 0, kNobody), 0);
    ASSERT_EQ(chmod(path, 0770), 0);  // group-writable, not sticky
    WriteFile(folder / "keep.txt", "precious");
    const int kept = open(QFile::encodeName(folder / "keep.txt").constData(), O_RDONLY | O_CLOEXEC);
    QString warnings;
    {
        const TSwapper swapper(folder.Path(), "keep.txt");
        ASSERT_TRUE(swapper.Started());
        for (int run = 0; run < 40; ++run) {
            warnings += RunInChild(folder.Path(), [&] {
                WriteFile(folder / "gone", "gone");
                return CommitSix(folder.Path());
            });
            KilledAt(1 + run % 24, [&] {
                WriteFile(folder / "gone", "gone");
                CommitSix(folder.Path());
            });
        }
    }
    warnings += RunInChild(folder.Path(), [] { return QStringList(); });
    const QString later = RunInChild(folder.Path(), [] { return QStringList(); });

    struct stat status {};
    EXPECT_TRUE(fstat(kept, &status) == 0 && status.st_nlink > 0) << "the user's file was deleted";
    close(kept);
    int left = 0;
    int named = 0;
    for (const QString& name : QDir(folder.Path()).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden)) {
        ++left;
        named += warnings.contains("'" + folder / name + "'");
    }
    EXPECT_EQ(later, QString());
    EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    RecordProperty("hidden entries left", left);
    RecordProperty("of them named", named);
}

// After a kill, another user who can rename in the folder moves each hidden file and folder of the run to another
// hidden name and puts a file of theirs under its name: the next run finds what its record and journal know by identity
// where it was moved, puts it in place or deletes it there, leaves the object all earlier or all new, and names every
// name concerned, also those under which it left the other user's files as they are.
TEST(SwappedName, WhatAKilledRunLeftIsFoundByItsIdentityUnderTheNameThatAnotherUserMovedItTo) {
    int moved = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const TTempFolder folder;
        if (!CommitThreeKilled(folder, [&](const auto& work) { return KilledAt(step, work); }))
            break;
        const QStringList hidden = QDir(folder.Path()).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden);
        const auto move = [&] {
            for (int index = 0; index < hidden.size(); ++index) {
                const QByteArray from = QFile::encodeName(folder / hidden[index]);
                if (rename(from, QFile::encodeName(folder / ".trallex-0000000000000-" + QString::number(index))) != 0)
                    return false;
                const int planted = open(from, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (planted < 0 || write(planted, "theirs", 6) != 6)
                    return false;
                close(planted);
            }
            return true;
        };
        AsAnotherUser(move);
        moved += int(hidden.size());

        const QString warnings = RecoverFolders({folder.Path()}).join(u'\n');
        std::map<QString, QByteArray> content;
        for (const QString& name : QDir(folder.Path()).entryList(QDir::Files))
            content[name] = ReadFile(folder / name);
        EXPECT_TRUE(content == kEarlier || content == kMade) << folder.Files().join(", ");
        EXPECT_EQ(QDir(folder.Path()).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden), hidden);
        for (int index = 0; index < hidden.size(); ++index) {
            EXPECT_EQ(ReadFile(folder / hidden[index]), "theirs");
            EXPECT_THAT(warnings, HasText("'" + folder / hidden[index] + "'"));
            EXPECT_THAT(warnings, HasText("'" + folder / ".trallex-0000000000000-" + QString::number(index) + "'"));
        }
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    }
    EXPECT_GT(moved, 10);
}

// Another user moves a hidden file of the run to another hidden name, and the folder of the run's own there, just made,
// under the file's name: the step takes neither that folder for the file nor fails, but deletes the file where it went,
// and then the folder where it is, and names both.
TEST(SwappedName, TheRunsFolderOfItsOwnUnderTheNameOfItsHiddenFileIsNotTakenForThatFile) {
    const TTempFolder folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.Path()), 0777), 0);
    const std::shared_ptr<const TOpenFolder> opened = TOpenFolder::Open(folder.Path());
    const QByteArray name = QFile::encodeName(QFileInfo(HiddenNameBeside(folder / "file")).fileName());
    const QString moved = folder / ".trallex-0000000000000-moved.part";
    const int made = hidden_files::MakeHiddenFile(*opened, name, 0600);
    ASSERT_GE(made, 0);
    close(made);
    bool swapped = false;
    SetIdentityFaultInjector([&] {
        for (const QFileInfo& own : QDir(folder.Path()).entryInfoList({".trallex-*"}, QDir::Dirs | QDir::Hidden)) {
            if (!swapped && QFile::encodeName(own.fileName()) != name)
                swapped = rename(QFile::encodeName(folder.Path()) + '/' + name, QFile::encodeName(moved)) == 0 &&
                          rename(QFile::encodeName(own.filePath()), QFile::encodeName(folder.Path()) + '/' + name) == 0;
        }
        return 0;
    });
    QStringList warnings;
    {
        hidden_files::TAside aside([&](const QString& warning) { warnings << warning; });
        hidden_files::DeleteMadeFile(aside, *opened, name);
    }
    SetIdentityFaultInjector({});
    ASSERT_TRUE(swapped);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_THAT(warnings.join(u'\n'), HasText("found as '" + moved + "'"));
    EXPECT_THAT(warnings.join(u'\n'), HasText("folder '"));
    EXPECT_EQ(EndRun(), QStringList());
}

namespace {

// Another user who can rename in the folder moves the run's folder of its own there to another name, puts a file under
// its name, and keeps moving it, to a new name at each check of an identity, as the run deletes it as it ends, and as
// the next run looks for it: each of them names it and leaves the record, and the run after them finds it and deletes
// it.
TEST(SwappedName, AFolderOfTheRunsOwnThatAnotherUserKeepsMovingIsNamedAndKeepsItsRecord) {
    const TTempFolder folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.Path()), 0777), 0);
    QString name;
    QString now = folder / ".trallex-0000000000000-0";
    int moves = 0;
    const auto keepMoving = [&] {
        SetIdentityFaultInjector([&] {
            const QString next = folder / ".trallex-0000000000000-" + QString::number(++moves);
            if (rename(QFile::encodeName(now), QFile::encodeName(next)) == 0)
                now = next;
            return 0;
        });
    };
    const QString ending = RunInChild(folder.Path(), [&] {
        {
            hidden_files::TAside aside(hidden_files::AddCommitWarning);
            aside.Prepare(*TOpenFolder::Open(folder.Path(), false));
            name = QDir(folder.Path()).entryList({".trallex-*"}, QDir::Dirs | QDir::Hidden).value(0);
            if (rename(QFile::encodeName(folder / name), QFile::encodeName(now)) != 0)
                return QStringList("not moved");
            WriteFile(folder / name, "theirs");
            keepMoving();
        }
        SetIdentityFaultInjector({});
        return TakeCommitWarnings();
    });
    name = QDir(folder.Path()).entryList({".trallex-*.part"}, QDir::Files | QDir::Hidden).value(0);
    ASSERT_FALSE(name.isEmpty()) << ending;
    EXPECT_THAT(ending, HasText("'" + folder / name + "'"));
    ASSERT_EQ(FilesOfOtherRuns().filter(".run").size(), 1);
    EXPECT_THAT(ending, HasText(state_folder::Path() + "/runs/" + FilesOfOtherRuns().filter(".run")[0]));

    now = folder / QDir(folder.Path()).entryList({".trallex-0000000000000-*"}, QDir::Dirs | QDir::Hidden).value(0);
    keepMoving();
    const QString next = RecoverFolders({folder.Path()}).join(u'\n');
    SetIdentityFaultInjector({});
    EXPECT_THAT(next, HasText("'" + folder / name + "'"));
    EXPECT_EQ(FilesOfOtherRuns().filter(".run").size(), 1);

    RecoverFolders({folder.Path()});
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList(name));
    EXPECT_EQ(ReadFile(folder / name), "theirs");
    EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
}

}  // namespace

// After a kill that leaves a new file in its place and the earlier one as its copy, another user who can rename in the
// folder puts a file of theirs under the target's name: the next run puts the earlier file back only in the place of
// the new one, so it leaves theirs as it is, and keeps the copy, naming both.
TEST(SwappedName, TheNextRunPutsTheEarlierFileBackOnlyInThePlaceOfTheNewOne) {
    int replaced = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const TTempFolder folder;
        if (!CommitThreeKilled(folder, [&](const auto& work) { return KilledAt(step, work); }))
            break;
        const QStringList copies = QDir(folder.Path()).entryList({".trallex-*.old"}, QDir::Files | QDir::Hidden);
        if (ReadFile(folder / "a") != "new a" || copies.isEmpty() || ReadFile(folder / copies.front()) != "a") {
            RecoverFolders({folder.Path()});
            continue;
        }
        AsAnotherUser([&] {
            WriteFile(folder / "theirs", "theirs");
            return rename(QFile::encodeName(folder / "theirs"), QFile::encodeName(folder / "a")) == 0;
        });
        ++replaced;
        const QString warnings = RecoverFolders({folder.Path()}).join(u'\n');
        EXPECT_EQ(ReadFile(folder / "a"), "theirs");
        EXPECT_EQ(ReadFile(folder / copies.front()), "a");
        EXPECT_THAT(warnings, HasText("The file '" + folder / copies.front() +
                                      "' was left as it is, because another "
                                      "file stands under '" +
                                      folder / "a" + "'"));
    }
    EXPECT_GT(replaced, 0);
}
