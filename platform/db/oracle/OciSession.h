#pragma once

#include <functional>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/oracle/OciLibrary.h"

// A handle together with the call that gives it up.
using TOciOwner = std::unique_ptr<void, std::function<void(oci::Handle)>>;

// The handles of one log-on, and the calls that every user of them needs.
class TOciSession {
public:
    explicit TOciSession(const TLogon& logon);
    TOciSession(const TOciSession&) = delete;

    const oci::Library Client;

    oci::Handle Environment() const { return environment_.get(); }
    oci::Handle Error() const { return error_; }
    oci::Handle Service() const { return service_; }
    oci::Handle User() const { return user_.get(); }
    // What the server said when it let the user in with a warning; empty when it did not.
    const QString& LogOnWarning() const { return logOnWarning_; }

    // The one call that may come from another thread, which is why it has an error handle of its own.
    void Break() const { Client.Break(service_, breakError_); }

    // Raises the server's message unless the status is one of success.
    void Check(oci::Status status) const;

    TOciOwner NewDescriptor(oci::HandleType type) const;
    TOciOwner OwnDescriptor(oci::Handle descriptor, oci::HandleType type) const;

    // T must have the attribute's exact size.
    template <typename T>
    T Get(oci::Handle handle, oci::HandleType type, oci::Attribute attribute, uint32_t* size = nullptr) const {
        T value{};
        Check(Client.AttrGet(handle, type, &value, size, attribute, error_));
        return value;
    }
    void Set(oci::Handle handle, oci::HandleType type, oci::Attribute attribute, void* value, size_t size = 0) const;

private:
    void CreateEnvironment();
    void Attach(const QString& database);
    void LogOn(const TLogon& logon);
    oci::Handle NewHandle(oci::HandleType type) const;
    QString ErrorText() const;

    // Freeing the environment frees every handle made from it; the other owners only detach and log off.
    TOciOwner environment_;
    oci::Handle error_ = nullptr;
    oci::Handle breakError_ = nullptr;
    oci::Handle service_ = nullptr;
    TOciOwner server_;
    TOciOwner user_;
    QString logOnWarning_;
};
