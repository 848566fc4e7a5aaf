#include "platform/system/NamedLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <QCryptographicHash>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

namespace {

// The lock is an address in the abstract socket namespace: only one socket can be bound to it, and it leaves no file.
sockaddr_un AddressOf(const QString& name) {
    const QByteArray key = "trallex-" + QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    sockaddr_un address{.sun_family = AF_UNIX};
    std::ranges::copy(key, address.sun_path + 1);
    return address;
}

}  // namespace

std::unique_ptr<TNamedLock> TNamedLock::TryAcquire(const QString& name) {
    const sockaddr_un address = AddressOf(name);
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

// Any user may bind any address of the namespace; the system's socket diagnostics tell who did.
bool TNamedLock::HeldByOthersOnly(const QString& name) {
    const sockaddr_un address = AddressOf(name);
    const int descriptor = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (descriptor < 0)
        return false;
    struct {
        nlmsghdr Header;
        unix_diag_req Request;
    } query{.Header = {.nlmsg_len = sizeof query,
                       .nlmsg_type = SOCK_DIAG_BY_FAMILY,
                       .nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP},
            .Request = {.sdiag_family = AF_UNIX, .udiag_states = ~0u, .udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID}};
    bool others = false;
    bool own = false;
    bool complete = false;
    if (send(descriptor, &query, sizeof query, 0) == ssize_t(sizeof query)) {
        alignas(nlmsghdr) char buffer[32 * 1024];
        while (!complete) {
            ssize_t size = recv(descriptor, buffer, sizeof buffer, 0);
            if (size < 0 && errno == EINTR)
                continue;
            if (size <= 0)
                break;
            for (auto* message = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(message, size);
                 message = NLMSG_NEXT(message, size)) {
                if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) {
                    complete = message->nlmsg_type == NLMSG_DONE;
                    size = 0;
                    break;
                }
                const auto* socketInfo = static_cast<const unix_diag_msg*>(NLMSG_DATA(message));
                int length = int(message->nlmsg_len - NLMSG_LENGTH(sizeof *socketInfo));
                std::optional<uid_t> uid;
                bool named = false;
                for (auto* attribute = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(socketInfo) + 1);
                     RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
                    if (attribute->rta_type == UNIX_DIAG_NAME && RTA_PAYLOAD(attribute) == sizeof address.sun_path)
                        named = memcmp(RTA_DATA(attribute), address.sun_path, sizeof address.sun_path) == 0;
                    else if (attribute->rta_type == UNIX_DIAG_UID && RTA_PAYLOAD(attribute) == sizeof(uid_t))
                        uid = *static_cast<const uid_t*>(RTA_DATA(attribute));
                }
                if (named) {
                    others = others || (uid && *uid != geteuid());
                    own = own || !uid || *uid == geteuid();
                }
            }
        }
    }
    close(descriptor);
    return complete && others && !own;
}

TNamedLock::~TNamedLock() {
    close(descriptor_);
}
