#pragma once

#include "Backend.h"
#include "ColumnInfo.h"
#include "Field.h"
#include "Recordset.h"

#include <memory>
#include <vector>

namespace ado::detail {

class RecordsetData
{
public:
    explicit RecordsetData(Recordset *q);

    Recordset *q;
    int cursorLocation = adUseClient;
    int cursorType = adOpenStatic;
    int lockType = adLockOptimistic;
    std::shared_ptr<Connection> connection;
    QString source;
    ParameterList params;
    bool open = false;
    bool readOnly = false;
    bool userQuery = false;   // opened by OpenUserQuery
    QueryResult result;
    ado::Fields fields;
    long pos = 0;
    // The current row was deleted: reads see its last values, the next MoveNext stays on the
    // row that took its place.
    const char *deletedRow = nullptr;
    int editMode = adEditNone;
    // The values of the edit under way; editSet marks the fields it has set. The cells stay
    // between edits (emptied, with their buffers) and mean nothing while no edit runs.
    std::vector<Cell> editValues;
    std::vector<char> editSet;
    long addReturn = 0;
    QString sort;
    struct NameEntry
    {
        size_t hash;
        int index;
    };
    std::vector<NameEntry> names;
    // The columns a new row reads back from its table, worked out once per set.
    struct AddPlan
    {
        int table = -1;
        QStringList readColumns;
        std::vector<int> readIndex;
        bool wholeRow = false;
    } addPlan;
    Target target = Target::Sqlite;
    // Buffers of Update, kept so that adding many rows does not allocate them each time.
    RowEncoder scratchRow;
    RowEncoder scratchReadBack;
    std::vector<ColumnWrite> scratchWrites;

    // Takes over the rows of a statement run elsewhere (Execute, OpenSchema).
    void adopt(const std::shared_ptr<Connection> &conn, const QString &sql, const ParameterList &parameters,
               QueryResult &&rows, int cursor, int lock);
    void load(QueryResult &&rows);
    void beginEdit(int mode);
    void openWith(const QString &sql, const ParameterList &parameters);
    void runUserQuery(QueryResult &rows);

    Errors *errors() const;
    [[noreturn]] void fail(long number, const QString &description) const;
    void requireOpen() const;
    void requireCurrent() const;
    Backend &backend() const;
    bool updatable() const { return !readOnly && lockType != adLockReadOnly; }

    long count() const { return result.rows.count(); }
    int columnCount() const { return result.visibleCount; }
    bool eof() const;
    bool bof() const;
    const char *currentRowData() const;
    // The cell of `column` in an encoded row (rows are never changed in place, so a row's
    // address names its content).
    const char *cellOf(const char *row, int column) const;
    mutable const char *offsetsRow = nullptr;
    mutable std::vector<const char *> offsets;
    Variant value(int column) const;
    Variant originalValue(int column) const;
    Variant valueAt(long row, int column) const;
    void setValue(int column, const Variant &value);
    int indexOf(QStringView name) const;
    Field &field(int index) const;
    Field &field(const QString &name) const;

    // Drops a pending edit or new row without writing it.
    void endEdit();
    void setPosition(long row, bool notify = true);
    void update();
    void cancelUpdate();
    void addNew();
    void remove();
    bool find(const QString &criteria, long skip, int direction);
    void applySort(const QString &sortText);
    void refreshRows(const QString &keyColumn, const std::vector<Variant> &keys, const QString &sql,
                     const ParameterList &parameters, bool descending);
};

} // namespace ado::detail
