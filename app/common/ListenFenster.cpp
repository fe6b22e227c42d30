/*
 * Connects a list window's grid to the window's own rules: editing, popup menus, the picture and
 * detail pane of the current row, deleting and exporting. Grid signals arrive in handlers that act
 * on the callbacks and widgets held in m_line, many of which may be unset. A row change runs
 * ShowPicture and then ReloadDetailView. A delete opens its transaction in BeforeDelete and ends
 * it in AfterDelete, or in DeleteError on a failure; m_inTransaction and m_deleteFailed carry the
 * state between these handlers.
 */
#include "ListenFenster.h"
#include "ListenExport.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PictureFile.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <Windows.h>

#include <QPointer>

#include <algorithm>

namespace ui = platform::ui;

namespace {

// Passed as the error source in the exceptions thrown below.
const QString Source = QStringLiteral("ListenFenster");
constexpr int KeyEnter = 13;
constexpr int RightButton = 2;

} // namespace

// The grid must already exist in listenGrid, since its signals are connected here. The grids,
// toolbars and panel in the line are plain pointers that this object uses but does not delete, so
// they have to outlive its use of them. A detail grid is optional and only its MouseDown is
// connected.
ListenFenster::ListenFenster(ListenGrid *listenGrid, Line line, QObject *parent)
    : QObject(parent), m_listenGrid(listenGrid), m_line(std::move(line))
{
    ui::DataGrid *g = grid();
    connect(g, &ui::DataGrid::KeyPress, this, &ListenFenster::grid_KeyPress);
    connect(g, &ui::DataGrid::BeforeEdit, this, &ListenFenster::grid_BeforeEdit);
    connect(g, &ui::DataGrid::MouseDown, this, &ListenFenster::grid_MouseDown);
    connect(g, &ui::DataGrid::RowChange, this, [this](int) { RowChange(); });
    connect(g, &ui::DataGrid::BeforeDelete, this, &ListenFenster::grid_BeforeDelete);
    connect(g, &ui::DataGrid::DeleteProgress, this, &ListenFenster::grid_DeleteProgress);
    connect(g, &ui::DataGrid::DeleteError, this, &ListenFenster::grid_DeleteError);
    connect(g, &ui::DataGrid::AfterDelete, this, &ListenFenster::grid_AfterDelete);
    connect(g, &ui::DataGrid::ExportRow, this, &ListenFenster::grid_ExportRow);
    connect(g, &ui::DataGrid::ExportError, this, &ListenFenster::grid_ExportError);
    if (m_line.detailGrid)
        connect(m_line.detailGrid, &ui::DataGrid::MouseDown, this, &ListenFenster::detail_MouseDown);
}

ListenFenster::~ListenFenster()
{
    // A window closed in the middle of a delete leaves nothing half done.
    if (m_inTransaction)
        endTransaction(false);
}

ui::DataGrid *ListenFenster::grid() const
{
    // Asked from ListenGrid on each call instead of being kept here, so there is no second pointer
    // to hold in step.
    return m_listenGrid->grid();
}

ui::ProgressBar *ListenFenster::ProgressBar()
{
    if (frmMDIMain *main = frmMDIMain::instance(); main && main->mainProgressBar())
        return main->mainProgressBar();
    // One hidden bar is shared by all windows, so callers never need to test for null. The
    // QPointer turns null if the widget is destroyed, and the next call then creates a new one.
    static QPointer<ui::ProgressBar> standIn;
    if (!standIn) {
        standIn = new ui::ProgressBar;
        standIn->hide();
    }
    return standIn;
}

// --- (e) Grid glue -----------------------------------------------------------------------------

void ListenFenster::ApplyEditStartMode()
{
    // The same flag also decides what Enter and locked columns do in grid_KeyPress and
    // grid_BeforeEdit, so a change to its meaning has to cover all three.
    grid()->setEditStartMode(gStartLabelEdit ? ui::Grid::EditOnTyping : ui::Grid::EditOnRequest);
}

void ListenFenster::grid_KeyPress(int &keyAscii)
{
    // With editing on typing, Enter is left to the grid; otherwise it opens the record.
    if (keyAscii != KeyEnter || gStartLabelEdit)
        return;
    if (grid()->rowCount() > 0 && m_line.openRecord)
        m_line.openRecord();
    // Enter is used up even when the list is empty or the window has no record dialog.
    keyAscii = 0;
}

