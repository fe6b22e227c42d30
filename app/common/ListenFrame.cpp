/*
 * Builds the frame shared by list windows, a toolbar above a splitter, and offers helpers to
 * create, colour and refresh the grids and panels placed in it. Keys go to the toolbar first, and
 * splitter moves are passed on to m_fenster once it exists. ListSetup prepares the settings for a
 * ListenGrid, while LoadStep runs one part of the loading and reports its failure. Activation
 * comes from the form events and, on request, also from the MDI area, which is connected when the
 * window is first shown inside one.
 */
#include "ListenFrame.h"

#include "ErrorReport.h"
#include "Globals.h"
#include "ListenFenster.h"
#include "ListenGrid.h"
#include "PassOver_p.h"
#include "ShellRoutines.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <FormEvents.h>
#include <KeyPreview.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TreeView.h>

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

// The parameter is moved into m_frame, so the body must read m_frame and not frame. The splitter
// sits in a horizontal row of its own that takes all height below the toolbar; other widgets can
// be put beside it there.
ListenFrame::ListenFrame(frmMDIMain &main, Frame frame, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
    , m_frame(std::move(frame))
{
    setObjectName(m_frame.formName);
    setWindowTitle(m_frame.caption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    layout->addWidget(m_mainToolBar);
    m_splitterRow = new QHBoxLayout;
    layout->addLayout(m_splitterRow, 1);
    m_mainSplitter = new platform::ui::Splitter(m_frame.orientation, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitterRow->addWidget(m_mainSplitter, 1);

    m_keyPreview = new platform::ui::KeyPreview(this);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyDown, this, &ListenFrame::Form_KeyDown);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyUp, this, &ListenFrame::Form_KeyUp);
    // With Activation::None no event object is created and m_formEvents must not be relied on.
    if (m_frame.activation != Activation::None) {
        m_formEvents = new platform::ui::FormEvents(this);
        connect(m_formEvents, &platform::ui::FormEvents::Activate, this, [this] { Form_Activate(); });
    }
    connect(m_mainSplitter, &platform::ui::Splitter::Resize, this, [this] { mainSplitter_Resize(); });
}

ListenFrame::~ListenFrame() = default;

// ---- Keys, splitter -------------------------------------------------------------------------

void ListenFrame::Form_KeyDown(int &keyCode, int &shift)
{
    // When the toolbar has used the key, both values go back as 0 through the references, so that
    // the key does not act a second time.
    if (m_mainToolBar->OnKeyDown(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
}

void ListenFrame::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_mainToolBar->OnKeyUp(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
}

void ListenFrame::mainSplitter_Resize()
{
    // The splitter is connected in the constructor, before m_fenster is set, so a resize during
    // building has to be ignored.
    if (m_fenster)
        m_fenster->SplitterResize();
}

// ---- Building -------------------------------------------------------------------------------

platform::ui::DataGrid *ListenFrame::AddListGrid(QWidget *parent, const QString &name, const QString &caption)
{
    // The settings for an editable list: rows can be selected together, deleted, edited and
    // sorted. The parent widget owns the grid.
    auto *grid = new platform::ui::DataGrid(parent);
    grid->setObjectName(name);
    grid->setCaption(caption);
    grid->setShowCaption(true);
    grid->setAllowDelete(true);
    grid->setAllowEdit(true);
    grid->setMultiSelect(true);
    grid->setAllowColumnSort(true);
    grid->setGridLines(true);
    return grid;
}

platform::ui::DataGrid *ListenFrame::AddReadGrid(QWidget *parent, const QString &name, const QString &caption,
                                                 bool columnSort)
{
    auto *grid = new platform::ui::DataGrid(parent);
    grid->setObjectName(name);
    grid->setCaption(caption);
    grid->setShowCaption(true);
    grid->setGridLines(true);
    // Editing and deleting are switched off explicitly; sorting by column is left to the caller.
    grid->setAllowEdit(false);
    grid->setAllowDelete(false);
    grid->setAllowColumnSort(columnSort);
    grid->setGridFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    return grid;
}

ListenFrame::DetailPanel ListenFrame::AddDetailPanel(QWidget *parent, bool toolBarAbove)
{
    DetailPanel detail;
    detail.panel = new platform::ui::Panel(parent);
    detail.panel->setObjectName(QStringLiteral("sspDetailPanel"));
    auto *layout = new QVBoxLayout(detail.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Widgets appear in the order in which they are added, so the toolbar is created either before
    // or after the grid. Exactly one of the two calls runs, and detail.toolBar is set in both
    // cases.
    const auto addToolBar = [&] {
        detail.toolBar = new platform::ui::CommandBar(detail.panel);
        detail.toolBar->setObjectName(QStringLiteral("mainToolBarDetail"));
        layout->addWidget(detail.toolBar);
    };
    if (toolBarAbove)
        addToolBar();
    detail.grid = new platform::ui::DataGrid(detail.panel);
    detail.grid->setObjectName(QStringLiteral("sevDetail"));
    detail.grid->setShowCaption(true);
    // The stretch factor gives the grid all the height the toolbar does not need.
    layout->addWidget(detail.grid, 1);
    if (!toolBarAbove)
        addToolBar();
    return detail;
}

// ---- Colours --------------------------------------------------------------------------------

void ListenFrame::Colour(const Colours &parts)
{
    // Without a colour scheme the widgets keep the colours they have.
    if (!gColor)
        return;
    for (platform::ui::CommandBar *bar : parts.bars) {
        // Each setter goes through a PassOver of its own, which keeps the parts independent of
        // each other.
        PassOver([&] { bar->setBackColor(gColor->PanelBackColor()); });
        PassOver([&] { bar->setForeColor(gColor->ButtonForeColor()); });
        PassOver([&] { bar->setBackColor2(gColor->BackColor()); });
    }
    for (platform::ui::DataGrid *grid : parts.grids)
        PassOver([&] { gColor->SetSevDataGridColor(grid); });
    PassOver([this] { m_mainSplitter->setBackColor(gColor->BackColor()); });
    for (platform::ui::Panel *panel : parts.panels)
        PassOver([&] { panel->setBackColor(gColor->BackColor()); });
    for (platform::ui::Panel *picture : parts.pictures) {
        // Only picture panels may be null here, for windows that show none; the other lists need
        // real widgets. Pictures are coloured after the panels, so a panel named in both lists
        // ends up with the picture colour.
        if (picture)
            PassOver([&] { picture->setBackColor(gColor->PanelBackColor()); });
    }
    for (platform::ui::TreeView *tree : parts.trees)
        PassOver([&] { mdlDezuzorurodu50::SetTreeViewBackColor(tree, gColor->PanelBackColor(), true); });
}

void ListenFrame::ApplyEditStartMode(platform::ui::DataGrid *grid)
{
    // The same choice as in ListenFenster::ApplyEditStartMode, for grids that have no
    // ListenFenster of their own.
    PassOver([grid] {
        grid->setEditStartMode(gStartLabelEdit ? platform::ui::Grid::EditOnTyping : platform::ui::Grid::EditOnRequest);
    });
}

void ListenFrame::RefreshGrids(std::initializer_list<platform::ui::DataGrid *> grids)
{
    for (platform::ui::DataGrid *grid : grids) {
        if (grid)
            PassOver([grid] { grid->Refresh(); });
    }
}

void ListenFrame::RequeryBelege(const std::shared_ptr<ado::Recordset> &rs, platform::ui::DataGrid *grid)
{
    if (!rs || rs->State() != ado::adStateOpen)
        return;
    // 0 stands for "no current record" and remains when the recordset is empty or positioned
    // outside its rows.
    qint32 id = 0;
    PassOver([&] {
        if (!rs->Eof() && !rs->Bof())
            id = rs->Fields(QStringLiteral("BuchungID")).Value().toInt();
    });
    // The requery loses the position, so the ID has to be read before it. With an ID of 42 the
    // grid then looks for "BuchungID=42"; if that booking is gone, or there was none, the first
    // row becomes current.
    rs->Requery();
    grid->Refresh();
    if (id == 0 || !grid->Find(QStringLiteral("BuchungID=%1").arg(id)))
        grid->MoveFirst();
}

// ---- Load and close -------------------------------------------------------------------------

ListenGrid::Setup ListenFrame::ListSetup(const QString &catalogue, const QString &table, const QString &columnsProcedure,
                                         const QString &listSettingsProcedure, std::function<void()> reload)
{
    ListenGrid::Setup setup;
    setup.catalogue = catalogue;
    // The connection is taken at the time of the call, so it has to be open by then. ListenFenster
    // later runs its delete transactions on this same connection.
    setup.connection = gConnection;
    setup.table = table;
    setup.columnsProcedure = columnsProcedure;
    setup.listSettingsProcedure = listSettingsProcedure;
    setup.keepsSort = true;
    setup.reload = std::move(reload);
    return setup;
}

void ListenFrame::LoadStep(const std::function<void()> &run) const
{
    // A platform::Error ends only this step: it is reported under the form's load procedure, and
    // the caller goes on with the next one. Other exceptions pass through.
    try {
        run();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_frame.formName + QLatin1Char('.') + m_frame.loadProcedure);
    }
}

void ListenFrame::closeEvent(QCloseEvent *event)
{
    // Runs before the event is accepted, while the widgets still exist. The close is accepted in
    // any case, so it cannot be refused here.
    Form_QueryUnload();
    event->accept();
}

void ListenFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Inside the main window the window is activated as its window of the MDI area too.
    if (m_frame.activation != Activation::FormAndArea || m_areaConnected)
        return;
    // The parent is known only once the window has been put into the MDI area, hence the
    // connection here and not in the constructor. If there is no area yet, the flag stays false
    // and the next show tries again.
    auto *window = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = window ? window->mdiArea() : nullptr;
    if (!area)
        return;
    m_areaConnected = true;
    connect(area, &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow *active) {
        // The area signals a null window when none is active any more. The captured pointer is
        // only compared, never followed.
        if (active && active == window)
            Form_Activate();
    });
}

// ---- Progress -------------------------------------------------------------------------------

void ListenFrame::ShowProgress(int max) const
{
    platform::ui::ProgressBar *bar = m_main.mainProgressBar();
    if (!bar)
        return;
    // The range is set before the value, so that 0 fits it whatever the previous user of this
    // shared bar left behind.
    bar->setMin(0);
    bar->setMax(max);
    bar->setValue(0);
    bar->setVisible(true);
}

void ListenFrame::HideProgress() const
{
    if (platform::ui::ProgressBar *bar = m_main.mainProgressBar())
        bar->setVisible(false);
}
