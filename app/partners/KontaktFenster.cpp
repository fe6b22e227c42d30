/*
 * Runs a contact list window: a grid over one table, and beneath it the station's print queue. The
 * constructor lays out the panes; Form_Load then creates the helpers in a fixed order, since the
 * list, the framework line and the printing build on each other. After that the toolbar commands
 * come in through HandleCommonTool for the list and mainToolBarDetail_Click for the queue, and
 * both pass the work on to those helpers. m_rows feeds the list and RS_PrintContainer the queue
 * and the printing; both stay open until Form_QueryUnload closes them.
 */
#include "KontaktFenster.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/PassOver_p.h"
#include "common/PrintContainer.h"
#include "common/WebAdressen.h"
#include "partners/KontaktSuche.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Panel.h>
#include <Recordset.h>
#include <Splitter.h>
#include <Windows.h>


using mdlDezuzorurodu50::Internal::PassOver;

// The base class is initialised before m_setup, so it still reads the strings of setup; after the
// move the parameter is spent, and the body has to use m_setup.
KontaktFenster::KontaktFenster(frmMDIMain &main, Setup setup, QWidget *parent)
    : ListenFrame(main, {setup.formName, setup.caption, Qt::Vertical, Activation::None, setup.loadProcedure}, parent)
    , m_setup(std::move(setup))
{
    // Above: the list; below: the picture (where the window has one) beside the queue.
    m_grid = AddListGrid(m_mainSplitter, m_setup.gridName, m_setup.gridCaption);
    QWidget *lowerParent = m_mainSplitter;
    platform::ui::Splitter *lower = nullptr;
    // With a picture, a second, horizontal splitter takes the lower half and holds picture and
    // queue. Without one the queue panel hangs directly in the main splitter and m_sspPicture
    // stays null, which users of sspPicture() have to expect.
    if (m_setup.picture) {
        lower = new platform::ui::Splitter(Qt::Horizontal, m_mainSplitter);
        lowerParent = lower;
        m_sspPicture = new platform::ui::Panel(lower);
        m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    }
    const DetailPanel detail = AddDetailPanel(lowerParent, false);
    m_sspDetailPanel = detail.panel;
    m_sevDetail = detail.grid;
    m_sevDetail->setCaption(QStringLiteral("Ihr Druckauftrag"));
    m_mainToolBarDetail = detail.toolBar;
    m_mainSplitter->AddPane(QStringLiteral("Liste"), QString(), m_grid);
    // The pane tree must match the parents chosen above: the queue panel goes into lower where
    // there is one, otherwise into the main splitter. In both cases the list is the pane the lower
    // part refers to.
    if (lower) {
        lower->AddPane(QStringLiteral("Bild"), QString(), m_sspPicture, 3000);
        lower->AddPane(QStringLiteral("Detail"), QStringLiteral("Bild"), m_sspDetailPanel);
        m_mainSplitter->AddPane(QStringLiteral("Unten"), QStringLiteral("Liste"), lower, 3000);
    } else {
        m_mainSplitter->AddPane(QStringLiteral("Detail"), QStringLiteral("Liste"), m_sspDetailPanel, 3000);
    }
    PrintContainer::BuildToolBar(m_mainToolBarDetail);

    connect(m_mainToolBarDetail, &platform::ui::CommandBar::ToolClick, this, &KontaktFenster::mainToolBarDetail_Click);
}

// Defined here and not in the header, because unique_ptr needs the complete PrintContainer to
// delete it and the header only declares that class.
KontaktFenster::~KontaktFenster() = default;

// ---- Load ---------------------------------------------------------------------------------

