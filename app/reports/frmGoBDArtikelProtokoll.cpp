// The read-only audit view of article protocols: the product-group tree, the article list of
// the selected group and the price and stock protocol of the current article in a period.
#include "frmGoBDArtikelProtokoll.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "common/WarenGruppenBaum.h"
#include "reports/KassenListenLeiste.h"
#include "shell/ModuleWindow.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ImageList.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TabStrip.h>
#include <TreeView.h>

#include <QDate>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>
#include <span>

using mdlDezuzorurodu50::Internal::PassOver;
namespace ui = platform::ui;

namespace {

// The form of both period texts, for reading and writing alike. In Qt the capital MM is the month;
// a small mm would be read as minutes.
const QString DateForm = QStringLiteral("dd.MM.yyyy");

// The names are the keys that mainToolBar_Click compares, so renaming one here means renaming it
// there.
const platform::ui::CommandToolRow Tools[] = {
    {"mnuFile", "&Datei", "", ""},
    {"FileZeitraum", "Buchungszeitraum wählen", "Buchungszeitraum wählen", ""},
    {"FileSearch", "Nach EAN suchen...", "Suchen", "Sucht einen angegebenen Text im aktiven \nDokument"},
    {"FileRefresh", "Buchungsliste aktualisieren", "Buchungsliste aktualisieren", ""},
    {"FileExit", "Beenden", "", ""},
};

// The bands refer to tools by name. The four Database names have no row in Tools and no branch of
// their own in mainToolBar_Click; they reach MoveRecord through its last branch.
const platform::ui::CommandBandRow Bands[] = {
    {"mnuDefault", "Standard", 0, {"mnuFile"}},
    {"tbDefault", "Standard", 1,
     {"FileZeitraum", "FileSearch", "DatabaseFirst", "DatabasePrevious", "DatabaseNext", "DatabaseLast", "FileRefresh"}},
    {"popFile", "Datei", 2, {"FileZeitraum", "FileSearch", "FileRefresh", "FileExit"}},
};

// How one column of a bound grid is shown. The entries are found by name, so their order in a
// table does not move any column.
struct ColumnLook
{
    const char *key;
    const char *caption; // nullptr: its name
    int width;           // 0: hidden
};

// The keys are the names the SELECT in LoadArtikelDaten gives out, hence Artikelname and Bestand
// instead of Bezeichnung and IstBestand. Einheit is hidden but must stay in the query, because
// showMenge reads it for the stock's text.
const ColumnLook ArtikelLook[] = {
    {"EAN", nullptr, 1500},      {"PLU", nullptr, 1200},      {"WarenGruppe", nullptr, 0}, {"Artikelname", nullptr, 2100},
    {"Zusatz1", nullptr, 1200},  {"Zusatz2", nullptr, 1200},  {"Zusatz3", nullptr, 1200},  {"SteuerSatz", nullptr, 0},
    {"EKPreis", nullptr, 1200},  {"VKPreis1", nullptr, 1200}, {"VKPreis2", nullptr, 1200}, {"VKPreis3", nullptr, 1200},
    {"Einheit", nullptr, 0},     {"Bestand", nullptr, 1200},
};

// Each price stands as a pair, old before new. EAN is hidden because the query filters on it, so
// it is the same in all rows.
const ColumnLook PreisLook[] = {
    {"ID", nullptr, 0},
    {"Datum", nullptr, 1800},
    {"Station", nullptr, 1500},
    {"Modul", nullptr, 2100},
    {"PersonalNr", nullptr, 0},
    {"Mitarbeiter", nullptr, 1800},
    {"EAN", nullptr, 0},
    {"EKPreis_Old", "Alter EK Preis", 1200},
    {"EKPreis", "Neuer EK Preis", 1200},
    {"VKPreis1_Old", "Alter VK Preis 1", 1500},
    {"VKPreis1", "Neuer VK Preis 1", 1500},
    {"VKPreis2_Old", "Alter VK Preis 2", 1500},
    {"VKPreis2", "Neuer VK Preis 2", 1500},
    {"VKPreis3_Old", "Alter VK Preis 3", 1500},
    {"VKPreis3", "Neuer VK Preis 3", 1500},
};

// Einheit is hidden here too, and again needed by showMenge for the three quantities.
const ColumnLook LagerLook[] = {
    {"ID", nullptr, 0},           {"Datum", nullptr, 1800},      {"Station", nullptr, 1800},
    {"Modul", nullptr, 2100},     {"PersonalNr", nullptr, 0},    {"Mitarbeiter", nullptr, 1800},
    {"EAN", nullptr, 0},          {"Vorgang", nullptr, 2100},    {"Menge", "Gebuchte Menge", 1500},
    {"Einheit", nullptr, 0},      {"OldBestand", "Alter Bestand", 1500}, {"NewBestand", "Neuer Bestand", 1500},
};

// The price columns of the protocol that are shown as currency. The names hold for net and gross
// alike, since brutto keeps the column's name as the alias.
const char *const PreisFields[] = {"EKPreis_Old", "EKPreis", "VKPreis1_Old", "VKPreis1",
                                   "VKPreis2_Old", "VKPreis2", "VKPreis3_Old", "VKPreis3"};

// A net price as the gross one: times (rate / 100 + 1).
QString brutto(const char *column)
{
    // One argument fills all three places. The alias keeps the column's own name, so looks and
    // formatting find it as before. Dividing by 100.0 and not by 100 keeps the fraction even if
    // the rate is a whole number: a price of 10 at rate 19 gives 10 * 1.19 = 11.9.
    return QStringLiteral("%1 * (SteuerSatz / 100.0 + 1) AS %1").arg(QString::fromLatin1(column));
}

// Must run after setDataSource, as the columns it looks up are those of the bound query.
void look(ui::DataGrid *grid, std::span<const ColumnLook> looks)
{
    for (const ColumnLook &l : looks) {
        ui::GridColumn *column = grid->Column(QString::fromLatin1(l.key));
        // A hidden column is done at this point: its caption would not be seen.
        if (l.width == 0) {
            column->setVisible(false);
            continue;
        }
        column->setWidth(l.width);
        if (l.caption)
            column->setCaption(QString::fromUtf8(l.caption));
    }
}

// "0.00", a blank and the row's unit.
void showMenge(ui::LoadedRow &row, const char *column)
{
    PassOver([&] {
        const QString key = QString::fromLatin1(column);
        const ado::Variant value = row.Value(key);
        // A missing quantity keeps its cell as it is and gets no unit; a stored 0 is a value and
        // is formatted.
        if (value.isNull() || value.isEmpty())
            return;
        row.SetText(key, GermanFormat::Format(value.toDouble(), u"0.00") + QLatin1Char(' ')
                             + mdlDezuzorurodu50::TextOf(row.Value(QStringLiteral("Einheit"))));
    });
}

void showCurrency(ui::LoadedRow &row, const char *column)
{
    PassOver([&] {
        const QString key = QString::fromLatin1(column);
        const ado::Variant value = row.Value(key);
        if (!value.isNull() && !value.isEmpty())
            row.SetText(key, GermanFormat::Format(value.toDouble(), QStringLiteral("Currency")));
    });
}

} // namespace

