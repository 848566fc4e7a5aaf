/*
 * Logs on in three steps, each building on the one before: the environment with its error and
 * service handles, the attachment to the server, and the user's session. What each step achieves
 * goes to an owner member, so a constructor that throws midway undoes just the steps that were
 * done. The owners are destroyed in reverse order: log off, detach, free the environment.
 * Afterwards data sets use the handles through Client and pass the statuses to Check.
 */
#include "platform/db/oracle/OciSession.h"

#include "platform/system/StringFunx.h"

using oci::Attribute;
using oci::HandleType;

namespace {

// Break may run in one thread while another waits in a call, so the environment must be made for
// threads.
constexpr uint32_t kThreaded = 1;
constexpr uint32_t kPasswordCredentials = 1;
constexpr uint32_t kExternalCredentials = 2;

uint32_t ModeOf(TConnectAs connectAs) {
    switch (connectAs) {
    case TConnectAs::Normal: break;
    case TConnectAs::SysDba: return 2;
    case TConnectAs::SysOper: return 4;
    }
    return oci::kDefault;
}

}  // namespace

// Client is the first member, so it is filled before the steps call through it and outlives the
// owners, whose deleters need it too.
TOciSession::TOciSession(const TLogon& logon) : Client(oci::LoadClient()) {
    CreateEnvironment();
    Attach(logon.Database);
    LogOn(logon);
}

void TOciSession::CreateEnvironment() {
    oci::Handle environment = nullptr;
    const oci::Status status = Client.EnvNlsCreate(&environment, kThreaded, nullptr, nullptr, nullptr, nullptr, 0,
                                                   nullptr, oci::kUtf8, oci::kUtf8);
    // Owned before the status is tested, so an environment that came with a failure is freed; for
    // a null one the deleter does not run.
    environment_ = {environment, [this](oci::Handle handle) { Client.HandleFree(handle, HandleType::Environment); }};
    if (status != oci::kSuccess && status != oci::kSuccessWithInfo)
        throw EDatabaseError("The Oracle client could not be initialized. Check its installation and ORACLE_HOME.");
    // While this first handle is being made error_ is still null, so a failure is reported by its
    // status number alone.
    error_ = NewHandle(HandleType::Error);
    breakError_ = NewHandle(HandleType::Error);
    service_ = NewHandle(HandleType::Service);
}

void TOciSession::Attach(const QString& database) {
    const QByteArray name = database.toUtf8();
    const oci::Handle server = NewHandle(HandleType::Server);
    Check(Client.ServerAttach(server, error_, name.constData(), static_cast<int32_t>(name.size()), oci::kDefault));
    // Owned only after the check, as a server that was never attached must not be detached.
    server_ = {server, [this](oci::Handle handle) { Client.ServerDetach(handle, error_, oci::kDefault); }};
    Set(service_, HandleType::Service, Attribute::Server, server);
}

void TOciSession::LogOn(const TLogon& logon) {
    const oci::Handle user = NewHandle(HandleType::User);
    std::string userName = logon.UserName.toStdString();
    std::string password = logon.Password.toStdString();
    // Without a name and a password the operating system or a wallet vouches for the user.
    const bool external = userName.empty() && password.empty();
    // A name without a password, or the reverse, still goes the password way.
    if (!external) {
        Set(user, HandleType::User, Attribute::UserName, userName.data(), userName.size());
        Set(user, HandleType::User, Attribute::Password, password.data(), password.size());
    }
    const oci::Status status = Client.SessionBegin(
        service_, error_, user, external ? kExternalCredentials : kPasswordCredentials, ModeOf(logon.ConnectAs));
    // Such as ORA-28002, when the password will soon expire.
    if (status == oci::kSuccessWithInfo)
        logOnWarning_ = ErrorText();
    // Comes after the warning is read, and lets that status pass.
    Check(status);
    user_ = {user, [this](oci::Handle handle) { Client.SessionEnd(service_, error_, handle, oci::kDefault); }};
    Set(service_, HandleType::Service, Attribute::User, user);
}

// kNoData and kNeedData raise here too, so a caller that expects them must test first.
void TOciSession::Check(oci::Status status) const {
    if (status == oci::kSuccess || status == oci::kSuccessWithInfo)
        return;
    // Other statuses may leave an older message in the error handle, so 100 gives "failed with
    // status 100" instead.
    const QString message = status == oci::kError ? ErrorText() : QString();
    throw EDatabaseError(message.isEmpty() ? Format("The Oracle client failed with status %d.", status) : message);
}

QString TOciSession::ErrorText() const {
    char text[3072] = "";
    int32_t code = 0;
    if (error_)
        Client.ErrorGet(error_, 1, nullptr, &code, text, sizeof text, HandleType::Error);
    return TrimRightBlanks(QString(text));
}

oci::Handle TOciSession::NewHandle(HandleType type) const {
    oci::Handle handle = nullptr;
    Check(Client.HandleAlloc(Environment(), &handle, type, 0, nullptr));
    return handle;
}

TOciOwner TOciSession::NewDescriptor(HandleType type) const {
    oci::Handle descriptor = nullptr;
    Check(Client.DescriptorAlloc(Environment(), &descriptor, type, 0, nullptr));
    return OwnDescriptor(descriptor, type);
}

// The deleter keeps a pointer to this session, which must outlive the descriptor.
TOciOwner TOciSession::OwnDescriptor(oci::Handle descriptor, HandleType type) const {
    return {descriptor, [this, type](oci::Handle handle) { Client.DescriptorFree(handle, type); }};
}

void TOciSession::Set(oci::Handle handle, HandleType type, Attribute attribute, void* value, size_t size) const {
    Check(Client.AttrSet(handle, type, value, static_cast<uint32_t>(size), attribute, error_));
}
