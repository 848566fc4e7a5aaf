/*
 * Turns user and group ids into names, and tells whether a group belongs to the effective user
 * alone. The lookups run as callbacks of WithBuffer, which may repeat them with a larger buffer,
 * so each copies what it needs before that buffer goes. IsOwnGroup needs both databases, since a
 * group's entry names its listed members, while primary membership stands in the accounts.
 */
#include "platform/system/Accounts.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <QFile>
#include <QList>
#include <QScopeGuard>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Calls lookup with a buffer for an entry of the system's databases until the buffer is large enough; the code that it
// returns, as the reentrant lookups return it.
template <typename TLookup>
int WithBuffer(const TLookup& lookup) {
    for (size_t size = 4096;; size *= 2) {
        std::vector<char> buffer(size);
        const int code = lookup(buffer.data(), buffer.size());
        // The size doubles from 4 KiB; at 16 MiB even ERANGE goes back to the caller, which ends
        // the loop.
        if (code != ERANGE || size >= (size_t(1) << 24))
            return code;
    }
}

struct TGroup {
    QString Name;
    QList<QByteArray> Members;  // named in the database of groups, apart from those whose primary group it is
};

std::optional<TGroup> GroupOf(gid_t gid) {
    std::optional<TGroup> found;
    WithBuffer([&](char* buffer, size_t size) {
        group entry{};
        group* result = nullptr;
        const int code = getgrgid_r(gid, &entry, buffer, size, &result);
        // An id that is not in the database gives code 0 with a null result.
        if (code == 0 && result) {
            found.emplace(TGroup{QFile::decodeName(entry.gr_name), {}});
            for (char** member = entry.gr_mem; *member; ++member)
                found->Members << QByteArray(*member);
        }
        return code;
    });
    return found;
}

}  // namespace

QString UserName(uid_t uid) {
    QString name = QString::number(uid);
    WithBuffer([&](char* buffer, size_t size) {
        passwd entry{};
        passwd* result = nullptr;
        const int code = getpwuid_r(uid, &entry, buffer, size, &result);
        if (code == 0 && result)
            name = QFile::decodeName(entry.pw_name);
        return code;
    });
    return name;
}

QString GroupName(gid_t gid) {
    const std::optional<TGroup> group = GroupOf(gid);
    return group ? group->Name : QString::number(gid);
}

bool IsOwnGroup(gid_t gid) {
    const uid_t user = geteuid();
    QByteArray userName;
    const int found = WithBuffer([&](char* buffer, size_t size) {
        passwd entry{};
        passwd* result = nullptr;
        const int code = getpwuid_r(user, &entry, buffer, size, &result);
        if (code == 0 && result)
            userName = entry.pw_name;
        // Makes an account that was not found differ from success, so that the check below refuses
        // it.
        return code == 0 && !result ? ENOENT : code;
    });
    const std::optional<TGroup> group = GroupOf(gid);
    if (found != 0 || !group ||
        std::ranges::any_of(group->Members, [&](const QByteArray& member) { return member != userName; }))
        return false;
    // The check above let through no name but this user's, so a list with entries names this user.
    bool member = !group->Members.isEmpty();
    // One pass over the accounts, whose place the system keeps for the whole process.
    setpwent();
    const auto end = qScopeGuard([] { endpwent(); });
    std::vector<char> buffer(size_t(1) << 14);
    for (;;) {
        passwd entry{};
        passwd* result = nullptr;
        const int code = getpwent_r(&entry, buffer.data(), buffer.size(), &result);
        if (code == ERANGE && buffer.size() < (size_t(1) << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // ENOENT marks the end of the accounts; any other code means that the pass was incomplete,
        // so the answer is false.
        if (code != 0 || !result)
            return code == ENOENT && member;
        if (entry.pw_gid != gid)
            continue;
        // Ids are compared, not names, so a second account name with the same uid counts as this
        // user.
        if (entry.pw_uid != user)
            return false;
        member = true;
    }
}
