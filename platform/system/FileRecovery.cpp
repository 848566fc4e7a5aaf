// Putting right what ended runs left: the half of the commit of files that FileCommit.h declares as RecoverFolders.

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/JournalReplay.h"
#include "platform/system/NamedLock.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/RecoverySteps.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

using namespace hidden_files;
using namespace hidden_files::recovery;

namespace {

// A reason as a sentence of its own.
QString Sentence(const QString& reason) {
    return reason.isEmpty() ? reason : reason.first(1).toUpper() + reason.mid(1) + (reason.endsWith(u'.') ? "" : ".");
}

// What a run's record names: each hidden file, folder of its own and folder made on the way to its files that has not
// gone, once, as its last line says, and the journals of its commits.
struct TRecord {
    // In the order in which they are settled.
    enum class TKind { File, FileBeingMade, OwnFolder, FolderBeingMade, MadeFolder };
    struct TEntry {
        TKind Kind;
        QByteArray Folder, Place, Name;  // its folder and that folder's identity as the record holds them, its name
        int64_t Order = 0;               // of its making; those made on the way, the last made first
        std::optional<TFileIdentity> Identity;
        std::optional<QList<QByteArray>> Inner;  // of a folder of its own, the names used in it; none for "*"

        QString Shown() const { return JoinPath(Decode(Folder), QFile::decodeName(Name)); }
        // As the folder of what else the record names: its own name and identity.
        std::pair<QByteArray, QByteArray> AsFolder() const {
            return {(QByteArray::fromPercentEncoding(Folder) + '/' + Name).toPercentEncoding(),
                    Identity ? Identity->Text() : QByteArray()};
        }
    };

    bool Known = false;  // of this version of the program
    bool Ended = false;  // the run ended with something left, and did nothing after
    std::vector<TEntry> Entries;
    // The folders made on the way to its files that were noted as gone, by their own name and identity: what the
    // record names in one is gone with it where it is missing, since it went empty or held files in place.
    std::set<std::pair<QByteArray, QByteArray>> GoneFolders;
    std::set<QString> Journals;  // the stems of those in place

    explicit TRecord(int record) {
        TLines lines(record);
        if (!(Known = lines.Next() == QByteArrayView(kRunHeader)))
            return;
        std::map<std::tuple<QByteArray, QByteArray, QByteArray>, TEntry> entries;
        int64_t order = 0;
        while (const std::optional<QByteArray> text = lines.Next()) {
            const QList<QByteArray> words = text->split(' ');
            Ended = words.size() == 1 && words[0] == "ended";
            if (words.size() == 2 && words[0] == "journal")
                Journals.insert(QFile::decodeName(words[1]));
            else if (words.size() == 3 && words[0] == "journal" && words[2] == "gone")
                Journals.erase(QFile::decodeName(words[1]));
            const std::optional<TLine> line = TLine::Of(words);
            if (!line)
                continue;
            const auto found = entries.find({line->Folder, line->Place, line->Name});
            if (line->Word == "gone" && !line->Identity) {
                // A folder made on the way still goes where it is there, empty and the one made: its run or a recovery
                // notes it before it goes.
                if (found != entries.end() && found->second.Kind == TKind::MadeFolder && found->second.Identity)
                    GoneFolders.insert(found->second.AsFolder());
                else if (found != entries.end())
                    entries.erase(found);
                continue;
            }
            const std::optional<TKind> kind = line->Kind();
            if (!kind)
                continue;
            TEntry& entry = entries[{line->Folder, line->Place, line->Name}];
            // A line with the identity of what a line before it named keeps the place of that one.
            if (found == entries.end() || !line->Identity)
                entry.Order = kind == TKind::MadeFolder ? -order++ : order++;
            entry = {*kind,       line->Folder,
                     line->Place, QByteArray::fromPercentEncoding(line->Name),
                     entry.Order, line->Identity ? TFileIdentity::Parse(*line->Identity) : std::nullopt};
            if (line->Inner && *line->Inner != kAnyName) {
                entry.Inner.emplace();
                for (const QByteArray& each : *line->Inner == "-" ? QList<QByteArray>() : line->Inner->split(','))
                    *entry.Inner << QByteArray::fromPercentEncoding(each);
            }
        }
        for (auto& [key, entry] : entries)
            Entries.push_back(std::move(entry));
        std::ranges::sort(Entries, {}, [](const TEntry& entry) { return std::pair(entry.Kind, entry.Order); });
    }

private:
    // A line that names an entry, by its words (HiddenFiles.h): "WORD FOLDER PLACE NAME", written before the entry is
    // made or once it has gone, then with its IDENTITY once it is made, and for a folder of its own with the names
    // used in it (INNER) after that.
    struct TLine {
        QByteArray Word, Folder, Place, Name;  // the name percent-encoded
        std::optional<QByteArray> Identity, Inner;

