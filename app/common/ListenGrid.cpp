/*
 * Turns a catalogue table into grid columns and a SELECT column list, then opens, binds and partly
 * re-reads a window's rows with that list. The catalogue is reached through the settings
 * connection, the rows through the connection in Setup. LoadSQLFieldList comes before Load, which
 * otherwise selects "*". The grid's sort and resize signals write back to the catalogue, and a
 * flag shared with Load keeps a restored sort from being written again. Load and RefreshRows let
 * errors through to the caller, the column build and the settings dialog report them, and the
 * write-back drops them.
 */
#include "ListenGrid.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "partners/rights/frmRechteTemp.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CDialog.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Windows.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString Source = QStringLiteral("ListenGrid");

// The grid paints again however the column build ends.
class RedrawOff
{
public:
    // Guards on one grid must not be nested: the destructor switches painting on whatever the
    // state was before, so an inner guard would end the outer one's effect.
    explicit RedrawOff(platform::ui::DataGrid *grid) : m_grid(grid) { m_grid->setRedraw(false); }
    ~RedrawOff() { m_grid->setRedraw(true); }
    // A copy's destructor would switch painting on while the first guard is still meant to hold it
    // off.
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    platform::ui::DataGrid *m_grid;
};

// Asked anew at each use, so a ListenGrid can be made before the settings database is open.
// Callers may dereference the result unchecked, as a missing connection leaves here as error 91.
std::shared_ptr<ado::Connection> settingsConnection()
{
    if (!gSettingsConnection)
        throw platform::Error(91, Source, QStringLiteral("Die Datenbank der Listeneinstellungen ist nicht geöffnet."));
    return gSettingsConnection;
}

// Runs set with the attribute's value unless it is Null (or the row lacks a value at all).
template<class Set>
void withValue(const ado::Recordset &row, const char *column, Set set)
{
    const ado::Variant value = row.Fields(QString::fromLatin1(column)).Value();
    if (!value.isNull() && !value.isEmpty())
        set(value);
}

} // namespace

// Only wires the two write-back signals; no column exists until LoadSQLFieldList runs. The grid is
// not owned here and is used without a null check.
ListenGrid::ListenGrid(platform::ui::DataGrid *grid, Setup setup, QObject *parent)
    : QObject(parent), m_grid(grid), m_setup(std::move(setup))
{
    connect(m_grid, &platform::ui::DataGrid::AfterSort, this, &ListenGrid::grid_AfterSort);
    connect(m_grid, &platform::ui::DataGrid::ColumnResize, this, &ListenGrid::grid_ColumnResize);
}

ListenGrid::~ListenGrid() = default;

// Letters are those of any script, so "Größe" passes, as does "tbArtikel.EAN"; "", "1a", "a b" and
// "a.b.c" do not.
bool ListenGrid::IsPlainFieldName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{Nd}_]*(\\.[\\p{L}_][\\p{L}\\p{Nd}_]*)?$"));
    return plain.match(name).hasMatch();
}

bool ListenGrid::NamesColumn(const QString &fieldName, const QString &column)
{
    // Takes what follows the last dot, or the whole name without one: "tbPersonal.Pin" gives
    // "Pin". Only fieldName is cut, so column has to come without a prefix.
    const QString bare = fieldName.section(QLatin1Char('.'), -1).trimmed();
    return bare.compare(column, Qt::CaseInsensitive) == 0;
}

// --- (a) Column build ------------------------------------------------------------------------

