// The article window as a whole: its controls, load, colours, view settings, the reset of the
// detail views, the main toolbar's tool states, activation and close.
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
#include "shell/ModuleWindow.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <ImageList.h>
#include <Panel.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TransactionGuard.h>
#include <TreeView.h>

#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// The file name is appended without a separator, so gFirmenPath must already end in one.
QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

} // namespace

// Only the controls are made here; the recordsets and their data wait for Form_Load.
frmArtikel::frmArtikel(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmArtikel"), QStringLiteral("Artikelverwaltung"), Qt::Horizontal,
                         Activation::FormAndArea},
                  parent)
{
    buildControls();
}

frmArtikel::~frmArtikel() = default;

void frmArtikel::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmArtikel>(main);
}

void frmArtikel::buildControls()
{
    // The image list comes first because the tree takes it as soon as it is created.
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
    // The first pane of a splitter passes an empty neighbour name and the next one names that
    // pane, so the order of the AddPane calls matters.
    left->AddPane(QStringLiteral("WarenGruppe"), QString(), m_tvwGruppe);
    left->AddPane(QStringLiteral("ArtikelBild"), QStringLiteral("WarenGruppe"), m_sspPicture_BG, 2400);

    auto *right = new platform::ui::Splitter(Qt::Vertical, m_mainSplitter);
    m_sevArtikel = AddListGrid(right, QStringLiteral("sevArtikel"), QStringLiteral("Artikelliste"));
    m_sevArtikel->setRowHeaderCount(1);
    // One detail grid serves the print queue, the suppliers, the serial numbers and the history in
    // turn; Form_Activate tells them apart by the grid's tag.
    const DetailPanel detail = AddDetailPanel(right, true);
    m_sspDetailPanel = detail.panel;
    m_mainToolBarDetail = detail.toolBar;
    m_sevDetail = detail.grid;
    right->AddPane(QStringLiteral("Artikel"), QString(), m_sevArtikel);
    right->AddPane(QStringLiteral("Detail"), QStringLiteral("Artikel"), m_sspDetailPanel, 3600);

    m_mainSplitter->AddPane(QStringLiteral("Links"), QString(), left, 3600);
    m_mainSplitter->AddPane(QStringLiteral("Rechts"), QStringLiteral("Links"), right);

    buildMainToolBar();
    buildDetailToolBar();
    showWaitingTools();

    // The signals are connected after the toolbars and panes are set up, so nothing done while
    // building them reaches the handlers.
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmArtikel::mainToolBar_Click);
    connect(m_mainToolBarDetail, &platform::ui::CommandBar::ToolClick, this, &frmArtikel::mainToolBarDetail_Click);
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
    // The load is cut into separate LoadStep calls whose order matters: the recordsets exist
    // before a step opens them, and the list helper and its field list are set up before the
    // groups bring in their articles.
    const auto step = [this](const std::function<void()> &run) { LoadStep(run); };
    // The recordsets start out closed, so the State() tests in Form_Activate and
    // currentArtikelText have an object to ask even if the articles were never opened.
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
    // The list helper gets LoadArtikelDaten as a callback, so it can have the articles loaded
    // again without knowing this window's type.
    step([this] {
        m_liste = std::make_unique<ListenGrid>(
            m_sevArtikel, ListSetup(QStringLiteral("tbFieldsArtikel"), QStringLiteral("tbArtikel"),
                                    QStringLiteral("frmArtikel.LoadSQLFieldList"),
                                    QStringLiteral("frmArtikel.mainToolBar_Click - ViewListe"), [this] { LoadArtikelDaten(); }));
        setUpListenFenster();
        LoadSQLFieldList();
    });
    // With true the tree is rebuilt, and the empty name selects the first group, whose articles
    // then fill the grid.
    step([this] { LoadWarenGruppen(true, QString()); });
    // Lets pending events, such as the first painting, run before the stored detail view is
    // opened.
    platform::ui::DoEvents();
    step([this] { LoadViewSettings(); });
}

// Without gColor the method ends before ApplyEditStartMode as well, so the article grid then keeps
// the edit start it already has.
void frmArtikel::InitGUI()
{
    if (!gColor)
        return;
    Colour({.bars = {m_mainToolBar, m_mainToolBarDetail},
            .grids = {m_sevArtikel, m_sevDetail},
            .panels = {m_sspDetailPanel},
            .pictures = {m_sspPicture},
            .trees = {m_tvwGruppe}});
    ApplyEditStartMode(m_sevArtikel);
}

