/*
 * Keeps a query's rows in memory and moves a cursor over them, collecting changes to one row in a
 * buffer until they are written. The public methods mostly check state and hand over to
 * RecordsetData. Rows come from the backend as a QueryResult, which load puts in place. setValue
 * and addNew fill editValues and mark columns in editSet; update sends those to the backend first
 * and changes the rows in memory afterwards. Moving the cursor goes through setPosition, which
 * writes a pending edit before it moves. Signals tell listeners such as views about resets, row
 * changes and the new position.
 */
#include "Recordset.h"

#include "Connection.h"
#include "Connection_p.h"
#include "Error.h"
#include "FieldTypes.h"
#include "GermanFormat.h"
#include "Recordset_p.h"
#include "SqlText.h"
#include "TextCompare.h"
#include "TransactionGuard.h"
#include "VariantText.h"

#include <JetValues.h>

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ado {

namespace {

Q_LOGGING_CATEGORY(lcRecordset, "vyx.ado.recordset")

const QString &recordsetSource()
{
    static const QString s = QStringLiteral("ADODB.Recordset");
    return s;
}

const QString &noCurrentRecordText()
{
    static const QString s = QStringLiteral("Entweder BOF oder EOF ist True, oder der aktuelle Datensatz wurde "
                                            "gelöscht. Der angeforderte Vorgang benötigt einen aktuellen Datensatz.");
    return s;
}

// Characters as Jet counts them (UTF-16 units) of UTF-8 text, without decoding it.
long utf16Length(const QByteArray &utf8)
{
    long length = 0;
    for (const char ch : utf8) {
        // A continuation byte (10xxxxxx) adds nothing, so a character counts at its lead byte. A
        // lead byte from 0xF0 up opens a four-byte character, which takes two UTF-16 units. "aä€"
        // has 6 bytes and counts 3; one emoji has 4 bytes and counts 2.
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) != 0x80)
            length += b >= 0xF0 ? 2 : 1;
    }
    return length;
}

// Trims, then takes off one matching pair: " [Kunden Nr] " becomes "Kunden Nr", while a lone
// bracket stays. The result is a view into the caller's text and must not outlive it.
QStringView withoutBrackets(QStringView name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
        return name.mid(1, name.size() - 2);
    return name;
}

} // namespace

