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
// Throws the refusal (ado::ErrorNumber::AlreadyOpen) where another program holds it and the
// company is an embedded one: the company is that program's, and the start goes no further.
bool OpenInventurDB();
// Copies the empty stock-taking template of the program folder to gInventurPath.
bool CreateInventurDB();

// Compact Order.mdb, respectively the main Jet file, unless a live lock shows another user
// (or the main database is on SQL Server). The compacted copy replaces the file only once it
// is complete, so a failure leaves the database as it was. Nothing is reported.
void CompactOrderDB();
void CompactGlobalDB();

// The company of gFirmenPath and gDatabasePath is held by one program at a time: the refusal
// a second one gets, naming the holder ("Die Firma 'LADENAT' ist bereits geöffnet (von kasse1
// auf pc)."); empty while nobody holds one of its databases (the stock-taking database among
// them). On SQL Server the station's own files count, the server's database and the
// stock-taking database do not.
QString CompanyHeldMessage(const QString &companyName);

// Closes the connection, if any, and empties the pointer; a failure is logged, never thrown.
void CloseConnection(std::shared_ptr<ado::Connection> &connection);

// Closes Order, Settings, main and stock-taking connections in this order and empties the
// globals; failures are ignored.
void CloseDatabases();
void CloseGutscheinServer();
// Lets go of everything this program holds of the company: its databases, the voucher
// server's connection and the signature unit with its DEP. A backup needs the files to itself.
void ReleaseCompanyConnections();

} // namespace mdlDezuzorurodu50
