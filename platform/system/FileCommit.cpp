#include "platform/system/FileCommit.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/NamedLock.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

const QString kPrefix = ".trallex-";
const QString kJournalExt = ".journal";
constexpr qsizetype kIdLength = 13;  // a 64-bit number in base 36
constexpr std::string_view kHeader = "trallex commit 1";
// Far more than a path of the system in percent-encoding, so that a damaged journal is not read into memory whole.
constexpr qint64 kMaxLine = 64 * 1024;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

QString RandomId() {
    return QString::number(QRandomGenerator::system()->generate64(), 36).rightJustified(kIdLength, u'0');
}

QString RunLockName(const QString& run) {
    return "export run " + run;
}

// The run is the process; a child made by fork is a run of its own.
class TRun {
public:
    QString Id() {
        const std::scoped_lock lock(mutex_);
        if (pid_ != getpid()) {
            // The parent's lock stays the parent's: the child's copy of it must not be given up.
            (void)lock_.release();
            while (!lock_)
                lock_ = TNamedLock::TryAcquire(RunLockName(id_ = RandomId()));
            pid_ = getpid();
        }
        return id_;
    }

private:
    std::mutex mutex_;
    pid_t pid_ = 0;
    QString id_;
    std::unique_ptr<TNamedLock> lock_;
};

TRun& ThisRun() {
    static auto* const run = new TRun;  // lives as long as any thread may write
    return *run;
}

// The run that made a hidden file; empty for any other name.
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
    throw EFileError(Format("Cannot write the file '%s'. %s", fileName, SysErrorMessage(code)));
}

void CheckStep(const QString& fileName) {
    if (const int fault = InjectedFault())
        FailToWrite(fileName, fault);
}

void PutInPlace(const TPendingFile& file) {
    CheckStep(file.FileName);
    if (rename(Native(file.PendingName), Native(file.FileName)) != 0)
        FailToWrite(file.FileName, errno);
}

void Remove(const QString& fileName) {
    CheckStep(fileName);
    if (unlink(Native(fileName)) != 0 && errno != ENOENT)
        throw EFileError(Format("Cannot delete the file '%s'. %s", fileName, SysErrorMessage(errno)));
}

// A second link keeps the earlier target in place until the new one takes it; not every file system has them.
void KeepPrevious(const QString& target, const QString& kept) {
    CheckStep(target);
    const QByteArray from = Native(target);
    const QByteArray to = Native(kept);
    if (link(from, to) != 0 && errno != ENOENT && rename(from, to) != 0 && errno != ENOENT)
        FailToWrite(target, errno);
}

// Puts back what the target held before, if anything. Returns 0 or the errno of what failed.
int RestorePrevious(const TPendingFile& file, const QString& kept, bool replaced) {
    const QByteArray target = Native(file.FileName);
    const auto failed = [](int result) { return result != 0 && errno != ENOENT; };
    if (rename(Native(kept), target) == 0) {
        // Renaming one link onto another of the same file removes neither.
        if (failed(unlink(Native(kept))))
            return errno;
    } else if (errno != ENOENT) {
        return errno;
    } else if (replaced && !file.PendingName.isEmpty() && failed(unlink(target))) {
        return errno;  // there was none before, and the new one stays
    }
    return 0;
}

// The canonical spelling of the folders of a run of files, of which most share a folder with the one before.
class TFolders {
public:
    const QString& Of(const QString& fileName) {
        const QString folder = ExtractFilePath(fileName);
        if (folder != lastFolder_ || canonical_.isNull()) {
            lastFolder_ = folder;
            canonical_ = CanonicalFileName(folder + u'.');
        }
        return canonical_;
    }

private:
    QString lastFolder_;
    QString canonical_;
};

bool Holds(const QString& folder, const QString& inner) {
    return inner == folder || folder == u"/" || inner.startsWith(folder + u'/');
}

QString RelativeName(const QString& folder, const QString& inner) {
    return inner == folder ? QString() : inner.mid(folder == u"/" ? 1 : folder.size() + 1);
}

class TJournal {
public:
    explicit TJournal(QString folder)
        : folder_(std::move(folder)), stem_(kPrefix + ThisRun().Id() + u'-' + RandomId()) {}
    TJournal(QString folder, QString stem) : folder_(std::move(folder)), stem_(std::move(stem)) {}