namespace detail {

RecordsetData::RecordsetData(Recordset *owner) : q(owner), fields(this) {}

Errors *RecordsetData::errors() const
{
    return connection ? &connection->Errors() : nullptr;
}

// Callers carry on after this as if their check had passed, so it must not return. With a
// connection the error goes through that connection's Errors; without one it is thrown directly.
void RecordsetData::fail(long number, const QString &description) const
{
    if (Errors *e = errors())
        raise(*e, number, recordsetSource(), description);
    throw platform::Error(number, recordsetSource(), description);
}

void RecordsetData::requireOpen() const
{
    if (!open)
        fail(ErrorNumber::ObjectClosed, QStringLiteral("Der Vorgang ist für ein geschlossenes Objekt nicht zulässig."));
}

// A row being added counts as current although pos then equals count(). A deleted row does not,
// even though its values can still be read until the cursor moves.
void RecordsetData::requireCurrent() const
{
    requireOpen();
    if (editMode == adEditAdd)
        return;
    if (deletedRow || pos < 0 || pos >= count())
        fail(ErrorNumber::NoCurrentRecord, noCurrentRecordText());
}

// Asked for anew at each use, because the connection may be closed while the rows stay in memory.
// Reading cells does not come through here and so works without a backend.
Backend &RecordsetData::backend() const
{
    if (!connection || !ConnectionData::backendOf(*connection))
        fail(ErrorNumber::ObjectClosed, QStringLiteral("Die Verbindung des Recordsets ist geschlossen."));
    return *ConnectionData::backendOf(*connection);
}

// A row being added sits at pos == count() without being EOF, and a deleted row is neither BOF nor
// EOF. In an empty set pos is 0 and both ends hold at once.
bool RecordsetData::eof() const
{
    if (editMode == adEditAdd || deletedRow)
        return false;
    return pos >= count();
}

bool RecordsetData::bof() const
{
    if (editMode == adEditAdd || deletedRow)
        return false;
    return pos < 0 || count() == 0;
}

// Takes over rows that were already fetched, instead of running a statement as openWith does. The
// source and parameters are kept so that Requery can repeat the query. Without a backend the
// target keeps its former value.
void RecordsetData::adopt(const std::shared_ptr<Connection> &conn, const QString &sql,
                          const ParameterList &parameters, QueryResult &&rows, int cursor, int lock)
{
    connection = conn;
    userQuery = false;
    if (conn && ConnectionData::backendOf(*conn))
        target = ConnectionData::backendOf(*conn)->target();
    source = sql;
    params = parameters;
    cursorType = cursor;
    lockType = lock;
    readOnly = lock == adLockReadOnly;
    load(std::move(rows));
}

// Swaps in a whole new row set and goes to its first row. The new rows, names, fields and sort are
// in place between aboutToReset and reset, so a listener that reads on reset sees the finished
// state.
void RecordsetData::load(QueryResult &&rows)
{
    emit q->aboutToReset();
    result = std::move(rows);
    // The cached offsets point into the rows about to go. cellOf recognises a row by its address,
    // and a new row could lie at an old address and be read through stale pointers.
    offsetsRow = nullptr;
    const int visible = result.visibleCount;
    std::vector<NameEntry> newNames;
    newNames.reserve(size_t(visible));
    // Hidden key columns lie behind the visible ones and get no entry here, so indexOf cannot find
    // them by plain name.
    for (int c = 0; c < visible; ++c)
        newNames.push_back(NameEntry{result.column(c).nameHash, c});
    // The same columns keep their Field objects, so references held by callers stay good.
    bool sameColumns = fields.m_fields.size() == size_t(visible) && names.size() == size_t(visible);
    // The order counts as well, since a Field is built for a column index: A, B followed by B, A
    // rebuilds the fields.
    for (int c = 0; sameColumns && c < visible; ++c)
        sameColumns = names[size_t(c)].hash == newNames[size_t(c)].hash;
    // The plan for added rows refers to table and column numbers of the former result, so the next
    // insert must work it out again.
    addPlan.table = -1;
    if (!sameColumns) {
        fields.m_fields.clear();
        for (int c = 0; c < visible; ++c)
            fields.m_fields.push_back(std::unique_ptr<Field>(new Field(this, c)));
    }
    names.swap(newNames);
    open = true;
    pos = 0;
    deletedRow = nullptr;
    endEdit();
    // Requery arrives here with the sort still set, while opening a new source clears it first.
    if (!sort.isEmpty()) {
        try {
            applySort(sort);
        } catch (const platform::Error &e) {
            // The columns changed under a kept sort: show the rows in query order.
            qCWarning(lcRecordset) << "sort no longer applies:" << e.what();
            sort.clear();
        }
    }
    emit q->reset();
    emit q->currentChanged(pos);
}

// The SELECT check stands before the backend call and in the one method that both OpenUserQuery
// and Requery use, so a repeated query passes it again. The source must be stored before this is
// called.
void RecordsetData::runUserQuery(QueryResult &rows)
{
    Backend &b = backend();
    if (!SqlText::userStatementIsSelect(source))
        fail(ErrorNumber::ReadOnlyDatabase, QString::fromUtf8(UserQueryWritesText));
    b.runUserQuery(source, rows, ConnectionData::of(*connection).level);
}

// The statement runs before source, params and readOnly are stored, so a failing one leaves those
// as they were. When hasRows is false, load is skipped and the recordset stays closed, as after a
// statement run for its effect.
void RecordsetData::openWith(const QString &sql, const ParameterList &parameters)
{
    userQuery = false;
    Backend &b = backend();
    target = b.target();
    QueryResult rows;
    b.run(sql, parameters, lockType != adLockReadOnly, rows);
    source = sql;
    params = parameters;
    readOnly = lockType == adLockReadOnly;
    if (!rows.hasRows)
        return;
    load(std::move(rows));
}

const char *RecordsetData::cellOf(const char *row, int column) const
{
    // Reading field after field of one row walks its cells once, not once per field.
    if (row != offsetsRow) {
        // Encoded cells vary in length, so a cell is reached by stepping over the ones before it.
        // The count includes the hidden columns, and the last cell's offset is known after a
        // single walk.
        const int count = result.columnCount();
        offsets.resize(size_t(count));
        const char *p = row;
        for (int c = 0; c < count; ++c) {
            offsets[size_t(c)] = p;
            p = RowCodec::next(p);
        }
        offsetsRow = row;
    }
    return offsets[size_t(column)];
}

// After a delete this still returns the removed row's bytes, so the row store must keep them
// readable after remove. pos by then already points at the following row.
const char *RecordsetData::currentRowData() const
{
    if (deletedRow)
        return deletedRow;
    return result.rows.row(pos);
}

// Looks in the edit buffer first and in the stored row second. With 10 stored and 12 assigned,
// this gives 12 and originalValue gives 10; after CancelUpdate both give 10. In a new row a field
// not yet assigned reads as Null, because beginEdit empties the buffer.
Variant RecordsetData::value(int column) const
{
    requireOpen();
    const ColumnInfo &col = result.column(column);
    if (editMode == adEditAdd)
        return valueFromCell(editValues[size_t(column)], col.type);
    if (!deletedRow && (pos < 0 || pos >= count()))
        fail(ErrorNumber::NoCurrentRecord, noCurrentRecordText());
    if (editMode == adEditInProgress && editSet[size_t(column)])
        return valueFromCell(editValues[size_t(column)], col.type);
    return valueFromEncoded(cellOf(currentRowData(), column), col.type);
}

Variant RecordsetData::originalValue(int column) const
{
    requireOpen();
    if (editMode == adEditAdd)
        return Variant::null();
    if (!deletedRow && (pos < 0 || pos >= count()))
        fail(ErrorNumber::NoCurrentRecord, noCurrentRecordText());
    return valueFromEncoded(cellOf(currentRowData(), column), result.column(column).type);
}

// Reads a row without moving the cursor. Pending values show up for the row under edit, but a row
// being added cannot be reached, since count() does not include it yet.
Variant RecordsetData::valueAt(long row, int column) const
{
    requireOpen();
    if (row < 0 || row >= count())
        fail(ErrorNumber::NoCurrentRecord, noCurrentRecordText());
    if (column < 0 || column >= columnCount())
        fail(ErrorNumber::ItemNotFound, QStringLiteral("Das Feld %1 ist nicht in der Auflistung enthalten.").arg(column));
    const ColumnInfo &col = result.column(column);
    if (editMode == adEditInProgress && row == pos && !deletedRow && editSet[size_t(column)])
        return valueFromCell(editValues[size_t(column)], col.type);
    return valueFromEncoded(cellOf(result.rows.row(row), column), col.type);
}

// Assigning to a field starts the edit by itself; nothing reaches the database until update. The
// checks and the conversion come before beginEdit, so a refused assignment does not leave the row
// in edit mode.
void RecordsetData::setValue(int column, const Variant &v)
{
    requireOpen();
    const ColumnInfo &col = result.column(column);
    if (!updatable())
        fail(ErrorNumber::NotUpdatable, QStringLiteral("Das Recordset kann nicht aktualisiert werden (schreibgeschützt)."));
    if (col.table < 0)
        fail(ErrorNumber::NotUpdatable,
             QStringLiteral("Das Feld '%1' kann nicht aktualisiert werden: es gehört zu keiner Tabelle mit Schlüssel.")
                 .arg(col.name));
    // Needed just for the first assignment: an edit in progress has passed this check already, and
    // a new row has no stored position to check.
    if (editMode == adEditNone)
        requireCurrent();
    // A text into a text column and, on SQLite, a date into a date column, the most frequent
    // writes, are converted into the field's buffer; any other value is converted first, so
    // that a refused one changes nothing.
    const bool textIntoText = v.type() == VarType::String && isTextType(col.type);
    const bool dateIntoDate = v.type() == VarType::Date && isDateType(col.type) && target == Target::Sqlite;
    Cell cell;
    if (!textIntoText && !dateIntoDate) {
        try {
            cell = cellForColumn(v, col.type, target);
        } catch (const platform::Error &e) {
            // The same error number goes on to the caller, with the field's name put in front of
            // the text.
            fail(e.number(), QStringLiteral("Feld '%1': %2").arg(col.name, e.description()));
        }
    }
    const bool starting = editMode == adEditNone;
    if (starting)
        beginEdit(adEditInProgress);
    Cell &slot = editValues[size_t(column)];
    if (textIntoText) {
        slot.setText(v.toString());
    } else if (dateIntoDate) {
        const LocalDateTime moment = v.toLocalDateTime();
        const std::string stored = jet::StoredDateAscii(moment.date, moment.time);
        slot.setText(stored.data(), stored.size());
    } else {
        slot = std::move(cell);
    }
    editSet[size_t(column)] = 1;
    // Sent once, when the row turns from unedited to edited. Later assignments in the same edit,
    // and those to a new row, send nothing.
    if (starting)
        emit q->rowChanged(pos);
}

// Both buffers cover the visible columns alone, so code that walks hidden columns too must test
// the index before it looks into editSet.
void RecordsetData::beginEdit(int mode)
{
    editMode = mode;
    // The cells of the last edit are kept with their buffers and only emptied.
    editValues.resize(size_t(columnCount()));
    for (Cell &cell : editValues)
        cell.kind = Cell::Null;
    editSet.assign(size_t(columnCount()), 0);
}

// Tries the plain name, then the name without brackets or outer spaces, then "table.column". With
// two columns of the same name the first one wins in the plain search. Returns -1 when nothing
// fits.
int RecordsetData::indexOf(QStringView name) const
{
    const size_t h = foldedHash(name);
    // The hash sorts out most names cheaply; the text comparison decides, so two names with equal
    // hashes are not mixed up.
    for (const NameEntry &e : names)
        if (e.hash == h && QStringView(result.column(e.index).name).compare(name, Qt::CaseInsensitive) == 0)
            return e.index;
    // "[Name]", and "table.column" for a column only one table delivers.
    const QStringView bare = withoutBrackets(name);
    // Ends after a few rounds, since the name gets shorter with each call.
    if (bare.size() != name.size())
        return indexOf(bare);
    // Splits at the last dot: "Kunden.Ort" looks for Ort in Kunden. A dot in first place leaves no
    // table name and finds nothing.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return -1;
    const QStringView table = withoutBrackets(name.left(dot));
    const QStringView column = withoutBrackets(name.mid(dot + 1));
    int found = -1;
    for (int c = 0; c < columnCount(); ++c) {
        const ColumnInfo &col = result.column(c);
        if (col.baseTable.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (col.baseColumn.compare(column, Qt::CaseInsensitive) != 0 && col.label.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        // A second match makes the name ambiguous, which counts as not found rather than as the
        // first of the two.
        if (found >= 0)
            return -1;
        found = c;
    }
    return found;
}

Field &RecordsetData::field(int index) const
{
    requireOpen();
    if (index < 0 || index >= int(fields.m_fields.size()))
        fail(ErrorNumber::ItemNotFound,
             QStringLiteral("Ein Element mit dem Ordinalwert %1 ist in dieser Auflistung nicht vorhanden.").arg(index));
    return *fields.m_fields[size_t(index)];
}

Field &RecordsetData::field(const QString &name) const
{
    requireOpen();
    const int index = indexOf(name);
    if (index < 0)
        fail(ErrorNumber::ItemNotFound,
             QStringLiteral("Ein Element mit dem Namen '%1' ist in dieser Auflistung nicht vorhanden.").arg(name));
    return *fields.m_fields[size_t(index)];
}

// Clears the flags but leaves the cells and their buffers for the next edit. editSet is empty
// afterwards, so it may be indexed only while an edit is running.
void RecordsetData::endEdit()
{
    editMode = adEditNone;
    editSet.clear();
}

// The edit is written first, and if that throws the cursor has not moved. The limits are taken
// afterwards because a new row raises count(). With 3 rows, 10 becomes 3 (EOF) and -5 becomes -1
// (BOF). Without notify just the last signal is left out; an update still sends its own.
void RecordsetData::setPosition(long row, bool notify)
{
    requireOpen();
    if (editMode != adEditNone)
        update();
    deletedRow = nullptr;
    pos = std::clamp(row, -1L, count());
    if (notify)
        emit q->currentChanged(pos);
}

// Writes the pending edit, either as an update of the tables touched or as the insert of one row.
// The database comes first and the rows in memory second, so when something throws before that
// point the edit stays pending and can be corrected or cancelled.
void RecordsetData::update()
{
    requireOpen();
    if (editMode == adEditNone)
        return;
    Backend &b = backend();
    const int visible = columnCount();
    // Jet refuses text longer than the declared size; SQLite would store it.
    for (int c = 0; c < visible; ++c) {
        if (!editSet.empty() && editSet[size_t(c)] == 0)
            continue;
        const ColumnInfo &col = result.column(c);
        const Cell &cell = editValues[size_t(c)];
        // UTF-8 has at least as many bytes as UTF-16 units, so text whose bytes fit needs no
        // counting. With a size of 5, "Käse" (5 bytes) passes at once; "Käsen" has 6 bytes, is
        // counted as 5 units and passes too. A size of 0 or less sets no limit.
        if (col.definedSize > 0 && cell.kind == Cell::Text && isTextType(col.type)
            && cell.bytes.size() > col.definedSize && utf16Length(cell.bytes) > col.definedSize)
            fail(ErrorNumber::FieldTooSmall,
                 QStringLiteral("Der Wert für das Feld '%1' ist zu lang: erlaubt sind %2 Zeichen.")
                     .arg(col.name)
                     .arg(col.definedSize));
    }

    if (editMode == adEditInProgress) {
        // One list per table of the join, under the table's number, because each table gets its
        // own statement.
        std::vector<std::vector<ColumnWrite>> writes(result.tables.size());
        bool any = false;
        const char *row = currentRowData();
        for (int c = 0; c < visible; ++c) {
            if (!editSet[size_t(c)])
                continue;
            const ColumnInfo &col = result.column(c);
            ColumnWrite w;
            w.column = &col.baseColumn;
            w.value = &editValues[size_t(c)];
            // The value as it was read goes along with the new one, so that updateRow can tell
            // whether the row still stands as this recordset knows it.
            w.original = RowCodec::decode(RowCodec::cellAt(row, c));
            // A date compares as a date: text would be read in the server's day order.
            if (isDateType(col.type) && w.original.kind == Cell::Text)
                w.original.kind = Cell::Timestamp;
            w.checkOriginal = !col.longValue;
            writes[size_t(col.table)].push_back(std::move(w));
            any = true;
        }
        if (any) {
            int tablesWritten = 0;
            for (const auto &w : writes)
                tablesWritten += w.empty() ? 0 : 1;
            // Two tables of a join change together or not at all.
            std::optional<TransactionGuard> transaction;
            // One table needs no transaction of its own, as a single statement is enough. With
            // two, a failure at the second throws past the commit below and the guard leaves scope
            // uncommitted.
            if (tablesWritten > 1)
                transaction.emplace(*connection);
            for (size_t t = 0; t < writes.size(); ++t) {
                if (writes[t].empty())
                    continue;
                const BaseTable &table = result.tables[t];
                // The key comes from the row as read, not from the edit buffer. If the key itself
                // is changed from 7 to 8, the row must still be looked up under 7.
                std::vector<Cell> key;
                for (int k : table.keyColumns)
                    key.push_back(RowCodec::decode(RowCodec::cellAt(row, k)));
                // No row hit means that key and original values no longer match one. The edit
                // stays pending after the error.
                if (b.updateRow(table, key, writes[t]) == 0)
                    fail(ErrorNumber::RowChanged,
                         QStringLiteral("Die Zeile kann nicht aktualisiert werden: sie wurde seit dem Lesen von "
                                        "einem anderen Benutzer geändert oder gelöscht."));
            }
            if (transaction)
                transaction->commit();
            RowEncoder &encoder = scratchRow;
            encoder.clear();
            // p walks the old row and must step over replaced cells too, or the cells behind them
            // would shift by one. Unedited and hidden cells are copied as encoded bytes without
            // decoding.
            const char *p = row;
            for (int c = 0; c < result.columnCount(); ++c) {
                if (c < visible && editSet[size_t(c)])
                    encoder.append(editValues[size_t(c)]);
                else
                    encoder.appendEncoded(p);
                p = RowCodec::next(p);
            }
            result.rows.replace(pos, encoder);
        }
        endEdit();
        emit q->rowChanged(pos);
        return;
    }

    // A new row: one table receives it.
    int tableIndex = -1;
    // An unset column makes a provisional choice that a set column may replace. With column 0 from
    // table 0 unset and column 1 from table 1 set, the choice goes from 0 to 1; if both are set,
    // the insert is refused. With no column set, the first column that has a table decides.
    for (int c = 0; c < visible; ++c) {
        const ColumnInfo &col = result.column(c);
        if (col.table < 0 || (!editSet[size_t(c)] && tableIndex >= 0))
            continue;
        if (editSet[size_t(c)] && tableIndex >= 0 && tableIndex != col.table) {
            bool otherSet = false;
            for (int o = 0; o < visible; ++o)
                otherSet = otherSet || (editSet[size_t(o)] && result.column(o).table == tableIndex);
            if (otherSet)
                fail(ErrorNumber::NotUpdatable,
                     QStringLiteral("Ein neuer Datensatz kann nur in eine Tabelle eingefügt werden."));
        }
        tableIndex = col.table;
    }
    if (tableIndex < 0)
        fail(ErrorNumber::NotUpdatable, QStringLiteral("Das Recordset kann keine neuen Datensätze aufnehmen."));
    const BaseTable &table = result.tables[size_t(tableIndex)];
    // Which columns come back from the table: the same for every row added to this set.
    if (addPlan.table != tableIndex) {
        addPlan.table = tableIndex;
        addPlan.readColumns.clear();
        // Maps a visible column to its place among the columns read back. For three columns from
        // tables 0, 1, 0 and an insert into table 0 this gives 0, -1, 1. The middle one breaks the
        // one-to-one order, so wholeRow becomes false.
        addPlan.readIndex.assign(size_t(visible), -1);
        for (int c = 0; c < visible; ++c) {
            const ColumnInfo &col = result.column(c);
            if (col.table != tableIndex)
                continue;
            addPlan.readIndex[size_t(c)] = int(addPlan.readColumns.size());
            addPlan.readColumns.append(col.baseColumn);
        }
        addPlan.wholeRow = true;
        for (int c = 0; c < visible; ++c)
            addPlan.wholeRow = addPlan.wholeRow && addPlan.readIndex[size_t(c)] == c;
    }
    const QStringList &readColumns = addPlan.readColumns;
    const std::vector<int> &readIndex = addPlan.readIndex;
    // Filled in place: adding many rows writes the same columns again and again.
    std::vector<ColumnWrite> &writes = scratchWrites;
    size_t written = 0;
    for (int c = 0; c < visible; ++c) {
        const ColumnInfo &col = result.column(c);
        if (col.table == tableIndex && editSet[size_t(c)]) {
            if (written == writes.size())
                writes.emplace_back();
            // The pointers lead into the column list and the edit buffer, so both must stay
            // unchanged until insertRow is done.
            writes[written].column = &col.baseColumn;
            writes[written].value = &editValues[size_t(c)];
            ++written;
        }
    }
    // An earlier row may have set more fields; its leftover entries would otherwise be inserted
    // again with this one.
    writes.resize(written);
    RowEncoder &readBack = scratchReadBack;
    readBack.clear();
    bool readBackFound = false;
    std::vector<Cell> key;
    // The row is read back so that values the database filled in itself show in memory. If it is
    // not found again, the values as assigned are used below.
    b.insertRow(table, writes, readColumns, readBack, readBackFound, key);
    std::vector<const char *> readCells;
    if (readBackFound && !addPlan.wholeRow) {
        readCells.reserve(size_t(readColumns.size()));
        const char *p = readBack.data();
        for (int r = 0; r < readColumns.size(); ++r) {
            // These pointers lead into the scratch buffer and hold only until it is filled again.
            readCells.push_back(p);
            p = RowCodec::next(p);
        }
    }

    RowEncoder &encoder = scratchRow;
    encoder.clear();
    int first = 0;
    if (readBackFound && addPlan.wholeRow) {
        // The table delivers every visible column in order: take its row as it came.
        encoder.appendRaw(readBack.data(), readBack.size());
        first = visible;
    }
    for (int c = first; c < int(result.columnCount()); ++c) {
        if (c < visible) {
            // A column of another table, or of none, has -1 here and takes its buffer cell. That
            // cell is Null, since no column outside the chosen table can have been set.
            const int r = readIndex[size_t(c)];
            if (r >= 0 && readBackFound)
                encoder.appendEncoded(readCells[size_t(r)]);
            else
                encoder.append(editValues[size_t(c)]);
            continue;
        }
        // Hidden key columns: the new row's key for its table, nothing for the others.
        Cell keyCell;
        for (size_t k = 0; k < table.keyColumns.size(); ++k)
            if (table.keyColumns[k] == c && k < key.size())
                keyCell = key[k];
        encoder.append(keyCell);
    }
    const long newRow = count();
    // The edit ends before the signals go out. A listener that moves the recordset would otherwise
    // come back into update through setPosition and insert the same row twice.
    endEdit();
    emit q->aboutToInsertRow(newRow);
    result.rows.append(encoder);
    emit q->rowInserted(newRow);
    // Set after the signals, since a listener may have moved the cursor in the meantime.
    pos = newRow;
    emit q->currentChanged(pos);
}

// Drops the buffer without touching the database. An edited row shows its stored values again,
// which is why listeners get a row change and not a move.
void RecordsetData::cancelUpdate()
{
    requireOpen();
    if (editMode == adEditNone)
        return;
    const bool adding = editMode == adEditAdd;
    endEdit();
    if (adding) {
        // Returns to the index where AddNew began. If a row had just been deleted there, that
        // index now holds the row after it: delete the second of three rows, add, cancel, and the
        // cursor stands on the former third.
        pos = std::clamp(addReturn, -1L, count());
        emit q->currentChanged(pos);
    } else {
        emit q->rowChanged(pos);
    }
}

// The new row exists in the edit buffer alone until update; the row store and count() do not
// change here. A second AddNew first writes the row begun before it.
void RecordsetData::addNew()
{
    requireOpen();
    if (!updatable())
        fail(ErrorNumber::NotUpdatable, QStringLiteral("Das Recordset kann nicht aktualisiert werden (schreibgeschützt)."));
    if (editMode != adEditNone)
        update();
    addReturn = deletedRow ? pos : std::clamp(pos, -1L, count());
    deletedRow = nullptr;
    beginEdit(adEditAdd);
    pos = count();
    emit q->currentChanged(pos);
}

// During AddNew this merely discards the new row. Changes to an existing row are dropped rather
// than written, because the row itself is going.
void RecordsetData::remove()
{
    requireOpen();
    if (!updatable())
        fail(ErrorNumber::NotUpdatable, QStringLiteral("Das Recordset kann nicht aktualisiert werden (schreibgeschützt)."));
    if (editMode == adEditAdd) {
        cancelUpdate();
        return;
    }
    if (editMode == adEditInProgress)
        endEdit();
    requireCurrent();
    int tableIndex = -1;
    // In a join, the first visible column that belongs to a table picks the table to delete from;
    // the other tables keep their rows.
    for (int c = 0; c < columnCount() && tableIndex < 0; ++c)
        tableIndex = result.column(c).table;
    if (tableIndex < 0)
        fail(ErrorNumber::NotUpdatable, QStringLiteral("Der Datensatz kann nicht gelöscht werden: keine Tabelle mit Schlüssel."));
    const BaseTable &table = result.tables[size_t(tableIndex)];
    const char *row = result.rows.row(pos);
    std::vector<Cell> key;
    for (int k : table.keyColumns)
        key.push_back(RowCodec::decode(RowCodec::cellAt(row, k)));
    // When the database deletes nothing, the error leaves the row in memory where it was.
    if (backend().deleteRow(table, key) == 0)
        fail(ErrorNumber::RowChanged,
             QStringLiteral("Der Datensatz kann nicht gelöscht werden: er wurde bereits von einem anderen Benutzer "
                            "gelöscht."));
    // A listener may move the recordset while the row goes (a view moving its current row
    // away from the removed one): the row deleted is the one whose key was used.
    const long removed = pos;
    emit q->aboutToRemoveRow(removed);
    result.rows.remove(removed);
    pos = removed;
    emit q->rowRemoved(removed);
    // Set after the signals, because a listener's move would clear it through setPosition. With
    // rows A, B, C and B deleted, pos is 1 and already means C, while value still reads B.
    deletedRow = row;
    emit q->currentChanged(pos);
}

namespace {

// One cell in a form that can be compared without knowing its column type. The kinds have an order
// of their own, so Null comes first when ascending and last when descending.
struct SortKey
{
    int kind = 0;   // 0 Null, 1 number, 2 text
    double number = 0.0;
    QString text;
};

SortKey sortKeyOf(const Variant &v)
{
    SortKey key;
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null:
        break;
    case VarType::String:
        key.kind = 2;
        key.text = v.toString();
        break;
    // What is neither empty nor text lands here, dates included, and is compared by its numeric
    // value.
    default:
        key.kind = 1;
        key.number = v.toDouble();
        break;
    }
    return key;
}

// Two Nulls count as equal. Sorting and the search by key in refreshRows share this comparison, so
// both have the same idea of order.
int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 1)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.kind == 2)
        return TextCompare::compare(a.text, b.text);
    return 0;
}

