// Putting right what ended runs left: the half of the commit of files that FileCommit.h declares as RecoverFolders.

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/NamedLock.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

using namespace hidden_files;

namespace {

// Why what a run left cannot all be put right now: the run's records stay for the next run.
struct EUnfinished {
    // What ends it, other than what the next run can do: a folder of the run's back under its name, or the user who
    // deletes the record once they have seen to what it names.
    enum class TEnd { NextRun, FolderBack, RecordDeleted };

    QString Reason;
    TEnd End = TEnd::NextRun;
};

// The folders that a run's records name, one open at a time, since a run may have made files in more folders than a
// process can hold open. A folder is the run's only as the one that it recorded: in one that is missing, cannot be
// entered, or is another under its name, nothing is touched.
class TFolderCache {
public:
    // Raises where the folder cannot be reached.
    const TOpenFolder& Reach(const QByteArray& path, const QByteArray& place) {
        if (path != path_ || place != place_) {
            folder_.reset();
            path_ = path;
            place_ = place;
            try {
                folder_ = Open(path, place);
                failure_.reset();
            } catch (const EUnfinished& unfinished) {
                failure_ = unfinished;
            }
        }
        if (failure_)
            throw *failure_;
        return *folder_;
    }

private:
    static std::shared_ptr<const TOpenFolder> Open(const QByteArray& path, const QByteArray& place) {
        const QString name = Decode(path);
        std::shared_ptr<const TOpenFolder> opened;
        constexpr EUnfinished::TEnd kBack = EUnfinished::TEnd::FolderBack;
        try {
            opened = TOpenFolder::Open(name, false);
        } catch (const EFileError& error) {
            throw EUnfinished{Format("the folder '%s', in which it left files, cannot be reached: %s", name,
                                     error.Message().chopped(error.Message().endsWith(u'.') ? 1 : 0)),
                              kBack};
        }
        if (!opened)
            throw EUnfinished{Format("the folder '%s', in which it left files, is missing", name), kBack};
        const std::optional<TFileIdentity> identity = TFileIdentity::Parse(place);
        const std::optional<TFileIdentity> now = TFileIdentity::Of(opened->Descriptor());
        if (!now) {
            throw EUnfinished{Format("the folder '%s', in which it left files, cannot be identified: %s", name,
                                     SysErrorMessage(errno))};
        }
        if (identity != now) {
            throw EUnfinished{Format("the folder '%s', in which it left files, is not the one that it wrote into, "
                                     "which may have been moved away",
                                     name),
                              kBack};
        }
        return opened;
    }

    QByteArray path_;
    QByteArray place_;
    std::shared_ptr<const TOpenFolder> folder_;
    std::optional<EUnfinished> failure_;
};

// Of a file in a folder that only this user can enter.
void Delete(const TOpenFolder& folder, const QByteArray& name, int flags = 0) {
    if (unlinkat(folder.Descriptor(), name.constData(), flags) != 0 && errno != ENOENT) {
        throw EUnfinished{Format("Cannot delete the file '%s'. %s", JoinPath(folder.Path(), QFile::decodeName(name)),
                                 SysErrorMessage(errno))};
    }
}

// Reads a text of lines that a run of this user wrote into its folder of the state folder.
class TLines {
public:
    explicit TLines(int descriptor) {
        const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (copy < 0 || !file_.open(copy, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (copy >= 0)
                close(copy);
            throw EUnfinished{SysErrorMessage(copy < 0 ? errno : EIO)};
        }
    }

    // The next whole line without its line break; nothing at the end, or for a last line that a kill cut off.
    std::optional<QByteArray> Next() {
        if (file_.atEnd())
            return std::nullopt;
        QByteArray line = file_.readLine();
        if (!line.endsWith('\n'))
            return std::nullopt;
        line.chop(1);
        return line;
    }

private:
    QFile file_;
};

// What a run's record names.
struct TRecord {
    using TKey = std::tuple<QByteArray, QByteArray, QByteArray>;  // the folder, its identity and the name
    bool Known = false;                                           // of this version of the program
    bool Ended = false;  // the run ended with something left, and did nothing after
    std::map<TKey, std::optional<TFileIdentity>> MadeFiles;
    std::set<TKey> FilesBeingMade;  // named before they were made, and not yet identified
    std::map<TKey, std::optional<QList<QByteArray>>> MadeFolders;
    std::map<TKey, std::optional<TFileIdentity>> FolderIdentities;
    std::set<TKey> AsideFolders;  // through which it moved what it acted on
    // The folders made on the way to its files, in the order made, and of those that have not gone, their identity.
    std::vector<TKey> FoldersToFill;
    std::map<TKey, std::optional<TFileIdentity>> FilledFolders;
    // Those that have gone, by their own name and identity: what the record names in one is gone with it, where it is
    // missing, as its run deleted it empty or saw it hold files in place.
    std::set<std::pair<QByteArray, QByteArray>> GoneFolders;
    std::set<QString> Journals;  // the stems of those in place

