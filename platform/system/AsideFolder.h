#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/system/HiddenFiles.h"

class TOpenFolder;

namespace hidden_files {

// What became of the entry that the step was to act on.
enum class TStep {
    Done,
    Missing,  // nothing is under its name
    Another,  // what is under its name is not the file identified, and stays
    Taken,    // what is under the name that it was to take is not the file that it may replace; both stay
    Failed,   // errno says why; the entry stays under its name
};

// The one step through which the commit and the recovery delete an entry of a folder, move it on to another name there
// or put it back under a name: only while it is the very file identified. Where no other user can rename in the folder,
// the name is checked and the entry deleted or renamed by it. Where one can, the name may hold another file from one
// moment to the next, so the entry is first moved into a folder of the run's own there, which only this user can
// enter and which the step holds by its descriptor; it is checked there, and then deleted, or moved on from there, or
// else put back under its name without replacing anything, and named in a warning where another file has taken that
// name meanwhile. Such a folder is recorded as the dump utility's is (HiddenFiles.h), with "*" for the names in it:
// whatever a kill leaves in it goes back under its name with the next run (PutBackAside).
class TAside {
public:
    explicit TAside(std::function<void(const QString& warning)> warn);
    // Deletes the folders that it made.
    ~TAside();
    TAside(const TAside&) = delete;
    TAside& operator=(const TAside&) = delete;

    // With to empty, deletes the entry, flags being those of unlinkat; else renames it to to in the folder, and
    // deletes it where to was another name of the same file. Where only this user can rename in the folder, that
    // replaces whatever is there. Where others can rename, it replaces only replaces, the earlier file whose copy the
    // run kept, or else nothing: the entry is exchanged with what bears the name, and where what came back is another
    // file, exchanged back and put back under its own name (Taken). Where the file system can exchange nothing, the
    // rename replaces whatever is there. Where the entry is not under its name, it is acted on under the name where it
    // is found (FindEntry), with a warning that names both.
    TStep Act(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity,
              const QByteArray& to = {}, int flags = 0, const std::optional<TFileIdentity>& replaces = std::nullopt);

    // The run's folder of its own in that folder, made where it has none yet. Raises EFileError, naming why, where
    // none can be made: an object fails so before its first hidden file in a folder where others can rename.
    const TOpenFolder& Prepare(const TOpenFolder& folder);

private:
    struct TOwn {
        std::unique_ptr<TOpenFolder> Folder;  // a descriptor of its own of the folder that holds it
        QByteArray Name;
        std::shared_ptr<const TOpenFolder> Own;
    };

    TStep ActAt(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity, const QByteArray& to,
                int flags, const std::optional<TFileIdentity>& replaces);
    bool PutBack(const TOpenFolder& folder, const TOpenFolder& own, const QByteArray& name);

    std::function<void(const QString&)> warn_;
    std::map<std::pair<dev_t, ino_t>, TOwn> made_;
};

// The name under which the entry of that identity lies in the folder: its own name, or, where others can rename there
// and the identity is proven, another to which one of them has moved it; nullopt where it is under none, errno being 0,
// or where that cannot be told, as where the folder cannot be read, errno saying why. A file is looked for only under
// the names of hidden files and folders, since under any other the run may have put it in place itself; a folder of
// the run's, which never takes a place, under any name (anyName).
std::optional<QByteArray> FindEntry(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity,
                                    bool anyName = false);

// A folder of the run's own under that name in folder, which only this user can enter, named in the record before it
// is made and then with its identity and the names that are to be used in it (HiddenFiles.h); one that cannot be made
// so is gone again, and noted so, before this raises EFileError; where one made stays in the record's care, warn says
// so.
std::shared_ptr<const TOpenFolder> MakeOwnFolder(const TOpenFolder& folder, const QByteArray& name,
                                                 const QList<QByteArray>& inner,
                                                 const std::function<void(const QString&)>& warn);

// Deletes a hidden file that the run made and gives up, through the step, and notes it as gone; one that another file
// has taken the place of under its name stays in the record, for the next run to look for.
void DeleteMadeFile(TAside& aside, const TOpenFolder& folder, const QByteArray& name) noexcept;

// The names that a record gives the entries of such a folder.
inline const QByteArray kAnyName = "*";

// Puts back under its name in folder each entry that a killed run left in its folder own there. Returns a warning for
// each one whose name another file has taken meanwhile, which stays where it is.
QStringList PutBackAside(const TOpenFolder& folder, const TOpenFolder& own);

}  // namespace hidden_files
