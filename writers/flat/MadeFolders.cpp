/*
 * Opens folders level by level below an output folder, makes missing ones on request, and removes
 * those again once their last user lets go. Enter hands a level that exists to Use and a missing
 * one to Make; both count the object as a user in one account that the whole process shares under
 * a mutex. LetGo walks the object's own list, lowers the counts and deletes what nobody uses any
 * more. Device and inode tie the account to the folder itself, whatever its name leads to by then.
 */
#include "writers/flat/MadeFolders.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileError.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// A folder that the run made, as long as an object uses it: reached again through the folder it lies in, as seen from
// the output folder of the object that made it.
struct TMadeFolder {
    std::shared_ptr<const TOpenFolder> Root;
    QString Parent;
    QByteArray Name;
    hidden_files::TFileIdentity Identity;
    QByteArray Entry;  // in the run's record
    int Users = 0;
};

// Of every object of the run, by device and inode: one that the run made has that identity as long as it is in use.
struct TAccount {
    std::mutex Mutex;
    std::map<std::pair<dev_t, ino_t>, TMadeFolder> Folders;
};

TAccount& Account() {
    static auto* const account = new TAccount;  // lives as long as any thread may write
    return *account;
}

}  // namespace

std::shared_ptr<const TOpenFolder> TMadeFolders::Enter(const std::shared_ptr<const TOpenFolder>& root,
                                                       const QString& relative, bool create) {
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return root;
    // Held for the whole walk, so that no LetGo deletes a level between its opening and its being
    // counted. Use and Make rely on this lock and take none themselves.
    const std::scoped_lock lock(Account().Mutex);
    std::shared_ptr<const TOpenFolder> folder = root;
    QString reached;  // from root
    for (const QString& part : parts) {
        std::shared_ptr<const TOpenFolder> next = folder->OpenRelative(part, false);
        if (next)
            Use(*next);
        else if (!create)
            return nullptr;
        else
            next = Make(root, *folder, reached, part);
        folder = std::move(next);
        // On the way to "a/b/c", c is made with "a/b" in reached, which becomes the Parent that
        // LetGo opens from the root.
        reached = reached.isEmpty() ? part : reached + u'/' + part;
    }
    return folder;
}

void TMadeFolders::Use(const TOpenFolder& folder) {
    struct stat status {};
    if (fstat(folder.Descriptor(), &status) != 0)
        return;
    const TKey key{status.st_dev, status.st_ino};
    const auto made = Account().Folders.find(key);
    // Folders that are not in the account are passed over. The insertion fails when the object
    // enters a folder again, so each object counts once, matching the single decrement in LetGo.
    if (made == Account().Folders.end() || !using_.insert(key).second)
        return;
    ++made->second.Users;
    used_.push_back(key);
}

std::shared_ptr<const TOpenFolder> TMadeFolders::Make(const std::shared_ptr<const TOpenFolder>& root,
                                                      const TOpenFolder& parent, const QString& reached,
                                                      const QString& name) {
    const QByteArray native = QFile::encodeName(name);
    const QByteArray entry = hidden_files::NoteFolderToFill(parent, native);
    try {
        // One that somebody else made meanwhile is not the run's.
        if (hidden_files::MakeFolderToFill(parent, native) != 0) {
            if (errno != EEXIST) {
                throw EFileError(
                    Format("Cannot create the folder '%s'. %s", JoinPath(parent.Path(), name), SysErrorMessage(errno)));
            }
            hidden_files::NoteGone(entry);
        } else if (const std::optional<hidden_files::TFileIdentity> identity =
                       hidden_files::TFileIdentity::At(parent.Descriptor(), native)) {
            // Known before it is opened, so that it goes also where it cannot be.
            try {
                hidden_files::NoteFilledFolder(parent, native, *identity);
            } catch (const EFileError&) {
                // The name is checked again, so that only the folder just made is removed. The
                // rethrown error then reaches the outer handler, which withdraws the entry.
                if (hidden_files::TFileIdentity::At(parent.Descriptor(), native) == identity)
                    unlinkat(parent.Descriptor(), native.constData(), AT_REMOVEDIR);
                throw;
            }
            const TKey key{identity->Device, identity->Inode};
            // A file system can give a deleted folder's inode to a new one, so an older entry
            // under this key is replaced. The final 1 counts this object as the first user.
            Account().Folders.insert_or_assign(key, TMadeFolder{root, reached, native, *identity, entry, 1});
            using_.insert(key);
            used_.push_back(key);
        } else {
            hidden_files::NoteGone(entry);
        }
    } catch (const EFileError&) {
        hidden_files::NoteGone(entry);
        throw;
    }
    std::shared_ptr<const TOpenFolder> made = parent.OpenRelative(name, false);
    // A null result is reported with a fixed code, not with whatever errno holds.
    if (!made) {
        throw EFileError(
            Format("Cannot create the folder '%s'. %s", JoinPath(parent.Path(), name), SysErrorMessage(ENOENT)));
    }
    return made;
}

// Can be called early and again by the destructor: the lists are cleared at the end, even after an
// exception, and an empty list returns at once.
void TMadeFolders::LetGo() noexcept {
    if (used_.empty())
        return;
    try {
        const std::scoped_lock lock(Account().Mutex);
        hidden_files::TAside aside(hidden_files::AddCommitWarning);
        // Entering "a/b" lists a before b. Going backwards removes b first, so that a can be empty
        // when its turn comes.
        for (auto key = used_.rbegin(); key != used_.rend(); ++key) {
            const auto found = Account().Folders.find(*key);
            // With two users, the first to let go lowers the count from 2 to 1 and moves on; the
            // second reaches 0 and deletes.
            if (found == Account().Folders.end() || --found->second.Users > 0)
                continue;
            const TMadeFolder made = std::move(found->second);
            // Forgotten before the attempt, so after a failure only the record still knows the
            // folder.
            Account().Folders.erase(found);
            // Stays ENOENT when the parent folder can no longer be opened.
            int code = ENOENT;
            try {
                const std::shared_ptr<const TOpenFolder> parent =
                    made.Parent.isEmpty() ? made.Root : made.Root->OpenRelative(made.Parent, false);
                // Systems report a folder that is not empty as either ENOTEMPTY or EEXIST. Both
                // count as settled here, and the entry is withdrawn without a warning.
                if (parent &&
                    (aside.Act(*parent, made.Name, made.Identity, {}, AT_REMOVEDIR) != hidden_files::TStep::Failed ||
                     errno == ENOTEMPTY || errno == EEXIST)) {
                    hidden_files::NoteGone(made.Entry);
                    continue;
                }
                if (parent)
                    code = errno;
            } catch (const EFileError&) {
                code = errno;
            }
            hidden_files::AddCommitWarning(
                Format("The folder '%s', which this export made for its files, was left, because it cannot be deleted "
                       "where it is empty. The record '%s' keeps it, and the next export deletes it then. %s",
                       JoinPath(made.Root->Path(), JoinPath(made.Parent, QFile::decodeName(made.Name))),
                       hidden_files::RecordName(), SysErrorMessage(code != 0 ? code : EIO)));
        }
    } catch (const std::exception&) {
        // Only empty folders can be left, which the record keeps for the next run.
    }
    used_.clear();
    using_.clear();
}
