#pragma once

#include <QString>

#include <sys/types.h>

// What the system's databases of accounts and groups say of this user's.

// The name of the account or group, or its number where the database does not know it.
QString UserName(uid_t uid);
QString GroupName(gid_t gid);

// Whether the group is this user's own, as systems that give each user a group of their own make it: this user is its
// only member, named in the database of groups or having it as primary group, and no other account has it as its
// primary group. Whatever cannot be read is taken as shared. Not for two threads at once: it walks the accounts from
// the one place in them that the system keeps for the process.
bool IsOwnGroup(gid_t gid);
