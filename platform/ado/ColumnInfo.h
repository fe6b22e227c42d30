#pragma once

#include "RowStore.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace ado::detail {

// What the layer knows of one result column.
struct ColumnInfo
{
    QString name;          // the field name as Jet gives it
    QString label;         // the name the database reported (alias or column name)
    QString baseTable;     // table the value comes from; empty for computed columns
    QString baseColumn;    // column in that table
    QString declaredType;  // as declared in the schema (or the ODBC type name)
    int type = 0;          // ADO type code
    long definedSize = 0;  // VARCHAR(n)
    int table = -1;        // index into QueryResult::tables, -1 when not updatable
    size_t nameHash = 0;   // foldedHash(name), for lookups by name
    bool autoIncrement = false;
    bool longValue = false;   // MEMO and the like: not compared by the optimistic check
};

// A table that result columns come from, with what identifies its rows.
struct BaseTable
{
    QString name;
    // Columns of the result that hold the row's key (hidden row id or primary key columns).
    std::vector<int> keyColumns;
    // Names of those key columns in the table ("rowid" on SQLite).
    QStringList keyNames;
    // The key is the SQLite row id (a hidden column of the result).
    bool rowid = false;
};

// The outcome of running one statement.
struct QueryResult
{
    bool hasRows = false;         // the statement delivered a result (possibly empty)
    qint64 changes = 0;           // rows changed by INSERT/UPDATE/DELETE
    // Shared between the results of one prepared statement: never changed once handed out.
    std::shared_ptr<const std::vector<ColumnInfo>> columns;
    int visibleCount = 0;         // columns after these are hidden key columns
    std::vector<BaseTable> tables;
    RowStore rows;

    const ColumnInfo &column(int index) const { return (*columns)[size_t(index)]; }
    int columnCount() const { return columns ? int(columns->size()) : 0; }
};

// A hash of a name that ignores case, for lookups by name without building folded copies.
size_t foldedHash(QStringView name);

// Jet's field names: a column that two tables deliver under the same name is named
// "table.column"; aliases and unique names stay as they are. Sets ColumnInfo::name.
void applyJetNames(std::vector<ColumnInfo> &columns);

} // namespace ado::detail