void ListenFenster::grid_BeforeEdit(int row, int col, QString &editText, bool &cancel)
{
    try {
        const ui::GridColumn *column = grid()->Column(col);
        // A locked column that the window does not prepare itself never reaches beforeEdit. While
        // edits start on request, the attempt opens the record dialog instead; while they start on
        // typing, cancel stays as the grid passed it.
        if (column->locked() && !m_line.ownLockedColumns.contains(column->key())) {
            if (!gStartLabelEdit) {
                cancel = true;
                if (m_line.openRecord)
                    m_line.openRecord();
            }
            return;
        }
    } catch (const platform::Error &) {
        // Reached when the column lookup or the record dialog fails. The edit is refused without a
        // message.
        cancel = true;
        return;
    }
    if (m_line.beforeEdit)
        m_line.beforeEdit(row, col, editText, cancel);
}

void ListenFenster::grid_MouseDown(int button, int, int, int)
{
    if (button != RightButton || !m_line.toolBar || m_line.contextBand.isEmpty())
        return;
    try {
        m_line.toolBar->PopupMenu(m_line.contextBand);
    } catch (const platform::Error &) {
        // A menu that cannot show is passed over.
    }
}

void ListenFenster::detail_MouseDown(int button, int, int, int)
{
    if (button != RightButton || !m_line.detailGrid)
        return;
    const QString tag = m_line.detailGrid->tag();
    for (const DetailView &view : m_line.detailViews) {
        // Views with the right tag but no band are skipped, so the search goes on to a later view
        // of the same tag. The first one with a band ends it, whether or not its menu could be
        // shown.
        if (view.tag != tag || view.contextBand.isEmpty())
            continue;
        ui::CommandBar *bar = m_line.detailToolBar;
        try {
            if (bar && bar->HasBand(view.contextBand))
                bar->PopupMenu(view.contextBand);
        } catch (const platform::Error &) {
        }
        return;
    }
}

void ListenFenster::UpdateToolBar()
{
    const bool hasRows = grid()->rowCount() > 0;
    if (m_line.toolBar) {
        for (const QString &tool : m_line.recordTools) {
            // A tool named in the line but absent from this toolbar is skipped, so the others are
            // still switched.
            if (m_line.toolBar->HasTool(tool))
                m_line.toolBar->Tools(tool)->setEnabled(hasRows);
        }
    }
    // Runs last, so the window's rule can override what the loop has just set. It runs without a
    // main toolbar too.
    if (m_line.updateTools)
        m_line.updateTools(hasRows);
}

void ListenFenster::RowChange()
{
    try {
        ShowPicture();
    } catch (const platform::Error &e) {
        // The reported name is put together from the line, for example
        // "frmArtikel.sevArtikel_RowChange". After a picture failure the detail pane is not
        // reloaded.
        mdlDezuzorurodu50::ShowError(e, m_line.formName + QLatin1Char('.') + m_line.gridName + QStringLiteral("_RowChange"));
        return;
    }
    ReloadDetailView();
}

void ListenFenster::ShowPicture()
{
    if (!m_line.picture)
        return;
    ui::DataGrid *g = grid();
    QString fileName;
    // Row and column positions count from 1 here, so a value of 0 or less means no current row or
    // no such column. Both cases end in the "no picture" caption.
    if (g->row() > 0 && g->IndexOf(m_line.pictureColumn) > 0) {
        // A row without a picture may hold Null.
        const ado::Variant stored = g->CellValue(g->row(), m_line.pictureColumn);
        if (!stored.isNull() && !stored.isEmpty())
            fileName = stored.toString().trimmed();
    }
    // The old picture goes first, so that neither of the early returns below leaves the previous
    // row's image beside the new caption.
    m_line.picture->clearPicture();
    if (fileName.isEmpty()) {
        m_line.picture->setCaption(m_line.noPictureText);
        return;
    }
    // The stored name is shown only as a bare file name of a readable image in the folder.
    const std::optional<QString> path =
        mdlDezuzorurodu50::PictureInFolder(m_line.pictureFolder ? m_line.pictureFolder() : QString(), fileName);
    if (!path) {
        m_line.picture->setCaption(m_line.badPictureText);
        return;
    }
    // Removes the caption that an earlier row without a usable picture may have left.
    m_line.picture->setCaption(QString());
    m_line.picture->setPicture(*path);
}

