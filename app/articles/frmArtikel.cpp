// The article window as a whole: its controls, load, colours, view settings, the reset of the
// detail views, the main toolbar's tool states, activation, keys, resize and close.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/PrintCatalogue.h"
#include "common/PrintContainer.h"
#include "common/ShellRoutines.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <FormEvents.h>
#include <ImageList.h>
#include <KeyPreview.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TransactionGuard.h>
#include <TreeView.h>

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

} // namespace

frmArtikel::frmArtikel(frmMDIMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmArtikel"));
    setWindowTitle(QStringLiteral("Artikelverwaltung"));
    buildControls();
    m_keyPreview = new platform::ui::KeyPreview(this);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyDown, this, &frmArtikel::Form_KeyDown);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyUp, this, &frmArtikel::Form_KeyUp);
    m_formEvents = new platform::ui::FormEvents(this);
    connect(m_formEvents, &platform::ui::FormEvents::Activate, this, &frmArtikel::Form_Activate);
}

frmArtikel::~frmArtikel() = default;

void frmArtikel::Open(frmMDIMain &main)
{
    for (QWidget *form : main.LoadedForms()) {
        if (qobject_cast<frmArtikel *>(form)) {
            main.ShowModule(form);
            return;
        }
    }
    auto *window = new frmArtikel(main);
    window->Form_Load();
    main.ShowModule(window);
}

void frmArtikel::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    layout->addWidget(m_mainToolBar);

    m_mainSplitter = new platform::ui::Splitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    layout->addWidget(m_mainSplitter, 1);

    m_imgSmall = new platform::ui::ImageList(this);
    m_imgSmall->setObjectName(QStringLiteral("imgSmall"));
    m_imgSmall->Add(QStringLiteral("CloseFolder"), platform::ui::ThemeIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon));
    m_imgSmall->Add(QStringLiteral("OpenFolder"),
                    platform::ui::ThemeIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon));

    // Left: the groups above the picture; right: the articles above the detail panel.
    auto *left = new platform::ui::Splitter(Qt::Vertical, m_mainSplitter);
    m_tvwGruppe = new platform::ui::TreeView(left);
    m_tvwGruppe->setObjectName(QStringLiteral("tvwGruppe"));
    m_tvwGruppe->setImageList(m_imgSmall);
    m_sspPicture_BG = new platform::ui::Panel(left);
    m_sspPicture_BG->setObjectName(QStringLiteral("sspPicture_BG"));
    auto *pictureLayout = new QVBoxLayout(m_sspPicture_BG);
    pictureLayout->setContentsMargins(2, 2, 2, 2);
    m_sspPicture = new platform::ui::Panel(m_sspPicture_BG);
    m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    pictureLayout->addWidget(m_sspPicture);
    left->AddPane(QStringLiteral("WarenGruppe"), QString(), m_tvwGruppe);
    left->AddPane(QStringLiteral("ArtikelBild"), QStringLiteral("WarenGruppe"), m_sspPicture_BG, 2400);

    auto *right = new platform::ui::Splitter(Qt::Vertical, m_mainSplitter);
    m_sevArtikel = new platform::ui::DataGrid(right);
    m_sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    m_sevArtikel->setCaption(QStringLiteral("Artikelliste"));
    m_sevArtikel->setShowCaption(true);
    m_sevArtikel->setAllowDelete(true);
    m_sevArtikel->setAllowEdit(true);
    m_sevArtikel->setMultiSelect(true);
    m_sevArtikel->setAllowColumnSort(true);
    m_sevArtikel->setRowHeaderCount(1);
    m_sspDetailPanel = new platform::ui::Panel(right);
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
    right->AddPane(QStringLiteral("Artikel"), QString(), m_sevArtikel);
    right->AddPane(QStringLiteral("Detail"), QStringLiteral("Artikel"), m_sspDetailPanel, 3600);

    m_mainSplitter->AddPane(QStringLiteral("Links"), QString(), left, 3600);
    m_mainSplitter->AddPane(QStringLiteral("Rechts"), QStringLiteral("Links"), right);

    buildMainToolBar();
    buildDetailToolBar();
    showWaitingTools();

    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmArtikel::mainToolBar_Click);
    connect(m_mainToolBarDetail, &platform::ui::CommandBar::ToolClick, this, &frmArtikel::mainToolBarDetail_Click);
    connect(m_mainSplitter, &platform::ui::Splitter::Resize, this, &frmArtikel::mainSplitter_Resize);
    connect(m_tvwGruppe, &platform::ui::TreeView::NodeClick, this, &frmArtikel::tvwGruppe_NodeClick);
    connect(m_tvwGruppe, &platform::ui::TreeView::Collapse, this, &frmArtikel::tvwGruppe_Collapse);
    connect(m_tvwGruppe, &platform::ui::TreeView::AfterLabelEdit, this, &frmArtikel::tvwGruppe_AfterLabelEdit);
    connect(m_sevArtikel, &platform::ui::DataGrid::RowLoaded, this, &frmArtikel::sevArtikel_RowLoaded);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeUpdate, this, &frmArtikel::sevArtikel_BeforeUpdate);
    connect(m_sevArtikel, &platform::ui::DataGrid::AfterUpdate, this, &frmArtikel::sevArtikel_AfterUpdate);
    connect(m_sevArtikel, &platform::ui::DataGrid::EditError, this, &frmArtikel::sevArtikel_EditError);
    connect(m_sevDetail, &platform::ui::DataGrid::RowLoaded, this, &frmArtikel::sevDetail_RowLoaded);
    connect(m_sevDetail, &platform::ui::DataGrid::AfterUpdate, this, &frmArtikel::sevDetail_AfterUpdate);
    connect(m_sevDetail, &platform::ui::DataGrid::BeforeEdit, this, &frmArtikel::sevDetail_BeforeEdit);
}

