// The order list window: controls, colours, the two lists on the list framework, their row
// formats, the export and the activation refresh.
#include "frmAuftrag.h"

#include "common/AuftragStatus.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "partners/rights/Rechte.h"
#include "reports/KassenListenLeiste.h"
#include "shell/ModuleWindow.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QDate>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString DateForm = QStringLiteral("dd.MM.yyyy");

// Sets the cell's text from its value when the list has the column and the value is not Null.
void showCells(platform::ui::LoadedRow &row, std::initializer_list<const char *> columns,
               const std::function<QString(const ado::Variant &)> &text)
{
    for (const char *column : columns) {
        // Each column has a PassOver of its own, so one that the list doesn't show costs only its
        // own cell and the remaining columns are still formatted.
        PassOver([&] {
            const QString key = QString::fromLatin1(column);
            const ado::Variant value = row.Value(key);
            // Without this test an empty value would be run through the formatter and could show
            // up as an amount or a date that isn't there.
            if (!value.isNull() && !value.isEmpty())
                row.SetText(key, text(value));
        });
    }
}

QString currencyText(const ado::Variant &value)
{
    return GermanFormat::Format(value.toDouble(), QStringLiteral("Currency"));
}

QString dateText(const ado::Variant &value)
{
    // Drops the time of day that the value may carry.
    return value.toDateTime().date().toString(DateForm);
}

} // namespace

// buildControls uses the splitter and the toolbar of ListenFrame, so both have to exist once the
// base constructor has run. Data is not read until Form_Load.
frmAuftrag::frmAuftrag(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmAuftrag"), QStringLiteral("Aufträge"), Qt::Vertical, Activation::Form}, parent)
{
    buildControls();
    buildToolBars();
}

frmAuftrag::~frmAuftrag() = default;

frmAuftrag *frmAuftrag::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmAuftrag>(main);
}

void frmAuftrag::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmAuftrag>(main);
}

void frmAuftrag::buildControls()
{
    m_sevAuftrag = AddReadGrid(m_mainSplitter, QStringLiteral("sevAuftrag"), QString(), true);
    m_mainSplitter->AddPane(QStringLiteral("Auftrag"), QString(), m_sevAuftrag);

    // The open items with their toolbar at the panel's foot.
    m_sspOPPanel = new QWidget(m_mainSplitter);
    m_sspOPPanel->setObjectName(QStringLiteral("sspOPPanel"));
    auto *panel = new QVBoxLayout(m_sspOPPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    m_sevOPListe = AddReadGrid(m_sspOPPanel, QStringLiteral("sevOPListe"), QStringLiteral("Offene Posten..."), true);
    panel->addWidget(m_sevOPListe, 1);
    m_mainToolBarOPListe = new platform::ui::CommandBar(m_sspOPPanel);
    m_mainToolBarOPListe->setObjectName(QStringLiteral("mainToolBarOPListe"));
    panel->addWidget(m_mainToolBarOPListe);
    // The pane refers to "Auftrag" by name, so that pane is added first.
    m_mainSplitter->AddPane(QStringLiteral("OPListe"), QStringLiteral("Auftrag"), m_sspOPPanel);

    // Connected before Form_Load fills the lists, otherwise the first rows would appear without
    // row headers and formats.
    connect(m_sevAuftrag, &platform::ui::DataGrid::RowLoaded, this, &frmAuftrag::sevAuftrag_RowLoaded);
    connect(m_sevOPListe, &platform::ui::DataGrid::RowLoaded, this, &frmAuftrag::sevOPListe_RowLoaded);
    connect(m_sevAuftrag, &platform::ui::DataGrid::RowChange, this, &frmAuftrag::sevAuftrag_RowChange);
    // Before the list framework's own handler opens the context menu.
    connect(m_sevAuftrag, &platform::ui::DataGrid::MouseDown, this, &frmAuftrag::sevAuftrag_MouseDown);
    // Runs the same command as openRecord in Form_Load. The open items grid has neither, so no
    // record is opened from there.
    connect(m_sevAuftrag, &platform::ui::DataGrid::DblClick, this, [this] { runCommand(QStringLiteral("FileOpen")); });
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmAuftrag::mainToolBar_Click);
    connect(m_mainToolBarOPListe, &platform::ui::CommandBar::ToolClick, this, &frmAuftrag::mainToolBarOPListe_Click);
}

void frmAuftrag::mainSplitter_Resize()
{
    RefreshGrids({m_sevAuftrag, m_sevOPListe});
}

