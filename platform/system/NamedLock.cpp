#include "platform/system/NamedLock.h"

#include <algorithm>
#include <cerrno>

#include <QCryptographicHash>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

// The lock is an address in the abstract socket namespace: only one socket can be bound to it, and it leaves no file.
std::unique_ptr<TNamedLock> TNamedLock::TryAcquire(const QString& name) {
    const QByteArray key = "trallex-" + QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    sockaddr_un address{.sun_family = AF_UNIX};
    std::ranges::copy(key, address.sun_path + 1);

    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor >= 0 && bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return std::make_unique<TNamedLock>(descriptor);
    const int code = errno;
    if (descriptor >= 0)
        close(descriptor);
    if (code != EADDRINUSE)
        throw Exception(Format("Cannot lock '%s'. %s", name, SysErrorMessage(code)));
    return nullptr;
}

TNamedLock::~TNamedLock() {
    close(descriptor_);
}
