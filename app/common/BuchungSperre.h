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

} // namespace mdlDezuzorurodu50
