// The stock-taking window as a whole: its controls, load, the layout of its states, the
// post-processing area, the grid's columns, the toolbar with the rights that guard it, reset,
// the checks before finishing and close.
#include "frmInventur.h"
#include "InventurAbgleich.h"
#include "frmInventurArtikel.h"
#include "frmInventurAssistent.h"
#include "frmInventurFinish.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <FormEvents.h>
#include <ImageList.h>
#include <KeyPreview.h>
#include <Panel.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TabStrip.h>
#include <TreeView.h>
#include <Twips.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

// The article dialog and this window pass data through this one global record. OpenArtikel fills
// it before the dialog runs and reads bOK from it afterwards, so two dialogs must not use it at
// the same time.
InventurArtikelRecord gInventurArtikel;

namespace {

namespace ui = platform::ui;

const QString CrLf = QStringLiteral("\r\n");
const QString Systemmeldung = QStringLiteral("Systemmeldung...");
// Shown by refuseWhileBeingFinished for an interrupted finish. A stock-taking that is already
// finished gets separate texts in the handlers.
const QString BeingFinishedRefusal =
    QStringLiteral("Die Fertigstellung dieser Inventur wurde begonnen. Es sind keine Änderungen mehr möglich.");

// One right, InventurSecurity, stands behind the protected commands. Callers test the state of the
// stock-taking first, so CheckRecht is not even called for a command that would be refused anyway.
bool guarded(QWidget *owner)
{
    return CheckRecht(Rechte::InventurSecurity, QStringLiteral("Inventur Sicherheitsfunktion..."), owner);
}

} // namespace

// Builds and connects the controls but reads no data. Form_Load does that and has to be called
// separately, once gInventur.InventurID holds the number of the stock-taking.
frmInventur::frmInventur(frmMDIMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmInventur"));
    setWindowTitle(QStringLiteral("Inventur"));
    // Open creates the window with new and keeps no pointer to it, so closing has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    m_keyPreview = new ui::KeyPreview(this);
    connect(m_keyPreview, &ui::KeyPreview::KeyDown, this, &frmInventur::Form_KeyDown);
    connect(m_keyPreview, &ui::KeyPreview::KeyUp, this, &frmInventur::Form_KeyUp);
    m_formEvents = new ui::FormEvents(this);
    connect(m_formEvents, &ui::FormEvents::Activate, this, &frmInventur::Form_Activate);
}

// Covers a window destroyed without a close event. After a normal close the m_unloaded flag makes
// this call do nothing.
frmInventur::~frmInventur()
{
    Form_QueryUnload();
}

// Allows one stock-taking window at a time. A number other than 0 in gInventur means one should be
// open, and that window is brought to the front instead of starting the wizard. The caller gets no
// result, whether a window was shown or the wizard was left.
void frmInventur::Open(frmMDIMain &main)
{
    if (gInventur.InventurID != 0) {
        // The search goes by window type, not by number, which is enough because there is at most
        // one such window.
        for (QWidget *form : main.LoadedForms()) {
            if (qobject_cast<frmInventur *>(form)) {
                main.ShowModule(form);
                return;
            }
        }
        // The number of a window that is gone: the wizard starts again.
        gInventur.InventurID = 0;
    }
    // Cleared before the wizard runs, so that a true left over from an earlier run cannot open a
    // window after the wizard has been cancelled.
    gInventur.bOK = false;
    gInventur.InventurID = 0;
    gInventur.Bezeichnung.clear();
    {
        // The inner block destroys the wizard before pending events are handled and before the new
        // window is created.
        frmInventurAssistent wizard(&main);
        wizard.exec();
    }
    ui::DoEvents();
    if (!gInventur.bOK)
        return;
    // Form_Load runs before ShowModule, so the window already has its data and state when it
    // appears. For an interrupted finish this also means that the notice at the end of Form_Load
    // comes before the window.
    auto *window = new frmInventur(main);
    window->Form_Load();
    main.ShowModule(window);
}