frmGoBDArtikelProtokoll::frmGoBDArtikelProtokoll(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main,
                  {QStringLiteral("frmGoBDArtikelProtokoll"), QStringLiteral("GoBD Artikelprotokoll"), Qt::Vertical,
                   Activation::Form},
                  parent)
{
    // Only the controls are made here; period, recordsets and data follow in Form_Load.
    buildControls();
}

frmGoBDArtikelProtokoll::~frmGoBDArtikelProtokoll() = default;

frmGoBDArtikelProtokoll *frmGoBDArtikelProtokoll::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmGoBDArtikelProtokoll>(main);
}

void frmGoBDArtikelProtokoll::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmGoBDArtikelProtokoll>(main);
}

void frmGoBDArtikelProtokoll::buildControls()
{
    m_imgSmall = new ui::ImageList(this);
    m_imgSmall->Add(QStringLiteral("CloseFolder"), ui::ThemeIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon));
    m_imgSmall->Add(QStringLiteral("OpenFolder"), ui::ThemeIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon));

    // Above: the groups beside the articles; below: the two protocols on their tabs.
    auto *top = new ui::Splitter(Qt::Horizontal, m_mainSplitter);
    m_tvwGruppe = new ui::TreeView(top);
    m_tvwGruppe->setObjectName(QStringLiteral("tvwGruppe"));
    m_tvwGruppe->setImageList(m_imgSmall);
    top->AddPane(QStringLiteral("Gruppe"), QString(), m_tvwGruppe);
    m_sevArtikel = KassenListenLeiste::AddGrid(top, "sevArtikel", "Artikel", QStringLiteral("Artikelliste"), false);
    m_mainSplitter->AddPane(QStringLiteral("Oben"), QString(), top);

    m_sspDetail = new QWidget(m_mainSplitter);
    m_sspDetail->setObjectName(QStringLiteral("sspDetail"));
    auto *detail = new QVBoxLayout(m_sspDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    m_sevRegister = new ui::TabStrip(m_sspDetail);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    detail->addWidget(m_sevRegister);
    // Each tuple carries the address of the member pointer, so the assignment through grid below
    // sets the member itself. This has to happen before the connections further down, which use
    // both pointers.
    for (auto [grid, name, key, tab, caption] :
         {std::tuple{&m_sevPreisProtokoll, "sevPreisProtokoll", "Preis", "Preisprotokoll...", "Preisprotokoll"},
          std::tuple{&m_sevLagerProtokoll, "sevLagerProtokoll", "Lager", "Lagerprotokoll...", "Lagerprotokoll"}}) {
        QWidget *page = m_sevRegister->AddTab(QString::fromLatin1(key), QString::fromLatin1(tab))->page();
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // The grid's settings are those of the lists; it lives on its tab page.
        auto *holder = new ui::Splitter(Qt::Vertical, page);
        *grid = KassenListenLeiste::AddGrid(holder, name, key, QString::fromLatin1(caption), false);
        pageLayout->addWidget(holder);
    }
    m_mainSplitter->AddPane(QStringLiteral("Detail"), QString(), m_sspDetail);

    KassenListenLeiste::BuildBands(m_mainToolBar, Tools, Bands);
    connect(m_mainToolBar, &ui::CommandBar::ToolClick, this, &frmGoBDArtikelProtokoll::mainToolBar_Click);
    connect(m_tvwGruppe, &ui::TreeView::NodeClick, this, &frmGoBDArtikelProtokoll::tvwGruppe_NodeClick);
    connect(m_tvwGruppe, &ui::TreeView::Collapse, this, &frmGoBDArtikelProtokoll::tvwGruppe_Collapse);
    // The row number is dropped, because the protocols take their article from the current record
    // of RS_ArtikelListe and not from a grid row.
    connect(m_sevArtikel, &ui::DataGrid::RowChange, this, [this](int) { sevArtikel_RowChange(); });
    connect(m_sevArtikel, &ui::DataGrid::RowLoaded, this, &frmGoBDArtikelProtokoll::sevArtikel_RowLoaded);
    connect(m_sevLagerProtokoll, &ui::DataGrid::RowLoaded, this, &frmGoBDArtikelProtokoll::sevLagerProtokoll_RowLoaded);
    connect(m_sevPreisProtokoll, &ui::DataGrid::RowLoaded, this, &frmGoBDArtikelProtokoll::sevPreisProtokoll_RowLoaded);
}

