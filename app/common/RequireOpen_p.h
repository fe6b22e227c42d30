#pragma once

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>

#include <QString>

#include <memory>

namespace mdlDezuzorurodu50::Internal {

// The connection the shared routines work on, when it is open. A routine called before the
// company's databases are open, or after they were closed, throws platform::Error
// (ObjectClosed) instead of reaching into a missing or closed connection.
inline ado::Connection &RequireOpen(const std::shared_ptr<ado::Connection> &connection)
{
    if (!connection || connection->State() != ado::adStateOpen)
        throw platform::Error(ado::ErrorNumber::ObjectClosed, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return *connection;
}

} // namespace mdlDezuzorurodu50::Internal