// Sets up the toolbar on top, the fixed input panel on the left and the splitter on the right. The
// grid and the buttons for post-processing are created here too, but stay hidden outside the
// splitter until CheckForArtikelEdit finds rows for them. Signals are connected last, when every
// control exists.
void frmInventur::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_mainToolBar = new ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    outer->addWidget(m_mainToolBar);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(body, 1);

    m_imgSmall = new ui::ImageList(this);
    m_imgSmall->setObjectName(QStringLiteral("imgSmall"));
    m_imgSmall->Add(QStringLiteral("CloseFolder"), ui::ThemeIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon));
    m_imgSmall->Add(QStringLiteral("OpenFolder"), ui::ThemeIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon));

    // Left: the entry row above the instructions and the product groups.
    m_panelInput = new ui::Panel(this);
    m_panelInput->setObjectName(QStringLiteral("panelInput"));
    // Widths are given in twips, 1440 to the inch, so 4200 twips come to 280 pixels at 96 dpi.
    m_panelInput->setFixedWidth(ui::TwipsToPixelsX(4200));
    auto *input = new QVBoxLayout(m_panelInput);
    input->setContentsMargins(4, 4, 4, 4);
    m_sevRegisterEingabe = new ui::TabStrip(m_panelInput);
    m_sevRegisterEingabe->setObjectName(QStringLiteral("sevRegisterEingabe"));
    QWidget *entry = m_sevRegisterEingabe->AddTab(QStringLiteral("Eingabe"), QStringLiteral("Artikel zählen und erfassen..."))->page();
    auto *entryLayout = new QVBoxLayout(entry);
    // Adds each field to the layout as it is created, so the order of the calls is the order on
    // screen. Captions are read as UTF-8 because they may hold umlauts, object names as Latin-1.
    const auto field = [&](const char *name, const char *caption) {
        auto *edit = new ui::CaptionEdit(entry);
        edit->setObjectName(QLatin1String(name));
        edit->setCaption(QString::fromUtf8(caption));
        entryLayout->addWidget(edit);
        return edit;
    };
    m_sevEAN = field("sevEAN", "EAN / Art-Nr.");
    m_sevBezeichnung = field("sevBezeichnung", "Artikelname");
    // The name is for display, to let the user check which article was found, so it takes no
    // typing.
    m_sevBezeichnung->setLocked(true);
    auto *anzahlRow = new QHBoxLayout;
    m_sevAnzahl = new ui::CaptionEdit(entry);
    m_sevAnzahl->setObjectName(QStringLiteral("sevAnzahl"));
    m_sevAnzahl->setCaption(QStringLiteral("Anzahl"));
    m_sevAnzahl->setFormat(ui::CaptionEdit::FormatNumber);
    m_sevAnzahl->setDecimals(4);
    m_sevAnzahl->setMaxLength(15);
    // The start text uses the decimal comma and has four places to match setDecimals(4).
    m_sevAnzahl->setText(QStringLiteral("0,0000"));
    anzahlRow->addWidget(m_sevAnzahl, 1);
    m_lblEinheit = new QLabel(QStringLiteral("Einheit"), entry);
    m_lblEinheit->setObjectName(QStringLiteral("lblEinheit"));
    anzahlRow->addWidget(m_lblEinheit);
    entryLayout->addLayout(anzahlRow);
    m_cmdBuchen = new ui::Button(QStringLiteral("Gezählte &Menge verbuchen"), entry);
    m_cmdBuchen->setObjectName(QStringLiteral("cmdBuchen"));
    entryLayout->addWidget(m_cmdBuchen);
    input->addWidget(m_sevRegisterEingabe);
    // Both labels share one object name and differ by their control index. showState addresses
    // them by position: 0 is the upper text, 1 the lower.
    for (int i = 0; i < 2; ++i) {
        m_lblInfo[i] = new QLabel(m_panelInput);
        m_lblInfo[i]->setObjectName(QStringLiteral("lblInfo"));
        ui::SetControlIndex(m_lblInfo[i], i);
        m_lblInfo[i]->setWordWrap(true);
        input->addWidget(m_lblInfo[i]);
    }
    m_sevRegisterWarenGruppe = new ui::TabStrip(m_panelInput);
    m_sevRegisterWarenGruppe->setObjectName(QStringLiteral("sevRegisterWarenGruppe"));
    QWidget *groups = m_sevRegisterWarenGruppe->AddTab(QStringLiteral("WarenGruppe"), QStringLiteral("Ihre Warengruppen"))->page();
    auto *groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_tvwGruppe = new ui::TreeView(groups);
    m_tvwGruppe->setObjectName(QStringLiteral("tvwGruppe"));
    m_tvwGruppe->setImageList(m_imgSmall);
    groupsLayout->addWidget(m_tvwGruppe);
    input->addWidget(m_sevRegisterWarenGruppe, 1);
    body->addWidget(m_panelInput);

    // Right: the articles, and beside them the readings no article matched.
    m_mainSplitter = new ui::Splitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    body->addWidget(m_mainSplitter, 1);
    m_sevArtikel = new ui::DataGrid(m_mainSplitter);
    m_sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    m_sevArtikel->setCaption(QStringLiteral("Artikelliste"));
    m_sevArtikel->setShowCaption(true);
    m_sevArtikel->setAllowColumnSort(true);
    m_sevArtikel->setAllowEdit(false);
    m_sevArtikel->setAllowDelete(false);
    // The key "Artikel" is used again in CheckForArtikelEdit, which names this pane when it adds
    // the post-processing grid. Renaming it here means renaming it there.
    m_mainSplitter->AddPane(QStringLiteral("Artikel"), QString(), m_sevArtikel);
    // The parent is the window, not the splitter, because this grid is a pane only while there are
    // readings to post-process. The same holds for sevRegisterEdit below.
    m_sevArtikelEdit = new ui::DataGrid(this);
    m_sevArtikelEdit->setObjectName(QStringLiteral("sevArtikelEdit"));
    m_sevArtikelEdit->setCaption(QStringLiteral("MDE Nachbearbeitung"));
    m_sevArtikelEdit->setShowCaption(true);
    m_sevArtikelEdit->setAllowEdit(false);
    m_sevArtikelEdit->setAllowDelete(false);
    m_sevArtikelEdit->hide();
    m_sevRegisterEdit = new ui::TabStrip(this);
    m_sevRegisterEdit->setObjectName(QStringLiteral("sevRegisterEdit"));
    QWidget *edit = m_sevRegisterEdit->AddTab(QStringLiteral("Edit"), QStringLiteral("Nachbearbeitung nicht vorhandener Artikel..."))->page();
    auto *editLayout = new QVBoxLayout(edit);
    // Works like the field helper above: the buttons stand in the order in which they are created.
    const auto button = [&](const char *name, const char *caption) {
        auto *b = new ui::Button(QString::fromUtf8(caption), edit);
        b->setObjectName(QLatin1String(name));
        editLayout->addWidget(b);
        return b;
    };
    m_cmdCheckArtikelStamm = button("cmdCheckArtikelStamm", "Artikelstamm &prüfen");
    m_cmdDelete = button("cmdDelete", "&Löschen");
    m_cmdAddNew = button("cmdAddNew", "&Artikel hinzufügen");
    m_lblEditInfo = new QLabel(edit);
    m_lblEditInfo->setObjectName(QStringLiteral("lblEditInfo"));
    m_lblEditInfo->setWordWrap(true);
    editLayout->addWidget(m_lblEditInfo);
    editLayout->addStretch(1);
    m_sevRegisterEdit->hide();

    buildToolBar();
    connect(m_mainToolBar, &ui::CommandBar::ToolClick, this, &frmInventur::mainToolBar_Click);
    connect(m_mainSplitter, &ui::Splitter::Resize, this, &frmInventur::mainSplitter_Resize);
    connect(m_tvwGruppe, &ui::TreeView::NodeClick, this, &frmInventur::tvwGruppe_NodeClick);
    connect(m_sevArtikel, &ui::DataGrid::RowLoaded, this, &frmInventur::sevArtikel_RowLoaded);
    connect(m_sevArtikel, &ui::DataGrid::DblClick, this, &frmInventur::sevArtikel_DblClick);
    connect(m_sevEAN, &ui::CaptionEdit::KeyPress, this, &frmInventur::sevEAN_KeyPress);
    connect(m_sevEAN, &ui::CaptionEdit::KeyDown, this, &frmInventur::sevEAN_KeyDown);
    connect(m_sevAnzahl, &ui::CaptionEdit::KeyPress, this, &frmInventur::sevAnzahl_KeyPress);
    connect(m_cmdBuchen, &QPushButton::clicked, this, &frmInventur::cmdBuchen_Click);
    connect(m_cmdCheckArtikelStamm, &QPushButton::clicked, this, &frmInventur::cmdCheckArtikelStamm_Click);
    connect(m_cmdAddNew, &QPushButton::clicked, this, &frmInventur::cmdAddNew_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmInventur::cmdDelete_Click);
}