// ---- Load ---------------------------------------------------------------------------------

void frmArtikel::Form_Load()
{
    auto step = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const platform::Error &e) {
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.Load"));
        }
    };
    step([this] {
        m_rsArtikel = std::make_shared<ado::Recordset>();
        m_rsArtikelLieferant = std::make_shared<ado::Recordset>();
        m_rsArtikelSN = std::make_shared<ado::Recordset>();
        m_rsHistorie = std::make_shared<ado::Recordset>();
    });
    step([this] { m_mainSplitter->setAutoSize(1); });
    step([this] { setUpPrintContainer(); });
    step([this] { InitGUI(); });
    // The template chooser finds the catalogue of "Artikel/" while the window is loaded.
    step([this] { printCatalogue(); });
    step([this] {
        ListenGrid::Setup setup;
        setup.catalogue = QStringLiteral("tbFieldsArtikel");
        setup.connection = gConnection;
        setup.table = QStringLiteral("tbArtikel");
        setup.columnsProcedure = QStringLiteral("frmArtikel.LoadSQLFieldList");
        setup.listSettingsProcedure = QStringLiteral("frmArtikel.mainToolBar_Click - ViewListe");
        setup.keepsSort = true;
        setup.reload = [this] { LoadArtikelDaten(); };
        m_artikelListe = std::make_unique<ListenGrid>(m_sevArtikel, setup);
        setUpListenFenster();
        LoadSQLFieldList();
    });
    step([this] { LoadWarenGruppen(true, QString()); });
    platform::ui::DoEvents();
    step([this] { LoadViewSettings(); });
}

void frmArtikel::InitGUI()
{
    if (!gColor)
        return;
    for (platform::ui::CommandBar *bar : {m_mainToolBar, m_mainToolBarDetail}) {
        PassOver([&] { bar->setBackColor(gColor->PanelBackColor()); });
        PassOver([&] { bar->setForeColor(gColor->ButtonForeColor()); });
        PassOver([&] { bar->setBackColor2(gColor->BackColor()); });
    }
    PassOver([this] { gColor->SetSevDataGridColor(m_sevArtikel); });
    PassOver([this] { gColor->SetSevDataGridColor(m_sevDetail); });
    PassOver([this] { m_mainSplitter->setBackColor(gColor->BackColor()); });
    PassOver([this] { m_sspDetailPanel->setBackColor(gColor->BackColor()); });
    PassOver([this] { m_sspPicture->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] { mdlDezuzorurodu50::SetTreeViewBackColor(m_tvwGruppe, gColor->PanelBackColor(), true); });
    PassOver([this] {
        m_sevArtikel->setEditStartMode(gStartLabelEdit ? platform::ui::Grid::EditOnTyping
                                                       : platform::ui::Grid::EditOnRequest);
    });
}

void frmArtikel::LoadViewSettings()
{
    PassOver([this] {
        const QString autosize = gSystem->ReadProfileString(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture"),
                                                            configIni());
        if (autosize.isEmpty())
            gSystem->WriteProfileString(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture"), QStringLiteral("1"),
                                        configIni());
        const bool fit = autosize.isEmpty() || autosize == QLatin1String("1");
        m_mainToolBar->Tools(QStringLiteral("ViewPictureResize"))->setChecked(fit);
        m_sspPicture->setPictureFit(fit ? 1 : 0);
    });
    PassOver([this] {
        const QString view = gSystem->ReadProfileString(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"),
                                                        configIni());
        // Every other value, the stored history and an empty one included, opens the queue.
        if (view == QLatin1String("Lieferant"))
            setDetailView(QStringLiteral("FileLieferanten"));
        else if (view == QLatin1String("SerienNummer"))
            setDetailView(QStringLiteral("FileSerienNummer"));
        else
            setDetailView(QStringLiteral("FileDruckContainer"));
    });
}