// A search criterion after parsing, ready to be held against many rows. number and date are filled
// when the value can be read that way, and the text is kept beside them; the type of the row's
// value decides which one is used.
struct Criterion
{
    int column = -1;
    QString op;
    bool valueNull = false;
    bool valueQuoted = false;
    QString text;
    std::optional<double> number;
    std::optional<LocalDateTime> date;
};

} // namespace

// Reads a list such as "Ort, Name DESC", where a name without a direction sorts ascending. All
// names are resolved before a row moves, so an unknown one throws with the order unchanged.
void RecordsetData::applySort(const QString &sortText)
{
    struct Part
    {
        int column;
        bool descending;
    };
    std::vector<Part> parts;
    for (const QString &piece : sortText.split(u',', Qt::SkipEmptyParts)) {
        QString name = piece.trimmed();
        bool descending = false;
        if (name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            name.chop(5);
        } else if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            name.chop(4);
        }
        name = name.trimmed();
        if (name.isEmpty())
            continue;
        const int column = indexOf(name);
        if (column < 0)
            fail(ErrorNumber::ItemNotFound,
                 QStringLiteral("Ein Element mit dem Namen '%1' ist in dieser Auflistung nicht vorhanden.").arg(name));
        parts.push_back(Part{column, descending});
    }
    std::vector<RowStore::Row> &rows = result.rows.rows();
    if (parts.empty()) {
        // An empty sort brings back the query's own order, which the sequence number keeps through
        // earlier sorts.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const RowStore::Row &a, const RowStore::Row &b) { return a.sequence < b.sequence; });
        return;
    }
    const size_t n = rows.size();
    const size_t k = parts.size();
    // A flat table of keys, so a cell is decoded once and not at every comparison. Row r, part p
    // lies at r * k + p: with 3 sort parts, row 2, part 1 is entry 7.
    std::vector<SortKey> keys(n * k);
    for (size_t r = 0; r < n; ++r)
        for (size_t p = 0; p < k; ++p)
            keys[r * k + p] = sortKeyOf(valueFromEncoded(RowCodec::cellAt(rows[r].data, parts[p].column),
                                                         result.column(parts[p].column).type));
    // The first part that differs decides. Equal rows give false in both directions, as a stable
    // sort requires, so they keep their present order under DESC too.
    const auto before = [&](size_t a, size_t b) {
        for (size_t p = 0; p < k; ++p) {
            const int c = compareKeys(keys[a * k + p], keys[b * k + p]);
            if (c != 0)
                return parts[p].descending ? c > 0 : c < 0;
        }
        return false;
    };
    // Rows the query delivered in this order already (the database sorted them with the same
    // collation) stay as they are: a stable sort would not move them either.
    bool inOrder = true;
    for (size_t r = 1; r < n && inOrder; ++r)
        inOrder = !before(r, r - 1);
    if (inOrder)
        return;
    // Row numbers are sorted instead of the rows, because the keys are looked up by the row's old
    // place and would no longer fit once rows moved.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<RowStore::Row> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(rows[i]);
    rows.swap(sorted);
}

