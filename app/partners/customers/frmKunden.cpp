// The customer window as a whole: its controls, load, colours, activation, resize and close.
#include "frmKunden.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/PrintCatalogue.h"
#include "common/PrintContainer.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Panel.h>
#include <Recordset.h>
#include <Splitter.h>


using mdlDezuzorurodu50::Internal::PassOver;

frmKunden::frmKunden(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmKunden"), QStringLiteral("Kundenverwaltung"), Qt::Vertical, Activation::Form,
                         QStringLiteral("Form_Load")},
                  parent)
{
    // Construction makes and wires the controls; recordsets, lists and data follow in Form_Load.
    buildControls();
}

frmKunden::~frmKunden() = default;

frmKunden *frmKunden::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmKunden>(main);
}

void frmKunden::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmKunden>(main);
}

void frmKunden::buildControls()
{
    // Above: the customers over the full width; below: the picture beside the detail panel.
    m_sevKunden = AddListGrid(m_mainSplitter, QStringLiteral("sevKunden"), QStringLiteral("Kundenliste"));

    // The lower half is a splitter of its own inside the main one, so picture and details can be
    // sized against each other without touching the customer list.
    auto *lower = new platform::ui::Splitter(Qt::Horizontal, m_mainSplitter);
    m_sspPicture = new platform::ui::Panel(lower);
    m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    const DetailPanel detail = AddDetailPanel(lower, true);
    m_sspDetailPanel = detail.panel;
    m_mainToolBarDetail = detail.toolBar;
    m_sevDetail = detail.grid;
    lower->AddPane(QStringLiteral("KundenBild"), QString(), m_sspPicture, 3000);
    lower->AddPane(QStringLiteral("Detail"), QStringLiteral("KundenBild"), m_sspDetailPanel);

    // A later pane names the one it is placed against, so "Kunden" has to be added before "Unten",
    // as "KundenBild" is before "Detail" above.
    m_mainSplitter->AddPane(QStringLiteral("Kunden"), QString(), m_sevKunden);
    m_mainSplitter->AddPane(QStringLiteral("Unten"), QStringLiteral("Kunden"), lower, 4000);

    buildMainToolBar();
    buildDetailToolBar();

    // Wired after the grids and the detail bar exist, since connect() needs the finished objects.
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmKunden::mainToolBar_Click);
    connect(m_mainToolBarDetail, &platform::ui::CommandBar::ToolClick, this, &frmKunden::mainToolBarDetail_Click);
    connect(m_sevKunden, &platform::ui::DataGrid::AfterUpdate, this, &frmKunden::sevKunden_AfterUpdate);
    connect(m_sevDetail, &platform::ui::DataGrid::RowLoaded, this, &frmKunden::sevDetail_RowLoaded);
    connect(m_sevDetail, &platform::ui::DataGrid::RowChange, this, &frmKunden::sevDetail_RowChange);
}

// ---- Load ---------------------------------------------------------------------------------

