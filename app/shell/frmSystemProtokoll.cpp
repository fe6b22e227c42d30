/*
 * Lists the entries of tbProtokoll for a period of days in a read-only grid and exports them to a
 * file. ShowSystemProtokoll is the way in: it brings up a form already loaded, or builds one, runs
 * Form_Load and hands it to the main window. Form_Load sets the columns and the first period, then
 * LoadProtokoll fills the grid; refreshing and choosing another period lead back to LoadProtokoll.
 * The handlers share m_startDate, m_endDate and the recordset m_rs that feeds the grid. The export
 * borrows the main window's file dialog and progress bar.
 */
#include "frmSystemProtokoll.h"

#include "frmMDIMain.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenExport.h"
#include "common/ListenFenster.h"
#include "common/frmDatumBetween.h"

#include <CColor.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <KeyPreview.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <Splitter.h>
#include <Variant.h>

#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcSystemProtokoll, "vyx.shell.systemprotokoll")

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");
// Field names of the query, not grid captions: the column headed "Station" is listed here as
// Maschine. ID is exported although the grid hides it.
const QString ExportColumns = QStringLiteral("ID,Datum,Maschine,PersonalNr,PersonalName,Modul,Aktion,Description");

// One grid column: the recordset field it is bound to, its heading and its look. The field name is
// read as Latin-1, the caption as UTF-8, so umlauts belong only in captions.
struct ColumnRow
{
    const char *field;
    const char *caption;
    int width;
    int alignment;
    bool visible;
};

using platform::ui::Grid::AlignCenter;
using platform::ui::Grid::AlignLeft;
using platform::ui::Grid::AlignRight;

// The order here is the order on screen. Each field must also appear in the SELECT of
// LoadProtokoll, and "Description" must stay, because LoadProtokoll and mainSplitter_Resize look
// that column up by name. Its width is only a starting value, as FillWidth is applied after each
// load.
constexpr ColumnRow Columns[] = {
    {"ID", "ID", 900, AlignLeft, false},
    {"Datum", "Datum", 1800, AlignCenter, true},
    {"Maschine", "Station", 1200, AlignLeft, true},
    {"PersonalNr", "Pers. Nr", 900, AlignRight, true},
    {"PersonalName", "Personal Name", 1200, AlignLeft, true},
    {"Modul", "Modul", 1200, AlignLeft, true},
    {"Aktion", "Aktion", 1500, AlignLeft, true},
    {"Description", "Bechreibung", 990, AlignLeft, true},
};

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Restores the normal pointer and hides the main window's progress bar when the export ends,
// however it ends.
class ExportProgress
{
public:
    // The bar may be null; then only the mouse pointer changes. The total is the number of grid
    // rows, so that the row numbers reported by sevProtokoll_ExportRow can serve directly as bar
    // values.
    explicit ExportProgress(platform::ui::ProgressBar *bar, int total)
        : m_bar(bar)
    {
        platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass);
        if (m_bar) {
            m_bar->setMin(0);
            m_bar->setMax(total);
            m_bar->setValue(0);
            m_bar->show();
        }
    }
    ~ExportProgress()
    {
        if (m_bar)
            m_bar->hide();
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
    }
    // A copy would hide the bar and reset the pointer as soon as it was destroyed, in the middle
    // of the export.
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

private:
    // Borrowed from the main window, never deleted here.
    platform::ui::ProgressBar *m_bar;
};

} // namespace