void frmGoBDArtikelProtokoll::mainSplitter_Resize()
{
    RefreshGrids({m_sevArtikel, m_sevPreisProtokoll, m_sevLagerProtokoll});
}

// The order matters: LoadWarenGruppen loads the articles at once, which uses RS_ArtikelListe
// without a null test, and the protocols that follow need the period and their own recordsets.
void frmGoBDArtikelProtokoll::Form_Load()
{
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    InitGUI();
    KassenListenLeiste::MonatBisHeute(m_szDatumVon, m_szDatumBis);
    // From here on m_szDatumBis is the first day no longer listed: a last day of 31.01. is kept as
    // 01.02. LoadProtokoll compares with "less than", and ViewZeitraum converts back and forth, so
    // whoever sets this field must keep to that.
    m_szDatumBis = QDate::fromString(m_szDatumBis, DateForm).addDays(1).toString(DateForm);
    RS_ArtikelListe = std::make_shared<ado::Recordset>();
    RS_LagerProtokoll = std::make_shared<ado::Recordset>();
    RS_PreisProtokoll = std::make_shared<ado::Recordset>();
    LoadWarenGruppen(true, QString());
}

void frmGoBDArtikelProtokoll::InitGUI()
{
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevArtikel, m_sevPreisProtokoll, m_sevLagerProtokoll}});
    // The calls below read gColor directly; without it the tabs, the detail pane and the tree keep
    // the colours they have.
    if (!gColor)
        return;
    PassOver([this] { m_sevRegister->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] { m_sevRegister->setBackColor2(gColor->PanelBackColor()); });
    PassOver([this] { m_sevRegister->setForeColor(gColor->ButtonForeColor()); });
    PassOver([this] { ui::SetBackColor(m_sspDetail, gColor->BackColor()); });
    PassOver([this] { mdlDezuzorurodu50::SetTreeViewBackColor(m_tvwGruppe, gColor->PanelBackColor(), true); });
}

