#pragma once

#include "Backend.h"
#include "LockFile.h"

#include <QHash>
#include <QStringList>

#include <array>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

// A database file through SQLite. Jet SQL is translated by the dialect; every statement
// prepared is kept for reuse, keyed by its text.
class SqliteBackend : public Backend
{
public:
    explicit SqliteBackend(Errors &errors);
    ~SqliteBackend() override;

    // Opens an existing database (create false) or a new file (create true; the caller has made
    // sure none is there). Holds the lock file while open. readOnly opens an existing file for
    // reading only: no lock file, no change of journal mode, no checkpoint; every writing
    // statement fails with 3027 and BeginTrans starts a read transaction.
    void open(const QString &path, bool create, const DateSettings &settings, bool readOnly = false);
    bool readOnly() const { return m_readOnly; }

    Target target() const override { return Target::Sqlite; }
    void close() override;
    void setDateSettings(const DateSettings &settings) override;
    void run(const QString &sql, const ParameterList &params, bool forUpdate, QueryResult &out) override;
    void tables(QueryResult &out) override;
    void runUserQuery(const QString &sql, QueryResult &out, int level) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    // A deferred transaction whose first read fixes the snapshot (in WAL mode writers of other
    // connections go on; BeginTrans's IMMEDIATE would block them).
    void beginSnapshot() override;
    std::optional<qint64> rowsChanged() const override;
    // Steps the prepared statement row by row; the result is never held as a whole.
    std::unique_ptr<RowCursor> openCursor(const QString &sql, const ParameterList &params) override;
    qint64 updateRow(const BaseTable &table, const std::vector<Cell> &key,
                     const std::vector<ColumnWrite> &writes) override;
    qint64 deleteRow(const BaseTable &table, const std::vector<Cell> &key) override;
    void insertRow(const BaseTable &table, const std::vector<ColumnWrite> &writes, const QStringList &readColumns,
                   RowEncoder &readBack, bool &readBackFound, std::vector<Cell> &key) override;

    // Runs SQLite SQL as it stands (no translation), for the layer's own statements.
    void execRaw(const QString &sql, const std::vector<Cell> &params = {});
    const QString &path() const { return m_path; }

private:
    class Cursor;
    friend class Cursor;

    struct SelectPlan
    {
        QString sql;             // the statement to run (with hidden key columns when possible)
        QStringList keyTables;   // tables whose row id the hidden columns carry, in order
        // The column description with each column's table, for the description it came from.
        std::shared_ptr<const std::vector<ColumnInfo>> keyedFrom;
        std::shared_ptr<const std::vector<ColumnInfo>> keyed;
        std::vector<BaseTable> tables;
    };

    // Column descriptions of a prepared statement, kept until SQLite prepares it again.
    struct ColumnCache
    {
        int prepared = -1;
        bool computed = false;   // some column has no declared type
        std::shared_ptr<const std::vector<ColumnInfo>> columns;
    };
    struct Cached
    {
        sqlite3_stmt *stmt = nullptr;
        quint64 used = 0;
        std::shared_ptr<ColumnCache> columns;
    };

    QStringList translate(const QString &jetSql);
    Cached acquire(const QString &sql);
    void release(const QString &sql, Cached &&cached);
    // Into the shared cache, the least used statement leaving it when it is full.
    void keep(const QString &sql, Cached &&cached);
    void finalizeAll();
    // Steps once, waiting for other writers while no transaction of ours is open.
    int step(sqlite3_stmt *stmt);
    void bindCell(sqlite3_stmt *stmt, int index, const Cell &cell);
    void bindParams(sqlite3_stmt *stmt, const std::vector<Cell> &cells, size_t &next);
    static void appendColumn(sqlite3_stmt *stmt, int column, RowEncoder &encoder);
    // Runs one statement; with collect its rows land in out.
    void runStatement(const QString &sql, const std::vector<Cell> &cells, size_t &next, bool collect,
                      QueryResult &out);
    void fetch(sqlite3_stmt *stmt, int rc, ColumnCache &columns, QueryResult &out);
    SelectPlan &planSelect(const QString &sql);
    void attachKeys(SelectPlan &plan, QueryResult &out);
    [[noreturn]] void fail(int rc, const QString &context = QString());

    // A statement that would write on a read-only connection; such a one is refused.
    bool writes(sqlite3_stmt *stmt) const;
    [[noreturn]] void refuseWrite();

    sqlite3 *m_db = nullptr;
    bool m_readOnly = false;
    QString m_path;
    LockFile m_lock;
    DateSettings m_dates;
    QHash<QString, Cached> m_statements;
    struct RecentStatement
    {
        QString sql;
        Cached cached;
    };
    std::array<RecentStatement, 4> m_recentStatements;
    // Translations of this connection by their Jet text, under its date settings: a statement
    // sent again and again (a row-by-row import) is not translated or looked up in the shared
    // cache every time.
    QHash<QString, QStringList> m_translations;
    struct RecentTranslation
    {
        QString jet;
        QStringList sqlite;
    };
    std::array<RecentTranslation, 8> m_recentTranslations;
    std::size_t m_nextRecent = 0;
    void remember(const QString &jetSql, const QStringList &statements);
    // The cells of the parameters of the statement being run, kept for the next one.
    std::vector<Cell> m_cells;
    bool m_cellsInUse = false;
    quint64 m_tick = 0;
    QHash<QString, SelectPlan> m_plans;
    struct InsertPlan
    {
        QString table;
        QStringList columns;
        QStringList readColumns;
        QString insert;
        QString select;
        // Where each read-back column comes from when the row need not be read again: the index
        // of its write, -1 for the row id, -2 for Null. Empty: read the row back.
        std::vector<int> readSource;
        int prepared = -1;
        // The plan keeps its two statements, out of the shared cache.
        sqlite3_stmt *insertStatement = nullptr;
        sqlite3_stmt *selectStatement = nullptr;
    };
    void dropPlan(InsertPlan &plan);
    void planReadBack(InsertPlan &plan, const std::vector<ColumnWrite> &writes);
    std::vector<InsertPlan> m_insertPlans;
    // The cursors walking a statement of this connection; closing ends them.
    std::vector<Cursor *> m_cursors;

    // Resets a statement however the scope is left.
    struct Resetter
    {
        sqlite3_stmt *stmt;
        ~Resetter();
    };
    // Puts a statement back into the cache however the scope is left.
    struct Releaser
    {
        SqliteBackend *self;
        const QString &sql;
        Cached &cached;
        ~Releaser() { self->release(sql, std::move(cached)); }
    };
};

} // namespace ado::detail
