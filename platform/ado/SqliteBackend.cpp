#include "SqliteBackend.h"

#include "AdoConstants.h"
#include "DatabaseFile.h"
#include "Error.h"
#include "SqlText.h"
#include "StatementProbe.h"
#include "VariantText.h"

#include "JetDialect.h"

#include <FileFailure.h>
#include <Folders.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace ado::detail {

namespace {

Q_LOGGING_CATEGORY(lcSqlite, "vyx.ado.sqlite")

constexpr int BusyTimeoutMs = 15000;
constexpr int StatementCacheSize = 200;
constexpr qsizetype TranslationCacheSize = 500;

const QString &source()
{
    static const QString s = QStringLiteral("SQLite");
    return s;
}

QString quoteName(const QString &name)
{
    return detail::quoteName(name, u'"', u'"');
}

// SQLite gives its log and the log's index the permissions of the database file: a database an
// older version left open to others (another account's, which this one may not change) would
// hand its pages to them. The companions this account made get what the file layer gives a new
// file of the folder.
void closeCompanionsToOthers(const QByteArray &database)
{
    const QString folder = QFileInfo(QFile::decodeName(database)).absolutePath();
    for (const char *companion : {"-wal", "-shm", "-journal"}) {
        const QByteArray name = database + companion;
        struct stat named {};
        if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
            continue;
        const mode_t wanted = mode_t(platform::file::SharedMode(folder, named.st_mode & 0777));
        if (wanted != (named.st_mode & 07777) && ::chmod(name.constData(), wanted) != 0)
            qCWarning(lcSqlite) << "the permissions of" << QFile::decodeName(name) << "stay:" << std::strerror(errno);
    }
}

// The database file closed to others where this account owns it (the group's rights kept),
// before SQLite makes any companion beside it: it gives them the database's permissions. Never
// through a link, never waiting on what is no plain file.
void closeToOthersBeforeOpening(const QByteArray &database)
{
    const int fd = ::open(database.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
        && (opened.st_mode & S_IRWXO) != 0 && ::fchmod(fd, opened.st_mode & 07777 & ~mode_t(S_IRWXO)) != 0)
        qCWarning(lcSqlite) << "stays open to others:" << QFile::decodeName(database) << std::strerror(errno);
    ::close(fd);
}

// WAL needs shared memory between the processes of one host; on network file systems the
// rollback journal is the mode that works.
bool onNetworkFileSystem(const QString &path)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:       // NFS
    case 0x517BUL:       // SMB
    case 0xFF534D42UL:   // CIFS
    case 0xFE534D42UL:   // SMB2
    case 0x65735546UL:   // FUSE (sshfs and the like)
        return true;
    default:
        return false;
    }
}

// A computed column takes its type from its values.
struct ValueKinds
{
    bool real = false;
    bool wholeBeyond32 = false;
    bool whole = false;
    bool text = false;
    bool allDates = true;
};

void describeColumns(sqlite3_stmt *stmt, int count, std::vector<ColumnInfo> &columns)
{
    columns.assign(size_t(count), ColumnInfo());
    for (int c = 0; c < count; ++c) {
        ColumnInfo &col = columns[size_t(c)];
        col.label = QString::fromUtf8(sqlite3_column_name(stmt, c));
        const char *decl = sqlite3_column_decltype(stmt, c);
        const char *table = sqlite3_column_table_name(stmt, c);
        const char *origin = sqlite3_column_origin_name(stmt, c);
        if (decl)
            col.declaredType = QString::fromUtf8(decl);
        if (table)
            col.baseTable = QString::fromUtf8(table);
        if (origin)
            col.baseColumn = QString::fromUtf8(origin);
        col.type = adoTypeFromDeclared(col.declaredType, &col.definedSize);
        // The hidden row id of an updatable set is a whole number, not a computed column.
        if (col.type == adEmpty && col.label.startsWith(QLatin1String("__vyx_key_")))
            col.type = adBigInt;
        col.longValue = isLongType(col.type);
    }
    applyJetNames(columns);
}

// For a failure of the disk under the database (full, or the device failing): what the file
// routine says of it, naming the kind, the file and the system's reason ("Datenträger voll:
// …/dbDEP_K1.mdb (No space left on device)"); nothing for any other failure.
std::optional<QString> storageFailure(sqlite3 *db, int rc, const QString &path)
{
    const int primary = rc & 0xFF;
    if (primary != SQLITE_FULL && primary != SQLITE_IOERR)
        return std::nullopt;
    int number = db ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL || number == 0)
        number = primary == SQLITE_FULL ? ENOSPC : EIO;
    return platform::file::FileFailureOf(number, path).text;
}

} // namespace

// A statement of the backend stepped one row at a time. It holds its statement out of the
// shared cache while it walks; other statements of the connection may run meanwhile.
class SqliteBackend::Cursor final : public RowCursor
{
public:
    // cells are the bound parameters: the statement reads them until it is reset.
    Cursor(SqliteBackend *backend, QString sql, Cached &&cached, std::vector<Cell> &&cells)
        : m_backend(backend), m_sql(std::move(sql)), m_cached(std::move(cached)), m_cells(std::move(cells))
    {
        describeColumns(m_cached.stmt, sqlite3_column_count(m_cached.stmt), m_columns);
        m_backend->m_cursors.push_back(this);
    }
    ~Cursor() override
    {
        if (!m_backend)
            return;
        std::erase(m_backend->m_cursors, this);
        m_backend->release(m_sql, std::move(m_cached));
    }
    // The connection closes: the statement goes with it.
    void detach()
    {
        sqlite3_finalize(m_cached.stmt);
        m_cached.stmt = nullptr;
        m_backend = nullptr;
    }

    const std::vector<ColumnInfo> &columns() const override { return m_columns; }

