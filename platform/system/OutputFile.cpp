#include "platform/system/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AsideFolder.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"
#include "platform/system/WriteBehind.h"

namespace {

constexpr size_t kBufferSize = 256 * 1024;
// What has been written goes on to the disk in steps of this size while the file grows (WriteBehind).
constexpr int64_t kWriteBehindStep = 8 * 1024 * 1024;

std::function<int()> faultInjector;

QByteArray Native(const QString& name) {
    return QFile::encodeName(name);
}

[[noreturn]] void FailToWrite(const QString& fileName, int code) {
    throw EFileError(Format("Cannot write the file '%s'. %s", fileName, SysErrorMessage(code)));
}

// Of the file that a new one is to replace, while that is written. Nothing of it is read, and a file that is no longer
// the one found, or cannot be opened, is left alone.
void DropCachedPagesOf(int folder, const QByteArray& name, const struct stat& found) {
    const int earlier = openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (earlier < 0)
        return;
    struct stat opened {};
    if (fstat(earlier, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == found.st_ino &&
        opened.st_dev == found.st_dev)
        DropCachedPages(earlier);
    close(earlier);
}

// The folders in which the process made a folder of its own once: what the file system shows of one there does not
// change from one file to the next.
std::mutex preparedMutex;
std::set<std::pair<dev_t, ino_t>> prepared;

std::optional<std::pair<dev_t, ino_t>> KeyOf(const TOpenFolder& folder) {
    struct stat status {};
    return fstat(folder.Descriptor(), &status) == 0 ? std::optional(std::pair(status.st_dev, status.st_ino))
                                                    : std::nullopt;
}

bool Prepared(const TOpenFolder& folder) {
    const auto key = KeyOf(folder);
    const std::scoped_lock lock(preparedMutex);
    return key && prepared.contains(*key);
}

void NotePrepared(const TOpenFolder& folder) {
    if (const auto key = KeyOf(folder)) {
        const std::scoped_lock lock(preparedMutex);
        prepared.insert(*key);
    }
}

}  // namespace

int InjectedFault() {
    return faultInjector ? faultInjector() : 0;
}

TOutputFile::TOutputFile(QString fileName, TFileAccess access, std::shared_ptr<const TOpenFolder> folder)
    : fileName_(std::move(fileName)),
      pendingName_(HiddenNameBeside(fileName_)),
      folder_(std::move(folder)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      capacity_(kBufferSize),
      writesBehind_(access != TFileAccess::Scratch) {
    const auto refuse = [this](const QString& reason) {
        throw EFileError(Format("Cannot create the file '%s'. %s", fileName_, reason));
    };
    RefuseHiddenName(fileName_);
    const QByteArray name = Native(ExtractFileName(fileName_));
    if (name.isEmpty())
        refuse("The name is not that of a regular file.");
    if (!folder_)
        folder_ = TOpenFolder::Open(ExtractFilePath(fileName_));
    // A link under the name is replaced, not followed.
    struct stat existing {};
    const bool exists = fstatat(folder_->Descriptor(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // What cannot be looked at may be a folder, or the file from before.
    if (!exists && errno != ENOENT)
        refuse(SysErrorMessage(errno));
    if (exists && S_ISDIR(existing.st_mode))
        refuse("It is a folder.");
    if (folder_->OthersCanRename() && !(found_ = BearerOf(folder_->Descriptor(), name)))
        refuse(SysErrorMessage(errno));
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        refuse("It is not a regular file.");

    // A file that replaces another is no more widely readable than that was.
    const mode_t mode = access != TFileAccess::Default        ? 0600
                        : exists && S_ISREG(existing.st_mode) ? existing.st_mode & 0666
                                                              : 0666;
    // Where others can rename, every step of its commit goes through a folder of the run's own there: one that cannot
    // be made fails the object before it leaves anything.
    if (folder_->OthersCanRename() && !Prepared(*folder_)) {
        try {
            hidden_files::TAside(hidden_files::AddCommitWarning).Prepare(*folder_);
        } catch (const EFileError& error) {
            refuse(error.Message());
        }
        NotePrepared(*folder_);
    }
    descriptor_ = hidden_files::MakeHiddenFile(*folder_, Native(ExtractFileName(pendingName_)), mode);
    if (descriptor_ < 0)
        refuse(SysErrorMessage(errno));
    if (exists && S_ISREG(existing.st_mode) && writesBehind_)
        DropCachedPagesOf(folder_->Descriptor(), name, existing);
}

TOutputFile::~TOutputFile() {
    if (descriptor_ >= 0)
        close(descriptor_);
    if (keep_ || !folder_)
        return;
    hidden_files::TAside aside(hidden_files::AddCommitWarning);
    hidden_files::DeleteMadeFile(aside, *folder_, Native(ExtractFileName(pendingName_)));
}

void TOutputFile::WriteThrough(std::string_view bytes) {
    Flush();
    if (bytes.size() < capacity_)
        return Write(bytes);
    WriteToDisk(flushed_, bytes);
    flushed_ += std::ssize(bytes);
    WriteBehind();
}

void TOutputFile::WriteToDisk(int64_t offset, std::string_view bytes) {
    if (const int fault = InjectedFault())
        Fail(fault);
    while (!bytes.empty()) {
        const ssize_t written = pwrite(descriptor_, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            Fail(errno);
        offset += written;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void TOutputFile::WriteAt(int64_t offset, std::string_view bytes) {
    if (offset < 0 || offset + std::ssize(bytes) > Size())
        Fail(EINVAL);
    if (offset >= flushed_) {
        std::ranges::copy(bytes, buffer_.get() + (offset - flushed_));
        return;
    }
    if (offset + std::ssize(bytes) > flushed_)
        Flush();
    WriteToDisk(offset, bytes);
}

void TOutputFile::ReadAt(int64_t offset, std::span<char> bytes) {
    if (offset + std::ssize(bytes) > flushed_)
        Flush();
    while (!bytes.empty()) {
        const ssize_t count = pread(descriptor_, bytes.data(), bytes.size(), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            Fail(count < 0 ? errno : EIO);
        offset += count;
        bytes = bytes.subspan(static_cast<size_t>(count));
    }
}

void TOutputFile::Truncate(int64_t size) {
    size = std::min(size, Size());
    flushed_ = std::min(flushed_, size);
    sentToDisk_ = std::min(sentToDisk_, flushed_);
    used_ = static_cast<size_t>(size - flushed_);
    // Giving the space back at once lets later objects go on after a full disk. Close checks that it worked.
    staleTail_ = ftruncate(descriptor_, flushed_) != 0;
}

void TOutputFile::Flush() {
    if (used_ == 0)
        return;
    WriteToDisk(flushed_, {buffer_.get(), used_});
    flushed_ += static_cast<int64_t>(std::exchange(used_, 0));
    WriteBehind();
}

// So that the commit does not find all of a large file in memory. A range that is written again simply goes out again.
void TOutputFile::WriteBehind() {
    if (!writesBehind_ || flushed_ - sentToDisk_ < kWriteBehindStep)
        return;
    ::WriteBehind(descriptor_, sentToDisk_, flushed_ - sentToDisk_);
    sentToDisk_ = flushed_;
}

void TOutputFile::Close() {
    if (descriptor_ < 0)
        return;
    Flush();
    if (staleTail_ && ftruncate(descriptor_, flushed_) != 0)
        Fail(errno);
    buffer_.reset();
    capacity_ = 0;
    if (close(std::exchange(descriptor_, -1)) != 0)
        Fail(errno);
}

void TOutputFile::Sync() {
    Flush();
    if (const int fault = InjectedFault())
        Fail(fault);
    if (fdatasync(descriptor_) != 0)
        Fail(errno);
}

void TOutputFile::Commit() {
    Close();
    CommitAll([this](const TPendingFileHandler& onFile) { onFile({fileName_, pendingName_, folder_, found_}); });
    keep_ = true;
}

void TOutputFile::CommitAll(const std::vector<std::unique_ptr<TOutputFile>>& files, const QStringList& removals) {
    for (const auto& file : files)
        file->Close();
    CommitAll([&](const TPendingFileHandler& onFile) {
        for (const auto& file : files)
            onFile({file->fileName_, file->pendingName_, file->folder_, file->found_});
        // The earlier files of an object lie beside its new ones.
        for (const QString& fileName : removals) {
            const auto beside = std::ranges::find_if(
                files, [&](const auto& file) { return ExtractFilePath(file->fileName_) == ExtractFilePath(fileName); });
            onFile({fileName, {}, beside == files.end() ? nullptr : (*beside)->folder_});
        }
    });
    for (const auto& file : files)
        file->keep_ = true;
}

void TOutputFile::LeavePending() {
    Close();
    keep_ = true;
}

void TOutputFile::CommitAll(const std::function<void(const TPendingFileHandler&)>& forEachFile,
                            const TPendingFileHandler& beforeChange) {
    CommitFiles(forEachFile, beforeChange);
    // The finished files now bear their targets' names.
    forEachFile([](const TPendingFile& file) {
        if (file.Folder && !file.PendingName.isEmpty())
            hidden_files::NoteGone(*file.Folder, Native(ExtractFileName(file.PendingName)));
    });
}

void TOutputFile::SetFaultInjector(std::function<int()> injector) {
    faultInjector = std::move(injector);
}

void TOutputFile::Fail(int code) const {
    FailToWrite(fileName_, code);
}