// The tool names are the link to mainToolBar_Click, which compares them as strings. A name changed
// here and not there leaves a button that does nothing when clicked. mnuFile and mnuEdit have no
// branch there, as they open the popups named under subBands. Reset, reloading the stock, the list
// settings and closing are offered in the menus but not on the toolbar band.
void frmInventur::buildToolBar()
{
    using Band = ui::CommandBand;
    ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{nullptr,
                    {{"mnuFile", "&Datei"},
                     {"mnuEdit", "&Bearbeiten"},
                     {"FileOpen", "Artikel öffnen"},
                     {"MDEDownload", "Inventurdaten einlesen"},
                     {"FileFinish", "Inventur fertigstellen"},
                     {"FilePageSetup", "Seite einrichten"},
                     {"FilePrint", "Drucken"},
                     {"FileExit", "&Inventur schließen"},
                     {"EditEKCheck", "EK Preisprüfung"},
                     {"EditResetInventur", "Inventur zurücksetzen (Als nicht Fertiggestellt kennzeichnen)"},
                     {"EditSetGezaehlt", "Alle nichtgezählten Artikel als gezählt markieren"},
                     {"EditReloadBestand", "Lagerbestände erneut abrufen und abgleichen"},
                     {"EditListe", "Listeneinstellung"},
                     {"EditRefresh", "Aktualisieren"}}}},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}},
         .bands = {{"mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {"FileOpen", "FileFinish", "EditEKCheck", "EditSetGezaehlt", "FilePageSetup", "FilePrint", "MDEDownload",
                     "EditRefresh"}},
                   {"popFile", "Datei", Band::Popup,
                    {"FileOpen", "MDEDownload", "FileFinish", "FilePageSetup", "FilePrint", "FileExit"}},
                   {"popEdit", "Bearbeiten", Band::Popup,
                    {"EditEKCheck", "EditResetInventur", "EditSetGezaehlt", "EditReloadBestand", "EditListe",
                     "EditRefresh"}}}});
}

