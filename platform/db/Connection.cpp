#include "platform/db/Connection.h"

#include "platform/db/embedded/EmbeddedConnection.h"

std::unique_ptr<TConnection> OpenConnection(const TLogon& logon) {
    if (logon.Database.endsWith(".sqlite", Qt::CaseInsensitive))
        return std::make_unique<TEmbeddedConnection>(logon.Database);
    throw EDatabaseError("The Oracle client library is not loaded.");
}