        // Nullopt for a line of any other shape.
        static std::optional<TLine> Of(const QList<QByteArray>& words) {
            if (words.size() < 4 || words.size() > 6)
                return std::nullopt;
            TLine line{words[0], words[1], words[2], words[3]};
            if (words.size() > 4)
                line.Identity = words[4];
            if (words.size() > 5)
                line.Inner = words[5];
            return line;
        }

        // What the line says the entry is, or nullopt where its words do not fit one: a file or a folder made on the
        // way has no names inside, and a folder of its own has them once it has its identity.
        std::optional<TKind> Kind() const {
            if (Word == "file" && !Inner)
                return Identity ? TKind::File : TKind::FileBeingMade;
            if (Word == "folder" && Identity.has_value() == Inner.has_value())
                return Identity ? TKind::OwnFolder : TKind::FolderBeingMade;
            if (Word == kMadeFolder && !Inner)
                return TKind::MadeFolder;
            return std::nullopt;
        }
    };
};

// Deletes a file of the folder of runs, or names it in a warning where it cannot be, as it stays for the next run, with
// the record, where given, that is to go after it.
bool DeleteRunFile(const TOpenFolder& runs, const QString& name, QStringList& warnings, const QString& record = {}) {
    int code = InjectedFault();
    if (code == 0)
        code = RecordFault();
    if (code == 0 && unlinkat(runs.Descriptor(), Native(name).constData(), 0) != 0 && errno != ENOENT)
        code = errno;
    if (code != 0) {
        const QString with =
            record.isEmpty() || record == name ? "" : " with its record '" + JoinPath(runs.Path(), record) + "'";
        warnings << Format(
            "The file '%s' of an export was left%s, because it cannot be deleted, and the next export "
            "tries again. %s",
            JoinPath(runs.Path(), name), with, SysErrorMessage(code));
    }
    return code == 0;
}

// Settles what an ended run left, by its record: its journals first (TJournalReplay), then each entry of the record,
// by the function for its kind, and the record last, once every one is settled.
class TEndedRun {
public:
    TEndedRun(std::shared_ptr<const TOpenFolder> runs, QString run, QStringList& warnings, TAside& aside)
        : runs_(std::move(runs)),
          run_(std::move(run)),
          warnings_(warnings),
          steps_(warnings, aside),
          journals_(*runs_, steps_) {}