// ---- Load ---------------------------------------------------------------------------------

void frmInventur::Form_Load()
{
    // Each step catches its own platform::Error, so a failed one does not keep the rest from
    // running. Other exception types pass through and end the load. The order of the steps
    // matters: the recordsets come first because InitGUI reads the state and the post-processing
    // rows from them.
    const auto step = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const platform::Error &) {
            // Opening goes on with the next step.
        }
    };
    step([this] { m_mainSplitter->setAutoSize(1); });
    // This single row decides the state of the whole window: IsFinished and IsBeingFinished read
    // it and not the database. Code that writes to tbInventur must call Requery on it before
    // asking for the state again.
    step([this] {
        m_rsInventur = std::make_shared<ado::Recordset>();
        m_rsInventur->setCursorLocation(ado::adUseClient);
        m_rsInventur->Open(QStringLiteral("SELECT * FROM tbInventur WHERE InventurID=?;"), gInventurConnection,
                           ado::adOpenDynamic, ado::adLockOptimistic, {qint64(gInventur.InventurID)});
    });
    // These are the readings no article matched. CheckForArtikelEdit requeries the same recordset
    // to decide whether the post-processing panes are shown, and FinishInventur does so to refuse
    // a finish while rows remain.
    step([this] {
        m_rsReadData = std::make_shared<ado::Recordset>();
        m_rsReadData->setCursorLocation(ado::adUseClient);
        m_rsReadData->Open(QStringLiteral("SELECT * FROM tbReadData WHERE InventurID=?;"), gInventurConnection,
                           ado::adOpenDynamic, ado::adLockOptimistic, {qint64(gInventur.InventurID)});
        m_sevArtikelEdit->setDataSource(m_rsReadData);
        // An align of -1 leaves the column's alignment as it is: EAN keeps its own, while Anzahl
        // is set to 1 and the date and time columns to 2. The width of 1000 for EAN is just a
        // start value, since FillWidth is called on that column below.
        const struct
        {
            const char *key;
            const char *caption;
            int width;
            int align;
        } columns[] = {{"EAN", "EAN", 1000, -1}, {"Anzahl", "Anz.", 800, 1}, {"Datum", "Datum", 1000, 2},
                       {"Zeit", "Zeit", 900, 2}};
        for (const char *hidden : {"ID", "InventurID"})
            PassOver([&] { m_sevArtikelEdit->Column(QLatin1String(hidden))->setVisible(false); });
        for (const auto &c : columns) {
            PassOver([&] {
                ui::GridColumn *column = m_sevArtikelEdit->Column(QLatin1String(c.key));
                column->setCaption(QString::fromLatin1(c.caption));
                column->setWidth(c.width);
                if (c.align >= 0)
                    column->setAlignment(c.align);
            });
        }
        m_sevArtikelEdit->Refresh();
        PassOver([&] { m_sevArtikelEdit->Column(QStringLiteral("EAN"))->FillWidth(); });
        if (m_sevArtikelEdit->rowCount() > 0)
            m_sevArtikelEdit->setRow(1);
    });
    // Must run before the LoadSQLFieldList step, which works through m_artikelListe.
    step([this] {
        ListenGrid::Setup setup;
        setup.catalogue = QStringLiteral("tbFieldsInventur");
        setup.connection = gInventurConnection;
        setup.table = QStringLiteral("tbArtikel");
        setup.columnsProcedure = QStringLiteral("frmInventur.LoadSQLFieldList");
        setup.listSettingsProcedure = QStringLiteral("frmInventur.mainToolBar_Click - EditListe");
        setup.keepsSort = true;
        // Capturing this is sound because the window owns the ListenGrid that holds the callback.
        setup.reload = [this] { LoadArtikelDaten(); };
        m_artikelListe = std::make_unique<ListenGrid>(m_sevArtikel, setup);
    });
    step([this] { InitGUI(); });
    step([this] { LoadSQLFieldList(); });
    step([this] { LoadWarenGruppen(); });
    // Asked after all the steps, so that the row has been read and the window is already laid out
    // for the interrupted state when the notice appears.
    if (IsBeingFinished()) {
        ui::MsgBox(QStringLiteral("Die Fertigstellung dieser Inventur wurde unterbrochen.") + CrLf + CrLf
                       + QStringLiteral("Bereits abgeglichene Artikel bleiben abgeglichen. Klicken Sie auf 'Inventur "
                                        "fertigstellen', um die übrigen Artikel abzugleichen."),
                   ui::vbInformation, QStringLiteral("Inventur"));
    }
}

// Answers from the row as it was last read. Without an open recordset or without a row the answer
// is false, so it can be called at any point of the load.
bool frmInventur::IsFinished() const
{
    return m_rsInventur && m_rsInventur->State() == ado::adStateOpen && !m_rsInventur->Eof()
           && m_rsInventur->Fields(QStringLiteral("IsFinish")).Value().toBool();
}

