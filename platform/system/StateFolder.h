#pragma once

#include <memory>

#include <QString>

class TOpenFolder;

// The folder where the runs of this user keep what they must remember: the record of each run, the journals of its
// commits and the locks by which runs take turns (FileCommit.h, NamedLock.h). It is $XDG_STATE_HOME/Quenmoor, by
// default ~/.local/state/Quenmoor, made with mode 0700 where it is missing.
//
// It is believed only where no other user can put anything into it: it and every folder above it belong to this user
// or root, and neither group nor others can write any of them, except a sticky folder that root owns above it; a group
// may write one only where it is this user's own (its only member is this user, and no other account has it as its
// primary group). An access list counts as the mode does: a user other than this one or root, or a group other than
// this user's own, that it lets write (after its mask) is another who can. A link on the way is followed only where it
// lies in such a folder and belongs to this user or root. A file in it is believed only as a regular file of this
// user's with no other name, which neither group nor others, nor any other that its access list names, can write,
// since root may still have linked or put another user's file there. Nothing of a shared folder is therefore ever read
// as something that a run remembers.
namespace state_folder {

// The folder of that name in the state folder, or for an empty name the state folder itself, opened through descriptors
// without following a link that another user could have put on the way, and made where it is missing. Raises EFileError
// naming the state folder and what is wrong with it where it cannot be trusted or made.
std::shared_ptr<const TOpenFolder> Open(const QString& name);

// The file of that name in a folder of the state folder, opened by the folder's descriptor without following a link,
// as openat does with the flags (made with mode 0600 for O_CREAT). What is believed is the file that the descriptor
// opened, not the name: raises EFileError naming the file and what is wrong with it where that is no file that only
// this user can change. Returns -1 and errno where the system refuses to open it. A file that has no name left once it
// is open, as one that another run of this user has just finished with, is gone: ENOENT, or for O_CREAT made again.
int OpenFile(const TOpenFolder& folder, const QString& name, int flags);
// As OpenFile, for a file that is only looked at; a missing one passes.
void CheckFile(const TOpenFolder& folder, const QString& name);

// Where it is, as the environment names it.
QString Path();
// Whether the file lies in it, by name.
bool Holds(const QString& fileName);
// How a message names a file in it, which the user knows only as part of that folder: "the file '…' in the state
// folder, where …".
QString FileText(const QString& fileName);

}  // namespace state_folder
