#pragma once

#include <memory>

#include <QString>

// A lock that threads and programs on this machine share by name. The system releases it when its holder dies.
class TNamedLock {
public:
    // Null while somebody else holds the lock.
    static std::unique_ptr<TNamedLock> TryAcquire(const QString& name);
    // Whether the lock is known to be held, and only by processes of other users than the effective one.
    static bool HeldByOthersOnly(const QString& name);

    explicit TNamedLock(int descriptor) : descriptor_(descriptor) {}
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

private:
    int descriptor_;
};
