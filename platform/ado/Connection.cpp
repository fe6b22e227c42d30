/*
 * Implements the connection on top of a backend that Open picks from the connection string, SQLite
 * or ODBC. The backend pointer doubles as the open state: null means closed, and calls that need
 * the database go through requireOpen, which raises in that case. Statements run through Execute,
 * which wraps delivered rows in a recordset. The nesting level is kept here and passed to the
 * backend, so level and backend must change together. Multi-statement work relies on
 * TransactionGuard to undo everything when a statement throws.
 */
#include "Connection.h"

#include "AdoConstants.h"
#include "ConnectionString.h"
#include "Connection_p.h"
#include "Error.h"
#include "OdbcBackend.h"
#include "Recordset.h"
#include "Recordset_p.h"
#include "SqlText.h"
#include "SqliteBackend.h"
#include "TransactionGuard.h"

#include <QLoggingCategory>

namespace ado {

namespace {

Q_LOGGING_CATEGORY(lcConnection, "vyx.ado.connection")

const QString &source()
{
    static const QString s = QStringLiteral("ADODB.Connection");
    return s;
}

// The function-local static is built on first use and shared by all connections of the process.
QString &configuredSqlServerDriver()
{
    static QString driver = QString::fromLatin1(Connection::DefaultSqlServerDriver);
    return driver;
}

} // namespace

namespace detail {

// The returned reference is valid only until Close, which destroys the backend.
Backend &ConnectionData::requireOpen(const QString &src)
{
    if (!backend)
        raise(errors, ErrorNumber::ObjectClosed, src,
              QStringLiteral("Der Vorgang ist für ein geschlossenes Objekt nicht zulässig."));
    return *backend;
}

} // namespace detail

Connection::Connection() : d(std::make_unique<detail::ConnectionData>()) {}

Connection::Connection(const QString &connectionString) : Connection()
{
    d->connectionString = connectionString;
}

Connection::~Connection()
{
    // Destructors are noexcept by default, so an exception leaving this one would terminate the
    // program.
    try {
        Close();
    } catch (const platform::Error &e) {
        qCWarning(lcConnection) << "closing failed:" << e.what();
    }
}

QString Connection::ConnectionString() const
{
    return d->connectionString;
}

void Connection::setConnectionString(const QString &connectionString)
{
    if (d->backend)
        detail::raise(d->errors, ErrorNumber::ObjectOpen, source(),
                      QStringLiteral("Der Vorgang ist für ein geöffnetes Objekt nicht zulässig."));
    d->connectionString = connectionString;
}

void Connection::Open(const QString &connectionString)
{
    // This raises while the connection is open, so the string in use is not replaced by a refused
    // Open.
    setConnectionString(connectionString);
    Open();
}

void Connection::Open()
{
    if (d->backend)
        detail::raise(d->errors, ErrorNumber::ObjectOpen, source(),
                      QStringLiteral("Der Vorgang ist für ein geöffnetes Objekt nicht zulässig."));
    d->errors.Clear();
    const detail::ConnectionTarget target = detail::interpretConnectionString(d->connectionString, sqlServerDriver());
    switch (target.kind) {
    case detail::ConnectionTarget::SqliteFile: {
        auto backend = std::make_unique<detail::SqliteBackend>(d->errors);
        // The backend stays local until its open has succeeded. If that throws, d->backend is
        // still null, State() reports closed and Open can be tried again.
        backend->open(target.filePath, false, d->dates, target.readOnly);
        d->backend = std::move(backend);
        break;
    }
    case detail::ConnectionTarget::Odbc: {
        auto backend = std::make_unique<detail::OdbcBackend>(d->errors);
        backend->open(target, d->dates);
        d->backend = std::move(backend);
        break;
    }
    case detail::ConnectionTarget::Invalid:
        // The text is not repeated: it may hold a password.
        detail::raise(d->errors, ErrorNumber::InvalidArgument, source(),
                      QStringLiteral("Die Verbindungszeichenfolge nennt weder eine Datenbankdatei (Data Source) "
                                     "noch einen ODBC-Treiber (Driver)."));
    }
    d->level = 0;
    d->readOnly = target.readOnly;
}

bool Connection::isReadOnly() const
{
    return d->backend && d->readOnly;
}

void Connection::Close()
{
    if (!d->backend)
        return;
    if (d->level > 0) {
        try {
            // Level 1 is the transaction itself, so this one call also discards any savepoints
            // nested in it. A failure is only logged, because the backend still has to be closed.
            d->backend->rollback(1);
        } catch (const platform::Error &e) {
            qCWarning(lcConnection) << "rollback on close failed:" << e.what();
        }
        d->level = 0;
    }
    // Taking the backend out first makes the object count as closed even if close() throws; the
    // local pointer then frees it.
    std::unique_ptr<detail::Backend> backend = std::move(d->backend);
    backend->close();
}

int Connection::State() const
{
    return d->backend ? adStateOpen : adStateClosed;
}

ado::Errors &Connection::Errors()
{
    return d->errors;
}

const ado::Errors &Connection::Errors() const
{
    return d->errors;
}

std::shared_ptr<Recordset> Connection::Execute(const QString &sql, const ParameterList &params, qint64 *recordsAffected)
{
    detail::Backend &backend = d->requireOpen(source());
    detail::QueryResult result;
    backend.run(sql, params, false, result);
    // The count is stored before the check for rows, so it is set for statements that return
    // nullptr as well. If run throws, the caller's variable keeps its value.
    if (recordsAffected)
        *recordsAffected = result.changes;
    if (!result.hasRows)
        return nullptr;
    auto rs = std::make_shared<Recordset>();
    // For a connection not owned by a shared_ptr, weak_from_this().lock() yields a null pointer,
    // where shared_from_this() would throw.
    rs->d->adopt(weak_from_this().lock(), sql, params, std::move(result), adOpenForwardOnly, adLockReadOnly);
    return rs;
}

void Connection::executeScript(const QString &script)
{
    const QStringList statements = detail::SqlText::splitScript(script);
    // If a statement throws, commit() is not reached and the guard takes back the ones before it.
    TransactionGuard transaction(*this);
    for (const QString &statement : statements)
        Execute(statement);
    transaction.commit();
}

std::shared_ptr<Recordset> Connection::OpenSchema(int schema)
{
    detail::Backend &backend = d->requireOpen(source());
    if (schema != adSchemaTables)
        detail::raise(d->errors, ErrorNumber::InvalidArgument, source(),
                      QStringLiteral("Das Schema %1 wird nicht unterstützt.").arg(schema));
    detail::QueryResult result;
    backend.tables(result);
    auto rs = std::make_shared<Recordset>();
    rs->d->adopt(weak_from_this().lock(), QString(), {}, std::move(result), adOpenStatic, adLockReadOnly);
    return rs;
}

long Connection::BeginTrans()
{
    detail::Backend &backend = d->requireOpen(source());
    // The level rises only after begin has succeeded, so a refused begin leaves the count matching
    // the database. From level 1, the backend gets begin(2) and the caller gets 2.
    backend.begin(d->level + 1);
    return ++d->level;
}

void Connection::CommitTrans()
{
    detail::Backend &backend = d->requireOpen(source());
    if (d->level == 0)
        detail::raise(d->errors, ErrorNumber::OperationNotAllowed, source(),
                      QStringLiteral("Es ist keine Transaktion aktiv."));
    // A commit that throws leaves the level as it was, so the caller can still roll back.
    backend.commit(d->level);
    --d->level;
}

void Connection::RollbackTrans()
{
    detail::Backend &backend = d->requireOpen(source());
    if (d->level == 0)
        detail::raise(d->errors, ErrorNumber::OperationNotAllowed, source(),
                      QStringLiteral("Es ist keine Transaktion aktiv."));
    const int level = d->level;
    // Unlike in CommitTrans, the level drops before the backend call: a rollback that fails is not
    // counted as an open transaction afterwards.
    --d->level;
    backend.rollback(level);
}

int Connection::transactionLevel() const
{
    return d->level;
}

std::optional<qint64> Connection::rowsChanged() const
{
    return d->backend ? d->backend->rowsChanged() : std::nullopt;
}

// With a counter at 41 and step 1, the UPDATE writes 42, the SELECT reads 42 and 41 is returned. A
// Null becomes 1 and gives 0. If several rows match, all of them are raised, but the result comes
// from the first row read.
qint64 Connection::incrementCounter(const QString &table, const QString &column, const QString &whereClause,
                                    const ParameterList &params, qint64 step)
{
    d->requireOpen(source());
    // Both names are pasted into the SQL text, where placeholders cannot stand for identifiers, so
    // anything but a plain name is refused.
    if (!detail::SqlText::isPlainName(table) || !detail::SqlText::isPlainName(column))
        detail::raise(d->errors, ErrorNumber::InvalidArgument, source(),
                      QStringLiteral("Ungültiger Tabellen- oder Feldname: %1.%2").arg(table, column));
    // The parentheses keep an OR in the clause from escaping the Null test appended to it. A blank
    // clause matches the whole table.
    const QString where = whereClause.trimmed().isEmpty() ? QStringLiteral("(1=1)") : u'(' + whereClause + u')';
    ParameterList withStep;
    withStep.reserve(params.size() + 1);
    // The step fills the first placeholder in both UPDATEs, ahead of those in the clause; the
    // SELECT has no step and takes params alone.
    withStep.push_back(Variant(step));
    withStep.insert(withStep.end(), params.begin(), params.end());

    // The UPDATE comes first: it takes the write lock (SQLite) or the row lock (SQL Server), so
    // nobody reads the old value between our read and our write.
    TransactionGuard transaction(*this);
    qint64 changed = 0;
    qint64 changedNull = 0;
    // Rows with a value must be handled before the Null rows. In the reverse order, a Null would
    // first be set to step and then raised again, ending at 2 instead of 1.
    Execute(QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE %3 AND (%2 IS NOT NULL)").arg(table, column, where),
            withStep, &changed);
    Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 AND (%2 IS NULL)").arg(table, column, where), withStep,
            &changedNull);
    if (changed + changedNull == 0)
        detail::raise(d->errors, ErrorNumber::NoCurrentRecord, source(),
                      QStringLiteral("Kein Datensatz in %1 erfüllt die Bedingung.").arg(table));
    const auto rs = Execute(QStringLiteral("SELECT %2 FROM %1 WHERE %3").arg(table, column, where), params);
    const qint64 after = rs->Fields(0).Value().toLongLong();
    transaction.commit();
    return after - step;
}

