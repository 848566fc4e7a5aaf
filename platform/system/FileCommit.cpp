#include "platform/system/FileCommit.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

using namespace hidden_files;

namespace {

QByteArray Leaf(const QString& fileName) {
    return Native(ExtractFileName(fileName));
}

void PutInPlace(const TOpenFolder& folder, const TPendingFile& file) {
    CheckStep(file.FileName);
    if (renameat(folder.Descriptor(), Leaf(file.PendingName), folder.Descriptor(), Leaf(file.FileName)) != 0)
        FailToWrite(file.FileName, errno);
}

void Remove(const TOpenFolder& folder, const QString& fileName) {
    CheckStep(fileName);
    if (unlinkat(folder.Descriptor(), Leaf(fileName), 0) != 0 && errno != ENOENT)
        throw EFileError(Format("Cannot delete the file '%s'. %s", fileName, SysErrorMessage(errno)));
}

// A second link keeps the earlier target in place until the new one takes it; not every file system has them.
// Returns whether there was a target to keep.
bool KeepPrevious(const TOpenFolder& folder, const QString& target, const QString& kept) {
    CheckStep(target);
    const QByteArray from = Leaf(target);
    const QByteArray to = Leaf(kept);
    if (linkat(folder.Descriptor(), from, folder.Descriptor(), to, 0) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    if (renameat(folder.Descriptor(), from, folder.Descriptor(), to) == 0)
        return true;
    if (errno != ENOENT)
        FailToWrite(target, errno);
    return false;
}

// The open folders of the files of a commit: a file's own, or else one that the commit opens by name, once.
class TFolders {
public:
    std::shared_ptr<const TOpenFolder> Of(const TPendingFile& file) {
        if (file.Folder)
            return file.Folder;
        std::shared_ptr<const TOpenFolder>& folder = byName_[ExtractFilePath(file.FileName)];
        if (!folder)
            folder = TOpenFolder::Open(ExtractFilePath(file.FileName), false);
        if (!folder)
            FailToWrite(file.FileName, ENOENT);
        return folder;
    }

private:
    std::map<QString, std::shared_ptr<const TOpenFolder>> byName_;
};

// 0, or the errno with which the step fails, or with which the fault injector of the output file makes it fail.
int Step(const std::function<bool()>& step) {
    if (const int fault = InjectedFault())
        return fault;
    return step() ? 0 : errno;
}

// The journal of a commit, in the run's folder of the state folder (HiddenFiles.h). A text of lines:
// "trallex commit 5", then for each file its folder and the folder's identity, its target's name, the name of its
// finished content or "-" for a target that is to go, the identity of that content or "-", the name under which the
// earlier target is kept meanwhile, and the identity of that target or "-" where there was none; then "end" and the
// number of files.
class TJournal {
public:
    TJournal() : runs_((EnsureRecord(), RunsFolder())), stem_(ThisRunId() + u'-' + RandomId()) {}

    QString FileName() const { return JoinPath(runs_->Path(), stem_ + kJournalExt); }
    // Beside the target.
    QString KeptName(const QString& target, int64_t index) const {
        return ExtractFilePath(target) + kPrefix + stem_ + u'.' + QString::number(index) + ".old";
    }

    void Write(const std::function<void(const TPendingFileHandler&)>& forEachFile, TFolders& folders) const {
        QByteArray text = QByteArray(kHeader.data(), kHeader.size()) + '\n';
        int64_t count = 0;
        forEachFile([&](const TPendingFile& file) {
            const std::shared_ptr<const TOpenFolder> inner = folders.Of(file);
            std::optional<TFileIdentity> content;
            if (!file.PendingName.isEmpty() &&
                !(content = TFileIdentity::At(inner->Descriptor(), Leaf(file.PendingName))))
                FailToWrite(file.FileName, errno);
            const std::optional<TFileIdentity> earlier = TFileIdentity::At(inner->Descriptor(), Leaf(file.FileName));
            text += FolderWords(*inner) + ' ' + Encode(ExtractFileName(file.FileName)) + ' ' +
                    (content ? Encode(ExtractFileName(file.PendingName)) + ' ' + content->Text() : "- -") + ' ' +
                    Encode(ExtractFileName(KeptName(file.FileName, count))) + ' ' + (earlier ? earlier->Text() : "-") +
                    '\n';
            ++count;
        });
        text += "end " + QByteArray::number(count) + '\n';

        const QByteArray writing = Native(stem_ + kWritingExt);
        CheckStep(FileName());
        const int descriptor = openat(runs_->Descriptor(), writing.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0)
            FailToWrite(FileName(), errno);
        int code = 0;
        for (qsizetype done = 0; code == 0 && done < text.size();) {
            ssize_t written = 0;
            code = Step([&] {
                written = write(descriptor, text.constData() + done, size_t(text.size() - done));
                return written >= 0 || errno == EINTR;
            });
            done += std::max<ssize_t>(written, 0);
        }
        // Only its content goes to the disk before the files change.
        if (code == 0)
            code = Step([&] { return fdatasync(descriptor) == 0; });
        close(descriptor);
        if (code == 0) {
            code = Step([&] {
                return renameat(runs_->Descriptor(), writing.constData(), runs_->Descriptor(),
                                Native(stem_ + kJournalExt).constData()) == 0;
            });
        }
        if (code != 0) {
            unlinkat(runs_->Descriptor(), writing.constData(), 0);
            FailToWrite(FileName(), code);
        }
    }

    // From here on the commit holds: what is left is to delete the copies of the earlier targets.
    void Done() const {
        CheckStep(FileName());
        if (renameat(runs_->Descriptor(), Native(stem_ + kJournalExt).constData(), runs_->Descriptor(),
                     Native(stem_ + kDoneExt).constData()) != 0)
            FailToWrite(FileName(), errno);
    }
    void Remove(const QString& ext) const noexcept {
        unlinkat(runs_->Descriptor(), Native(stem_ + ext).constData(), 0);
    }

private:
    std::shared_ptr<const TOpenFolder> runs_;
    QString stem_;
};

// Puts back what the target held before, if anything: the names are relative to the folder, and kept is null where
// there is no copy. Returns 0 or the errno of what failed.
int RestorePrevious(int folder, const QByteArray& target, const QByteArray& kept, bool removeTarget) {
    const auto failed = [](int result) { return result != 0 && errno != ENOENT; };
    if (!kept.isNull() && renameat(folder, kept, folder, target) == 0) {
        // Renaming one link onto another of the same file removes neither.
        if (failed(unlinkat(folder, kept, 0)))
            return errno;
    } else if (!kept.isNull() && errno != ENOENT) {
        return errno;
    } else if (removeTarget && failed(unlinkat(folder, target, 0))) {
        return errno;  // there was none before, and the new one stays
    }
    return 0;
}

int RestorePrevious(const TOpenFolder& folder, const TPendingFile& file, const QString& kept, bool replaced) {
    return RestorePrevious(folder.Descriptor(), Leaf(file.FileName), kept.isNull() ? QByteArray() : Leaf(kept),
                           replaced && !file.PendingName.isEmpty());
}

thread_local QStringList commitWarnings;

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

void CommitFiles(const std::function<void(const TPendingFileHandler&)>& forEachFile,
                 const TPendingFileHandler& beforeChange) {
    int64_t count = 0;
    TPendingFile first;
    forEachFile([&](const TPendingFile& file) {
        if (count++ == 0)
            first = file;
    });
    if (count == 0)
        return;
    TFolders folders;
    if (count == 1) {  // a rename or a deletion happens whole
        const std::shared_ptr<const TOpenFolder> inner = folders.Of(first);
        if (beforeChange)
            beforeChange(first);
        return first.PendingName.isEmpty() ? Remove(*inner, first.FileName) : PutInPlace(*inner, first);
    }

    const TJournal journal;
    // The journal is the commit's own affair: the user knows the object by its files.
    const auto inTermsOfTheFiles = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const EFileError& error) {
            throw EFileError(QString(error.Message()).replace(journal.FileName(), first.FileName));
        }
    };
    inTermsOfTheFiles([&] { journal.Write(forEachFile, folders); });

