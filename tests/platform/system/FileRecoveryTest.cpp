#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/PrivateFolder.h"
#include "platform/system/StateFolder.h"
#include "tests/support/TestSupport.h"

namespace {

const uid_t kNobody = 65534;

using TContent = std::map<QString, QByteArray>;

// Every file and folder below the folder, hidden ones too, by relative name, with what a file holds; "/" for a folder.
TContent EntriesOf(const TTempFolder& folder) {
    TContent entries;
    for (QDirIterator each(folder.Path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
         each.hasNext();) {
        const QString name = each.next();
        entries[QDir(folder.Path()).relativeFilePath(name)] = each.fileInfo().isDir() ? "/" : ReadFile(name);
    }
    return entries;
}

// A folder on the way to the files of the run, made and noted as the writer of BLOB files does.
void MakeFolderToFill(const QString& folder, const char* name) {
    const std::shared_ptr<const TOpenFolder> parent = TOpenFolder::Open(folder, false);
    hidden_files::NoteFolderToFill(*parent, name);
    ASSERT_EQ(hidden_files::MakeFolderToFill(*parent, name), 0);
    hidden_files::NoteFilledFolder(*parent, name, *hidden_files::TFileIdentity::At(parent->Descriptor(), name));
}

// What a run that is killed may leave: its work, what the folder "out" holds before it, and what the folder holds once
// the run is put right, its work all undone or all done. A work that kills itself is killed there only; any other at
// each step of its commit, and once it is done.
struct TKilledRun {
    const char* Name;
    bool Shared;  // "out" is a folder in which others can rename
    bool KillsItself;
    TContent Before;
    std::function<void(const QString& out)> Work;
    std::vector<TContent> Outcomes;
};

const std::vector<TKilledRun> kKilledRuns = {
    {"the parts of a split file",
     false,
     false,
     {{"a", "a"}, {"c", "c"}},
     [](const QString& out) { CommitThree(out); },
     {{{"out", "/"}, {"out/a", "a"}, {"out/c", "c"}}, {{"out", "/"}, {"out/a", "new a"}, {"out/b", "new b"}}}},
    {"the parts of a split file where others can rename",
     true,
     false,
     {{"a", "a"}, {"c", "c"}},
     [](const QString& out) { CommitThree(out); },
     {{{"out", "/"}, {"out/a", "a"}, {"out/c", "c"}}, {{"out", "/"}, {"out/a", "new a"}, {"out/b", "new b"}}}},
    {"files in the folders of a BLOB template",
     false,
     false,
     {},
     [](const QString& out) {
         MakeFolderToFill(out, "r1");
         MakeFolderToFill(out + "/r1", "x");
         MakeFolderToFill(out, "r2");
         std::vector<std::unique_ptr<TOutputFile>> files;
         for (const char* name : {"r1/x/a.dat", "r2/b.dat"}) {
             files.push_back(std::make_unique<TOutputFile>(out + u'/' + name));
             files.back()->Write("new");
         }
         TOutputFile::CommitAll(files);
     },
     {{{"out", "/"}},
      {{"out", "/"},
       {"out/r1", "/"},
       {"out/r1/x", "/"},
       {"out/r1/x/a.dat", "new"},
       {"out/r2", "/"},
       {"out/r2/b.dat", "new"}}}},
    {"a dump and its log in the utility's folder",
     false,
     true,
     {{"out.dmp", "earlier"}},
     [](const QString& out) {
         const TPrivateFolder own(out + "/out.dmp", {".log"});
         for (const char* name : {"out.dmp", "out.dmp.log"}) {
             const int file = openat(own.Descriptor(), name, O_WRONLY | O_CREAT, 0600);
             (void)!write(file, "half", 4);
             close(file);
         }
         raise(SIGKILL);
     },
     {{{"out", "/"}, {"out/out.dmp", "earlier"}}}},
};

// Whether the text names the entry, or a record that is left and names it, or, for a file of the folder of runs, a
// hidden file of its run, or the state folder, where that failed the export before it changed anything.
bool Named(const QString& text, const QString& entry, const QStringList& runFiles) {
    const QString runs = state_folder::Path() + "/runs/";
    const bool ofRuns = entry.startsWith(runs);
    if (text.contains(entry) || (text.startsWith("Failed: ") && text.contains(state_folder::Path())) ||
        (ofRuns && text.contains("/.trallex-" + entry.mid(runs.size(), 13) + u'-')))
        return true;
    return std::ranges::any_of(runFiles, [&](const QString& each) {
        return each.endsWith(".run") && (!ofRuns || each.left(13) == entry.mid(runs.size(), 13)) &&
               text.contains(runs + each);
    });
}

// What the run left: the hidden entries of the folder, the folders of the template without files, and the records and
// journals of other runs than this process.
QStringList LeftBy(const TTempFolder& folder, const TContent& entries) {
    QStringList left;
    for (const auto& [name, content] : entries) {
        const bool emptyFolder = content == "/" && std::ranges::none_of(entries, [&](const auto& each) {
                                     return each.first.startsWith(name + u'/');
                                 });
        if (name.contains("/.trallex-") || (emptyFolder && name != "out"))
            left << folder / name;
    }
    for (const QString& each : FilesOfOtherRuns())
        left << state_folder::Path() + "/runs/" + each;
    return left;
}

// The records and journals that earlier cases left in the state folder.
void DeleteFilesOfOtherRuns() {
    for (const QString& each : FilesOfOtherRuns())
        QFile::remove(state_folder::Path() + "/runs/" + each);
}

// After a kill at any step of the run, each call that makes, changes or identifies a file in the run that puts it right
// fails in turn, and so, apart, does each that lists a folder, and each that locks a record. That run names whatever it
// leaves, the next one leaves nothing, and the one after that has nothing to say.
TEST(FileRecovery, ARunThatPutsAKilledOneRightNamesWhatAFailingCallLeavesAndTheNextLeavesNothing) {
    std::vector<std::pair<const TKilledRun*, unsigned>> cases;
    for (const unsigned calls : {kFileCalls, kListingCalls, kLockCalls}) {
        for (const TKilledRun& run : kKilledRuns)
            cases.emplace_back(&run, calls);
    }
    for (const auto& [of, calls] : cases) {
        const TKilledRun& run = *of;
        const std::string label = std::string(run.Name) + (calls == kListingCalls ? ", listing"
                                                           : calls == kLockCalls  ? ", locking"
                                                                                  : "");
        SCOPED_TRACE(label);
        int failures = 0;
        int unnamed = 0;
        int leftByTheNext = 0;
        int said = 0;
        bool killed = true;
        for (int kill = 0; killed; ++kill) {
            for (int call = 1;; ++call) {
                SCOPED_TRACE("killed at step " + std::to_string(kill) + ", call " + std::to_string(call) + " failed");
                // What a case left for good, or a work that was not killed, would hold up every case after it.
                DeleteFilesOfOtherRuns();
                const TTempFolder folder;
                const QString out = folder / "out";
                ASSERT_EQ(mkdir(QFile::encodeName(out), run.Shared ? 0777 : 0755), 0);
                if (run.Shared) {
                    ASSERT_EQ(chmod(QFile::encodeName(out), 01777), 0);
                    if (geteuid() == 0) {
                        ASSERT_EQ(chown(QFile::encodeName(out), kNobody, kNobody), 0);
                    }
                }
                for (const auto& [name, content] : run.Before)
                    WriteFile(out + u'/' + name, content);
                if (!(killed = KilledAt(kill, [&] { run.Work(out); })))
                    break;
                const std::optional<QStringList> warnings = SaidFailingCallAt(
                    call,
                    [&] {
                        QStringList messages;
                        try {
                            messages = RecoverFolders({out});
                        } catch (const EFileError& error) {
                            messages << "Failed: " + error.Message();
                        }
                        return messages << TakeCommitWarnings() << EndRun();
                    },
                    calls);
                if (!warnings)
                    break;
                ++failures;
                const QString text = warnings->join(u'\n');
                const QStringList left = LeftBy(folder, EntriesOf(folder));
                for (const QString& entry : left) {
                    if (!Named(text, entry, FilesOfOtherRuns())) {
                        ADD_FAILURE() << entry << " is left without a word: " << text;
                        ++unnamed;
                        break;
                    }
                }
                const QStringList next = RecoverFolders({out});
                if (!LeftBy(folder, EntriesOf(folder)).isEmpty()) {
                    ADD_FAILURE() << "The next run leaves " << LeftBy(folder, EntriesOf(folder)).join(", ")
                                  << ", saying: " << next.join(u'\n') << "\nafter: " << text;
                    ++leftByTheNext;
                }
                const QStringList after = RecoverFolders({out});
                if (!after.isEmpty()) {
                    ADD_FAILURE() << "The run after the next says: " << after.join(u'\n');
                    ++said;
                }
                const TContent now = EntriesOf(folder);
                EXPECT_TRUE(std::ranges::find(run.Outcomes, now) != run.Outcomes.end()) << folder.Files().join(", ");
            }
            if (run.KillsItself)
                break;
        }
        RecordProperty(label + ": failing calls", failures);
        RecordProperty(label + ": left without a word", unnamed);
        RecordProperty(label + ": leaving the next run something", leftByTheNext);
        RecordProperty(label + ": with the run after speaking", said);
    }
}

// A folder of the run's own, the utility's or one through which a step acts where others can rename, made and deleted
// by a run that is not killed, with each call that makes, changes or identifies a file failing in turn: the run names
// the folder where it leaves it, and the next run deletes it.
TEST(FileRecovery, AFolderOfTheRunsOwnThatAFailingCallLeavesIsNamedAndGoesWithTheNextRun) {
    struct TWork {
        const char* Name;
        bool Shared;  // made in a folder in which others can rename
        std::function<void(const QString& out)> Make;
    };
    const std::vector<TWork> works = {
        {"the utility's folder", false,
         [](const QString& out) { const TPrivateFolder own(out + "/out.dmp", {".log"}); }},
        {"a folder to act through", true,
         [](const QString& out) {
             hidden_files::TAside aside(hidden_files::AddCommitWarning);
             aside.Prepare(*TOpenFolder::Open(out, false));
         }},
    };
    for (const auto& [name, shared, work] : works) {
        SCOPED_TRACE(name);
        int failures = 0;
        for (int call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " failed");
            DeleteFilesOfOtherRuns();
            const TTempFolder folder;
            const QString out = folder / "out";
            ASSERT_EQ(mkdir(QFile::encodeName(out), shared ? 0777 : 0755), 0);
            if (shared) {
                ASSERT_EQ(chmod(QFile::encodeName(out), 01777), 0);
                if (geteuid() == 0) {
                    ASSERT_EQ(chown(QFile::encodeName(out), kNobody, kNobody), 0);
                }
            }
            const std::optional<QStringList> warnings = SaidFailingCallAt(call, [&] {
                QStringList messages;
                try {
                    work(out);
                } catch (const EFileError& error) {
                    messages << "Failed: " + error.Message();
                }
                return messages << TakeCommitWarnings() << EndRun();
            });
            if (!warnings)
                break;
            ++failures;
            const QString text = warnings->join(u'\n');
            for (const QString& entry : LeftBy(folder, EntriesOf(folder)))
                EXPECT_TRUE(Named(text, entry, FilesOfOtherRuns())) << entry << " is left without a word: " << text;
            RecoverFolders({out});
            EXPECT_EQ(LeftBy(folder, EntriesOf(folder)), QStringList()) << text;
        }
        EXPECT_GT(failures, 3);
    }
}

// A folder on the way to the files of a run is known in its record before it has its name: a kill at any check of an
// identity as the run makes two, one inside the other, leaves nothing that the next run does not remove.
TEST(FileRecovery, AFolderOnTheWayThatAKillCutShortAsItWasMadeGoesWithTheNextRun) {
    int kills = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at identity check " + std::to_string(step));
        const TTempFolder folder;
        const QString out = folder / "out";
        ASSERT_EQ(mkdir(QFile::encodeName(out), 0755), 0);
        if (!KilledAtIdentityCheck(step, [&] {
                MakeFolderToFill(out, "r1");
                MakeFolderToFill(out + "/r1", "x");
            })) {
            // The child that ran to the end, with its folders made, left them to its record, which the next run takes.
            RecoverFolders({out});
            EXPECT_EQ(FilesOfOtherRuns(), QStringList());
            break;
        }
        ++kills;
        EXPECT_EQ(RecoverFolders({out}), QStringList());
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(FilesOfOtherRuns(), QStringList());
    }
    EXPECT_GT(kills, 7);
}

}  // namespace
