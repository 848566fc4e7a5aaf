#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QStringList>

#include "platform/system/FileError.h"

class TOpenFolder;

enum class TFileAccess {
    Default,
    OwnerOnly,
    Scratch,  // owner only, and never committed, so that its data need not reach the disk
};

// What bore a name when it was looked at: the file, and the time at which it last changed, which every rename, link and
// write of it sets anew. Exists is false where nothing bore it.
struct TBearer {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Seconds = 0;
    uint32_t Nanoseconds = 0;

    bool operator==(const TBearer&) const = default;
};

// A finished file that still lies under its hidden name; without a PendingName, a target that is to go.
struct TPendingFile {
    QString FileName;
    QString PendingName;
    // The folder of both, as it was opened for the file; without one the commit opens it by name.
    std::shared_ptr<const TOpenFolder> Folder = {};
    // Where others can rename in the folder, what bore the target's name as the file was begun: the only file that it
    // may take the place of, and only where that has not changed since. Without it, what bears the name as the commit
    // begins.
    std::optional<TBearer> Found = {};
};
using TPendingFileHandler = std::function<void(const TPendingFile& file)>;

// A buffered file that is written under a hidden name beside its target and takes the target's place only on Commit.
// Without a Commit it is removed, which also makes it a scratch file; after a kill the next run of this user removes it
// (FileCommit.h). A missing folder is created. A name such as the hidden files bear is refused. Everything
// it does in its folder goes through the folder as it was opened: folder, when given, is that of fileName.
class TOutputFile {
public:
    explicit TOutputFile(QString fileName, TFileAccess access = TFileAccess::Default,
                         std::shared_ptr<const TOpenFolder> folder = {});
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    const QString& FileName() const { return fileName_; }
    // Where the content lies until Commit.
    const QString& PendingName() const { return pendingName_; }
    const std::shared_ptr<const TOpenFolder>& Folder() const { return folder_; }
    const std::optional<TBearer>& Found() const { return found_; }
    int64_t Size() const { return flushed_ + static_cast<int64_t>(used_); }

    void Write(std::string_view bytes) {
        if (bytes.size() > capacity_ - used_) {
            WriteThrough(bytes);
        } else if (bytes.size() == 1) {  // delimiters and quotes are not worth a call
            buffer_[used_++] = bytes.front();
        } else if (!bytes.empty()) {
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
    }
    void Write(char byte) { Write(std::string_view(&byte, 1)); }

    // Both stay within what has been written.
    void WriteAt(int64_t offset, std::string_view bytes);
    void ReadAt(int64_t offset, std::span<char> bytes);
    // Takes back everything from that offset on; the file is sound again even after a failed write behind it.
    void Truncate(int64_t size);

    void Flush();
    // Puts what has been written on the disk.
    void Sync();
    // Finishes the content and gives up the buffer and the descriptor.
    void Close();
    void Commit();
    // Commits all of the files and deletes the removals, or, when one of them cannot be, leaves every target as it
    // was. That holds when the program is killed on the way, too, once the next run has been into the folder.
    static void CommitAll(const std::vector<std::unique_ptr<TOutputFile>>& files, const QStringList& removals = {});

    // For more files than can be kept as objects: closes this one, and leaves it to the caller to commit or delete it.
    void LeavePending();
    // The function goes through the files, each time in the same order. beforeChange is called for each file just
    // before its target changes; when it raises, every target is left as it was.
    static void CommitAll(const std::function<void(const TPendingFileHandler&)>& forEachFile,
                          const TPendingFileHandler& beforeChange = {});

    // For tests: asked before every write to the disk and every step of a commit; an answer other than 0 is the errno
    // with which that fails. Set it only while no file is being written.
    static void SetFaultInjector(std::function<int()> injector);

private:
    void WriteThrough(std::string_view bytes);
    void WriteToDisk(int64_t offset, std::string_view bytes);
    void WriteBehind();
    [[noreturn]] void Fail(int code) const;

    QString fileName_;
    QString pendingName_;
    std::shared_ptr<const TOpenFolder> folder_;
    std::optional<TBearer> found_;
    int descriptor_ = -1;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    int64_t flushed_ = 0;
    int64_t sentToDisk_ = 0;
    bool writesBehind_ = true;
    bool staleTail_ = false;
    bool keep_ = false;
};
