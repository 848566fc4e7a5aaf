#include "platform/system/FileCommit.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <set>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/HiddenFiles.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

using namespace hidden_files;

namespace {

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
// Returns whether there was a target to keep.
bool KeepPrevious(const QString& target, const QString& kept) {
    CheckStep(target);
    const QByteArray from = Native(target);
    const QByteArray to = Native(kept);
    if (link(from, to) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    if (rename(from, to) == 0)
        return true;
    if (errno != ENOENT)
        FailToWrite(target, errno);
    return false;
}

int RestorePrevious(const TPendingFile& file, const QString& kept, bool replaced) {
    return hidden_files::RestorePrevious(AT_FDCWD, Native(file.FileName), kept.isNull() ? QByteArray() : Native(kept),
                                         replaced && !file.PendingName.isEmpty());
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

class TJournal : public TJournalName {
public:
    explicit TJournal(QString folder) : TJournalName{std::move(folder), kPrefix + ThisRunId() + u'-' + RandomId()} {}

    void Write(const std::function<void(const TPendingFileHandler&)>& forEachFile, TFolders& folders) const {
        TOutputFile out(FileName(), TFileAccess::OwnerOnly);
        out.Write(kHeader);
        out.Write('\n');
        const QDir folder(Folder);
        int64_t count = 0;
        forEachFile([&](const TPendingFile& file) {
            const QString relative =
                folder.relativeFilePath(JoinPath(folders.Of(file.FileName), ExtractFileName(file.FileName)));
            struct stat content {};
            if (!file.PendingName.isEmpty() && stat(Native(file.PendingName), &content) != 0)
                FailToWrite(file.FileName, errno);
            struct stat earlier {};
            if (lstat(Native(file.FileName), &earlier) != 0)
                earlier.st_ino = 0;
            out.Write(Encode(relative).toStdString());
            out.Write(' ');
            out.Write(file.PendingName.isEmpty() ? std::string("-")
                                                 : Encode(ExtractFileName(file.PendingName)).toStdString());
            out.Write(' ');
            out.Write(std::to_string(content.st_ino));
            out.Write(' ');
            out.Write(std::to_string(earlier.st_ino));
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
};

// The notes of this run, by folder.
class TNotes {
public:
    static TNotes& Instance() {
        static auto* const notes = new TNotes;  // lives as long as any thread may write
        return *notes;
    }

    void Hold(const QString& run, const QString& folder) {
        const std::scoped_lock lock(mutex_);
        ++notes_[{run, folder}].Holders;
    }

    void Release(const QString& run, const QString& folder) {
        const std::scoped_lock lock(mutex_);
        const auto notes = notes_.find({run, folder});
        if (--notes->second.Holders > 0)
            return;
        if (!notes->second.Noted.empty())
            unlink(Native(FileName(run, folder)));
        notes_.erase(notes);
    }

    void Note(const QString& run, const QString& folder, const QString& other) {
        const QString inner = CanonicalFileName(JoinPath(other, "."));
        if (inner == folder)
            return;
        const std::scoped_lock lock(mutex_);
        std::set<QString>& noted = notes_[{run, folder}].Noted;
        if (noted.contains(inner))
            return;
        const QString fileName = FileName(run, folder);
        CheckStep(fileName);
        ForceDirectories(folder);
        // The name of a run shows in its hidden files: a file that somebody put under it first, a pipe among them, is
        // not written to.
        const bool first = noted.empty();
        const int descriptor =
            open(Native(fileName),
                 O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (first ? O_CREAT | O_EXCL : 0),
                 S_IRUSR | S_IWUSR);
        if (descriptor < 0)
            FailToWrite(fileName, errno);
        QByteArray text = first ? QByteArray(kFoldersHeader.data(), kFoldersHeader.size()) + '\n' : QByteArray();
        text += Encode(QDir(folder).relativeFilePath(inner)) + '\n';
        // One write, so that a kill leaves the note whole or cut off; nothing has been made in that folder yet.
        const ssize_t written = write(descriptor, text.constData(), text.size());
        const int code = errno;
        close(descriptor);
        if (written != text.size()) {
            if (first)
                unlink(Native(fileName));
            FailToWrite(fileName, written < 0 ? code : ENOSPC);
        }
        noted.insert(inner);
    }

private:
    struct TFolder {
        int Holders = 0;
        std::set<QString> Noted;
    };

    static QString FileName(const QString& run, const QString& folder) {
        return JoinPath(folder, kPrefix + run + "-notes" + kFoldersExt);
    }

    std::mutex mutex_;
    std::map<std::pair<QString, QString>, TFolder> notes_;
};

}  // namespace

QString HiddenNameBeside(const QString& fileName) {
    // Of a fixed length, so that it fits wherever the target's name does.
    return ExtractFilePath(fileName) + kPrefix + ThisRunId() + u'-' + RandomId() + ".part";
}

void RefuseHiddenName(const QString& fileName) {
    const QString name = ExtractFileName(fileName);
    if (name.startsWith(kPrefix) && RunOf(name) != ThisRunId()) {
        throw EFileError(
            Format("Cannot create the file '%s'. A name that begins with \"%s\" is kept for the hidden "
                   "files of an export under way. Choose another name.",
                   fileName, kPrefix));
    }
}

void CommitFiles(const std::function<void(const TPendingFileHandler&)>& forEachFile, const QString& folder,
                 const TPendingFileHandler& beforeChange) {
    int64_t count = 0;
    TPendingFile first;
    forEachFile([&](const TPendingFile& file) {
        if (count++ == 0)
            first = file;
    });
    if (count == 0)
        return;
    if (count == 1) {  // a rename or a deletion happens whole
        if (beforeChange)
            beforeChange(first);
        return first.PendingName.isEmpty() ? Remove(first.FileName) : PutInPlace(first);
    }

    TFolders folders;
    QString common = folder.isEmpty() ? QString() : CanonicalFileName(JoinPath(folder, "."));
    if (folder.isEmpty()) {
        forEachFile([&](const TPendingFile& file) {
            const QString& inner = folders.Of(file.FileName);
            if (common.isNull())
                common = inner;
            while (!Holds(common, inner))
                common = CanonicalFileName(common + "/..");
        });
    }
    const TJournal journal(common);
    journal.Write(forEachFile, folders);

    int64_t changed = 0;
    // Of the kept copies only those that this run made are put back: under the name of one that it did not make, since
    // there was no target, somebody else may have put a file meanwhile.
    std::vector<bool> kept;
    try {
        int64_t index = 0;
        forEachFile([&](const TPendingFile& file) {
            if (beforeChange)
                beforeChange(file);
            kept.push_back(false);
            kept.back() = KeepPrevious(file.FileName, journal.KeptName(file.FileName, index++));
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
            const bool made = size_t(index) < kept.size() && kept[size_t(index)];
            failures +=
                RestorePrevious(file, made ? journal.KeptName(file.FileName, index) : QString(), index < changed) != 0;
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

TFolderNotes::TFolderNotes(const QString& folder)
    : run_(ThisRunId()), folder_(CanonicalFileName(JoinPath(folder, "."))) {
    TNotes::Instance().Hold(run_, folder_);
}

TFolderNotes::~TFolderNotes() {
    // A child made by fork leaves the notes to the run that made them.
    if (ThisRunId() == run_)
        TNotes::Instance().Release(run_, folder_);
}

void TFolderNotes::Note(const QString& other) {
    TNotes::Instance().Note(run_, folder_, other);
}
