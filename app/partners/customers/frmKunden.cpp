// The customer window as a whole: its controls, load, colours, activation, keys, resize and
// close.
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
#include <CColor.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <FormEvents.h>
#include <KeyPreview.h>
#include <Panel.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QCloseEvent>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

frmKunden::frmKunden(frmMDIMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmKunden"));
    setWindowTitle(QStringLiteral("Kundenverwaltung"));
    buildControls();
    m_keyPreview = new platform::ui::KeyPreview(this);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyDown, this, &frmKunden::Form_KeyDown);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyUp, this, &frmKunden::Form_KeyUp);
    m_formEvents = new platform::ui::FormEvents(this);
    connect(m_formEvents, &platform::ui::FormEvents::Activate, this, &frmKunden::Form_Activate);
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
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    layout->addWidget(m_mainToolBar);

    // Above: the customers over the full width; below: the picture beside the detail panel.
    m_mainSplitter = new platform::ui::Splitter(Qt::Vertical, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    layout->addWidget(m_mainSplitter, 1);

    m_sevKunden = new platform::ui::DataGrid(m_mainSplitter);
    m_sevKunden->setObjectName(QStringLiteral("sevKunden"));
    m_sevKunden->setCaption(QStringLiteral("Kundenliste"));
    m_sevKunden->setShowCaption(true);
    m_sevKunden->setAllowDelete(true);
    m_sevKunden->setAllowEdit(true);
    m_sevKunden->setMultiSelect(true);
    m_sevKunden->setAllowColumnSort(true);
    m_sevKunden->setGridLines(true);

    auto *lower = new platform::ui::Splitter(Qt::Horizontal, m_mainSplitter);
    m_sspPicture = new platform::ui::Panel(lower);
    m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    m_sspDetailPanel = new platform::ui::Panel(lower);
    m_sspDetailPanel->setObjectName(QStringLiteral("sspDetailPanel"));
    auto *detailLayout = new QVBoxLayout(m_sspDetailPanel);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_mainToolBarDetail = new platform::ui::CommandBar(m_sspDetailPanel);
    m_mainToolBarDetail->setObjectName(QStringLiteral("mainToolBarDetail"));
    detailLayout->addWidget(m_mainToolBarDetail);
    m_sevDetail = new platform::ui::DataGrid(m_sspDetailPanel);
    m_sevDetail->setObjectName(QStringLiteral("sevDetail"));
    m_sevDetail->setShowCaption(true);
    detailLayout->addWidget(m_sevDetail, 1);
    lower->AddPane(QStringLiteral("KundenBild"), QString(), m_sspPicture, 3000);
    lower->AddPane(QStringLiteral("Detail"), QStringLiteral("KundenBild"), m_sspDetailPanel);

    m_mainSplitter->AddPane(QStringLiteral("Kunden"), QString(), m_sevKunden);
    m_mainSplitter->AddPane(QStringLiteral("Unten"), QStringLiteral("Kunden"), lower, 4000);

    buildMainToolBar();
    buildDetailToolBar();

    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmKunden::mainToolBar_Click);
    connect(m_mainToolBarDetail, &platform::ui::CommandBar::ToolClick, this, &frmKunden::mainToolBarDetail_Click);
    connect(m_mainSplitter, &platform::ui::Splitter::Resize, this, &frmKunden::mainSplitter_Resize);
    connect(m_sevKunden, &platform::ui::DataGrid::AfterUpdate, this, &frmKunden::sevKunden_AfterUpdate);
    connect(m_sevDetail, &platform::ui::DataGrid::RowLoaded, this, &frmKunden::sevDetail_RowLoaded);
    connect(m_sevDetail, &platform::ui::DataGrid::RowChange, this, &frmKunden::sevDetail_RowChange);
}

// ---- Load ---------------------------------------------------------------------------------