    const char *next() override
    {
        if (!m_backend)
            raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
        if (m_done)
            return nullptr;
        const int rc = m_backend->step(m_cached.stmt);
        if (rc == SQLITE_DONE) {
            m_done = true;
            return nullptr;
        }
        if (rc != SQLITE_ROW)
            m_backend->fail(rc, m_sql);
        m_row.clear();
        const int count = int(m_columns.size());
        for (int c = 0; c < count; ++c)
            appendColumn(m_cached.stmt, c, m_row);
        return m_row.data();
    }

private:
    // The error collection outlives a detached cursor's backend: it belongs to the connection.
    SqliteBackend *m_backend;
    Errors &m_errors = m_backend->m_errors;
    QString m_sql;
    Cached m_cached;
    std::vector<Cell> m_cells;
    std::vector<ColumnInfo> m_columns;
    RowEncoder m_row;
    bool m_done = false;
};

SqliteBackend::SqliteBackend(Errors &errors) : Backend(errors) {}

SqliteBackend::~SqliteBackend()
{
    close();
}

void SqliteBackend::open(const QString &path, bool create, const DateSettings &settings, bool readOnly)
{
    m_dates = settings;
    m_translations.clear();
    m_recentTranslations = {};
    m_path = path;
    m_readOnly = readOnly && !create;
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!create && (!file.exists() || file.isDir()))
        raise(m_errors, ErrorNumber::FileNotFound, source(),
              QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));
    if (!folder.isDir())
        raise(m_errors, ErrorNumber::FileNotFound, source(),
              QStringLiteral("Der Ordner '%1' wurde nicht gefunden.").arg(folder.filePath()));
    const QByteArray folderName = QFile::encodeName(folder.absoluteFilePath());
    const QByteArray fileName = QFile::encodeName(file.absoluteFilePath());
    if (m_readOnly) {
        if (::access(fileName.constData(), R_OK) != 0)
            raise(m_errors, ErrorNumber::CannotOpenFile, source(),
                  QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(path));
    } else if (::access(folderName.constData(), W_OK) != 0
               || (!create && ::access(fileName.constData(), R_OK | W_OK) != 0))
        raise(m_errors, ErrorNumber::CannotOpenFile, source(),
              QStringLiteral("Die Datei '%1' kann nicht geöffnet werden: der Ordner oder die Datei ist nicht "
                             "beschreibbar. Bitte einen Ordner mit Schreibrecht wählen.")
                  .arg(path));
    // SQLite opens no database, journal or write-ahead log through a link, nor anything but a
    // plain file (a FIFO would keep the open waiting for good), nor writes into one that is a
    // second name of another file (it would write the database's pages there): a reader writes
    // only the index of the log ("-shm"). One planted under such a name is named for what it is.
    for (const char *companion : {"", "-wal", "-shm", "-journal"}) {
        const QByteArray name = fileName + companion;
        const QString shown = QDir::toNativeSeparators(QFile::decodeName(name));
        const bool written = !m_readOnly || qstrcmp(companion, "-shm") == 0;
        struct stat named {};
        // No name left (0): the file was removed between finding and reading it, as the last
        // connection of another program or the compaction does with the log and its index.
        if (::lstat(name.constData(), &named) != 0
            || (S_ISREG(named.st_mode) && (named.st_nlink <= 1 || !written)))
            continue;
        if (S_ISLNK(named.st_mode))
            raise(m_errors, ErrorNumber::CannotOpenFile, source(),
                  QStringLiteral("Die Datei '%1' ist eine Verknüpfung (auf '%2'), keine Datei der Datenbank: die "
                                 "Datenbank wird so nicht geöffnet. Bitte entfernen Sie die Verknüpfung.")
                      .arg(shown, QDir::toNativeSeparators(QFile::symLinkTarget(QFile::decodeName(name)))));
        if (S_ISREG(named.st_mode))
            raise(m_errors, ErrorNumber::CannotOpenFile, source(),
                  QStringLiteral("Die Datei '%1' hat %2 Namen (eine feste Verknüpfung mit einer anderen Datei), keine "
                                 "Datei der Datenbank allein: die Datenbank wird so nicht geöffnet. Bitte entfernen Sie "
                                 "den weiteren Namen oder legen Sie eine Kopie an ihre Stelle.")
                      .arg(shown)
                      .arg(qulonglong(named.st_nlink)));
        raise(m_errors, ErrorNumber::CannotOpenFile, source(),
              QStringLiteral("Die Datei '%1' ist keine gewöhnliche Datei (ein Ordner, eine Pipe oder ein Gerät), keine "
                             "Datei der Datenbank: die Datenbank wird so nicht geöffnet. Bitte entfernen Sie sie.")
                  .arg(shown));
    }
    QString lockFailure;
    if (m_readOnly)
        m_lock.joinAsReader(path);
    else if (!m_lock.acquire(path, &lockFailure)) {
        const QString holders = lockFileHolders(path);
        if (m_lock.heldElsewhere())
            raise(m_errors, ErrorNumber::AlreadyOpen, source(),
                  holders.isEmpty()
                      ? QStringLiteral("Die Datenbank '%1' ist bereits von einem anderen Programm geöffnet.").arg(path)
                      : QStringLiteral("Die Datenbank '%1' ist bereits geöffnet (von %2).").arg(path, holders));
        raise(m_errors, ErrorNumber::CannotOpenFile, source(),
              QStringLiteral("Die Sperrdatei '%1' kann nicht angelegt werden: %2.").arg(lockFileFor(path), lockFailure)
                  + (holders.isEmpty() ? QString() : QStringLiteral(" Die Datenbank ist geöffnet von %1.").arg(holders)));
    }

    // SQLite makes the log and its index with the database's permissions, and whoever may open
    // one as it is made keeps what he opened: a database that is written is closed to others
    // before (where it is this account's; an older version left it open, 0664 in 2775).
    if (!m_readOnly)
        closeToOthersBeforeOpening(fileName);

    const int flags = (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | (create ? SQLITE_OPEN_CREATE : 0)
        | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(fileName.constData(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        // No SQL text may load code into the program.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        // Reading the schema tells a database from any other file now rather than at the first query.
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xFF;
        const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        const std::optional<QString> storage = storageFailure(m_db, rc, path);
        close();
        if (primary == SQLITE_NOTADB)
            raise(m_errors, ErrorNumber::UnrecognizedFormat, source(),
                  QStringLiteral("Nicht erkennbares Datenbankformat '%1'.").arg(path));
        if (primary == SQLITE_CORRUPT)
            raise(m_errors, ErrorNumber::DatabaseCorrupt, source(),
                  QStringLiteral("Die Datenbank '%1' ist beschädigt und kann nicht geöffnet werden.").arg(path));
        if (storage)
            raise(m_errors, ErrorNumber::CannotOpenFile, source(),
                  QStringLiteral("Die Datei '%1' kann nicht geöffnet werden: %2").arg(path, *storage));
        raise(m_errors, ErrorNumber::CannotOpenFile, source(),
              QStringLiteral("Die Datei '%1' kann nicht geöffnet werden (%2).").arg(path, detail));
    }
    try {
        // A reader takes the journal mode the file has; changing it would write into the file.
        if (!m_readOnly) {
            execRaw(onNetworkFileSystem(path) ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                              : QStringLiteral("PRAGMA journal_mode=WAL"));
            execRaw(QStringLiteral("PRAGMA synchronous=FULL"));
            execRaw(QStringLiteral("PRAGMA foreign_keys=ON"));
            // Savepoints keep their undo pages in memory; in a temporary file every page a
            // savepoint touches costs two writes (a batch of rows, each in its savepoint).
            execRaw(QStringLiteral("PRAGMA temp_store=MEMORY"));
        }
        jet::InstallSqliteExtensions(m_db);
        closeCompanionsToOthers(fileName);
    } catch (const platform::Error &) {
        close();
        throw;
    }
}

void SqliteBackend::close()
{
    for (Cursor *cursor : m_cursors)
        cursor->detach();
    m_cursors.clear();
    finalizeAll();
    m_plans.clear();
    if (m_db) {
        // The last connection checkpoints the write-ahead log and removes it with its index.
        if (sqlite3_close(m_db) != SQLITE_OK)
            qCWarning(lcSqlite) << "closing" << m_path << "failed:" << sqlite3_errmsg(m_db);
        m_db = nullptr;
    }
    m_lock.release();
}

void SqliteBackend::setDateSettings(const DateSettings &settings)
{
    m_dates = settings;
    m_translations.clear();
    m_recentTranslations = {};
}

SqliteBackend::Resetter::~Resetter()
{
    if (stmt)
        sqlite3_reset(stmt);
}

void SqliteBackend::dropPlan(InsertPlan &plan)
{
    sqlite3_finalize(plan.insertStatement);
    sqlite3_finalize(plan.selectStatement);
    plan.insertStatement = nullptr;
    plan.selectStatement = nullptr;
}

void SqliteBackend::finalizeAll()
{
    for (InsertPlan &plan : m_insertPlans)
        dropPlan(plan);
    m_insertPlans.clear();
    for (const Cached &c : std::as_const(m_statements))
        sqlite3_finalize(c.stmt);
    m_statements.clear();
    for (RecentStatement &recent : m_recentStatements) {
        sqlite3_finalize(recent.cached.stmt);
        recent = RecentStatement();
    }
}

[[noreturn]] void SqliteBackend::fail(int rc, const QString &context)
{
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    long number = ErrorNumber::ProviderError;
    QString text;
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        number = ErrorNumber::DuplicateKey;
        text = QStringLiteral("Die Änderungen waren nicht erfolgreich, weil sie doppelte Werte in einem Index, "
                              "Primärschlüssel oder einer Beziehung erzeugt hätten.");
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        number = ErrorNumber::RequiredNull;
        text = QStringLiteral("Ein Pflichtfeld enthält keinen Wert (Null).");
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        number = ErrorNumber::ForeignKey;
        text = QStringLiteral("Der Datensatz kann nicht geändert oder gelöscht werden, weil er mit Datensätzen "
                              "einer anderen Tabelle in Beziehung steht.");
        break;
    default:
        switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            number = ErrorNumber::Locked;
            text = QStringLiteral("Aktualisierung nicht möglich; die Datenbank ist momentan von einem anderen "
                                  "Benutzer gesperrt.");
            break;
        case SQLITE_ERROR:
            number = ErrorNumber::SqlError;
            text = QStringLiteral("Die SQL-Anweisung kann nicht ausgeführt werden.");
            break;
        case SQLITE_CORRUPT:
            number = ErrorNumber::DatabaseCorrupt;
            text = QStringLiteral("Die Datenbank '%1' ist beschädigt.").arg(m_path);
            break;
        case SQLITE_NOTADB:
            number = ErrorNumber::UnrecognizedFormat;
            text = QStringLiteral("Nicht erkennbares Datenbankformat '%1'.").arg(m_path);
            break;
        case SQLITE_READONLY:
            if (m_readOnly) {
                number = ErrorNumber::ReadOnlyDatabase;
                text = QStringLiteral("Die Datenbank '%1' ist nur zum Lesen geöffnet; die Anweisung würde sie ändern.")
                           .arg(m_path);
                break;
            }
            [[fallthrough]];
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            number = ErrorNumber::CannotOpenFile;
            text = QStringLiteral("Auf die Datenbank '%1' kann nicht geschrieben werden.").arg(m_path);
            break;
        case SQLITE_CONSTRAINT:
            number = ErrorNumber::ProviderError;
            text = QStringLiteral("Eine Regel der Tabelle lässt den Wert nicht zu.");
            break;
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            number = ErrorNumber::ConversionError;
            text = QStringLiteral("Datentypkonvertierungsfehler.");
            break;
        default:
            text = QStringLiteral("Fehler der Datenbank '%1'.").arg(m_path);
            break;
        }
    }
    ErrorEntry entry;
    entry.Number = number;
    entry.Source = source();
    if (const auto storage = storageFailure(m_db, rc, m_path))
        entry.Description = QStringLiteral("Die Datenbank kann nicht geschrieben werden: ") + *storage;
    else
        entry.Description = text + QStringLiteral(" (") + detail + u')';
    if (!context.isEmpty())
        entry.Description += QStringLiteral(" [") + context.simplified().left(500) + u']';
    entry.NativeError = rc;
    raise(m_errors, QList<ErrorEntry>{entry});
}