// The finish has begun when an option is stored, and it has not ended while IsFinish is unset. The
// test is for null and not for 0, because 0 is a real choice (KeineAktion). AbgleichOption=0 with
// IsFinish=0 is therefore an interrupted finish, AbgleichOption=NULL an open stock-taking.
bool frmInventur::IsBeingFinished() const
{
    return m_rsInventur && m_rsInventur->State() == ado::adStateOpen && !m_rsInventur->Eof() && !IsFinished()
           && !m_rsInventur->Fields(QStringLiteral("AbgleichOption")).Value().isNull();
}

// Returns true when the command was refused and the user has been told, so callers go on when it
// returns false. It covers the interrupted state alone: for a finished stock-taking it returns
// false, which is why the MDE download asks IsFinished first.
bool frmInventur::refuseWhileBeingFinished()
{
    if (!IsBeingFinished())
        return false;
    ui::MsgBox(BeingFinishedRefusal, ui::vbInformation, Systemmeldung);
    return true;
}

// Runs on load, after a reset and after a finish, so everything in it must bear being repeated.
// Colours are skipped when no colour scheme is set, while the texts and the state are set in
// either case.
void frmInventur::InitGUI()
{
    // The local shared_ptr keeps the colour object alive until the block ends, even if the global
    // is replaced meanwhile.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        for (QLabel *label : m_lblInfo)
            PassOver([&] { ui::SetForeColor(label, color->ForeColor()); });
        PassOver([&] { m_mainToolBar->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_mainToolBar->setForeColor(color->ButtonForeColor()); });
        for (ui::TabStrip *strip : {m_sevRegisterEingabe, m_sevRegisterWarenGruppe, m_sevRegisterEdit}) {
            PassOver([&] { strip->setBackColor(color->PanelBackColor()); });
            PassOver([&] { strip->setBackColor2(color->BackColor()); });
            PassOver([&] { strip->setForeColor(color->ButtonForeColor()); });
        }
        for (QLabel *label : {m_lblEditInfo, m_lblEinheit})
            PassOver([&] { ui::SetForeColor(label, color->ButtonForeColor()); });
        for (ui::Button *button : {m_cmdBuchen, m_cmdCheckArtikelStamm, m_cmdDelete, m_cmdAddNew})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_mainSplitter->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_panelInput->setBackColor(color->TitleBackColor()); });
        for (ui::DataGrid *grid : {m_sevArtikel, m_sevArtikelEdit})
            PassOver([&] { color->SetSevDataGridColor(grid); });
        for (ui::CaptionEdit *edit : {m_sevEAN, m_sevBezeichnung, m_sevAnzahl})
            PassOver([&] { color->SetSevEingabeColor(edit, 3, true); });
    }
    m_lblEditInfo->setText(
        QStringLiteral("Die in dieser Liste angezeiten Artikel wurden nicht im Artikelbestand gefunden.") + CrLf + CrLf
        + QStringLiteral("Klicken Sie auf Artikel hinzufügen, um diesen jetzt neu anzulegen. Alternativ können Sie "
                         "diesen Artikel aus der Nachbearbeitungsliste löschen.")
        + CrLf + CrLf
        + QStringLiteral("INFO: Sie können Ihre Inventur nur abschließen, wenn keine Artikel in der "
                         "Nachbearbeitungsliste vorhanden sind!"));
    PassOver([&] { showState(); });
    ui::DoEvents();
}

// Lays the window out for one of three states: finished, being finished or open. The two flags
// cannot both be true, because IsBeingFinished excludes a finished stock-taking. Counting is
// possible in the open state alone, and it is also the one in which the post-processing panes are
// looked after.
void frmInventur::showState()
{
    const bool finished = IsFinished();
    const bool beingFinished = IsBeingFinished();
    const bool open = !finished && !beingFinished;
    for (ui::CaptionEdit *edit : {m_sevEAN, m_sevBezeichnung, m_sevAnzahl})
        edit->setEnabled(open);
    m_sevRegisterEingabe->setVisible(open);
    m_cmdBuchen->setVisible(open);
    if (finished) {
        m_lblInfo[0]->setText(
            QStringLiteral("Diese Inventur wurde bereits fertiggestellt. Sie können keine Änderungen mehr vornehmen."));
        m_lblInfo[1]->setText(QStringLiteral("Sie können jedoch Ihren Inventurbericht beliebig oft ausgedrucken."));
    } else if (beingFinished) {
        m_lblInfo[0]->setText(QStringLiteral("Die Fertigstellung dieser Inventur wurde unterbrochen."));
        m_lblInfo[1]->setText(QStringLiteral("Bereits abgeglichene Artikel bleiben abgeglichen. Klicken Sie auf "
                                             "'Inventur fertigstellen', um die übrigen Artikel abzugleichen."));
    } else {
        m_lblInfo[0]->setText(QStringLiteral("Scannen Sie den Artikel oder geben Sie dessen Artikel-Nr. ein und "
                                             "drücken Sie die Enter Taste."));
        m_lblInfo[1]->setText(QStringLiteral("Es werden die nötigen Artikeldaten geladen. Geben Sie anschließend die "
                                             "gezählte Menge ein und bestätigen Sie mit der ENTER Taste..."));
        CheckForArtikelEdit();
    }
}