    QString FileName() const { return JoinPath(folder_, stem_ + kJournalExt); }
    QString KeptName(const QString& target, int64_t index) const {
        return ExtractFilePath(target) + stem_ + u'.' + QString::number(index) + ".old";
    }

    void Write(const std::function<void(const TPendingFileHandler&)>& forEachFile, TFolders& folders) const {
        TOutputFile out(FileName(), TFileAccess::OwnerOnly);
        out.Write(kHeader);
        out.Write('\n');
        int64_t count = 0;
        forEachFile([&](const TPendingFile& file) {
            const QString relative =
                JoinPath(RelativeName(folder_, folders.Of(file.FileName)), ExtractFileName(file.FileName));
            struct stat content {};
            if (!file.PendingName.isEmpty() && stat(Native(file.PendingName), &content) != 0)
                FailToWrite(file.FileName, errno);
            out.Write(Encode(relative).toStdString());
            out.Write(' ');
            out.Write(file.PendingName.isEmpty() ? std::string("-")
                                                 : Encode(ExtractFileName(file.PendingName)).toStdString());
            out.Write(' ');
            out.Write(std::to_string(content.st_ino));
            out.Write('\n');
            ++count;
        });
        out.Write("end " + std::to_string(count) + '\n');
        out.Sync();
        out.Commit();
    }

    // From here on the commit holds.
    void Remove() const { ::Remove(FileName()); }
    void Discard() const noexcept { unlink(Native(FileName())); }

    // Reads a journal that a run left, twice: to check all of it, and then to undo it.
    void Undo() const {
        ForEachEntry([](const TPendingFile&, int64_t, ino_t) {});
        ForEachEntry([this](const TPendingFile& file, int64_t index, ino_t content) {
            struct stat target {};
            const bool replaced =
                !file.PendingName.isEmpty() && lstat(Native(file.FileName), &target) == 0 && target.st_ino == content;
            int code = RestorePrevious(file, KeptName(file.FileName, index), replaced);
            if (code == 0 && !file.PendingName.isEmpty() && unlink(Native(file.PendingName)) != 0 && errno != ENOENT)
                code = errno;
            if (code != 0) {
                throw EFileError(Format("Cannot undo what an export that was cut short left in '%s'. %s", FileName(),
                                        SysErrorMessage(code)));
            }
        });
        if (unlink(Native(FileName())) != 0 && errno != ENOENT)
            throw EFileError(Format("Cannot delete the file '%s'. %s", FileName(), SysErrorMessage(errno)));
    }

private:
    static QByteArray Encode(const QString& name) { return Native(name).toPercentEncoding(); }
    static QString Decode(const QByteArray& text) { return QFile::decodeName(QByteArray::fromPercentEncoding(text)); }

    [[noreturn]] void Refuse(const QString& reason) const {
        throw EFileError(
            Format("The journal '%s' cannot be followed: %s. It records how an export that was cut short "
                   "put its files in place. Check the files in that folder, then delete it.",
                   FileName(), reason));
    }