// The two settings are restored in separate PassOver calls, so trouble with the picture fit does
// not keep the detail view from opening. The second call always ends in one of three views,
// whatever the ini file holds.
void frmArtikel::LoadViewSettings()
{
    PassOver([this] {
        if (m_fenster)
            m_fenster->LoadPictureFit(QStringLiteral("ARTIKEL"), QStringLiteral("ViewPictureResize"));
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

// Runs the same routine as a click on the tool, so a view opened from the settings and one chosen
// by hand take the same path.
void frmArtikel::setDetailView(const QString &viewTool)
{
    mainToolBarDetail_Click(m_mainToolBarDetail->Tools(viewTool));
}

// Afterwards no view is marked and no view's band is showing; a caller that opens a view has to
// check its tool and show its band after this call, not before.
void frmArtikel::ResetDetailViews()
{
    // Each tool, and below each band, gets a PassOver of its own, so one that cannot be reached
    // does not leave the others in their old state.
    for (const char *tool : {"FileDruckContainer", "FileHistorie", "FileLieferanten", "FileSerienNummer"})
        PassOver([&] { m_mainToolBarDetail->Tools(tool)->setChecked(false); });
    for (const char *band : {"tbDruckContainer", "tbHistorie", "tbLieferanten", "tbSerienNummer"})
        PassOver([&] { m_mainToolBarDetail->Bands(band)->setVisible(false); });
}

void frmArtikel::UpdateToolBar()
{
    // A platform::Error is shown here and does not reach the caller, so a failed tool update
    // cannot break off the action that asked for it. Exceptions of other types still pass through.
    try {
        if (m_fenster)
            m_fenster->UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.UpdateToolBar"));
    }
}

// ---- Activation, close ----------------------------------------------------------------------

void frmArtikel::Form_Activate()
{
    PassOver([this] {
        m_mainToolBarDetail->RecalcLayout();
        m_mainToolBarDetail->Refresh();
    });
    // Fetches the company record afresh, because its VKBrutto decides whether queue rows formatted
    // from now on show gross or net sales prices.
    PassOver([] {
        if (gFirmenDaten)
            gFirmenDaten->Requery();
    });
    // A requery that fails (the articles could not be opened at load) is reported once and
    // leaves the window as it is.
    try {
        // Requery fails on a closed recordset, hence the test of the state. The grid is refreshed
        // after it, so that it draws the new rows and not the old ones.
        if (m_rsArtikel && m_rsArtikel->State() == ado::adStateOpen) {
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
        }
        // The tag says which view the detail grid shows, and only that view's recordset is
        // requeried; with any other tag, the detail grid is left alone. A failure in the article
        // requery above skips this part, since both share one try block.
        const QString tag = m_sevDetail->tag();
        if (tag == QLatin1String("Lieferant") && m_rsArtikelLieferant->State() == ado::adStateOpen) {
            m_rsArtikelLieferant->Requery();
            m_sevDetail->Refresh();
            // The requery may have added or removed rows, so the tool states are worked out again
            // from what is there now.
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

void frmArtikel::Form_QueryUnload()
{
    // Covers the recordsets of all detail views, not just the one on show. The list holds copies
    // of the shared pointers, so the members stay set and code that runs later must still test
    // State().
    mdlDezuzorurodu50::CloseRecordsets({m_rsArtikel, m_rsPrintContainer, m_rsArtikelSN, m_rsArtikelLieferant, m_rsHistorie});
}

// ---- Helpers shared by the window's routines --------------------------------------------------

QString frmArtikel::currentArtikelText(const QString &column) const
{
    // The state is tested before Eof and Bof, which a closed recordset cannot answer; either of
    // those being true means there is no current row. Callers cannot tell from an empty result
    // whether there is no current article or the column is empty.
    if (!m_rsArtikel || m_rsArtikel->State() != ado::adStateOpen || m_rsArtikel->Eof() || m_rsArtikel->Bof())
        return QString();
    return mdlDezuzorurodu50::TextOf(m_rsArtikel->Fields(column).Value());
}

QStringList frmArtikel::selectedEANs() const
{
    // Reads the cells of the grid, since m_rsArtikel gives the fields of its current row only.
    // Each selected row adds one entry, in the order SelectedRows returns them: three selected
    // rows give three entries, and no selection gives an empty list.
    QStringList eans;
    for (const int row : m_sevArtikel->SelectedRows())
        eans << mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(row, QStringLiteral("EAN")));
    return eans;
}
