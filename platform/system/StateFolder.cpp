#include "platform/system/StateFolder.h"

#include <array>
#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/system/Accounts.h"
#include "platform/system/Descriptor.h"
#include "platform/system/FileError.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace state_folder {

namespace {

// The folder of the company's programs, as in the user's settings folder (TBaseOptions, TUserSettings).
const QString kCompanyFolder = "Quenmoor";
// As many as the system follows on one name.
constexpr int kMaxLinks = 40;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

bool OwnedByThisUserOrRoot(const struct stat& status) {
    return status.st_uid == geteuid() || status.st_uid == 0;
}

// Who may write a file besides its owner and others. Once an access list has a mask, the mode's group bits show the
// mask, not what the owning group may do.
struct TWriters {
    bool OwningGroup = false;
    std::vector<uid_t> Users;  // named in the access list, other than this user and root, who may write anything
    std::vector<gid_t> Groups;
};

// What the file's access list grants, or its mode where it has none; nullopt and errno where the list cannot be read.
// The list is read as the file system keeps it: a header of version 2, then entries of a tag, a permission and an id.
std::optional<TWriters> WritersOf(int descriptor, const struct stat& status) {
    TWriters writers{(status.st_mode & S_IWGRP) != 0, {}, {}};
    // The group bits show the mask where the list has one, which holds back every entry but the owner's and others':
    // without write there, no entry grants it, and with it each entry's own write is what it grants.
    if (!writers.OwningGroup)
        return writers;
    static const char kAccessList[] = "system.posix_acl_access";
    enum : quint16 { kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08, kMask = 0x10 };
    const quint16 kWrite = 0x02;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
    // An O_PATH descriptor, as the walk and CheckFile open one, is reached through /proc.
    const auto get = [&](char* buffer, size_t size) {
        const ssize_t got = fgetxattr(descriptor, kAccessList, buffer, size);
        return got < 0 && errno == EBADF ? getxattr(self.constData(), kAccessList, buffer, size) : got;
    };
    QByteArray list;
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return errno == ENODATA || errno == ENOTSUP ? std::optional(writers) : std::nullopt;
        list.resize(size);
        if (const ssize_t got = get(list.data(), size_t(list.size())); got >= 0) {
            list.truncate(got);
            break;
        }
        if (errno != ERANGE)  // else it has grown since
            return std::nullopt;
    }
    const qsizetype header = 4, entry = 8;
    if (list.size() < header || (list.size() - header) % entry != 0 ||
        qFromLittleEndian<quint32>(list.constData()) != 2)
        return errno = EINVAL, std::nullopt;
    for (qsizetype at = header; at < list.size(); at += entry) {
        const quint16 tag = qFromLittleEndian<quint16>(list.constData() + at);
        const bool writes = (qFromLittleEndian<quint16>(list.constData() + at + 2) & kWrite) != 0;
        const quint32 id = qFromLittleEndian<quint32>(list.constData() + at + 4);
        if (tag == kOwningGroup)
            writers.OwningGroup = writes;
        else if (tag == kUser && writes && id != geteuid() && id != 0)
            writers.Users.push_back(id);
        else if (tag == kGroup && writes)
            writers.Groups.push_back(id);
    }
    return writers;
}

// The walk from the root to the state folder, one name at a time, each from the descriptor of the folder before it,
// which has been found to be one that no other user can change.
class TWalk {
public:
    TWalk(QString shown, QString folder) : shown_(std::move(shown)), folder_(std::move(folder)) {}

