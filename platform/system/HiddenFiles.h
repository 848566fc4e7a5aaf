#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <sys/types.h>

class TOpenFolder;

// What the commit of files and the recovery of ended runs share: the names of hidden files, the run that this process
// is and its record, how a file is known again, and how a journal spells a name. Only the two of them, the output file
// and the writer of BLOB files, for the folders that it makes, use it.
//
// A run keeps its memory in the folder "runs" of the state folder (StateFolder.h), never beside its files:
//   RUN.run           its record, which the run holds locked (flock) while it lives: "trallex run 2", then a line for
//                     each hidden file that it makes, "file FOLDER PLACE NAME IDENTITY", written before the file has
//                     its name, or, where the file system has no files without a name, "file FOLDER PLACE NAME"
//                     before it is made and then that line; and for each folder of its own, "folder FOLDER PLACE
//                     NAME" before it is made and then "folder FOLDER PLACE NAME IDENTITY INNER", INNER being the
//                     names that the run's programs use in it, apart by commas, or "*" for a folder through which it
//                     moves what it acts on (AsideFolder.h); for each folder that it makes on the way to its files,
//                     "made-folder FOLDER PLACE NAME" before it is made and then with its IDENTITY, made under a
//                     hidden name first (MakeFolderToFill), which goes only while it is empty, and in which nothing is
//                     looked for once it is gone and missing; and "gone FOLDER PLACE NAME" once such a file or folder
//                     has left its name as the run meant it to, so that the next run need not reach that folder for
//                     it, which the recovery also writes for a folder made on the way before it removes it; "journal
//                     STEM" once a journal of its own is in place, and "journal STEM gone" before it is deleted, so
//                     that a journal that somebody deleted is missed; and "ended" where the run ended with something
//                     left. A last line that a kill cut off was written before anything that it names. A record
//                     without a "gone" line that could not be written names a file or folder that has gone, which
//                     the next run finds so.
//   RUN.new           the record before it is locked and has its name, so that no recovery takes it for a dead run's
//   RUN-ID.journal    a commit under way (FileCommit.h)
//   RUN-ID.done       a commit whose files are all in place, of which the copies of the files from before are to go
//   RUN-ID.tmp        a journal being written
// Folders are absolute names as they were opened, each followed by its identity (PLACE), so that a folder that was
// renamed away or swapped for another is known as not the one; names, folders and lists are percent-encoded.
namespace hidden_files {

inline const QString kPrefix = ".trallex-";
constexpr qsizetype kIdLength = 13;  // a 64-bit number in base 36
constexpr std::string_view kHeader = "trallex commit 5";
constexpr std::string_view kRunHeader = "trallex run 2";
inline const QByteArray kMadeFolder = "made-folder";
inline const QString kRecordExt = ".run";
inline const QString kNewRecordExt = ".new";
inline const QString kJournalExt = ".journal";
inline const QString kDoneExt = ".done";
inline const QString kWritingExt = ".tmp";
// The extensions under which journals and notes of earlier versions lay beside the files.
inline const QString kEarlierExts[] = {".journal", ".folders"};

QByteArray Native(const QString& name);
inline QByteArrayView View(std::string_view text) {
    return {text.data(), qsizetype(text.size())};
}
QString RandomId();
// The run is the process; a child made by fork is a run of its own.
QString ThisRunId();
// The run that made a hidden file; empty for any other name.
QString RunOf(const QString& name);

// Names a file of the state folder as one.
[[noreturn]] void FailToWrite(const QString& fileName, int code);
// Raises where the fault injector of the output file makes this step fail.
void CheckStep(const QString& fileName);
// What the fault injector of the files of the folder of runs answers for the next write, rename or deletion of one of
// them (SetRecordFaultInjector): 0, or the errno with which it fails.
int RecordFault();

// A name as a journal or a record holds it, as one word.
QByteArray Encode(const QString& name);
QString Decode(const QByteArray& text);
// Calls onEntry with the name of each entry of the open folder but "." and "..", through a listing of its own, so that
// the descriptor's position stays where it was. Returns whether it could be read to its end, errno saying why not; the
// entries before a failure have been given then.
bool ListFolder(int folder, const std::function<void(const char* entry)>& onEntry);
// As ListFolder, with the inode number that the listing gives each entry.
bool ListFolder(int folder, const std::function<void(const char* entry, ino_t inode)>& onEntry);

// A folder as a journal or a record holds it: its name and its identity, as two words. Raises EFileError where the
// folder cannot be identified.
QByteArray FolderWords(const TOpenFolder& folder);

// What the file system gives no other file while this one lives, nor after it: its device, its inode number, and its
// file handle, which holds the inode's generation; where the file system gives no handle, or none that holds
// (HandlesHold), its birth time.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    QByteArray Proof;  // "h" and the handle, "b" and the birth time, or "-"