QStringList SqliteBackend::translate(const QString &jetSql)
{
    // The statements of a row-by-row writer come again and again: the last few are compared
    // as they stand before the text is hashed for the cache.
    for (const RecentTranslation &recent : m_recentTranslations) {
        if (recent.jet.size() == jetSql.size() && !recent.jet.isNull() && recent.jet == jetSql)
            return recent.sqlite;
    }
    const auto kept = m_translations.constFind(jetSql);
    if (kept != m_translations.cend()) {
        remember(jetSql, *kept);
        return *kept;
    }
    jet::DateSettings settings;
    settings.datumFormat = m_dates.datumFormat;
    settings.trennZeichen = m_dates.trennZeichen;
    settings.wildCard = m_dates.wildCard;
    try {
        bool cacheable = false;
        QStringList statements = jet::TranslateToSqlite(m_db, jetSql, settings, &cacheable);
        if (cacheable) {
            // Texts built with literals differ each time: keep a bounded number.
            if (m_translations.size() >= TranslationCacheSize)
                m_translations.clear();
            m_translations.insert(jetSql, statements);
            remember(jetSql, statements);
        }
        return statements;
    } catch (const platform::Error &e) {
        raise(m_errors, e.number(), e.source(), e.description());
    }
}

void SqliteBackend::remember(const QString &jetSql, const QStringList &statements)
{
    m_recentTranslations[m_nextRecent] = {jetSql, statements};
    m_nextRecent = (m_nextRecent + 1) % m_recentTranslations.size();
}

