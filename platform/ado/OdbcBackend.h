#pragma once

#include "Backend.h"
#include "ConnectionString.h"

#include <QHash>

namespace ado::detail {

// A database through unixODBC (SQL Server through FreeTDS at a shop). SQL goes to the driver
// unchanged; rows are identified for edits by the table's primary key.
class OdbcBackend : public Backend
{
public:
    explicit OdbcBackend(Errors &errors);
    ~OdbcBackend() override;

    void open(const ConnectionTarget &target, const DateSettings &settings);

    Target target() const override { return Target::Odbc; }
    bool isSqlServer() const override { return m_sqlServer; }
    void close() override;
    void setDateSettings(const DateSettings &settings) override;
    void run(const QString &sql, const ParameterList &params, bool forUpdate, QueryResult &out) override;
    void tables(QueryResult &out) override;
    void runUserQuery(const QString &sql, QueryResult &out, int level) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    // SQL Server: snapshot isolation where the database allows it, else serializable, and the
    // session's level back afterwards. Other databases: one transaction at their default level.
    void beginSnapshot() override;
    void endSnapshot() override;
    qint64 updateRow(const BaseTable &table, const std::vector<Cell> &key,
                     const std::vector<ColumnWrite> &writes) override;
    qint64 deleteRow(const BaseTable &table, const std::vector<Cell> &key) override;
    void insertRow(const BaseTable &table, const std::vector<ColumnWrite> &writes, const QStringList &readColumns,
                   RowEncoder &readBack, bool &readBackFound, std::vector<Cell> &key) override;

    // "SET DATEFORMAT dmy" for the order of day, month and year in DatumFormat.
    static QString dateFormatStatement(const DateSettings &settings);

private:
    void mapSingleTable(const QString &sql, std::vector<ColumnInfo> &columns);
    // Refuses a writing statement or row change on a read-only connection (the driver's access
    // mode is only a hint to some drivers).
    void refuseWrite(const QString &sql);

    // The first value of a query of the layer's own (Null as an empty cell).
    Cell scalar(const QString &sql);
    // Gives the session back the isolation level it had before the snapshot.
    void endSnapshotLevel();

    class Private;
    std::unique_ptr<Private> d;
    bool m_sqlServer = false;
    bool m_readOnly = false;
    // The session's isolation level before a snapshot ("READ COMMITTED", ...); empty when the
    // snapshot changed none.
    QString m_levelBeforeSnapshot;
};

} // namespace ado::detail