// Brings the panes in line with the rows in tbReadData. Rows without panes add them, panes without
// rows remove them, and if both or neither are there the layout stays. Calling it again without a
// change in the data is therefore harmless. Errors are reported here and do not reach the caller.
void frmInventur::CheckForArtikelEdit()
{
    try {
        const bool shown = m_mainSplitter->HasPane(QStringLiteral("EditArtikel"));
        m_rsReadData->Requery();
        // Eof and Bof are both true just for an empty recordset. Eof alone could also mean that
        // the cursor has moved past the last row.
        const bool rows = !(m_rsReadData->Eof() && m_rsReadData->Bof());
        if (!rows && shown) {
            // Removed in the reverse order of adding, since EditDescription was placed with
            // reference to EditArtikel.
            for (const char *pane : {"EditDescription", "EditArtikel"}) {
                if (QWidget *control = m_mainSplitter->RemovePane(QLatin1String(pane))) {
                    control->hide();
                    // The window takes the control back, so it outlives its pane and the same
                    // object can be added again when new readings arrive.
                    control->setParent(this);
                }
            }
        } else if (rows && !shown) {
            m_mainSplitter->AddPane(QStringLiteral("EditArtikel"), QStringLiteral("Artikel"), m_sevArtikelEdit, 5000);
            // Needed because the control was hidden explicitly, in buildControls or when its pane
            // was removed. Qt does not show such a widget along with its parent.
            m_sevArtikelEdit->show();
            m_mainSplitter->AddPane(QStringLiteral("EditDescription"), QStringLiteral("EditArtikel"), m_sevRegisterEdit,
                                    3000);
            m_sevRegisterEdit->show();
        }
        ui::DoEvents();
        m_mainSplitter->Refresh();
        m_sevArtikel->Refresh();
        m_sevArtikelEdit->Refresh();
        if (m_sevArtikelEdit->rowCount() > 0)
            m_sevArtikelEdit->setRow(1);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.CheckForArtikelEdit"));
    }
}

// The EAN column is fitted to the grid, so it has to be fitted again whenever a pane changes its
// size.
void frmInventur::mainSplitter_Resize()
{
    PassOver([&] {
        m_sevArtikel->Refresh();
        m_sevArtikelEdit->Refresh();
        m_sevArtikelEdit->Column(QStringLiteral("EAN"))->FillWidth();
    });
}

void frmInventur::LoadSQLFieldList()
{
    m_artikelListe->LoadSQLFieldList();
}

// ---- Toolbar ------------------------------------------------------------------------------

