#include "platform/system/PrivateFolder.h"

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/Descriptor.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

namespace {

QList<QByteArray> NamesIn(const QByteArray& name, const QStringList& suffixes) {
    QList<QByteArray> names{name};
    for (const QString& suffix : suffixes)
        names << name + QFile::encodeName(suffix);
    return names;
}

// A further file that the program wrote is read for a copy, and the run names what it was for.
[[noreturn]] void FailToRead(const QString& target, int code) {
    throw EFileError(Format("Cannot read the file that was written for '%s'. %s.", target, SysErrorMessage(code)));
}

using TFailure = void (*)(const QString& target, int code);

// What the program left under that name, or -1 where it left nothing that could be a file of its own. Raises, through
// fail, naming the target where it cannot be told.
int Opened(const TOpenFolder& own, const QByteArray& name, const QString& target, TFailure fail) {
    const int fault = InjectedFault();
    const int file = fault != 0 ? (errno = fault, -1)
                                : openat(own.Descriptor(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Nothing, a link, or a socket.
    if (file < 0 && errno != ENOENT && errno != ELOOP && errno != ENXIO)
        fail(target, errno);
    return file;
}

// Whether it is a regular file of this user with no other name, and with content where that is asked for.
bool IsWritten(int file, const QString& target, bool withContent, TFailure fail) {
    struct stat status {};
    if (fstat(file, &status) != 0)
        fail(target, errno);
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1 &&
           (!withContent || status.st_size > 0);
}

// As the output file refuses a target that no file can replace, in its words.
void RefuseOtherThanFile(const TOpenFolder& folder, const QString& fileName) {
    struct stat existing {};
    if (fstatat(folder.Descriptor(), QFile::encodeName(ExtractFileName(fileName)), &existing, AT_SYMLINK_NOFOLLOW) !=
        0) {
        if (errno == ENOENT)
            return;
        throw EFileError(Format("Cannot create the file '%s'. %s", fileName, SysErrorMessage(errno)));
    }
    if (S_ISREG(existing.st_mode) || S_ISLNK(existing.st_mode))
        return;
    throw EFileError(Format("Cannot create the file '%s'. %s", fileName,
                            S_ISDIR(existing.st_mode) ? "It is a folder." : "It is not a regular file."));
}

// What bears the target's name, where others can rename in its folder.
std::optional<TBearer> FoundAt(const TOpenFolder& folder, const QByteArray& name, const QString& fileName) {
    if (!folder.OthersCanRename())
        return std::nullopt;
    std::optional<TBearer> found = BearerOf(folder.Descriptor(), name);
    if (!found)
        hidden_files::FailToWrite(fileName, errno);
    return found;
}

}  // namespace

TPrivateFolder::TPrivateFolder(const QString& fileName, QStringList suffixes)
    : fileName_(fileName),
      name_(QFile::encodeName(ExtractFileName(fileName))),
      suffixes_(std::move(suffixes)),
      folder_(TOpenFolder::Open(ExtractFilePath(fileName))),
      found_(FoundAt(*folder_, name_, fileName)),
      ownName_(QFile::encodeName(ExtractFileName(HiddenNameBeside(fileName)))),
      // After a kill the next run deletes it and the files of those names in it, and nothing else under its name.
      own_(hidden_files::MakeOwnFolder(*folder_, ownName_, NamesIn(name_, suffixes_), hidden_files::AddCommitWarning)) {
}

TPrivateFolder::~TPrivateFolder() {
    hidden_files::TAside aside(hidden_files::AddCommitWarning);
    if (taken_)
        hidden_files::DeleteMadeFile(aside, *folder_, QFile::encodeName(ExtractFileName(taken_->PendingName)));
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
    const hidden_files::TStep step =
        identity ? aside.Act(*folder_, ownName_, *identity, {}, AT_REMOVEDIR) : hidden_files::TStep::Failed;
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

void TPrivateFolder::RefuseTarget(const QString& fileName) {
    RefuseHiddenName(fileName);
    if (const std::shared_ptr<const TOpenFolder> folder = TOpenFolder::Open(ExtractFilePath(fileName), false))
        RefuseOtherThanFile(*folder, fileName);
}

bool TPrivateFolder::Take() {
    const TDescriptor file(Opened(*own_, name_, fileName_, hidden_files::FailToWrite));
    if (file.Get() < 0 || !IsWritten(file.Get(), fileName_, true, hidden_files::FailToWrite))
        return false;
    RefuseOtherThanFile(*folder_, fileName_);
    // A file that replaces another is no more widely readable than that was.
    struct stat status {};
    struct stat earlier {};
    if (fstat(file.Get(), &status) == 0 && fstatat(folder_->Descriptor(), name_, &earlier, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(earlier.st_mode))
        fchmod(file.Get(), status.st_mode & earlier.st_mode & 0666);
    // Named in the run's record before it has the name, as every hidden file of a run is.
    const QString pending = HiddenNameBeside(fileName_);
    const QByteArray hidden = QFile::encodeName(ExtractFileName(pending));
    hidden_files::NoteMadeFile(*folder_, hidden, file.Get());
    if (renameat2(own_->Descriptor(), name_, folder_->Descriptor(), hidden, RENAME_NOREPLACE) == 0) {
        taken_ = TPendingFile{fileName_, pending, folder_, found_};
        return true;
    }
    if (errno != EINVAL) {
        const int code = errno;
        hidden_files::NoteGone(*folder_, hidden);
        hidden_files::FailToWrite(fileName_, code);
    }
    // Where the file system cannot be asked to leave a name alone, the run first takes it with an empty file.
    const int placeholder = hidden_files::MakeHiddenFile(*folder_, hidden, 0600);
    if (placeholder < 0)
        hidden_files::FailToWrite(fileName_, errno);
    close(placeholder);
    taken_ = TPendingFile{fileName_, pending, folder_, found_};
    if (renameat(own_->Descriptor(), name_, folder_->Descriptor(), hidden) != 0)
        hidden_files::FailToWrite(fileName_, errno);
    hidden_files::NoteMadeFile(*folder_, hidden, file.Get());
    return true;
}

bool TPrivateFolder::TakeCopy(const QString& suffix, const QString& target) {
    const TDescriptor file(Opened(*own_, name_ + QFile::encodeName(suffix), target, FailToRead));
    if (file.Get() < 0 || !IsWritten(file.Get(), target, false, FailToRead))
        return false;
    auto copy = std::make_unique<TOutputFile>(target);
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t count = read(file.Get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            FailToRead(target, errno);
        if (count == 0)
            break;
        copy->Write(std::string_view(buffer.data(), static_cast<size_t>(count)));
    }
    copy->Close();
    copies_.push_back(std::move(copy));
    return true;
}

void TPrivateFolder::CommitTaken(const QStringList& removals, const TPendingFileHandler& beforeChange) {
    TOutputFile::CommitAll(
        [&](const TPendingFileHandler& onFile) {
            if (taken_)
                onFile(*taken_);
            for (const auto& copy : copies_)
                onFile({copy->FileName(), copy->PendingName(), copy->Folder(), copy->Found()});
            for (const QString& removal : removals)
                onFile({removal, {}, {}});
        },
        beforeChange);
    // They bear their targets' names now.
    taken_.reset();
    for (const auto& copy : copies_)
        copy->LeavePending();
    copies_.clear();
}
