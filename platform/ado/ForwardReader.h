#pragma once

#include "platform_ado_export.h"

#include "Variant.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace ado {

class Connection;
namespace detail {
class RowCursor;
struct ColumnInfo;
} // namespace detail

// The rows of one query, read once from the first to the last without holding the result in
// memory: for writing large results out (export files). The values are the Variants a
// recordset gives for the same columns. On SQLite the statement is stepped row by row; on
// ODBC the result is fetched whole first (an open driver cursor would keep the connection busy
// for the rest of the program).
//
// The reader keeps its connection alive; other statements may run on the connection while it
// reads (a COUNT(*) of the same rows for a progress bar: inside a ReadSnapshotGuard both see the
// same rows). Failures fill the connection's Errors() and throw platform::Error.
class PLATFORM_ADO_EXPORT ForwardReader
{
public:
    // Runs sql ("?" placeholders take params) and stands on its first row (or at EOF).
    ForwardReader(const std::shared_ptr<Connection> &connection, const QString &sql, const ParameterList &params = {});
    ~ForwardReader();
    ForwardReader(const ForwardReader &) = delete;
    ForwardReader &operator=(const ForwardReader &) = delete;

    bool Eof() const { return m_row == nullptr; }
    // Throws 3021 at EOF.
    void MoveNext();
    // 1-based position of the current row; -3 at EOF (as a recordset).
    long AbsolutePosition() const;
    int columnCount() const;
    QString name(int column) const;
    // The column's index by name, ignoring case; -1 when there is none.
    int indexOf(QStringView name) const;
    // The value of a column on the current row. Throws 3021 at EOF, 3265 for an index outside
    // the columns.
    Variant value(int column) const;

private:
    void locateCells();

    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<detail::RowCursor> m_cursor;
    const std::vector<detail::ColumnInfo> *m_columns;
    const char *m_row = nullptr;
    std::vector<const char *> m_cells;
    long m_position = 0;
};

} // namespace ado
