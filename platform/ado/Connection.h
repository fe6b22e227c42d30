#pragma once

#include "platform_ado_export.h"

#include "DateSettings.h"
#include "Errors.h"
#include "Variant.h"

#include <QString>

#include <memory>

namespace ado {

class Recordset;
namespace detail {
class ConnectionData;
class RecordsetData;
} // namespace detail

// A connection to one database, shared by reference between its owners
// (std::shared_ptr<Connection>); whoever receives it from another owner never closes it.
//
// Connection strings:
// - "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<folder><file>;Jet OLEDB:Database Password=<pwd>"
//   opens the SQLite file <folder><file> ('\' and '/' both separate folders; blanks around the
//   path are ignored). The password is accepted and not used. The file must exist, be a database
//   and lie in a writable folder; opening never creates a database (see createDatabase).
//   While the connection is open, a lock file "<file>.ldb" lies beside the database.
//   Jet SQL sent to such a connection is translated to SQLite with the connection's date settings.
// - "Driver={SQL Server};Server=<s>;Database=<d>;Uid=<u>;Pwd=<p>;" or "...;Trusted_Connection=Yes;"
//   opens an ODBC connection; the driver name {SQL Server} becomes the configured driver
//   (setSqlServerDriver, FreeTDS by default). Any other "Driver=" or "DSN=" string goes to ODBC as
//   written. SQL goes to the server unchanged.
// - "Mode=Read" in either string (ADO's read mode) opens for reading only: SQLite opens the file
//   read-only (no lock file, no journal change, nothing written into the file) and BeginTrans
//   starts a read transaction that sees one state; ODBC asks the driver for read-only access.
//   Any writing statement, row change or table change then fails with 3027. Values containing ';' or '}' must be written as
//   {value} with '}' doubled (escapeValue does this).
//
// Every failure fills Errors() and throws platform::Error carrying the first entry.
// Statements commit on their own unless a transaction is open (BeginTrans or TransactionGuard).
class PLATFORM_ADO_EXPORT Connection : public std::enable_shared_from_this<Connection>
{
public:
    enum class Backend { None, Sqlite, Odbc };

    Connection();
    explicit Connection(const QString &connectionString);
    ~Connection();   // closes; a failure while closing is logged, never thrown
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString ConnectionString() const;
    // Throws 3705 while the connection is open.
    void setConnectionString(const QString &connectionString);

    // Opens with ConnectionString(). After a failure the object stays usable: Errors() describes
    // the failure, and the connection can be opened again.
    void Open();
    void Open(const QString &connectionString);
    // Rolls back an open transaction, closes, removes the lock file when no one else holds it and
    // leaves only the database file behind. Closing a closed connection does nothing.
    void Close();
    int State() const;   // adStateClosed or adStateOpen

    ado::Errors &Errors();
    const ado::Errors &Errors() const;

    // Runs one statement ("?" placeholders take params in order). A trailing ';', trailing or
    // doubled blanks are fine. Returns a read-only recordset when the statement delivers rows,
    // else nullptr; recordsAffected receives the rows changed by INSERT/UPDATE/DELETE.
    std::shared_ptr<Recordset> Execute(const QString &sql, const ParameterList &params = {},
                                       qint64 *recordsAffected = nullptr);
    // Runs a script of statements separated by ';' (quotes and comments respected), all inside
    // one transaction: either every statement lands or none does.
    void executeScript(const QString &script);

    // adSchemaTables: one row per user table with TABLE_NAME and TABLE_TYPE ("TABLE").
    std::shared_ptr<Recordset> OpenSchema(int schema);

    // Transactions nest: the outermost BeginTrans starts the transaction (SQLite
    // BEGIN IMMEDIATE, so two writers wait for each other instead of failing later), inner ones
    // are savepoints. BeginTrans returns the new nesting level (1 for the outermost).
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionLevel() const;
    // The rows the connection's statements have inserted, changed or deleted since it opened,
    // those of triggers included, counted only when a statement completes (one that fails has
    // taken its changes back): equal before and after a step, the step left the database as it
    // was. Nothing where the database keeps no such count (ODBC) or the connection is closed.
    std::optional<qint64> rowsChanged() const;

    // Adds `step` to table.column of the rows matching whereClause and returns the value before
    // the addition (a Null counts as 0), as one atomic step: two stations never draw the same
    // number. Runs inside the caller's transaction when one is open. table and column must be
    // plain names; whereClause is SQL with "?" placeholders for params. Throws 3021 when no row
    // matches.
    qint64 incrementCounter(const QString &table, const QString &column, const QString &whereClause,
                            const ParameterList &params = {}, qint64 step = 1);

    // The date keys of Config.ini [DATABASE] for this connection: how Jet date literals in SQL
    // text are read on SQLite, and the session date order on SQL Server (SET DATEFORMAT, sent
    // again when the connection opens).
    const DateSettings &dateSettings() const;
    void setDateSettings(const DateSettings &settings);

    // Writes everything committed into the database file itself (SQLite keeps recent commits in
    // its write-ahead log until a checkpoint), so that a copy of the file taken while the
    // connection stays open is complete. Nothing to do on ODBC.
    void checkpoint();

    Backend backend() const;
    // Opened with "Mode=Read".
    bool isReadOnly() const;
    // The server behind an ODBC connection is SQL Server (decides identity read-back and the
    // date literal form of SqlDate.h).
    bool isSqlServer() const;
    // The database file of an SQLite connection ('/' separators), else empty.
    QString databasePath() const;

    // The ODBC driver that "Driver={SQL Server}" stands for (an odbcinst.ini name or a driver
    // library path). Default DefaultSqlServerDriver. A setting of the installation, applied to
    // connections opened afterwards.
    static constexpr const char *DefaultSqlServerDriver = "FreeTDS";
    static void setSqlServerDriver(const QString &driver);
    static QString sqlServerDriver();
    // A value for a connection string: returned unchanged unless it contains ';', '}', '{' or
    // '=' or blanks at its ends, then in braces with '}' doubled.
    static QString escapeValue(const QString &value);

private:
    friend class Recordset;
    friend class detail::ConnectionData;
    friend class detail::RecordsetData;
    std::unique_ptr<detail::ConnectionData> d;
};

} // namespace ado
