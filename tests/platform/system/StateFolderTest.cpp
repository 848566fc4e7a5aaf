#include <functional>

#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "tests/support/TestSupport.h"

namespace {

const uid_t kNobody = 65534;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

mode_t ModeOf(const QString& name) {
    struct stat status {};
    EXPECT_EQ(lstat(Native(name), &status), 0) << name;
    return status.st_mode & 07777;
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
        {"below a folder that the group can write",
         [](const TTempFolder& folder) { ASSERT_EQ(chmod(Native(folder / "home"), 02775), 0); },
         "others can write the folder '%1/home'"},
        {"below a folder that every user can write",
         [](const TTempFolder& folder) { ASSERT_EQ(chmod(Native(folder / "home"), 0777), 0); },
         "others can write the folder '%1/home'"},
        {"through a link of this user",
         [](const TTempFolder& folder) {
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
             ASSERT_EQ(mkdir(Native(folder / "home/state"), 0700), 0);
             ASSERT_EQ(mkdir(Native(folder / "home/state/Quenmoor"), 0700), 0);
             ASSERT_EQ(chown(Native(folder / "home/state/Quenmoor"), kNobody, kNobody), 0);
         },
         "the folder '%1/home/state/Quenmoor' belongs to another user", true},
        {"through another user's link in a sticky folder of root's",
         [](const TTempFolder& folder) {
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
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        if (test.NeedsRoot && !root) {
            RecordProperty(test.Name, "skipped: only root can act for another user");
            continue;
        }
        const TTempFolder folder;
        ASSERT_EQ(chmod(Native(folder.Path()), 0755), 0);
        ASSERT_EQ(mkdir(Native(folder / "home"), 0755), 0);
        test.Prepare(folder);
        qputenv("XDG_STATE_HOME", Native(folder / "home/state"));
        const QString state = state_folder::Path();
        ASSERT_EQ(state, folder / "home/state/Quenmoor");
        if (test.Doubt.isEmpty()) {
            const auto runs = state_folder::Open("runs");
            ASSERT_TRUE(runs);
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
        EXPECT_FALSE(QFile::exists(state + "/runs"));
    }
}

// Where it cannot be trusted, a commit that needs a journal fails before it changes anything, and names it.
TEST(StateFolder, ThatCannotBeTrustedFailsACommitOfMoreThanOneFileBeforeItChangesAnything) {
    const TTempFolder folder;
    ASSERT_EQ(mkdir(Native(folder / "home"), 0775), 0);
    ASSERT_EQ(chmod(Native(folder / "home"), 0775), 0);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    qputenv("XDG_STATE_HOME", Native(folder / "home/state"));
    const TTempFolder out;
    WriteFile(out / "a", "a");
    std::vector<std::unique_ptr<TOutputFile>> files;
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
    files.clear();
    EXPECT_EQ(out.Files(), QStringList{"a"});
    EXPECT_EQ(ReadFile(out / "a"), "a");
}

}  // namespace
