/*
 * Takes file names apart and puts them together as text, and wraps the system's calls on files,
 * folders and programs. What fails while a folder is made or listed, or a file read, is raised as
 * EFileError with a reason, whereas TryDeleteFile returns the reason. ReadFolder and ReadFolderAt
 * each open a listing in their own way and hand it to ReadEntries, which closes it.
 */
#include "platform/system/SystemFunx.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/system/FileError.h"
#include "platform/system/StringFunx.h"

QString ExtractFilePath(const QString& fileName) {
    // Without a slash lastIndexOf gives -1, so the path is empty and ExtractFileName returns the
    // whole name.
    return fileName.left(fileName.lastIndexOf(u'/') + 1);
}

QString ExtractFileName(const QString& fileName) {
    return fileName.mid(fileName.lastIndexOf(u'/') + 1);
}

QString ExtractFileExt(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A full stop in a folder's name does not count: in "a.b/c" the dot is at 1 and the slash at
    // 3, so there is no extension. A name such as ".profile" is all extension.
    return dot > fileName.lastIndexOf(u'/') ? fileName.mid(dot) : QString();
}

QString ChangeFileExt(const QString& fileName, const QString& ext) {
    return fileName.chopped(ExtractFileExt(fileName).size()) + ext;
}

QString IncludeTrailingPathDelimiter(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString JoinPath(const QString& folder, const QString& name, const QString& ext) {
    // An empty folder gets no slash, which would turn a relative name into one at the root.
    return (folder.isEmpty() ? folder : IncludeTrailingPathDelimiter(folder)) + name + ext;
}

QString ReplacePathDelimiters(const QString& text) {
    QString result;
    for (const QChar c : text) {
        if (c != u'/' && c != u':' && c != u'\\')
            result += c;
        else if (!result.isEmpty() && !result.endsWith(u' '))
            result += u' ';
    }
    return result;
}

QString MakePathComponent(const QString& name) {
    QString result = ReplacePathDelimiters(name);
    std::replace_if(
        result.begin(), result.end(), [](QChar c) { return c.unicode() < 32; }, u'_');
    // This holds for an empty name too, with 0 of 0, which becomes "_"; ".." becomes "__".
    if (result.count(u'.') == result.size())
        return QString(std::max<qsizetype>(result.size(), 1), u'_');
    return result;
}

QString CanonicalFileName(const QString& fileName) {
    std::error_code ignored;
    // The name is made absolute first, since weakly_canonical resolves links just in the part that
    // exists and may leave a relative name relative. With the error code neither call raises for a
    // fault of the file system.
    const auto path = std::filesystem::absolute(QFile::encodeName(fileName).toStdString(), ignored);
    return QFile::decodeName(std::filesystem::weakly_canonical(path, ignored).c_str());
}

bool SameFileName(QStringView a, QStringView b) {
    return a == b;
}

void ForceDirectories(const QString& folder) {
    if (folder.isEmpty())
        return;
    std::error_code error;
    // A folder that is there already sets no error.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        throw EFileError(Format("Cannot create the folder '%s'. %s", folder, SysErrorMessage(error.value())));
}

QByteArray ReadWholeFile(const QString& fileName) {
    QFile file(fileName);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // readAll returns what it got before a fault, so the error is asked for afterwards; without
    // that, a broken read would pass for a short or empty file.
    if (file.isOpen() && file.error() == QFile::NoError)
        return content;
    // The toolkit's own text for a folder is in lower case and without a full stop, unlike the system's.
    const QString cause = QFileInfo(fileName).isDir() ? "It is a folder." : file.errorString();
    throw EFileError(Format("Cannot open the file '%s'. %s%s", fileName, cause, cause.endsWith(u'.') ? "" : "."));
}

QString TryDeleteFile(const QString& fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    // Below a name that is no folder no file can be.
    return unlink(name) == 0 || errno == ENOENT || errno == ENOTDIR ? QString() : SysErrorMessage(errno);
}

namespace {

// Every name of the listing but "." and "..", which it closes.
void ReadEntries(DIR* entries, const QString& shown, const std::function<void(const QString& name)>& onName) {
    // The guard closes the listing also when onName raises.
    const auto close = qScopeGuard([entries] { closedir(entries); });
    for (;;) {
        // readdir returns null both at the end and on a failure, and errno alone tells them apart.
        // It is cleared before each call because onName may have left a value in it.
        errno = 0;
        const dirent* const entry = readdir(entries);
        if (!entry)
            break;
        const std::string_view entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            onName(QFile::decodeName(entry->d_name));
    }
    if (errno != 0)
        throw EFileError(Format("Cannot read the folder '%s'. %s", shown, SysErrorMessage(errno)));
}

}  // namespace

void ReadFolder(const QString& folder, const std::function<void(const QString& name)>& onName) {
    const QString name = folder.isEmpty() ? QString(u'.') : folder;
    DIR* const entries = opendir(QFile::encodeName(name));
    if (!entries) {
        // The name of a file gives ENOTDIR and so counts as no folder.
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        throw EFileError(Format("Cannot read the folder '%s'. %s", name, SysErrorMessage(errno)));
    }
    ReadEntries(entries, name, onName);
}

void ReadFolderAt(int descriptor, const QString& shown, const std::function<void(const QString& name)>& onName) {
    // A listing of its own, so that the descriptor's position stays where it was.
    const int listed = openat(descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* const entries = listed < 0 ? nullptr : fdopendir(listed);
    if (!entries) {
        // The code is kept first because close may change errno. fdopendir takes the descriptor
        // over when it succeeds, and closedir then closes it; after a failure it is still open and
        // has to be closed here.
        const int code = errno;
        if (listed >= 0)
            close(listed);
        throw EFileError(Format("Cannot read the folder '%s'. %s", shown, SysErrorMessage(code)));
    }
    ReadEntries(entries, shown, onName);
}

QString GetAppFolder() {
    // applicationDirPath needs the application object; before there is one, the current folder
    // stands in.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return IncludeTrailingPathDelimiter(folder.isEmpty() ? QDir::currentPath() : folder);
}

QString GetPersonalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString GetDesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString GetQuickLaunchFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

QString GetConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void ShellOpen(const QString& target) {
    // An absolute name cannot be taken for an option or an address.
    const QFileInfo file(target);
    // The target goes as one argument without a shell, so blanks and quotation marks in it need no
    // escaping.
    QProcess::startDetached("xdg-open", {file.exists() ? file.absoluteFilePath() : target});
}

void StartDetached(const QString& program, const QStringList& arguments) {
    // An object is used rather than the static call because the message needs its errorString.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!process.startDetached())
        throw Exception(Format("Cannot start '%s'. %s", program, process.errorString()));
}
