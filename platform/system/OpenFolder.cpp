#include "platform/system/OpenFolder.h"

#include <array>
#include <cerrno>
#include <climits>
#include <utility>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/Descriptor.h"
#include "platform/system/FileError.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// As many as the system follows on one name.
constexpr int kMaxLinks = 40;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

// Empty, with errno saying why, where the system does not tell it.
QString PathOf(int descriptor) {
    std::array<char, PATH_MAX> path{};
    const ssize_t size =
        readlink(("/proc/self/fd/" + QByteArray::number(descriptor)).constData(), path.data(), path.size());
    if (size >= ssize_t(path.size()))
        errno = ENAMETOOLONG;
    return size > 0 && size < ssize_t(path.size()) ? QFile::decodeName(QByteArray(path.data(), size)) : QString();
}

// Whether a user other than this one and root may put a link into the folder, or swap one there.
bool OthersCanWrite(const struct stat& folder) {
    return (folder.st_uid != geteuid() && folder.st_uid != 0) || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether such a user may also rename a link of this user's into the folder's place of another. Only a sticky folder
// keeps them from that, and only where it belongs to this user or root, since its owner may rename anything in it.
bool OthersCanRename(const struct stat& folder) {
    return (folder.st_uid != geteuid() && folder.st_uid != 0) ||
           ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (folder.st_mode & S_ISVTX) == 0);
}

// The way along a folder's name, one part at a time, each from the descriptor of the one before.
class TWalk {
public:
    TWalk(QString folder, bool create) : folder_(std::move(folder)), create_(create) {}

