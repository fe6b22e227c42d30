/*
 * Keeps a print queue for each computer in a database table and shows it in the window's grid.
 * Load fills m_recordset with this computer's rows and puts the queue's tag on the grid; the grid
 * handlers act only while that tag is there. AddSelected copies list rows into the queue, and the
 * tool routines edit, delete or reload them. Changes to single rows take one of two ways: through
 * the recordset or, on an Odbc connection, by an SQL statement that matches the row's original
 * values, after which the rows are queried again.
 */
#include "PrintContainer.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <SystemInfo.h>
#include <Windows.h>

#include <QPointer>
#include <QTimer>

namespace ui = platform::ui;

namespace {

const QString Source = QStringLiteral("PrintContainer");
// The tools that need at least one row; UpdateToolBar greys them while the queue is empty.
// PrintRefresh and PrintListe are left out because they also work on an empty queue.
const QStringList RowTools = {QStringLiteral("PrintMenge"), QStringLiteral("PrintPrint"),
                              QStringLiteral("PrintDeleteItem"), QStringLiteral("PrintDelete")};

bool isOpen(const std::shared_ptr<ado::Recordset> &rs)
{
    // A missing recordset counts as closed, and any state other than closed counts as open.
    return rs && rs->State() != ado::adStateClosed;
}

// The condition that finds one keyless row by all the values it was read with (Null compares
// with IS NULL), with its parameters.
QString originalValuesMatch(const ado::Recordset &rs, ado::ParameterList &params)
{
    // A row with Maschine "PC1", Anzahl 2 and a Null Preis gives "Maschine=? AND Anzahl=? AND
    // Preis IS NULL". "PC1" and 2 are appended to params in the order of their question marks;
    // values already in params stay in front.
    QStringList conditions;
    const ado::Fields &fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const ado::Field &field = fields.Item(i);
        const ado::Variant value = field.OriginalValue();
        if (value.isNull() || value.isEmpty()) {
            // In SQL a comparison with = never holds for Null, so such a column needs its own form
            // and takes no parameter.
            conditions << field.Name() + QStringLiteral(" IS NULL");
        } else {
            conditions << field.Name() + QStringLiteral("=?");
            params.push_back(value);
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

} // namespace

PrintContainer::PrintContainer(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_recordset(std::make_shared<ado::Recordset>())
{
    // The list grid gets the table names and two callbacks into this object: shown tells it
    // whether the queue is in the grid, and reload lets it start a full Load.
    ListenGrid::Setup grid;
    grid.catalogue = catalogue();
    grid.connection = m_setup.connection;
    grid.table = table();
    grid.columnsProcedure = m_setup.formName + QStringLiteral(".LoadPrintContainer");
    grid.listSettingsProcedure = m_setup.formName + QStringLiteral(".mainToolBarDetail_Click - PrintListe");
    grid.shown = [this] { return isShown(); };
    grid.reload = [this] { Load(); };
    m_listenGrid = std::make_unique<ListenGrid>(m_setup.grid, std::move(grid));
    // RS_PrintContainer as the windows set it up at load: client-side, optimistic locking, on
    // the queue's connection.
    m_recordset->setCursorLocation(ado::adUseClient);
    m_recordset->setLockType(ado::adLockOptimistic);
    m_recordset->setCursorType(ado::adOpenDynamic);
    m_recordset->setActiveConnection(m_setup.connection);

    // The handlers stay connected for the life of this object, whatever the grid shows, which is
    // why each of them asks isShown first.
    connect(m_setup.grid, &ui::DataGrid::BeforeEdit, this, &PrintContainer::grid_BeforeEdit);
    connect(m_setup.grid, &ui::DataGrid::BeforeUpdate, this, &PrintContainer::grid_BeforeUpdate);
    connect(m_setup.grid, &ui::DataGrid::RowLoaded, this, &PrintContainer::grid_RowLoaded);
}

const platform::ui::CommandToolRow PrintContainer::Tools[6] = {
    {"PrintMenge", "Anzahl ändern", "Druckanzahl ändern"},
    {"PrintPrint", "Drucken", "Drucken"},
    {"PrintDeleteItem", "Position löschen", "Aktuelle Position löschen"},
    {"PrintDelete", "Alle löschen", "Alle Einträge löschen"},
    {"PrintRefresh", "Aktualisieren", "Ansicht aktualisieren"},
    {"PrintListe", "Listeneinstellung", "Listeneinstellung"},
};

const platform::ui::CommandBandTool PrintContainer::AllTools[6] = {
    "PrintMenge", "PrintPrint", "PrintDeleteItem", "PrintDelete", "PrintRefresh", "PrintListe"};

const platform::ui::CommandBandTool PrintContainer::ItemTools[5] = {
    "PrintMenge", "PrintPrint", "PrintDeleteItem", "PrintDelete", "PrintRefresh"};

// The tools have to be added before the loop looks them up by name and before the bands refer to
// them. PrintListe appears in the popup only, as ItemTools leaves it out.
void PrintContainer::BuildToolBar(platform::ui::CommandBar *bar)
{
    using Band = platform::ui::CommandBand;
    platform::ui::AddCommandTools(bar, "Druckcontainer", Tools);
    // The tooltip text doubles as the description; fromUtf8 keeps its umlauts intact.
    for (const platform::ui::CommandToolRow &tool : Tools)
        bar->Tools(tool.name)->setDescription(QString::fromUtf8(tool.toolTip));
    const platform::ui::CommandBandRow bands[] = {
        {"tbDruckContainer", "Drucken", Band::Toolbar, {}, ItemTools},
        {"popPrint", "Drucken", Band::Popup, {}, AllTools},
    };
    platform::ui::AddCommandBands(bar, bands);
}

PrintContainer::~PrintContainer()
{
    // An exception leaving a destructor would end the program, so a failed Close is swallowed.
    try {
        if (isOpen(m_recordset))
            m_recordset->Close();
    } catch (const platform::Error &) {
    }
}

QString PrintContainer::table() const
{
    // The name "Artikel" gives "tbArtikelPrintContainer" here and "tbFieldsArtikelPrintContainer"
    // in catalogue().
    return QStringLiteral("tb") + m_setup.name + QStringLiteral("PrintContainer");
}

QString PrintContainer::catalogue() const
{
    return QStringLiteral("tbFields") + m_setup.name + QStringLiteral("PrintContainer");
}

QString PrintContainer::Maschine()
{
    // This name is the key that separates the queues of several computers in one table: it is
    // written into each added row and used in each WHERE that loads or empties the queue.
    return gSystem ? gSystem->ComputerName() : platform::win::ComputerName();
}

bool PrintContainer::isShown() const
{
    // Load sets this tag. Once other code puts a different one on the grid, the handlers here
    // leave its events alone.
    return m_setup.grid->tag() == m_setup.tag;
}

void PrintContainer::reportError(const QString &routine, const std::exception_ptr &error)
{
    // Takes the exception as a pointer so that the catch blocks can share this routine; they call
    // it while the exception is still current. Only a platform::Error is turned into a message,
    // and any other type would travel on to the caller.
    try {
        std::rethrow_exception(error);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QLatin1Char('.') + routine);
    }
}

// --- Pane ---------------------------------------------------------------------------------------

void PrintContainer::Load()
{
    ui::DataGrid *grid = m_setup.grid;
    try {
        // Redraw is off while columns and rows change, so each way out has to turn it on again,
        // including the catch below.
        grid->setRedraw(false);
        // The field list is read before the rows are loaded.
        m_listenGrid->LoadSQLFieldList();
        m_listenGrid->Load(m_recordset, QStringLiteral(" WHERE Maschine=?"), {Maschine()}, ado::adOpenStatic,
                           ado::adLockOptimistic);
        grid->setAllowEdit(true);
        // Set only after the rows have loaded. When loading fails, the grid keeps the tag it had
        // before.
        grid->setTag(m_setup.tag);
        grid->setRedraw(true);
        grid->Refresh();
        grid->MoveFirst();
        UpdateToolBar();
    } catch (const platform::Error &) {
        grid->setRedraw(true);
        UpdateToolBar();
        reportError(QStringLiteral("LoadPrintContainer"), std::current_exception());
    }
}

void PrintContainer::UpdateToolBar()
{
    if (!m_setup.toolBar)
        return;
    try {
        // Judged by the rows in the grid and not by the recordset, so callers refresh the grid
        // first.
        const bool hasRows = m_setup.grid->rowCount() > 0;
        for (const QString &tool : RowTools) {
            // A toolbar need not carry every one of these tools, so each is looked up before use.
            if (m_setup.toolBar->HasTool(tool))
                m_setup.toolBar->Tools(tool)->setEnabled(hasRows);
        }
        if (m_setup.toolBar->HasTool(QStringLiteral("PrintRefresh")))
            m_setup.toolBar->Tools(QStringLiteral("PrintRefresh"))->setEnabled(true);
    } catch (const platform::Error &) {
        reportError(QStringLiteral("UpdatePrintContainerToolBar"), std::current_exception());
    }
}

void PrintContainer::grid_BeforeEdit(int, int col, QString &, bool &cancel)
{
    if (!isShown())
        return;
    try {
        if (m_setup.grid->Column(col)->locked())
            cancel = true;
    } catch (const platform::Error &) {
        // If the column cannot be examined, the edit is refused rather than allowed.
        cancel = true;
    }
}

void PrintContainer::grid_RowLoaded(int, ui::LoadedRow &rowObject)
{
    if (isShown() && m_setup.rowLoaded)
        m_setup.rowLoaded(rowObject);
}

// On SQLite the recordset writes an edited cell through the row id. A SQL Server company's
// queue has no key the recordset could write by, so the cell is written here, matched by all
// the row's original values (of two identical rows one changes), and the grid's own write is
// refused; the rows are read again once the edit has ended.
bool PrintContainer::writeKeyless(const QString &key, const ado::Variant &value)
{
    // False means that nothing was written and the caller has to go through the recordset; a
    // missing connection counts the same.
    if (!m_setup.connection || m_setup.connection->backend() != ado::Connection::Backend::Odbc)
        return false;
    ado::Field &field = m_recordset->Fields(key);
    // The column's conversion rules, as the recordset would apply them.
    field.setValue(value);
    // Read back from the field after conversion and put first, because the question mark of SET
    // stands before those of WHERE.
    ado::ParameterList params{field.Value()};
    // The field assignment served only for the conversion. Its pending change is dropped here, so
    // the recordset does not try to write it as well.
    m_recordset->CancelUpdate();
    const QString match = originalValuesMatch(*m_recordset, params);
    const QString top = m_setup.connection->isSqlServer() ? QStringLiteral("TOP (1) ") : QString();
    // For the name "Artikel" on SQL Server, with only Maschine and Anzahl as columns, this runs
    // "UPDATE TOP (1) tbArtikelPrintContainer SET Anzahl=? WHERE Maschine=? AND Anzahl=?;" with
    // the new count first and the two original values after it.
    m_setup.connection->Execute(QStringLiteral("UPDATE %1%2 SET %3=? WHERE %4;").arg(top, table(), field.Name(), match),
                                params);
    return true;
}

void PrintContainer::grid_BeforeUpdate(int, int col, QString &newText, bool &cancel)
{
    // An edit that has already been refused must not reach the database.
    if (!isShown() || cancel)
        return;
    try {
        if (writeKeyless(m_setup.grid->Column(col)->key(), ado::Variant(newText))) {
            cancel = true;
            // The zero timer fires once control is back in the event loop, so the rows are not
            // replaced under an edit still in progress. With this as context object the call is
            // dropped if the container is gone by then.
            QTimer::singleShot(0, this, [this] { PrintRefresh(); });
        }
    } catch (const platform::Error &e) {
        cancel = true;
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QStringLiteral(".sevDetail_BeforeUpdate"));
    }
}

void PrintContainer::SetAnzahl(int anzahl)
{
    // Without a current row nothing happens. Errors from the writes below are not caught here and
    // reach the caller.
    if (!isOpen(m_recordset) || m_recordset->Eof() || m_recordset->Bof())
        return;
    if (writeKeyless(QStringLiteral("Anzahl"), anzahl)) {
        // The statement went past the recordset, which still holds the old count until it is
        // queried again.
        m_recordset->Requery();
    } else {
        m_recordset->Fields(QStringLiteral("Anzahl")).setValue(anzahl);
        m_recordset->Update();
    }
    m_setup.grid->Refresh();
}

// --- Adding -------------------------------------------------------------------------------------

void PrintContainer::ensureOpen()
{
    // Lets rows be added before the pane was ever loaded. An open recordset is used as it is.
    if (isOpen(m_recordset))
        return;
    m_recordset->setCursorLocation(ado::adUseClient);
    m_recordset->setCursorType(ado::adOpenStatic);
    m_recordset->setLockType(ado::adLockOptimistic);
    m_recordset->setActiveConnection(m_setup.connection);
    m_recordset->Open(QStringLiteral("SELECT * FROM %1 WHERE Maschine=?;").arg(table()), {Maschine()});
}

int PrintContainer::AddSelected(ui::DataGrid *list)
{
    // Counts the rows already saved. If the second of three fails, the error is reported and 1 is
    // returned, with the first row kept in the queue and the pane not refreshed.
    int added = 0;
    try {
        ensureOpen();
        const QString maschine = Maschine();
        for (const int row : list->SelectedRows()) {
            m_recordset->AddNew();
            try {
                m_recordset->Fields(QStringLiteral("Maschine")).setValue(maschine);
                m_recordset->Fields(QStringLiteral("Anzahl")).setValue(1);
                const ado::Fields &fields = m_recordset->Fields();
                for (int f = 0; f < fields.Count(); ++f) {
                    ado::Field &field = fields.Item(f);
                    const QString name = field.Name();
                    // Both were set above and must not be overwritten by list columns of the same
                    // name. Any other column is filled only if the list has one of that name at a
                    // positive index.
                    if (name.compare(QStringLiteral("Maschine"), Qt::CaseInsensitive) == 0
                        || name.compare(QStringLiteral("Anzahl"), Qt::CaseInsensitive) == 0
                        || list->IndexOf(name) <= 0)
                        continue;
                    try {
                        field.setValue(list->CellValue(row, name));
                    } catch (const platform::Error &) {
                        // A value the column cannot take leaves it unset; the copy goes on.
                    }
                }
                m_recordset->Update();
            } catch (const platform::Error &) {
                // Drops the half-filled new row before the error goes on to the outer catch, so
                // that the recordset is not left in the middle of an addition.
                m_recordset->CancelUpdate();
                throw;
            }
            ++added;
        }
    } catch (const platform::Error &) {
        reportError(QStringLiteral("Add") + m_setup.name + QStringLiteral("ToPrintContainer"), std::current_exception());
        return added;
    }
    // A queue already in the grid is refreshed and moved to its last row; otherwise the window's
    // own showPane is preferred, and a plain Load is the fallback.
    if (isShown()) {
        m_setup.grid->Refresh();
        m_setup.grid->MoveLast();
        UpdateToolBar();
    } else if (m_setup.showPane) {
        m_setup.showPane();
    } else {
        Load();
    }
    return added;
}

// --- Tools --------------------------------------------------------------------------------------

bool PrintContainer::ToolClick(const QString &tool, QWidget *owner)
{
    // False hands the click back to the caller. That includes PrintPrint, which is in the tool
    // table but has no branch here.
    if (tool == QLatin1String("PrintMenge"))
        PrintMenge();
    else if (tool == QLatin1String("PrintDeleteItem"))
        PrintDeleteItem();
    else if (tool == QLatin1String("PrintDelete"))
        PrintDelete();
    else if (tool == QLatin1String("PrintRefresh"))
        PrintRefresh();
    else if (tool == QLatin1String("PrintListe"))
        PrintListe(owner);
    else
        return false;
    return true;
}

void PrintContainer::PrintMenge()
{
    ui::DataGrid *grid = m_setup.grid;
    // Rows count from 1 here, so 0 or less means that there is none to edit. The routine only
    // opens the cell and writes nothing itself.
    if (grid->row() <= 0)
        return;
    grid->setFocus();
    grid->EditCell(grid->row(), QStringLiteral("Anzahl"));
}

void PrintContainer::PrintDeleteItem()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie die aktuelle Position aus dem Druckauftrag wirklich löschen?"),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Löschen..."))
        != ui::vbYes)
        return;
    // The question is asked here and not in DeleteCurrentRow, which deletes without asking.
    DeleteCurrentRow();
}