void KontaktFenster::Form_Load()
{
    bool failed = false;
    // Runs one part of the load. The inner catch just notes the failure and throws again, so that
    // LoadStep still gets the error. With loadStopsAtFailure the later steps then return at once:
    // if the queue step fails, neither InitGUI nor the list runs. Without it the remaining steps
    // are still tried.
    const auto step = [this, &failed](const std::function<void()> &run) {
        if (failed && m_setup.loadStopsAtFailure)
            return;
        LoadStep([&] {
            try {
                run();
            } catch (const platform::Error &) {
                failed = true;
                throw;
            }
        });
    };
    step([this] { m_rows = std::make_shared<ado::Recordset>(); });
    step([this] { m_mainSplitter->setAutoSize(1); });
    step([this] {
        PrintContainer::Setup queue;
        queue.name = m_setup.queueName;
        queue.formName = m_setup.formName;
        queue.connection = gConnection;
        queue.grid = m_sevDetail;
        queue.toolBar = m_mainToolBarDetail;
        m_printContainer = std::make_unique<PrintContainer>(std::move(queue));
        // The window shares the queue's own recordset, so printing sees the same rows as the queue
        // grid.
        RS_PrintContainer = m_printContainer->recordset();
    });
    step([this] { InitGUI(); });
    step([this] {
        // The framework gets LoadList as its way to reload, so a reload it starts takes the same
        // path as the refresh command.
        ListenGrid::Setup setup = ListSetup(m_setup.catalogue, m_setup.table, m_setup.formName + QStringLiteral(".LoadSQLFieldList"),
                                            m_setup.formName + QStringLiteral(".mainToolBar_Click - ViewListe"),
                                            [this] { LoadList(); });
        setup.lockedColumns = m_setup.lockedColumns;
        setup.secretColumns = m_setup.secretColumns;
        m_liste = std::make_unique<ListenGrid>(m_grid, setup);

        ListenFenster::Line line;
        line.formName = m_setup.formName;
        line.gridName = m_setup.gridName;
        line.toolBar = m_mainToolBar;
        line.detailGrid = m_sevDetail;
        line.detailToolBar = m_mainToolBarDetail;
        line.detailViews = {{QStringLiteral("DruckContainer"), [this] { LoadPrintContainer(); }, false,
                             QStringLiteral("popPrint")}};
        line.cascadeKey = m_setup.keyColumn;
        // Called after the shared names, grids and queue view are filled, so that the window can
        // add to them. This can't move to the constructor: a virtual call there would not reach
        // the derived window.
        completeLine(line);
        // m_fenster works on a plain pointer to m_liste, so m_liste has to be created first and
        // must not be replaced while m_fenster exists.
        m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));
        m_fenster->ApplyEditStartMode();
        // The column list must be known before the next step opens the list with it.
        LoadSQLFieldList();
    });
    // LoadList reports its own platform errors and does not pass them on. A list that fails to
    // open therefore does not count as a failed step, and the steps below still run even with
    // loadStopsAtFailure.
    step([this] { LoadList(); });
    // Lets waiting events such as repaints through before the rest of the load.
    platform::ui::DoEvents();
    step([this] { afterListLoaded(); });
    step([this] {
        LoadPrintContainer();
        // The template chooser finds the catalogue by its folder while the window is loaded.
        printCatalogue();
    });
}

// Without the global colours the method returns early and also leaves the grid's edit start mode
// as it is.
void KontaktFenster::InitGUI()
{
    if (!gColor)
        return;
    // A window without a picture pane has none to colour.
    Colour({.bars = {m_mainToolBar, m_mainToolBarDetail},
            .grids = {m_grid, m_sevDetail},
            .panels = {m_sspDetailPanel},
            .pictures = {m_sspPicture}});
    ApplyEditStartMode(m_grid);
}

void KontaktFenster::LoadSQLFieldList()
{
    m_liste->LoadSQLFieldList();
    // Keeps the public copy in step with m_liste; it has to be refreshed wherever the columns can
    // change, as after EditListe in HandleCommonTool.
    m_szSQLFieldList = m_liste->fieldList();
}

void KontaktFenster::LoadList()
{
    try {
        m_grid->setCaption(m_setup.gridCaption);
        m_liste->Load(m_rows, QStringLiteral(";"), {}, ado::adOpenDynamic, ado::adLockOptimistic);
        platform::ui::DoEvents();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        // The pointer is put back before the message, so that the user does not face it with a
        // busy pointer if the load broke off halfway.
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QLatin1Char('.') + m_setup.listProcedure);
    }
}

void KontaktFenster::UpdateToolBar()
{
    try {
        // m_fenster does not exist until Form_Load has built it; a call before that does nothing.
        if (m_fenster)
            m_fenster->UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QStringLiteral(".UpdateToolBar"));
    }
}

void KontaktFenster::SaveList()
{
    m_fenster->Export(&m_main);
    // Read after Export, since the user makes this choice during the export.
    bSaveSelected = m_fenster->onlySelected();
}

void KontaktFenster::Form_QueryUnload()
{
    mdlDezuzorurodu50::CloseRecordsets({RS_PrintContainer, m_rows});
}

// ---- Tools and commands ------------------------------------------------------------------------

void KontaktFenster::addCommonTools()
{
    platform::ui::BuildCommandBar(m_mainToolBar,
                                  {.tools = {{"Menüs", {}, ListenTools::MenuTitles},
                                             {"Datei",
                                              {{"FileSaveAs", "Speichern unter", "Auswahl speichern unter"},
                                               {"FilePrintToContainer", "Drucken (in den Druckauftrag)", "In den Druckauftrag"},
                                               {"FileImportCSV", "Importieren (CSV Format)", "Importieren"}}},
                                             {"Bearbeiten", {{"EditSelectAll", "Alles markieren", "Alles markieren"}}},
                                             {"Ansicht",
                                              {{"ViewListe", "Listeneinstellung", "Listeneinstellung"},
                                               {"ViewRefresh", "Aktualisieren", "Aktualisieren"}}},
                                             {"Datensatz", {}, ListenTools::DataTools}}});
}

