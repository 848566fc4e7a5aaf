/*
 * Checks when the state folder, which XDG_STATE_HOME places, is used and when it is refused, with
 * the exact words of the refusal. Each test points the variable at a temporary folder, spoils one
 * thing there, runs a lock, a commit, a recovery or a plain opening, and then looks at the message
 * and at what is left on the disk. A scope guard puts the variable back. Work that changes its
 * process, by fault injection, a descriptor limit or mounts, runs in a forked child, which sends
 * its message back through a pipe. Cases that need another user or a mount need root.
 */
#include <cerrno>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/NamedLock.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "tests/support/TestSupport.h"

namespace {

// Used as a user id and as a group id. The expected messages call the two 'nobody' and 'nogroup',
// so the databases of accounts and groups that a test reads have to give them these names.
const uid_t kNobody = 65534;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

// Looks at the name itself, so a link is not followed. The mask drops the type of the file and
// keeps the permissions with the set-id and sticky bits: a folder's 040700 becomes 0700.
mode_t ModeOf(const QString& name) {
    struct stat status {};
    EXPECT_EQ(lstat(Native(name), &status), 0) << name;
    return status.st_mode & 07777;
}

// The message of what the work raises in a child, whose run makes its record in the state folder of the moment;
// empty where it raises nothing.
QString ErrorInChild(const std::function<void()>& work) {
    // The work runs in a forked copy of the process, so that a fault injector, a descriptor limit
    // or a mount namespace which it sets up ends with the child and does not reach the next case.
    // What the test prepared before the fork, such as the environment, is there in the child as
    // well.
    int channel[2];
    EXPECT_EQ(pipe2(channel, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const QByteArray message = ErrorOf(work).toUtf8();
        // Leaving by _exit skips the exit handlers and buffered output that the child has
        // inherited from the test program. The status is 0 only if one write took the whole
        // message; an empty message writes 0 of 0 bytes and so counts as success.
        _exit(write(channel[1], message.constData(), size_t(message.size())) == message.size() ? 0 : 1);
    }
    // The parent has to close its own writing end before it reads: while any copy of that end is
    // open, the read below would wait for more instead of reporting the end.
    close(channel[1]);
    QByteArray message;
    char part[4096];
    // The pipe is read to its end before the child is waited for. The other way round, a message
    // larger than the pipe holds would block the child in its write and the parent in waitpid.
    for (ssize_t count; (count = read(channel[0], part, sizeof part)) > 0;)
        message.append(part, count);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // An empty message alone does not prove success, as a child that crashed sends nothing either;
    // the exit status tells the two apart.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return QString::fromUtf8(message);
}

// Takes turns as an export does, and commits two files into the folder; beforeCommit comes once they are written.
void CommitTwoFiles(const QString& folder, const std::function<void()>& beforeCommit = {}) {
    TNamedLock::TryAcquire("export folders 21");
    std::vector<std::unique_ptr<TOutputFile>> files;
    for (const char* name : {"a", "b"}) {
        files.push_back(std::make_unique<TOutputFile>(folder + u'/' + name));
        files.back()->Write("new");
        files.back()->Close();
    }
    // Both outputs are written and closed by now but not committed, so a full disk or an injected
    // fault set up here strikes the commit and not the writing of the contents.
    if (beforeCommit)
        beforeCommit();
    TOutputFile::CommitAll(files);
}

// Only for a small file system made for the test, since nothing but its size ends the loop. A
// write that finds some room returns a short count and the next one fails with -1; with 256k there
// is room for at most 64 blocks of 4096 bytes. If the file cannot be opened, the first write fails
// and the loop ends at once.
void FillUp(const QString& folder) {
    const int fill = open(Native(folder + "/fill"), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'x');
    while (write(fill, block.constData(), size_t(block.size())) > 0) {
    }
    close(fill);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// As many descriptors as the process holds now, so that it can open no other.
std::unique_ptr<TDescriptorLimit> NoMoreDescriptors() {
    // The system hands out the lowest free number, so the one received and closed here is what the
    // next open would get. A limit of that number forbids it: with 0 to 6 in use the limit is 7,
    // and 7 is already too high. The caller holds on to the returned object while the limit is to
    // last.
    const int next = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(next);
    return std::make_unique<TDescriptorLimit>(rlim_t(next));
}

// The state folder is believed as a folder of keys is: only where no other user could have put anything into it.
TEST(StateFolder, IsTrustedOnlyWhereNoOtherUserCanWriteItOrAFolderAboveIt) {
    const bool root = geteuid() == 0;
    const struct {
        const char* Name;
        std::function<void(const TTempFolder&)> Prepare;
        QString Doubt;  // empty where it is trusted
        bool NeedsRoot = false;
    } cases[] = {
        {"missing, and made", [](const TTempFolder&) {}, {}},
        {"below a folder that a group of others can write",
         [](const TTempFolder& folder) {
             // The folder stays root's and only its group changes, so the write bit for the group
             // in 02775 is the sole ground for doubt.
             ASSERT_EQ(chown(Native(folder / "home"), 0, kNobody), 0);
             ASSERT_EQ(chmod(Native(folder / "home"), 02775), 0);
         },
         "the group 'nogroup' can write the folder '%1/home'", true},
        {"below a folder that every user can write",
         [](const TTempFolder& folder) { ASSERT_EQ(chmod(Native(folder / "home"), 0777), 0); },
         "others can write the folder '%1/home'"},
        {"through a link of this user",
         [](const TTempFolder& folder) {
             // Seen from home, "../elsewhere" is the folder beside it. Link, target and the
             // folders around them all belong to the user who runs the test, so the link may be
             // followed.
             ASSERT_EQ(mkdir(Native(folder / "elsewhere"), 0700), 0);
             ASSERT_EQ(symlink("../elsewhere", Native(folder / "home/state")), 0);
         }},
        {"below a file", [](const TTempFolder& folder) { WriteFile(folder / "home/state", "x"); },
         "'%1/home/state' is not a folder"},
        {"in a folder of another user",
         [](const TTempFolder& folder) { ASSERT_EQ(chown(Native(folder / "home"), kNobody, kNobody), 0); },
         "the folder '%1/home' belongs to another user", true},
        {"itself another user's",
         [](const TTempFolder& folder) {
             // Only the last folder is handed over. With state still this user's own, the message
             // has to blame Quenmoor and no folder above it.
             ASSERT_EQ(mkdir(Native(folder / "home/state"), 0700), 0);
             ASSERT_EQ(mkdir(Native(folder / "home/state/Quenmoor"), 0700), 0);
             ASSERT_EQ(chown(Native(folder / "home/state/Quenmoor"), kNobody, kNobody), 0);
         },
         "the folder '%1/home/state/Quenmoor' belongs to another user", true},
        {"through another user's link in a sticky folder of root's",
         [](const TTempFolder& folder) {
             // The target is private to root and the sticky bit keeps others from renaming the
             // link, which leaves the owner of the link as the one thing wrong.
             ASSERT_EQ(chmod(Native(folder / "home"), 01777), 0);
             ASSERT_EQ(mkdir(Native(folder / "elsewhere"), 0700), 0);
             ASSERT_EQ(symlink("../elsewhere", Native(folder / "home/state")), 0);
             ASSERT_EQ(lchown(Native(folder / "home/state"), kNobody, kNobody), 0);
         },
         "the symbolic link '%1/home/state' belongs to another user", true},
        {"below a sticky folder of root's",
         [](const TTempFolder& folder) { ASSERT_EQ(chmod(Native(folder / "home"), 01777), 0); },
         {},
         true},
    };
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // A guard rather than a last statement, because a failing ASSERT returns from the middle of
    // the test and the variable would otherwise keep pointing at a removed folder.
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        if (test.NeedsRoot && !root) {
            RecordProperty(test.Name, "skipped: only root can act for another user");
            continue;
        }
        const TTempFolder folder;
        // Known modes without write access for others, so that a doubt can come only from what
        // Prepare changes. The umask can take bits from the 0755 given to mkdir but add none.
        ASSERT_EQ(chmod(Native(folder.Path()), 0755), 0);
        ASSERT_EQ(mkdir(Native(folder / "home"), 0755), 0);
        test.Prepare(folder);
        qputenv("XDG_STATE_HOME", Native(folder / "home/state"));
        const QString state = state_folder::Path();
        // The path is put together from the variable without resolving links: it reads
        // home/state/Quenmoor even where home/state is a link to elsewhere.
        ASSERT_EQ(state, folder / "home/state/Quenmoor");
        if (test.Doubt.isEmpty()) {
            const auto runs = state_folder::Open("runs");
            ASSERT_TRUE(runs);
            // Both the state folder and the folder opened inside it have to be closed to everyone
            // but the user, whatever the wider modes above them.
            EXPECT_EQ(ModeOf(state + "/runs"), 0700u);
            EXPECT_EQ(ModeOf(state), 0700u);
            continue;
        }
        try {
            state_folder::Open("runs");
            ADD_FAILURE() << "trusted";
        } catch (const EFileError& error) {
            EXPECT_THAT(error.Message(), HasText("The folder '" + state + "', where the exports of this user keep"));
            EXPECT_THAT(error.Message(), HasText(test.Doubt.arg(folder.Path())));
        }
        // The refusal has to come before anything is made inside the doubtful folder.
        EXPECT_FALSE(QFile::exists(state + "/runs"));
    }
}

// Where it cannot be trusted, a commit that needs a journal fails before it changes anything, and names it.
TEST(StateFolder, ThatCannotBeTrustedFailsACommitOfMoreThanOneFileBeforeItChangesAnything) {
    const TTempFolder folder;
    ASSERT_EQ(mkdir(Native(folder / "home"), 0777), 0);
    // The umask applies to mkdir, so that 0777 would become 0755 under a umask of 022 and the
    // folder would be trusted; chmod sets the bits as given.
    ASSERT_EQ(chmod(Native(folder / "home"), 0777), 0);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    qputenv("XDG_STATE_HOME", Native(folder / "home/state"));
    const TTempFolder out;
    // One output will replace a file that exists and the other will add a new one, so a commit
    // that got halfway would show either as new contents in "a" or as an extra "b".
    WriteFile(out / "a", "a");
    std::vector<std::unique_ptr<TOutputFile>> files;
    // The whole life of the outputs is inside the try, so the test does not fix which step first
    // finds the state folder unfit, only that no commit succeeds and that the message names the
    // folder.
    try {
        for (const char* name : {"a", "b"}) {
            files.push_back(std::make_unique<TOutputFile>(out / name));
            files.back()->Write("new");
        }
        TOutputFile::CommitAll(files);
        ADD_FAILURE() << "committed";
    } catch (const EFileError& error) {
        EXPECT_THAT(error.Message(), HasText("The folder '" + folder.Path() + "/home/state/Quenmoor'"));
    }
    // The outputs are destroyed before the folder is listed, so nothing that they wrote on the way
    // may remain beside the old "a".
    files.clear();
    EXPECT_EQ(out.Files(), QStringList{"a"});
    EXPECT_EQ(ReadFile(out / "a"), "a");
}

// The user knows neither the commit's journal nor the names of the locks: what the system refuses in the state folder
// is told of its file there, and the rule that no other user may write it only where that is what is wrong.
TEST(StateFolder, FaultsNameTheFileOfTheStateFolderAndWhatIsWrongWithIt) {
    // Where the state folder lies. A tmpfs of its own can be filled up or turned read-only without
    // touching any other file system; ReadOnlyTmpfs is so from the start, which means that no
    // first run can make the state folder in it.
    enum class TOn { Disk, Tmpfs, ReadOnlyTmpfs };
    const auto lock = [](const QString&, const QString&) { TNamedLock::TryAcquire("export folders 21"); };
    const auto readOnly = [](const QString& home) {
        // Remounting keeps what the first run has made and only forbids further writing, so the
        // state folder is found in place and the fault arises at the file that a run wants to
        // write.
        ASSERT_EQ(mount(nullptr, Native(home), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << errno;
    };
    const struct {
        const char* Name;
        TOn On;
        std::function<void(const QString& home)> Prepare;  // after a first run, which made the state folder
        std::function<void(const QString& home, const QString& out)> Work;
        // Each text has to occur somewhere in the message. A file name is split where it holds a
        // part that the test does not know, as between "/runs/" and ".journal".
        QStringList Expected;  // with the state folder for %1
        bool TakesEveryDescriptor = false;
    } cases[] = {
        {"full once the files are written",
         TOn::Tmpfs,
         {},
         [](const QString& home, const QString& out) { CommitTwoFiles(out, [&] { FillUp(home); }); },
         {"Cannot write the file '%1/runs/", ".journal' in the state folder, where the exports of this user keep",
          "No space left on device"}},
        {"failing the journal",
         TOn::Disk,
         {},
         [](const QString&, const QString& out) {
             // Set between writing and committing, so every step that asks the injector from here
             // on fails with EIO. It is not taken back, because it ends with the child.
             CommitTwoFiles(out, [] { TOutputFile::SetFaultInjector([] { return EIO; }); });
         },
         {"Cannot write the file '%1/runs/", ".journal' in the state folder", "Input/output error"}},
        {"read-only, for a lock",
         TOn::Tmpfs,
         readOnly,
         lock,
         {"Cannot open the file '%1/locks' in the state folder", "Read-only file system"}},
        {"read-only, for a record",
         TOn::Tmpfs,
         readOnly,
         [](const QString&, const QString& out) { TOutputFile(out + "/a").Commit(); },
         {"Cannot write the file '%1/runs/", ".run' in the state folder", "Read-only file system"}},
        {"read-only before it is made",
         TOn::ReadOnlyTmpfs,
         {},
         lock,
         {"The folder '%1', where the exports of this user keep what they must remember, cannot be used: '%1' cannot "
          "be made: Read-only file system."}},
        {"without descriptors",
         TOn::Disk,
         {},
         [](const QString&, const QString&) {
             // The state folder is opened while descriptors are still to be had, so the shortage
             // is first felt at the file locks. The next case leaves this step out and gets the
             // message about the folder itself.
             state_folder::Open({});
             const auto few = NoMoreDescriptors();
             TNamedLock::TryAcquire("export folders 21");
         },
         {"Cannot open the file '%1/locks' in the state folder", "Too many open files"},
         true},
        {"without descriptors before it is opened",
         TOn::Disk,
         {},
         [](const QString&, const QString&) {
             const auto few = NoMoreDescriptors();
             TNamedLock::TryAcquire("export folders 21");
         },
         {"The folder '%1', where the exports of this user keep what they must remember, cannot be used: Too many "
          "open files."},
         true},
        {"with its locks a link",
         TOn::Disk,
         [](const QString& home) {
             const QString locks = home + "/Quenmoor/locks";
             WriteFile(home + "/elsewhere", "");
             // The first run has left a real file here, or unlink would fail. The link in its
             // place leads from Quenmoor to home/elsewhere, an ordinary file of the same user, so
             // being a link is all that is wrong.
             ASSERT_EQ(unlink(Native(locks)), 0);
             ASSERT_EQ(symlink("../elsewhere", Native(locks)), 0);
         },
         lock,
         {"The file '%1/locks' in the state folder", "cannot be used: it is a symbolic link, which is not followed"}},
    };
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        if (test.TakesEveryDescriptor && kSanitized) {
            RecordProperty(test.Name, "skipped: the sanitizers check a thrown object's type through descriptors");
            continue;
        }
        if (test.On != TOn::Disk && geteuid() != 0) {
            RecordProperty(test.Name, "skipped: only root can mount a file system of its own for the state folder");
            continue;
        }
        const TTempFolder folder;
        const TTempFolder out;
        const QString home = folder / "state";
        ASSERT_EQ(chmod(Native(folder.Path()), 0755), 0);
        ASSERT_EQ(mkdir(Native(home), 0700), 0);
        qputenv("XDG_STATE_HOME", Native(home));
        if (test.On != TOn::Disk) {
            // The small size lets FillUp end quickly, and mode=0700 makes the root of the new file
            // system as private as the folder that it covers.
            const unsigned long flags = test.On == TOn::ReadOnlyTmpfs ? MS_RDONLY : 0;
            ASSERT_EQ(mount("tmpfs", Native(home), "tmpfs", flags, "size=256k,mode=0700"), 0) << errno;
        }
        // Declared after the temporary folder, so it runs before that folder is destroyed, and the
        // mount is gone by then. MNT_DETACH takes the mount away even if something in it is still
        // in use.
        const auto unmount = qScopeGuard([&] {
            if (test.On != TOn::Disk)
                umount2(Native(home), MNT_DETACH);
        });
        if (test.On != TOn::ReadOnlyTmpfs) {
            // A first commit without any fault makes the state folder with its locks and runs, so
            // what Prepare changes and Work meets is a folder in use and not a fresh one.
            ASSERT_EQ(ErrorInChild([&] { CommitTwoFiles(out.Path()); }), QString());
        }
        // Cases without a preparation hold an empty function, and calling an empty std::function
        // throws.
        if (test.Prepare)
            test.Prepare(home);
        const QString message = ErrorInChild([&] { test.Work(home, out.Path()); });
        for (const QString& expected : test.Expected)
            EXPECT_THAT(message, HasText(QString(expected).replace("%1", home + "/Quenmoor")));
        // The fault lies in the state folder, so naming the folder of the export would send the
        // user to the wrong place. Nor may the message bring up ownership, which is in order in
        // all these cases.
        EXPECT_THAT(message, testing::Not(HasText(out.Path())));
        EXPECT_THAT(message, testing::Not(HasText("must belong to this user")));
    }
}

// A file of the state folder is believed only as one that nobody else can change: root who links or puts another
// user's file there, or a file that another can write, makes the export fail before it acts on anything that the file
// says, and the message names the file and what is wrong with it.
TEST(StateFolder, BelievesAFileOnlyAsARegularFileOfThisUserWithOneNameThatNoOtherCanWrite) {
    // The name of a planted record in runs; the planted journal's name begins with it too.
    const QString run = "0000000000001";
    // Outlives Prepare, since the lock has to be held while the child runs; -1 means that nothing
    // is held.
    int held = -1;  // the locks, open as another's
    const auto withMode = [](mode_t mode) {
        // The mode is captured by value, because the returned function is called long after
        // withMode has returned.
        return [mode](const QString& file, const QByteArray& record, const QString&) {
            WriteFile(file, record);
            // Set apart from the writing, so that the umask has no say: 0620 lets the group write
            // and 0602 lets others, each without the other.
            ASSERT_EQ(chmod(Native(file), mode), 0);
        };
    };
    const struct {
        const char* Name;
        QString File;  // in the state folder
        // Given the record, which names the file that an export would delete, and a folder outside the state folder.
        std::function<void(const QString& file, const QByteArray& record, const QString& elsewhere)> Prepare;
        QString Wrong;
        bool NeedsRoot = false;
    } cases[] = {
        {"another user's that others can write, linked in by root", "runs/" + run + ".run",
         [](const QString& file, const QByteArray& record, const QString& elsewhere) {
             WriteFile(elsewhere + "/record", record);
             ASSERT_EQ(chown(Native(elsewhere + "/record"), kNobody, kNobody), 0);
             ASSERT_EQ(chmod(Native(elsewhere + "/record"), 0666), 0);
             // A hard link gives the same file a second name, so owner and mode set through the
             // first name show here too, and the count of names becomes 2. Both temporary folders
             // have to be on one file system, as a hard link cannot cross to another.
             ASSERT_EQ(link(Native(elsewhere + "/record"), Native(file)), 0);
         },
         "it belongs to another user, it has 2 names and others can write it", true},
        {"this user's with another name", "runs/" + run + ".run",
         [](const QString& file, const QByteArray& record, const QString& elsewhere) {
             WriteFile(elsewhere + "/record", record);
             ASSERT_EQ(link(Native(elsewhere + "/record"), Native(file)), 0);
         },
         "it has 2 names"},
        {"that the group can write", "runs/" + run + ".run", withMode(0620),
         QString("the group '%1' can write it").arg(getgrgid(getegid())->gr_name)},
        {"that others can write", "runs/" + run + ".run", withMode(0602), "others can write it"},
        {"a link", "runs/" + run + ".run",
         [](const QString& file, const QByteArray& record, const QString& elsewhere) {
             WriteFile(elsewhere + "/record", record);
             ASSERT_EQ(symlink(Native(elsewhere + "/record"), Native(file)), 0);
         },
         "it is a symbolic link, which is not followed there"},
        {"a FIFO as a journal", "runs/" + run + "-0000000000002.journal",
         [](const QString& file, const QByteArray&, const QString&) { ASSERT_EQ(mkfifo(Native(file), 0600), 0); },
         "it is not a regular file"},
        // Held by an open description other than the run's, as by another user who could open the file.
        {"the locks, of another user's and locked by them", "locks",
         [&held](const QString& file, const QByteArray&, const QString&) {
             // The locks exist already from the run before Prepare; here they are handed over and
             // opened to all.
             ASSERT_EQ(chown(Native(file), kNobody, kNobody), 0);
             ASSERT_EQ(chmod(Native(file), 0666), 0);
             held = open(Native(file), O_RDWR | O_CLOEXEC);
             // Zeroed, so l_start and l_len are 0, which with SEEK_SET means from the first byte
             // to the end however far the file grows. The zero l_pid is what locks of this kind
             // demand.
             struct flock whole {};
             whole.l_type = F_WRLCK;
             whole.l_whence = SEEK_SET;
             // With the whole file locked, a run that went for its lock first would find it taken.
             // The expected message is about the owner and the mode, so these have to be what the
             // run reports.
             ASSERT_EQ(fcntl(held, F_OFD_SETLK, &whole), 0);
         },
         "it belongs to another user and others can write it", true},
    };
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        if (test.NeedsRoot && geteuid() != 0) {
            RecordProperty(test.Name, "skipped: only root can give a file to another user");
            continue;
        }
        const TTempFolder folder;
        const TTempFolder out;
        const TTempFolder elsewhere;
        qputenv("XDG_STATE_HOME", Native(folder.Path()));
        const QString state = folder / "Quenmoor";
        // One run makes the state folder and its locks, and the opening after it makes sure of
        // runs, so Prepare has a place to put its file.
        ASSERT_EQ(ErrorInChild([] { TNamedLock::TryAcquire("export folders 21"); }), QString());
        ASSERT_TRUE(state_folder::Open("runs"));
        WriteFile(out / "precious.txt", "precious");
        // The temporary TOpenFolder lives until the end of the full expression, so its descriptor
        // is still open while At uses it.
        const auto identity =
            hidden_files::TFileIdentity::At(TOpenFolder::Open(out.Path())->Descriptor(), "precious.txt");
        ASSERT_TRUE(identity);
        // The record fits the real file, with its folder, name and identity, so a mismatch cannot
        // be what saves precious.txt: if it is still there afterwards, the record was not acted
        // on.
        const QByteArray record = "trallex run 2\nfile " + hidden_files::FolderWords(*TOpenFolder::Open(out.Path())) +
                                  " precious.txt " + identity->Text() + "\nended\n";
        test.Prepare(state + '/' + test.File, record, elsewhere.Path());
        const auto release = qScopeGuard([&] {
            // The exchange sets the variable back to -1, so the guard of the next case does not
            // close the same number again.
            if (held >= 0)
                close(std::exchange(held, -1));
        });
        // Without QDir::System the list would leave out the FIFO and links that lead nowhere, and
        // a planted file could vanish unnoticed.
        const auto left = [&] {
            return QDir(state + "/runs")
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        // Taken after Prepare, so the planted file is part of what must be left alone.
        const QStringList before = left();

        // The first step that throws ends the work: planted locks are met by the lock, before any
        // recovery begins.
        const QString message = ErrorInChild([&] {
            TNamedLock::TryAcquire("export folders 21");
            RecoverFolders({out.Path()});
        });
        EXPECT_THAT(message, HasText("The file '" + state + '/' + test.File +
                                     "' in the state folder, where the exports of this user keep what they must "
                                     "remember, cannot be used: " +
                                     test.Wrong + ". It must be a regular file of this user's with no other name"));
        EXPECT_TRUE(QFile::exists(out / "precious.txt")) << "deleted";
        EXPECT_EQ(left(), before);
    }
}

// Whether the user nobody, with the group nogroup, can make a file in the folder, or open the file to write it.
bool NobodyCanWrite(const QString& name) {
    // Opened by root with O_PATH, which names the file without reading or writing it. The child
    // inherits the descriptor, so folders above that are closed to nobody do not matter, and the
    // answer is about this file or folder alone.
    const int target = open(Native(name), O_PATH | O_CLOEXEC);
    EXPECT_GE(target, 0) << name;
    // The child drops the extra groups, then the group, then the user, since without root it could
    // no longer change its groups. Status 0 means that nobody can write, 1 that it was refused,
    // and 2 that the change of user failed, which the parent reports as a failure of the test.
    const pid_t child = fork();
    if (child == 0) {
        // Dumpable again, so that the process may still open its own descriptors through /proc.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 ||
            prctl(PR_SET_DUMPABLE, 1) != 0)
            _exit(2);
        struct stat status {};
        fstat(target, &status);
        // For a folder, being able to write means being able to make an entry in it, so the child
        // tries just that.
        if (S_ISDIR(status.st_mode))
            _exit(mkdirat(target, "by nobody", 0700) == 0 ? 0 : 1);
        // An O_PATH descriptor cannot be written through. Opening it anew by its name in /proc
        // makes the system check the access of nobody to the file itself.
        _exit(open(("/proc/self/fd/" + QByteArray::number(target)).constData(), O_WRONLY | O_CLOEXEC) >= 0 ? 0 : 1);
    }
    close(target);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << status;
    // Takes away what the child may have made. If it stayed, mkdirat would fail on the existing
    // name in a later call, which would then wrongly answer no. Where nothing was made, rmdir just
    // fails.
    rmdir(Native(name + "/by nobody"));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An access list counts as much as the mode: a user other than this one, or a group other than the user's own, that
// it lets write a folder on the way to the state folder or a file in it can put anything there, so that every export
// fails before it changes a file and names them; a list that lets nobody else write changes nothing. Each case is
// checked against what the user nobody can do.
TEST(StateFolder, AnAccessListThatLetsAnotherWriteCountsAsTheModeDoes) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can act as the user nobody, whom the access lists name.";
    const QString me = QFile::decodeName(getpwuid(geteuid())->pw_name);
    const QString runs = "home/state/Quenmoor/runs";
    const struct {
        const char* Name;
        QString File;     // in the temporary folder
        // The mask caps what named users and groups get: with "u:nobody:rwx,m::rx" nobody is left
        // with r-x and cannot write, so that case carries no doubt.
        QString Entries;  // as setfacl -m takes them
        QString Doubt;    // with the temporary folder for %1; empty where the export goes on
    } cases[] = {
        {"a user of a folder above", "home", "u:nobody:rwx",
         "the access list lets the user 'nobody' write the folder '%1/home'"},
        {"a group of a folder above", "home", "g:nogroup:wx",
         "the access list lets the group 'nogroup' write the folder '%1/home'"},
        {"a user of the state folder", "home/state/Quenmoor", "u:nobody:rwx",
         "the access list lets the user 'nobody' write the folder '%1/home/state/Quenmoor'"},
        {"a user of its runs", runs, "u:nobody:rwx",
         "the access list lets the user 'nobody' write the folder '%1/" + runs + "'"},
        {"a user of a record", runs + "/0000000000001.run", "u:nobody:rw",
         "cannot be used: the access list lets the user 'nobody' write it. It must be a regular file"},
        {"a group of the locks", "home/state/Quenmoor/locks", "g:nogroup:rw",
         "cannot be used: the access list lets the group 'nogroup' write it. It must be a regular file"},
        {"a mask alone, shown as the group's write", "home", "m::rwx", {}},
        {"a mask alone, of a file", "home/state/Quenmoor/locks", "m::rw", {}},
        {"a user held back by the mask", "home/state/Quenmoor", "u:nobody:rwx,m::rx", {}},
        {"a user who may only read", runs, "u:nobody:rx", {}},
        {"this user", runs, "u:" + me + ":rwx", {}},
    };
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const TTempFolder folder;
        const TTempFolder out;
        ASSERT_EQ(chmod(Native(folder.Path()), 0755), 0);
        ASSERT_EQ(mkdir(Native(folder / "home"), 0755), 0);
        qputenv("XDG_STATE_HOME", Native(folder / "home/state"));
        ASSERT_EQ(ErrorInChild([&] { CommitTwoFiles(out.Path()); }), QString());
        // The first run has made both files. With "a" marked and "b" removed, the end tells what
        // happened: "new" in "a" after an export that went on, or "earlier" and no "b" after one
        // that was refused.
        WriteFile(out / "a", "earlier");
        ASSERT_EQ(out.Files(), QStringList({"a", "b"}));
        ASSERT_EQ(unlink(Native(out / "b")), 0);
        // Written here so that the case has a record of this name to put its access list on.
        if (test.File.endsWith(".run"))
            WriteFile(folder / test.File, "trallex run 2\nended\n");
        // Done before setfacl, because once there is a list with a mask, chmod changes the mask in
        // place of the owning group's entry. After 0700 and "m::rwx" the mode shows 0770, though
        // the owning group still has no access.
        ASSERT_EQ(chmod(Native(folder / test.File), test.File.endsWith("locks") ? 0600 : 0700), 0);
        const bool before = NobodyCanWrite(folder / test.File);
        const TProgramResult set = RunProgram("setfacl", {"-m", test.Entries, folder / test.File});
        // Only a file system without access lists is a reason to skip; any other failure of
        // setfacl fails the test. The skip returns from the whole test and not just from this
        // case.
        if (set.ExitCode != 0) {
            ASSERT_THAT(set.Errors, HasText("Operation not supported"));
            GTEST_SKIP() << "The file system of the temporary folders takes no access list.";
        }
        // Nobody could not write before the list was set, so whatever nobody can do afterwards
        // comes from the list.
        ASSERT_FALSE(before);
        // Checks the table against the system itself: a case may expect a doubt exactly where
        // nobody can now write, and so a wrong entry in the table fails here.
        ASSERT_EQ(NobodyCanWrite(folder / test.File), !test.Doubt.isEmpty());
        const auto left = [&] { return QDir(folder / runs).entryList(QDir::Files | QDir::Hidden); };
        const QStringList records = left();

        // A recovery comes first and a commit after it, in one process; whichever throws first
        // gives the message.
        const QString message = ErrorInChild([&] {
            RecoverFolders({out.Path()});
            CommitTwoFiles(out.Path());
        });
        if (test.Doubt.isEmpty()) {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(ReadFile(out / "a"), "new");
            continue;
        }
        EXPECT_THAT(message, HasText(QString(test.Doubt).replace("%1", folder.Path())));
        // A file at fault is named itself. For a folder the message begins with the state folder
        // as a whole, even where the doubt further on is about home above it or runs inside it.
        EXPECT_THAT(message,
                    HasText(QFileInfo(folder / test.File).isFile()
                                ? "The file '" + folder / test.File + "' in the state folder, where the exports"
                                : "The folder '" + folder / "home/state/Quenmoor', where the exports"));
        EXPECT_EQ(out.Files(), QStringList{"a"});
        EXPECT_EQ(ReadFile(out / "a"), "earlier");
        EXPECT_EQ(left(), records);
    }
}

// Where each user has a group of their own, a folder that only that group can write is as good as the user's alone;
// any other group stays another user's. The databases of accounts and groups are the test's own, mounted over the
// system's in a child of its own, so that the system's are never changed.
TEST(StateFolder, TrustsAFolderThatOnlyTheUsersOwnGroupCanWrite) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can mount the test's own databases of accounts and groups.";
    // The same number as in the lines for 'own' below. The system need not know such a group,
    // since chown takes any number.
    const gid_t own = 4242;
    // Each account has a primary group of its own here and neither has 4242, so in the cases that
    // use these lines the list of members alone decides who is in 'own'.
    const QByteArray accounts = "root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/:/bin/sh\n";
    // A group counts as the user's own if this user is in it, as a listed member or by primary
    // group, and no other account is. So "own:x:4242:root" passes, while "root,nobody" fails, and
    // so does nobody with 4242 as primary group. An empty group fails as well, since root is not
    // in it, and a group missing from the database is named by its number, 4243.
    const struct {
        const char* Name;
        QByteArray Groups;    // beside root's and nobody's
        QByteArray Accounts;  // in place of root's and nobody's
        gid_t Group = own;
        mode_t Mode = 02775;
        bool StateFolderItself = false;  // else the folder above it
        QString Doubt;                   // empty where it is trusted
    } cases[] = {
        {"a member of the group alone", "own:x:4242:root\n", accounts},
        {"the group the user's primary one", "own:x:4242:\n",
         "root:x:0:4242:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/:/bin/sh\n"},
        {"the state folder itself", "own:x:4242:root\n", accounts, own, 02770, true},
        {"another member too", "own:x:4242:root,nobody\n", accounts, own, 02775, false,
         "the group 'own' can write the folder '%1/home'"},
        {"another account's primary group too", "own:x:4242:root\n",
         "root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:4242:nobody:/:/bin/sh\n", own, 02775, false,
         "the group 'own' can write the folder '%1/home'"},
        {"a group without members", "own:x:4242:\n", accounts, own, 02775, false,
         "the group 'own' can write the folder '%1/home'"},
        {"a group that the database does not know", "own:x:4242:root\n", accounts, 4243, 02775, false,
         "the group '4243' can write the folder '%1/home'"},
        {"the user's own group, and others", "own:x:4242:root\n", accounts, own, 02777, false,
         "others can write the folder '%1/home'"},
        {"the state folder itself, of a group of others", "own:x:4242:root,nobody\n", accounts, own, 02770, true,
         "the group 'own' can write the folder '%1/home/state/Quenmoor'"},
    };
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const TTempFolder databases;
        WriteFile(databases / "group", "root:x:0:\nnogroup:x:65534:\n" + test.Groups);
        WriteFile(databases / "passwd", test.Accounts);
        const TTempFolder folder;
        ASSERT_EQ(chmod(Native(folder.Path()), 0755), 0);
        const QString home = folder / "home";
        // Just one folder gets the group and mode of the case. The others keep root's ownership
        // and modes that let no one else write, so a doubt can only name the changed one.
        const QString changed = test.StateFolderItself ? home + "/state/Quenmoor" : home;
        ASSERT_EQ(mkdir(Native(home), 0755), 0);
        ASSERT_EQ(mkdir(Native(home + "/state"), 0700), 0);
        ASSERT_EQ(mkdir(Native(home + "/state/Quenmoor"), 0700), 0);
        ASSERT_EQ(chown(Native(changed), 0, test.Group), 0);
        ASSERT_EQ(chmod(Native(changed), test.Mode), 0);
        qputenv("XDG_STATE_HOME", Native(home + "/state"));
        // The child first gets a mount namespace of its own and makes every mount in it private;
        // without that second step the mounts could spread to the rest of the system. Only then do
        // the two files cover /etc/group and /etc/passwd, and the namespace goes away with the
        // child. If a step fails, the message thrown fits neither a trusted case, which expects
        // none, nor a doubtful one.
        const QString message = ErrorInChild([&] {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount(Native(databases / "group"), "/etc/group", nullptr, MS_BIND, nullptr) != 0 ||
                mount(Native(databases / "passwd"), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
                throw EFileError(QString("the databases cannot be mounted: %1").arg(errno));
            state_folder::Open("runs");
        });
        if (test.Doubt.isEmpty()) {
            EXPECT_EQ(message, QString());
            continue;
        }
        // The message begins with the state folder even where the doubt is about home, because
        // that is the folder which cannot be used.
        EXPECT_THAT(message, HasText("The folder '" + home + "/state/Quenmoor', where the exports of this user keep"));
        EXPECT_THAT(message, HasText(test.Doubt.arg(folder.Path())));
    }
}

}  // namespace
