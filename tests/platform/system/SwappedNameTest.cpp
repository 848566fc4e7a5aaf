#include <csignal>
#include <cstring>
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

#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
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

// Six files: five replaced and one new, and one that goes. It may fail where the swaps leave it no hidden file.
void CommitSix(const QString& folder) {
    try {
        std::vector<std::unique_ptr<TOutputFile>> files;
        for (int index = 0; index < 6; ++index) {
            files.push_back(std::make_unique<TOutputFile>(folder + "/f" + QString::number(index)));
            files.back()->Write("new");
        }
        TOutputFile::CommitAll(files, {folder + "/gone"});
    } catch (const EFileError&) {
    }
    TakeCommitWarnings();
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
    const std::map<QString, QByteArray> earlier{{"a", "a"}, {"c", "c"}};
    const std::map<QString, QByteArray> made{{"a", "new a"}, {"b", "new b"}};
    int aside = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at identity check " + std::to_string(step));
        const TTempFolder folder;
        ASSERT_EQ(chmod(QFile::encodeName(folder.Path()), 0777), 0);
        WriteFile(folder / "a", "a");
        WriteFile(folder / "c", "c");
        if (!KilledAtIdentityCheck(step, [&] { CommitThree(folder.Path()); }))
            break;
        for (const QFileInfo& entry : QDir(folder.Path()).entryInfoList({".trallex-*"}, QDir::Dirs | QDir::Hidden))
            aside += !QDir(entry.filePath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(RecoverFolders({folder.Path()}), QStringList());
        const auto content = ContentOf(folder);
        EXPECT_TRUE(content == earlier || content == made) << folder.Files().join(", ");
        EXPECT_EQ(QDir(folder.Path()).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    }
    EXPECT_GT(aside, 2);
}