void frmGoBDArtikelProtokoll::Form_Activate()
{
    // Requery runs the same statement with the same parameters again, so group, article and period
    // stay while rows written meanwhile appear. A recordset not yet created or still closed is
    // left out.
    for (auto [rs, grid] : {std::pair{RS_ArtikelListe, m_sevArtikel}, std::pair{RS_LagerProtokoll, m_sevLagerProtokoll},
                            std::pair{RS_PreisProtokoll, m_sevPreisProtokoll}})
        PassOver([&] {
            if (rs && rs->State() == ado::adStateOpen) {
                rs->Requery();
                grid->Refresh();
            }
        });
    // Set at each activation, whatever tab was in view before.
    PassOver([this] { m_sevRegister->setSelectedItem(2); });
}

// The tree is built at opening only; a group without a name is the one node with the empty
// label.
void frmGoBDArtikelProtokoll::LoadWarenGruppen(bool, const QString &szWarenGruppe)
{
    try {
        // Fill before Select, as only a filled tree has the node to choose.
        WarenGruppenBaum::Fill(m_tvwGruppe);
        WarenGruppenBaum::Select(m_tvwGruppe, szWarenGruppe);
        // Calls the handler directly, so the articles are loaded at opening without a click by the
        // user.
        tvwGruppe_NodeClick(m_tvwGruppe->selectedItem());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDArtikelProtokoll.LoadWarenGruppen"));
    }
}

void frmGoBDArtikelProtokoll::tvwGruppe_NodeClick(ui::TreeNode *)
{
    // The clicked node is not passed on: LoadArtikelDaten asks the tree for its selected item, so
    // a call from code and a click take the same path.
    LoadArtikelDaten();
}

// Keeps the root open: whichever node was collapsed, the root is expanded again, while other nodes
// stay as the user left them.
void frmGoBDArtikelProtokoll::tvwGruppe_Collapse(ui::TreeNode *)
{
    PassOver([this] {
        for (ui::TreeNode *node : m_tvwGruppe->nodes()) {
            if (node->key() == WarenGruppenBaum::Root)
                node->setExpanded(true);
        }
    });
}