void ListenGrid::LoadSQLFieldList()
{
    using platform::ui::GridColumn;
    try {
        // Has to run before the catalogue is opened, or this build would not see the rows it
        // changes.
        if (m_setup.prepareColumns)
            m_setup.prepareColumns();
        auto rows = std::make_shared<ado::Recordset>();
        rows->Open(QStringLiteral("SELECT * FROM %1 ORDER BY Pos ASC;").arg(m_setup.catalogue), settingsConnection(),
                   ado::adOpenStatic, ado::adLockReadOnly);
        // Collected apart from m_fieldList, so a build that fails halfway never leaves a partial
        // list behind.
        QString list;
        {
            // The block ends the guard before the Refresh below; on a throw it ends before the
            // error is shown.
            const RedrawOff redrawOff(m_grid);
            // Comes after the Open, so a catalogue that cannot be read leaves the old columns
            // standing.
            m_grid->Clear(true);
            for (; !rows->Eof(); rows->MoveNext()) {
                const ado::Variant name = rows->Fields(QStringLiteral("FieldName")).Value();
                // A Null name becomes an empty string, which the check below rejects, so it ends
                // the build like any invalid name.
                const QString fieldName = name.isNull() || name.isEmpty() ? QString() : name.toString();
                // The name becomes SQL text: a catalogue changed outside the program must not
                // change what the statement does.
                if (!IsPlainFieldName(fieldName))
                    throw platform::Error(5, Source,
                                          QStringLiteral("Die Spaltenliste %1 enthält den ungültigen Feldnamen '%2'.")
                                              .arg(m_setup.catalogue, fieldName));
                // Skips the list entry and the grid column together; the loop header still moves
                // to the next row.
                if (std::any_of(m_setup.secretColumns.cbegin(), m_setup.secretColumns.cend(),
                                [&fieldName](const QString &secret) { return NamesColumn(fieldName, secret); }))
                    continue;
                list += fieldName + QStringLiteral(", ");
                GridColumn *column = m_grid->AddColumn(fieldName);
                const ado::Recordset &row = *rows;
                withValue(row, "Pos", [column](const ado::Variant &v) { column->setPosition(v.toInt()); });
                withValue(row, "Alias", [column](const ado::Variant &v) { column->setCaption(v.toString()); });
                withValue(row, "Align", [column](const ado::Variant &v) { column->setAlignment(v.toInt()); });
                withValue(row, "Button", [column](const ado::Variant &v) { column->setButton(v.toBool()); });
                withValue(row, "Typ", [column](const ado::Variant &v) { column->setType(v.toInt()); });
                // Intern outranks Visible, which is read only when Intern is off, Null or empty.
                const ado::Variant intern = row.Fields(QStringLiteral("Intern")).Value();
                if (!intern.isNull() && !intern.isEmpty() && intern.toBool())
                    column->setVisible(false);
                else
                    withValue(row, "Visible", [column](const ado::Variant &v) { column->setVisible(v.toBool()); });
                withValue(row, "Width", [column](const ado::Variant &v) { column->setWidth(v.toInt()); });
                withValue(row, "LockEdit", [column](const ado::Variant &v) { column->setLocked(v.toBool()); });
                // Must follow LockEdit: a catalogue value of 0 would otherwise unlock these
                // columns again. This loop only ever locks.
                for (const QString &locked : m_setup.lockedColumns) {
                    if (NamesColumn(fieldName, locked))
                        column->setLocked(true);
                }
                withValue(row, "Description", [column](const ado::Variant &v) { column->setDescription(v.toString()); });
            }
        }
        m_grid->Refresh();
        if (list.isEmpty())
            throw platform::Error(5, Source,
                                  QStringLiteral("Die Spaltenliste %1 enthält keine Spalten.").arg(m_setup.catalogue));
        // Cuts the last separator: "EAN, Preis, " becomes "EAN, Preis".
        list.chop(2);
        m_fieldList = list;
    } catch (const platform::Error &e) {
        // With "*" Load still has a valid SELECT, and orderedBy finds no sort key in the list, so
        // sorting falls to the grid.
        m_fieldList = QStringLiteral("*");
        mdlDezuzorurodu50::ShowError(e, m_setup.columnsProcedure);
    }
}

// --- (b) Load ----------------------------------------------------------------------------------

