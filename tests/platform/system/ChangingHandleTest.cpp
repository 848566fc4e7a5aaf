#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "tests/support/TestSupport.h"

namespace {

// A FUSE file system of the test's own, mounted on a folder of a temporary one where the test can (as root, with the
// program and /dev/fuse), and unmounted with it.
class TFuseMount {
public:
    TFuseMount() = default;
    ~TFuseMount() {
        if (mounted_)
            (void)!std::system(QFile::encodeName("umount '" + MountPoint() + "'").constData());
    }
    TFuseMount(const TFuseMount&) = delete;
    TFuseMount& operator=(const TFuseMount&) = delete;

    bool Mounted() const { return mounted_; }
    QString MountPoint() const { return base_ / "mount"; }

protected:
    const TTempFolder& Base() const { return base_; }

    // The program is given the arguments and then the mount point. It stays, and holds no output of the test's open,
    // which the test's runner would wait for.
    void Mount(const QString& program, const QStringList& arguments) {
        const QString found = QStandardPaths::findExecutable(program);
        if (geteuid() != 0 || found.isEmpty() || access("/dev/fuse", R_OK | W_OK) != 0)
            return;
        QString command = "'" + found + "'";
        for (const QString& argument : arguments + QStringList{MountPoint()})
            command += " '" + argument + "'";
        QDir().mkpath(MountPoint());
        struct statfs system {};
        mounted_ = std::system(QFile::encodeName(command + " </dev/null >/dev/null 2>&1").constData()) == 0 &&
                   statfs(QFile::encodeName(MountPoint()), &system) == 0 && system.f_type == FUSE_SUPER_MAGIC;
    }

private:
    TTempFolder base_;
    bool mounted_ = false;
};

// A folder on a file system whose handles are not the same for a file from one name or one moment to the next: a
// bindfs mount, whose handles are node numbers that it hands out, where the test can make one; else a folder whose
// handles the identity fault injector makes answer as such.
class TChangingHandles : public TFuseMount {
public:
    TChangingHandles() {
        QDir().mkpath(Base() / "files");
        Mount("bindfs", {Base() / "files"});
    }

    QString Path() const { return Mounted() ? MountPoint() : Base().Path(); }
    // The answer of the identity fault injector to its call of that number. Each identity reads a handle and, as there
    // is none that holds, then a birth time, which bindfs does not give either.
    int Fault(int call) const { return Mounted() ? 0 : call % 2 == 1 ? ESTALE : EOPNOTSUPP; }
};

// A folder on a FAT file system of the test's own, which has no second links and cannot be asked to leave a name
// alone, mounted by fusefat where the test can make one, with the options given beside "rw+".
class TFatFolder : public TFuseMount {
public:
    explicit TFatFolder(const QString& options = {}) {
        const QString image = Base() / "fat.img";
        const QString format = QStandardPaths::findExecutable("mkfs.vfat", {"/usr/sbin", "/sbin"});
        if (format.isEmpty() || !QFile(image).open(QIODevice::WriteOnly) || !QFile::resize(image, 16 << 20))
            return;
        if (std::system(QFile::encodeName("'" + format + "' '" + image + "' >/dev/null 2>&1").constData()) == 0)
            Mount("fusefat", {"-o", "rw+" + (options.isEmpty() ? "" : u',' + options), image});
    }

    QString Path() const { return MountPoint(); }
};

}  // namespace