SqliteBackend::Cached SqliteBackend::acquire(const QString &sql)
{
    for (RecentStatement &recent : m_recentStatements) {
        if (recent.cached.stmt && recent.sql.size() == sql.size() && recent.sql == sql) {
            Cached cached = std::move(recent.cached);
            recent.cached = Cached();
            recent.sql = QString();
            return cached;
        }
    }
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        Cached cached = std::move(*it);
        m_statements.erase(it);
        return cached;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    if (!stmt) {
        // Only blanks or comments: nothing to run.
        return Cached();
    }
    if (tail && *tail) {
        // More than one statement in one text would run only the first; refuse rather than
        // silently drop the rest.
        const QString rest = QString::fromUtf8(tail).trimmed();
        if (!rest.isEmpty() && rest != u";") {
            sqlite3_finalize(stmt);
            raise(m_errors, ErrorNumber::SqlError, source(),
                  QStringLiteral("Nach dem Ende der SQL-Anweisung folgt weiterer Text: %1").arg(rest.left(200)));
        }
    }
    Cached cached;
    cached.stmt = stmt;
    cached.columns = std::make_shared<ColumnCache>();
    return cached;
}

void SqliteBackend::release(const QString &sql, Cached &&cached)
{
    sqlite3_stmt *stmt = cached.stmt;
    if (!stmt)
        return;
    // Bindings stay: every use binds all parameters again.
    sqlite3_reset(stmt);
    cached.used = ++m_tick;
    // The few statements released last wait outside the shared cache, where the next use finds
    // them without hashing its text; the oldest of them moves on into the cache.
    RecentStatement *slot = &m_recentStatements.front();
    for (RecentStatement &recent : m_recentStatements) {
        if (!recent.cached.stmt) {
            slot = &recent;
            break;
        }
        if (recent.cached.used < slot->cached.used)
            slot = &recent;
    }
    if (slot->cached.stmt)
        keep(slot->sql, std::move(slot->cached));
    slot->sql = sql;
    slot->cached = std::move(cached);
}

void SqliteBackend::keep(const QString &sql, Cached &&cached)
{
    if (m_statements.size() >= StatementCacheSize) {
        auto oldest = m_statements.begin();
        for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        sqlite3_finalize(oldest->stmt);
        m_statements.erase(oldest);
    }
    m_statements.insert(sql, std::move(cached));
}

int SqliteBackend::step(sqlite3_stmt *stmt)
{
    int rc = sqlite3_step(stmt);
    if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED)
        return rc;
    // The busy handler gave up or was bypassed (a snapshot gone stale, recovery of another
    // process's log). Outside a transaction of ours the statement can simply run again.
    if (!sqlite3_get_autocommit(m_db))
        return rc;
    QDeadlineTimer deadline(BusyTimeoutMs);
    while (((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) && !deadline.hasExpired()) {
        sqlite3_reset(stmt);
        QThread::msleep(20);
        rc = sqlite3_step(stmt);
    }
    return rc;
}

void SqliteBackend::bindCell(sqlite3_stmt *stmt, int index, const Cell &cell)
{
    int rc = SQLITE_OK;
    switch (cell.kind) {
    case Cell::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case Cell::Int:
        rc = sqlite3_bind_int64(stmt, index, cell.i);
        break;
    case Cell::Double:
        rc = sqlite3_bind_double(stmt, index, cell.d);
        break;
    case Cell::Money:
        rc = sqlite3_bind_double(stmt, index, double(cell.i) / 10000.0);
        break;
    case Cell::Text:
    case Cell::Timestamp:
        rc = sqlite3_bind_text(stmt, index, cell.bytes.constData(), int(cell.bytes.size()), SQLITE_STATIC);
        break;
    case Cell::Blob:
        rc = sqlite3_bind_blob(stmt, index, cell.bytes.constData(), int(cell.bytes.size()), SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteBackend::appendColumn(sqlite3_stmt *stmt, int column, RowEncoder &encoder)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        encoder.appendInt(sqlite3_column_int64(stmt, column));
        break;
    case SQLITE_FLOAT:
        encoder.appendDouble(sqlite3_column_double(stmt, column));
        break;
    case SQLITE_TEXT:
        encoder.appendText(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                           size_t(sqlite3_column_bytes(stmt, column)));
        break;
    case SQLITE_BLOB:
        encoder.appendBlob(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                           size_t(sqlite3_column_bytes(stmt, column)));
        break;
    default:
        encoder.appendNull();
        break;
    }
}

void SqliteBackend::bindParams(sqlite3_stmt *stmt, const std::vector<Cell> &cells, size_t &next)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (size_t(count) > cells.size() - next)
        raise(m_errors, ErrorNumber::InvalidArgument, source(),
              QStringLiteral("Die SQL-Anweisung erwartet %1 Parameter, übergeben wurden %2.")
                  .arg(count)
                  .arg(cells.size()));
    for (int i = 1; i <= count; ++i)
        bindCell(stmt, i, cells[next++]);
}