    int Run() {
        TDescriptor root(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (root.Get() < 0)
            Fail(Reason("/", errno));
        CheckFolder(root.Get(), "/", false);
        TDescriptor reached(Walk(root.Get(), "/", Native(folder_)));
        CheckFolder(reached.Get(), folder_, true);
        return reached.Release();
    }

private:
    // The folder that the path leads to from the one given, made where it is missing.
    int Walk(int start, const QString& startName, const QByteArray& path) {
        TDescriptor current(fcntl(start, F_DUPFD_CLOEXEC, 0));
        QString currentName = startName;
        if (path.startsWith('/')) {
            current = TDescriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            currentName = "/";
        }
        if (current.Get() < 0)
            Fail(Reason(currentName, errno));
        for (const QByteArray& part : path.split('/')) {
            if (part.isEmpty() || part == ".")
                continue;
            const QString name = JoinPath(currentName, QFile::decodeName(part));
            current = TDescriptor(Step(current.Get(), currentName, part, name));
            currentName = name;
        }
        return current.Release();
    }

    int Step(int folder, const QString& folderName, const QByteArray& part, const QString& name) {
        for (int attempt = 0;; ++attempt) {
            TDescriptor next(openat(folder, part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (next.Get() < 0 && errno == ENOENT && attempt < 3) {
                // The folder it goes into is one that no other user can change.
                if (mkdirat(folder, part.constData(), 0700) == 0 || errno == EEXIST)
                    continue;
                Fail(Format("'%s' cannot be made: %s", name, SysErrorMessage(errno)));
            }
            if (next.Get() < 0)
                Fail(Reason(name, errno));
            struct stat status {};
            if (fstat(next.Get(), &status) != 0)
                Fail(Reason(name, errno));
            if (S_ISDIR(status.st_mode)) {
                CheckFolder(next.Get(), name, false);
                return next.Release();
            }
            if (!S_ISLNK(status.st_mode))
                Fail(Format("'%s' is not a folder", name));
            // In a sticky folder every user may put a link.
            if (!OwnedByThisUserOrRoot(status))
                Distrust(Format("the symbolic link '%s' belongs to another user", name));
            if (++links_ > kMaxLinks)
                Fail(Format("'%s': %s", name, SysErrorMessage(ELOOP)));
            std::array<char, PATH_MAX> target{};
            const ssize_t size = readlinkat(next.Get(), "", target.data(), target.size());
            if (size < 0)
                Fail(Format("'%s': %s", name, SysErrorMessage(errno)));
            return Walk(folder, folderName, QByteArray(target.data(), size));
        }
    }

    // Only this user or root may change it; above the state folder a sticky folder of root's is as good, since others
    // can put their own things there but cannot take or swap this user's.
    void CheckFolder(int descriptor, const QString& name, bool last) const {
        struct stat status {};
        if (fstat(descriptor, &status) != 0)
            Fail(Format("'%s': %s", name, SysErrorMessage(errno)));
        if (!OwnedByThisUserOrRoot(status))
            Distrust(Format("the folder '%s' belongs to another user", name));
        if (last && status.st_uid != geteuid())
            Distrust(Format("the folder '%s' belongs to root, not to this user", name));
        const bool sticky = (status.st_mode & S_ISVTX) != 0 && status.st_uid == 0 && !last;
        const std::optional<TWriters> writers = WritersOf(descriptor, status);
        if (!writers)
            Fail(Format("the access list of '%s' cannot be read: %s", name, SysErrorMessage(errno)));
        if (sticky)
            return;
        if ((status.st_mode & S_IWOTH) != 0)
            Distrust(Format("others can write the folder '%s'", name));
        // The walk reads the accounts under the lock of Open alone.
        if (writers->OwningGroup && !IsOwnGroup(status.st_gid))
            Distrust(Format("the group '%s' can write the folder '%s'", GroupName(status.st_gid), name));
        for (const uid_t user : writers->Users)
            Distrust(Format("the access list lets the user '%s' write the folder '%s'", UserName(user), name));
        for (const gid_t group : writers->Groups) {
            if (!IsOwnGroup(group))
                Distrust(Format("the access list lets the group '%s' write the folder '%s'", GroupName(group), name));
        }
    }

    // What the system says of the name; a lack of descriptors is the run's, not the name's.
    static QString Reason(const QString& name, int code) {
        return code == EMFILE || code == ENFILE ? SysErrorMessage(code)
                                                : Format("'%s': %s", name, SysErrorMessage(code));
    }

    // Anything that stands in the way: a file in a folder's place, a read-only disk, too many open files.
    [[noreturn]] void Fail(const QString& reason) const {
        throw EFileError(
            Format("The folder '%s', where the exports of this user keep what they must remember, cannot be "
                   "used: %s.",
                   shown_, reason));
    }

    // Only where another user could have put something on the way is the rule worth telling.
    [[noreturn]] void Distrust(const QString& reason) const {
        Fail(reason +
             ". It must belong to this user and every folder above it to this user or root, and no other user may "
             "write any of them");
    }

    QString shown_;   // the state folder
    QString folder_;  // the one in it that is walked to
    int links_ = 0;
};

[[noreturn]] void Refuse(const QString& fileName, const QStringList& wrong) {
    QString file = FileText(fileName);
    file[0] = file[0].toUpper();
    const QString last = wrong.size() > 1 ? " and " + wrong.last() : QString();
    throw EFileError(
        Format("%s, cannot be used: %s%s. It must be a regular file of this user's with no other name, "
               "which neither group nor others can write.",
               file, wrong.mid(0, wrong.size() - (last.isEmpty() ? 0 : 1)).join(", "), last));
}

QString Home() {
    if (const QByteArray home = qgetenv("HOME"); home.startsWith('/'))
        return QFile::decodeName(home);
    const passwd* const entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString("/");
}

}  // namespace

QString FileText(const QString& fileName) {
    return Format("the file '%s' in the state folder, where the exports of this user keep what they must remember",
                  fileName);
}

bool Holds(const QString& fileName) {
    return fileName.startsWith(IncludeTrailingPathDelimiter(Path()));
}

QString Path() {
    // The base directory specification ignores a relative one.
    QString base = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (!base.startsWith(u'/'))
        base = JoinPath(Home(), ".local/state");
    return QDir::cleanPath(JoinPath(base, kCompanyFolder));
}

int OpenFile(const TOpenFolder& folder, const QString& name, int flags) {
    const QString fileName = JoinPath(folder.Path(), name);
    const QString link = "it is a symbolic link, which is not followed there";
    int descriptor = -1;
    struct stat status {};
    for (int attempt = 0;; ++attempt) {
        // Without O_NONBLOCK a FIFO under the name would hold the run until somebody writes into it; a regular file
        // reads and writes the same with it.
        descriptor = openat(folder.Descriptor(), Native(name).constData(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno == ELOOP)
            Refuse(fileName, {link});
        if (descriptor < 0 || fstat(descriptor, &status) != 0) {
            const int code = errno;
            if (descriptor >= 0)
                close(descriptor);
            return errno = code, -1;
        }
        if (status.st_nlink != 0)
            break;
        // A file without a name by now is one that its own run has just finished with, or a record that another
        // run's recovery took for a dead run's before its run locked it: it is gone, as if the open had found nothing,
        // and is never read. Where the open makes the file, it makes it again.
        close(descriptor);
        if ((flags & O_CREAT) == 0 || attempt == 2)
            return errno = ENOENT, -1;
    }
    QStringList wrong;
    if (S_ISLNK(status.st_mode))  // as O_PATH opens it
        wrong << link;
    else if (!S_ISREG(status.st_mode))
        wrong << "it is not a regular file";
    if (wrong.isEmpty()) {
        if (status.st_uid != geteuid())
            wrong << "it belongs to another user";
        // Whoever can reach another name of it can change it, wherever that name lies.
        if (status.st_nlink != 1)
            wrong << Format("it has %d names", qint64(status.st_nlink));
        const std::optional<TWriters> writers = WritersOf(descriptor, status);
        if (!writers)
            wrong << Format("its access list cannot be read (%s)", SysErrorMessage(errno));
        else if ((status.st_mode & S_IWOTH) != 0)
            wrong << "others can write it";
        else if (writers->OwningGroup)
            wrong << Format("the group '%s' can write it", GroupName(status.st_gid));
        const TWriters named = writers.value_or(TWriters{});
        for (const uid_t user : named.Users)
            wrong << Format("the access list lets the user '%s' write it", UserName(user));
        for (const gid_t group : named.Groups)
            wrong << Format("the access list lets the group '%s' write it", GroupName(group));
    }
    if (!wrong.isEmpty()) {
        close(descriptor);
        Refuse(fileName, wrong);
    }
    return descriptor;
}

void CheckFile(const TOpenFolder& folder, const QString& name) {
    if (const int descriptor = OpenFile(folder, name, O_PATH); descriptor >= 0)
        close(descriptor);
}

std::shared_ptr<const TOpenFolder> Open(const QString& name) {
    static std::mutex mutex;
    static auto* const opened = new std::map<std::pair<QString, uid_t>, std::shared_ptr<const TOpenFolder>>;
    const QString folder = Path();
    const std::scoped_lock lock(mutex);
    const QString path = name.isEmpty() ? folder : JoinPath(folder, name);
    std::shared_ptr<const TOpenFolder>& inner = (*opened)[{path, geteuid()}];
    // One that has gone since, as one that the user deleted, is made again.
    struct stat status {};
    if (!inner || (fstat(inner->Descriptor(), &status) == 0 && status.st_nlink == 0)) {
        inner = std::make_shared<const TOpenFolder>(TWalk(folder, path).Run(), path);
    }
    return inner;
}

}  // namespace state_folder
