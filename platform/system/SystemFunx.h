#pragma once

#include <functional>

#include <QStringList>

// File names. The path of a name keeps its last delimiter, and the extension its full stop.
QString ExtractFilePath(const QString& fileName);
QString ExtractFileName(const QString& fileName);
QString ExtractFileExt(const QString& fileName);
QString ChangeFileExt(const QString& fileName, const QString& ext);
QString IncludeTrailingPathDelimiter(const QString& folder);
QString JoinPath(const QString& folder, const QString& name, const QString& ext = {});
// Each run of "/", ":" and "\" becomes one blank, or none at the start and behind a blank.
QString ReplacePathDelimiters(const QString& text);
// A name from outside as one part of a path, which cannot lead into another folder: never empty, "." or "..".
QString MakePathComponent(const QString& name);
// The same for every spelling of one file's name, whether the file exists or not.
QString CanonicalFileName(const QString& fileName);
// Whether two names, as they are written, name one file: letter case counts on this system.
bool SameFileName(QStringView a, QStringView b);

// These raise EFileError. An empty folder is the current one.
void ForceDirectories(const QString& folder);
QByteArray ReadWholeFile(const QString& fileName);
// The system's reason when the file cannot be deleted; empty when it is gone.
QString TryDeleteFile(const QString& fileName);
// Calls onName for each name in a folder, hidden ones too, in no order; for none where there is no such folder.
void ReadFolder(const QString& folder, const std::function<void(const QString& name)>& onName);
// The same for the folder open under the descriptor, which the message calls shown.
void ReadFolderAt(int descriptor, const QString& shown, const std::function<void(const QString& name)>& onName);

// With a trailing delimiter.
QString GetAppFolder();
// Empty where the desktop has none.
QString GetPersonalFolder();
QString GetDesktopFolder();
QString GetQuickLaunchFolder();  // the desktop's menu of programs
QString GetConfigFolder();

// Has the desktop open a file, a folder or a web address. Failures are not reported.
void ShellOpen(const QString& target);
// Starts a program that lives on by itself; raises when it cannot be started.
void StartDetached(const QString& program, const QStringList& arguments);