void SqliteBackend::fetch(sqlite3_stmt *stmt, int rc, ColumnCache &cache, QueryResult &out)
{
    const int count = sqlite3_column_count(stmt);
    out.hasRows = true;
    out.visibleCount = count;
    out.tables.clear();
    out.rows.clear();
    std::vector<ValueKinds> kinds(static_cast<size_t>(count));
    const int prepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!cache.columns || cache.prepared != prepared || cache.columns->size() != size_t(count)) {
        auto described = std::make_shared<std::vector<ColumnInfo>>();
        describeColumns(stmt, count, *described);
        cache.computed = false;
        for (const ColumnInfo &col : *described)
            cache.computed = cache.computed || col.type == adEmpty;
        cache.columns = described;
        cache.prepared = prepared;
    }
    const std::vector<ColumnInfo> &described = *cache.columns;
    RowEncoder encoder;
    while (rc == SQLITE_ROW) {
        encoder.clear();
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: {
                const qint64 v = sqlite3_column_int64(stmt, c);
                encoder.appendInt(v);
                ValueKinds &k = kinds[size_t(c)];
                k.whole = true;
                k.allDates = false;
                if (v < -2147483648LL || v > 2147483647LL)
                    k.wholeBeyond32 = true;
                break;
            }
            case SQLITE_FLOAT:
                encoder.appendDouble(sqlite3_column_double(stmt, c));
                kinds[size_t(c)].real = true;
                kinds[size_t(c)].allDates = false;
                break;
            case SQLITE_TEXT: {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                const int size = sqlite3_column_bytes(stmt, c);
                encoder.appendText(text, size_t(size));
                ValueKinds &k = kinds[size_t(c)];
                if (described[size_t(c)].type == adEmpty) {
                    k.text = true;
                    if (k.allDates && !Internal::parseStoredDate(QString::fromUtf8(text, size)))
                        k.allDates = false;
                }
                break;
            }
            case SQLITE_BLOB: {
                const int size = sqlite3_column_bytes(stmt, c);
                encoder.appendBlob(static_cast<const char *>(sqlite3_column_blob(stmt, c)), size_t(size));
                kinds[size_t(c)].text = true;
                kinds[size_t(c)].allDates = false;
                break;
            }
            default:
                encoder.appendNull();
                break;
            }
        }
        out.rows.append(encoder);
        rc = step(stmt);
    }
    if (rc != SQLITE_DONE)
        fail(rc, QString::fromUtf8(sqlite3_sql(stmt)));
    if (!cache.computed) {
        out.columns = cache.columns;
        return;
    }
    // Computed columns take their type from this result's values.
    auto typed = std::make_shared<std::vector<ColumnInfo>>(described);
    out.columns = typed;
    for (int c = 0; c < count; ++c) {
        ColumnInfo &col = (*typed)[size_t(c)];
        if (col.type != adEmpty)
            continue;
        const ValueKinds &k = kinds[size_t(c)];
        if (k.text)
            col.type = k.allDates ? adDate : adVarWChar;
        else if (k.real)
            col.type = adDouble;
        else if (k.whole)
            col.type = k.wholeBeyond32 ? adBigInt : adInteger;
        else
            col.type = adDouble;   // only Null: an aggregate over no rows, read as a number
    }
}

void SqliteBackend::runStatement(const QString &sql, const std::vector<Cell> &cells, size_t &next, bool collect,
                                 QueryResult &out)
{
    Cached cached = acquire(sql);
    if (!cached.stmt)
        return;
    Releaser releaser{this, sql, cached};
    sqlite3_stmt *stmt = cached.stmt;
    if (writes(stmt))
        refuseWrite();
    bindParams(stmt, cells, next);
    int rc = step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc, sql);
    if (collect && sqlite3_column_count(stmt) > 0) {
        fetch(stmt, rc, *cached.columns, out);
        statementRan(sql);
        return;
    }
    while (rc == SQLITE_ROW)
        rc = step(stmt);
    if (rc != SQLITE_DONE)
        fail(rc, sql);
    if (!sqlite3_stmt_readonly(stmt))
        out.changes = sqlite3_changes64(m_db);
    statementRan(sql);
}

void SqliteBackend::attachKeys(SelectPlan &plan, QueryResult &out)
{
    const int visible = out.columnCount() - int(plan.keyTables.size());
    if (plan.keyedFrom != out.columns) {
        // Worked out once per column description: which table each column is written to.
        auto keyed = std::make_shared<std::vector<ColumnInfo>>(*out.columns);
        for (int c = 0; c < visible; ++c) {
            ColumnInfo &col = (*keyed)[size_t(c)];
            for (int t = 0; t < plan.keyTables.size(); ++t)
                if (!col.baseTable.isEmpty() && col.baseTable.compare(plan.keyTables[t], Qt::CaseInsensitive) == 0)
                    col.table = t;
        }
        plan.tables.clear();
        for (int t = 0; t < plan.keyTables.size(); ++t) {
            BaseTable table;
            table.name = plan.keyTables[t];
            table.keyColumns = {visible + t};
            table.keyNames = {QStringLiteral("rowid")};
            table.rowid = true;
            plan.tables.push_back(table);
        }
        plan.keyedFrom = out.columns;
        plan.keyed = keyed;
    }
    out.visibleCount = visible;
    out.columns = plan.keyed;
    out.tables = plan.tables;
}

