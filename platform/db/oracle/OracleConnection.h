#pragma once

#include "platform/db/Connection.h"

class TOciSession;

// A session with an Oracle server, through the client library that is installed on this machine.
class TOracleConnection : public TConnection {
public:
    explicit TOracleConnection(const TLogon& logon);

    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override;
    void Interrupt() override;
    int ServerVersion() const override { return serverVersion_; }
    QString LogOnWarning() const override;

private:
    std::shared_ptr<const TOciSession> session_;
    int serverVersion_ = 0;
};
