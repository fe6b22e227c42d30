#include "KontaktFenster.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/PrintContainer.h"
#include "common/WebAdressen.h"
#include "partners/KontaktSuche.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <KeyPreview.h>
#include <Panel.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QCloseEvent>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

KontaktFenster::KontaktFenster(frmMDIMain &main, Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
    , m_setup(std::move(setup))
{
    setObjectName(m_setup.formName);
    setWindowTitle(m_setup.caption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    layout->addWidget(m_mainToolBar);

    // Above: the list; below: the picture (where the window has one) beside the queue.
    m_mainSplitter = new platform::ui::Splitter(Qt::Vertical, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    layout->addWidget(m_mainSplitter, 1);
    m_grid = new platform::ui::DataGrid(m_mainSplitter);
    m_grid->setObjectName(m_setup.gridName);
    m_grid->setCaption(m_setup.gridCaption);
    m_grid->setShowCaption(true);
    m_grid->setAllowDelete(true);
    m_grid->setAllowEdit(true);
    m_grid->setMultiSelect(true);
    m_grid->setAllowColumnSort(true);
    m_grid->setGridLines(true);

    QWidget *lowerParent = m_mainSplitter;
    platform::ui::Splitter *lower = nullptr;
    if (m_setup.picture) {
        lower = new platform::ui::Splitter(Qt::Horizontal, m_mainSplitter);
        lowerParent = lower;
        m_sspPicture = new platform::ui::Panel(lower);
        m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    }
    m_sspDetailPanel = new platform::ui::Panel(lowerParent);
    m_sspDetailPanel->setObjectName(QStringLiteral("sspDetailPanel"));
    auto *detailLayout = new QVBoxLayout(m_sspDetailPanel);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_sevDetail = new platform::ui::DataGrid(m_sspDetailPanel);
    m_sevDetail->setObjectName(QStringLiteral("sevDetail"));
    m_sevDetail->setCaption(QStringLiteral("Ihr Druckauftrag"));
    m_sevDetail->setShowCaption(true);
    detailLayout->addWidget(m_sevDetail, 1);
    m_mainToolBarDetail = new platform::ui::CommandBar(m_sspDetailPanel);
    m_mainToolBarDetail->setObjectName(QStringLiteral("mainToolBarDetail"));
    detailLayout->addWidget(m_mainToolBarDetail);
    m_mainSplitter->AddPane(QStringLiteral("Liste"), QString(), m_grid);
    if (lower) {
        lower->AddPane(QStringLiteral("Bild"), QString(), m_sspPicture, 3000);
        lower->AddPane(QStringLiteral("Detail"), QStringLiteral("Bild"), m_sspDetailPanel);
        m_mainSplitter->AddPane(QStringLiteral("Unten"), QStringLiteral("Liste"), lower, 3000);
    } else {
        m_mainSplitter->AddPane(QStringLiteral("Detail"), QStringLiteral("Liste"), m_sspDetailPanel, 3000);
    }
    PrintContainer::BuildToolBar(m_mainToolBarDetail);

    m_keyPreview = new platform::ui::KeyPreview(this);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyDown, this, &KontaktFenster::Form_KeyDown);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyUp, this, &KontaktFenster::Form_KeyUp);
    connect(m_mainToolBarDetail, &platform::ui::CommandBar::ToolClick, this, &KontaktFenster::mainToolBarDetail_Click);
    connect(m_mainSplitter, &platform::ui::Splitter::Resize, this, &KontaktFenster::mainSplitter_Resize);
}

KontaktFenster::~KontaktFenster() = default;

// ---- Load ---------------------------------------------------------------------------------

void KontaktFenster::Form_Load()
{
    bool failed = false;
    const auto step = [this, &failed](const std::function<void()> &run) {
        if (failed && m_setup.loadStopsAtFailure)
            return;
        try {
            run();
        } catch (const platform::Error &e) {
            failed = true;
            mdlDezuzorurodu50::ShowError(e, m_setup.formName + QLatin1Char('.') + m_setup.loadProcedure);
        }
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
        RS_PrintContainer = m_printContainer->recordset();
    });
    step([this] { InitGUI(); });
    step([this] {
        ListenGrid::Setup setup;
        setup.catalogue = m_setup.catalogue;
        setup.connection = gConnection;
        setup.table = m_setup.table;
        setup.columnsProcedure = m_setup.formName + QStringLiteral(".LoadSQLFieldList");
        setup.listSettingsProcedure = m_setup.formName + QStringLiteral(".mainToolBar_Click - ViewListe");
        setup.keepsSort = true;
        setup.reload = [this] { LoadList(); };
        setup.lockedColumns = m_setup.lockedColumns;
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
        completeLine(line);
        m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));
        m_fenster->ApplyEditStartMode();
        LoadSQLFieldList();
    });
    step([this] { LoadList(); });
    platform::ui::DoEvents();
    step([this] { afterListLoaded(); });
    step([this] {
        LoadPrintContainer();
        // The template chooser finds the catalogue by its folder while the window is loaded.
        printCatalogue();
    });
}