// Builds the widgets and connects the signals, but adds no columns and reads no data. The creator
// has to call Form_Load afterwards.
frmSystemProtokoll::frmSystemProtokoll(frmMDIMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    // ShowSystemProtokoll finds an open form by this name; if the two differ, each call opens
    // another form.
    setObjectName(QStringLiteral("frmSystemProtokoll"));
    setWindowTitle(QStringLiteral("Systemprotkoll"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_toolBar = new platform::ui::CommandBar(this);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    outer->addWidget(m_toolBar);
    m_splitter = new platform::ui::Splitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    outer->addWidget(m_splitter, 1);
    m_grid = new platform::ui::DataGrid(m_splitter);
    m_grid->setObjectName(QStringLiteral("sevProtokoll"));
    m_grid->setShowCaption(true);
    m_grid->setAllowEdit(false);
    m_grid->setAllowDelete(false);
    m_grid->setAllowColumnSort(true);
    m_splitter->AddPane(QStringLiteral("Protokoll"), QString(), m_grid);
    buildToolBar();

    auto *keys = new platform::ui::KeyPreview(this);
    // Both arguments are references: setting the key code to 0 reports back that the toolbar has
    // already used the key.
    connect(keys, &platform::ui::KeyPreview::KeyDown, this, [this](int &keyCode, int &shift) {
        if (m_toolBar->OnKeyDown(keyCode, shift))
            keyCode = 0;
    });
    connect(m_toolBar, &platform::ui::CommandBar::ToolClick, this, &frmSystemProtokoll::mainToolBar_ToolClick);
    connect(m_splitter, &platform::ui::Splitter::Resize, this, &frmSystemProtokoll::mainSplitter_Resize);
    connect(m_grid, &platform::ui::DataGrid::ExportRow, this, &frmSystemProtokoll::sevProtokoll_ExportRow);
    connect(m_grid, &platform::ui::DataGrid::ExportError, this, &frmSystemProtokoll::sevProtokoll_ExportError);
}

frmSystemProtokoll::~frmSystemProtokoll()
{
    // An exception must not leave a destructor. The grid is still alive here, since Qt deletes
    // child widgets only after this body, so it can let go of the recordset before that is closed.
    try {
        m_grid->setDataSource(nullptr);
        if (m_rs)
            m_rs->Close();
    } catch (const platform::Error &) {
        // Closing a read-only list cannot lose anything.
    }
}

// The tool names tie the tables together: bands, shortcuts and submenus refer to them, and
// mainToolBar_ToolClick compares against them. A renamed tool has to be changed in all these
// places.
void frmSystemProtokoll::buildToolBar()
{
    using platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        m_toolBar,
        {.tools = {{nullptr,
                    {{"mnuDatei", "&Datei"},
                     {"mnuAnsicht", "&Ansicht"},
                     {"FileSaveAs", " Speichern unter"},
                     {"ViewZeitraum", " Zeitraum wählen"},
                     {"ViewRefresh", "Aktualisieren"},
                     {"FileExit", "Systemprotokoll schließen"},
                     {"DatabaseFirst", "Erster"},
                     {"DatabasePrevious", "Zurück"},
                     {"DatabaseNext", "Nächster"},
                     {"DatabaseLast", "Letzter"}}}},
         .subBands = {{"mnuDatei", "popDatei"}, {"mnuAnsicht", "popAnsicht"}},
         .shortcuts = {{"FileSaveAs", "Ctrl+S"}, {"ViewZeitraum", "Ctrl+Z"}, {"ViewRefresh", "F5"},
                       {"DatabaseFirst", "Ctrl+Home"}, {"DatabaseLast", "Ctrl+End"}},
         .bands = {{"mainMenu", nullptr, CommandBand::MenuBar, {"mnuDatei", "mnuAnsicht"}},
                   {"popDatei", "Datei", CommandBand::Popup, {"FileSaveAs", {"FileExit", nullptr, true}}},
                   {"popAnsicht", "Ansicht", CommandBand::Popup,
                    {"ViewZeitraum", "ViewRefresh", {"DatabaseFirst", nullptr, true}, "DatabasePrevious", "DatabaseNext",
                     "DatabaseLast"}},
                   {"tbProtokoll", nullptr, CommandBand::Toolbar,
                    {"FileSaveAs", {"ViewZeitraum", nullptr, true}, "ViewRefresh", {"DatabaseFirst", nullptr, true},
                     "DatabasePrevious", "DatabaseNext", "DatabaseLast", {"FileExit", nullptr, true}}}}});
    // The file, view and record tools show their captions beside their pictures.
    for (const char *name : {"FileSaveAs", "ViewZeitraum", "ViewRefresh", "FileExit", "DatabaseFirst", "DatabasePrevious",
                             "DatabaseNext", "DatabaseLast"})
        m_toolBar->Tools(name)->setCaptionBesideIcon(true);
}

void frmSystemProtokoll::Form_Load()
{
    // A failure while colouring or setting up the grid is only logged, and loading goes on.
    try {
        InitGUI();
    } catch (const platform::Error &e) {
        qCDebug(lcSystemProtokoll) << "InitGUI passed over:" << e.what();
    }
    const QDate today = QDate::currentDate();
    // The first period runs from the first of this month to tomorrow. Opened on 14 March, it is 1
    // March 0:00 to 15 March 0:00; ending it on the 14th would leave out everything logged today
    // after midnight.
    m_startDate = QDate(today.year(), today.month(), 1);
    m_endDate = today.addDays(1);
    LoadProtokoll();
}

void frmSystemProtokoll::InitGUI()
{
    setWindowTitle(QStringLiteral("Systemprotkoll"));
    if (gColor) {
        m_toolBar->setBackColor(gColor->PanelBackColor());
        m_toolBar->setForeColor(gColor->ButtonForeColor());
        m_toolBar->setBackColor2(gColor->BackColor());
        gColor->SetSevDataGridColor(m_grid);
        m_splitter->setBackColor(gColor->BackColor());
    }
    // Columns are added once only; a further call just renews the colours.
    if (m_grid->columnCount() > 0)
        return;
    for (const ColumnRow &row : Columns) {
        platform::ui::GridColumn *column =
            m_grid->AddColumn(QString::fromLatin1(row.field), QString::fromUtf8(row.caption), row.width);
        column->setAlignment(row.alignment);
        column->setVisible(row.visible);
    }
}

void frmSystemProtokoll::LoadProtokoll()
{
    platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass);
    try {
        // The grid releases the old recordset before it is closed, so it is never bound to a
        // closed one.
        m_grid->setDataSource(nullptr);
        if (m_rs)
            m_rs->Close();
        m_grid->setCaption(QStringLiteral("Systemprotokoll - Zeitraum ") + dateText(m_startDate) + QStringLiteral(" bis ")
                           + dateText(m_endDate));
        m_rs = std::make_shared<ado::Recordset>();
        // Has to be set before Open, because ADO fixes the cursor location when the recordset is
        // opened.
        m_rs->setCursorLocation(ado::adUseClient);
        // Every station and user; both ends of the period are days at 0:00.
        m_rs->Open(QStringLiteral("SELECT ID, Datum, Maschine, PersonalNr, PersonalName, Modul, Aktion, Description "
                                  "FROM tbProtokoll WHERE (Datum BETWEEN ? AND ?) ORDER BY ID DESC;"),
                   gConnection, ado::adOpenStatic, ado::adLockReadOnly,
                   {ado::Variant(m_startDate), ado::Variant(m_endDate)});
        m_grid->Clear(false);
        m_grid->setDataSource(m_rs);
        m_grid->Column(QStringLiteral("Description"))->FillWidth();
        // Grid rows count from 1. As the query sorts by ID descending, this selects the entry with
        // the highest ID.
        if (m_grid->rowCount() > 0)
            m_grid->setRow(1);
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
    } catch (const platform::Error &e) {
        // Reset before the message appears, so the user does not answer it under an hourglass.
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSystemProtokoll.LoadProtokoll"));
    }
}