void ListenGrid::Load(const std::shared_ptr<ado::Recordset> &recordset, const QString &condition,
                      const ado::ParameterList &params, int cursorType, int lockType)
{
    const platform::ui::Hourglass hourglass;
    // False keeps the columns that LoadSQLFieldList built; only the rows go.
    m_grid->Clear(false);
    // ADO accepts a new cursor location, lock type and connection only while a recordset is
    // closed.
    if (recordset->State() != ado::adStateClosed)
        recordset->Close();
    recordset->setCursorLocation(ado::adUseClient);
    recordset->setCursorType(cursorType);
    recordset->setLockType(lockType);
    recordset->setActiveConnection(m_setup.connection);

    // An empty key stands for "no stored sort" in both places below: the ORDER BY and the grid's
    // own sort.
    QString sortKey;
    int sortCode = 0;
    if (m_setup.keepsSort) {
        const auto sorted = settingsConnection()->Execute(
            QStringLiteral("SELECT FieldName, Sort FROM %1 WHERE Sort <> 0;").arg(m_setup.catalogue));
        if (sorted && !sorted->Eof()) {
            sortKey = sorted->Fields(0).Value().toString();
            sortCode = sorted->Fields(1).Value().toInt();
        }
    }
    recordset->Open(QStringLiteral("SELECT ") + m_fieldList + QStringLiteral(" FROM ") + m_setup.table
                        + orderedBy(condition, sortKey, sortCode),
                    params);

    m_grid->setDataSource(recordset);
    if (!sortKey.isEmpty()) {
        // Without the flag an AfterSort raised by this Sort would reach grid_AfterSort, which
        // would write the stored value again and run afterWriteBack.
        m_restoringSort = true;
        struct Restored
        {
            bool &flag;
            // Lowers the flag even when Sort throws; left up, it would stop the user's later sorts
            // from being stored.
            ~Restored() { flag = false; }
        } restored{m_restoringSort};
        m_grid->Sort(sortKey, sortCode);
    }
    m_grid->Refresh();
    m_grid->MoveFirst();
}