    // The folder reached, opened for use as the folder of other calls only; -1 where one is missing and none is made.
    int From(int start, const QByteArray& path) {
        TDescriptor current(path.startsWith('/') || start == AT_FDCWD
                                ? open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                : fcntl(start, F_DUPFD_CLOEXEC, 0));
        if (current.Get() < 0)
            Fail("open", errno);
        for (const QByteArray& part : path.split('/')) {
            if (part.isEmpty() || part == ".")
                continue;
            current = TDescriptor(Step(current.Get(), part));
            if (current.Get() < 0)
                return -1;
        }
        return current.Release();
    }

private:
    int Step(int folder, const QByteArray& part) {
        for (;;) {
            TDescriptor next(openat(folder, part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (next.Get() < 0 && errno == ENOENT && create_) {
                if (mkdirat(folder, part.constData(), 0777) == 0 || errno == EEXIST)
                    continue;
                Fail("create", errno);
            }
            if (next.Get() < 0) {
                if (errno == ENOENT)
                    return -1;
                Fail("open", errno);
            }
            struct stat status {};
            if (fstat(next.Get(), &status) != 0)
                Fail("open", errno);
            if (S_ISDIR(status.st_mode))
                return next.Release();
            if (!S_ISLNK(status.st_mode)) {
                throw EFileError(Format("Cannot %s the folder '%s'. '%s' %s.", create_ ? "create" : "open", folder_,
                                        JoinPath(Shown(folder), QFile::decodeName(part)),
                                        S_ISREG(status.st_mode) ? "is a file" : "is not a folder"));
            }
            return FollowLink(folder, part, next.Get(), status);
        }
    }

    int FollowLink(int folder, const QByteArray& name, int link, const struct stat& status) {
        if (++links_ > kMaxLinks)
            Fail("open", ELOOP);
        struct stat holder {};
        if (fstat(folder, &holder) != 0)
            Fail("open", errno);
        const QString shown = JoinPath(Shown(folder), QFile::decodeName(name));
        if (OthersCanRename(holder)) {
            throw EFileError(
                Format("Cannot open the folder '%s'. The symbolic link '%s' on the way is in a folder that "
                       "others can write, and is not followed.",
                       folder_, shown));
        }
        if (status.st_uid != geteuid() && status.st_uid != 0 && OthersCanWrite(holder)) {
            throw EFileError(
                Format("Cannot open the folder '%s'. The symbolic link '%s' on the way belongs to another "
                       "user, in a folder that others can write, and is not followed.",
                       folder_, shown));
        }
        // The very link that was checked, even when another has taken its name meanwhile.
        std::array<char, PATH_MAX> target{};
        const ssize_t size = readlinkat(link, "", target.data(), target.size());
        if (size < 0)
            Fail("open", errno);
        return From(folder, QByteArray(target.data(), size));
    }

    // Where the system does not tell the path of a folder on the way, the folder as the caller names it stands for it.
    QString Shown(int folder) const {
        const QString path = PathOf(folder);
        return path.isEmpty() ? folder_ : path;
    }

    [[noreturn]] void Fail(const char* action, int code) const {
        throw EFileError(Format("Cannot %s the folder '%s'. %s", action, folder_, SysErrorMessage(code)));
    }

    QString folder_;  // as the caller names it
    bool create_;
    int links_ = 0;
};

[[noreturn]] void FailToMake(const QString& folder, int code, const QString& reason) {
    const EFileError error(Format("Cannot create the folder '%s'. %s", folder, reason));
    errno = code;
    throw error;
}

// The folder as the caller names it is what a failure names. A folder whose path the system does not tell fails: the
// names that the run gives its files, and the record of what it leaves, are made from that path.
std::shared_ptr<const TOpenFolder> Reached(int descriptor, const QString& folder) {
    if (descriptor < 0)
        return nullptr;
    TDescriptor reached(descriptor);
    QString path = PathOf(descriptor);
    if (path.isEmpty()) {
        const int code = errno;
        const EFileError error(Format("Cannot open the folder '%s'. Its path cannot be read. %s.",
                                      folder.isEmpty() ? QString(".") : folder, SysErrorMessage(code)));
        errno = code;
        throw error;
    }
    return std::make_shared<const TOpenFolder>(reached.Release(), std::move(path));
}

}  // namespace

std::shared_ptr<const TOpenFolder> TOpenFolder::Open(const QString& folder, bool create) {
    return Reached(TWalk(folder, create).From(AT_FDCWD, Native(folder)), folder);
}

std::shared_ptr<const TOpenFolder> TOpenFolder::OpenRelative(const QString& relative, bool create) const {
    const QString shown = JoinPath(path_, relative);
    return Reached(TWalk(shown, create).From(descriptor_, Native(relative)), shown);
}

std::shared_ptr<const TOpenFolder> TOpenFolder::MakePrivate(const QString& name) const {
    const QString shown = JoinPath(path_, name);
    if (mkdirat(descriptor_, Native(name).constData(), 0700) != 0)
        FailToMake(shown, errno, SysErrorMessage(errno));
    // Others who can write here could have put another folder under the name meanwhile.
    TDescriptor opened(openat(descriptor_, Native(name).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (opened.Get() < 0 || fstat(opened.Get(), &status) != 0)
        FailToMake(shown, errno, SysErrorMessage(errno));
    if (status.st_uid == geteuid() && (status.st_mode & 077) == 0)
        return Reached(opened.Release(), shown);
    // A file system that shows every file as one user's, or with one mode, makes none that is this user's alone. What
    // was made goes, while it is the folder that was checked and empty.
    struct stat named {};
    if (fstatat(descriptor_, Native(name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == status.st_ino && named.st_dev == status.st_dev)
        unlinkat(descriptor_, Native(name).constData(), AT_REMOVEDIR);
    FailToMake(shown, EACCES,
               status.st_uid != geteuid() ? QString("It shows as another user's, though this user made it.")
                                          : QString("It shows as one that others can enter, though it was made "
                                                    "for this user alone."));
}

bool TOpenFolder::OthersCanRename() const {
    struct stat status {};
    return fstat(descriptor_, &status) != 0 || ::OthersCanRename(status);
}

TOpenFolder::TOpenFolder(int descriptor, QString path) : descriptor_(descriptor), path_(std::move(path)) {
    struct stat status {};
    if (fstat(descriptor_, &status) == 0)
        device_ = status.st_dev;
}

TOpenFolder::~TOpenFolder() {
    close(descriptor_);
}
