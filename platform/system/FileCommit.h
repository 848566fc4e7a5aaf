#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QStringList>

#include "platform/system/OutputFile.h"

// How the files of one commit take the places of their targets together, also when the program is killed on the way.
// Before the first target changes, a journal in the run's folder of the user's state folder (HiddenFiles.h) records
// what to undo, with the identity of every file that the commit may put back or delete; the next run of this user
// undoes a commit whose run has ended with its journal still there. Every hidden file of a run is named in its record
// before it has its name, and the run holds its record locked while it lives, so that no other run touches its files.
// Nothing in a shared folder is ever read as a journal or a record: there, a run renames, puts back or deletes only a
// file whose identity it recorded, through the folder as it was opened.

// What bears the name in the folder now; nullopt and errno where that cannot be read.
std::optional<TBearer> BearerOf(int folder, const QByteArray& name);

// As an export begins, before it puts right what ended runs left. From then on, where others can rename in a folder, a
// file that has changed since (a rename changes it too) is not taken for the one from before under a target's name,
// unless the export itself put it there (NotePlaced): one that another user swapped in and left there all the while
// would else look like it.
void NoteExportBegins();
void NotePlaced(uint64_t device, uint64_t inode);

// A name that no other file of this or another run has, in the folder of fileName.
QString HiddenNameBeside(const QString& fileName);

// Raises EFileError when the name is one that hidden files of a run bear: a file of that name would be taken for one
// that a killed run left, and deleted.
void RefuseHiddenName(const QString& fileName);

// Puts the files in place, or raises and leaves every target as it was. beforeChange, when given, is called for each
// file just before its target changes, in the order of forEachFile; when it raises, the commit is undone. Every step
// goes through the open folder of its file, or, for a file that has none, of a folder that the commit opens once. A
// journal needs the state folder: where that cannot be used, a commit of more than one file fails before it changes
// anything. A copy of an earlier target that cannot be deleted once the files are in place is left, and told of in
// TakeCommitWarnings.
void CommitFiles(const std::function<void(const TPendingFileHandler&)>& forEachFile,
                 const TPendingFileHandler& beforeChange = {});

// The warnings of the commits that this thread made since it last asked, each naming a file that was left, and of the
// folders of the run's own that it could not delete.
QStringList TakeCommitWarnings();

// Once a run's work has ended: its record goes where nothing that it names is left, and else is marked as of a run
// that ended, for the next run to say so. Returns a warning naming the record where it stays behind what the run did,
// which the next run puts right, or cannot be deleted.
QStringList EndRun();

// Undoes the commits that this user's ended runs left unfinished, finishes those that they left whole, and deletes
// the other hidden files that they made, each only where it is still the file that the run recorded, and the empty
// folders that they made on the way to their files; journals whose record is gone go too, once a warning has named
// the files that they name that are still there. Holds the lock of one ended run at a time. Returns a warning for what
// cannot be put right, which stays for the next run, naming the record that ends it where the user must see to it,
// and for each journal or list of folders of an earlier version of this user's in the given folders, which is left
// alone. Raises EFileError where the state folder cannot be used.
QStringList RecoverFolders(const QStringList& folders);

// What the fault injector of TOutputFile answers for the next step of a commit: 0, or the errno with which it fails.
int InjectedFault();

// For tests: asked before each file handle and each birth time is read; an answer other than 0 is the errno with which
// that fails. EOPNOTSUPP makes a file system that gives neither, and ESTALE before a handle one whose handles do not
// hold (HiddenFiles.h). Set it only while no file is being written.
void SetIdentityFaultInjector(std::function<int()> injector);
// For tests: asked before each write, rename and deletion of a record or a journal, by this run and by the recovery of
// others; an answer other than 0 is the errno with which that fails. Set it only while no file is being written.
void SetRecordFaultInjector(std::function<int()> injector);
