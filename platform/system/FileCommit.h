#pragma once

#include <functional>

#include <QString>

#include "platform/system/OutputFile.h"

// How the files of one commit take the places of their targets together, also when the program is killed on the way.
// Before the first target changes, a journal beside them records what to undo; it goes once the last one has changed,
// and the next run into that folder undoes a commit whose journal is still there. Every hidden file carries the name
// of the run that made it, and a run holds the lock of its name while it lives, so that no other run touches its files.
//
// A journal is a text of lines: "trallex commit 1", then for each file its target (relative to the journal's folder,
// possibly in a folder below it), the name of its finished content beside the target or "-" for a target that is to
// go, and the number of that content on its file system, all three percent-encoded and apart by one blank; and last
// "end" and the number of files. What a target held before is kept meanwhile beside it, under the journal's name
// with the file's index and ".old" in place of ".journal".

// A name that no other file of this or another run has, in the folder of fileName.
QString HiddenNameBeside(const QString& fileName);

// Puts the files in place, or raises and leaves every target as it was. The journal goes into the innermost folder
// that holds the given one, when not empty, and every target.
void CommitFiles(const std::function<void(const TPendingFileHandler&)>& forEachFile, const QString& folder = {});

// Undoes the commits that ended runs left unfinished in the folder and removes their other hidden files. Raises
// EFileError for a journal that it cannot follow, which then stays as it is.
void RecoverFolder(const QString& folder);

// What the fault injector of TOutputFile answers for the next step of a commit: 0, or the errno with which it fails.
int InjectedFault();
