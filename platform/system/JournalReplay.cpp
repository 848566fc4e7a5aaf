#include "platform/system/JournalReplay.h"

#include <utility>

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

#include "platform/system/FileCommit.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace hidden_files::recovery {

std::optional<std::vector<TJournalEntry>> ReadJournal(const TOpenFolder& runs, const QString& name) {
    const QString fileName = JoinPath(runs.Path(), name);
    const int descriptor = state_folder::OpenFile(runs, name, O_RDONLY);
    if (descriptor < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EUnfinished{Format("the journal '%s' cannot be read: %s", fileName, SysErrorMessage(errno))};
    }
    TLines lines(descriptor);
    close(descriptor);
    const auto damaged = [&](int64_t number) {
        return EUnfinished{Format("line %d of the journal '%s' is damaged", number, fileName)};
    };
    if (lines.Next() != QByteArrayView(kHeader))
        throw EUnfinished{Format("the journal '%s' is not one of this version of the program", fileName)};
    std::vector<TJournalEntry> entries;
    for (int64_t index = 0;; ++index) {
        const int64_t number = index + 2;
        const std::optional<QByteArray> line = lines.Next();
        if (!line)
            throw damaged(number);
        const QList<QByteArray> fields = line->split(' ');
        if (fields.size() == 2 && fields[0] == "end") {
            if (fields[1] != QByteArray::number(index) || lines.Next())
                throw damaged(number);
            return entries;
        }
        if (fields.size() != 7)
            throw damaged(number);
        TJournalEntry entry{fields[0],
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
}

void TJournalReplay::Follow(const QString& name, bool done) {
    steps_.Follow(JoinPath(runs_.Path(), name));
    const auto followed = qScopeGuard([this] { steps_.Follow({}); });
    const std::optional<std::vector<TJournalEntry>> read = ReadJournal(runs_, name);
    if (!read)
        return;
    // Every folder of the commit is reached before anything is done, so that none is left half put right.
    for (const TJournalEntry& entry : *read)
        steps_.Reach(entry.Folder, entry.Place);
    for (const TJournalEntry& entry : *read) {
        if (const TOpenFolder* const folder = steps_.Reach(entry.Folder, entry.Place); folder && done)
            steps_.Act(*folder, entry.Kept, entry.Earlier);
        else if (folder)
            Undo(*folder, entry);
    }
}

void TJournalReplay::Undo(const TOpenFolder& folder, const TJournalEntry& entry) {
    const bool replaced = steps_.Is(folder, entry.Target, entry.Content);
    if (!steps_.Act(folder, entry.Kept, entry.Earlier, entry.Target, 0, entry.Content) && replaced) {
        if (!entry.Earlier) {
            steps_.Act(folder, entry.Target, entry.Content);  // there was none before
        } else {
            steps_.Warnings() << Format(
                "The file '%s' holds what an export that was cut short wrote, since the copy of what it "
                "held before is gone.",
                JoinPath(folder.Path(), QFile::decodeName(entry.Target)));
        }
    }
    if (!entry.Pending.isEmpty())
        steps_.Act(folder, entry.Pending, entry.Content);
}

void NameWhatJournalLeaves(const TOpenFolder& runs, const QString& name, QStringList& warnings) {
    std::optional<std::vector<TJournalEntry>> entries;
    try {
        entries = ReadJournal(runs, name);
    } catch (const EUnfinished&) {
    }
    const bool done = name.endsWith(kDoneExt);
    TFolderCache folders;
    QStringList targets;
    QStringList hidden;
    for (const TJournalEntry& entry : entries.value_or(std::vector<TJournalEntry>())) {
        const TOpenFolder* folder = nullptr;
        try {
            folder = &folders.Reach(entry.Folder, entry.Place);
        } catch (const EUnfinished&) {
            continue;  // nothing there can be told to be what the journal names
        }
        const auto shown = [&](const QByteArray& each) {
            return "'" + JoinPath(folder->Path(), QFile::decodeName(each)) + "'";
        };
        if (!done)
            targets << shown(entry.Target);
        for (const auto& [each, identity] : {std::pair(entry.Pending, entry.Content), {entry.Kept, entry.Earlier}}) {
            if (identity && TFileIdentity::At(folder->Descriptor(), each) == identity)
                hidden << shown(each);
        }
    }
    if (targets.isEmpty() && hidden.isEmpty())
        return;
    QString text = Format(
        "The journal '%s' was deleted, because the record of its export is gone. What it names was "
        "left as it is.",
        JoinPath(runs.Path(), name));
    if (!targets.isEmpty()) {
        text += Format(
            " The export was cut short as it changed the files %s: each may be as the export left it, or "
            "as it was before.",
            targets.join(", "));
    }
    if (!hidden.isEmpty()) {
        text += Format(done ? " The hidden files %s are copies of what the files held before."
                            : " The hidden files %s hold the rest: new files, or copies of the earlier ones.",
                       hidden.join(", "));
        text += " Delete them once you have checked the files.";
    }
    warnings << text;
}

}  // namespace hidden_files::recovery