// The order matters. The period and the recordsets come first, then the ListenGrid objects, then
// the ListenFenster objects that work on them. The field lists are read before the two loads,
// which need them to know their columns.
void frmAuftrag::Form_Load()
{
    InitGUI();
    // Wrapped one by one, so trouble with the splitter doesn't keep the exit button from being
    // enabled.
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    PassOver([this] { m_mainToolBar->Tools(QStringLiteral("FileExit"))->setEnabled(true); });
    // Fills both ends of the period that LoadAuftraege passes to its query, so it has to run
    // before the first load.
    KassenListenLeiste::MonatBisHeute(m_szDatumVon, m_szDatumBis);
    RS_Auftrag = std::make_shared<ado::Recordset>();
    RS_Auftrag->setActiveConnection(gConnection);
    RS_OP = std::make_shared<ado::Recordset>();
    RS_OP->setActiveConnection(gConnection);

    const ListenGrid::Setup auftrag =
        ListSetup(QStringLiteral("tbFieldsAuftragBuchung"), QStringLiteral("tbBuchung"),
                  QStringLiteral("frmAuftrag.LoadSQLAuftragFieldList"), QStringLiteral("frmAuftrag.mainToolBar_Click - ViewListe"),
                  [this] { LoadAuftraege(); });
    m_liste = std::make_unique<ListenGrid>(m_sevAuftrag, auftrag);

    // Starts as a copy of the order list's setup and replaces what differs. Whatever isn't named
    // here is shared, including the table: both lists read tbBuchung and differ in columns and
    // condition.
    ListenGrid::Setup op = auftrag;
    op.catalogue = QStringLiteral("tbFieldsAuftragOPListe");
    op.columnsProcedure = QStringLiteral("frmAuftrag.LoadSQLOPListeFieldList");
    op.listSettingsProcedure = QStringLiteral("frmAuftrag.mainToolBarOPListe - FileListe");
    op.reload = [this] { LoadOPListe(); };
    m_opListe = std::make_unique<ListenGrid>(m_sevOPListe, op);

    ListenFenster::Line line;
    line.formName = QStringLiteral("frmAuftrag");
    line.gridName = QStringLiteral("sevAuftrag");
    line.openRecord = [this] { runCommand(QStringLiteral("FileOpen")); };
    line.toolBar = m_mainToolBar;
    line.contextBand = QStringLiteral("popAuftragMenue");
    line.exportColumns = ListenFenster::ExportColumns::AllFieldNames;
    line.exportOption = 2;
    line.exportFilterIndex = 1;
    line.exportAsk = false;
    line.exportProcedure = QStringLiteral("SaveAuftragListe");
    // Gets a plain pointer; m_liste keeps the ownership and has to stay alive as long as m_fenster
    // uses it.
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), line);

    // The same line is reused for the second list. Fields not assigned again, such as the form
    // name and the export settings, apply to both, so a change to them above affects the open
    // items too.
    line.gridName = QStringLiteral("sevOPListe");
    line.openRecord = nullptr;
    line.toolBar = m_mainToolBarOPListe;
    line.contextBand = QStringLiteral("popOPMenue");
    line.exportProcedure = QStringLiteral("SaveOPListe");
    m_opFenster = std::make_unique<ListenFenster>(m_opListe.get(), line);

    LoadSQLAuftragFieldList();
    LoadSQLOPListeFieldList();
    LoadAuftraege();
    LoadOPListe();
}

void frmAuftrag::InitGUI()
{
    Colour({.bars = {m_mainToolBar, m_mainToolBarOPListe}, .grids = {m_sevAuftrag, m_sevOPListe}});
    // Users with this right see no open items. The pane is hidden as well as removed, and the
    // HasPane test allows InitGUI to run again after the removal. LoadOPListe still fills the grid
    // behind it.
    if (gRechte[Rechte::AuftragSimply]) {
        PassOver([this] {
            m_sspOPPanel->setVisible(false);
            if (m_mainSplitter->HasPane(QStringLiteral("OPListe")))
                m_mainSplitter->RemovePane(QStringLiteral("OPListe"));
        });
    }
}

void frmAuftrag::Form_Activate()
{
    // Two separate calls, so a failure in the open items doesn't stop the order list from being
    // refreshed.
    PassOver([this] { RequeryOPListe(); });
    PassOver([this] { RequeryAuftraege(); });
}

void frmAuftrag::LoadSQLAuftragFieldList()
{
    m_liste->LoadSQLFieldList();
    // This copy has to be renewed after every LoadSQLFieldList, or it would still name the columns
    // of the earlier selection.
    m_szSQLFieldListAuftrag = m_liste->fieldList();
}

void frmAuftrag::LoadSQLOPListeFieldList()
{
    m_opListe->LoadSQLFieldList();
    // Kept in step with m_opListe in the same way as the order list's copy.
    m_szSQLFieldListOP = m_opListe->fieldList();
}