// Takes one comparison such as "Betrag >= 12.5" and moves to the first row that meets it. Without
// a match it goes to EOF when searching forward, to BOF when searching backward, and returns
// false. The criterion is parsed in full before the cursor moves or a pending edit is written.
bool RecordsetData::find(const QString &criteria, long skip, int direction)
{
    requireOpen();
    const QString text = criteria.trimmed();
    auto invalid = [&]() {
        fail(ErrorNumber::InvalidArgument, QStringLiteral("Das Suchkriterium '%1' ist ungültig.").arg(criteria));
    };
    // Field name.
    qsizetype i = 0;
    QString name;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            invalid();
        // Brackets allow names with spaces: "[Kunden Nr] = 5" gives "Kunden Nr". Without them the
        // name ends at the first space or operator character, so "Nr>=5" gives "Nr".
        name = text.mid(1, close - 1);
        i = close + 1;
    } else {
        while (i < text.size() && !text[i].isSpace() && text[i] != u'=' && text[i] != u'<' && text[i] != u'>'
               && text[i] != u'!')
            ++i;
        name = text.left(i);
    }
    Criterion crit;
    crit.column = indexOf(name);
    if (crit.column < 0)
        fail(ErrorNumber::ItemNotFound,
             QStringLiteral("Ein Element mit dem Namen '%1' ist in dieser Auflistung nicht vorhanden.").arg(name));
    while (i < text.size() && text[i].isSpace())
        ++i;
    // The two-character operators come first; otherwise "<=5" would match "<" and leave "=5" as
    // the value.
    for (const char *op : {"<=", ">=", "<>", "!=", "=", "<", ">"}) {
        if (text.mid(i).startsWith(QLatin1String(op))) {
            crit.op = QLatin1String(op);
            i += qsizetype(strlen(op));
            break;
        }
    }
    if (crit.op.isEmpty()) {
        // The word must end after LIKE, so that "LIKEN" is refused instead of being read as LIKE
        // with the value "N".
        if (text.mid(i, 4).compare(u"LIKE", Qt::CaseInsensitive) == 0 && (i + 4 >= text.size() || text[i + 4].isSpace()))
            crit.op = QStringLiteral("LIKE");
        else
            invalid();
        i += 4;
    }
    if (crit.op == u"!=")
        crit.op = QStringLiteral("<>");
    QString value = text.mid(i).trimmed();
    if (value.isEmpty())
        invalid();
    if (value.startsWith(u'\'') || value.startsWith(u'"')) {
        const QChar quote = value[0];
        if (value.size() < 2 || !value.endsWith(quote))
            invalid();
        value = value.mid(1, value.size() - 2);
        // A doubled quote inside the text stands for one: 'it''s' searches for it's.
        value.replace(QString(2, quote), QString(1, quote));
        crit.valueQuoted = true;
    } else if (value.startsWith(u'#') && value.endsWith(u'#') && value.size() > 2) {
        value = value.mid(1, value.size() - 2);
        crit.date = Internal::parseDateText(value);
        if (!crit.date)
            invalid();
    } else if (value.compare(u"NULL", Qt::CaseInsensitive) == 0) {
        // Just the bare word means Null; 'NULL' in quotes was handled above and is ordinary text.
        crit.valueNull = true;
    }
    crit.text = value;
    if (!crit.valueNull && !crit.date) {
        // Numbers in a criterion use a decimal point; quoted ones may be German ("12,5").
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (ok)
            crit.number = d;
        else if (crit.valueQuoted)
            crit.number = GermanFormat::CDbl(value);
        // An unquoted value that is no number is refused, except after LIKE, where it serves as
        // the pattern.
        if (!crit.valueQuoted && !crit.number && crit.op != u"LIKE")
            invalid();
    }
    const int type = result.column(crit.column).type;
    auto matches = [&](long row) {
        const Variant v = valueAt(row, crit.column);
        // A Null row meets "= NULL" and nothing else: "<> 5" passes it over. In turn, "<> NULL"
        // finds the rows that have a value.
        if (v.isNull() || v.isEmpty())
            return crit.valueNull ? crit.op == u"=" : false;
        if (crit.valueNull)
            return crit.op == u"<>";
        if (crit.op == u"LIKE")
            return TextCompare::like(v.toString(), crit.text);
        int c = 0;
        if (v.type() == VarType::Date) {
            // A date column also accepts a quoted date without the # signs. Text that is no date
            // matches no row and raises no error.
            const std::optional<LocalDateTime> wanted = crit.date ? crit.date : Internal::parseDateText(crit.text);
            if (!wanted)
                return false;
            const LocalDateTime have = v.toLocalDateTime();
            c = have < *wanted ? -1 : (*wanted < have ? 1 : 0);
        } else if (v.isNumber() && !isTextType(type)) {
            if (!crit.number)
                return false;
            const double have = v.toDouble();
            c = have < *crit.number ? -1 : (have > *crit.number ? 1 : 0);
        } else {
            c = TextCompare::compare(v.toString(), crit.text);
        }
        if (crit.op == u"=")
            return c == 0;
        if (crit.op == u"<>")
            return c != 0;
        if (crit.op == u"<")
            return c < 0;
        if (crit.op == u">")
            return c > 0;
        if (crit.op == u"<=")
            return c <= 0;
        return c >= 0;
    };
    // Done before the row count is taken, because writing a new row adds one and moves the cursor
    // to it.
    if (editMode != adEditNone)
        update();
    const long n = count();
    long start = pos;
    if (direction >= 0) {
        if (start < 0)
            start = 0;
        // With a skip of 0 the current row is tested too, so repeating the same search needs a
        // skip of 1 to get past the last hit. A negative skip may start before the first row,
        // hence the check on r.
        for (long r = start + skip; r < n; ++r) {
            if (r >= 0 && matches(r)) {
                setPosition(r);
                return true;
            }
        }
        setPosition(n);
        return false;
    }
    if (start >= n)
        start = n - 1;
    for (long r = start - skip; r >= 0; --r) {
        if (r < n && matches(r)) {
            setPosition(r);
            return true;
        }
    }
    setPosition(-1);
    return false;
}

} // namespace detail

