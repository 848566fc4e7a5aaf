#pragma once

// What the recovery of ended runs (FileRecovery.cpp) shares between replaying a commit's journal (JournalReplay.h) and
// settling a run's record: why something cannot be put right now, the reading of the files of the state folder, the
// folders as they were recorded, and the steps that act on the very file identified.

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/system/AsideFolder.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"

namespace hidden_files::recovery {

// Why what a run left cannot all be put right now: the run's records stay for the next run.
struct EUnfinished {
    // What ends it, other than what the next run can do: a folder of the run's back under its name, or the user who
    // deletes the record once they have seen to what it names.
    enum class TEnd { NextRun, FolderBack, RecordDeleted };

    QString Reason;
    TEnd End = TEnd::NextRun;
};

// Why the entry cannot be settled now, by what failed, errno saying why.
EUnfinished Cannot(const char* what, const QString& name);

// Reads a text of lines that a run of this user wrote into its folder of the state folder.
class TLines {
public:
    explicit TLines(int descriptor);

    // The next whole line without its line break; nothing at the end, or for a last line that a kill cut off.
    std::optional<QByteArray> Next();

private:
    QFile file_;
};

// The folders that a run's records name, one open at a time, since a run may have made files in more folders than a
// process can hold open. A folder is the run's only as the one that it recorded: in one that is missing, cannot be
// entered, or is another under its name, nothing is touched.
class TFolderCache {
public:
    // Raises where the folder cannot be reached.
    const TOpenFolder& Reach(const QByteArray& path, const QByteArray& place);

private:
    static std::shared_ptr<const TOpenFolder> Open(const QByteArray& path, const QByteArray& place);

    QByteArray path_;
    QByteArray place_;
    std::shared_ptr<const TOpenFolder> folder_;
    std::optional<EUnfinished> failure_;
};

// The steps by which the recovery acts on what a record or a journal names: in a folder reached as the one recorded,
// and only on the very file identified, through the one step of TAside.
class TSteps {
public:
    TSteps(QStringList& warnings, TAside& aside) : warnings_(warnings), aside_(aside) {}

    QStringList& Warnings() { return warnings_; }
    TAside& Aside() { return aside_; }
    // The folders made on the way that the record noted as gone (TRecord::GoneFolders).
    void KnowGoneFolders(const std::set<std::pair<QByteArray, QByteArray>>& gone) { gone_ = &gone; }
    // The journal whose commit is followed, which a warning of a file that is left names; empty for none.
    void Follow(const QString& journal) { followed_ = journal; }

    // The folder as the record or a journal holds it, or null where it has gone with what they name in it. Raises
    // EUnfinished where it cannot be reached.
    const TOpenFolder* Reach(const QByteArray& path, const QByteArray& place);
    // Whether the file of that name is the one identified. An identity that is no more than an inode number knows no
    // file: one that has it is left, with a warning.
    bool Is(const TOpenFolder& folder, const QByteArray& name, const std::optional<TFileIdentity>& identity);
    // Deletes the file of that name, or renames it to to, in the place only of replaces or of nothing where others can
    // rename, where it is the one identified; returns whether it did.
    bool Act(const TOpenFolder& folder, const QByteArray& name, const std::optional<TFileIdentity>& identity,
             const QByteArray& to = {}, int flags = 0, const std::optional<TFileIdentity>& replaces = std::nullopt);

private:
    // Once for each file, where both a commit's journal and a record name it: the words of the journal, which say more.
    void WarnUnproven(const QString& fileName);

    QStringList& warnings_;
    TAside& aside_;
    TFolderCache folders_;
    const std::set<std::pair<QByteArray, QByteArray>>* gone_ = nullptr;
    QString followed_;
};

}  // namespace hidden_files::recovery
