#pragma once

#include "ColumnInfo.h"
#include "DateSettings.h"
#include "Errors.h"
#include "FieldTypes.h"
#include "Variant.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ado::detail {

// Fills the error collection and throws platform::Error with its first entry; no entries at all
// (a driver that failed without a diagnostic record) give one ProviderError entry.
[[noreturn]] void raise(Errors &errors, const QList<ErrorEntry> &entries);
[[noreturn]] void raise(Errors &errors, long number, const QString &source, const QString &description);

// The refusal of a user statement that would change the database.
inline constexpr char UserQueryWritesText[] = "Ein Bericht darf die Datenbank nicht verändern.";

// `name` between open and close, a close inside doubled (SQLite "..", SQL Server [..]).
QString quoteName(const QString &name, QChar open, QChar close);

struct ColumnWrite;
class RowCursor;
// "INSERT INTO t (a, b) VALUES (?, ?)", or "INSERT INTO t DEFAULT VALUES" without writes.
QString insertStatement(const QString &table, const std::vector<ColumnWrite> &writes, QChar open, QChar close);
// "a, b, c": the quoted names, for a SELECT list.
QString nameList(const QStringList &names, QChar open, QChar close);

// One column written by an edit. The name and the value belong to the recordset and outlive
// the call.
struct ColumnWrite
{
    const QString *column = nullptr;   // name in the table
    const Cell *value = nullptr;
    Cell original;                     // as read; compared by the optimistic check unless skipped
    bool checkOriginal = true;
};

// The database behind a connection. Each call runs at once and commits on its own unless a
// transaction is open. Failures go through raise() with the connection's error collection.
class Backend
{
public:
    explicit Backend(Errors &errors) : m_errors(errors) {}
    virtual ~Backend() = default;
    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    virtual Target target() const = 0;
    virtual bool isSqlServer() const { return false; }
    virtual void close() = 0;
    virtual void setDateSettings(const DateSettings &settings) = 0;

    // Runs sql with params; when it delivers rows they land in out. With forUpdate the result
    // also carries what identifies each row in its tables (hidden key columns).
    virtual void run(const QString &sql, const ParameterList &params, bool forUpdate, QueryResult &out) = 0;
    virtual void tables(QueryResult &out) = 0;
    // Runs a statement the user wrote (a stored report) so that it cannot change anything; the
    // caller has checked that it is one SELECT. `level` is the connection's open transaction
    // level. Refusals raise ErrorNumber::ReadOnlyDatabase before anything ran.
    virtual void runUserQuery(const QString &sql, QueryResult &out, int level) = 0;

    virtual void begin(int level) = 0;      // level 1 starts the transaction, higher ones nest
    virtual void commit(int level) = 0;
    virtual void rollback(int level) = 0;

    // A read transaction at level 1 that sees one state of the database until it ends; ended
    // by endSnapshot, always with a commit (a write made inside it through savepoints stays).
    virtual void beginSnapshot() { begin(1); }
    virtual void endSnapshot() { commit(1); }

    // See Connection::rowsChanged; nothing where the database keeps no such count.
    virtual std::optional<qint64> rowsChanged() const { return std::nullopt; }

    // The rows of a query one after the other. This form runs the query at once and hands out
    // the rows it holds; a backend that can walk its result in place overrides it.
    virtual std::unique_ptr<RowCursor> openCursor(const QString &sql, const ParameterList &params);

    // UPDATE table SET ... WHERE key AND original values; returns the rows changed.
    virtual qint64 updateRow(const BaseTable &table, const std::vector<Cell> &key,
                             const std::vector<ColumnWrite> &writes) = 0;
    virtual qint64 deleteRow(const BaseTable &table, const std::vector<Cell> &key) = 0;
    // INSERT; then reads back `readColumns` of the new row (by its new key) into `readBack`
    // (encoded cells in that order) and the new row's key into `key`. readBackFound is false
    // when the row cannot be found again.
    virtual void insertRow(const BaseTable &table, const std::vector<ColumnWrite> &writes,
                           const QStringList &readColumns, RowEncoder &readBack, bool &readBackFound,
                           std::vector<Cell> &key) = 0;

protected:
    Errors &m_errors;
};

// A query's result walked forwards (see ForwardReader).
class RowCursor
{
public:
    virtual ~RowCursor() = default;
    // The query's columns.
    virtual const std::vector<ColumnInfo> &columns() const = 0;
    // The next row's encoded cells (RowCodec), valid until the next call; nullptr after the last.
    virtual const char *next() = 0;
};

} // namespace ado::detail
