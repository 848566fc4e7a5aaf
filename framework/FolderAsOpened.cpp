#include "framework/FolderAsOpened.h"

#include <cerrno>

#include <QFile>

#include <sys/stat.h>

#include "platform/system/FileError.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

QString NameAsOpened(const TOpenFolder& folder, const QString& fileName) {
    return JoinPath(folder.Path(), ExtractFileName(fileName));
}

namespace {

// Begins with no '/', so that it is never the canonical name of a file.
QString KeyOf(const struct stat& folder, const QString& fileName) {
    return QString::number(folder.st_dev) + u':' + QString::number(folder.st_ino) + u'/' + ExtractFileName(fileName);
}

}  // namespace

QString FileKey(const TOpenFolder& folder, const QString& fileName) {
    struct stat status {};
    if (fstat(folder.Descriptor(), &status) != 0)
        throw EFileError(Format("Cannot open the folder '%s'. %s", folder.Path(), SysErrorMessage(errno)));
    return KeyOf(status, fileName);
}

QString FileKey(const QString& fileName) {
    struct stat status {};
    // Only read, so that a link on the way may be followed.
    if (stat(QFile::encodeName(ExtractFilePath(fileName) + u'.').constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return KeyOf(status, fileName);
    return CanonicalFileName(fileName);
}

void ReadOpenFolder(const TOpenFolder& folder, const std::function<void(const QString& name)>& onName) {
    ReadFolderAt(folder.Descriptor(), folder.Path(), onName);
}

bool IsFileIn(const TOpenFolder& folder, const QString& fileName) {
    struct stat status {};
    return fstatat(folder.Descriptor(), QFile::encodeName(ExtractFileName(fileName)).constData(), &status, 0) == 0 &&
           S_ISREG(status.st_mode);
}

void CheckStillInPlace(const TOpenFolder& folder) {
    // A link that was put on the way since leads elsewhere, which is what is looked for; stat only reads.
    struct stat opened {};
    struct stat found {};
    if (folder.Path().isEmpty() || fstat(folder.Descriptor(), &opened) != 0)
        return;
    if (stat(QFile::encodeName(folder.Path()).constData(), &found) == 0 && found.st_dev == opened.st_dev &&
        found.st_ino == opened.st_ino)
        return;
    throw EFileError(
        Format("The folder '%s' was moved or replaced while the export wrote into it, so its files were "
               "left as they were.",
               folder.Path()));
}