void frmKunden::Form_Load()
{
    auto step = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const platform::Error &e) {
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.Form_Load"));
        }
    };
    step([this] { m_mainSplitter->setAutoSize(1); });
    step([this] {
        RS_Kunden = std::make_shared<ado::Recordset>();
        RS_KundenNotizen = std::make_shared<ado::Recordset>();
        RS_OP = std::make_shared<ado::Recordset>();
        RS_KundenAuftrag = std::make_shared<ado::Recordset>();
        RS_KundenAP = std::make_shared<ado::Recordset>();
        RS_KundenLA = std::make_shared<ado::Recordset>();
        RS_KassenBelege = std::make_shared<ado::Recordset>();
    });
    step([this] {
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
        if (!gRechte[Rechte::AuftragSimply])
            return;
        m_mainToolBarDetail->Tools(QStringLiteral("FileOP"))->setVisible(false);
        m_mainToolBarDetail->RecalcLayout();
        m_mainToolBar->Tools(QStringLiteral("ViewOP"))->setVisible(false);
        m_mainToolBar->RecalcLayout();
    });
    step([this] {
        ListenGrid::Setup setup;
        setup.catalogue = QStringLiteral("tbFieldsKunden");
        setup.connection = gConnection;
        setup.table = QStringLiteral("tbKunden");
        setup.columnsProcedure = QStringLiteral("frmKunden.LoadSQLFieldList");
        setup.listSettingsProcedure = QStringLiteral("frmKunden.mainToolBar_Click");
        setup.keepsSort = true;
        setup.reload = [this] { LoadKundenDaten(); };
        m_kundenListe = std::make_unique<ListenGrid>(m_sevKunden, setup);
        setUpListenFenster();
        LoadSQLFieldList();
    });
    step([this] {
        // The open-invoice and order views take their columns from catalogues of their own.
        auto listView = [this](const char *catalogue, const char *tag, const char *procedure, std::function<void()> reload) {
            ListenGrid::Setup setup;
            setup.catalogue = QString::fromLatin1(catalogue);
            setup.connection = gConnection;
            setup.table = QStringLiteral("tbBuchung");
            setup.columnsProcedure = QStringLiteral("frmKunden.") + QString::fromLatin1(procedure);
            setup.listSettingsProcedure = QStringLiteral("frmKunden.mainToolBarDetail");
            const QString shownTag = QString::fromLatin1(tag);
            setup.shown = [this, shownTag] { return m_sevDetail->tag() == shownTag; };
            setup.reload = std::move(reload);
            return std::make_unique<ListenGrid>(m_sevDetail, setup);
        };
        m_opListe = listView("tbFieldsKundenOPListe", "OP", "LoadOffenePosten", [this] { LoadOffenePosten(); });
        m_auftragListe = listView("tbFieldsKundenAuftrag", "Auftrag", "LoadKundenAuftraege", [this] { LoadKundenAuftraege(); });
    });
    step([this] { LoadKundenDaten(); });
    platform::ui::DoEvents();
    step([this] { LoadViewSettings(); });
}

void frmKunden::InitGUI()
{
    if (!gColor)
        return;
    for (platform::ui::CommandBar *bar : {m_mainToolBar, m_mainToolBarDetail}) {
        PassOver([&] { bar->setBackColor(gColor->PanelBackColor()); });
        PassOver([&] { bar->setForeColor(gColor->ButtonForeColor()); });
        PassOver([&] { bar->setBackColor2(gColor->BackColor()); });
    }
    PassOver([this] { gColor->SetSevDataGridColor(m_sevKunden); });
    PassOver([this] { gColor->SetSevDataGridColor(m_sevDetail); });
    PassOver([this] { m_mainSplitter->setBackColor(gColor->BackColor()); });
    PassOver([this] { m_sspDetailPanel->setBackColor(gColor->BackColor()); });
    PassOver([this] { m_sspPicture->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] {
        m_sevKunden->setEditStartMode(gStartLabelEdit ? platform::ui::Grid::EditOnTyping
                                                      : platform::ui::Grid::EditOnRequest);
    });
}

// ---- Activation, keys, resize, close ----------------------------------------------------------

void frmKunden::Form_Activate()
{
    PassOver([this] {
        m_mainToolBarDetail->RecalcLayout();
        m_mainToolBarDetail->Refresh();
    });
}

void frmKunden::Form_KeyDown(int &keyCode, int &shift)
{
    if (m_fenster)
        m_fenster->Form_KeyDown(keyCode, shift);
}

void frmKunden::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_fenster)
        m_fenster->Form_KeyUp(keyCode, shift);
}

void frmKunden::mainSplitter_Resize()
{
    PassOver([this] { m_sevKunden->Refresh(); });
    PassOver([this] {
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
    for (const auto *rs : {&RS_Kunden, &RS_PrintContainer, &RS_KundenNotizen, &RS_OP, &RS_KundenAuftrag, &RS_KundenAP,
                           &RS_KundenLA, &RS_KassenBelege})
        PassOver([&] {
            if (*rs && (*rs)->State() != ado::adStateClosed)
                (*rs)->Close();
        });
}

void frmKunden::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}

// ---- Helpers shared by the window's routines --------------------------------------------------

QString frmKunden::currentKundenText(const QString &column) const
{
    if (!RS_Kunden || RS_Kunden->State() != ado::adStateOpen || RS_Kunden->Eof() || RS_Kunden->Bof())
        return QString();
    return mdlDezuzorurodu50::TextOf(RS_Kunden->Fields(column).Value());
}

int frmKunden::CurrentKundenNr() const
{
    if (m_sevKunden->rowCount() == 0 || !RS_Kunden || RS_Kunden->State() != ado::adStateOpen || RS_Kunden->Eof()
        || RS_Kunden->Bof())
        return 0;
    const ado::Variant value = RS_Kunden->Fields(QStringLiteral("KundenNr")).Value();
    return value.isNull() || value.isEmpty() ? 0 : value.toInt();
}