void PrintContainer::DeleteCurrentRow()
{
    try {
        if (!isOpen(m_recordset) || m_recordset->Eof() || m_recordset->Bof())
            return;
        if (m_setup.connection && m_setup.connection->backend() == ado::Connection::Backend::Odbc) {
            ado::ParameterList params;
            // params starts empty, unlike in writeKeyless, because a DELETE has no value in front
            // of its WHERE.
            const QString match = originalValuesMatch(*m_recordset, params);
            const QString top = m_setup.connection->isSqlServer() ? QStringLiteral("TOP (1) ") : QString();
            m_setup.connection->Execute(QStringLiteral("DELETE %1FROM %2 WHERE %3;").arg(top, table(), match), params);
            m_recordset->Requery();
        } else {
            m_recordset->Delete();
        }
        m_setup.grid->Refresh();
    } catch (const platform::Error &) {
        reportError(QStringLiteral("mainToolBarDetail_Click - PrintDeleteItem"), std::current_exception());
    }
    // Runs after a failure too; when the last row has gone, it greys the row tools.
    UpdateToolBar();
}

void PrintContainer::PrintDelete()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie den aktuellen Druckauftrag wirklich löschen?"),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Löschen..."))
        != ui::vbYes)
        return;
    try {
        // Removes the rows of this computer only and leaves the queues of others in the same table
        // alone.
        m_setup.connection->Execute(QStringLiteral("DELETE FROM %1 WHERE Maschine=?;").arg(table()), {Maschine()});
    } catch (const platform::Error &) {
        reportError(QStringLiteral("mainToolBarDetail_Click - PrintDelete"), std::current_exception());
    }
    // The statement bypassed the recordset, so the pane is loaded anew. This also happens after a
    // failed delete, and the grid then shows what the table still holds.
    Load();
}

void PrintContainer::PrintRefresh()
{
    try {
        // A closed recordset cannot be queried again, so a full Load takes over, which updates the
        // toolbar itself.
        if (!isOpen(m_recordset))
            return Load();
        m_recordset->Requery();
        m_setup.grid->Refresh();
        m_setup.grid->MoveLast();
    } catch (const platform::Error &) {
        reportError(QStringLiteral("mainToolBarDetail_Click - PrintRefresh"), std::current_exception());
    }
    UpdateToolBar();
}

void PrintContainer::PrintListe(QWidget *owner)
{
    m_listenGrid->EditListe(owner);
}