void frmKunden::Form_Load()
{
    // The load is cut into steps whose order counts: recordsets first, then the print queue,
    // colours and rights, then the list definitions, and the customer data after the lists that
    // describe its columns.
    const auto step = [this](const std::function<void()> &run) { LoadStep(run); };
    step([this] { m_mainSplitter->setAutoSize(1); });
    step([this] {
        // These objects are created closed. A non-null pointer therefore does not mean there is
        // data, which is why the helpers at the end also test State().
        RS_Kunden = std::make_shared<ado::Recordset>();
        RS_KundenNotizen = std::make_shared<ado::Recordset>();
        RS_OP = std::make_shared<ado::Recordset>();
        RS_KundenAuftrag = std::make_shared<ado::Recordset>();
        RS_KundenAP = std::make_shared<ado::Recordset>();
        RS_KundenLA = std::make_shared<ado::Recordset>();
        RS_KassenBelege = std::make_shared<ado::Recordset>();
    });
    step([this] {
        // The print queue works on the same detail grid and tool bar as the other detail views. It
        // brings its own recordset, so RS_PrintContainer is taken from it and is not created in
        // the step above.
        PrintContainer::Setup queue;
        queue.name = QStringLiteral("Kunden");
        queue.formName = QStringLiteral("frmKunden");
        queue.connection = gConnection;
        queue.grid = m_sevDetail;
        queue.toolBar = m_mainToolBarDetail;
        queue.showPane = [this] { setDetailView(QStringLiteral("FileDruckContainer")); };
        m_printContainer = std::make_unique<PrintContainer>(std::move(queue));
        RS_PrintContainer = m_printContainer->recordset();
    });
    step([this] { InitGUI(); });
    step([this] {
        // With this right set, the open-invoice entries disappear from both tool bars, and each
        // bar is laid out again to close the gap. Without it the bars stay as built.
        if (!gRechte[Rechte::AuftragSimply])
            return;
        m_mainToolBarDetail->Tools(QStringLiteral("FileOP"))->setVisible(false);
        m_mainToolBarDetail->RecalcLayout();
        m_mainToolBar->Tools(QStringLiteral("ViewOP"))->setVisible(false);
        m_mainToolBar->RecalcLayout();
    });
    step([this] {
        m_liste = std::make_unique<ListenGrid>(
            m_sevKunden, ListSetup(QStringLiteral("tbFieldsKunden"), QStringLiteral("tbKunden"),
                                   QStringLiteral("frmKunden.LoadSQLFieldList"), QStringLiteral("frmKunden.mainToolBar_Click"),
                                   [this] { LoadKundenDaten(); }));
        setUpListenFenster();
        LoadSQLFieldList();
    });
    step([this] {
        // The open-invoice and order views take their columns from catalogues of their own.
        auto listView = [this](const char *catalogue, const char *tag, const char *procedure, std::function<void()> reload) {
            // Builds the definition of one list for the shared detail grid. Both lists read
            // tbBuchung and differ in catalogue, tag, procedure name and reload routine.
            ListenGrid::Setup setup;
            setup.catalogue = QString::fromLatin1(catalogue);
            setup.connection = gConnection;
            setup.table = QStringLiteral("tbBuchung");
            setup.columnsProcedure = QStringLiteral("frmKunden.") + QString::fromLatin1(procedure);
            setup.listSettingsProcedure = QStringLiteral("frmKunden.mainToolBarDetail");
            const QString shownTag = QString::fromLatin1(tag);
            // Two lists share one grid, so each needs to know whether it is the one on show. With
            // the tag "OP" this is true for m_opListe and false for m_auftragListe. The tag text
            // is captured by value because the function outlives this call.
            setup.shown = [this, shownTag] { return m_sevDetail->tag() == shownTag; };
            setup.reload = std::move(reload);
            return std::make_unique<ListenGrid>(m_sevDetail, setup);
        };
        m_opListe = listView("tbFieldsKundenOPListe", "OP", "LoadOffenePosten", [this] { LoadOffenePosten(); });
        m_auftragListe = listView("tbFieldsKundenAuftrag", "Auftrag", "LoadKundenAuftraege", [this] { LoadKundenAuftraege(); });
    });
    step([this] { LoadKundenDaten(); });
    // Pending events are handled before the view settings are applied, so handlers of this window
    // can already run here, with the load not yet finished.
    platform::ui::DoEvents();
    step([this] { LoadViewSettings(); });
}

void frmKunden::InitGUI()
{
    // Without a colour set nothing below is done, the edit start mode of the customer grid
    // included.
    if (!gColor)
        return;
    Colour({.bars = {m_mainToolBar, m_mainToolBarDetail},
            .grids = {m_sevKunden, m_sevDetail},
            .panels = {m_sspDetailPanel},
            .pictures = {m_sspPicture}});
    ApplyEditStartMode(m_sevKunden);
}