// Compares the key with the shared commands in turn, then tries it as a row move. The return value
// tells the window whether the key is used up; on false it has to handle the key itself.
// FileImportCSV is such a key: addCommonTools adds the tool, but no branch here names it.
bool KontaktFenster::HandleCommonTool(const QString &key, const QString &deleteTool)
{
    if (key == QLatin1String("FileSaveAs")) {
        SaveList();
    } else if (key == QLatin1String("FilePrintToContainer")) {
        AddToPrintContainer();
    } else if (key == QLatin1String("FileExit")) {
        // Nothing after this call may touch a member, as the window is being unloaded.
        frmMDIMain::UnloadForm(this);
    } else if (key == QLatin1String("EditSelectAll")) {
        m_grid->SelectAll();
    } else if (key == deleteTool) {
        m_fenster->DeleteSelected();
    } else if (key == QLatin1String("ViewListe")) {
        m_liste->EditListe(&m_main);
        m_szSQLFieldList = m_liste->fieldList();
    } else if (key == QLatin1String("ViewRefresh")) {
        LoadList();
    } else {
        return ListenFenster::MoveRecord(m_grid, key);
    }
    return true;
}

void KontaktFenster::FindInList(const std::function<bool()> &showSearch, const QString &procedure)
{
    try {
        // gSuche is shared by the whole program. Emptying it first keeps the result of an earlier
        // search from being taken for this one.
        gSuche.bOK = false;
        gSuche.szValue.clear();
        if (!showSearch())
            return;
        // A dialog that was accepted without a row leaves szValue empty; ResultNumber then gives
        // no number and the list stays where it is.
        const std::optional<qint32> nr = KontaktSuche::ResultNumber(gSuche.szValue);
        if (!nr)
            return;
        platform::ui::DoEvents();
        // For the key column LieferantNr and the number 12 the criterion reads LieferantNr='12'.
        m_grid->Find(QStringLiteral("%1='%2'").arg(m_setup.keyColumn).arg(*nr));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QLatin1Char('.') + procedure);
    }
}

void KontaktFenster::MailTo(const QString &column, const QString &missing)
{
    // An address of blanks counts as missing, and so does an empty list, for which currentText
    // gives an empty string.
    const QString address = currentText(column).trimmed();
    if (address.isEmpty()) {
        platform::ui::MsgBox(missing, platform::ui::vbInformation, QStringLiteral("Systemmedung..."));
        return;
    }
    mdlDezuzorurodu50::OpenEMailAdresse(address);
}

QString KontaktFenster::currentText(const QString &column) const
{
    if (m_grid->rowCount() == 0)
        return QString();
    return m_grid->CellText(m_grid->row(), column);
}

// ---- Print queue, catalogue, printing -----------------------------------------------------------

void KontaktFenster::LoadPrintContainer()
{
    m_printContainer->Load();
}

void KontaktFenster::AddToPrintContainer()
{
    m_printContainer->AddSelected(m_grid);
}

void KontaktFenster::UpdatePrintContainerToolBar()
{
    m_printContainer->UpdateToolBar();
}

void KontaktFenster::mainToolBarDetail_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        // The queue gets the key first. What it does not take comes back here, where PrintPrint is
        // the one command left to the window.
        if (m_printContainer->ToolClick(key, &m_main))
            return;
        if (key == QLatin1String("PrintPrint"))
            PrintResult();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QStringLiteral(".mainToolBarDetail - ") + key);
    }
}

// Built on first use and then kept. The lambdas hold this, which works because the window owns the
// catalogue and it can't outlive the window.
PrintCatalogue &KontaktFenster::printCatalogue()
{
    if (!m_printCatalogue) {
        PrintCatalogue::Setup setup;
        setup.folder = m_setup.printFolder;
        setup.formName = m_setup.formName;
        // A function and not the recordset itself: the rows are looked up at each call, so the
        // catalogue follows RS_PrintContainer if that is set anew.
        setup.rows = [this] { return RS_PrintContainer; };
        setup.moveFirst = [this] {
            if (m_sevDetail->rowCount() > 0)
                m_sevDetail->MoveFirst();
        };
        setup.entries = m_setup.printEntries;
        setup.window = [this]() -> QWidget * { return this; };
        m_printCatalogue = std::make_unique<PrintCatalogue>(std::move(setup));
    }
    return *m_printCatalogue;
}

bool KontaktFenster::DefineFieldList()
{
    return printCatalogue().DefineFieldList();
}

bool KontaktFenster::DefineVarList()
{
    return printCatalogue().DefineVarList();
}

void KontaktFenster::PrintResult()
{
    printCatalogue().PrintResult();
}