// Exports the rows now loaded, without querying again. An empty list ends with a message, and a
// cancelled dialog ends silently.
void frmSystemProtokoll::SaveProtokollFile()
{
    try {
        if (m_grid->rowCount() == 0) {
            information(QStringLiteral("Es sind keine Buchungen für den Export vorhanden."));
            return;
        }
        // This dialog belongs to the main window, so title, filter, file name and flags are set
        // anew on each call.
        platform::ui::CommonDialog &dlg = m_main.mainDlg();
        dlg.setCancelError(false);
        dlg.setDialogTitle(QStringLiteral("Speichern"));
        dlg.setFilter(QStringLiteral("Microsoft Excel Arbeitsmappe (*.xls)|*.xls|XML Daten (*.xml)|*.xml|"
                                     "Text  (Tabstopp-getrennt) (*.txt)|*.txt|CSV  (Trennzeichen-getrennt) (*.csv)|*.csv"));
        // Filter entries count from 1, so 4 preselects CSV. The numbers in the switch below follow
        // the same order; reordering the filter text means changing both.
        dlg.setFilterIndex(4);
        dlg.setFileName(QStringLiteral("unbenannt"));
        dlg.setFlags(platform::ui::CommonDialog::OverwritePrompt | platform::ui::CommonDialog::PathMustExist
                     | platform::ui::CommonDialog::HideReadOnly);
        if (!dlg.ShowSave())
            return;

        using namespace platform::ui::Grid;
        // The CSV values are the starting point and also serve the default branch. Text export
        // alone replaces them, with tabs and no quotes.
        int format = ExportCsv;
        QString qualifier = QStringLiteral("\"");
        QString separator = QStringLiteral(";");
        switch (dlg.filterIndex()) {
        case 1:
            format = ExportExcel;
            break;
        case 2:
            format = ExportXml;
            break;
        case 3:
            format = ExportText;
            qualifier.clear();
            separator = QStringLiteral("\t");
            break;
        default:
            break;
        }
        // Created only after the dialog was confirmed, so cancelling never shows the bar. If
        // Export throws, this object is destroyed before the catch block runs, and the error
        // message appears with the normal pointer.
        const ExportProgress progress(m_main.mainProgressBar(), m_grid->rowCount());
        QString columns = ExportColumns;
        m_grid->Export(dlg.fileName(), format, columns, HeaderKeys, 0, 0, qualifier, separator);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSystemProtokoll.SaveProtokollFile"));
    }
}

