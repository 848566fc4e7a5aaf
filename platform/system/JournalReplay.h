#pragma once

// Replaying the journal of a commit of several files (FileCommit.h) that a run left unfinished or unfinished in part,
// apart from settling the record of that run (FileRecovery.cpp).

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/system/RecoverySteps.h"

namespace hidden_files::recovery {

// A line of a journal: the folder of a target and that folder's identity, the target, the hidden file that takes its
// place, none for a target that goes, and its identity, and the hidden copy of the earlier target and its identity,
// none where there was none.
struct TJournalEntry {
    QByteArray Folder, Place, Target, Pending, Kept;
    std::optional<TFileIdentity> Content, Earlier;
};

// The lines of the journal of that name in the folder of runs, or nullopt where it has gone. Raises EUnfinished where
// it cannot be read or is not whole.
std::optional<std::vector<TJournalEntry>> ReadJournal(const TOpenFolder& runs, const QString& name);

// Replays the journal of a commit: one whose files are all in place only has its copies of the earlier targets to
// delete; any other is undone. What a file there is now is done only where it is the very file that the journal names.
class TJournalReplay {
public:
    TJournalReplay(const TOpenFolder& runs, TSteps& steps) : runs_(runs), steps_(steps) {}

    void Follow(const QString& name, bool done);

private:
    void Undo(const TOpenFolder& folder, const TJournalEntry& entry);

    const TOpenFolder& runs_;
    TSteps& steps_;
};

// Of a journal whose record is gone: what it names that is still there, before it goes, since no run puts that right
// now. A journal that cannot be read names nothing.
void NameWhatJournalLeaves(const TOpenFolder& runs, const QString& name, QStringList& warnings);

}  // namespace hidden_files::recovery
