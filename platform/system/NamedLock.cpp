#include "platform/system/NamedLock.h"

#include <cerrno>
#include <cstring>

#include <QCryptographicHash>

#include <fcntl.h>
#include <unistd.h>

#include "platform/system/FileError.h"
#include "platform/system/OpenFolder.h"
#include "platform/system/StateFolder.h"
#include "platform/system/StringFunx.h"
#include "platform/system/SystemFunx.h"

std::unique_ptr<TNamedLock> TNamedLock::TryAcquire(const QString& name) {
    const std::shared_ptr<const TOpenFolder> folder = state_folder::Open({});
    // The name is the program's own: what the user can mend is the file of the locks.
    const QString locks = JoinPath(folder->Path(), kFileName);
    // An open description of its own, whose lock conflicts with every other, in this process too.
    // Only a file that no other user can open can hold no lock of theirs, for which an export would wait for ever.
    const int descriptor = state_folder::OpenFile(*folder, kFileName, O_RDWR | O_CREAT);
    if (descriptor < 0)
        throw EFileError(Format("Cannot open %s. %s", state_folder::FileText(locks), SysErrorMessage(errno)));
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    quint64 place = 0;
    std::memcpy(&place, hash.constData(), sizeof place);
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = off_t(place >> 1);
    byte.l_len = 1;
    if (fcntl(descriptor, F_OFD_SETLK, &byte) == 0)
        return std::make_unique<TNamedLock>(descriptor);
    const int code = errno;
    close(descriptor);
    if (code != EAGAIN && code != EACCES)
        throw EFileError(Format("Cannot lock %s. %s", state_folder::FileText(locks), SysErrorMessage(code)));
    return nullptr;
}

TNamedLock::~TNamedLock() {
    close(descriptor_);
}