SqliteBackend::SelectPlan &SqliteBackend::planSelect(const QString &sql)
{
    const auto found = m_plans.find(sql);
    if (found != m_plans.end())
        return *found;
    SelectPlan plan;
    plan.sql = sql;
    const SqlText::SelectShape shape = SqlText::analyzeSelect(sql);
    if (shape.simple) {
        Cached cached = acquire(sql);
        sqlite3_stmt *stmt = cached.stmt;
        QStringList tables;
        QStringList qualifiers;
        if (stmt) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const char *table = sqlite3_column_table_name(stmt, c);
                if (!table)
                    continue;
                const QString name = QString::fromUtf8(table);
                bool known = false;
                for (const QString &t : std::as_const(tables))
                    known = known || t.compare(name, Qt::CaseInsensitive) == 0;
                if (known)
                    continue;
                const QString qualifier = shape.qualifiers.value(name.toLower());
                if (qualifier.isEmpty())
                    continue;
                tables.append(name);
                qualifiers.append(qualifier);
            }
            release(sql, std::move(cached));
        }
        if (!tables.isEmpty()) {
            QString extra;
            for (int i = 0; i < tables.size(); ++i)
                extra += QStringLiteral(", %1.rowid AS \"__vyx_key_%2\"").arg(qualifiers[i]).arg(i);
            const QString keyed = sql.left(shape.fromPosition) + extra + u' ' + sql.mid(shape.fromPosition);
            sqlite3_stmt *probe = nullptr;
            const QByteArray text = keyed.toUtf8();
            // A table without row id (a view, WITHOUT ROWID) cannot be keyed: the set stays read-only there.
            if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &probe, nullptr)
                    == SQLITE_OK
                && probe) {
                plan.sql = keyed;
                plan.keyTables = tables;
                // The probe is the statement the set runs: keep it.
                Cached cached;
                cached.stmt = probe;
                cached.columns = std::make_shared<ColumnCache>();
                release(keyed, std::move(cached));
            } else {
                sqlite3_finalize(probe);
            }
        }
    }
    // Statements built with literals differ each time: keep the plans of a bounded number.
    if (m_plans.size() >= 1000)
        m_plans.clear();
    return *m_plans.insert(sql, plan);
}