void ListenFenster::LoadPictureFit(const QString &section, const QString &tool)
{
    // The file name is appended directly, so gFirmenPath has to end with a path separator.
    const QString ini = gFirmenPath + QStringLiteral("Config.ini");
    const QString autosize = gSystem->ReadProfileString(section, QStringLiteral("AutosizePicture"), ini);
    if (autosize.isEmpty())
        gSystem->WriteProfileString(section, QStringLiteral("AutosizePicture"), QStringLiteral("1"), ini);
    // A missing value counts as "1", matching what was just written. Any other text, such as "0",
    // turns the fit off.
    const bool fit = autosize.isEmpty() || autosize == QLatin1String("1");
    // Unlike UpdateToolBar, this does not test the toolbar: a window that calls the fit routines
    // must have set toolBar and have this tool on it.
    m_line.toolBar->Tools(tool)->setChecked(fit);
    if (m_line.picture)
        m_line.picture->setPictureFit(fit ? 1 : 0);
}

void ListenFenster::TogglePictureFit(const QString &section, const QString &tool)
{
    // The check mark is expected to be in its new state already; this routine reads it and does
    // not flip it.
    const bool fit = m_line.toolBar->Tools(tool)->checked();
    if (m_line.picture)
        m_line.picture->setPictureFit(fit ? 1 : 0);
    gSystem->WriteProfileString(section, QStringLiteral("AutosizePicture"), fit ? QStringLiteral("1") : QStringLiteral("0"),
                                gFirmenPath + QStringLiteral("Config.ini"));
}

void ListenFenster::SetPictureName(const QString &name)
{
    ui::DataGrid *g = grid();
    const std::shared_ptr<ado::Recordset> rs = g->dataSource();
    if (!rs)
        throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
    // Writes to the recordset's current record, so the grid's current row and the recordset
    // position have to agree when this is called.
    rs->Fields(m_line.pictureColumn).setValue(name);
    rs->Update();
    g->Refresh();
    // Called directly because the current row stays the same while its picture changes.
    RowChange();
}

