#pragma once

#include <memory>

#include <QString>

class TOpenFolder;

// A lock that the threads and programs of this user share by name: a file of the locks folder in the user's state
// folder (StateFolder.h), which no other user can take or hold, so that nobody else can make an export wait. The system
// releases it when its holder dies.
class TNamedLock {
public:
    // Null while another run of this user holds the lock. Raises EFileError where the state folder cannot be used.
    static std::unique_ptr<TNamedLock> TryAcquire(const QString& name);

    TNamedLock(int descriptor, std::shared_ptr<const TOpenFolder> folder, QByteArray leaf);
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

private:
    int descriptor_;
    std::shared_ptr<const TOpenFolder> folder_;
    QByteArray leaf_;
};