void frmGoBDArtikelProtokoll::LoadArtikelDaten()
{
    // Held in an optional so that the error branch can end it before its message; on the other
    // ways out the destructor does it.
    std::optional<ui::Hourglass> wait(std::in_place);
    try {
        // Closed before the node is looked at, so without a selection no article is current and
        // LoadProtokoll finds nothing to read.
        if (RS_ArtikelListe->State() != ado::adStateClosed)
            RS_ArtikelListe->Close();
        ui::TreeNode *node = m_tvwGruppe->selectedItem();
        if (!node)
            return;
        m_sevArtikel->setCaption(node->text());
        m_sevArtikel->Clear(true);
        // The four prices are made gross by the database, so the grid receives finished values and
        // the row handler only has to format them.
        QString sql = QStringLiteral("SELECT EAN, PLU, WarenGruppe, Bezeichnung as Artikelname, Zusatz1, Zusatz2, Zusatz3, "
                                     "SteuerSatz, %1, %2, %3, %4, Einheit, IstBestand AS Bestand FROM tbArtikel")
                          .arg(brutto("EKPreis"), brutto("VKPreis1"), brutto("VKPreis2"), brutto("VKPreis3"));
        ado::ParameterList params;
        // The root adds no condition and therefore lists the articles of all groups.
        if (node->key() != WarenGruppenBaum::Root) {
            // Articles without a group may hold NULL or an empty text. A comparison with "=" never
            // matches NULL in SQL, so this node needs a condition of its own.
            if (node->text().isEmpty()) {
                sql += QStringLiteral(" WHERE (WarenGruppe IS NULL OR WarenGruppe='')");
            } else {
                // Bound as a parameter, so a quote in a group's name cannot break the statement.
                sql += QStringLiteral(" WHERE WarenGruppe=?");
                params.push_back(node->text());
            }
        }
        RS_ArtikelListe->setCursorLocation(ado::adUseClient);
        RS_ArtikelListe->Open(sql + QLatin1Char(';'), gConnection, ado::adOpenStatic, ado::adLockReadOnly, params);
        m_sevArtikel->setDataSource(RS_ArtikelListe);
        look(m_sevArtikel, ArtikelLook);
        m_sevArtikel->Refresh();
        m_sevArtikel->MoveFirst();
        ui::DoEvents();
        // The static client-side cursor holds the whole result, so the count is known without
        // walking through the rows.
        if (RS_ArtikelListe->RecordCount() == 0) {
            // An empty group is no error: both protocols are empty under their captions.
            LoadPreisProtokoll();
            LoadLagerProtokoll();
        }
    } catch (const platform::Error &e) {
        // The wait cursor goes first, or it would stay over the message box.
        wait.reset();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDArtikelProtokoll.LoadArtikelDaten"));
    }
}

// Both protocols are loaded, not just the one whose tab is in view, so changing the tab needs no
// query.
void frmGoBDArtikelProtokoll::sevArtikel_RowChange()
{
    LoadPreisProtokoll();
    LoadLagerProtokoll();
}

void frmGoBDArtikelProtokoll::LoadPreisProtokoll()
{
    // Only the value 1 turns the VK prices gross; any other value, or no company record at all,
    // leaves them net.
    const bool vkBrutto = gFirmenDaten
                          && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toInt() == 1;
    // The EK pair is read as stored; the setting touches the six VK columns alone.
    QStringList prices = {QStringLiteral("EKPreis_Old"), QStringLiteral("EKPreis")};
    // With the setting on, each entry becomes an expression under the column's old name; otherwise
    // it is the plain name. Either way PreisLook and PreisFields fit without a second version.
    for (const char *column : {"VKPreis1_Old", "VKPreis1", "VKPreis2_Old", "VKPreis2", "VKPreis3_Old", "VKPreis3"})
        prices << (vkBrutto ? brutto(column) : QString::fromLatin1(column));
    LoadProtokoll(RS_PreisProtokoll, m_sevPreisProtokoll, QStringLiteral("Preisprotokoll"),
                  QStringLiteral("SELECT ID, Datum, Maschine AS Station, Modul, PersonalNr, PersonalName AS Mitarbeiter, "
                                 "EAN, %1 FROM tbArtikelPreisProtokoll")
                      .arg(prices.join(QStringLiteral(", "))),
                  "LoadPreisProtokoll");
}