void KontaktFenster::InitGUI()
{
    if (!gColor)
        return;
    for (platform::ui::CommandBar *bar : {m_mainToolBar, m_mainToolBarDetail}) {
        PassOver([&] { bar->setBackColor(gColor->PanelBackColor()); });
        PassOver([&] { bar->setForeColor(gColor->ButtonForeColor()); });
        PassOver([&] { bar->setBackColor2(gColor->BackColor()); });
    }
    PassOver([this] { gColor->SetSevDataGridColor(m_grid); });
    PassOver([this] { gColor->SetSevDataGridColor(m_sevDetail); });
    PassOver([this] { m_mainSplitter->setBackColor(gColor->BackColor()); });
    PassOver([this] { m_sspDetailPanel->setBackColor(gColor->BackColor()); });
    if (m_sspPicture)
        PassOver([this] { m_sspPicture->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] {
        m_grid->setEditStartMode(gStartLabelEdit ? platform::ui::Grid::EditOnTyping : platform::ui::Grid::EditOnRequest);
    });
}

void KontaktFenster::LoadSQLFieldList()
{
    m_liste->LoadSQLFieldList();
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
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QLatin1Char('.') + m_setup.listProcedure);
    }
}

void KontaktFenster::UpdateToolBar()
{
    try {
        if (m_fenster)
            m_fenster->UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QStringLiteral(".UpdateToolBar"));
    }
}

void KontaktFenster::SaveList()
{
    m_fenster->Export(&m_main);
    bSaveSelected = m_fenster->onlySelected();
}

// ---- Keys, resize, close ------------------------------------------------------------------------

void KontaktFenster::Form_KeyDown(int &keyCode, int &shift)
{
    if (m_fenster)
        m_fenster->Form_KeyDown(keyCode, shift);
}

void KontaktFenster::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_fenster)
        m_fenster->Form_KeyUp(keyCode, shift);
}

void KontaktFenster::mainSplitter_Resize()
{
    PassOver([this] { m_grid->Refresh(); });
    PassOver([this] { m_sevDetail->Refresh(); });
}

void KontaktFenster::Form_QueryUnload()
{
    for (const auto *rs : {&RS_PrintContainer, &m_rows})
        PassOver([&] {
            if (*rs && (*rs)->State() != ado::adStateClosed)
                (*rs)->Close();
        });
}

void KontaktFenster::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}

// ---- Tools and commands ------------------------------------------------------------------------

void KontaktFenster::addTools(std::initializer_list<Tool> tools)
{
    for (const Tool &tool : tools) {
        platform::ui::CommandTool *added =
            m_mainToolBar->AddTool(tool.key, QString::fromUtf8(tool.caption));
        added->setCategory(QString::fromUtf8(tool.category));
        if (tool.tip)
            added->setToolTip(QString::fromUtf8(tool.tip));
    }
}