void SqliteBackend::run(const QString &sql, const ParameterList &params, bool forUpdate, QueryResult &out)
{
    if (!m_db)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    const QStringList statements = translate(sql);
    // The parameters go into cells kept from call to call, whose texts reuse their buffers; a
    // statement run while another one is binding (a nested call) gets cells of its own.
    std::vector<Cell> own;
    const bool nested = m_cellsInUse;
    std::vector<Cell> &cells = nested ? own : m_cells;
    struct InUse
    {
        bool &flag;
        std::vector<Cell> &cells;
        bool nested;
        ~InUse()
        {
            if (nested)
                return;
            flag = false;
            // A long text or a picture does not stay held by the connection.
            for (Cell &cell : cells) {
                if (cell.bytes.capacity() > 4096)
                    cell.bytes = QByteArray();
            }
        }
    } inUse{m_cellsInUse, cells, nested};
    m_cellsInUse = true;
    cells.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i)
        setParameterCell(cells[i], params[i]);
    size_t next = 0;
    out.hasRows = false;
    out.changes = 0;
    // The statements of one Jet statement (a table rebuild) land together.
    const bool wrap = statements.size() > 1;
    if (wrap)
        execRaw(QStringLiteral("SAVEPOINT vyx_statement"));
    try {
        for (qsizetype i = 0; i < statements.size(); ++i) {
            const bool last = i == statements.size() - 1;
            if (last && forUpdate && SqlText::firstKeyword(statements[i]) == u"SELECT") {
                SelectPlan &plan = planSelect(statements[i]);
                runStatement(plan.sql, cells, next, true, out);
                if (out.hasRows && !plan.keyTables.isEmpty())
                    attachKeys(plan, out);
            } else {
                runStatement(statements[i], cells, next, last, out);
            }
        }
        if (next != cells.size())
            raise(m_errors, ErrorNumber::InvalidArgument, source(),
                  QStringLiteral("Die SQL-Anweisung erwartet %1 Parameter, übergeben wurden %2.")
                      .arg(next)
                      .arg(cells.size()));
        if (wrap)
            execRaw(QStringLiteral("RELEASE vyx_statement"));
    } catch (const platform::Error &) {
        if (wrap) {
            sqlite3_exec(m_db, "ROLLBACK TO vyx_statement", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE vyx_statement", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

bool SqliteBackend::writes(sqlite3_stmt *stmt) const
{
    return m_readOnly && !sqlite3_stmt_readonly(stmt);
}

void SqliteBackend::refuseWrite()
{
    raise(m_errors, ErrorNumber::ReadOnlyDatabase, source(),
              QStringLiteral("Die Datenbank '%1' ist nur zum Lesen geöffnet; die Anweisung würde sie ändern.")
                  .arg(m_path));
}

void SqliteBackend::execRaw(const QString &sql, const std::vector<Cell> &params)
{
    if (!m_db)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    QueryResult ignored;
    size_t next = 0;
    runStatement(sql, params, next, false, ignored);
}

void SqliteBackend::planReadBack(InsertPlan &plan, const std::vector<ColumnWrite> &writes)
{
    plan.readSource.clear();
    QueryResult info;
    size_t next = 0;
    runStatement(QStringLiteral("PRAGMA table_info(") + quoteName(plan.table) + u')', {}, next, true, info);
    // table_info: cid, name, type, notnull, dflt_value, pk
    struct Declared
    {
        bool hasDefault;
        bool rowidAlias;
    };
    QHash<QString, Declared> declared;
    int keyColumns = 0;
    for (long r = 0; r < info.rows.count(); ++r)
        keyColumns += RowCodec::decode(RowCodec::cellAt(info.rows.row(r), 5)).i > 0 ? 1 : 0;
    for (long r = 0; r < info.rows.count(); ++r) {
        const char *row = info.rows.row(r);
        const QString name = QString::fromUtf8(RowCodec::decode(RowCodec::cellAt(row, 1)).bytes).toLower();
        const QString type = QString::fromUtf8(RowCodec::decode(RowCodec::cellAt(row, 2)).bytes);
        const bool hasDefault = !RowCodec::isNull(RowCodec::cellAt(row, 4));
        const bool key = RowCodec::decode(RowCodec::cellAt(row, 5)).i > 0;
        declared.insert(name, Declared{hasDefault, key && keyColumns == 1 && type.compare(u"INTEGER", Qt::CaseInsensitive) == 0});
    }
    std::vector<int> sources;
    for (const QString &column : std::as_const(plan.readColumns)) {
        int source = -2;
        for (size_t w = 0; w < writes.size(); ++w)
            if (writes[w].column->compare(column, Qt::CaseInsensitive) == 0)
                source = int(w);
        const auto it = declared.constFind(column.toLower());
        if (source == -2) {
            // A default (or a column we know nothing of) shows only in the stored row.
            if (it == declared.constEnd() || it->hasDefault)
                return;
            if (it->rowidAlias)
                source = -1;
        }
        sources.push_back(source);
    }
    plan.readSource = std::move(sources);
}

void SqliteBackend::runUserQuery(const QString &sql, QueryResult &out, int)
{
    if (!m_db)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    // Only a statement SQLite itself finds read-only runs: this refuses a SELECT ... INTO (which
    // the translation turns into CREATE and INSERT) and anything else that would write.
    const QStringList statements = translate(sql);
    bool reads = statements.size() == 1;
    if (reads) {
        Cached cached = acquire(statements.front());
        reads = cached.stmt && sqlite3_stmt_readonly(cached.stmt);
        release(statements.front(), std::move(cached));
    }
    if (!reads)
        raise(m_errors, ErrorNumber::ReadOnlyDatabase, source(), QString::fromUtf8(UserQueryWritesText));
    // And while it runs, the connection refuses every write, whatever a function inside it does.
    if (sqlite3_exec(m_db, "PRAGMA query_only=ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_extended_errcode(m_db), QStringLiteral("PRAGMA query_only=ON"));
    struct QueryOnlyOff
    {
        sqlite3 *db;
        ~QueryOnlyOff() { sqlite3_exec(db, "PRAGMA query_only=OFF", nullptr, nullptr, nullptr); }
    } off{m_db};
    size_t next = 0;
    out.hasRows = false;
    out.changes = 0;
    runStatement(statements.front(), {}, next, true, out);
}

void SqliteBackend::tables(QueryResult &out)
{
    if (!m_db)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    size_t next = 0;
    runStatement(QStringLiteral("SELECT NULL AS TABLE_CATALOG, NULL AS TABLE_SCHEMA, name AS TABLE_NAME, "
                                "'TABLE' AS TABLE_TYPE FROM sqlite_master WHERE type = 'table' "
                                "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY lower(name)"),
                 {}, next, true, out);
    auto typed = std::make_shared<std::vector<ColumnInfo>>(*out.columns);
    for (ColumnInfo &col : *typed)
        col.type = adVarWChar;
    out.columns = typed;
}

void SqliteBackend::begin(int level)
{
    // A reader cannot take the write lock: its transaction is a read snapshot.
    if (level <= 1 && m_readOnly)
        beginSnapshot();
    else if (level <= 1)
        execRaw(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execRaw(QStringLiteral("SAVEPOINT vyx_tx_%1").arg(level));
}

void SqliteBackend::beginSnapshot()
{
    execRaw(QStringLiteral("BEGIN DEFERRED"));
    try {
        execRaw(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const platform::Error &) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::unique_ptr<RowCursor> SqliteBackend::openCursor(const QString &sql, const ParameterList &params)
{
    if (!m_db)
        raise(m_errors, ErrorNumber::ObjectClosed, source(), QStringLiteral("Die Verbindung ist geschlossen."));
    const QStringList statements = translate(sql);
    if (statements.size() != 1)
        raise(m_errors, ErrorNumber::InvalidArgument, source(),
              QStringLiteral("Es kann nur eine einzelne Abfrage zeilenweise gelesen werden."));
    std::vector<Cell> cells;
    cells.reserve(params.size());
    for (const Variant &p : params)
        cells.push_back(parameterCell(p));
    const QString &statement = statements.first();
    Cached cached = acquire(statement);
    if (cached.stmt && writes(cached.stmt)) {
        release(statement, std::move(cached));
        refuseWrite();
    }
    if (!cached.stmt || sqlite3_column_count(cached.stmt) == 0) {
        release(statement, std::move(cached));
        raise(m_errors, ErrorNumber::InvalidArgument, source(),
              QStringLiteral("Die SQL-Anweisung liefert keine Datensätze."));
    }
    try {
        size_t next = 0;
        bindParams(cached.stmt, cells, next);
        if (next != cells.size())
            raise(m_errors, ErrorNumber::InvalidArgument, source(),
                  QStringLiteral("Die SQL-Anweisung erwartet %1 Parameter, übergeben wurden %2.")
                      .arg(next)
                      .arg(cells.size()));
    } catch (const platform::Error &) {
        release(statement, std::move(cached));
        throw;
    }
    return std::make_unique<Cursor>(this, statement, std::move(cached), std::move(cells));
}

std::optional<qint64> SqliteBackend::rowsChanged() const
{
    if (!m_db)
        return std::nullopt;
    return qint64(sqlite3_total_changes64(m_db));
}

void SqliteBackend::commit(int level)
{
    if (level <= 1)
        execRaw(QStringLiteral("COMMIT"));
    else
        execRaw(QStringLiteral("RELEASE vyx_tx_%1").arg(level));
}

void SqliteBackend::rollback(int level)
{
    if (level <= 1) {
        // A failed statement may already have ended the transaction.
        if (!sqlite3_get_autocommit(m_db))
            execRaw(QStringLiteral("ROLLBACK"));
        return;
    }
    execRaw(QStringLiteral("ROLLBACK TO vyx_tx_%1").arg(level));
    execRaw(QStringLiteral("RELEASE vyx_tx_%1").arg(level));
}

qint64 SqliteBackend::updateRow(const BaseTable &table, const std::vector<Cell> &key,
                                const std::vector<ColumnWrite> &writes)
{
    QString sql = QStringLiteral("UPDATE ") + quoteName(table.name) + QStringLiteral(" SET ");
    std::vector<Cell> params;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += quoteName(*writes[i].column) + QStringLiteral(" = ?");
        params.push_back(*writes[i].value);
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    params.push_back(key.at(0));
    for (const ColumnWrite &w : writes) {
        if (!w.checkOriginal)
            continue;
        sql += QStringLiteral(" AND ") + quoteName(*w.column) + QStringLiteral(" IS ?");
        params.push_back(w.original);
    }
    QueryResult result;
    size_t next = 0;
    runStatement(sql, params, next, false, result);
    return result.changes;
}

qint64 SqliteBackend::deleteRow(const BaseTable &table, const std::vector<Cell> &key)
{
    QueryResult result;
    size_t next = 0;
    runStatement(QStringLiteral("DELETE FROM ") + quoteName(table.name) + QStringLiteral(" WHERE rowid = ?"),
                 {key.at(0)}, next, false, result);
    return result.changes;
}

void SqliteBackend::insertRow(const BaseTable &table, const std::vector<ColumnWrite> &writes,
                              const QStringList &readColumns, RowEncoder &readBack, bool &readBackFound,
                              std::vector<Cell> &key)
{
    // A recordset adding many rows sends the same statements each time: build their text once.
    InsertPlan *plan = nullptr;
    // The same recordset adding again hands over the very same name strings. The plan holds
    // references to those strings, so an equal data address means an equal name.
    if (!m_insertPlans.empty()) {
        InsertPlan &last = m_insertPlans.back();
        bool same = last.table == table.name && last.readColumns.constData() == readColumns.constData()
            && last.readColumns.size() == readColumns.size() && last.columns.size() == qsizetype(writes.size());
        for (size_t i = 0; same && i < writes.size(); ++i)
            same = last.columns[qsizetype(i)].constData() == writes[i].column->constData();
        if (same)
            plan = &last;
    }
    for (size_t i = 0; !plan && i < m_insertPlans.size(); ++i) {
        InsertPlan &p = m_insertPlans[i];
        if (p.table != table.name || p.readColumns != readColumns || p.columns.size() != qsizetype(writes.size()))
            continue;
        bool same = true;
        for (size_t w = 0; same && w < writes.size(); ++w)
            same = p.columns[qsizetype(w)] == *writes[w].column;
        if (same) {
            // Most recently used last, so the quick check above finds it next time.
            std::rotate(m_insertPlans.begin() + qsizetype(i), m_insertPlans.begin() + qsizetype(i) + 1, m_insertPlans.end());
            plan = &m_insertPlans.back();
            plan->readColumns = readColumns;
            for (size_t w = 0; w < writes.size(); ++w)
                plan->columns[qsizetype(w)] = *writes[w].column;
        }
    }
    if (!plan) {
        InsertPlan p;
        p.table = table.name;
        p.readColumns = readColumns;
        p.insert = insertStatement(table.name, writes, u'"', u'"');
        for (const ColumnWrite &w : writes)
            p.columns.append(*w.column);
        if (!readColumns.isEmpty())
            p.select = QStringLiteral("SELECT ") + nameList(readColumns, u'"', u'"') + QStringLiteral(" FROM ")
                + quoteName(table.name) + QStringLiteral(" WHERE rowid = ?");
        if (m_insertPlans.size() >= 8) {
            dropPlan(m_insertPlans.front());
            m_insertPlans.erase(m_insertPlans.begin());
        }
        m_insertPlans.push_back(std::move(p));
        plan = &m_insertPlans.back();
    }
    int prepared = 0;
    {
        if (!plan->insertStatement) {
            Cached cached = acquire(plan->insert);
            plan->insertStatement = cached.stmt;
        }
        Resetter resetter{plan->insertStatement};
        int index = 1;
        for (const ColumnWrite &w : writes)
            bindCell(plan->insertStatement, index++, *w.value);
        const int rc = step(plan->insertStatement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            fail(rc, plan->insert);
        prepared = sqlite3_stmt_status(plan->insertStatement, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    statementRan(plan->insert);
    const qint64 rowid = sqlite3_last_insert_rowid(m_db);
    key.assign(1, Cell::integer(rowid));
    readBack.clear();
    readBackFound = false;
    if (readColumns.isEmpty())
        return;
    // A schema change prepares the INSERT again; then the table is looked at again too.
    if (plan->prepared != prepared) {
        plan->prepared = prepared;
        planReadBack(*plan, writes);
    }
    if (!plan->readSource.empty()) {
        for (const int source : plan->readSource) {
            if (source >= 0)
                readBack.append(*writes[size_t(source)].value);
            else if (source == -1)
                readBack.appendInt(rowid);
            else
                readBack.appendNull();
        }
        readBackFound = true;
        return;
    }
    // Read the row back as stored, so that defaults and the new key show at once.
    if (!plan->selectStatement) {
        Cached cached = acquire(plan->select);
        plan->selectStatement = cached.stmt;
    }
    sqlite3_stmt *stmt = plan->selectStatement;
    Resetter resetter{stmt};
    bindCell(stmt, 1, key[0]);
    const int rc = step(stmt);
    if (rc == SQLITE_DONE)
        return;
    if (rc != SQLITE_ROW)
        fail(rc, plan->select);
    for (int i = 0; i < readColumns.size(); ++i)
        appendColumn(stmt, i, readBack);
    readBackFound = true;
}

} // namespace ado::detail
