#include "platform/system/FileCommit.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/Descriptor.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

using namespace hidden_files;

namespace {

QByteArray Leaf(const QString& fileName) {
    return Native(ExtractFileName(fileName));
}

// The finished file as it was made, which its name in a folder that others can rename in may no longer hold.
std::optional<TFileIdentity> ContentOf(const TOpenFolder& folder, const TPendingFile& file) {
    if (std::optional<TFileIdentity> made = MadeIdentity(folder, Leaf(file.PendingName)))
        return made;
    return TFileIdentity::At(folder.Descriptor(), Leaf(file.PendingName));
}

// Of a file that the commit writes, or deletes where it goes: what failed, in the words of that step.
[[noreturn]] void FailToChange(const QString& fileName, bool goes, int code) {
    if (goes)
        throw EFileError(Format("Cannot delete the file '%s'. %s", fileName, SysErrorMessage(code)));
    FailToWrite(fileName, code);
}

void CheckChange(const QString& fileName, bool goes) {
    if (const int fault = InjectedFault())
        FailToChange(fileName, goes, fault);
}

// A file from before under the name of one that the commit writes or deletes, which it must know to put it back.
[[noreturn]] void FailToIdentify(const QString& fileName, bool goes, int code) {
    throw EFileError(Format(goes ? "Cannot delete the file '%s': it cannot be identified. %s"
                                 : "Cannot write the file '%s': the file there from before cannot be identified. %s",
                            fileName, SysErrorMessage(code)));
}

// Since NoteExportBegins, in nanoseconds of the real-time clock; 0 where no export has begun. A change time from before
// is never later, and one of a change since is later, unless it fell within the same tick of the coarse clock that the
// file system may take it from. With the files that the export put in place since.
std::atomic<int64_t> exportBegan = 0;
std::mutex placedMutex;
std::set<std::pair<uint64_t, uint64_t>> placed;

bool ChangedSinceExportBegan(const TBearer& found) {
    const int64_t began = exportBegan;
    if (!found.Exists || began == 0 || found.Seconds * 1'000'000'000 + found.Nanoseconds <= began)
        return false;
    const std::scoped_lock lock(placedMutex);
    return !placed.contains({found.Device, found.Inode});
}

// Where others can rename in the folder, what bore the target's name as the file was begun is the only file that it
// may take the place of, and only while that has not changed since: a rename changes it too.
[[noreturn]] void FailToFind(const QString& fileName, const TBearer& found) {
    throw EFileError(Format(
        "Cannot write the file '%s'. %s, which another user who can rename in the folder may have done; what bears "
        "the name was left as it is.",
        fileName,
        found.Exists ? QString("The file under its name has been renamed or changed since the export began, or "
                               "another stands there now")
                     : QString("Another file stands under its name, where the export found none as it began")));
}

// The file under the target's name that the new one may take the place of, where others can rename in the folder; it
// is identified before it is checked against what was found, so that the one identified is the one checked.
std::optional<TFileIdentity> EarlierOf(const TOpenFolder& folder, const TPendingFile& file) {
    std::optional<TFileIdentity> earlier = TFileIdentity::At(folder.Descriptor(), Leaf(file.FileName));
    if (!earlier && errno != ENOENT)
        FailToIdentify(file.FileName, false, errno);
    if (!file.Found)
        return earlier;
    const std::optional<TBearer> now = BearerOf(folder.Descriptor(), Leaf(file.FileName));
    if (!now)
        FailToIdentify(file.FileName, false, errno);
    if (*now != *file.Found ||
        (earlier ? now->Inode != earlier->Inode || now->Device != earlier->Device : now->Exists) ||
        ChangedSinceExportBegan(*now))
        FailToFind(file.FileName, *file.Found);
    return earlier;
}

// earlier is the file from before that the new one may take the place of, where others can rename in the folder;
// nullopt where there was none.
void PutInPlace(TAside& aside, const TOpenFolder& folder, const TPendingFile& file,
                const std::optional<TFileIdentity>& content, const std::optional<TFileIdentity>& earlier) {
    CheckStep(file.FileName);
    if (!content)
        FailToWrite(file.FileName, ENOENT);
    switch (aside.Act(folder, Leaf(file.PendingName), *content, Leaf(file.FileName), 0, earlier)) {
    case TStep::Done: return;
    case TStep::Another:
        throw EFileError(Format("Cannot write the file '%s'. Another file has taken the name of its hidden file '%s'.",
                                file.FileName, file.PendingName));
    case TStep::Taken:
        throw EFileError(Format(
            "Cannot write the file '%s'. Another file stands under its name, %s, which another user "
            "who can rename in the folder has put there; it was left as it is.",
            file.FileName,
            earlier ? QString("not the one that the export found there") : QString("where the export found none")));
    default: FailToWrite(file.FileName, errno);
    }
}

// identity is that of the target as it is to go; nullopt where there is none.
void Remove(TAside& aside, const TOpenFolder& folder, const QString& fileName,
            const std::optional<TFileIdentity>& identity) {
    CheckChange(fileName, true);
    if (identity && aside.Act(folder, Leaf(fileName), *identity) == TStep::Failed)
        FailToChange(fileName, true, errno);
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

// 0, or the errno with which the step of a journal fails, or with which a fault injector makes it fail.
int Step(const std::function<bool()>& step) {
    if (const int fault = InjectedFault())
        return fault;
    if (const int fault = RecordFault())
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
    // Beside the target. Each name is drawn anew, so that none can be told from another: a name that somebody else
    // took is given up for another one (Retake).
    const QString& KeptName(int64_t index) const { return files_[size_t(index)].Kept; }
    const std::optional<TFileIdentity>& Earlier(int64_t index) const { return files_[size_t(index)].Earlier; }
    const std::optional<TFileIdentity>& Content(int64_t index) const { return files_[size_t(index)].ContentIdentity; }

    void Write(const std::function<void(const TPendingFileHandler&)>& forEachFile, TFolders& folders) {
        forEachFile([&](const TPendingFile& file) {
            const std::shared_ptr<const TOpenFolder> inner = folders.Of(file);
            TFile entry{FolderWords(*inner),
                        ExtractFileName(file.FileName),
                        {},
                        {},
                        NewKeptName(file.FileName, files_.size()),
                        TFileIdentity::At(inner->Descriptor(), Leaf(file.FileName))};
            if (!entry.Earlier && errno != ENOENT)
                FailToIdentify(file.FileName, file.PendingName.isEmpty(), errno);
            if (!file.PendingName.isEmpty()) {
                entry.Content = ExtractFileName(file.PendingName);
                if (!(entry.ContentIdentity = ContentOf(*inner, file))) {
                    throw EFileError(Format("Cannot write the file '%s': its hidden file '%s' cannot be identified. %s",
                                            file.FileName, file.PendingName, SysErrorMessage(errno)));
                }
            }
            files_.push_back(std::move(entry));
        });
        Save();
        try {
            NoteJournal(stem_);
        } catch (...) {
            Remove(kJournalExt);
            throw;
        }
    }

    // Gives up the name under which the earlier target of that file is to be kept, since another file took it, for
    // another name, which the journal holds before the commit uses it.
    void Retake(int64_t index) {
        TFile& file = files_[size_t(index)];
        const QString taken = std::exchange(file.Kept, NewKeptName(file.Target, size_t(index)));
        try {
            Save();
        } catch (...) {
            file.Kept = taken;
            throw;
        }
    }

    // The copy holds what the target held as it was made, which may be another file than the one that the journal
    // recorded: one put there since. That is what an undo puts back and what goes once the commit holds, so the journal
    // records it before the target changes. Where it cannot be identified, the journal stays as it was, and the copy is
    // named when it is left.
    void NoteKept(int64_t index, std::optional<TFileIdentity> found) {
        TFile& file = files_[size_t(index)];
        if (!found || found == file.Earlier)
            return;
        std::optional<TFileIdentity> recorded = std::exchange(file.Earlier, std::move(found));
        try {
            Save();
        } catch (...) {
            file.Earlier = std::move(recorded);
            throw;
        }
    }

    // From here on the commit holds: what is left is to delete the copies of the earlier targets.
    void Done() const {
        CheckStep(FileName());
        if (const int fault = RecordFault())
            FailToWrite(FileName(), fault);
        if (renameat(runs_->Descriptor(), Native(stem_ + kJournalExt).constData(), runs_->Descriptor(),
                     Native(stem_ + kDoneExt).constData()) != 0)
            FailToWrite(FileName(), errno);
    }
    // Noted as gone first, so that a kill in between leaves no record that names a journal that is missing; where the
    // record cannot take that, the journal stays with it for the next run, which finds nothing left to do by it, and
    // the run says so as it ends. One that cannot be deleted is named again, so that the record stays with it and the
    // next run deletes it.
    void Remove(const QString& ext) const noexcept {
        if (!NoteJournalGone(stem_))
            return;
        const int fault = RecordFault();
        if (fault == 0 && (unlinkat(runs_->Descriptor(), Native(stem_ + ext).constData(), 0) == 0 || errno == ENOENT))
            return;
        const int code = fault != 0 ? fault : errno;
        try {
            NoteJournal(stem_);
            AddCommitWarning(
                Format("The journal '%s' was left with the record '%s' of this export, because it "
                       "cannot be deleted, and the next export deletes both. %s",
                       JoinPath(runs_->Path(), stem_ + ext), RecordName(), SysErrorMessage(code)));
        } catch (...) {
        }
    }

private:
    struct TFile {
        QByteArray Folder;  // as a journal holds it, with its identity
        QString Target;
        QString Content;  // empty for a target that is to go
        std::optional<TFileIdentity> ContentIdentity;
        QString Kept;
        std::optional<TFileIdentity> Earlier;
    };

    QString NewKeptName(const QString& target, size_t index) const {
        return ExtractFilePath(target) + kPrefix + ThisRunId() + u'-' + RandomId() + u'.' + QString::number(index) +
               ".old";
    }

    // Written whole beside the journal and then put in its place, so that a kill leaves the one or the other.
    void Save() const {
        QByteArray text = QByteArray(kHeader.data(), kHeader.size()) + '\n';
        for (const TFile& file : files_) {
            text += file.Folder + ' ' + Encode(file.Target) + ' ' +
                    (file.ContentIdentity ? Encode(file.Content) + ' ' + file.ContentIdentity->Text() : "- -") + ' ' +
                    Encode(ExtractFileName(file.Kept)) + ' ' + (file.Earlier ? file.Earlier->Text() : "-") + '\n';
        }
        text += "end " + QByteArray::number(qsizetype(files_.size())) + '\n';

        const QByteArray writing = Native(stem_ + kWritingExt);
        CheckStep(FileName());
        if (const int fault = RecordFault())
            FailToWrite(FileName(), fault);
        const int descriptor = state_folder::OpenFile(*runs_, stem_ + kWritingExt, O_WRONLY | O_CREAT | O_EXCL);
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

    std::shared_ptr<const TOpenFolder> runs_;
    QString stem_;
    std::vector<TFile> files_;
};

// Where the file system cannot be asked to leave a name alone, the run takes it first with an empty file that its
// record names, which only the target then replaces. 0 or the errno of what failed.
int TakeByPlaceholder(TAside& aside, const TOpenFolder& folder, const QByteArray& from, const QByteArray& to) {
    const int placeholder = MakeHiddenFile(folder, to, 0600);
    if (placeholder < 0)
        return errno;
    close(placeholder);
    if (renameat(folder.Descriptor(), from, folder.Descriptor(), to) == 0)
        return 0;
    const int code = errno;
    DeleteMadeFile(aside, folder, to);
    return code;
}

// A second link keeps the earlier target in place until the new one takes it; where the file system has none, the
// target itself takes the copy's name. Either takes only a name that nothing holds: where another file took it
// meanwhile, that file is left as it is and the copy takes another name. The journal learns what the copy is. Returns
// whether there was a target to keep.
bool KeepPrevious(TAside& aside, const TOpenFolder& folder, const TPendingFile& file, TJournal& journal,
                  int64_t index) {
    const QString& target = file.FileName;
    const bool goes = file.PendingName.isEmpty();
    const std::optional<TBearer> found = folder.OthersCanRename() ? file.Found : std::nullopt;
    const QByteArray from = Leaf(target);
    for (;;) {
        CheckChange(target, goes);
        const QByteArray to = Leaf(journal.KeptName(index));
        // The link is made from the file as it was opened and identified: the copy's name may hold another file by the
        // time it is looked at again, where others can rename in the folder.
        const TDescriptor held(openat(folder.Descriptor(), from, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (held.Get() < 0 && errno == ENOENT) {
            if (found && found->Exists)
                FailToFind(target, *found);
            return false;
        }
        std::optional<TFileIdentity> copy = held.Get() < 0 ? std::nullopt : TFileIdentity::Of(held.Get());
        if (found && (held.Get() < 0 || BearerOf(held.Get(), "") != found || ChangedSinceExportBegan(*found)))
            FailToFind(target, *found);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(held.Get());
        int code = copy && linkat(AT_FDCWD, self, folder.Descriptor(), to, AT_SYMLINK_FOLLOW) == 0 ? 0 : EINVAL;
        if (code != 0) {  // without /proc, or where the file cannot be identified: as the name leads
            copy.reset();
            code = linkat(folder.Descriptor(), from, folder.Descriptor(), to, 0) == 0 ? 0 : errno;
        }
        if (code != 0 && code != ENOENT && code != EEXIST) {
            code = renameat2(folder.Descriptor(), from, folder.Descriptor(), to, RENAME_NOREPLACE) == 0 ? 0 : errno;
            if (code == EINVAL)
                code = TakeByPlaceholder(aside, folder, from, to);
        }
        if (code == 0) {
            journal.NoteKept(index, copy ? copy : TFileIdentity::At(folder.Descriptor(), to));
            return true;
        }
        if (code == ENOENT)
            return false;
        if (code != EEXIST)
            FailToChange(target, goes, code);
        journal.Retake(index);
    }
}

// A copy that was taken by a placeholder has the placeholder's line in the record: once it has left its name, the
// record says so, so that the run's record goes as the run ends.
void NoteCopyGone(const TOpenFolder& folder, const QByteArray& copy) {
    if (MadeIdentity(folder, copy))
        NoteGone(folder, copy);
}

// Puts back what the target held before, if anything: kept is null where the commit made no copy, earlier the copy's
// identity, and content that of the new file where it may have replaced the target. Returns 0 or the errno of what
// failed.
int RestorePrevious(TAside& aside, const TOpenFolder& folder, const TPendingFile& file, const QString& kept,
                    const std::optional<TFileIdentity>& earlier, const std::optional<TFileIdentity>& content) {
    if (!kept.isNull()) {
        switch (earlier ? aside.Act(folder, Leaf(kept), *earlier, Leaf(file.FileName), 0, content) : TStep::Another) {
        case TStep::Done: NoteCopyGone(folder, Leaf(kept)); return 0;
        case TStep::Failed: return errno;
        case TStep::Another: return EEXIST;  // the next run looks at it again
        case TStep::Taken:
            AddCommitWarning(
                Format("The file '%s', a copy of what '%s' held before the export, was left, because "
                       "another file stands under that name, which another user who can rename in the "
                       "folder has put there; the next export puts the copy back where it can.",
                       kept, file.FileName));
            return EEXIST;
        case TStep::Missing: break;
        }
    }
    // There was none before, and the new one stays.
    if (content && !file.PendingName.isEmpty() && aside.Act(folder, Leaf(file.FileName), *content) == TStep::Failed)
        return errno;
    return 0;
}

thread_local QStringList commitWarnings;

}  // namespace

void NoteExportBegins() {
    {
        const std::scoped_lock lock(placedMutex);
        placed.clear();
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    exportBegan = int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void NotePlaced(uint64_t device, uint64_t inode) {
    const std::scoped_lock lock(placedMutex);
    placed.insert({device, inode});
}

std::optional<TBearer> BearerOf(int folder, const QByteArray& name) {
    struct statx status {};
    const int flags = AT_SYMLINK_NOFOLLOW | (name.isEmpty() ? AT_EMPTY_PATH : 0);
    if (statx(folder, name.constData(), flags, STATX_INO | STATX_CTIME, &status) != 0)
        return errno == ENOENT ? std::optional(TBearer{}) : std::nullopt;
    return TBearer{true, makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, status.stx_ctime.tv_sec,
                   status.stx_ctime.tv_nsec};
}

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
        TAside aside(AddCommitWarning);
        if (!first.PendingName.isEmpty()) {
            const std::optional<TFileIdentity> earlier =
                inner->OthersCanRename() ? EarlierOf(*inner, first) : std::nullopt;
            return PutInPlace(aside, *inner, first, ContentOf(*inner, first), earlier);
        }
        const std::optional<TFileIdentity> target = TFileIdentity::At(inner->Descriptor(), Leaf(first.FileName));
        if (!target && errno != ENOENT)
            FailToIdentify(first.FileName, true, errno);
        return Remove(aside, *inner, first.FileName, target);
    }

    TJournal journal;
    // What fails in the journal is named as a fault of the state folder, where the user can mend it.
    journal.Write(forEachFile, folders);
    TAside aside(AddCommitWarning);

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
            kept.back() = KeepPrevious(aside, *inner, file, journal, index);
            if (file.PendingName.isEmpty())
                Remove(aside, *inner, file.FileName, kept.back() ? journal.Earlier(index) : std::nullopt);
            else
                PutInPlace(aside, *inner, file, journal.Content(index),
                           kept.back() ? journal.Earlier(index) : std::nullopt);
            ++index;
            ++changed;
        });
        journal.Done();
    } catch (...) {
        int failures = 0;
        int64_t index = 0;
        // The new file of the one under way may be in place too: a step may fail after its rename, as it checks what it
        // left. Only the very file identified is undone, so one that never took its name stays untouched.
        forEachFile([&](const TPendingFile& file) {
            const bool made = size_t(index) < kept.size() && kept[size_t(index)];
            failures +=
                RestorePrevious(aside, *folders.Of(file), file, made ? journal.KeptName(index) : QString(),
                                journal.Earlier(index), index <= changed ? journal.Content(index) : std::nullopt) != 0;
            ++index;
        });
        // Where something could not be put back, the next run tries again.
        if (failures == 0)
            journal.Remove(kJournalExt);
        throw;
    }
    // A copy that cannot be deleted holds the whole of an earlier file: the user is told, and the next run tries again.
    // Under the name of a copy that the run did not make is somebody else's file; one that is no longer its copy is
    // left and named, since nothing tells whose it is, and no run looks for it again, unless another user who can
    // rename in the folder may have moved the copy away.
    bool left = false;
    int64_t index = 0;
    forEachFile([&](const TPendingFile& file) {
        const int64_t each = index++;
        const QString& copy = journal.KeptName(each);
        if (!kept[size_t(each)])
            return;
        const std::optional<TFileIdentity>& identity = journal.Earlier(each);
        const std::shared_ptr<const TOpenFolder> folder = folders.Of(file);
        const TStep step = identity ? aside.Act(*folder, Leaf(copy), *identity) : TStep::Failed;
        if (step == TStep::Done)
            NoteCopyGone(*folder, Leaf(copy));
        if (step == TStep::Another && folder->OthersCanRename()) {
            // Found under no other hidden name either, it may come back to one: the journal stays for the next run.
            left = true;
            commitWarnings << Format(
                "The hidden file '%s', under the name of a copy of what '%s' held before the export, was left, "
                "because it is no longer that copy, which another user who can rename in the folder has moved "
                "away; the next export looks for the copy again.",
                copy, file.FileName);
        } else if (step == TStep::Another) {
            commitWarnings << Format(
                "The hidden file '%s', under the name of a copy of what '%s' held before the export, was left, "
                "because it is no longer that copy.",
                copy, file.FileName);
        } else if (step == TStep::Failed) {
            left = true;
            commitWarnings << Format(
                "The hidden file '%s', a copy of what '%s' held before the export, was left, "
                "because it cannot be %s. %s",
                copy, file.FileName, identity ? "deleted" : "identified", SysErrorMessage(identity ? errno : EIO));
        }
    });
    if (!left)
        journal.Remove(kDoneExt);
}

void hidden_files::AddCommitWarning(const QString& warning) {
    commitWarnings << warning;
}

QStringList TakeCommitWarnings() {
    return std::exchange(commitWarnings, {});
}
