#pragma once

#include "platform_ado_export.h"

namespace ado {

class Connection;

// One consistent view of the database for a scope of several reads: every query on the
// connection between construction and end sees the database as it stood at the start, while
// other connections and stations go on writing. It ends with a commit in any case, so a write
// that another part of the program makes on the same connection meanwhile (a booking inside
// BeginTrans/CommitTrans, which nests as a savepoint) is kept and never rolled back.
//
// SQLite: a deferred transaction whose first read fixes the snapshot (in WAL mode writers are
// not blocked). SQL Server: snapshot isolation where the database allows it, otherwise
// serializable (other stations' writes to what was read wait until the end), and the session's
// isolation level restored afterwards. Other ODBC databases: one transaction at their default.
class PLATFORM_ADO_EXPORT ReadSnapshotGuard
{
public:
    // Throws 3219 when a transaction is already open on the connection (its own state would be
    // mixed with the snapshot), and the database's error when the snapshot cannot begin.
    explicit ReadSnapshotGuard(Connection &connection);
    // Ends the snapshot when end() was not reached; a failure is logged, never thrown.
    ~ReadSnapshotGuard();
    ReadSnapshotGuard(const ReadSnapshotGuard &) = delete;
    ReadSnapshotGuard &operator=(const ReadSnapshotGuard &) = delete;

    // Ends the snapshot with its commit. Throws when the commit fails or when a transaction
    // begun inside the snapshot is still open.
    void end();

private:
    Connection &m_connection;
    bool m_open = true;
};

} // namespace ado
