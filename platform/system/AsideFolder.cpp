#include "platform/system/AsideFolder.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace hidden_files {

namespace {

// How often, a millisecond apart, an entry is taken aside again where another file stood under its name: one that
// somebody swaps in for a moment is back under its own name by then. Nobody can hold the step up for longer.
constexpr int kAttempts = 8;
// How often the folder is read for an entry that is not under its name: a listing may miss one that is renamed as it
// is read.
constexpr int kPasses = 3;

QString Shown(const TOpenFolder& folder, const QByteArray& name) {
    return JoinPath(folder.Path(), QFile::decodeName(name));
}

// 0, or the errno of what failed; EEXIST where another entry has the name.
int Return(const TOpenFolder& own, const QByteArray& name, const TOpenFolder& folder) {
    if (renameat2(own.Descriptor(), name, folder.Descriptor(), name, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system that cannot be asked to leave a name alone still refuses a second link under a name that is taken.
    if (linkat(own.Descriptor(), name, folder.Descriptor(), name, 0) != 0)
        return errno;
    return unlinkat(own.Descriptor(), name, 0) == 0 ? 0 : errno;
}

QString LeftWarning(const TOpenFolder& folder, const TOpenFolder& own, const QByteArray& name, int code) {
    return code == EEXIST ? Format("The file '%s' was left as '%s', because another file took its name meanwhile.",
                                   Shown(folder, name), Shown(own, name))
                          : Format("The file '%s' was left as '%s', because it cannot be put back. %s",
                                   Shown(folder, name), Shown(own, name), SysErrorMessage(code));
}

// The names in the folder of entries with that inode number, as its listing gives them, or only those of hidden files
// and folders; nullopt where the folder cannot be read, errno saying why.
std::optional<std::vector<QByteArray>> NamesOf(const TOpenFolder& folder, ino_t inode, bool hiddenOnly) {
    std::vector<QByteArray> names;
    const QByteArray prefix = hiddenOnly ? Native(kPrefix) : QByteArray();
    if (!ListFolder(folder.Descriptor(), [&](const char* entry, ino_t each) {
            if (each == inode && std::string_view(entry).starts_with(prefix.constData()))
                names.emplace_back(entry);
        }))
        return std::nullopt;
    return names;
}

bool Bears(const TBearer& bearer, const TFileIdentity& identity) {
    return bearer.Exists && bearer.Device == identity.Device && bearer.Inode == identity.Inode;
}

// Renames the file identified from name in from to to in folder, over whatever is there, or deletes it where to is
// empty. Returns 0 or the errno of what failed.
int RenameOver(int from, const QByteArray& name, const TOpenFolder& folder, const QByteArray& to, int flags,
               const TFileIdentity& identity) {
    if ((to.isEmpty() ? unlinkat(from, name, flags) : renameat(from, name, folder.Descriptor(), to)) != 0)
        return errno;
    // Renaming one link onto another of the same file removes neither.
    if (!to.isEmpty()) {
        const std::optional<TFileIdentity> left = TFileIdentity::At(from, name);
        if (left ? left == identity && unlinkat(from, name, 0) != 0 && errno != ENOENT : errno != ENOENT)
            return errno;
    }
    return 0;
}

enum class TPut {
    Done,
    Changed,  // what bears the name is not what bore it as the step began
    Taken,    // by a file that the step may not replace
    Failed,   // code says why
};

// Puts the file identified, under name in own, in place as to in folder, which bore before as the step began, only in
// the place of replaces or of another name of that file, or of nothing. Where an exchange brings back another file,
// that goes back under to, and what it was exchanged for comes back under name in own, named where it is not that
// file. Where the file system can exchange nothing, the rename replaces whatever bears the name.
TPut PutInPlaceFrom(const TOpenFolder& own, const QByteArray& name, const TOpenFolder& folder, const QByteArray& to,
                    const TFileIdentity& identity, const std::optional<TFileIdentity>& replaces, const TBearer& before,
                    int& code, const std::function<void(const QString&)>& warn) {
    const std::optional<TBearer> now = BearerOf(folder.Descriptor(), to);
    if (!now)
        return code = errno, TPut::Failed;
    // Another name of the file itself changes as the file is taken aside.
    if (*now != before && !(Bears(*now, identity) && Bears(before, identity)))
        return TPut::Changed;
    if (!now->Exists) {
        if (renameat2(own.Descriptor(), name, folder.Descriptor(), to, RENAME_NOREPLACE) == 0)
            return TPut::Done;
        if (errno == EEXIST)
            return TPut::Changed;
        if (errno != EINVAL)
            return code = errno, TPut::Failed;
        return (code = RenameOver(own.Descriptor(), name, folder, to, 0, identity)) == 0 ? TPut::Done : TPut::Failed;
    }
    if (!Bears(*now, identity) && !(replaces && Bears(*now, *replaces)))
        return TPut::Taken;
    if (renameat2(own.Descriptor(), name, folder.Descriptor(), to, RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT)
            return TPut::Changed;
        if (errno != EINVAL)
            return code = errno, TPut::Failed;
        return (code = RenameOver(own.Descriptor(), name, folder, to, 0, identity)) == 0 ? TPut::Done : TPut::Failed;
    }
    // What came back is the earlier file, which keeps its copy, or another name of the file itself, which is one name
    // too many. Where it cannot be identified or cannot go, the exchange is undone, so that the entry goes back under
    // its name.
    const std::optional<TFileIdentity> back = TFileIdentity::At(own.Descriptor(), name);
    if (!back || *back == identity || back == replaces) {
        if (back && (unlinkat(own.Descriptor(), name, 0) == 0 || errno == ENOENT))
            return TPut::Done;
        code = errno;
        renameat2(own.Descriptor(), name, folder.Descriptor(), to, RENAME_EXCHANGE);
        return TPut::Failed;
    }
    // Another file came back, which another user who can rename in the folder exchanged in for the earlier one a moment
    // before: it goes back under the name that it bore.
    if (renameat2(own.Descriptor(), name, folder.Descriptor(), to, RENAME_EXCHANGE) != 0 &&
        renameat2(own.Descriptor(), name, folder.Descriptor(), to, RENAME_NOREPLACE) != 0 && warn) {
        warn(
            Format("The file that '%s' held a moment before the export was to put its file there is under the "
                   "export's hidden name '%s', because it cannot be put back. %s",
                   Shown(folder, to), Shown(folder, name), SysErrorMessage(errno)));
    } else if (TFileIdentity::At(own.Descriptor(), name) != identity && warn) {
        warn(
            Format("The file that '%s' held as the export put it back there is under the export's hidden name '%s', "
                   "since another user who can rename in the folder took away the export's file meanwhile.",
                   Shown(folder, to), Shown(folder, name)));
    }
    return TPut::Taken;
}

QString FoundWarning(const TOpenFolder& folder, const QByteArray& name, const QByteArray& found, const QByteArray& to,
                     int flags, TStep there) {
    return Format(
        "The hidden %s '%s' was found as '%s', where another user who can rename in the folder had moved "
        "it, and was %s from there%s",
        (flags & AT_REMOVEDIR) != 0 ? "folder" : "file", Shown(folder, name), Shown(folder, found),
        to.isEmpty() ? QString("deleted") : Format("put in place as '%s'", Shown(folder, to)),
        there == TStep::Another ? "; what bears its name now is not the export's, and was left as it is." : ".");
}

}  // namespace

std::optional<QByteArray> FindEntry(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity,
                                    bool anyName) {
    const std::optional<TFileIdentity> here = TFileIdentity::At(folder.Descriptor(), name);
    if (here == identity)
        return name;
    if (!here && errno != ENOENT)
        return std::nullopt;
    if (!identity.Proven() || !folder.OthersCanRename())
        return errno = 0, std::nullopt;
    for (int pass = 0; pass < kPasses; ++pass) {
        const std::optional<std::vector<QByteArray>> names = NamesOf(folder, identity.Inode, !anyName);
        if (!names)
            return std::nullopt;
        for (const QByteArray& each : *names) {
            const std::optional<TFileIdentity> there = TFileIdentity::At(folder.Descriptor(), each);
            if (there == identity)
                return each;
            if (!there && errno != ENOENT)
                return std::nullopt;
        }
    }
    return errno = 0, std::nullopt;
}

TAside::TAside(std::function<void(const QString&)> warn) : warn_(std::move(warn)) {}

TAside::~TAside() {
    for (auto& [key, made] : made_) {
        // Others who can rename in the folder may have put another folder under the name meanwhile, or move it as it
        // is deleted: it is looked for again then, as often as an entry is taken aside.
        const std::optional<TFileIdentity> own = TFileIdentity::Of(made.Own->Descriptor());
        std::optional<QByteArray> found;
        int code = own ? -1 : errno;  // -1 until it is tried
        for (int attempt = 0; own && code != 0 && attempt < kAttempts; ++attempt) {
            if (attempt > 0)
                usleep(1000);
            if (!(found = FindEntry(*made.Folder, made.Name, *own, true)))
                break;
            code = unlinkat(made.Folder->Descriptor(), *found, AT_REMOVEDIR) == 0 ? 0 : errno;
            if (code != ENOENT && code != ENOTDIR)  // anything but another entry that took the name meanwhile
                break;
        }
        if (own && code != 0 && (!found || code == ENOENT || code == ENOTDIR)) {
            struct stat status {};
            if (fstat(made.Own->Descriptor(), &status) == 0 && status.st_nlink == 0)
                continue;  // gone
            if (warn_) {
                warn_(
                    Format("The hidden folder '%s' was left, because another user who can rename in the folder "
                           "kept moving it as it was to be deleted. The record '%s' keeps it, and the next export "
                           "looks for it there again.",
                           Shown(*made.Folder, made.Name), RecordName()));
            }
        } else if (code == 0) {
            NoteGone(*made.Folder, made.Name);
            if (*found != made.Name && warn_) {
                const bool taken = faccessat(made.Folder->Descriptor(), made.Name, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
                warn_(FoundWarning(*made.Folder, made.Name, *found, {}, AT_REMOVEDIR,
                                   taken ? TStep::Another : TStep::Missing));
            }
        } else if (warn_) {  // the next run puts back what is left in it, and deletes it
            warn_(
                Format("The hidden folder '%s' was left, because it cannot be deleted, and the next export deletes "
                       "it. %s",
                       Shown(*made.Folder, found.value_or(made.Name)), SysErrorMessage(code)));
        }
    }
}

const TOpenFolder& TAside::Prepare(const TOpenFolder& folder) {
    struct stat status {};
    if (fstat(folder.Descriptor(), &status) != 0)
        FailToWrite(folder.Path(), errno);
    if (const auto found = made_.find({status.st_dev, status.st_ino}); found != made_.end())
        return *found->second.Own;
    const int copy = fcntl(folder.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        FailToWrite(folder.Path(), errno);
    auto held = std::make_unique<TOpenFolder>(copy, folder.Path());
    const QByteArray name = Native(ExtractFileName(HiddenNameBeside(JoinPath(folder.Path(), "x"))));
    std::shared_ptr<const TOpenFolder> own;
    try {
        own = MakeOwnFolder(*held, name, {kAnyName}, warn_);
    } catch (const EFileError& error) {
        const int code = errno;
        const EFileError told(
            Format("Where others can rename files, an export changes them only through a folder of "
                   "its own there, and none can be made. %s",
                   error.Message()));
        errno = code;
        throw told;
    }
    return *made_.insert_or_assign({status.st_dev, status.st_ino}, TOwn{std::move(held), name, std::move(own)})
                .first->second.Own;
}

TStep TAside::Act(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity,
                  const QByteArray& to, int flags, const std::optional<TFileIdentity>& replaces) {
    const TStep step = ActAt(folder, name, identity, to, flags, replaces);
    // Another user who can rename in the folder may have moved a hidden file or folder of the run to any name there. A
    // target is not looked for elsewhere: under a hidden name there is its copy, which a commit keeps as a second link.
    if ((step != TStep::Missing && step != TStep::Another) || !name.startsWith(Native(kPrefix)))
        return step;
    const int code = errno;
    const std::optional<QByteArray> found = FindEntry(folder, name, identity, (flags & AT_REMOVEDIR) != 0);
    if (!found && errno != 0)
        return TStep::Failed;  // where it lies cannot be told
    if (!found || *found == name)
        return errno = code, step;
    if (*found == to)
        return TStep::Done;
    if (ActAt(folder, *found, identity, to, flags, replaces) != TStep::Done)
        return errno = code, step;
    if (warn_)
        warn_(FoundWarning(folder, name, *found, to, flags, step));
    return TStep::Done;
}

TStep TAside::ActAt(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity,
                    const QByteArray& to, int flags, const std::optional<TFileIdentity>& replaces) {
    int code = 0;
    if (!folder.OthersCanRename()) {
        const std::optional<TFileIdentity> now = TFileIdentity::At(folder.Descriptor(), name);
        if (!now)
            return errno == ENOENT ? TStep::Missing : TStep::Failed;
        if (now != identity)
            return TStep::Another;
        if ((code = RenameOver(folder.Descriptor(), name, folder, to, flags, identity)) == 0)
            return TStep::Done;
        return errno = code, code == ENOENT ? TStep::Missing : TStep::Failed;
    }
    const TOpenFolder* own = nullptr;
    try {
        own = &Prepare(folder);
    } catch (const EFileError&) {
        if (errno == 0)
            errno = EIO;
        return TStep::Failed;
    }
    bool changing = false;  // the name that the entry is to take, at the last attempt
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // What bears the name that the entry is to take, before the entry is taken aside: where that changes meanwhile,
        // somebody is renaming there, and the entry goes back and is taken again.
        const std::optional<TBearer> before =
            to.isEmpty() ? std::optional(TBearer{}) : BearerOf(folder.Descriptor(), to);
        if (!before)
            return TStep::Failed;
        if (renameat(folder.Descriptor(), name, own->Descriptor(), name) != 0) {
            // What bears the name may be the folder of its own itself, which another user moved there.
            if (errno == EINVAL && TFileIdentity::At(folder.Descriptor(), name) == TFileIdentity::Of(own->Descriptor()))
                return TStep::Another;
            return errno == ENOENT ? TStep::Missing : TStep::Failed;
        }
        const std::optional<TFileIdentity> now = TFileIdentity::At(own->Descriptor(), name);
        code = now ? 0 : errno;
        TPut put = TPut::Changed;
        if (now == identity) {
            put = to.isEmpty()
                      ? ((code = RenameOver(own->Descriptor(), name, folder, to, flags, identity)) == 0 ? TPut::Done
                                                                                                        : TPut::Failed)
                      : PutInPlaceFrom(*own, name, folder, to, identity, replaces, *before, code, warn_);
            if (put == TPut::Done) {
                if (!to.isEmpty())
                    NotePlaced(identity.Device, identity.Inode);
                return TStep::Done;
            }
        }
        changing = now == identity && put == TPut::Changed;
        if (!PutBack(folder, *own, name))
            return put == TPut::Taken ? TStep::Taken : TStep::Another;
        if (put == TPut::Taken)
            return TStep::Taken;
        if (code != 0)
            return errno = code, TStep::Failed;
        usleep(1000);
    }
    // Where the name that the entry was to take kept changing, that is what failed.
    return changing ? TStep::Taken : TStep::Another;
}

bool TAside::PutBack(const TOpenFolder& folder, const TOpenFolder& own, const QByteArray& name) {
    const int code = Return(own, name, folder);
    if (code != 0 && warn_)
        warn_(LeftWarning(folder, own, name, code));
    return code == 0;
}

std::shared_ptr<const TOpenFolder> MakeOwnFolder(const TOpenFolder& folder, const QByteArray& name,
                                                 const QList<QByteArray>& inner,
                                                 const std::function<void(const QString&)>& warn) {
    NoteFolderToMake(folder, name);
    try {
        std::shared_ptr<const TOpenFolder> own = folder.MakePrivate(QFile::decodeName(name));
        NoteMadeFolder(folder, name, own->Descriptor(), inner);
        return own;
    } catch (const EFileError&) {
        const int code = errno;
        // Where it cannot be made, nothing of it is left; one made that the record cannot take stays in its care.
        struct stat status {};
        if (fstatat(folder.Descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            NoteGone(folder, name);
        else if (warn)
            warn(Format("The hidden folder '%s' was left, and the next export deletes it.", Shown(folder, name)));
        errno = code;
        throw;
    }
}

void DeleteMadeFile(TAside& aside, const TOpenFolder& folder, const QByteArray& name) noexcept {
    try {
        // Where the state folder could not be used, the file was not recorded: it is known by its name then.
        std::optional<TFileIdentity> identity = MadeIdentity(folder, name);
        if (!identity)
            identity = TFileIdentity::At(folder.Descriptor(), name);
        const TStep step = identity          ? aside.Act(folder, name, *identity)
                           : errno == ENOENT ? TStep::Missing
                                             : TStep::Failed;
        if (step == TStep::Done || step == TStep::Missing)
            NoteGone(folder, name);
    } catch (...) {
    }
}

QStringList PutBackAside(const TOpenFolder& folder, const TOpenFolder& own) {
    QStringList warnings;
    std::vector<QByteArray> names;
    // What the listing gave before it failed goes back all the same.
    if (!ListFolder(own.Descriptor(), [&](const char* entry) { names.emplace_back(entry); })) {
        warnings << Format(
            "The hidden folder '%s' cannot be read, so what an export that was cut short left in it may stay there, "
            "and the next export tries again. %s",
            own.Path(), SysErrorMessage(errno));
    }
    for (const QByteArray& name : names) {
        // A file that has another name besides is one that was exchanged in for the file from before, whose copy keeps
        // it, or another name of the file itself: it needs none here.
        struct stat status {};
        if (fstatat(own.Descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_nlink > 1 && unlinkat(own.Descriptor(), name.constData(), 0) == 0)
            continue;
        if (const int code = Return(own, name, folder); code != 0)
            warnings << LeftWarning(folder, own, name, code);
    }
    return warnings;
}

}  // namespace hidden_files
