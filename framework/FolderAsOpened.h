#pragma once

#include <functional>
#include <optional>

#include <QString>

#include <sys/types.h>

class TOpenFolder;

// What an object finds in a folder, and the names that its files are known by in the run, come from the folder that it
// opened and writes through, never from its path looked up again: that may name another folder by then.

// The file's name under the path that the folder had when it was opened, which is what the names of a template match.
QString NameAsOpened(const TOpenFolder& folder, const QString& fileName);
// How the run knows a file: by the device and inode of its folder as that was opened, and its name there, which stay
// the same for one folder whatever path it has at any moment, and differ for another.
QString FileKey(const TOpenFolder& folder, const QString& fileName);
// The same of the folder that the file's path leads to now, and the canonical name where it leads to none yet.
QString FileKey(const QString& fileName);
// The name of every entry of the folder. Raises EFileError where it cannot be read.
void ReadOpenFolder(const TOpenFolder& folder, const std::function<void(const QString& name)>& onName);
// Whether the name in the folder is that of a regular file, or of a link to one. Raises EFileError, naming the file,
// where that cannot be told.
bool IsFileIn(const TOpenFolder& folder, const QString& fileName);
// The type and mode of what lies under the name in the folder, a link itself unless follow, or nullopt where nothing
// does. Raises EFileError, naming the file, where that cannot be told.
std::optional<mode_t> EntryIn(const TOpenFolder& folder, const QString& fileName, bool follow = false);
// Raises EFileError, naming the folder, where another folder or nothing now lies under the path at which it was
// opened: the files put in place through it would not be where the run says they are.
void CheckStillInPlace(const TOpenFolder& folder);