    // What a kill left in the run's folders through which it moved what it acted on goes back under its names first,
    // before this or any other run's files are looked for: one of them may lie there. What cannot be put back keeps
    // such a folder from going, which names it as the run is put right (SettleOwnFolder).
    void PutBack(int record) {
        try {
            for (const TRecord::TEntry& entry : TRecord(record).Entries) {
                if (entry.Kind != TRecord::TKind::OwnFolder || entry.Inner || !entry.Identity ||
                    entry.Name.contains('/'))
                    continue;
                const TOpenFolder& folder = *steps_.Reach(entry.Folder, entry.Place);
                const std::optional<QByteArray> found = FindEntry(folder, entry.Name, *entry.Identity, true);
                const int own = found ? openat(folder.Descriptor(), found->constData(),
                                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                      : -1;
                if (own < 0)
                    continue;
                const TOpenFolder opened(own, JoinPath(folder.Path(), QFile::decodeName(*found)));
                if (TFileIdentity::Of(own) == entry.Identity)
                    warnings_ << PutBackAside(folder, opened);
            }
        } catch (const EUnfinished&) {  // told of as the run is put right
        }
    }

    // Puts right what the run left, given the names of its files in the folder of runs, and then deletes them. Every
    // entry that its journals and its record name is settled in one step, and the record goes last, once every one
    // is; one that cannot be settled now is named, and keeps the record for the next run.
    void Recover(int record, const QStringList& names) {
        std::optional<TRecord> made;
        try {
            made.emplace(record);
            if (!made->Known)
                throw EUnfinished{"its record is not one of this version of the program"};
            // Without its journal, what a commit changed cannot be told: nothing of the run is touched.
            for (const QString& stem : made->Journals) {
                if (!names.contains(stem + kJournalExt) && !names.contains(stem + kDoneExt)) {
                    throw EUnfinished{Format("the journal '%s' of a commit that it began is missing, so that its "
                                             "files may be mixed, and their hidden copies stay",
                                             JoinPath(runs_->Path(), stem + kJournalExt)),
                                      EUnfinished::TEnd::RecordDeleted};
                }
            }
        } catch (const EUnfinished& unfinished) {
            return Warn(made && made->Ended, unfinished);
        }
        record_ = &*made;
        steps_.KnowGoneFolders(made->GoneFolders);
        // Noted in the record before they go: a record that names a journal that is missing stays for good, and one
        // that looks into a folder that is missing warns of it.
        for (const QString& name : names) {
            for (const QString& ext : {kJournalExt, kDoneExt}) {
                if (name.endsWith(ext) && Settle([&] { journals_.Follow(name, ext == kDoneExt); }))
                    notes_ += "journal " + Native(name.chopped(ext.size())) + " gone\n";
            }
        }
        // What a commit that is not put right names stays as it is, and so do the folders that it may lie in.
        for (const TRecord::TEntry& entry :
             unsettled_.empty() ? std::span(made->Entries) : std::span<const TRecord::TEntry>())
            SettleEntry(entry);
        errno = notes_.isEmpty() ? 0 : RecordFault();
        if (!notes_.isEmpty() && (errno != 0 || lseek(record, 0, SEEK_END) < 0 ||
                                  write(record, notes_.constData(), size_t(notes_.size())) != notes_.size())) {
            afterNotes_.clear();
            errno = errno != 0 ? errno : ENOSPC;
            unsettled_.push_back(Cannot("write the record", JoinPath(runs_->Path(), run_ + kRecordExt)));
        }
        for (const std::function<void()>& step : afterNotes_)
            Settle(step);
        for (const EUnfinished& unfinished : unsettled_)
            Warn(made->Ended, unfinished);
        // Its journals go before its record, which no longer names them then.
        for (const QString& name : names) {
            if (!unsettled_.empty() || !DeleteRunFile(*runs_, name, warnings_, run_ + kRecordExt))
                return;
        }
    }

    // This run's own commits that hold but whose copies of the earlier targets could not all be deleted. Where the
    // record cannot say that one goes, it stays with the record for the next run, and the run says so as it ends; one
    // that cannot be deleted is named again, so that the record stays with it.
    void FinishCommits(const QStringList& names) {
        for (const QString& name : names) {
            const QString stem = name.chopped(kDoneExt.size());
            if (name.endsWith(kDoneExt) && Settle([&] { journals_.Follow(name, true); }) && NoteJournalGone(stem) &&
                !DeleteRunFile(*runs_, name, warnings_, run_ + kRecordExt)) {
                try {
                    NoteJournal(stem);
                } catch (const EFileError&) {
                }
            }
        }
        for (const EUnfinished& unfinished : unsettled_) {
            warnings_ << "An earlier export left files that could not all be deleted. " + Sentence(unfinished.Reason) +
                             " The next export tries again.";
        }
    }

private:
    // The one step by which each entry is settled: put right, deleted, or found gone or another's. Returns false where
    // it cannot be now, keeping why, once, for a warning of this run.
    bool Settle(const std::function<void()>& step) {
        try {
            step();
            return true;
        } catch (const EUnfinished& unfinished) {
            if (std::ranges::none_of(unsettled_,
                                     [&](const EUnfinished& each) { return each.Reason == unfinished.Reason; }))
                unsettled_.push_back(unfinished);
            return false;
        }
    }

    // What was left, why, and what ends it, in sentences of their own.
    void Warn(bool ended, const EUnfinished& unfinished) {
        const QString recordName = JoinPath(runs_->Path(), run_ + kRecordExt);
        const QString what = ended ? "An earlier export left files that could not all be deleted."
                                   : "An export that was cut short left files that could not all be put right.";
        warnings_ << what + ' ' + Sentence(unfinished.Reason) + ' ' + Format(RemedyText(unfinished.End), recordName);
    }

    // What ends the warning, given the record's name.
    static const char* RemedyText(EUnfinished::TEnd end) {
        switch (end) {
        case EUnfinished::TEnd::NextRun: return "The next export tries again. Its record is '%s'.";
        case EUnfinished::TEnd::FolderBack:
            return "Each export tries again, and says so, until the folder is back under its name. If it is gone for "
                   "good, check what is left of its files, then delete the record '%s'.";
        case EUnfinished::TEnd::RecordDeleted:
            return "Each export says so until you delete the record '%s'. Check the files first.";
        }
        return "";
    }

    // The one place from which each entry of the record is settled, by the function for its kind, in the order of
    // the kinds. Of what is under the names that the record gives, only what the record identifies goes. What cannot
    // be settled keeps the folder that it lies in, and so the folders made on the way to it.
    void SettleEntry(const TRecord::TEntry& entry) {
        const auto settle = [&](void (TEndedRun::*kind)(const TRecord::TEntry&)) {
            if (!Settle([&] { (this->*kind)(entry); }))
                unsettledIn_.insert({entry.Folder, entry.Place});
        };
        switch (entry.Kind) {
        case TRecord::TKind::File: return settle(&TEndedRun::SettleFile);
        case TRecord::TKind::FileBeingMade: return settle(&TEndedRun::SettleFileBeingMade);
        case TRecord::TKind::OwnFolder: return settle(&TEndedRun::SettleOwnFolder);
        case TRecord::TKind::FolderBeingMade: return settle(&TEndedRun::SettleFolderBeingMade);
        case TRecord::TKind::MadeFolder: return SettleMadeFolder(entry);
        }
    }

    // The folder that the entry lies in, or null where nothing is to be done there: it has gone with a folder made on
    // the way, or the name leads elsewhere.
    const TOpenFolder* FolderOf(const TRecord::TEntry& entry) {
        return entry.Name.contains('/') ? nullptr : steps_.Reach(entry.Folder, entry.Place);
    }

    // A hidden file goes where it is the one identified, wherever another user who can rename in the folder moved it.
    void SettleFile(const TRecord::TEntry& entry) {
        if (const TOpenFolder* const folder = FolderOf(entry))
            steps_.Act(*folder, entry.Name, entry.Identity);
    }

    // What bears the entry's name, without following a link; none where nothing does.
    static std::optional<struct stat> StatusOf(const TOpenFolder& folder, const TRecord::TEntry& entry) {
        struct stat status {};
        if (fstatat(folder.Descriptor(), entry.Name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            return status;
        if (errno != ENOENT)
            throw Cannot("identify the file", entry.Shown());
        return std::nullopt;
    }

    // One that a kill kept from being identified is named where it is there, since nothing tells that it is the run's.
    void SettleFileBeingMade(const TRecord::TEntry& entry) {
        const TOpenFolder* const folder = FolderOf(entry);
        if (!folder || !StatusOf(*folder, entry))
            return;
        warnings_ << Format(
            "The hidden file '%s' was left as it is: an export was cut short as it made it, before it could note "
            "which file it is, so it cannot be told from another that took its name since.",
            entry.Shown());
    }

    // Goes with the names that its programs used in it, or, where it is one through which the run moved what it acted
    // on, once all that is back under its names (PutBack); and only while it is the one made, wherever another user
    // who can rename in the folder moved it. Where such a user has put another entry under its name, it is looked for
    // again for a while, since they may be moving it meanwhile; one found nowhere then keeps the record, named.
    void SettleOwnFolder(const TRecord::TEntry& entry) {
        const TOpenFolder* const folder = FolderOf(entry);
        if (!folder)
            return;
        constexpr int kLooks = 8;  // a millisecond apart
        for (int look = 1;; ++look) {
            const std::optional<QByteArray> found =
                entry.Identity ? FindEntry(*folder, entry.Name, *entry.Identity, true) : std::nullopt;
            if (entry.Identity && !found && errno != 0)
                throw Cannot("look for the folder", entry.Shown());
            const QByteArray name = found.value_or(entry.Name);
            const int own =
                openat(folder->Descriptor(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (own < 0 && errno == ENOENT)
                return;  // gone
            if (own < 0 && errno != ENOTDIR && errno != ELOOP)
                throw Cannot("open the folder", entry.Shown());
            if (own >= 0) {
                const TOpenFolder opened(own, entry.Shown());
                const std::optional<TFileIdentity> now = TFileIdentity::Of(own);
                if (!now)
                    throw Cannot("identify the folder", entry.Shown());
                if (now == entry.Identity) {
                    for (const QByteArray& each : entry.Inner.value_or(QList<QByteArray>())) {
                        if (!each.isEmpty() && !each.contains('/') && unlinkat(own, each.constData(), 0) != 0 &&
                            errno != ENOENT)
                            throw Cannot("delete the file", JoinPath(opened.Path(), QFile::decodeName(each)));
                    }
                    steps_.Act(*folder, entry.Name, entry.Identity, {}, AT_REMOVEDIR);
                    return;
                }
            }
            // Another entry bears its name: where only this user can rename, it is gone.
            if (!entry.Identity || !entry.Identity->Proven() || !folder->OthersCanRename())
                return;
            if (look == kLooks) {
                throw EUnfinished{
                    Format("its hidden folder '%s' was not found: another entry bears its name, and "
                           "another user who can rename in the folder may be moving it",
                           entry.Shown())};
            }
            usleep(1000);
        }
    }

    // One that a kill kept from being identified, which a run makes under a hidden name of its own, can hold nothing
    // of its yet, and goes while it is empty.
    void SettleFolderBeingMade(const TRecord::TEntry& entry) {
        const TOpenFolder* const folder = FolderOf(entry);
        const std::optional<struct stat> status = folder ? StatusOf(*folder, entry) : std::nullopt;
        if (!status)
            return;
        if (!S_ISDIR(status->st_mode) || status->st_uid != geteuid() || RunOf(QFile::decodeName(entry.Name)) != run_)
            return;
        if (unlinkat(folder->Descriptor(), entry.Name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT &&
            errno != ENOTEMPTY && errno != EEXIST)
            throw Cannot("delete the folder", entry.Shown());
    }

    // A folder made on the way stays where what lies in it stays. Else it is noted as gone in the record, once all
    // that the record names in it is settled, so that no later run looks into it, and then removed, while it is empty
    // and the one made: one that holds anything now is no longer the run's alone. One known by no more than its inode
    // number, or that a kill kept from being identified, is empty at most, and nothing tells that it is the one made.
    void SettleMadeFolder(const TRecord::TEntry& entry) {
        if (unsettledIn_.contains(entry.AsFolder())) {
            unsettledIn_.insert({entry.Folder, entry.Place});
            return;
        }
        if (!entry.Identity || !entry.Identity->Proven() || entry.Name.contains('/'))
            return;
        if (!record_->GoneFolders.contains(entry.AsFolder()))
            notes_ += "gone " + entry.Folder + ' ' + entry.Place + ' ' + entry.Name.toPercentEncoding() + '\n';
        afterNotes_.push_back([this, &entry] {
            const TOpenFolder* const folder = steps_.Reach(entry.Folder, entry.Place);
            if (folder && steps_.Aside().Act(*folder, entry.Name, *entry.Identity, {}, AT_REMOVEDIR) == TStep::Failed &&
                errno != ENOTEMPTY && errno != EEXIST)
                throw Cannot("delete the folder", entry.Shown());
        });
    }

    std::shared_ptr<const TOpenFolder> runs_;
    QString run_;
    QStringList& warnings_;
    TSteps steps_;
    TJournalReplay journals_;
    const TRecord* record_ = nullptr;  // that is settled
    std::vector<EUnfinished> unsettled_;
    std::set<std::pair<QByteArray, QByteArray>> unsettledIn_;  // the folders that hold what stays
    QByteArray notes_;                                         // for the record, of what has gone or is to go
    std::vector<std::function<void()>> afterNotes_;            // what is done once the record has the notes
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
        const bool read = ListFolder(folder->Descriptor(), [&](const char* entry) {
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
        if (!read) {
            warnings << Format(
                "The folder '%s' cannot be read, so what an earlier version of the program may have left there, "
                "which kept its journals beside the files, is not named. %s",
                folder->Path(), SysErrorMessage(errno));
        }
    }
}

// A run has its record before any journal, and deletes it only after them; journals without one are of a record that
// the user deleted once they had seen to what it named, or of one that an earlier version deleted although a journal
// could not be: nothing is to be done by them, and they go, naming what they name that is still there.
void DeleteWithoutRecord(const TOpenFolder& runs, const QString& run, const QStringList& names, QStringList& warnings) {
    struct stat status {};
    for (const QString& ext : {kRecordExt, kNewRecordExt}) {
        if (fstatat(runs.Descriptor(), Native(run + ext).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT)
            return;  // one that was made since the folder was read
    }
    for (const QString& name : names) {
        if (name.endsWith(kJournalExt) || name.endsWith(kDoneExt))
            NameWhatJournalLeaves(runs, name, warnings);
        DeleteRunFile(runs, name, warnings);
    }
}

// The record of an ended run under that name, locked, or -1: a live run holds its record locked, and a run that dies
// lets go of it. One that cannot be opened, locked for any other reason or identified stays, and is named where
// warnings are given.
int LockEnded(const TOpenFolder& runs, const QString& name, QStringList* warnings) {
    const int record = state_folder::OpenFile(runs, name, O_RDWR);
    if (record >= 0 && flock(record, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        close(record);
        if (warnings && code != EWOULDBLOCK) {
            *warnings << Format(
                "The record '%s' of an earlier export cannot be locked, so what it names stays for the next "
                "export. %s",
                JoinPath(runs.Path(), name), SysErrorMessage(code));
        }
        return -1;
    }
    std::optional<TFileIdentity> opened;
    std::optional<TFileIdentity> named;
    if (record >= 0 && (opened = TFileIdentity::Of(record)) &&
        (named = TFileIdentity::At(runs.Descriptor(), Native(name))) == opened)
        return record;
    const int code = errno;
    if (record >= 0)
        close(record);
    // One that has gone since the folder was read, or that another took the place of, is no more of that run.
    if (warnings && code != ENOENT && !named) {
        *warnings << Format(
            "The record '%s' of an earlier export cannot be read, so what it names stays for the next "
            "export. %s",
            JoinPath(runs.Path(), name), SysErrorMessage(code));
    }
    return -1;
}

}  // namespace

QStringList RecoverFolders(const QStringList& folders) {
    QStringList warnings;
    const std::shared_ptr<const TOpenFolder> runs = RunsFolder();
    // Its folders go before the warnings are given, which name what they leave.
    std::optional<TAside> aside(std::in_place, [&](const QString& warning) { warnings << warning; });
    std::map<QString, QStringList> namesByRun;
    const QString own = ThisRunId();
    if (!ListFolder(runs->Descriptor(), [&](const char* entry) {
            const QString name = QFile::decodeName(entry);
            if (const QString run = RunOfRecord(name); !run.isEmpty())
                namesByRun[run] << name;
        }))
        throw EFileError(
            Format("Cannot read the folder '%s' in the state folder, where the exports of this user keep "
                   "what they must remember. %s",
                   runs->Path(), SysErrorMessage(errno)));
    // Nothing is put right, and no object waits for a lock, while a file of the state folder cannot be believed: the
    // export fails first, naming it.
    for (const auto& [run, names] : namesByRun) {
        for (const QString& name : names)
            state_folder::CheckFile(*runs, name);
    }
    state_folder::CheckFile(*state_folder::Open({}), TNamedLock::kFileName);
    for (const auto& [run, names] : namesByRun) {
        if (run == own || !names.contains(run + kRecordExt))
            continue;
        if (const int record = LockEnded(*runs, run + kRecordExt, nullptr); record >= 0) {
            TEndedRun(runs, run, warnings, *aside).PutBack(record);
            close(record);
        }
    }
    for (auto& [run, names] : namesByRun) {
        if (run == own) {
            TEndedRun(runs, run, warnings, *aside).FinishCommits(names);
            continue;
        }
        // Its journals before its record, which goes last: a kill meanwhile leaves the record to the next run.
        names.sort();
        const QString ext = names.contains(run + kRecordExt)      ? kRecordExt
                            : names.contains(run + kNewRecordExt) ? kNewRecordExt
                                                                  : QString();
        const int record = ext.isEmpty() ? -1 : LockEnded(*runs, run + ext, &warnings);
        if (ext.isEmpty())
            DeleteWithoutRecord(*runs, run, names, warnings);
        else if (record >= 0 && ext == kRecordExt)
            TEndedRun(runs, run, warnings, *aside).Recover(record, names);
        else if (record >= 0)  // locked before anything else, so that the run made nothing yet
            DeleteRunFile(*runs, run + ext, warnings);
        if (record >= 0)
            close(record);
    }
    aside.reset();
    WarnOfEarlierJournals(folders, warnings);
    return warnings;
}
