#pragma once

#include <QString>

namespace ado { class Connection; }

namespace mdlDezuzorurodu50 {

// The statement that serialises the register's bookings on SQL Server: an exclusive
// application lock owned by the open transaction (released by its commit or rollback), its
// result read back (0 or 1 granted, below 0 refused or timed out).
QString BuchungSperreSql();

// Called first inside a booking's transaction (a sale's posting, a receipt's cancellation, an
// invoice's payment at the register), before its first check. On SQL Server it takes the lock
// of BuchungSperreSql, so that two stations' checks and writes follow one another as SQLite's
// BEGIN IMMEDIATE makes them follow on the embedded database, where nothing more is done.
// Throws platform::Error when the lock is not granted.
void BuchungSperren(ado::Connection &connection);

namespace Internal {
// Test use only: the bookings take the lock on every connection as on SQL Server, running
// standIn there instead of BuchungSperreSql (a query of that connection's own dialect whose one
// value stands for the lock's result), so that a test on the embedded database hears through the
// statement probe where each booking takes its lock, and what happens when it is refused. An
// empty text removes it.
void SetBuchungSperreErsatz(const QString &standIn);
} // namespace Internal

} // namespace mdlDezuzorurodu50
