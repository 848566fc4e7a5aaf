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
        ASSERT_EQ(symlink("../target", link.constData()), 0);
        ASSERT_EQ(lchown(link.constData(), test.LinkOwner, test.LinkOwner), 0);
        ASSERT_EQ(chown(shared.constData(), test.FolderOwner, test.FolderOwner), 0);
        ASSERT_EQ(chmod(shared.constData(), test.FolderMode), 0);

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

}  // namespace
