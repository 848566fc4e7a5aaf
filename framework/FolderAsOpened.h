#pragma once

#include <functional>

#include <QString>

class TOpenFolder;

// What an object finds in a folder, and the names that its files are known by in the run, come from the folder that it
// opened and writes through, never from its path looked up again: that may name another folder by then.

// The file's name in the folder as that was opened, which is how the run knows the file.
QString NameAsOpened(const TOpenFolder& folder, const QString& fileName);
// The name of every entry of the folder. Raises EFileError where it cannot be read.
void ReadOpenFolder(const TOpenFolder& folder, const std::function<void(const QString& name)>& onName);
// Whether the name in the folder is that of a regular file, or of a link to one.
bool IsFileIn(const TOpenFolder& folder, const QString& fileName);
// Raises EFileError, naming the folder, where another folder or nothing now lies under the path at which it was
// opened: the files put in place through it would not be where the run says they are.
void CheckStillInPlace(const TOpenFolder& folder);