    int64_t changed = 0;
    // Of the kept copies only those that this run made are put back: under the name of one that it did not make, since
    // there was no target, somebody else may have put a file meanwhile.
    std::vector<bool> kept;
    try {
        int64_t index = 0;
        forEachFile([&](const TPendingFile& file) {
            const std::shared_ptr<const TOpenFolder> inner = folders.Of(file);
            if (beforeChange)
                beforeChange(file);
            kept.push_back(false);
            kept.back() = KeepPrevious(*inner, file.FileName, journal.KeptName(file.FileName, index++));
            if (file.PendingName.isEmpty())
                Remove(*inner, file.FileName);
            else
                PutInPlace(*inner, file);
            ++changed;
        });
        inTermsOfTheFiles([&] { journal.Done(); });
    } catch (...) {
        int failures = 0;
        int64_t index = 0;
        forEachFile([&](const TPendingFile& file) {
            const bool made = size_t(index) < kept.size() && kept[size_t(index)];
            failures +=
                RestorePrevious(*folders.Of(file), file, made ? journal.KeptName(file.FileName, index) : QString(),
                                index < changed) != 0;
            ++index;
        });
        // Where something could not be put back, the next run tries again.
        if (failures == 0)
            journal.Remove(kJournalExt);
        throw;
    }
    // A copy that cannot be deleted holds the whole of an earlier file: the user is told, and the next run tries again.
    bool left = false;
    int64_t index = 0;
    forEachFile([&](const TPendingFile& file) {
        const QString kept = journal.KeptName(file.FileName, index++);
        const int code = unlinkat(folders.Of(file)->Descriptor(), Leaf(kept), 0) == 0 ? 0 : errno;
        if (code != 0 && code != ENOENT) {
            left = true;
            commitWarnings << Format(
                "The hidden file '%s', a copy of what '%s' held before the export, was left, "
                "because it cannot be deleted. %s",
                kept, file.FileName, SysErrorMessage(code));
        }
    });
    if (!left)
        journal.Remove(kDoneExt);
}

QStringList TakeCommitWarnings() {
    return std::exchange(commitWarnings, {});
}