Recordset::Recordset(QObject *parent) : QObject(parent), d(std::make_unique<detail::RecordsetData>(this)) {}

Recordset::~Recordset() = default;

int Recordset::CursorLocation() const
{
    return d->cursorLocation;
}

void Recordset::setCursorLocation(int location)
{
    d->cursorLocation = location;
}

int Recordset::CursorType() const
{
    return d->cursorType;
}

// The unspecified value keeps the present setting, which lets Open pass its arguments through
// unchecked. setLockType works the same way.
void Recordset::setCursorType(int cursorType)
{
    if (cursorType != adOpenUnspecified)
        d->cursorType = cursorType;
}

int Recordset::LockType() const
{
    return d->lockType;
}

void Recordset::setLockType(int lockType)
{
    if (lockType != adLockUnspecified)
        d->lockType = lockType;
}

std::shared_ptr<Connection> Recordset::ActiveConnection() const
{
    return d->connection;
}

// Affects later database calls alone: rows already loaded stay, and so does the target they were
// opened for.
void Recordset::setActiveConnection(const std::shared_ptr<Connection> &connection)
{
    d->connection = connection;
}

void Recordset::Open(const QString &source, const ParameterList &params)
{
    if (d->open)
        d->fail(ErrorNumber::ObjectOpen, QStringLiteral("Der Vorgang ist für ein geöffnetes Objekt nicht zulässig."));
    d->sort.clear();
    d->openWith(source, params);
}

