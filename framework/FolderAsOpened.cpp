#include "framework/FolderAsOpened.h"

#include <cerrno>
#include <string_view>

#include <QFile>
#include <QScopeGuard>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

QString NameAsOpened(const TOpenFolder& folder, const QString& fileName) {
    return JoinPath(folder.Path(), ExtractFileName(fileName));
}

void ReadOpenFolder(const TOpenFolder& folder, const std::function<void(const QString& name)>& onName) {
    const auto fail = [&](int code) {
        throw EFileError(Format("Cannot read the folder '%s'. %s", folder.Path(), SysErrorMessage(code)));
    };
    const int listed = openat(folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listed < 0 ? nullptr : fdopendir(listed);
    if (!entries) {
        const int code = errno;
        if (listed >= 0)
            close(listed);
        fail(code);
    }
    const auto close = qScopeGuard([entries] { closedir(entries); });
    for (;;) {
        errno = 0;
        const dirent* const entry = readdir(entries);
        if (!entry)
            break;
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            onName(QFile::decodeName(entry->d_name));
    }
    if (errno != 0)
        fail(errno);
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
