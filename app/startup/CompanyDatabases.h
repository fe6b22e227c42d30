#pragma once

#include <QString>

#include <memory>

namespace ado { class Connection; }

// Opening, compacting and closing a company's databases. The connections are the globals
// gSettingsConnection, gOrderConnection, gInventurConnection and gConnection.
namespace mdlDezuzorurodu50 {

namespace DatabaseFiles {
constexpr const char *Main = "dbVyxKasse50.mdb";
constexpr const char *Order = "Order.mdb";
constexpr const char *Settings = "Settings.mdb";
constexpr const char *Inventur = "dbVyxInventur.mdb";
constexpr const char *InventurTemplate = "dbInventurTemplate.mdb";
} // namespace DatabaseFiles

// The connection string of a company database file, with the installation's database
// password.
QString JetConnectionString(const QString &folder, const QString &fileName);

// A new connection on a company database file with the date settings of Config.ini, opened;
// on Order.mdb its commits do not wait for the disk (see the .cpp). Throws platform::Error when
// the file cannot be opened (the start-up's error trap reports it).
std::shared_ptr<ado::Connection> OpenCompanyDatabase(const QString &folder, const QString &fileName);

// Opens gConnection: the Jet file in gDatabasePath, or SQL Server when gSQLServerActive.
// False on failure; gConnection then holds the unopened connection whose Errors() tell why.
bool OpenMainDatabase();
// Opens gInventurConnection on gInventurPath + dbVyxInventur.mdb and brings a database of an
// earlier build to the current layout; false on failure (nothing of the layout changed then).
bool OpenInventurDB();
// Copies the empty stock-taking template of the program folder to gInventurPath.
bool CreateInventurDB();

// Compact Order.mdb, respectively the main Jet file, unless a live lock shows another user
// (or the main database is on SQL Server). The compacted copy replaces the file only once it
// is complete, so a failure leaves the database as it was. Nothing is reported.
void CompactOrderDB();
void CompactGlobalDB();

// Closes the connection, if any, and empties the pointer; a failure is logged, never thrown.
void CloseConnection(std::shared_ptr<ado::Connection> &connection);

// Closes Order, Settings, main and stock-taking connections in this order and empties the
// globals; failures are ignored.
void CloseDatabases();
void CloseGutscheinServer();

} // namespace mdlDezuzorurodu50
