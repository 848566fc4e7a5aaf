#include "platform/system/PrivateFolder.h"

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

// Named in the run's record before it is made, and with its identity and the names of the files in it once it is, so
// that after a kill the next run deletes it and those files, and nothing else under its name.
std::shared_ptr<const TOpenFolder> MakeOwn(const TOpenFolder& folder, const QByteArray& ownName,
                                           const QList<QByteArray>& inner) {
    hidden_files::NoteFolderToMake(folder, ownName);
    std::shared_ptr<const TOpenFolder> own = folder.MakePrivate(QFile::decodeName(ownName));
    hidden_files::NoteMadeFolder(folder, ownName, own->Descriptor(), inner);
    return own;
}

QList<QByteArray> NamesIn(const QByteArray& name, const QStringList& suffixes) {
    QList<QByteArray> names{name};
    for (const QString& suffix : suffixes)
        names << name + QFile::encodeName(suffix);
    return names;
}

}  // namespace

TPrivateFolder::TPrivateFolder(const QString& fileName, QStringList suffixes)
    : fileName_(fileName),
      name_(QFile::encodeName(ExtractFileName(fileName))),
      suffixes_(std::move(suffixes)),
      folder_(TOpenFolder::Open(ExtractFilePath(fileName))),
      ownName_(QFile::encodeName(ExtractFileName(HiddenNameBeside(fileName)))),
      own_(MakeOwn(*folder_, ownName_, NamesIn(name_, suffixes_))) {}

TPrivateFolder::~TPrivateFolder() {
    int code = 0;
    const auto remove = [&](int folder, const QByteArray& name, int flags) {
        if (unlinkat(folder, name, flags) != 0 && errno != ENOENT && code == 0)
            code = errno;
    };
    remove(own_->Descriptor(), name_, 0);
    for (const QString& suffix : suffixes_)
        remove(own_->Descriptor(), name_ + QFile::encodeName(suffix), 0);
    // Others who can write the target's folder may have put another folder under the name meanwhile.
    const std::optional<hidden_files::TFileIdentity> identity = hidden_files::TFileIdentity::Of(own_->Descriptor());
    hidden_files::TAside aside(hidden_files::AddCommitWarning);
    const hidden_files::TStep step =
        identity ? aside.Act(*folder_, ownName_, *identity, {}, AT_REMOVEDIR) : hidden_files::TStep::Another;
    if (step == hidden_files::TStep::Done)
        hidden_files::NoteGone(*folder_, ownName_);
    if (step != hidden_files::TStep::Failed)
        return;
    // What a file in it that could not be deleted says is more to the point than that the folder is not empty.
    if (code == 0)
        code = errno;
    // Its record stays, so that the next run into the folder deletes it.
    hidden_files::AddCommitWarning(
        Format("The hidden folder '%s', in which '%s' was written, was left, because it cannot "
               "be deleted. %s",
               JoinPath(folder_->Path(), QFile::decodeName(ownName_)), fileName_, SysErrorMessage(code)));
}

int TPrivateFolder::Descriptor() const {
    return own_->Descriptor();
}

QString TPrivateFolder::FileName(const QString& folderName, const QString& suffix) const {
    return JoinPath(folderName, QFile::decodeName(name_) + suffix);
}

bool TPrivateFolder::Commit() const {
    const int file = openat(own_->Descriptor(), name_, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    const bool written = file >= 0 && fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                         status.st_uid == geteuid() && status.st_nlink == 1 && status.st_size > 0;
    // A file that replaces another is no more widely readable than that was.
    struct stat earlier {};
    if (written && fstatat(folder_->Descriptor(), name_, &earlier, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(earlier.st_mode))
        fchmod(file, status.st_mode & earlier.st_mode & 0666);
    if (file >= 0)
        close(file);
    if (!written)
        return false;
    if (renameat(own_->Descriptor(), name_, folder_->Descriptor(), name_) != 0)
        throw EFileError(Format("Cannot write the file '%s'. %s", fileName_, SysErrorMessage(errno)));
    return true;
}

bool TPrivateFolder::CommitCopy(const QString& suffix, const QString& target) const {
    const int file =
        openat(own_->Descriptor(), name_ + QFile::encodeName(suffix), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    const auto closeFile = qScopeGuard([file] { close(file); });
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() || status.st_nlink != 1)
        return false;
    TOutputFile copy(target);
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t count = read(file, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw EFileError(Format("Cannot write the file '%s'. %s", target, SysErrorMessage(errno)));
        if (count == 0)
            break;
        copy.Write(std::string_view(buffer.data(), static_cast<size_t>(count)));
    }
    copy.Close();
    copy.Commit();
    return true;
}
