/*
 * Reaches the folders that an ended run recorded and deletes or renames a file in them only once
 * its identity has been matched. A caller gets a folder from TSteps::Reach, which goes through the
 * one-folder cache, and hands it to Is or Act. What stops the work is thrown as EUnfinished, while
 * a file that is merely left adds a line to the shared warnings and yields false. Gone folders and
 * the journal followed must be set before the steps that depend on them.
 */
#include "platform/system/RecoverySteps.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/system/FileError.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace hidden_files::recovery {

// Reads errno itself, so it must be called before anything else can overwrite the failed call's
// code.
EUnfinished Cannot(const char* what, const QString& name) {
    return {Format("Cannot %s '%s'. %s", what, name, SysErrorMessage(errno))};
}

// Works on a duplicate, which file_ closes, so the caller keeps its own descriptor. Both share one
// file offset: reading here moves the caller's position too.
TLines::TLines(int descriptor) {
    const int copy = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || !file_.open(copy, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (copy >= 0)
            close(copy);
        // Only fcntl's failure is told by errno; a failed QFile open is reported as EIO.
        throw EUnfinished{SysErrorMessage(copy < 0 ? errno : EIO)};
    }
}

// For "a\n\nb" this returns "a", then an empty line, then nothing, so an empty array does not mean
// the end.
std::optional<QByteArray> TLines::Next() {
    if (file_.atEnd())
        return std::nullopt;
    QByteArray line = file_.readLine();
    if (!line.endsWith('\n'))
        return std::nullopt;
    line.chop(1);
    return line;
}

// A failure is cached like a folder: asking again for the same pair throws the same reason without
// another open. The reference holds only until a call with another path or place, which releases
// the folder.
const TOpenFolder& TFolderCache::Reach(const QByteArray& path, const QByteArray& place) {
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

std::shared_ptr<const TOpenFolder> TFolderCache::Open(const QByteArray& path, const QByteArray& place) {
    const QString name = Decode(path);
    const auto unreached = [&](const QString& why, EUnfinished::TEnd end = EUnfinished::TEnd::FolderBack) {
        return EUnfinished{Format("It left them in the folder '%s', which %s", name, why), end};
    };
    std::shared_ptr<const TOpenFolder> opened;
    try {
        opened = TOpenFolder::Open(name, false);
    } catch (const EFileError& error) {
        throw unreached("cannot be reached: " + error.Message().chopped(error.Message().endsWith(u'.') ? 1 : 0));
    }
    if (!opened)
        throw unreached("is missing");
    const std::optional<TFileIdentity> now = TFileIdentity::Of(opened->Descriptor());
    // Failing to identify the folder does not show that it is the wrong one, so this ends with the
    // next run rather than with a folder coming back.
    if (!now)
        throw unreached("cannot be identified: " + SysErrorMessage(errno), EUnfinished::TEnd::NextRun);
    if (TFileIdentity::Parse(place) != now)
        throw unreached("is not the one that it wrote into: that one may have been moved away");
    return opened;
}

// The folder is tried first, so one noted as gone that can still be reached is used. The set is
// held by pointer and must outlive these calls.
const TOpenFolder* TSteps::Reach(const QByteArray& path, const QByteArray& place) {
    try {
        return &folders_.Reach(path, place);
    } catch (const EUnfinished&) {
        if (gone_ && gone_->contains({path, place}))
            return nullptr;
        throw;
    }
}

bool TSteps::Is(const TOpenFolder& folder, const QByteArray& name, const std::optional<TFileIdentity>& identity) {
    if (!identity)
        return false;
    const std::optional<TFileIdentity> now = TFileIdentity::At(folder.Descriptor(), name);
    if (!now && errno != ENOENT)
        throw Cannot("identify the file", JoinPath(folder.Path(), QFile::decodeName(name)));
    // Where the inode numbers do not hold either, the file may be the run's under another.
    if (now != identity && !(now && !identity->Proven() && !HandlesHold(folder.Descriptor())))
        return false;
    // Two cases get here: the identities match, or they differ but neither the recorded one is
    // proven nor handles hold in this folder. An unproven identity ends in a warning and false in
    // both, even on an exact match.
    if (!identity->Proven()) {
        WarnUnproven(JoinPath(folder.Path(), QFile::decodeName(name)));
        return false;
    }
    return true;
}

bool TSteps::Act(const TOpenFolder& folder, const QByteArray& name, const std::optional<TFileIdentity>& identity,
                 const QByteArray& to, int flags, const std::optional<TFileIdentity>& replaces) {
    if (!identity)
        return false;
    if (!identity->Proven()) {
        // Called for its warning alone; the result would be false anyway.
        Is(folder, name, identity);  // which names the file, where it is there, as one that is left
        return false;
    }
    switch (aside_.Act(folder, name, *identity, to, flags, replaces)) {
    case TStep::Done: return true;
    case TStep::Taken:
        warnings_ << Format(
            "The file '%s' was left as it is, because another file stands under '%s', where it was to go back, "
            "which another user who can rename in the folder has put there.",
            JoinPath(folder.Path(), QFile::decodeName(name)), JoinPath(folder.Path(), QFile::decodeName(to)));
        return false;
    case TStep::Failed:
        // With a new name the step was a rename and the message names the destination; without one
        // it was a deletion, of a folder where flags are set.
        throw Cannot(!to.isEmpty() ? "write the file"
                     : flags != 0  ? "delete the folder"
                                   : "delete the file",
                     JoinPath(folder.Path(), QFile::decodeName(to.isEmpty() ? name : to)));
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

void TSteps::WarnUnproven(const QString& fileName) {
    const QString left = Format(
        "The file or folder '%s' was left as it is: the file system gives it neither a handle that holds nor a "
        "birth time, so it cannot be told from another that took its name and its inode number since an export "
        "was cut short.",
        fileName);
    // The short warning is the beginning of the long one, so this finds either. A short one is
    // later replaced by the journal's wording, while a long one stays, even when another journal
    // is followed by then.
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

}  // namespace hidden_files::recovery