void ListenFenster::DeletePictureLink()
{
    if (ui::MsgBox(QStringLiteral("Möchten Sie den Verweis auf das %1 wirklich löschen?").arg(m_line.pictureWord),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Löschen..."))
        != ui::vbYes)
        return;
    // Only the column is emptied; the image file itself is not touched.
    SetPictureName(QString());
}

void ListenFenster::OpenPicture()
{
    const QString systemmeldung = QStringLiteral("Systemmeldung...");
    ui::DataGrid *g = grid();
    QString name;
    // Reads the recordset and not the grid cell, as ShowPicture does. A closed recordset or one
    // without a current record leaves the name empty, which leads to the "nothing stored" message.
    if (const std::shared_ptr<ado::Recordset> rs = g->dataSource();
        rs && rs->State() == ado::adStateOpen && !rs->Eof() && !rs->Bof())
        name = mdlDezuzorurodu50::TextOf(rs->Fields(m_line.pictureColumn).Value());
    // Take a name of three blanks: with blankNameIsNoPicture it is trimmed to nothing and reported
    // as no picture. Without it the blanks go on to the folder check below.
    if ((m_line.blankNameIsNoPicture ? name.trimmed() : name).isEmpty()) {
        ui::MsgBox(QStringLiteral("Es ist kein %1 hinterlegt.").arg(m_line.pictureWord), ui::vbInformation, systemmeldung);
        return;
    }
    // Only an image inside the picture folder goes to the desktop's program.
    const std::optional<QString> path =
        mdlDezuzorurodu50::PictureInFolder(m_line.pictureFolder ? m_line.pictureFolder() : QString(), name);
    if (!path) {
        ui::MsgBox(m_line.pictureOpenFailText.isEmpty() ? m_line.badPictureText : m_line.pictureOpenFailText,
                   ui::vbInformation, systemmeldung);
        return;
    }
    ui::ShellOpen(*path);
}

void ListenFenster::CancelPendingEdit()
{
    try {
        const std::shared_ptr<ado::Recordset> rs = grid()->dataSource();
        // CancelUpdate is called only while an edit is really pending on an open recordset. Errors
        // are swallowed because this runs as a clean-up after a write that has already failed.
        if (rs && rs->State() == ado::adStateOpen && rs->EditMode() != ado::adEditNone)
            rs->CancelUpdate();
    } catch (const platform::Error &) {
    }
}

bool ListenFenster::MoveRecord(ui::DataGrid *grid, const QString &tool)
{
    // The longer prefix has to be tested first, since "DatabaseFirst" also starts with "Data" and
    // would be cut to "baseFirst". Cut by 8 it gives "First", just as "DataFirst" does when cut by
    // 4.
    const QString move = tool.startsWith(QLatin1String("Database")) ? tool.mid(8)
                         : tool.startsWith(QLatin1String("Data"))   ? tool.mid(4)
                                                                    : QString();
    if (move == QLatin1String("First"))
        grid->MoveFirst();
    else if (move == QLatin1String("Previous"))
        grid->MovePrevious();
    else if (move == QLatin1String("Next"))
        grid->MoveNext();
    else if (move == QLatin1String("Last"))
        grid->MoveLast();
    else
        return false;
    return true;
}

void ListenFenster::SetColumn(ui::DataGrid *grid, const char *key, int width, int alignment, const QString &caption)
{
    ui::GridColumn *column = grid->Column(QString::fromLatin1(key));
    if (width > 0)
        column->setWidth(width);
    // An alignment of 0 is a real value and is applied; only negative numbers mean "leave it". For
    // the width, 0 already means that.
    if (alignment >= 0)
        column->setAlignment(alignment);
    if (!caption.isEmpty())
        column->setCaption(caption);
}

void ListenFenster::HideColumns(ui::DataGrid *grid, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        grid->Column(QString::fromLatin1(key))->setVisible(false);
}

void ListenFenster::ReloadDetailView()
{
    if (!m_line.detailGrid)
        return;
    const QString tag = m_line.detailGrid->tag();
    for (const DetailView &view : m_line.detailViews) {
        // Views that do not follow the record, or have no loader, are passed by. Only the first
        // match is loaded.
        if (view.tag == tag && view.followsRecord && view.load) {
            view.load();
            return;
        }
    }
}

bool ListenFenster::LoadDetailView(const QString &tag)
{
    for (const DetailView &view : m_line.detailViews) {
        if (view.tag == tag) {
            // A known tag without a loader still returns true: the result says whether the tag
            // exists, not whether something was loaded.
            if (view.load)
                view.load();
            return true;
        }
    }
    return false;
}

void ListenFenster::SplitterResize()
{
    // Each grid gets its own try block, so a failure in the main grid does not keep the detail
    // grid from being refreshed.
    const auto refresh = [](ui::DataGrid *g, const QString &fill) {
        if (!g)
            return;
        try {
            g->Refresh();
            if (!fill.isEmpty() && g->IndexOf(fill) > 0)
                g->Column(fill)->FillWidth();
        } catch (const platform::Error &) {
            // A grid that cannot follow the splitter keeps its layout.
        }
    };
    refresh(grid(), m_line.fillColumn);
    refresh(m_line.detailGrid, m_line.detailFillColumn);
}

// --- (f) Delete ---------------------------------------------------------------------------------

void ListenFenster::DeleteSelected()
{
    // The work happens in the grid's signals: this call leads into grid_BeforeDelete, where the
    // question and the transaction are.
    grid()->DeleteSelected();
}

void ListenFenster::RunCascade(ado::Connection &connection, const ado::Variant &key) const
{
    RunCascade(connection, m_line.cascade, key);
    if (m_line.cascadeMore)
        m_line.cascadeMore(connection, key);
}

void ListenFenster::RunCascade(ado::Connection &connection, const std::vector<CascadeStep> &steps, const ado::Variant &key)
{
    for (const CascadeStep &step : steps) {
        // The condition is asked again for each key, so its answer may differ between calls.
        if (step.when && !step.when())
            continue;
        QStringList conditions;
        ado::ParameterList params;
        for (const QString &column : step.columns) {
            // Every column is compared with the same key, which is therefore added once per
            // column. Two columns A and B of a table T give "DELETE FROM T WHERE A=? OR B=?;" with
            // the key passed twice. Names go into the text unquoted and must come from the
            // program, while the key travels only as a parameter.
            conditions << column + QStringLiteral("=?");
            params.push_back(key);
        }
        connection.Execute(QStringLiteral("DELETE FROM ") + step.table + QStringLiteral(" WHERE ")
                               + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(';'),
                           params);
    }
}

void ListenFenster::endTransaction(bool commit)
{
    if (!m_inTransaction)
        return;
    // Cleared before the connection is used, so a repeated call returns at the guard above.
    // grid_BeforeDelete relies on this: it rolls back and then calls grid_DeleteError, which asks
    // for a rollback again.
    m_inTransaction = false;
    const auto connection = m_listenGrid->setup().connection;
    if (!connection)
        return;
    if (commit)
        connection->CommitTrans();
    else
        connection->RollbackTrans();
}

void ListenFenster::grid_BeforeDelete(bool &cancel)
{
    ++m_deleteDepth;
    struct Depth
    {
        int &depth;
        ~Depth() { --depth; }
    } depth{m_deleteDepth};

    // The guard comes before the question and before the transaction, because it may change the
    // selection or start a complete inner delete with its own transaction.
    if (m_line.deleteGuard && !m_line.deleteGuard()) {
        cancel = true;
        return;
    }
    // "No" is the default button, so pressing Enter by habit does not delete.
    const int answer = ui::MsgBox(m_line.deleteQuestion, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                                  m_line.deleteTitle);
    if (answer != ui::vbYes) {
        cancel = true;
        return;
    }

    // The cascade and the grid's own deletion land together or not at all: the transaction
    // opens here and ends in AfterDelete (commit) or DeleteError (roll back). No window events
    // run meanwhile, so no other window's work joins it.
    m_deleteFailed = false;
    ui::DataGrid *g = grid();
    try {
        const auto connection = m_listenGrid->setup().connection;
        if (!connection)
            throw platform::Error(91, Source, QStringLiteral("Die Datenbank ist nicht geöffnet."));
        connection->BeginTrans();
        m_inTransaction = true;
        if (!m_line.cascade.empty() || m_line.cascadeMore) {
            // The keys are read while the rows still exist in the grid. With three rows selected
            // and two steps that both apply, six DELETE statements run, followed by cascadeMore
            // once per row after that row's steps.
            for (const int row : g->SelectedRows())
                RunCascade(*connection, g->CellValue(row, m_line.cascadeKey));
        }
    } catch (const platform::Error &e) {
        // The rollback comes before the message box, so the transaction is not held open while the
        // user reads.
        endTransaction(false);
        cancel = true;
        grid_DeleteError(e.description());
        return;
    }

    ui::ProgressBar *bar = ProgressBar();
    bar->setMin(0);
    // The range is the number of selected rows, and grid_DeleteProgress reports done against it.
    bar->setMax(g->selectedCount());
    bar->setValue(0);
    bar->setVisible(true);
    ui::SetMousePointer(ui::Pointer::Hourglass);
}

void ListenFenster::grid_DeleteProgress(int done, int total)
{
    ui::ProgressBar *bar = ProgressBar();
    bar->setValue(done);
    // Painted at once, since the delete runs without returning to the event loop and a normal
    // update would wait until the end.
    bar->repaint();
    if (done == total) {
        bar->setVisible(false);
        ui::SetMousePointer(ui::Pointer::Default);
    }
}

void ListenFenster::grid_DeleteError(const QString &reason)
{
    m_deleteFailed = true;
    endTransaction(false);
    ProgressBar()->setVisible(false);
    ui::SetMousePointer(ui::Pointer::Default);
    // Both texts are filled in by one arg call, so a "%1" inside the reason is shown as it is and
    // not replaced.
    ui::MsgBox(QStringLiteral("Die ausgewählten %1 konnten nicht gelöscht werden.\r\n\r\nFehlergrund: %2")
                   .arg(m_line.plural, reason),
               ui::vbOKOnly | ui::vbCritical, QStringLiteral("Fehler beim Löschen..."));
}

void ListenFenster::grid_AfterDelete()
{
    const bool failed = m_deleteFailed;
    // After a failure the transaction has already been rolled back, so nothing is committed. The
    // requery and refresh below run in both cases, because the grid has to match the database
    // again.
    if (!failed) {
        try {
            endTransaction(true);
        } catch (const platform::Error &e) {
            endTransaction(false);
            grid_DeleteError(e.description());
        }
    }
    ui::DataGrid *g = grid();
    try {
        if (const auto rs = g->dataSource())
            rs->Requery();
    } catch (const platform::Error &) {
    }
    try {
        g->Refresh();
    } catch (const platform::Error &) {
    }
    // Tests the member and not the local copy, because a failed commit sets it through
    // grid_DeleteError just above.
    if (!m_deleteFailed && m_line.afterDelete)
        m_line.afterDelete();
    ui::SetMousePointer(ui::Pointer::Default);
    UpdateToolBar();
}

// --- (g) Export ---------------------------------------------------------------------------------

QString ListenFenster::ExportColumnList() const
{
    // An empty list stands for the grid's visible columns, so it must not be taken for "no
    // columns".
    if (m_line.exportColumns == ExportColumns::Visible)
        return QString();
    if (m_line.exportColumns == ExportColumns::Fixed)
        return m_line.exportList.join(QLatin1Char(','));
    if (!gSettingsConnection)
        throw platform::Error(91, Source, QStringLiteral("Die Datenbank der Listeneinstellungen ist nicht geöffnet."));
    // The database filters only for NotIntern. AllFieldNames and AllBut read the whole catalogue,
    // and AllBut drops its exceptions in the loop: with "PIN" in exportList, the keys EAN, PIN and
    // FileName give "EAN,FileName".
    const bool internOnly = m_line.exportColumns == ExportColumns::NotIntern;
    const auto rows = gSettingsConnection->Execute(
        internOnly ? QStringLiteral("SELECT FieldName FROM %1 WHERE Intern=0;").arg(m_listenGrid->setup().catalogue)
                   : QStringLiteral("SELECT FieldName FROM %1;").arg(m_listenGrid->setup().catalogue));
    QStringList keys;
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        const QString key = rows->Fields(0).Value().toString();
        // Left out also when the catalogue writes it with a table prefix or in another case.
        if (m_line.exportColumns == ExportColumns::AllBut
            && std::any_of(m_line.exportList.cbegin(), m_line.exportList.cend(),
                           [&key](const QString &left) { return ListenGrid::NamesColumn(key, left); }))
            continue;
        keys << key;
    }
    return keys.join(QLatin1Char(','));
}

