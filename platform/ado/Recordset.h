#pragma once

#include "platform_ado_export.h"

#include "AdoConstants.h"
#include "Field.h"
#include "Variant.h"

#include <QObject>
#include <QString>

#include <memory>

namespace ado {

class Connection;

// A client-side recordset: Open fetches the whole result into memory and holds no lock on the
// database afterwards; changes of other connections appear after Requery. Edits are written row
// by row at once (AddNew/Update/Delete), each committing on its own unless the connection has a
// transaction open. Shared by reference between its owners (std::shared_ptr<Recordset>); all of
// them see the same current row.
//
// Update targets the row by its key (SQLite: the row id, fetched as a hidden column, so tables
// without a key update too) plus the original values of the changed columns: when another
// connection changed or deleted the row meanwhile, Update and Delete throw
// ErrorNumber::RowChanged and nothing is written. In a two-table join each changed column is
// written to its own table by that table's key. After Update of a new row the row is read back,
// so its autonumber key and column defaults are readable at once; it stays the current and last
// row even when it does not match the WHERE clause.
//
// Failures fill the connection's Errors() and throw platform::Error; a failed Update leaves the
// edit pending (EditMode() != adEditNone) for CancelUpdate.
//
// For grids and list models (the model is the view's, the row access is this class's):
// - RecordCount() rows, Fields() for the columns (Name(), Type()),
// - valueAt(row, column) reads any row in O(1) without moving the current row,
// - currentIndex()/moveTo(row) read and set the current row by 0-based index,
// - the signals below tell a model about resets, row changes and the current row.
// A row-drawing callback that must see the recordset standing on the drawn row calls
// moveTo(row, false), then moveTo(saved, false) afterwards.
class PLATFORM_ADO_EXPORT Recordset : public QObject
{
    Q_OBJECT
public:
    explicit Recordset(QObject *parent = nullptr);
    ~Recordset() override;

    // Defaults: client cursor (3), static (3), optimistic (3). A batch-optimistic lock (4) acts
    // as optimistic; read-only (1) refuses edits with 3251. Settable only while closed.
    int CursorLocation() const;
    void setCursorLocation(int location);
    int CursorType() const;
    void setCursorType(int cursorType);
    int LockType() const;
    void setLockType(int lockType);
    std::shared_ptr<Connection> ActiveConnection() const;
    void setActiveConnection(const std::shared_ptr<Connection> &connection);

    // Runs source on ActiveConnection(); "?" placeholders take params. A statement without result
    // rows runs and leaves the recordset closed (State() 0). The current row is the first.
    // Throws 3705 when already open, 3704 without an open connection.
    void Open(const QString &source, const ParameterList &params = {});
    void Open(const QString &source, const std::shared_ptr<Connection> &connection,
              int cursorType = adOpenUnspecified, int lockType = adLockUnspecified,
              const ParameterList &params = {});
    // Runs SQL the user wrote himself (a stored report) so that it cannot change the database:
    // the set opens static and read-only. The text must be one statement beginning with SELECT;
    // on SQLite it must also be one SQLite finds read-only and runs with the connection set to
    // query only; on ODBC no word that could write (see SqlText::serverWriteWord) may stand
    // outside literals, comments and quoted names, and it runs in a transaction rolled back after
    // the fetch. A refusal throws ErrorNumber::ReadOnlyDatabase ("Ein Bericht darf die Datenbank
    // nicht verändern.", on ODBC with a second line naming the word) before anything ran.
    // Requery runs the text the same way.
    void OpenUserQuery(const QString &sql, const std::shared_ptr<Connection> &connection);
    // Drops the rows; a pending edit is discarded. Closing a closed recordset does nothing.
    void Close();
    int State() const;
    QString Source() const;