QString ListenGrid::orderedBy(const QString &condition, const QString &sortKey, int sortCode) const
{
    // The stored sort is left to the database where it sorts as the grid compares: SQLite
    // orders text columns by the program's collation, so the rows arrive in the grid's order
    // and its own sort then finds nothing to move. A server's collation differs; there, and
    // where the condition orders the rows itself, the grid sorts as before.
    if (sortKey.isEmpty() || (sortCode != platform::ui::Grid::SortAscending && sortCode != platform::ui::Grid::SortDescending)
        || !m_setup.connection || m_setup.connection->backend() != ado::Connection::Backend::Sqlite
        || condition.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive) || !IsPlainFieldName(sortKey)
        || sortKey.contains(QLatin1Char('.')) || !m_fieldList.split(QStringLiteral(", ")).contains(sortKey, Qt::CaseInsensitive))
        return condition;
    QString head = condition.trimmed();
    // The ORDER BY has to stand before the end of the statement, so closing semicolons go first.
    while (head.endsWith(QLatin1Char(';')))
        head.chop(1);
    // " WHERE WarenGruppe=?;" with key EAN, descending, gives " WHERE WarenGruppe=? ORDER BY [EAN]
    // DESC;". The brackets make the key one name, which is why a key with a table prefix was
    // turned away above. arg works on the ORDER BY piece alone, so a "%1" inside the condition
    // stays as it is.
    return QLatin1Char(' ') + head + QStringLiteral(" ORDER BY [%1] %2;").arg(
               sortKey, sortCode == platform::ui::Grid::SortDescending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

void ListenGrid::RefreshRows(const std::shared_ptr<ado::Recordset> &recordset, const QString &keyColumn,
                             const ado::ParameterList &keys, const QString &filter, const ado::ParameterList &params,
                             bool descending)
{
    // No keys would give "IN ()" and a repeat count of -1; the recordset stays untouched instead.
    if (keys.empty())
        return;
    // One mark per key: three keys give "?, ?, ?", a single key just "?".
    QString marks = QStringLiteral("?");
    marks += QStringLiteral(", ?").repeated(qsizetype(keys.size()) - 1);
    // Values bind in the order of their marks, and the filter stands before the IN list:
    // "WarenGruppe=?" with 7 and keys 3 and 5 binds 7, 3, 5.
    ado::ParameterList all = params;
    all.insert(all.end(), keys.begin(), keys.end());
    // The parentheses keep an OR inside filter from reaching past the key test. They also mean
    // filter may not be empty.
    recordset->RefreshRows(keyColumn, keys,
                           QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND %4 IN (%5);")
                               .arg(m_fieldList, m_setup.table, filter, keyColumn, marks),
                           all, descending);
}

// --- (c) Write-back ----------------------------------------------------------------------------

void ListenGrid::grid_AfterSort()
{
    // A missing shown counts as shown. Leaving here skips afterWriteBack as well.
    if (!m_setup.keepsSort || m_restoringSort || (m_setup.shown && !m_setup.shown()))
        return;
    try {
        const auto settings = settingsConnection();
        // Clearing every row first leaves the old sort column at 0, since Load takes the first row
        // it finds with another value. If the grid has no sorted column any more, nothing is set
        // afterwards and the next Load restores no sort.
        settings->Execute(QStringLiteral("UPDATE %1 SET Sort=0;").arg(m_setup.catalogue));
        for (int index = 1; index <= m_grid->columnCount(); ++index) {
            const platform::ui::GridColumn *column = m_grid->Column(index);
            if (column->sortState() == 0)
                continue;
            // The key is the FieldName given to AddColumn, table prefix included, so it matches
            // the catalogue row.
            settings->Execute(QStringLiteral("UPDATE %1 SET Sort=? WHERE FieldName=?;").arg(m_setup.catalogue),
                              {column->sortState(), column->key()});
            break;
        }
    } catch (const platform::Error &e) {
        // Dropped: the sort on screen stays, only its memory fails. An invalid call keeps the
        // focus where it is.
        if (e.number() == 5)
            return;
    }
    if (m_setup.afterWriteBack)
        m_setup.afterWriteBack();
}

void ListenGrid::grid_ColumnResize(int colIndex, int newWidthTwips)
{
    // Unlike the sort, widths are stored whether or not the window sets keepsSort.
    if (m_setup.shown && !m_setup.shown())
        return;
    try {
        settingsConnection()->Execute(QStringLiteral("UPDATE %1 SET Width=?  WHERE FieldName=?;").arg(m_setup.catalogue),
                                      {newWidthTwips, m_grid->Column(colIndex)->key()});
    } catch (const platform::Error &) {
        // Dropped: the width on screen stays for this run.
    }
    if (m_setup.afterWriteBack)
        m_setup.afterWriteBack();
}

// --- (d) List settings ------------------------------------------------------------------------

void ListenGrid::EditListe(QWidget *owner, Rechte::Index recht, const QString &caption)
{
    try {
        if (CheckRecht(recht, caption, owner)) {
            {
                // The inner block releases the dialog before the columns are rebuilt.
                const auto dialog = platform::com::CreateObject<vyxDBListViewEdit::CDialog>(
                    QStringLiteral("vyxDBListViewEdit.CDialog"));
                if (!dialog)
                    throw platform::Error(429, Source,
                                          QStringLiteral("Die Komponente vyxDBListViewEdit.CDialog konnte nicht "
                                                         "erstellt werden."));
                if (gColor)
                    dialog->setColor(gColor);
                dialog->ShowDialog(settingsConnection(), m_setup.catalogue);
            }
            // Goes before reload, which needs the new columns and column list. A failed build is
            // reported in there and does not throw, so reload still runs, then with "*".
            LoadSQLFieldList();
            if (m_setup.reload)
                m_setup.reload();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.listSettingsProcedure);
    }
    // Outside the try, so it also follows a refused right and a reported error.
    if (m_setup.afterWriteBack)
        m_setup.afterWriteBack();
}