void KontaktFenster::addCommonTools()
{
    addTools({
        {"mnuFile", "Menüs", "&Datei", nullptr},
        {"mnuEdit", "Menüs", "&Bearbeiten", nullptr},
        {"mnuView", "Menüs", "&Ansicht", nullptr},
        {"mnuExtra", "Menüs", "&Extras", nullptr},
        {"FileSaveAs", "Datei", "Speichern unter", "Auswahl speichern unter"},
        {"FilePrintToContainer", "Datei", "Drucken (in den Druckauftrag)", "In den Druckauftrag"},
        {"FileImportCSV", "Datei", "Importieren (CSV Format)", "Importieren"},
        {"EditSelectAll", "Bearbeiten", "Alles markieren", "Alles markieren"},
        {"ViewListe", "Ansicht", "Listeneinstellung", "Listeneinstellung"},
        {"ViewRefresh", "Ansicht", "Aktualisieren", "Aktualisieren"},
        {"DataFirst", "Datensatz", "Erster Datensatz", "Erster Datensatz"},
        {"DataPrevious", "Datensatz", "Vorheriger Datensatz", "Vorheriger Datensatz"},
        {"DataNext", "Datensatz", "Nächster Datensatz", "Nächster Datensatz"},
        {"DataLast", "Datensatz", "Letzter Datensatz", "Letzter Datensatz"},
    });
}

void KontaktFenster::addBand(const char *key, const char *caption, int kind, std::initializer_list<const char *> tools)
{
    platform::ui::CommandBand *band = m_mainToolBar->AddBand(key, QString::fromUtf8(caption), kind);
    for (const char *tool : tools)
        band->AddTool(tool);
    if (kind != platform::ui::CommandBand::MenuBar)
        return;
    // The menu titles open their popup bands.
    for (const char *tool : tools) {
        const QString name = QString::fromLatin1(tool);
        m_mainToolBar->Tools(name)->setSubBand(QStringLiteral("pop") + name.mid(3));
    }
}

void KontaktFenster::addToolRow(std::initializer_list<RowTool> tools)
{
    platform::ui::CommandBand *row =
        m_mainToolBar->AddBand(QStringLiteral("tbDefault"), QStringLiteral("Standard"), platform::ui::CommandBand::Toolbar);
    for (const RowTool &tool : tools)
        row->AddTool(tool.key, false, QString::fromUtf8(tool.caption));
}

bool KontaktFenster::HandleCommonTool(const QString &key, const QString &deleteTool)
{
    if (key == QLatin1String("FileSaveAs")) {
        SaveList();
    } else if (key == QLatin1String("FilePrintToContainer")) {
        AddToPrintContainer();
    } else if (key == QLatin1String("FileExit")) {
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
    } else if (key == QLatin1String("DataFirst")) {
        m_grid->MoveFirst();
    } else if (key == QLatin1String("DataPrevious")) {
        m_grid->MovePrevious();
    } else if (key == QLatin1String("DataNext")) {
        m_grid->MoveNext();
    } else if (key == QLatin1String("DataLast")) {
        m_grid->MoveLast();
    } else {
        return false;
    }
    return true;
}

void KontaktFenster::FindInList(const std::function<bool()> &showSearch, const QString &procedure)
{
    try {
        gSuche.bOK = false;
        gSuche.szValue.clear();
        if (!showSearch())
            return;
        const std::optional<qint32> nr = KontaktSuche::ResultNumber(gSuche.szValue);
        if (!nr)
            return;
        platform::ui::DoEvents();
        m_grid->Find(QStringLiteral("%1='%2'").arg(m_setup.keyColumn).arg(*nr));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QLatin1Char('.') + procedure);
    }
}

void KontaktFenster::MailTo(const QString &column, const QString &missing)
{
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
        if (m_printContainer->ToolClick(key, &m_main))
            return;
        if (key == QLatin1String("PrintPrint"))
            PrintResult();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_setup.formName + QStringLiteral(".mainToolBarDetail - ") + key);
    }
}

PrintCatalogue &KontaktFenster::printCatalogue()
{
    if (!m_printCatalogue) {
        PrintCatalogue::Setup setup;
        setup.folder = m_setup.printFolder;
        setup.formName = m_setup.formName;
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