void Recordset::Open(const QString &source, const std::shared_ptr<Connection> &connection, int cursorType, int lockType,
                     const ParameterList &params)
{
    // Checked here as well as in the other Open, so that a refused call has not already changed
    // the connection or the cursor and lock types.
    if (d->open)
        d->fail(ErrorNumber::ObjectOpen, QStringLiteral("Der Vorgang ist für ein geöffnetes Objekt nicht zulässig."));
    if (connection)
        d->connection = connection;
    // Both types must be set before the call below, since openWith reads the lock type to decide
    // how the statement runs and whether the rows can be edited.
    setCursorType(cursorType);
    setLockType(lockType);
    Open(source, params);
}

// Cursor and lock type are forced to static and read-only, whatever was set before. The userQuery
// flag makes Requery take the checked path again instead of running the source as the program's
// own SQL.
void Recordset::OpenUserQuery(const QString &sql, const std::shared_ptr<Connection> &connection)
{
    if (d->open)
        d->fail(ErrorNumber::ObjectOpen, QStringLiteral("Der Vorgang ist für ein geöffnetes Objekt nicht zulässig."));
    if (connection)
        d->connection = connection;
    d->sort.clear();
    d->userQuery = true;
    d->cursorType = adOpenStatic;
    d->lockType = adLockReadOnly;
    d->readOnly = true;
    d->source = sql;
    d->params.clear();
    d->target = d->backend().target();
    detail::QueryResult rows;
    d->runUserQuery(rows);
    if (rows.hasRows)
        d->load(std::move(rows));
}

