#include "platform/db/Connection.h"

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/oracle/OracleConnection.h"

std::unique_ptr<TConnection> OpenConnection(const TLogon& logon) {
    if (logon.Database.endsWith(".sqlite", Qt::CaseInsensitive))
        return std::make_unique<TEmbeddedConnection>(logon.Database);
    return std::make_unique<TOracleConnection>(logon);
}