    explicit TRecord(int record) {
        TLines lines(record);
        if (!(Known = lines.Next() == QByteArrayView(kRunHeader)))
            return;
        while (const std::optional<QByteArray> line = lines.Next()) {
            const QList<QByteArray> fields = line->split(' ');
            Ended = fields.size() == 1 && fields[0] == "ended";
            if (fields.size() == 5 && fields[0] == "file") {
                MadeFiles[{fields[1], fields[2], fields[3]}] = TFileIdentity::Parse(fields[4]);
                FilesBeingMade.erase({fields[1], fields[2], fields[3]});
            } else if (fields.size() == 4 && fields[0] == "file") {
                FilesBeingMade.insert({fields[1], fields[2], fields[3]});
            } else if (fields.size() == 4 && fields[0] == "folder") {
                MadeFolders.try_emplace({fields[1], fields[2], fields[3]});
            } else if (fields.size() == 6 && fields[0] == "folder") {
                QList<QByteArray> inner;
                if (fields[5] == kAnyName)
                    AsideFolders.insert({fields[1], fields[2], fields[3]});
                else if (fields[5] != "-") {
                    for (const QByteArray& each : fields[5].split(','))
                        inner << QByteArray::fromPercentEncoding(each);
                }
                MadeFolders[{fields[1], fields[2], fields[3]}] = inner;
                FolderIdentities[{fields[1], fields[2], fields[3]}] = TFileIdentity::Parse(fields[4]);
            } else if ((fields.size() == 4 || fields.size() == 5) && fields[0] == kMadeFolder) {
                const TKey key{fields[1], fields[2], fields[3]};
                if (fields.size() == 4)
                    FoldersToFill.push_back(key);
                FilledFolders[key] = fields.size() == 5 ? TFileIdentity::Parse(fields[4]) : std::nullopt;
            } else if (fields.size() == 4 && fields[0] == "gone") {
                const TKey key{fields[1], fields[2], fields[3]};
                if (const auto made = FilledFolders.find(key); made != FilledFolders.end() && made->second) {
                    const QByteArray path =
                        QByteArray::fromPercentEncoding(fields[1]) + '/' + QByteArray::fromPercentEncoding(fields[3]);
                    GoneFolders.emplace(path.toPercentEncoding(), made->second->Text());
                }
                MadeFiles.erase(key);
                FilesBeingMade.erase(key);
                MadeFolders.erase(key);
                AsideFolders.erase(key);
                FilledFolders.erase(key);
            } else if (fields.size() == 2 && fields[0] == "journal") {
                Journals.insert(QFile::decodeName(fields[1]));
            } else if (fields.size() == 3 && fields[0] == "journal" && fields[2] == "gone") {
                Journals.erase(QFile::decodeName(fields[1]));
            }
        }
    }
};

class TEndedRun {
public:
    TEndedRun(std::shared_ptr<const TOpenFolder> runs, QString run, QStringList& warnings, TAside& aside)
        : runs_(std::move(runs)), run_(std::move(run)), warnings_(warnings), aside_(aside) {}

