#pragma once

#include <memory>

#include <QString>

#include "platform/db/DataSet.h"

enum class TConnectAs { Normal = 0, SysDba = 1, SysOper = 2 };

struct TLogon {
    QString Database;  // a net service name, or the name of a file that ends in ".sqlite"
    QString UserName;
    QString Password;
    TConnectAs ConnectAs = TConnectAs::Normal;
};

// A session with a source. It serves one thread at a time, and ends when it and all its data sets are gone.
class TConnection {
public:
    virtual ~TConnection() = default;

    // The data set is not open yet.
    virtual std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) = 0;
    // From any thread: makes the statement that is running fail. The connection is then good only for being closed.
    virtual void Interrupt() = 0;
    // The major release; 0 when there is no server.
    virtual int ServerVersion() const { return 0; }
    // What the server warned of when it let the user in; empty when nothing.
    virtual QString LogOnWarning() const { return {}; }
    // Whether a second session costs next to nothing and runs beside this one, which a server's does not.
    virtual bool HasCheapSessions() const { return false; }
};

// Whether a logon's database names a file, which is opened in place of a server's.
bool IsDatabaseFileName(const QString& database);

// The refusal of anything but a single SELECT.
class ENotASelect : public EDatabaseError {
public:
    ENotASelect() : EDatabaseError("Only a single SELECT statement can be executed.") {}
};

// Logs on to Oracle, or opens the embedded source when the database name is that of one. Raises EDatabaseError.
std::unique_ptr<TConnection> OpenConnection(const TLogon& logon);
