#include "framework/FolderAsOpened.h"

#include <cerrno>
#include <optional>

#include <QFile>

#include <fcntl.h>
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

namespace {

// What lies under the name in the folder, or nullopt where nothing does. A link that leads nowhere, or through a file,
// leads to nothing; what cannot be looked at may be anything, and raises EFileError, naming the file.
std::optional<struct stat> StatusIn(const TOpenFolder& folder, const QString& fileName, int flags) {
    struct stat status {};
    if (fstatat(folder.Descriptor(), QFile::encodeName(ExtractFileName(fileName)).constData(), &status, flags) == 0)
        return status;
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR)
        return std::nullopt;
    throw EFileError(Format("Cannot open the file '%s'. %s.", NameAsOpened(folder, fileName), SysErrorMessage(code)));
}

}  // namespace

bool IsFileIn(const TOpenFolder& folder, const QString& fileName) {
    const std::optional<struct stat> status = StatusIn(folder, fileName, 0);
    return status && S_ISREG(status->st_mode);
}

std::optional<mode_t> EntryIn(const TOpenFolder& folder, const QString& fileName, bool follow) {
    const std::optional<struct stat> status = StatusIn(folder, fileName, follow ? 0 : AT_SYMLINK_NOFOLLOW);
    return status ? std::optional(status->st_mode) : std::nullopt;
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
