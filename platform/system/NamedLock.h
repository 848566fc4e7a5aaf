#pragma once

#include <memory>

#include <QString>

// A lock that the threads and programs of this user share by name: a byte of the file "locks" in the user's state
// folder (StateFolder.h), locked by the open description of that file that the lock holds, so that no other user can
// take or hold it, and nobody else can make an export wait. The byte is at a place given by the name's hash, of 63
// bits, so that two names meet on one only by a chance that is no concern. The system releases it when its holder dies.
class TNamedLock {
public:
    // In the state folder.
    inline static const QString kFileName = "locks";

    // Null while another run of this user, or another lock of this process, holds it. Raises EFileError where the state
    // folder cannot be used.
    static std::unique_ptr<TNamedLock> TryAcquire(const QString& name);

    explicit TNamedLock(int descriptor) : descriptor_(descriptor) {}
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

private:
    int descriptor_;
};