// A pending edit is dropped, not written. Source, parameters and sort are kept, though Requery
// needs an open recordset and cannot be used to reopen it.
void Recordset::Close()
{
    if (!d->open)
        return;
    emit aboutToReset();
    d->open = false;
    d->endEdit();
    d->deletedRow = nullptr;
    d->result = detail::QueryResult();
    d->offsetsRow = nullptr;
    d->pos = 0;
    emit reset();
}

int Recordset::State() const
{
    return d->open ? adStateOpen : adStateClosed;
}

QString Recordset::Source() const
{
    return d->source;
}

void Recordset::Requery()
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        d->fail(ErrorNumber::OperationNotAllowed,
                QStringLiteral("Requery ist nicht möglich, solange ein Datensatz bearbeitet wird."));
    detail::Backend &b = d->backend();
    // The query fills a local result first, so one that fails leaves the present rows and position
    // alone. After success load goes to the first row and applies a kept sort again.
    detail::QueryResult rows;
    if (d->userQuery)
        d->runUserQuery(rows);
    else if (d->source.isEmpty())
        b.tables(rows);
    else
        b.run(d->source, d->params, !d->readOnly, rows);
    if (!rows.hasRows) {
        Close();
        return;
    }
    d->load(std::move(rows));
}

bool Recordset::Eof() const
{
    d->requireOpen();
    return d->eof();
}

bool Recordset::Bof() const
{
    d->requireOpen();
    return d->bof();
}

void Recordset::MoveFirst()
{
    d->setPosition(0);
}

void Recordset::MoveLast()
{
    d->requireOpen();
    d->setPosition(d->count() > 0 ? d->count() - 1 : 0);
}

void Recordset::MoveNext()
{
    d->requireOpen();
    // A pending edit is written first; a new row then stands last, so the next is EOF.
    if (d->editMode != adEditNone)
        d->update();
    if (d->eof())
        d->fail(ErrorNumber::NoCurrentRecord, noCurrentRecordText());
    if (d->deletedRow) {
        // The following row has already moved up to this index, so it is enough to clear the
        // deleted row; adding 1 would skip one.
        d->setPosition(d->pos);
        return;
    }
    d->setPosition(d->pos + 1);
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        d->update();
    if (d->bof())
        d->fail(ErrorNumber::NoCurrentRecord, noCurrentRecordText());
    d->setPosition(d->pos - 1);
}

// Going too far ends at BOF or EOF without an error. A move by 0 still writes a pending edit but
// leaves the cursor, even on a deleted row.
void Recordset::Move(long numRecords)
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        d->update();
    if (numRecords == 0)
        return;
    d->setPosition(d->pos + numRecords);
}

long Recordset::RecordCount() const
{
    d->requireOpen();
    return d->count();
}

// Counts from 1 and gives a new row the number after the last. -2 is BOF and -3 is EOF; an empty
// set is both and reports -2, since BOF is asked first.
long Recordset::AbsolutePosition() const
{
    d->requireOpen();
    if (d->editMode == adEditAdd)
        return d->count() + 1;
    if (d->bof())
        return -2;
    if (d->eof())
        return -3;
    return d->pos + 1;
}

void Recordset::setAbsolutePosition(long position)
{
    d->requireOpen();
    // Unlike Move, a position out of range is an error and is not pulled to the nearest end.
    if (position < 1 || position > d->count())
        d->fail(ErrorNumber::InvalidArgument,
                QStringLiteral("Die Position %1 liegt außerhalb des Recordsets (1 bis %2).").arg(position).arg(d->count()));
    d->setPosition(position - 1);
}

ado::Fields &Recordset::Fields() const
{
    d->requireOpen();
    return d->fields;
}

