/*
 * Keeps the state behind a Connection, which the static accessors reach through its d member.
 */
#pragma once

#include "Backend.h"
#include "Connection.h"

#include <memory>

namespace ado::detail {

class ConnectionData
{
public:
    QString connectionString;
    ado::Errors errors;
    DateSettings dates;
    std::unique_ptr<Backend> backend;
    int level = 0;
    bool readOnly = false;

    // The open backend; raises 3704 on a closed connection.
    Backend &requireOpen(const QString &source);

    static ConnectionData &of(Connection &connection) { return *connection.d; }
    // Null while no backend is set; the unique_ptr keeps ownership, so callers must not delete it.
    static Backend *backendOf(Connection &connection) { return connection.d->backend.get(); }
};

} // namespace ado::detail
