/*
 * Checks how TOpenFolder treats the way to a folder, first across symbolic links of different
 * owners and then while calls that look at paths fail. Both tests run a table of cases, each in
 * temporary folders, and compare the message that ErrorOf returns, where empty stands for success.
 * The first also looks at the disk, so that a refusal which had still made the folder behind the
 * link would be noticed. The second raises the number of the failing call until none is left to
 * fail.
 */
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/OpenFolder.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(OpenFolder, FollowsALinkOnlyWhereNoOtherUserCouldHaveChangedIt) {
    if (geteuid() != 0)
        GTEST_SKIP() << "Only a test run by root can give a link to another user.";
    const uid_t nobody = 65534;
    const QString anothers =
        "' on the way belongs to another user, in a folder that others can write, and is not "
        "followed.";
    const QString anywhere = "' on the way is in a folder that others can write, and is not followed.";
    const struct {
        const char* Name;
        uid_t LinkOwner;
        uid_t FolderOwner;
        mode_t FolderMode;
        QString Refusal;  // after the link's name; none where it is followed
    } cases[] = {
        {"this user's in a sticky folder that all may write", 0, 0, 01777, {}},
        {"another user's in a folder that only this user may write", nobody, 0, 0755, {}},
        {"another user's in a sticky folder that all may write", nobody, 0, 01777, anothers},
        {"another user's in a sticky folder of that user's", nobody, nobody, 01777, anywhere},
        // Others could have renamed this user's own link there.
        {"this user's in a folder that all may write", 0, 0, 0777, anywhere},
        {"this user's in a folder that its group may write", 0, 0, 02775, anywhere},
        {"another user's in a folder that its group may write", nobody, 0, 0775, anywhere},
        {"this user's in another user's folder", 0, nobody, 0755, anywhere},
        {"this user's in another user's sticky folder", 0, nobody, 01777, anywhere},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const TTempFolder folder;
        ASSERT_TRUE(QDir().mkpath(folder / "shared") && QDir().mkpath(folder / "target"));
        const QByteArray shared = QFile::encodeName(folder / "shared");
        const QByteArray link = QFile::encodeName(folder / "shared/link");
        // The target is relative to the folder that holds the link, so "../target" leads from
        // shared/link to the target folder beside shared, whose owner and mode stay the same in
        // each case.
        ASSERT_EQ(symlink("../target", link.constData()), 0);
        // This changes the owner of the link itself; chown would follow the link and hand over the
        // target instead, leaving the link with root.
        ASSERT_EQ(lchown(link.constData(), test.LinkOwner, test.LinkOwner), 0);
        ASSERT_EQ(chown(shared.constData(), test.FolderOwner, test.FolderOwner), 0);
        ASSERT_EQ(chmod(shared.constData(), test.FolderMode), 0);

        // The last part, made, does not exist yet, so opening it has to make it through the link.
        // Line of proof: it turns up as target/made exactly where the link was followed.
        const QString error = ErrorOf([&] { TOpenFolder::Open(folder / "shared/link/made"); });
        if (test.Refusal.isEmpty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error, "Cannot open the folder '" + folder / "shared/link/made" + "'. The symbolic link '" +
                                 folder / "shared/link" + test.Refusal);
        }
        EXPECT_EQ(QFileInfo(folder / "target/made").isDir(), test.Refusal.isEmpty());
    }
}

// The path of a folder is what the names of its files and the record of what a run leaves there are made of: one that
// the system does not tell fails the opening, naming the folder. Here each look at a path fails in turn.
TEST(OpenFolder, FailsNamingAFolderWhosePathCannotBeRead) {
    const TTempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder / "a/b"));
    const struct {
        const char* Name;
        QString Opened;
        QString Named;  // at least, where it fails
        std::function<std::shared_ptr<const TOpenFolder>(int call)> Open;
    } cases[] = {
        {"by its path", folder / "a/b", folder / "a/b", [&](int) { return TOpenFolder::Open(folder / "a/b"); }},
        {"made on the way", folder / "a/made", folder / "a/made",
         [&](int) { return TOpenFolder::Open(folder / "a/made"); }},
        {"below another", folder / "a/b", folder / "a",
         [&](int) { return TOpenFolder::Open(folder / "a")->OpenRelative("b"); }},
        {"made private", folder / "a/private", folder / "a",
         [&](int call) { return TOpenFolder::Open(folder / "a")->MakePrivate("private" + QString::number(call)); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        // The number of looks that an opening takes is not written down here: the loop goes on
        // from 1 until SaidFailingCallAt returns nothing, so a change in that number needs no
        // change in the test.
        for (int call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call) + " failed");
            const std::optional<QStringList> said = SaidFailingCallAt(
                call,
                [&] {
                    QString path;
                    // The path is assigned only if neither the opening nor Path() throws, so a
                    // failure leaves it empty beside the message.
                    const QString error = ErrorOf([&] { path = test.Open(call)->Path(); });
                    return QStringList{path, error};
                },
                kLookCalls);
            if (!said)
                break;
            // An opening may get over a failed look, but then the path that it tells must still be
            // the right one. Only the beginning is compared, since the private folder's name
            // continues with something more than "private".
            if (said->at(1).isEmpty()) {
                EXPECT_TRUE(said->at(0).startsWith(test.Opened)) << said->at(0);
            } else {
                EXPECT_THAT(said->at(1), HasText(test.Named)) << "names another folder";
                EXPECT_EQ(said->at(0), "");
            }
        }
    }
}

}  // namespace