void ListenFenster::Export(QWidget *)
{
    const QString procedure = m_line.formName + QLatin1Char('.') + m_line.exportProcedure;
    ui::DataGrid *g = grid();
    // Reset for every export, so an earlier "only the selected rows" answer does not carry over.
    m_onlySelected = false;
    ListenExport::ExportGrid(
        g, m_line.exportTitle, m_line.exportFilterIndex, [this] { return ExportColumnList(); }, m_line.exportOption,
        procedure, [this, g] {
            // With one row selected there is no question and the whole list is exported, since a
            // single selected row is usually just the current one.
            if (m_line.exportAsk && g->selectedCount() > 1) {
                m_onlySelected = ui::MsgBox(QStringLiteral("Möchten Sie nur die selektierten Datensätze speichern?"),
                                            ui::vbYesNo | ui::vbQuestion, QStringLiteral("Speichern..."))
                                 == ui::vbYes;
            }
        });
}

void ListenFenster::grid_ExportRow(int row, int total, bool &skip)
{
    // Without the restriction skip is left as the grid set it. Progress counts skipped rows as
    // well, so the bar still reaches its end.
    if (m_onlySelected)
        skip = !grid()->RowSelected(row);
    ListenExport::ExportProgress(row, total);
}

void ListenFenster::grid_ExportError(int, int number, const QString &text)
{
    ListenExport::ShowExportError(number, text);
}

