#include "framework/FolderAsOpened.h"

#include <QFile>

#include <sys/stat.h>

#include "platform/system/FileError.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

QString NameAsOpened(const TOpenFolder& folder, const QString& fileName) {
    return JoinPath(folder.Path(), ExtractFileName(fileName));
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
