#include "platform/db/Connection.h"

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/oracle/OracleConnection.h"

bool IsDatabaseFileName(const QString& database) {
    return database.endsWith(".sqlite", Qt::CaseInsensitive);
}

std::unique_ptr<TConnection> OpenConnection(const TLogon& logon) {
    if (IsDatabaseFileName(logon.Database))
        return std::make_unique<TEmbeddedConnection>(logon.Database);
    return std::make_unique<TOracleConnection>(logon);
}