    void ForEachEntry(
        const std::function<void(const TPendingFile& file, int64_t index, ino_t content)>& onEntry) const {
        QFile file(FileName());
        if (!file.open(QIODevice::ReadOnly))
            Refuse(file.errorString());
        const auto readLine = [&](int64_t number) {
            QByteArray line = file.readLine(kMaxLine);
            if (!line.endsWith('\n'))
                Refuse(Format("line %d is cut off", number));
            line.chop(1);
            return line;
        };
        if (readLine(1) != QByteArrayView(kHeader))
            Refuse("it is not a journal of this version of the program");
        const QString run = RunOf(stem_);
        const QString canonicalFolder = CanonicalFileName(JoinPath(folder_, "."));
        for (int64_t index = 0;; ++index) {
            const int64_t number = index + 2;
            const QList<QByteArray> fields = readLine(number).split(' ');
            if (fields.size() == 2 && fields[0] == "end") {
                if (fields[1] != QByteArray::number(index) || !file.atEnd())
                    Refuse(Format("line %d does not end it as it began", number));
                return;
            }
            bool isNumber = false;
            const ino_t content = fields.size() == 3 ? fields[2].toULongLong(&isNumber) : 0;
            const QString target = isNumber ? Decode(fields[0]) : QString();
            const QString pending = fields.size() == 3 && fields[1] != "-" ? Decode(fields[1]) : QString();
            const QStringList parts = target.split(u'/');
            const bool inFolder = !target.isEmpty() && std::ranges::none_of(parts, [](const QString& part) {
                return part.isEmpty() || part == u"." || part == u"..";
            });
            if (!isNumber || !inFolder || (!pending.isEmpty() && (pending.contains(u'/') || RunOf(pending) != run)))
                Refuse(Format("line %d is damaged", number));
            const QString fileName = JoinPath(canonicalFolder, target);
            if (parts.size() > 1 && !Holds(canonicalFolder, CanonicalFileName(ExtractFilePath(fileName) + u'.')))
                Refuse(Format("line %d names a file outside its folder", number));
            onEntry({fileName, pending.isEmpty() ? QString() : ExtractFilePath(fileName) + pending}, index, content);
        }
    }

    QString folder_;
    QString stem_;
};

}  // namespace

QString HiddenNameBeside(const QString& fileName) {
    // Of a fixed length, so that it fits wherever the target's name does.
    return ExtractFilePath(fileName) + kPrefix + ThisRun().Id() + u'-' + RandomId() + ".part";
}

void CommitFiles(const std::function<void(const TPendingFileHandler&)>& forEachFile, const QString& folder) {
    int64_t count = 0;
    TPendingFile first;
    forEachFile([&](const TPendingFile& file) {
        if (count++ == 0)
            first = file;
    });
    if (count == 0)
        return;
    if (count == 1)  // a rename or a deletion happens whole
        return first.PendingName.isEmpty() ? Remove(first.FileName) : PutInPlace(first);

    TFolders folders;
    QString common = folder.isEmpty() ? QString() : CanonicalFileName(JoinPath(folder, "."));
    forEachFile([&](const TPendingFile& file) {
        const QString& inner = folders.Of(file.FileName);
        if (common.isNull())
            common = inner;
        while (!Holds(common, inner))
            common = CanonicalFileName(common + "/..");
    });
    const TJournal journal(common);
    journal.Write(forEachFile, folders);

    int64_t changed = 0;
    try {
        int64_t index = 0;
        forEachFile([&](const TPendingFile& file) {
            KeepPrevious(file.FileName, journal.KeptName(file.FileName, index++));
            if (file.PendingName.isEmpty())
                Remove(file.FileName);
            else
                PutInPlace(file);
            ++changed;
        });
        journal.Remove();
    } catch (...) {
        int failures = 0;
        int64_t index = 0;
        forEachFile([&](const TPendingFile& file) {
            failures += RestorePrevious(file, journal.KeptName(file.FileName, index), index < changed) != 0;
            ++index;
        });
        // Where something could not be put back, the next run tries again.
        if (failures == 0)
            journal.Discard();
        throw;
    }
    int64_t index = 0;
    forEachFile([&](const TPendingFile& file) { unlink(Native(journal.KeptName(file.FileName, index++))); });
}

void RecoverFolder(const QString& folder) {
    const QString canonical = CanonicalFileName(JoinPath(folder, "."));
    const QString ownRun = ThisRun().Id();
    std::map<QString, QStringList> namesByRun;
    if (DIR* const entries = opendir(Native(canonical))) {
        while (const dirent* entry = readdir(entries)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (const QString run = RunOf(name); !run.isEmpty() && run != ownRun)
                namesByRun[run] << name;
        }
        closedir(entries);
    }
    for (const auto& [run, names] : namesByRun) {
        // Held while its files are put right, so that no other run does the same meanwhile.
        const std::unique_ptr<TNamedLock> ended = TNamedLock::TryAcquire(RunLockName(run));
        if (!ended)
            continue;
        for (const QString& name : names) {
            if (name.endsWith(kJournalExt))
                TJournal(canonical, name.chopped(kJournalExt.size())).Undo();
        }
        for (const QString& name : names)
            unlink(Native(JoinPath(canonical, name)));
    }
}