const DateSettings &Connection::dateSettings() const
{
    return d->dates;
}

void Connection::setDateSettings(const DateSettings &settings)
{
    // The settings are kept even while closed, since Open hands them to the new backend.
    d->dates = settings;
    if (d->backend)
        d->backend->setDateSettings(settings);
}

void Connection::checkpoint()
{
    detail::Backend &backend = d->requireOpen(source());
    // The cast relies on the target check before it; ODBC backends skip the statement.
    if (backend.target() == detail::Target::Sqlite)
        static_cast<detail::SqliteBackend &>(backend).execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

Connection::Backend Connection::backend() const
{
    if (!d->backend)
        return Backend::None;
    return d->backend->target() == detail::Target::Sqlite ? Backend::Sqlite : Backend::Odbc;
}

bool Connection::isSqlServer() const
{
    return d->backend && d->backend->isSqlServer();
}

QString Connection::databasePath() const
{
    if (!d->backend || d->backend->target() != detail::Target::Sqlite)
        return QString();
    return static_cast<const detail::SqliteBackend *>(d->backend.get())->path();
}

void Connection::setSqlServerDriver(const QString &driver)
{
    // Open reads this value when it interprets its string, so connections already open keep their
    // driver.
    configuredSqlServerDriver() = driver;
}

QString Connection::sqlServerDriver()
{
    return configuredSqlServerDriver();
}

QString Connection::escapeValue(const QString &value)
{
    return detail::escapeConnectionValue(value);
}

} // namespace ado