void frmAuftrag::LoadAuftraege()
{
    try {
        // Header 1 takes the running number and header 2 the status. Both are set up before the
        // load because sevAuftrag_RowLoaded writes to them by these numbers while rows come in.
        m_sevAuftrag->setRowHeaderCount(2);
        m_sevAuftrag->setRowHeaderCaption(1, QStringLiteral("Pos"));
        m_sevAuftrag->setRowHeaderWidth(1, 690);
        m_sevAuftrag->setRowHeaderCaption(2, QStringLiteral("Status"));
        m_sevAuftrag->setRowHeaderWidth(2, 690);
        m_sevAuftrag->setRowHeadersVisible(true);
        // The type condition follows the right at every load.
        const QString typen = gRechte[Rechte::AuftragSimply] ? QStringLiteral("(BelegTyp='AG' OR BelegTyp='BS')")
                                                            : QStringLiteral("(BelegTyp<>'BN')");
        // The first date is included, the second is not: a document dated exactly m_szDatumBis
        // would only appear if the value passed on lies later. The type condition is made of fixed
        // text and adds no question mark, so the two dates remain the only parameters.
        KassenListenLeiste::LoadZeitraum(*m_liste, RS_Auftrag, QStringLiteral("Aufträge"), m_szDatumVon, m_szDatumBis,
                                         QStringLiteral(" WHERE (Datum >= ?) AND (Datum < ?) AND ") + typen + u';',
                                         ado::adOpenDynamic, ado::adLockOptimistic);
        platform::ui::DoEvents();
        UpdateToolBar();
        // Called directly, so whatever depends on the selected row is brought up to date even when
        // the load leaves the row number as it was.
        sevAuftrag_RowChange(m_sevAuftrag->row());
    } catch (const platform::Error &e) {
        // The load may have been left halfway, so the mouse pointer is put back to normal before
        // the message appears.
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.LoadAuftraege"));
    }
}

void frmAuftrag::LoadOPListe()
{
    try {
        m_sevOPListe->setCaption(QStringLiteral("Offene Posten..."));
        m_sevOPListe->setRowHeaderCount(1);
        m_sevOPListe->setRowHeaderCaption(1, QStringLiteral("Pos"));
        m_sevOPListe->setRowHeaderWidth(1, 690);
        m_sevOPListe->setRowHeadersVisible(true);
        // Takes invoices and credit notes that are neither paid nor cancelled. There is no date
        // condition, so old items stay listed until they are settled, and the parameter list is
        // empty.
        m_opListe->Load(RS_OP,
                        QStringLiteral(" WHERE (IsVerbucht=0) AND ((BelegTyp='RG') OR (BelegTyp='GS')) AND (IsStorniert=0);"), {},
                        ado::adOpenDynamic, ado::adLockOptimistic);
        platform::ui::DoEvents();
        UpdateOPToolBar();
    } catch (const platform::Error &e) {
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.LoadOPListe"));
    }
}

void frmAuftrag::SaveAuftragListe()
{
    m_fenster->Export(&m_main);
}

void frmAuftrag::SaveOPListe()
{
    m_opFenster->Export(&m_main);
}

void frmAuftrag::sevAuftrag_RowLoaded(int row, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] { rowObject.SetRowHeaderText(1, QString::number(row)); });
    showCells(rowObject, {"Brutto", "Netto", "Ust"}, currencyText);
    showCells(rowObject, {"Datum", "ZahlungBis", "ZahlungEingang"}, dateText);
    // The column is read as a full date and time, of which only the time is shown.
    showCells(rowObject, {"Zeit"}, [](const ado::Variant &v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")); });
    // AuftragStatus fetches the columns it needs by name through the callback. If that fails for a
    // row, only its status header is left without text; the cells are already formatted.
    PassOver([&] {
        rowObject.SetRowHeaderText(
            2, mdlDezuzorurodu50::AuftragStatus([&rowObject](const QString &column) { return rowObject.Value(column); }));
    });
}

void frmAuftrag::sevOPListe_RowLoaded(int row, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] { rowObject.SetRowHeaderText(1, QString::number(row)); });
    showCells(rowObject, {"Brutto", "Netto", "Ust"}, currencyText);
    showCells(rowObject, {"ZahlungBis", "MahnDatum"}, dateText);
}

bool frmAuftrag::hasCurrent(const std::shared_ptr<ado::Recordset> &rs) const
{
    // The tests run from left to right and stop at the first failure, so Eof and Bof are never
    // asked of a missing or closed recordset, which ADO answers with an error. An empty result has
    // both set and counts as having no current row.
    return rs && rs->State() == ado::adStateOpen && !rs->Eof() && !rs->Bof();
}

void frmAuftrag::RequeryAuftraege()
{
    RequeryBelege(RS_Auftrag, m_sevAuftrag);
    // As after a load, the row handler is called by hand, since the refreshed record may differ
    // although the row number is the same.
    sevAuftrag_RowChange(m_sevAuftrag->row());
}

void frmAuftrag::RequeryOPListe()
{
    // No row handler follows here, because none is connected to the RowChange of this grid.
    RequeryBelege(RS_OP, m_sevOPListe);
}