void frmArtikel::setDetailView(const QString &viewTool)
{
    mainToolBarDetail_Click(m_mainToolBarDetail->Tools(viewTool));
}

void frmArtikel::ResetDetailViews()
{
    for (const char *tool : {"FileDruckContainer", "FileHistorie", "FileLieferanten", "FileSerienNummer"})
        PassOver([&] { m_mainToolBarDetail->Tools(tool)->setChecked(false); });
    for (const char *band : {"tbDruckContainer", "tbHistorie", "tbLieferanten", "tbSerienNummer"})
        PassOver([&] { m_mainToolBarDetail->Bands(band)->setVisible(false); });
}

void frmArtikel::UpdateToolBar()
{
    try {
        if (m_fenster)
            m_fenster->UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.UpdateToolBar"));
    }
}

// ---- Activation, keys, resize, close ----------------------------------------------------------

void frmArtikel::Form_Activate()
{
    PassOver([this] {
        m_mainToolBarDetail->RecalcLayout();
        m_mainToolBarDetail->Refresh();
    });
    PassOver([] {
        if (gFirmenDaten)
            gFirmenDaten->Requery();
    });
    // A requery that fails (the articles could not be opened at load) is reported once and
    // leaves the window as it is.
    try {
        if (m_rsArtikel && m_rsArtikel->State() == ado::adStateOpen) {
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
        }
        const QString tag = m_sevDetail->tag();
        if (tag == QLatin1String("Lieferant") && m_rsArtikelLieferant->State() == ado::adStateOpen) {
            m_rsArtikelLieferant->Requery();
            m_sevDetail->Refresh();
            UpdateLieferantToolBar();
        } else if (tag == QLatin1String("SerienNummer") && m_rsArtikelSN->State() == ado::adStateOpen) {
            m_rsArtikelSN->Requery();
            m_sevDetail->Refresh();
            UpdateSerienNummerToolBar();
        } else if (tag == QLatin1String("Historie") && m_rsHistorie->State() == ado::adStateOpen) {
            m_rsHistorie->Requery();
            m_sevDetail->Refresh();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.Form_Activate"));
    }
}

void frmArtikel::Form_KeyDown(int &keyCode, int &shift)
{
    if (m_fenster)
        m_fenster->Form_KeyDown(keyCode, shift);
}

void frmArtikel::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_fenster)
        m_fenster->Form_KeyUp(keyCode, shift);
}

void frmArtikel::mainSplitter_Resize()
{
    if (m_fenster)
        m_fenster->SplitterResize();
}

void frmArtikel::Form_QueryUnload()
{
    for (const auto *rs : {&m_rsArtikel, &m_rsPrintContainer, &m_rsArtikelSN, &m_rsArtikelLieferant, &m_rsHistorie})
        PassOver([&] {
            if (*rs)
                (*rs)->Close();
        });
}

void frmArtikel::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}

void frmArtikel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Inside the main window the window is activated as its window of the MDI area.
    if (m_activateConnected)
        return;
    auto *window = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = window ? window->mdiArea() : nullptr;
    if (!area)
        return;
    m_activateConnected = true;
    connect(area, &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow *active) {
        if (active && active == window)
            Form_Activate();
    });
}

// ---- Helpers shared by the window's routines --------------------------------------------------

QString frmArtikel::currentArtikelText(const QString &column) const
{
    if (!m_rsArtikel || m_rsArtikel->State() != ado::adStateOpen || m_rsArtikel->Eof() || m_rsArtikel->Bof())
        return QString();
    return mdlDezuzorurodu50::TextOf(m_rsArtikel->Fields(column).Value());
}

QStringList frmArtikel::selectedEANs() const
{
    QStringList eans;
    for (const int row : m_sevArtikel->SelectedRows())
        eans << mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(row, QStringLiteral("EAN")));
    return eans;
}

void frmArtikel::showProgress(int max)
{
    platform::ui::ProgressBar *bar = m_main.mainProgressBar();
    if (!bar)
        return;
    bar->setMin(0);
    bar->setMax(max);
    bar->setValue(0);
    bar->setVisible(true);
}

void frmArtikel::hideProgress()
{
    if (platform::ui::ProgressBar *bar = m_main.mainProgressBar())
        bar->setVisible(false);
}
