#include "platform/system/HiddenFiles.h"

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace hidden_files {

namespace {

std::function<int()> identityFaults;  // for tests
std::function<int()> recordFaults;    // for tests

// The identity of a file from its status and, where the file system gives one, its handle: both of a descriptor of it,
// or of the name in a folder, without following a link.
std::optional<TFileIdentity> IdentityOf(int folder, const char* name, int flags) {
    struct stat status {};
    if (fstatat(folder, name, &status, flags | AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    TFileIdentity identity{status.st_dev, status.st_ino, "-"};
    struct {
        file_handle Header;
        unsigned char Bytes[MAX_HANDLE_SZ];
    } handle{};
    handle.Header.handle_bytes = MAX_HANDLE_SZ;
    int mount = 0;
    const int handleFault = identityFaults ? identityFaults() : 0;
    if (handleFault == ESTALE || !HandlesHold(folder))
        errno = EOPNOTSUPP;  // what it gives would make the same file another, as if it gave none
    else if (handleFault != 0)
        errno = handleFault;
    else if (name_to_handle_at(folder, name, &handle.Header, &mount, flags) == 0) {
        identity.Proof =
            "h" + QByteArray::number(handle.Header.handle_type) + '.' +
            QByteArray(reinterpret_cast<const char*>(handle.Header.f_handle), qsizetype(handle.Header.handle_bytes))
                .toHex();
        return identity;
    }
    // Any other failure would give the file an identity that it never had before, and after which it could pass for
    // another.
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return std::nullopt;
    struct statx birth {};
    const int birthFault = identityFaults ? identityFaults() : 0;
    if (birthFault != 0 || statx(folder, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BTIME, &birth) != 0) {
        if (birthFault != 0)
            errno = birthFault;
        return errno == ENOSYS || errno == EOPNOTSUPP ? std::optional(identity) : std::nullopt;
    }
    if (birth.stx_ino != identity.Inode)
        return errno = ENOENT, std::nullopt;  // another file took the name meanwhile
    if ((birth.stx_mask & STATX_BTIME) != 0)
        identity.Proof = "b" + QByteArray::number(qint64(birth.stx_btime.tv_sec)) + '.' +
                         QByteArray::number(birth.stx_btime.tv_nsec);
    return identity;
}

std::optional<TFileIdentity> IdentityOf(int descriptor) {
    return IdentityOf(descriptor, "", AT_EMPTY_PATH);
}

// The run of this process and its record, which it makes when it first needs one.
class TRun {
public:
    QString Id() {
        const std::scoped_lock lock(mutex_);
        ForThisProcess();
        return id_;
    }

    // entry, where given, is what the line names: it is left with the record, or with gone, no longer. Raises where
    // the line cannot be written, since what it names must not come to be without it; of something gone, returns the
    // errno instead, leaving the entry live and the record behind what happened, which End tells.
    int Write(const QByteArray& line, const QByteArray& entry = {}, bool gone = false) {
        const std::scoped_lock lock(mutex_);
        ForThisProcess();
        ForgetIfGone();
        if (gone && !live_.contains(entry))
            return 0;
        if (record_ < 0)
            Make();
        if (line.isEmpty())
            return 0;
        // One write, so that a kill leaves the line whole or cut off.
        const int fault = RecordFault();
        const ssize_t written =
            fault != 0 ? (errno = fault, -1) : write(record_, line.constData(), size_t(line.size()));
        if (written != line.size()) {
            const int code = written < 0 ? errno : ENOSPC;
            if (written > 0)  // the part that a full disk let through would spoil the next line
                (void)!ftruncate(record_, size_);
            if (!gone)
                FailToWrite(RecordName(), code);
            if (unwritten_ == 0)
                unwritten_ = code;
            return code;
        }
        size_ += written;
        if (!entry.isEmpty() && gone)
            live_.erase(entry);
        else if (!entry.isEmpty())
            live_.insert(entry);
        return 0;
    }

    // An entry that has gone although the record could not say so: a record that names nothing else left need not
    // stay for it, since what it names under that name is not the run's any more.
    void Forget(const QByteArray& entry, int code) {
        const std::scoped_lock lock(mutex_);
        ForThisProcess();
        live_.erase(entry);
        if (unwritten_ == 0)
            unwritten_ = code;
    }

    // A record that names nothing left is of no use to the next run, which would only have to read it. Returns a
    // warning where the record stays behind what happened, or cannot be deleted.
    QStringList End() {
        const std::scoped_lock lock(mutex_);
        ForThisProcess();
        ForgetIfGone();
        if (record_ < 0)
            return {};
        int code = std::exchange(unwritten_, 0);
        if (!live_.empty()) {
            const QByteArray ended = "ended\n";
            const int fault = RecordFault();
            if (fault == 0 && write(record_, ended.constData(), size_t(ended.size())) == ended.size())
                size_ += ended.size();
            else if (code == 0)
                code = fault != 0 ? fault : errno;
            if (code == 0)
                return {};
            return {
                Format("The record '%s' of this export could not be brought up to date, so the next export looks "
                       "again at what it names. %s",
                       RecordName(), SysErrorMessage(code))};
        }
        const int fault = RecordFault();
        if (fault != 0 || unlinkat(runs_->Descriptor(), Native(id_ + kRecordExt).constData(), 0) != 0) {
            return {
                Format("The record '%s' of this export was left, because it cannot be deleted, and the next export "
                       "deletes it. %s",
                       RecordName(), SysErrorMessage(fault != 0 ? fault : errno))};
        }
        close(record_);
        record_ = -1;
        return {};
    }

    QString Record() {
        const std::scoped_lock lock(mutex_);
        ForThisProcess();
        return RecordName();
    }

private:
    void ForThisProcess() {
        if (pid_ == getpid())
            return;
        // A child's record is its own; the copy of the parent's descriptor stays open, so that its lock stays the
        // parent's however the child ends.
        record_ = -1;
        live_.clear();
        id_ = RandomId();
        pid_ = getpid();
    }

    // A record whose folder has gone, as where the user deleted the state folder, went with what it named: that is no
    // longer looked for, and the run starts a new record, in the state folder made again.
    void ForgetIfGone() {
        struct stat status {};
        if (record_ < 0 || fstat(runs_->Descriptor(), &status) != 0 || status.st_nlink > 0)
            return;
        close(record_);
        record_ = -1;
        live_.clear();
        unwritten_ = 0;
    }

    QString RecordName() const { return JoinPath(runs_ ? runs_->Path() : state_folder::Path(), id_ + kRecordExt); }

    // Under a name that no recovery follows until it is locked: one that took a record without a lock for a dead
    // run's would delete it.
    void Make() {
        runs_ = RunsFolder();
        for (;;) {
            const QByteArray made = Native(id_ + kNewRecordExt);
            if (const int fault = RecordFault())
                FailToWrite(RecordName(), fault);
            const int descriptor =
                state_folder::OpenFile(*runs_, id_ + kNewRecordExt, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
            if (descriptor < 0 && errno != EEXIST)
                FailToWrite(RecordName(), errno);
            // One that does not become the record goes; where it cannot, the run fails, naming it for the next run.
            const auto giveUp = [&](int code) {
                const bool left = unlinkat(runs_->Descriptor(), made.constData(), 0) != 0 && errno != ENOENT;
                close(descriptor);
                FailToWrite(JoinPath(runs_->Path(), id_ + (left ? kNewRecordExt : kRecordExt)), code);
            };
            // Only the lock of a recovery that took it for a dead run's keeps it from this run.
            const bool locked = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
            if (descriptor >= 0 && !locked && errno != EWOULDBLOCK)
                giveUp(errno);
            if (locked) {
                const std::optional<TFileIdentity> named = TFileIdentity::At(runs_->Descriptor(), made);
                const int code = named ? 0 : errno;
                const std::optional<TFileIdentity> opened = IdentityOf(descriptor);
                // Where it cannot be told whether the name still holds it, it is taken to.
                if (!opened || (!named && code != ENOENT))
                    giveUp(opened ? code : errno);
                if (named == opened) {
                    const QByteArray header = QByteArray(kRunHeader.data(), kRunHeader.size()) + '\n';
                    if ((errno = RecordFault()) != 0 ||
                        write(descriptor, header.constData(), size_t(header.size())) != header.size() ||
                        (errno = RecordFault()) != 0 ||
                        renameat(runs_->Descriptor(), made.constData(), runs_->Descriptor(),
                                 Native(id_ + kRecordExt).constData()) != 0)
                        giveUp(errno);
                    record_ = descriptor;
                    size_ = header.size();
                    return;
                }
            }
            // A recovery took it for a dead run's, or another run has the name.
            if (descriptor >= 0)
                close(descriptor);
            id_ = RandomId();
        }
    }

    std::mutex mutex_;
    pid_t pid_ = 0;
    QString id_;
    std::shared_ptr<const TOpenFolder> runs_;
    int record_ = -1;
    off_t size_ = 0;
    std::set<QByteArray> live_;  // the hidden files, folders and journals that the record names and that have not gone
    int unwritten_ = 0;          // the errno of the first line of something gone that the record could not take
};

// The identities of the hidden files that the run made, as their descriptors gave them, until they have gone: a name
// that others can rename in its folder may hold another file at any moment.
class TMadeFiles {
public:
    void Add(const QByteArray& entry, const TFileIdentity& identity) {
        const std::scoped_lock lock(mutex_);
        identities_.insert_or_assign(entry, identity);
    }
    void Remove(const QByteArray& entry) {
        const std::scoped_lock lock(mutex_);
        identities_.erase(entry);
    }
    std::optional<TFileIdentity> Find(const QByteArray& entry) {
        const std::scoped_lock lock(mutex_);
        const auto found = identities_.find(entry);
        return found == identities_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::mutex mutex_;
    std::map<QByteArray, TFileIdentity> identities_;
};

TMadeFiles& MadeFiles() {
    static auto* const made = new TMadeFiles;  // lives as long as any thread may write
    return *made;
}

TRun& ThisRun() {
    static auto* const run = new TRun;  // lives as long as any thread may write
    return *run;
}

}  // namespace

bool HandlesHold(int descriptor) {
    struct statfs system {};
    return fstatfs(descriptor, &system) != 0 || system.f_type != FUSE_SUPER_MAGIC;
}

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

QString RandomId() {
    return QString::number(QRandomGenerator::system()->generate64(), 36).rightJustified(kIdLength, u'0');
}

QString ThisRunId() {
    return ThisRun().Id();
}

QString RunOf(const QString& name) {
    if (!name.startsWith(kPrefix) || name.size() <= kPrefix.size() + kIdLength ||
        name[kPrefix.size() + kIdLength] != u'-')
        return {};
    const QString run = name.mid(kPrefix.size(), kIdLength);
    for (const QChar c : run) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z'))
            return {};
    }
    return run;
}

[[noreturn]] void FailToWrite(const QString& fileName, int code) {
    // A record or a journal is no file of the export: what fails is the state folder.
    if (state_folder::Holds(fileName))
        throw EFileError(Format("Cannot write %s. %s", state_folder::FileText(fileName), SysErrorMessage(code)));
    throw EFileError(Format("Cannot write the file '%s'. %s", fileName, SysErrorMessage(code)));
}

int RecordFault() {
    return recordFaults ? recordFaults() : 0;
}

void CheckStep(const QString& fileName) {
    if (const int fault = InjectedFault())
        FailToWrite(fileName, fault);
}

QByteArray Encode(const QString& name) {
    return Native(name).toPercentEncoding();
}

QString Decode(const QByteArray& text) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(text));
}

bool ListFolder(int folder, const std::function<void(const char* entry)>& onEntry) {
    return ListFolder(folder, [&](const char* entry, ino_t) { onEntry(entry); });
}

bool ListFolder(int folder, const std::function<void(const char* entry, ino_t inode)>& onEntry) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listed < 0 ? nullptr : fdopendir(listed);
    if (!entries) {
        if (listed >= 0)
            close(listed);
        return false;
    }
    // The end of the listing and a failure both give null: only the failure sets errno.
    for (;;) {
        errno = 0;
        const dirent* const entry = readdir(entries);
        if (!entry)
            break;
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            onEntry(entry->d_name, entry->d_ino);
    }
    const int code = errno;
    closedir(entries);
    return (errno = code) == 0;
}

QByteArray FolderWords(const TOpenFolder& folder) {
    const std::optional<TFileIdentity> identity = IdentityOf(folder.Descriptor());
    if (!identity)
        throw EFileError(Format("Cannot identify the folder '%s'. %s", folder.Path(), SysErrorMessage(errno)));
    return Encode(folder.Path()) + ' ' + identity->Text();
}

std::optional<TFileIdentity> TFileIdentity::Of(int descriptor) {
    return IdentityOf(descriptor);
}

// Where the name is taken by another file between the two calls, the status and the handle are of two files, which
// match no identity of a file.
std::optional<TFileIdentity> TFileIdentity::At(int folder, const QByteArray& name) {
    return name.isEmpty() ? std::nullopt : IdentityOf(folder, name.constData(), 0);
}

std::optional<TFileIdentity> TFileIdentity::Parse(QByteArrayView text) {
    const QList<QByteArray> parts = text.toByteArray().split(':');  // never in a proof
    if (parts.size() != 3 || parts[2].isEmpty() || !(parts[2] == "-" || parts[2][0] == 'h' || parts[2][0] == 'b'))
        return std::nullopt;
    bool device = false;
    bool inode = false;
    TFileIdentity identity{dev_t(parts[0].toULongLong(&device)), ino_t(parts[1].toULongLong(&inode)), parts[2]};
    return device && inode ? std::optional(identity) : std::nullopt;
}

QByteArray TFileIdentity::Text() const {
    return QByteArray::number(quint64(Device)) + ':' + QByteArray::number(quint64(Inode)) + ':' + Proof;
}

std::shared_ptr<const TOpenFolder> RunsFolder() {
    return state_folder::Open("runs");
}

void EnsureRecord() {
    ThisRun().Write({});
}

QString RecordName() {
    return ThisRun().Record();
}

void NoteMadeFile(const TOpenFolder& folder, const QByteArray& name, int descriptor) {
    const std::optional<TFileIdentity> identity = IdentityOf(descriptor);
    if (!identity) {
        throw EFileError(Format("Cannot identify the file '%s'. %s", JoinPath(folder.Path(), QFile::decodeName(name)),
                                SysErrorMessage(errno)));
    }
    const QByteArray entry = FolderWords(folder) + ' ' + name.toPercentEncoding();
    ThisRun().Write("file " + entry + ' ' + identity->Text() + '\n', entry);
    MadeFiles().Add(entry, *identity);
}

std::optional<TFileIdentity> MadeIdentity(const TOpenFolder& folder, const QByteArray& name) {
    try {
        return MadeFiles().Find(FolderWords(folder) + ' ' + name.toPercentEncoding());
    } catch (const EFileError&) {
        return std::nullopt;
    }
}

int MakeHiddenFile(const TOpenFolder& folder, const QByteArray& name, mode_t mode) {
    // An export fails before its first file where the state folder cannot be used (RecoverFolders); the program's own
    // settings and projects are still saved, as files that a kill may leave behind.
    bool recorded = true;
    try {
        RunsFolder();
    } catch (const EFileError&) {
        recorded = false;
    }
    // A file without a name, which goes with its descriptor, until the record has it.
    int descriptor = recorded ? openat(folder.Descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode) : -1;
    if (descriptor >= 0) {
        try {
            NoteMadeFile(folder, name, descriptor);
        } catch (...) {
            close(descriptor);
            throw;
        }
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor);
        if (linkat(AT_FDCWD, self.constData(), folder.Descriptor(), name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return descriptor;
        const int code = errno;
        close(descriptor);
        if (code != ENOENT) {        // without /proc, as below
            NoteGone(folder, name);  // it went with its descriptor
            return errno = code, -1;
        }
    } else if (recorded && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    // A file system without such files: the record names the file before it is made, without an identity, so that the
    // next run names a file that a kill left before the record had it.
    const QByteArray entry = recorded ? FolderWords(folder) + ' ' + name.toPercentEncoding() : QByteArray();
    if (recorded)
        ThisRun().Write("file " + entry + '\n', entry);
    descriptor =
        openat(folder.Descriptor(), name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0 && recorded) {
        const int code = errno;
        NoteGone(folder, name);
        errno = code;
    }
    if (descriptor < 0 || !recorded)
        return descriptor;
    try {
        NoteMadeFile(folder, name, descriptor);
    } catch (...) {
        close(descriptor);
        unlinkat(folder.Descriptor(), name.constData(), 0);
        throw;
    }
    return descriptor;
}

void NoteFolderToMake(const TOpenFolder& folder, const QByteArray& name) {
    const QByteArray entry = FolderWords(folder) + ' ' + name.toPercentEncoding();
    ThisRun().Write("folder " + entry + '\n', entry);
}

void NoteMadeFolder(const TOpenFolder& folder, const QByteArray& name, int descriptor, const QList<QByteArray>& inner) {
    const std::optional<TFileIdentity> identity = IdentityOf(descriptor);
    if (!identity) {
        throw EFileError(Format("Cannot identify the folder '%s'. %s", JoinPath(folder.Path(), QFile::decodeName(name)),
                                SysErrorMessage(errno)));
    }
    QByteArray names;
    for (const QByteArray& each : inner)
        names += (names.isEmpty() ? "" : ",") + (each == kAnyName ? each : each.toPercentEncoding());
    const QByteArray entry = FolderWords(folder) + ' ' + name.toPercentEncoding();
    ThisRun().Write(
        "folder " + entry + ' ' + identity->Text() + ' ' + (names.isEmpty() ? QByteArray("-") : names) + '\n', entry);
}

QByteArray NoteFolderToFill(const TOpenFolder& folder, const QByteArray& name) {
    const QByteArray entry = FolderWords(folder) + ' ' + name.toPercentEncoding();
    ThisRun().Write(kMadeFolder + (' ' + entry) + '\n', entry);
    return entry;
}

void NoteFilledFolder(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity) {
    const QByteArray entry = FolderWords(folder) + ' ' + name.toPercentEncoding();
    ThisRun().Write(kMadeFolder + (' ' + entry) + ' ' + identity.Text() + '\n', entry);
}

int MakeFolderToFill(const TOpenFolder& folder, const QByteArray& name) {
    const QByteArray hidden = Native(ExtractFileName(HiddenNameBeside(JoinPath(folder.Path(), "x"))));
    NoteFolderToMake(folder, hidden);
    int code = mkdirat(folder.Descriptor(), hidden.constData(), 0777) == 0 ? 0 : errno;
    const std::optional<TFileIdentity> identity =
        code == 0 ? TFileIdentity::At(folder.Descriptor(), hidden) : std::nullopt;
    try {
        if (code == 0 && !identity)
            FailToWrite(JoinPath(folder.Path(), QFile::decodeName(name)), errno);
        if (code == 0)
            NoteFilledFolder(folder, name, *identity);
    } catch (const EFileError&) {
        unlinkat(folder.Descriptor(), hidden.constData(), AT_REMOVEDIR);
        NoteGone(folder, hidden);
        throw;
    }
    if (code == 0 && renameat2(folder.Descriptor(), hidden.constData(), folder.Descriptor(), name.constData(),
                               RENAME_NOREPLACE) != 0) {
        code = errno;
        if (TFileIdentity::At(folder.Descriptor(), hidden) == identity)
            unlinkat(folder.Descriptor(), hidden.constData(), AT_REMOVEDIR);
        // A file system that cannot be asked to leave a name alone makes it under its name, identified after.
        if (code == EINVAL)
            code = mkdirat(folder.Descriptor(), name.constData(), 0777) == 0 ? 0 : errno;
    }
    NoteGone(folder, hidden);
    return code == 0 ? 0 : (errno = code, -1);
}

void NoteGone(const QByteArray& entry) noexcept {
    try {
        if (const int code = ThisRun().Write("gone " + entry + '\n', entry, true))
            ThisRun().Forget(entry, code);
    } catch (...) {
    }
}

void NoteGone(const TOpenFolder& folder, const QByteArray& name) noexcept {
    try {
        const std::optional<TFileIdentity> identity = IdentityOf(folder.Descriptor());
        if (!identity)
            return ThisRun().Forget({}, errno);
        const QByteArray entry = Encode(folder.Path()) + ' ' + identity->Text() + ' ' + name.toPercentEncoding();
        MadeFiles().Remove(entry);
        if (const int code = ThisRun().Write("gone " + entry + '\n', entry, true))
            ThisRun().Forget(entry, code);
    } catch (...) {
    }
}

void NoteJournal(const QString& stem) {
    ThisRun().Write("journal " + Native(stem) + '\n', "journal " + Native(stem));
}

bool NoteJournalGone(const QString& stem) noexcept {
    try {
        return ThisRun().Write("journal " + Native(stem) + " gone\n", "journal " + Native(stem), true) == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace hidden_files

QStringList EndRun() {
    return hidden_files::ThisRun().End();
}

void SetIdentityFaultInjector(std::function<int()> injector) {
    hidden_files::identityFaults = std::move(injector);
}

void SetRecordFaultInjector(std::function<int()> injector) {
    hidden_files::recordFaults = std::move(injector);
}