// Moves the bar while Export runs. The last row already hides it; ExportProgress hides it again at
// the end, which also covers an export that stops early.
void frmSystemProtokoll::sevProtokoll_ExportRow(int row, int total, bool &)
{
    if (platform::ui::ProgressBar *bar = m_main.mainProgressBar()) {
        bar->setValue(row);
        if (row >= total)
            bar->hide();
    }
}

// Handles failures the grid reports by signal; those thrown as platform::Error end in the catch
// block of SaveProtokollFile.
void frmSystemProtokoll::sevProtokoll_ExportError(int, int number, const QString &text)
{
    ListenExport::ShowExportFailure(number, text);
}

void frmSystemProtokoll::mainToolBar_ToolClick(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    // A local copy, so the catch block can still name the tool without going back to it.
    const QString key = tool->name();
    try {
        if (key == QLatin1String("FileSaveAs")) {
            SaveProtokollFile();
        } else if (key == QLatin1String("ViewZeitraum")) {
            // gDatumBetween carries the period into the dialog and back. The flag is cleared
            // first, so an OK left from an earlier use cannot count; without a new OK, period and
            // list stay as they are.
            gDatumBetween.bOK = false;
            gDatumBetween.DatumVon = m_startDate;
            gDatumBetween.DatumBis = m_endDate;
            frmDatumBetween dialog(&m_main);
            dialog.exec();
            if (gDatumBetween.bOK) {
                m_startDate = gDatumBetween.DatumVon;
                m_endDate = gDatumBetween.DatumBis;
                LoadProtokoll();
            }
        } else if (key == QLatin1String("ViewRefresh")) {
            LoadProtokoll();
        } else if (key == QLatin1String("FileExit")) {
            // Nothing after this call touches the form's members; keep it that way, since the form
            // is being unloaded.
            frmMDIMain::UnloadForm(this);
        } else {
            // Every other tool name is passed on as a record movement, such as DatabaseFirst or
            // DatabaseNext.
            ListenFenster::MoveRecord(m_grid, key);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSystemProtokoll.mainToolbar_Click - ") + key);
    }
}

void frmSystemProtokoll::mainSplitter_Resize()
{
    try {
        m_grid->Refresh();
        // The splitter can resize before InitGUI has added the columns, when there is no
        // "Description" to look up.
        if (m_grid->columnCount() > 0)
            m_grid->Column(QStringLiteral("Description"))->FillWidth();
    } catch (const platform::Error &) {
        // Only the look: the next resize tries again.
    }
}

// Keeps one form per main window. A form already loaded is shown with its period and rows
// unchanged; new entries appear only after a refresh.
void ShowSystemProtokoll(frmMDIMain &main)
{
    for (QWidget *form : main.LoadedForms()) {
        if (form->objectName() == QLatin1String("frmSystemProtokoll")) {
            main.ShowModule(form);
            return;
        }
    }
    auto *view = new frmSystemProtokoll(main);
    // Loads before the form is shown, so columns and rows are in place when it appears.
    view->Form_Load();
    main.ShowModule(view);
}