void frmGoBDArtikelProtokoll::LoadLagerProtokoll()
{
    // The statement stops after the table's name, because LoadProtokoll appends the WHERE and
    // ORDER BY.
    LoadProtokoll(RS_LagerProtokoll, m_sevLagerProtokoll, QStringLiteral("Lagerprotokoll"),
                  QStringLiteral("SELECT ID, Datum, Maschine AS Station, Modul, PersonalNr, PersonalName AS Mitarbeiter, "
                                 "EAN, Aktion AS Vorgang, Menge, Einheit, OldBestand, NewBestand FROM "
                                 "tbArtikelLagerProtokoll"),
                  "LoadLagerProtokoll");
}

// The common path of both protocols. The select must end after its FROM and come from a table with
// EAN, Datum and ID, as the appended conditions use them. The procedure name serves only the
// error's title.
void frmGoBDArtikelProtokoll::LoadProtokoll(const std::shared_ptr<ado::Recordset> &rs, ui::DataGrid *grid,
                                            const QString &title, const QString &select, const char *procedure)
{
    std::optional<ui::Hourglass> wait(std::in_place);
    try {
        if (rs->State() != ado::adStateClosed)
            rs->Close();
        // Set before the article is checked, so an empty protocol still tells its period.
        grid->setCaption(title + QStringLiteral(" - Zeitraum ") + m_szDatumVon + QStringLiteral(" bis ") + m_szDatumBis);
        // No painting between clearing and the finished columns, or the grid would show its raw
        // columns for a moment. Each way out has to switch it on again, the catch included.
        grid->setRedraw(false);
        grid->Clear(true);
        // True only when the article list stands on a record. Reading its EAN below with the list
        // empty or before or after its rows would raise an error; without an article the grid just
        // stays cleared.
        const bool artikel = RS_ArtikelListe && RS_ArtikelListe->State() == ado::adStateOpen && !RS_ArtikelListe->Eof()
                             && !RS_ArtikelListe->Bof();
        if (artikel) {
            rs->setCursorLocation(ado::adUseClient);
            // The three marks are filled in order: EAN, first day, day after the last. With the
            // end kept as 01.02., a booking of 31.01. at 18:30 is still below it and one of 01.02.
            // at 00:00 is not; "<=" with the last day itself would lose everything after its
            // midnight. The highest ID comes first.
            rs->Open(select + QStringLiteral(" WHERE (EAN=?) AND (Datum >= ?) AND (Datum < ?) ORDER BY ID DESC;"), gConnection,
                     ado::adOpenStatic, ado::adLockReadOnly,
                     {RS_ArtikelListe->Fields(QStringLiteral("EAN")).Value(),
                      ado::Variant(QDate::fromString(m_szDatumVon, DateForm)),
                      ado::Variant(QDate::fromString(m_szDatumBis, DateForm))});
            grid->setDataSource(rs);
            // The grid decides the look, so a third protocol would need its own case here, or it
            // would get the stock columns.
            look(grid, grid == m_sevPreisProtokoll ? std::span<const ColumnLook>(PreisLook) : std::span<const ColumnLook>(LagerLook));
        }
        grid->setRedraw(true);
        grid->Refresh();
        // Only with a data source bound in this run is there a first row to go to.
        if (artikel)
            grid->MoveFirst();
    } catch (const platform::Error &e) {
        // The error may have struck while painting was off; without this the grid would stay
        // frozen after the message.
        grid->setRedraw(true);
        wait.reset();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDArtikelProtokoll.") + QString::fromLatin1(procedure));
    }
}