    // Nullopt and errno where the file cannot be identified; ENOENT where there is none. A handle or a birth time that
    // the file system gives but that cannot be read now fails: the file is not another for it.
    static std::optional<TFileIdentity> Of(int descriptor);
    // Of the file or link of that name in the folder, without following a link, as Of.
    static std::optional<TFileIdentity> At(int folder, const QByteArray& name);
    // Nullopt for anything that this program does not write.
    static std::optional<TFileIdentity> Parse(QByteArrayView text);
    QByteArray Text() const;
    // An inode number alone, which the file system gives the next file at once, knows no file once this one may have
    // gone: only a run that holds the file can go by it.
    bool Proven() const { return Proof != "-"; }

    bool operator==(const TFileIdentity&) const = default;
};

// Whether the handles of the file system of the file or folder are the same for a file whatever name leads to it, for
// as long as it lives. Those of a FUSE file system are node numbers that its program hands out, which it may hand out
// anew for another name of the file, or once the system has let go of the file, as bindfs does; its inode numbers may
// change so too.
bool HandlesHold(int descriptor);

// The folder of the records and journals of runs. Raises EFileError where the state folder cannot be used.
std::shared_ptr<const TOpenFolder> RunsFolder();
// Makes the record of this run where it has none yet, so that what follows is known to be of a live run.
void EnsureRecord();
// The record of this run, as a warning of something that it keeps for the next run names it.
QString RecordName();
// Before the file has its name; descriptor is the file's.
void NoteMadeFile(const TOpenFolder& folder, const QByteArray& name, int descriptor);
// What NoteMadeFile took of the hidden file of that name from its descriptor, while it has not gone; nullopt for any
// other.
std::optional<TFileIdentity> MadeIdentity(const TOpenFolder& folder, const QByteArray& name);
// Makes a hidden file of the run under that name, readable and writable, noted in the record before it has the name:
// a kill at any point leaves either no such file or one that the record names. Where the state folder cannot be used,
// the file is not recorded. Returns its descriptor, or -1 and errno.
int MakeHiddenFile(const TOpenFolder& folder, const QByteArray& name, mode_t mode);
// Before the folder is made, and then once it is, with the names that are to be used in it.
void NoteFolderToMake(const TOpenFolder& folder, const QByteArray& name);
void NoteMadeFolder(const TOpenFolder& folder, const QByteArray& name, int descriptor, const QList<QByteArray>& inner);
// Before a folder on the way to files of the run is made, returning what NoteGone takes for it once it holds files
// in place or has gone; and then once it is made (kMadeFolder).
QByteArray NoteFolderToFill(const TOpenFolder& folder, const QByteArray& name);
void NoteFilledFolder(const TOpenFolder& folder, const QByteArray& name, const TFileIdentity& identity);
// Makes such a folder, after NoteFolderToFill, as mkdirat does: under a hidden name of the run first, so that the
// record has its identity before it has its name, and a kill leaves no folder of the run's that the record does not
// identify. Raises EFileError where the record cannot take it.
int MakeFolderToFill(const TOpenFolder& folder, const QByteArray& name);
void NoteGone(const QByteArray& entry) noexcept;
// Once a hidden file or folder of the run has gone from that name, put in place or deleted. Where that cannot be
// noted, the next run looks for it, and the run says so as it ends (EndRun).
void NoteGone(const TOpenFolder& folder, const QByteArray& name) noexcept;
// Once the journal of that stem is in place, before anything that it names changes; and before it is deleted, which
// it must not be where this returns false: the record would name a journal that is missing.
void NoteJournal(const QString& stem);
bool NoteJournalGone(const QString& stem) noexcept;
// A warning for TakeCommitWarnings, of a hidden file or folder that was left.
void AddCommitWarning(const QString& warning);

}  // namespace hidden_files
