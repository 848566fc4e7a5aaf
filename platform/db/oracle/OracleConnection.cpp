#include "platform/db/oracle/OracleConnection.h"

#include "platform/db/oracle/OciSession.h"
#include "platform/db/oracle/OracleDataSet.h"

TOracleConnection::TOracleConnection(const TLogon& logon) : session_(std::make_shared<TOciSession>(logon)) {
    // The top byte is the major release. A server that does not tell is usable all the same.
    char banner[512];
    uint32_t release = 0;
    session_->Client.ServerRelease(session_->Service(), session_->Error(), banner, sizeof banner,
                                   static_cast<uint8_t>(oci::HandleType::Service), &release);
    serverVersion_ = static_cast<int>(release >> 24);
}

std::unique_ptr<TDataSet> TOracleConnection::CreateDataSet(const QString& sql) {
    return std::make_unique<TOracleDataSet>(session_, sql);
}

void TOracleConnection::Interrupt() {
    session_->Break();
}

QString TOracleConnection::LogOnWarning() const {
    return session_->LogOnWarning();
}