// A handle that changes for the same file is no identity: a run killed at any check of a file's identity there leaves
// the next run an object all earlier or all new, or a warning that says that it may be mixed, and a warning that names
// each hidden file that it leaves once, also one that the kill left before the record knew which file it is.
TEST(ChangingHandle, AFileSystemWhoseHandlesChangeLeavesNoHiddenFileUnnamedAndNoObjectMixedWithoutAWord) {
    const std::map<QString, QByteArray> earlier{{"a", "a"}, {"c", "c"}};
    const std::map<QString, QByteArray> made{{"a", "new a"}, {"b", "new b"}};
    int hiddenLeft = 0;
    int mixed = 0;
    bool mounted = false;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at identity check " + std::to_string(step));
        const TChangingHandles folder;
        mounted = folder.Mounted();
        const QString out = folder.Path();
        WriteFile(out + "/a", "a");
        WriteFile(out + "/c", "c");
        if (!KilledAtIdentityCheck(
                step, [&] { CommitThree(out); }, [&](int check) { return folder.Fault(check); })) {
            // The child that ran to the end left its record, which the next run takes.
            RecoverFolders({out});
            EXPECT_EQ(FilesOfOtherRuns(), QStringList());
            break;
        }
        int checks = 0;
        SetIdentityFaultInjector([&] { return folder.Fault(++checks); });
        const QString warnings = RecoverFolders({out}).join(u'\n');
        SetIdentityFaultInjector({});

        std::map<QString, QByteArray> content;
        for (const QString& name : QDir(out).entryList(QDir::Files))
            content[name] = ReadFile(out + u'/' + name);
        if (content != earlier && content != made) {
            ++mixed;
            EXPECT_THAT(warnings, HasText("may be mixed")) << QDir(out).entryList(QDir::Files).join(", ");
        }
        for (const QString& hidden : QDir(out).entryList({".trallex-*"}, QDir::AllEntries | QDir::Hidden)) {
            ++hiddenLeft;
            EXPECT_EQ(warnings.count("'" + out + u'/' + hidden + "'"), 1) << warnings.toStdString();
        }
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    }
    EXPECT_GT(hiddenLeft, 3);
    RecordProperty(mounted ? "a bindfs mount" : "handles made to change by the injector", "");
    RecordProperty("objects mixed, with a warning", mixed);
}

// Without second links a commit keeps each earlier target under a name that it takes first with a file of its own,
// which its record names: once the copy has gone with the commit, so has that line, and the run leaves no record.
TEST(NoSecondLinks, ACommitLeavesNoRecordAndNoHiddenFileBehind) {
    const TFatFolder folder;
    if (!folder.Mounted())
        GTEST_SKIP() << "needs root, fusefat, mkfs.vfat and /dev/fuse";
    const QString out = folder.Path();
    WriteFile(out + "/a", "a");
    WriteFile(out + "/c", "c");
    CommitThree(out);
    EXPECT_EQ(TakeCommitWarnings(), QStringList());
    EXPECT_EQ(EndRun(), QStringList());
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({"a", "b"}));
    EXPECT_EQ(ReadFile(out + "/a"), "new a");
    EXPECT_EQ(QDir(state_folder::Path() + "/runs").entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Where every file of a folder shows as another user's, that user may rename anything in it, and the folder of the
// run's own through which it would change files there cannot be one that only this user can enter: each object fails
// before its first hidden file, saying so, and leaves nothing there or in the state folder, run after run.
TEST(NoSecondLinks, AFolderWhereTheRunCannotMakeAFolderOfItsOwnFailsBeforeItWritesAndLeavesNothing) {
    const TFatFolder folder("uid=1001");
    if (!folder.Mounted())
        GTEST_SKIP() << "needs root, fusefat, mkfs.vfat and /dev/fuse";
    const QString out = folder.Path();
    WriteFile(out + "/a", "a");
    WriteFile(out + "/c", "c");
    for (int run = 0; run < 2; ++run) {
        try {
            CommitThree(out);
            ADD_FAILURE() << "the commit went through";
        } catch (const EFileError& error) {
            EXPECT_THAT(error.Message(), HasText("Cannot create the file '" + out + "/a'.")) << error.Message();
            EXPECT_THAT(error.Message(), HasText("It shows as another user's, though this user made it."))
                << error.Message();
        }
        EXPECT_EQ(RecoverFolders({out}), QStringList());
    }
    EXPECT_EQ(TakeCommitWarnings(), QStringList());
    EXPECT_EQ(EndRun(), QStringList());
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"a", "c"}));
    EXPECT_EQ(QDir(state_folder::Path() + "/runs").entryList(QDir::Files | QDir::Hidden), QStringList());
}