void Recordset::AddNew()
{
    d->addNew();
}

void Recordset::Update()
{
    d->update();
}

void Recordset::CancelUpdate()
{
    d->cancelUpdate();
}

void Recordset::Delete()
{
    d->remove();
}

int Recordset::EditMode() const
{
    return d->editMode;
}

bool Recordset::Find(const QString &criteria, long skipRecords, int searchDirection)
{
    return d->find(criteria, skipRecords, searchDirection);
}

QString Recordset::Sort() const
{
    return d->sort;
}

namespace detail {

// Merges freshly read rows into the set in place, with a signal per row instead of a reset. Keys
// that were asked for but not delivered are removed. With 1, 2, 4 held, keys 2, 3, 4 asked and 2,
// 3 delivered, 2 is replaced, 3 is inserted at index 2 and 4 goes. The rows must be ordered by the
// key column in the given direction, with no key twice.
void RecordsetData::refreshRows(const QString &keyColumn, const std::vector<Variant> &keys, const QString &sql,
                                const ParameterList &parameters, bool descending)
{
    requireOpen();
    // The search by halves below relies on the key order, which a sort by other columns would
    // break.
    if (editMode != adEditNone || !sort.isEmpty())
        fail(ErrorNumber::OperationNotAllowed,
             QStringLiteral("Zeilen können nicht neu gelesen werden, solange ein Datensatz bearbeitet wird oder das "
                            "Recordset sortiert ist."));
    const int key = indexOf(keyColumn);
    if (key < 0)
        fail(ErrorNumber::ItemNotFound,
             QStringLiteral("Ein Element mit dem Namen '%1' ist in dieser Auflistung nicht vorhanden.").arg(keyColumn));
    QueryResult fresh;
    backend().run(sql, parameters, !readOnly, fresh);
    // Hidden columns are compared too, because the new rows are copied as encoded bytes and must
    // have exactly the same layout.
    bool sameColumns = fresh.hasRows && fresh.columnCount() == result.columnCount();
    for (int c = 0; sameColumns && c < result.columnCount(); ++c)
        sameColumns = fresh.column(c).nameHash == result.column(c).nameHash;
    if (!sameColumns)
        fail(ErrorNumber::InvalidArgument,
             QStringLiteral("Die neu gelesenen Zeilen haben nicht die Spalten des Recordsets."));

    const int type = result.column(key).type;
    const auto keyOf = [&](const char *row) { return sortKeyOf(valueFromEncoded(RowCodec::cellAt(row, key), type)); };
    // The first row whose key does not come before k in the set's order, and whether it has k.
    const auto place = [&](const SortKey &k) {
        const std::vector<RowStore::Row> &rows = result.rows.rows();
        // Halves the range until low is the wanted place. With 1, 2, 4 and key 3 it ends at 2,
        // where 3 belongs; a key after all others ends at the row count, which must not be read.
        long low = 0;
        long high = long(rows.size());
        while (low < high) {
            const long mid = (low + high) / 2;
            const int c = compareKeys(keyOf(rows[size_t(mid)].data), k);
            if (descending ? c > 0 : c < 0)
                low = mid + 1;
            else
                high = mid;
        }
        const bool found = low < long(rows.size()) && compareKeys(keyOf(rows[size_t(low)].data), k) == 0;
        return std::pair<long, bool>{low, found};
    };
    const bool onRow = !deletedRow && pos >= 0 && pos < count();
    const bool atEof = !onRow && !deletedRow && pos >= count();
    // Inserts and removals shift the indexes, so the current row is remembered by its key and
    // looked up again at the end.
    const SortKey current = onRow ? keyOf(result.rows.row(pos)) : SortKey();
    deletedRow = nullptr;
    offsetsRow = nullptr;

    std::vector<SortKey> given;
    RowEncoder &encoder = scratchRow;
    for (const RowStore::Row &row : fresh.rows.rows()) {
        const SortKey k = keyOf(row.data);
        given.push_back(k);
        encoder.clear();
        // The address behind the last cell minus the row's start is the length of the encoded row.
        encoder.appendRaw(row.data, size_t(RowCodec::cellAt(row.data, fresh.columnCount()) - row.data));
        const auto [at, found] = place(k);
        if (found) {
            result.rows.replace(at, encoder);
            offsetsRow = nullptr;
            emit q->rowChanged(at);
            continue;
        }
        emit q->aboutToInsertRow(at);
        result.rows.insert(at, encoder);
        emit q->rowInserted(at);
    }
    for (const Variant &asked : keys) {
        const SortKey k = sortKeyOf(asked);
        // A key that was delivered has been replaced or inserted above and must not be removed
        // again.
        if (std::any_of(given.begin(), given.end(), [&k](const SortKey &g) { return compareKeys(g, k) == 0; }))
            continue;
        const auto [at, found] = place(k);
        if (!found)
            continue;
        emit q->aboutToRemoveRow(at);
        result.rows.remove(at);
        emit q->rowRemoved(at);
    }
    offsetsRow = nullptr;
    if (onRow)
        pos = std::min(place(current).first, count());
    else if (atEof)
        pos = count();
    else
        pos = std::min(pos, count());
    emit q->currentChanged(pos);
}

} // namespace detail

void Recordset::RefreshRows(const QString &keyColumn, const std::vector<Variant> &keys, const QString &source,
                            const ParameterList &params, bool descending)
{
    d->refreshRows(keyColumn, keys, source, params, descending);
}

// Writes a pending edit, sorts and goes to the first row. The text is stored after the sort has
// worked, so load does not later apply one that failed.
void Recordset::setSort(const QString &sort)
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        d->update();
    emit aboutToReset();
    try {
        d->applySort(sort);
    } catch (const platform::Error &) {
        // Listeners were told of a reset and wait for its end, so it is sent on failure as well,
        // with the rows in their old order.
        emit reset();
        throw;
    }
    d->sort = sort.trimmed();
    d->pos = 0;
    d->deletedRow = nullptr;
    emit reset();
    emit currentChanged(d->pos);
}

Variant Recordset::valueAt(long row, int column) const
{
    return d->valueAt(row, column);
}

// Does not throw when closed, unlike AbsolutePosition. -1 means closed or BOF, and a row being
// added reports the index it will get.
long Recordset::currentIndex() const
{
    if (!d->open)
        return -1;
    if (d->editMode == adEditAdd)
        return d->count();
    return d->pos;
}

// With notify off the final currentChanged is left out, but a pending edit is still written and
// sends its own signals.
void Recordset::moveTo(long row, bool notify)
{
    d->setPosition(row, notify);
}

} // namespace ado
