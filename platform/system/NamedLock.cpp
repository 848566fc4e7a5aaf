#include "platform/system/NamedLock.h"

#include <cerrno>

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/OpenFolder.h"
#include "platform/system/OutputFile.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

std::unique_ptr<TNamedLock> TNamedLock::TryAcquire(const QString& name) {
    std::shared_ptr<const TOpenFolder> folder = state_folder::Open("locks");
    const QByteArray leaf = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    const auto fail = [&](int code) { throw EFileError(Format("Cannot lock '%s'. %s", name, SysErrorMessage(code))); };
    for (;;) {
        const int descriptor =
            openat(folder->Descriptor(), leaf.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0)
            fail(errno);
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int code = errno;
            close(descriptor);
            if (code == EWOULDBLOCK)
                return nullptr;
            fail(code);
        }
        // The holder before deletes the file before it lets go: a lock taken on a file that has gone since is none.
        struct stat held {};
        struct stat named {};
        if (fstat(descriptor, &held) == 0 &&
            fstatat(folder->Descriptor(), leaf.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return std::make_unique<TNamedLock>(descriptor, std::move(folder), leaf);
        close(descriptor);
    }
}

TNamedLock::TNamedLock(int descriptor, std::shared_ptr<const TOpenFolder> folder, QByteArray leaf)
    : descriptor_(descriptor), folder_(std::move(folder)), leaf_(std::move(leaf)) {}

TNamedLock::~TNamedLock() {
    // So that the locks of the names of millions of files leave no file each.
    unlinkat(folder_->Descriptor(), leaf_.constData(), 0);
    close(descriptor_);
}