    // Runs the same SQL with the same parameters again; the first row becomes current.
    void Requery();
    // Reads the rows whose column keyColumn holds one of keys again, without reading the rest
    // of the set: source (its "?" taking params) selects over the set's own columns, among the
    // rows with those keys, the ones the set is to hold. A row it gives replaces the set's row
    // with its key in place (rowChanged) or, new to the set, is inserted where the set's order
    // by keyColumn puts it (aboutToInsertRow, rowInserted; the set stands in that order,
    // descending or not, and has no Sort); a row of the set with one of the keys that source
    // does not give leaves the set (aboutToRemoveRow, rowRemoved). Nothing is written. The
    // current row stays on its row, or on the one that took its place. Throws 3219 while an
    // edit is pending or a Sort is set, 3265 for an unknown key column, 3001 when source gives
    // other columns than the set has.
    void RefreshRows(const QString &keyColumn, const std::vector<Variant> &keys, const QString &source,
                     const ParameterList &params, bool descending);

    // Eof, Bof, RecordCount and AbsolutePosition throw 3704 on a closed recordset, as ADO did.
    bool Eof() const;
    bool Bof() const;
    // Moving while an edit is pending writes it first (Update), as ADO did.
    void MoveFirst();
    void MoveLast();
    void MoveNext();       // throws 3021 at EOF
    void MovePrevious();   // throws 3021 at BOF
    void Move(long numRecords);

    long RecordCount() const;
    // 1-based position of the current row; -2 at BOF, -3 at EOF (ADO's adPosBOF/adPosEOF).
    long AbsolutePosition() const;
    void setAbsolutePosition(long position);

    ado::Fields &Fields() const;
    Field &Fields(const QString &name) const { return Fields().Item(name); }
    Field &Fields(int index) const { return Fields().Item(index); }
    Field &operator[](const QString &name) const { return Fields().Item(name); }
    Field &operator[](int index) const { return Fields().Item(index); }

    // A new row at the end, pending until Update; its fields start Null.
    void AddNew();
    void Update();
    // Drops the pending edit; after AddNew the row that was current before becomes current again.
    void CancelUpdate();
    // Deletes the current row in the database at once and takes it out of the set. Until the next
    // move the deleted row stays current (its fields still read, edits fail with 3021); MoveNext
    // then goes to the row that followed it, so "Delete, MoveNext" loops visit every row once.
    void Delete();
    int EditMode() const;   // adEditNone, adEditInProgress, adEditAdd

    // Searches one criterion "Field op value" (op = < > <= >= <> LIKE; value 'text' with quotes
    // doubled, a number or #date#) from the current row (skipRecords rows further) in the given
    // direction. Text compares without regard to case; a quoted number matches a numeric column.
    // Found: that row becomes current and true is returned. Not found: EOF (BOF backwards), false.
    // Throws 3001 on a criterion it cannot read, 3265 on an unknown field.
    bool Find(const QString &criteria, long skipRecords = 0, int searchDirection = adSearchForward);

    // "Field [ASC|DESC][, Field [ASC|DESC]...]": reorders the rows themselves (stable, text
    // without regard to case, Null first), so MoveFirst/MoveNext walk in that order. An empty
    // text restores the order of the query. Throws 3265 on an unknown field.
    QString Sort() const;
    void setSort(const QString &sort);

    // --- Row access by index, for grid models ---
    // The value of column `column` on row `row` (0-based, in the current sort order), without
    // moving the current row. A pending edit shows on its row. Throws 3021 outside the rows.
    Variant valueAt(long row, int column) const;
    // 0-based index of the current row; -1 at BOF, RecordCount() at EOF or while adding.
    long currentIndex() const;
    // Makes row `row` current (-1 = BOF, RecordCount() = EOF). A pending edit is written first.
    // With notify false no currentChanged is emitted (for callbacks that peek at a row).
    void moveTo(long row, bool notify = true);

signals:
    // All rows replaced (Open, Requery, Sort, Close).
    void aboutToReset();
    void reset();
    // The current row moved to `row` (0-based; -1 BOF, RecordCount() EOF).
    void currentChanged(long row);
    // A new row was stored by Update after AddNew and appended at `row`.
    void aboutToInsertRow(long row);
    void rowInserted(long row);
    // Row `row` was deleted.
    void aboutToRemoveRow(long row);
    void rowRemoved(long row);
    // Row `row` got new values (Update), or its pending edit started or ended.
    void rowChanged(long row);

private:
    friend class Connection;
    std::unique_ptr<detail::RecordsetData> d;
};

} // namespace ado