void frmInventur::mainToolBar_Click(ui::CommandTool *tool)
{
    if (!tool)
        return;
    // Taken as a copy before the command runs, because the catch block needs the name even after a
    // command that unloads the window.
    const QString name = tool->name();
    try {
        // Comes before the first right check of each command. If it throws, no command is carried
        // out.
        SetRechteTempUser();
        if (name == QLatin1String("FileOpen")) {
            if (guarded(&m_main))
                OpenArtikel();
        } else if (name == QLatin1String("FileFinish")) {
            if (guarded(&m_main))
                FinishInventur();
        } else if (name == QLatin1String("MDEDownload")) {
            if (IsFinished()) {
                ui::MsgBox(QStringLiteral("Diese Inventur wrude bereits fertiggestellt. Es sind keine Änderungen mehr "
                                          "möglich."),
                           ui::vbInformation, Systemmeldung);
            } else if (!refuseWhileBeingFinished()) {
                MDEDownload();
                ui::DoEvents();
            }
        } else if (name == QLatin1String("EditEKCheck")) {
            if (!refuseWhileBeingFinished())
                CheckEKPreise();
        } else if (name == QLatin1String("EditSetGezaehlt")) {
            if (!refuseWhileBeingFinished() && guarded(&m_main))
                SetGezaehlt();
        } else if (name == QLatin1String("EditReloadBestand")) {
            // The conditions are tested from left to right: state, confirmation, right. A
            // stock-taking being finished gets its refusal without the question, and a No ends the
            // command before the right is checked.
            if (!refuseWhileBeingFinished()
                && ui::MsgBox(QStringLiteral("Möchten Sie die aktuellen Lagerbestände wirklich in die Inventur übernehmen?")
                                  + CrLf + CrLf
                                  + QStringLiteral("Dieser Vorgang kann je nach Datenmenge einige Zeit in Anspruch nehmen."),
                              ui::vbQuestion | ui::vbYesNo, QStringLiteral("Inventur"))
                       == ui::vbYes
                && guarded(&m_main)) {
                // The object lives until the end of this branch, so the wait cursor covers both
                // the stock update and the reload and also goes away if one of them throws.
                const ui::Hourglass hourglass;
                RefreshSollBestandFromArtikel();
                LoadArtikelDaten();
            }
        } else if (name == QLatin1String("FilePrint")) {
            PrintResult();
        } else if (name == QLatin1String("FilePageSetup")) {
            if (guarded(&m_main))
                PageSetup();
        } else if (name == QLatin1String("FileExit")) {
            // Closes the recordsets while the window is certainly still there. The later calls
            // from closeEvent and the destructor then return at once. No member may be used after
            // UnloadForm.
            Form_QueryUnload();
            frmMDIMain::UnloadForm(this);
        } else if (name == QLatin1String("EditResetInventur")) {
            // Neither the state nor the right is checked here, as ResetInventur does both itself.
            ResetInventur();
        } else if (name == QLatin1String("EditListe")) {
            m_artikelListe->EditListe(&m_main, Rechte::InventurSecurity, QStringLiteral("Inventur Sicherheitsfunktion..."));
        } else if (name == QLatin1String("EditRefresh")) {
            LoadWarenGruppen();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.mainToolBar_Click - ") + name);
    }
}

// Reopens a finished stock-taking. An interrupted one is turned away as well, because IsFinished
// is false for it; it has to be resumed instead. Only the stock-taking database is written, so the
// article master keeps the values the finish gave it. Errors go up to the toolbar handler, which
// shows them.
void frmInventur::ResetInventur()
{
    if (!IsFinished()) {
        ui::MsgBox(QStringLiteral("Diese Inventur wurde noch nicht abgeschlossen und kann daher nicht Zurück gesetzt "
                                  "werden."),
                   ui::vbInformation, Systemmeldung);
        return;
    }
    if (!guarded(&m_main))
        return;
    // No is the default button, so pressing Enter by reflex changes nothing.
    if (ui::MsgBox(QStringLiteral("Möchten Sie diese Inventur wirklich zurücksetzen?") + CrLf + CrLf
                       + QStringLiteral("ACHTUNG: Bei erneuten Fertigstellen werden die Lagerbestände neu geschrieben!"),
                   ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Inventur zurücksetzen"))
        != ui::vbYes)
        return;
    // Open again with its finish forgotten: the option and the applied marks go together.
    {
        ado::Connection &connection = *gInventurConnection;
        connection.BeginTrans();
        try {
            // Clearing IsFinish alone would not reopen it. With AbgleichOption still at 2, for
            // example, IsBeingFinished would become true, the entry fields would stay locked, and
            // the next run would take the stored 2 over a new choice.
            connection.Execute(QStringLiteral("UPDATE tbInventur SET IsFinish=0, AbgleichOption=NULL WHERE InventurID=?;"),
                               {qint64(gInventur.InventurID)});
            // Rows that kept their mark would count as applied, and the next finish would leave
            // them out.
            connection.Execute(QStringLiteral("UPDATE tbArtikel SET IsAbgeglichen=0 WHERE InventurID=?;"),
                               {qint64(gInventur.InventurID)});
            connection.CommitTrans();
        } catch (...) {
            connection.RollbackTrans();
            throw;
        }
    }
    // Without this the recordset still holds IsFinish as set, and InitGUI would draw the finished
    // state again.
    m_rsInventur->Requery();
    ui::DoEvents();
    InitGUI();
    ui::DoEvents();
    m_sevEAN->setFocus();
}

// A new finish has to pass two tests: an empty post-processing list, and a confirmation if
// articles are uncounted. Resuming skips both, since they were passed when the finish began. The
// check for missing packing quantities applies to both cases, as it looks at the rows not yet
// applied.
void frmInventur::FinishInventur()
{
    try {
        if (IsFinished()) {
            ui::MsgBox(QStringLiteral("Diese Inventur wurde bereits fertig gestellt."), ui::vbInformation,
                       QStringLiteral("Aktion nicht möglich..."));
            return;
        }
        const qint64 id = gInventur.InventurID;
        if (!IsBeingFinished()) {
            // Read again, so that the decision rests on the current rows and not on those from the
            // last time the panes were updated.
            m_rsReadData->Requery();
            if (!(m_rsReadData->Eof() && m_rsReadData->Bof())) {
                ui::MsgBox(QStringLiteral("Sie können diese Inventur nicht abschließen, da noch nicht erfasste Artikel "
                                          "in der Nachbearbeitung sind."),
                           ui::vbInformation, Systemmeldung);
                return;
            }
            // Gives 0 when the query returns no recordset or no row, so callers need no check of
            // their own.
            const auto count = [&](const QString &sql) {
                const auto rows = gInventurConnection->Execute(sql, {id});
                return rows && !rows->Eof() ? rows->Fields(0).Value().toLongLong() : 0;
            };
            const qint64 gezaehlt = count(
                QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbArtikel WHERE InventurID=? AND IsGezaehlt<>0;"));
            const qint64 alle = count(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbArtikel WHERE InventurID=?;"));
            // With 120 of 150 articles counted the user is asked; with 150 of 150 the finish goes
            // straight on to the next check. A stock-taking without any articles gives 0 < 0 and
            // is not asked about either.
            if (gezaehlt < alle
                && ui::MsgBox(QStringLiteral("Es wurden noch nicht alle Artikel gezählt.") + CrLf + CrLf
                                  + QStringLiteral("Gesamte Artikel \t%1").arg(alle) + CrLf
                                  + QStringLiteral("Gezälte Artikel \t%1").arg(gezaehlt) + CrLf + CrLf
                                  + QStringLiteral("ACHTUNG: Eine spätere Änderung an der Inventur ist nicht mehr "
                                                   "möglich.")
                                  + CrLf + QStringLiteral("Möchten Sie Ihre Inventur wirklich fertigstellen?"),
                              ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, Systemmeldung)
                       != ui::vbYes)
                return;
        }
        // Counts that cannot be divided refuse the finish before anything is written.
        if (const QStringList missing = InventurAbgleich::MissingVEMenge(gInventur.InventurID); !missing.isEmpty()) {
            ui::MsgBox(InventurAbgleich::MissingVEMengeMessage(missing), ui::vbInformation, Systemmeldung);
            return;
        }
        // Reset before the dialog, since a true from an earlier finish in the same session would
        // otherwise pass for success even if this dialog was cancelled.
        gInventur.bFinishOK = false;
        const bool done = ShowInventurFinish();
        ui::DoEvents();
        if (!done || !gInventur.bFinishOK)
            return;
        // The finish wrote to tbInventur outside this recordset. InitGUI below would still find
        // the old state without a new read.
        m_rsInventur->Requery();
        ui::MsgBox(QStringLiteral("Ihre Artikeldaten wurden ordnungsgemäß mit den Inventurdaten abgeglichen."),
                   ui::vbInformation, Systemmeldung);
        InitGUI();
        for (QWidget *control : std::initializer_list<QWidget *>{m_sevEAN, m_sevBezeichnung, m_sevAnzahl, m_cmdBuchen})
            control->hide();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.FinishInventur"));
    }
}

// Returns once the modal dialog is closed. The true says just that the dialog was run; whether the
// finish succeeded is in gInventur.bFinishOK.
bool frmInventur::ShowInventurFinish()
{
    frmInventurFinish dialog(&m_main);
    dialog.exec();
    return true;
}

// As with the finish dialog, the result is not in the return value but in gInventurArtikel.bOK.
// The dialog also gets a reference to this window and ends before the function returns.
bool frmInventur::ShowInventurArtikel()
{
    frmInventurArtikel dialog(*this, &m_main);
    dialog.exec();
    return true;
}

// Opens the current article for editing. A missing selection is raised as an error and not shown
// here, so the caller has to catch it, as the toolbar handler does.
void frmInventur::OpenArtikel()
{
    if (refuseWhileBeingFinished())
        return;
    // The order of the tests matters: the pointer before its use, and the state before Eof and
    // Bof, which ADO does not answer for a closed recordset.
    if (!m_rsInventurArtikel || m_rsInventurArtikel->State() != ado::adStateOpen || m_rsInventurArtikel->Eof()
        || m_rsInventurArtikel->Bof())
        throw platform::Error(3021, QStringLiteral("frmInventur"), QStringLiteral("Es ist kein Artikel ausgewählt."));
    // The record is global and still holds the values of its last use, so the fields are set anew
    // before each dialog.
    gInventurArtikel.bNew = false;
    gInventurArtikel.bOK = false;
    gInventurArtikel.ReadDataID = 0;
    // Hands the dialog the count already stored for the article as its starting quantity.
    gInventurArtikel.Anzahl =
        mdlDezuzorurodu50::GetFieldValue(m_rsInventurArtikel->Fields(QStringLiteral("IstBestand"))).toDouble();
    // The grid is refreshed just when the dialog reports OK. After a cancel bOK is still false
    // from above, and nothing is redrawn.
    if (ShowInventurArtikel() && gInventurArtikel.bOK)
        m_sevArtikel->Refresh();
}

// ---- Close --------------------------------------------------------------------------------

void frmInventur::Form_QueryUnload()
{
    // Up to three callers come here for one window: the exit command, the close event and the
    // destructor. Qt deletes a closed window later, from the event loop, when another stock-taking
    // may already be open. Without the flag the late destructor would set that one's number to 0.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The 0 tells Open that no window is left, so the next call goes straight to the wizard.
    gInventur.InventurID = 0;
    // The list holds addresses to avoid copying the shared pointers. Recordsets that were never
    // created or are already closed are passed over. The pointers are not reset, so a later user
    // must test State and not just for null.
    for (const auto *rs : {&m_rsInventur, &m_rsInventurArtikel, &m_rsReadData, &m_rsCheck}) {
        PassOver([&] {
            if (*rs && (*rs)->State() == ado::adStateOpen)
                (*rs)->Close();
        });
    }
}

// Closes without a question, even during an interrupted finish: the begun finish is recorded in
// the database, and Form_Load announces it the next time this stock-taking is opened.
void frmInventur::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}