// ---- Activation, resize, close ----------------------------------------------------------------

void frmKunden::Form_Activate()
{
    // Kept apart from the re-reading below, so that a failure in redrawing the bar does not stop
    // the documents from being refreshed.
    PassOver([this] {
        m_mainToolBarDetail->RecalcLayout();
        m_mainToolBarDetail->Refresh();
    });
    // The customer's documents as stored now: another window or station may have paid,
    // cancelled or made one since the list was read, as the order list re-reads its lists.
    PassOver([this] {
        // The grid's tag says which detail view is showing. Just the three document views are read
        // again; with another tag, such as "Notiz", the grid is left alone.
        const QString tag = m_sevDetail->tag();
        if (tag == QLatin1String("OP")) {
            RequeryBelege(RS_OP, m_sevDetail);
            UpdateOPToolBar();
        } else if (tag == QLatin1String("Auftrag")) {
            RequeryBelege(RS_KundenAuftrag, m_sevDetail);
            UpdateAuftragToolBar();
            // Called by hand with the current row, so that whatever the handler derives from the
            // row matches the data just read.
            sevDetail_RowChange(m_sevDetail->row());
        } else if (tag == QLatin1String("KassenBelege")) {
            RequeryBelege(RS_KassenBelege, m_sevDetail);
        }
    });
}

void frmKunden::mainSplitter_Resize()
{
    PassOver([this] { m_sevKunden->Refresh(); });
    PassOver([this] {
        // In each of these views one column takes up the remaining width. The tag is tested first
        // because the column belongs to its view: "OP" stretches PersonalName, "KassenBelege"
        // stretches ZahlArt. Other views keep their widths.
        const QString tag = m_sevDetail->tag();
        if (tag == QLatin1String("Notiz"))
            m_sevDetail->Column(QStringLiteral("Notiz"))->FillWidth();
        else if (tag == QLatin1String("OP"))
            m_sevDetail->Column(QStringLiteral("PersonalName"))->FillWidth();
        else if (tag == QLatin1String("KassenBelege"))
            m_sevDetail->Column(QStringLiteral("ZahlArt"))->FillWidth();
    });
    PassOver([this] { m_sevDetail->Refresh(); });
}

void frmKunden::Form_QueryUnload()
{
    // Names the seven recordsets created in Form_Load and the one of the print queue. A recordset
    // added there has to be added here as well, or it is not closed with the window.
    mdlDezuzorurodu50::CloseRecordsets(
        {RS_Kunden, RS_PrintContainer, RS_KundenNotizen, RS_OP, RS_KundenAuftrag, RS_KundenAP, RS_KundenLA, RS_KassenBelege});
}

// ---- Helpers shared by the window's routines --------------------------------------------------

QString frmKunden::currentKundenText(const QString &column) const
{
    // The order of the tests matters: the pointer before its use, and State() before Eof() and
    // Bof(), which ADO refuses on a closed recordset. Without a current customer the result is an
    // empty string, which a caller cannot tell from an empty column.
    if (!RS_Kunden || RS_Kunden->State() != ado::adStateOpen || RS_Kunden->Eof() || RS_Kunden->Bof())
        return QString();
    return mdlDezuzorurodu50::TextOf(RS_Kunden->Fields(column).Value());
}

int frmKunden::CurrentKundenNr() const
{
    // Zero stands for "no customer", so callers must test for it before using the number as a key.
    // An empty grid gives zero too, whatever the recordset holds.
    if (m_sevKunden->rowCount() == 0 || !RS_Kunden || RS_Kunden->State() != ado::adStateOpen || RS_Kunden->Eof()
        || RS_Kunden->Bof())
        return 0;
    const ado::Variant value = RS_Kunden->Fields(QStringLiteral("KundenNr")).Value();
    // A Null or unset number also becomes zero: 1042 is returned as 1042, Null as 0.
    return value.isNull() || value.isEmpty() ? 0 : value.toInt();
}