// Turns raw values into display text as each row is loaded. The prices arrive gross from the
// query, so nothing is calculated here.
void frmGoBDArtikelProtokoll::sevArtikel_RowLoaded(int, ui::LoadedRow &rowObject)
{
    showMenge(rowObject, "Bestand");
    for (const char *column : {"EKPreis", "VKPreis1", "VKPreis2", "VKPreis3"})
        showCurrency(rowObject, column);
}

void frmGoBDArtikelProtokoll::sevLagerProtokoll_RowLoaded(int, ui::LoadedRow &rowObject)
{
    // The unit comes from the protocol row itself, not from the article list.
    for (const char *column : {"Menge", "OldBestand", "NewBestand"})
        showMenge(rowObject, column);
}

void frmGoBDArtikelProtokoll::sevPreisProtokoll_RowLoaded(int, ui::LoadedRow &rowObject)
{
    for (const char *column : PreisFields)
        showCurrency(rowObject, column);
}

// The period dialog starts with the last day listed; its end comes back as the day after.
void frmGoBDArtikelProtokoll::ViewZeitraum()
{
    // Works on copies, so a cancelled dialog leaves the period as it was.
    QString von = m_szDatumVon;
    // Back to the inclusive end the user knows: a kept 01.02. is offered as 31.01. Leaving out
    // either this step or the one after the dialog would shift the period by a day with each use.
    QString bis = QDate::fromString(m_szDatumBis, DateForm).addDays(-1).toString(DateForm);
    if (!KassenListenLeiste::ChooseZeitraum(&m_main, von, bis))
        return;
    m_szDatumVon = von;
    m_szDatumBis = QDate::fromString(bis, DateForm).addDays(1).toString(DateForm);
    // The article list does not depend on the period, so only the protocols are read again and the
    // current article stays.
    LoadPreisProtokoll();
    LoadLagerProtokoll();
}

void frmGoBDArtikelProtokoll::Search()
{
    const std::optional<QString> typed =
        ui::InputBox(QStringLiteral("Bitte geben Sie die gewünschte Artikelnummer / EAN ein und klicken Sie auf OK."),
                     QStringLiteral("EAN suchen"), QString());
    // Trimming serves this test alone; the search itself gets the text untouched.
    if (!typed || typed->trimmed().isEmpty())
        return;
    // The EAN as typed, blanks and quotes kept, in the listed group only.
    const int row = m_sevArtikel->FindRow(QStringLiteral("EAN"), *typed);
    // A row number above 0 is a hit; anything else leads to the message, with the current row
    // unchanged.
    if (row > 0) {
        m_sevArtikel->setRow(row);
        return;
    }
    ui::MsgBox(QStringLiteral("Es konnte kein Artikel mit dieser EAN in der ausgewählten Warengruppe gefunden werden."),
               ui::vbOKOnly | ui::vbInformation, QStringLiteral("Systemmeldung"));
}

void frmGoBDArtikelProtokoll::mainToolBar_Click(ui::CommandTool *tool)
{
    // Comes before the name is read, as that would need a tool.
    if (!tool)
        return;
    const QString name = tool->name();
    try {
        if (name == QLatin1String("FileZeitraum")) {
            ViewZeitraum();
        } else if (name == QLatin1String("FileSearch")) {
            Search();
        } else if (name == QLatin1String("FileRefresh")) {
            // Refreshing covers the protocols of the current article only; the article list is
            // read again by a click on a group or when the window is activated.
            LoadPreisProtokoll();
            LoadLagerProtokoll();
        } else if (name == QLatin1String("FileExit")) {
            // The form may be on its way out after this call, so nothing behind it in this handler
            // uses a member.
            m_main.UnloadForm(this);
        } else {
            // Takes every name not handled above, so a new tool needs its branch before this one.
            // The records moved through are those of the article list, not of a protocol.
            ListenFenster::MoveRecord(m_sevArtikel, name);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGoBDArtikelProtokoll.mainToolBar_Click"));
    }
}