    // What a kill left in the run's folders through which it moved what it acted on goes back under its names first,
    // before this or any other run's files are looked for: one of them may lie there.
    void PutBack(int record) {
        try {
            const TRecord made(record);
            TFolderCache folders;
            for (const TRecord::TKey& key : made.AsideFolders) {
                const QByteArray name = QByteArray::fromPercentEncoding(std::get<2>(key));
                const auto identity = made.FolderIdentities.find(key);
                if (name.contains('/') || identity == made.FolderIdentities.end() || !identity->second)
                    continue;
                const TOpenFolder& folder = folders.Reach(std::get<0>(key), std::get<1>(key));
                const std::optional<QByteArray> found = FindEntry(folder, name, *identity->second, true);
                const int own = found ? openat(folder.Descriptor(), found->constData(),
                                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                      : -1;
                if (own < 0)
                    continue;
                const TOpenFolder opened(own, JoinPath(folder.Path(), QFile::decodeName(*found)));
                if (TFileIdentity::Of(own) == identity->second)
                    warnings_ << PutBackAside(folder, opened);
            }
        } catch (const EUnfinished&) {  // told of as the run is put right
        }
    }

    // Puts right what the run left, given the names of its files in the folder of runs, and then deletes them; where
    // something cannot be put right, they stay for the next run.
    void Recover(int record, const QStringList& names) {
        std::optional<TRecord> made;
        try {
            made.emplace(record);
            // Without its journal, what a commit changed cannot be told: nothing of the run is touched.
            for (const QString& stem : made->Journals) {
                if (!names.contains(stem + kJournalExt) && !names.contains(stem + kDoneExt)) {
                    throw EUnfinished{Format("the journal '%s' of a commit that it began is missing, so that its "
                                             "files may be mixed, and their hidden copies stay",
                                             JoinPath(runs_->Path(), stem + kJournalExt)),
                                      EUnfinished::TEnd::RecordDeleted};
                }
            }
            for (const QString& name : names) {
                if (name.endsWith(kJournalExt) || name.endsWith(kDoneExt))
                    FollowJournal(name, name.endsWith(kDoneExt));
            }
            DeleteMadeFiles(*made);
        } catch (const EUnfinished& unfinished) {
            Warn(made && made->Ended, unfinished);
            return;
        }
        // Its journals go before its record, which must no longer name them then: a kill in between would leave a
        // record whose journals look deleted by hand, which keeps the record with a warning for good. Where one of
        // them cannot be deleted, the record stays with it, so that the next run deletes it.
        const QString recordName = JoinPath(runs_->Path(), run_ + kRecordExt);
        if (const int code = NoteJournalsGone(record, names)) {
            warnings_ << Format(
                "The record '%s' of an earlier export cannot be written, so it stays with its journals "
                "for the next export. %s",
                recordName, SysErrorMessage(code));
            return;
        }
        for (const QString& name : names) {
            if (InjectedFault() != 0)
                return;
            const int fault = RecordFault();
            if (fault == 0 && (unlinkat(runs_->Descriptor(), Native(name).constData(), 0) == 0 || errno == ENOENT))
                continue;
            warnings_ << Format(
                "The file '%s' of an earlier export was left, because it cannot be deleted, and the "
                "next export tries again. %s",
                JoinPath(runs_->Path(), name), SysErrorMessage(fault != 0 ? fault : errno));
            return;
        }
    }

    // This run's own commits that hold but whose copies of the earlier targets could not all be deleted.
    void FinishCommits(const QStringList& names) {
        for (const QString& name : names) {
            if (!name.endsWith(kDoneExt))
                continue;
            try {
                FollowJournal(name, true);
                const QString stem = name.chopped(kDoneExt.size());
                // Where the record cannot say so, the journal stays with it for the next run, and the run says so as it
                // ends.
                if (!NoteJournalGone(stem))
                    continue;
                // Named again where it stays, so that the record stays with it for the next run.
                const int fault = RecordFault();
                if (fault != 0 ||
                    (unlinkat(runs_->Descriptor(), Native(name).constData(), 0) != 0 && errno != ENOENT)) {
                    const int code = fault != 0 ? fault : errno;
                    try {
                        NoteJournal(stem);
                    } catch (const EFileError&) {
                    }
                    throw EUnfinished{Format("Cannot delete the file '%s'. %s", JoinPath(runs_->Path(), name),
                                             SysErrorMessage(code))};
                }
            } catch (const EUnfinished& unfinished) {
                warnings_ << Format(
                    "Not all that an earlier export left could be deleted, and the next export tries "
                    "again: %s.",
                    unfinished.Reason);
            }
        }
    }

private:
    void Warn(bool ended, const EUnfinished& unfinished) {
        const QString recordName = JoinPath(runs_->Path(), run_ + kRecordExt);
        const QString what = ended ? "Not all that an earlier export left could be deleted"
                                   : "Not all that an export that was cut short left could be put right";
        warnings_ << Format(RemedyText(unfinished.End), what, unfinished.Reason, recordName);
    }

    // What ends the warning, after what was left and why; the record's name follows.
    static const char* RemedyText(EUnfinished::TEnd end) {
        switch (end) {
        case EUnfinished::TEnd::NextRun: return "%s, and the next export tries again: %s. Its record is '%s'.";
        case EUnfinished::TEnd::FolderBack:
            return "%s: %s. Each export tries again, and says so, until the folder is back under its name; once you "
                   "have checked the folder, deleting the record '%s' ends that.";
        case EUnfinished::TEnd::RecordDeleted:
            return "%s: %s. Each export says so until you delete the record '%s', once you have checked the files.";
        }
        return "";
    }

    // Adds "journal STEM gone" to the record for each journal among the names. Returns 0 or the errno.
    static int NoteJournalsGone(int record, const QStringList& names) {
        QByteArray lines;
        for (const QString& name : names) {
            for (const QString& ext : {kJournalExt, kDoneExt}) {
                if (name.endsWith(ext))
                    lines += "journal " + Native(name.chopped(ext.size())) + " gone\n";
            }
        }
        if (lines.isEmpty())
            return 0;
        if (const int fault = RecordFault())
            return fault;
        if (lseek(record, 0, SEEK_END) < 0)
            return errno;
        const ssize_t written = write(record, lines.constData(), size_t(lines.size()));
        return written == lines.size() ? 0 : written < 0 ? errno : ENOSPC;
    }

    // A journal whose files are all in place only has its copies of the earlier targets to delete; any other is
    // undone. What a file there is now is done only where it is the very file that the journal names.
    void FollowJournal(const QString& name, bool done) {
        followed_ = JoinPath(runs_->Path(), name);
        const auto followed = qScopeGuard([this] { followed_.clear(); });
        const QString fileName = JoinPath(runs_->Path(), name);
        const int descriptor = state_folder::OpenFile(*runs_, name, O_RDONLY);
        if (descriptor < 0) {
            if (errno == ENOENT)
                return;
            throw EUnfinished{Format("the journal '%s' cannot be read: %s", fileName, SysErrorMessage(errno))};
        }
        TLines lines(descriptor);
        close(descriptor);
        const auto damaged = [&](int64_t number) {
            return EUnfinished{Format("line %d of the journal '%s' is damaged", number, fileName)};
        };
        if (lines.Next() != QByteArrayView(kHeader))
            throw EUnfinished{Format("the journal '%s' is not one of this version of the program", fileName)};
        // Every folder of the commit is reached before anything is done, so that none is left half put right.
        struct TEntry {
            QByteArray Folder, Place, Target, Pending, Kept;
            std::optional<TFileIdentity> Content, Earlier;
        };
        std::vector<TEntry> entries;
        for (int64_t index = 0;; ++index) {
            const int64_t number = index + 2;
            const std::optional<QByteArray> line = lines.Next();
            if (!line)
                throw damaged(number);
            const QList<QByteArray> fields = line->split(' ');
            if (fields.size() == 2 && fields[0] == "end") {
                if (fields[1] != QByteArray::number(index) || lines.Next())
                    throw damaged(number);
                break;
            }
            if (fields.size() != 7)
                throw damaged(number);
            TEntry entry{fields[0],
                         fields[1],
                         QByteArray::fromPercentEncoding(fields[2]),
                         fields[3] == "-" ? QByteArray() : QByteArray::fromPercentEncoding(fields[3]),
                         QByteArray::fromPercentEncoding(fields[5]),
                         TFileIdentity::Parse(fields[4]),
                         TFileIdentity::Parse(fields[6])};
            if (!Decode(entry.Folder).startsWith(u'/') || entry.Target.isEmpty() || entry.Target.contains('/') ||
                entry.Kept.isEmpty() || entry.Kept.contains('/') || entry.Pending.contains('/') ||
                entry.Pending.isEmpty() != !entry.Content || (!entry.Earlier && fields[6] != "-"))
                throw damaged(number);
            entries.push_back(std::move(entry));
        }
        TFolderCache folders;
        for (const TEntry& entry : entries)
            folders.Reach(entry.Folder, entry.Place);
        for (const TEntry& entry : entries) {
            const TOpenFolder& folder = folders.Reach(entry.Folder, entry.Place);
            if (done)
                Finish(folder, entry.Kept, entry.Earlier);
            else
                Undo(folder, entry.Target, entry.Pending, entry.Content, entry.Kept, entry.Earlier);
        }
    }

    // Whether the file of that name is the one identified. An identity that is no more than an inode number knows no
    // file: one that has it is left, with a warning.
    bool Is(const TOpenFolder& folder, const QByteArray& name, const std::optional<TFileIdentity>& identity) {
        if (!identity)
            return false;
        const std::optional<TFileIdentity> now = TFileIdentity::At(folder.Descriptor(), name);
        if (!now && errno != ENOENT) {
            throw EUnfinished{Format("Cannot identify the file '%s'. %s",
                                     JoinPath(folder.Path(), QFile::decodeName(name)), SysErrorMessage(errno))};
        }
        // Where the inode numbers do not hold either, the file may be the run's under another.
        if (now != identity && !(now && !identity->Proven() && !HandlesHold(folder.Descriptor())))
            return false;
        if (!identity->Proven()) {
            WarnUnproven(JoinPath(folder.Path(), QFile::decodeName(name)));
            return false;
        }
        return true;
    }

    // Once for each file, where both a commit's journal and a record name it: the words of the journal, which say more.
    void WarnUnproven(const QString& fileName) {
        const QString left = Format(
            "The file or folder '%s' was left as it is: the file system gives it neither a handle that holds nor a "
            "birth time, so it cannot be told from another that took its name and its inode number since an export "
            "was cut short.",
            fileName);
        const auto told = std::ranges::find_if(warnings_, [&](const QString& each) { return each.startsWith(left); });
        if (followed_.isEmpty()) {
            if (told == warnings_.end())
                warnings_ << left;
            return;
        }
        // A target of a commit that is left may keep the object's files mixed.
        const QString warning = left + Format(" The files of the commit of the journal '%s' may be mixed.", followed_);
        if (told == warnings_.end())
            warnings_ << warning;
        else if (*told == left)
            *told = warning;
    }

    // Deletes the file of that name, or renames it to to, where it is the one identified; returns whether it did.
    bool Act(const TOpenFolder& folder, const QByteArray& name, const std::optional<TFileIdentity>& identity,
             const QByteArray& to = {}, int flags = 0) {
        if (!identity)
            return false;
        if (!identity->Proven()) {
            Is(folder, name, identity);  // which names the file, where it is there, as one that is left
            return false;
        }
        switch (aside_.Act(folder, name, *identity, to, flags)) {
        case TStep::Done: return true;
        case TStep::Failed:
            throw EUnfinished{
                Format(to.isEmpty() ? "Cannot delete the file '%s'. %s" : "Cannot write the file '%s'. %s",
                       JoinPath(folder.Path(), QFile::decodeName(to.isEmpty() ? name : to)), SysErrorMessage(errno))};
        case TStep::Another:
            // Found nowhere else in the folder either: told once, as the record that names it goes. Where only this
            // user can rename, it is one of theirs.
            if (!folder.OthersCanRename())
                return false;
            warnings_ << Format(
                "The file '%s' was left as it is: it is not what an export that was cut short left under that name, "
                "which another user who can rename in the folder may have moved away.",
                JoinPath(folder.Path(), QFile::decodeName(name)));
            return false;
        case TStep::Missing: return false;
        }
        return false;
    }

    void Finish(const TOpenFolder& folder, const QByteArray& kept, const std::optional<TFileIdentity>& earlier) {
        Act(folder, kept, earlier);
    }

    void Undo(const TOpenFolder& folder, const QByteArray& target, const QByteArray& pending,
              const std::optional<TFileIdentity>& content, const QByteArray& kept,
              const std::optional<TFileIdentity>& earlier) {
        const bool replaced = Is(folder, target, content);
        if (!Act(folder, kept, earlier, target) && replaced) {
            if (!earlier) {
                Act(folder, target, content);  // there was none before
            } else {
                warnings_ << Format(
                    "The file '%s' holds what an export that was cut short wrote, since the copy of what it "
                    "held before is gone.",
                    JoinPath(folder.Path(), QFile::decodeName(target)));
            }
        }
        if (!pending.isEmpty())
            Act(folder, pending, content);
    }

    // The record names every hidden file that the run made, and each folder of its own with the names that its
    // programs used there; of what is under those names now, only what the record identifies goes. What the run put in
    // place or deleted itself is noted as gone, so that a folder that was deleted since it ended well is not looked
    // for.
    void DeleteMadeFiles(const TRecord& record) {
        if (!record.Known)
            throw EUnfinished{"its record is not one of this version of the program"};
        // What lies in a folder that cannot be reached now stays for the next run; the rest goes meanwhile.
        TFolderCache folders;
        std::optional<EUnfinished> unreached;
        const auto reach = [&](const TRecord::TKey& key) -> const TOpenFolder* {
            try {
                return &folders.Reach(std::get<0>(key), std::get<1>(key));
            } catch (const EUnfinished& unfinished) {
                if (!unreached && !record.GoneFolders.contains({std::get<0>(key), std::get<1>(key)}))
                    unreached = unfinished;
                return nullptr;
            }
        };
        for (const auto& [key, identity] : record.MadeFiles) {
            const QByteArray name = QByteArray::fromPercentEncoding(std::get<2>(key));
            if (name.contains('/'))
                continue;
            if (const TOpenFolder* const folder = reach(key))
                Act(*folder, name, identity);
        }
        for (const TRecord::TKey& key : record.FilesBeingMade) {
            const QByteArray name = QByteArray::fromPercentEncoding(std::get<2>(key));
            struct stat status {};
            const TOpenFolder* const folder = name.contains('/') ? nullptr : reach(key);
            if (folder && fstatat(folder->Descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
                warnings_ << Format(
                    "The hidden file '%s' was left as it is: an export was cut short as it made it, before it could "
                    "note which file it is, so it cannot be told from another that took its name since.",
                    JoinPath(folder->Path(), QFile::decodeName(name)));
            }
        }
        for (const auto& [key, inner] : record.MadeFolders) {
            const QByteArray name = QByteArray::fromPercentEncoding(std::get<2>(key));
            if (name.contains('/'))
                continue;
            if (const TOpenFolder* const folder = reach(key))
                DeleteOwnFolder(*folder, name, inner,
                                record.FolderIdentities.contains(key) ? record.FolderIdentities.at(key) : std::nullopt);
        }
        // A folder made inside another goes before it.
        std::set<TRecord::TKey> seen;
        for (auto key = record.FoldersToFill.rbegin(); key != record.FoldersToFill.rend(); ++key) {
            const auto identity = record.FilledFolders.find(*key);
            const QByteArray name = QByteArray::fromPercentEncoding(std::get<2>(*key));
            if (!seen.insert(*key).second || identity == record.FilledFolders.end() || name.contains('/'))
                continue;
            if (const TOpenFolder* const folder = reach(*key))
                DeleteEmptyFolder(*folder, name, identity->second);
        }
        if (unreached)
            throw *unreached;
    }

    // One that a kill kept from being identified in the record is left, since nothing tells that it was made by the
    // run, and so is one known by no more than its inode number, without a word: it is empty at most. One that holds
    // anything now is no longer the run's alone.
    void DeleteEmptyFolder(const TOpenFolder& folder, const QByteArray& name,
                           const std::optional<TFileIdentity>& identity) {
        if (!identity || !identity->Proven())
            return;
        if (aside_.Act(folder, name, *identity, {}, AT_REMOVEDIR) == TStep::Failed && errno != ENOTEMPTY &&
            errno != EEXIST) {
            throw EUnfinished{Format("Cannot delete the folder '%s'. %s",
                                     JoinPath(folder.Path(), QFile::decodeName(name)), SysErrorMessage(errno))};
        }
    }

    // A folder that a kill kept from being identified in the record can hold nothing of the run's programs yet: it
    // goes only while it is empty.
    void DeleteOwnFolder(const TOpenFolder& folder, const QByteArray& name,
                         const std::optional<QList<QByteArray>>& inner, const std::optional<TFileIdentity>& identity) {
        if (!inner) {
            struct stat status {};
            if (fstatat(folder.Descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0)
                unlinkat(folder.Descriptor(), name.constData(), AT_REMOVEDIR);
            return;
        }
        const std::optional<QByteArray> found = identity ? FindEntry(folder, name, *identity, true) : std::nullopt;
        const int own =
            found ? openat(folder.Descriptor(), found->constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (own < 0)
            return;
        const TOpenFolder opened(own, JoinPath(folder.Path(), QFile::decodeName(*found)));
        if (TFileIdentity::Of(own) != identity)
            return;
        for (const QByteArray& each : *inner) {
            if (!each.isEmpty() && !each.contains('/'))
                Delete(opened, each);
        }
        Act(folder, name, identity, {}, AT_REMOVEDIR);
    }

    std::shared_ptr<const TOpenFolder> runs_;
    QString run_;
    QStringList& warnings_;
    TAside& aside_;
    QString followed_;  // the journal that is followed, if any
};

// The run whose record or journal lies under that name in the folder of runs; empty for any other name.
QString RunOfRecord(const QString& name) {
    return name.size() > kIdLength && (name[kIdLength] == u'.' || name[kIdLength] == u'-') ? name.first(kIdLength)
                                                                                           : QString();
}

// Where a journal or a list of folders of an earlier version lies beside the files, it is left alone: nothing there can
// be known to be this user's.
void WarnOfEarlierJournals(const QStringList& folders, QStringList& warnings) {
    const uid_t user = geteuid();
    for (const QString& path : folders) {
        std::shared_ptr<const TOpenFolder> folder;
        try {
            folder = TOpenFolder::Open(path, false);
        } catch (const EFileError&) {
        }
        if (!folder)
            continue;
        ListFolder(folder->Descriptor(), [&](const char* entry) {
            const QString name = QFile::decodeName(entry);
            if (RunOf(name).isEmpty() ||
                std::ranges::none_of(kEarlierExts, [&](const QString& ext) { return name.endsWith(ext); }))
                return;
            struct stat status {};
            if (fstatat(folder->Descriptor(), entry, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
                status.st_uid != user)
                return;
            warnings << Format(
                "The hidden file '%s' was left as it is: it was written by an earlier version of the "
                "program, which kept its journals beside the files, and only what an export of this "
                "user recorded in its state folder is put right or deleted.",
                JoinPath(folder->Path(), name));
        });
    }
}

// A run has its record before any journal, and deletes it only after them; journals without one are of a record that
// the user deleted once they had seen to what it named, or of one that an earlier version deleted although a journal
// could not be: nothing is to be done by them, and they go.
void DeleteWithoutRecord(const TOpenFolder& runs, const QString& run, const QStringList& names) {
    struct stat status {};
    for (const QString& ext : {kRecordExt, kNewRecordExt}) {
        if (fstatat(runs.Descriptor(), Native(run + ext).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT)
            return;  // one that was made since the folder was read
    }
    for (const QString& name : names) {
        if (RecordFault() == 0)
            unlinkat(runs.Descriptor(), Native(name).constData(), 0);
    }
}

}  // namespace

QStringList RecoverFolders(const QStringList& folders) {
    QStringList warnings;
    const std::shared_ptr<const TOpenFolder> runs = RunsFolder();
    TAside aside([&](const QString& warning) { warnings << warning; });
    std::map<QString, QStringList> namesByRun;
    const QString own = ThisRunId();
    ListFolder(runs->Descriptor(), [&](const char* entry) {
        const QString name = QFile::decodeName(entry);
        if (const QString run = RunOfRecord(name); !run.isEmpty())
            namesByRun[run] << name;
    });
    // Nothing is put right, and no object waits for a lock, while a file of the state folder cannot be believed: the
    // export fails first, naming it.
    for (const auto& [run, names] : namesByRun) {
        for (const QString& name : names)
            state_folder::CheckFile(*runs, name);
    }
    state_folder::CheckFile(*state_folder::Open({}), TNamedLock::kFileName);
    // A live run holds its record locked; a run that dies lets go of it.
    const auto lockEnded = [&](const QString& run) {
        const int record = state_folder::OpenFile(*runs, run + kRecordExt, O_RDWR);
        if (record >= 0 &&
            (flock(record, LOCK_EX | LOCK_NB) != 0 ||
             TFileIdentity::At(runs->Descriptor(), Native(run + kRecordExt)) != TFileIdentity::Of(record)))
            return close(record), -1;
        return record;
    };
    for (const auto& [run, names] : namesByRun) {
        if (run == own || !names.contains(run + kRecordExt))
            continue;
        if (const int record = lockEnded(run); record >= 0) {
            TEndedRun(runs, run, warnings, aside).PutBack(record);
            close(record);
        }
    }
    for (auto& [run, names] : namesByRun) {
        if (run == own) {
            TEndedRun(runs, run, warnings, aside).FinishCommits(names);
            continue;
        }
        // Its journals before its record, which goes last: a kill meanwhile leaves the record to the next run.
        names.sort();
        if (!names.contains(run + kRecordExt) && !names.contains(run + kNewRecordExt)) {
            DeleteWithoutRecord(*runs, run, names);
            continue;
        }
        for (const QString& ext : {kRecordExt, kNewRecordExt}) {
            if (!names.contains(run + ext))
                continue;
            // A live run holds its record locked; a run that dies lets go of it.
            const int record = state_folder::OpenFile(*runs, run + ext, O_RDWR);
            if (record < 0)
                continue;
            const auto closed = qScopeGuard([record] { close(record); });
            if (flock(record, LOCK_EX | LOCK_NB) == 0 &&
                TFileIdentity::At(runs->Descriptor(), Native(run + ext)) == TFileIdentity::Of(record)) {
                if (ext == kRecordExt)
                    TEndedRun(runs, run, warnings, aside).Recover(record, names);
                else  // locked before anything else, so that the run made nothing yet
                    unlinkat(runs->Descriptor(), Native(run + ext).constData(), 0);
            }
            break;
        }
    }
    WarnOfEarlierJournals(folders, warnings);
    return warnings;
}
