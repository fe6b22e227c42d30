// The promotions window as a whole: controls, load, tree, grid with its gross display and
// entry, and the tools.
#include "frmPreisAktion.h"

#include "PreisAktionDaten.h"
#include "PreisAktionFilter.h"
#include "frmPreisAktionArtikel.h"
#include "frmPreisAktionDetail.h"

#include "articles/frmArtikelSearch.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/PassOver_p.h"
#include "common/PrintCatalogue.h"
#include "common/ShellRoutines.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <CColor.h>
#include <CommandTable.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ImageList.h>
#include <KeyCodes.h>
#include <Pictures.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TreeView.h>
#include <Windows.h>

#include <QApplication>
#include <QStyle>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");
const QString Aktuell = QStringLiteral("AKTUELL");
const QString Abgelaufen = QStringLiteral("ABGELAUFEN");
const QString KeyAktionspreis = QStringLiteral("tbPreisAktionDetail.Aktionspreis");
const QString KeyErloes = QStringLiteral("tbPreisAktionDetail.Erloes");
const QString KeySteuerSatz = QStringLiteral("tbArtikel.SteuerSatz");
const QString CurrencyFormat = QStringLiteral("Currency");

// The join the grid reads, and the tools that need rows.
const QString Join = QStringLiteral("tbPreisAktionDetail INNER JOIN tbArtikel ON tbPreisAktionDetail.EAN = tbArtikel.EAN");
const char *const ArtikelTools[] = {"FileEditArtikel", "FileDeleteArtikel", "FileSaveAs", "FilePrint", "EditSelectAll", "EditCopy"};
const char *const AktionTools[] = {"FileEditAktion", "FileDeleteAktion", "FileNewArtikel", "FileAddWarengruppe"};

double doubleOf(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

} // namespace

frmPreisAktion::frmPreisAktion(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmPreisAktion"), QStringLiteral("Preisaktionen"), Qt::Horizontal, Activation::Form,
                         QStringLiteral("Form_Load")},
                  parent)
{
    buildControls();
}

frmPreisAktion::~frmPreisAktion() = default;

frmPreisAktion *frmPreisAktion::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmPreisAktion>(main);
}

void frmPreisAktion::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmPreisAktion>(main);
}

void frmPreisAktion::buildControls()
{
    m_imgSmall = new platform::ui::ImageList(this);
    m_imgSmall->setObjectName(QStringLiteral("imgSmall"));
    m_imgSmall->Add(QStringLiteral("CloseFolder"), platform::ui::ThemeIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon));
    m_imgSmall->Add(QStringLiteral("OpenFolder"),
                    platform::ui::ThemeIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon));
    m_tvwGruppe = new platform::ui::TreeView(m_mainSplitter);
    m_tvwGruppe->setObjectName(QStringLiteral("tvwGruppe"));
    m_tvwGruppe->setImageList(m_imgSmall);

    m_sevArtikel = AddListGrid(m_mainSplitter, QStringLiteral("sevArtikel"), QString());
    // Articles leave a promotion through the tool, never by the grid's delete key.
    m_sevArtikel->setAllowDelete(false);

    m_mainSplitter->AddPane(QStringLiteral("Preisaktionen"), QString(), m_tvwGruppe, 3000);
    m_mainSplitter->AddPane(QStringLiteral("Artikel"), QStringLiteral("Preisaktionen"), m_sevArtikel);

    buildToolBar();
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmPreisAktion::mainToolBar_Click);
    connect(m_tvwGruppe, &platform::ui::TreeView::NodeClick, this, &frmPreisAktion::tvwGruppe_NodeClick);
    connect(m_sevArtikel, &platform::ui::DataGrid::RowLoaded, this, &frmPreisAktion::sevArtikel_RowLoaded);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeUpdate, this, &frmPreisAktion::sevArtikel_BeforeUpdate);
    connect(m_sevArtikel, &platform::ui::DataGrid::KeyDown, this, &frmPreisAktion::sevArtikel_KeyDown);
    m_tvwGruppe->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvwGruppe->view(), &QWidget::customContextMenuRequested, this,
            [this] { PassOver([this] { m_mainToolBar->PopupMenu(QStringLiteral("popGruppe")); }); });
}

void frmPreisAktion::buildToolBar()
{
    using Band = platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{"Menüs", {{"mnuFile", "&Datei"}, {"mnuEdit", "&Bearbeiten"}}},
                   {"Datei",
                    {{"FileNewAktion", "Neue Preisaktion", "Neue Preisaktion erstellen"},
                     {"FileEditAktion", "Preisaktion bearbeiten", "Preisaktion bearbeiten"},
                     {"FileDeleteAktion", "Preisaktion löschen", "Preisaktion löschen"},
                     {"FileAddWarengruppe", "Warengruppe hinzufügen"},
                     {"FileNewArtikel", "Artikel hinzufügen", "Artikel hinzufügen"},
                     {"FileEditArtikel", "Aktionspreise bearbeiten", "Aktionspreise bearbeiten"},
                     {"FileDeleteArtikel", "Artikel löschen", "Artikel aus dieser Preisaktion löschen"},
                     {"FileSaveAs", "Speichern unter", "Speichern unter"},
                     {"FilePrint", "Drucken", "Drucken"},
                     {"FileExit", "Preisaktionen schließen"}}},
                   {"Bearbeiten",
                    {{"EditSelectAll", "Alles markieren", "Alles markieren"},
                     {"EditCopy", "Artikel kopieren", "Artikel in andere Preisaktion kopieren"},
                     {"EditDeleteOldAktion", "Abgelaufene Preisaktionen löschen", "Abgelaufene Preisaktionen löschen"},
                     {"EditRefreshAktion", "Preisaktionen aktualisieren", "Preisaktionen aktualisieren"},
                     {"EditRefresh", "Artikelliste aktualisieren", "Artikelliste aktualisieren"},
                     {"EditListe", "Listeneinstellungen", "Listeneinstellungen"}}},
                   {"Datenbank", {}, ListenTools::DatabaseTools}},
         .subBands = {{"mnuFile", "popFile"}, {"mnuEdit", "popEdit"}},
         .shortcuts = {{"EditRefresh", "F5"}},
         .bands = {{"mnuDefault", "Standard", Band::MenuBar, {"mnuFile", "mnuEdit"}},
                   // On the button bar the article delete is only "Löschen".
                   {"tbDefault", "Standard", Band::Toolbar,
                    {"FileNewAktion", "FileAddWarengruppe", "FileNewArtikel", "FileEditArtikel", "EditCopy",
                     {"FileDeleteArtikel", "Löschen"}, "FilePrint", "DatabaseFirst", "DatabasePrevious", "DatabaseNext",
                     "DatabaseLast", "EditRefresh"}},
                   {"popFile", "Datei", Band::Popup,
                    {"FileNewAktion", "FileEditAktion", "FileDeleteAktion", "FileAddWarengruppe", "FileNewArtikel",
                     "FileEditArtikel", "FileDeleteArtikel", "FileSaveAs", "FilePrint", "FileExit"}},
                   {"popEdit", "Bearbeiten", Band::Popup,
                    {"EditSelectAll", "EditCopy", "EditDeleteOldAktion", "EditRefreshAktion", "EditRefresh", "EditListe"}},
                   {"popGruppe", "Preisaktionen", Band::Popup,
                    {"FileNewAktion", "FileEditAktion", "FileDeleteAktion", "EditDeleteOldAktion", "EditRefreshAktion"}},
                   {"popArtikel", "Artikel", Band::Popup,
                    {"FileNewArtikel", "FileEditArtikel", "FileDeleteArtikel", "EditCopy", "EditSelectAll", "FileSaveAs",
                     "FilePrint", "EditRefresh", "EditListe"}}}});
}

void frmPreisAktion::setUpListe()
{
    m_liste = std::make_unique<ListenGrid>(
        m_sevArtikel, ListSetup(QStringLiteral("tbFieldsPreisAktion"), Join,
                                QStringLiteral("frmPreisAktion_LoadSQLPreisAktionFieldList"),
                                QStringLiteral("frmPreisAktion.mainToolbar_Click - EditListe"), [this] { LoadAktionsDaten(); }));

    ListenFenster::Line line;
    line.formName = QStringLiteral("frmPreisAktion");
    line.gridName = QStringLiteral("sevArtikel");
    line.toolBar = m_mainToolBar;
    line.contextBand = QStringLiteral("popArtikel");
    line.beforeEdit = [this](int row, int col, QString &editText, bool &cancel) {
        sevArtikel_BeforeEdit(row, col, editText, cancel);
    };
    line.exportColumns = ListenFenster::ExportColumns::NotIntern;
    line.exportTitle = QStringLiteral("Als Microsoft Excel speichern");
    line.exportProcedure = QStringLiteral("ArtikelSaveAs");
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));
}

// ---- Load, colours, activation, close -----------------------------------------------------

void frmPreisAktion::Form_Load()
{
    // The load stops at its first failure.
    LoadStep([this] {
        m_mainSplitter->setAutoSize(1);
        RS_PreisAktion = std::make_shared<ado::Recordset>();
        InitGUI();
        m_szSQLFieldList = QStringLiteral("*");
        setUpListe();
        printCatalogue();
        LoadSQLPreisAktionFieldList();
        LoadPreisAktion();
    });
}

void frmPreisAktion::InitGUI()
{
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevArtikel}, .trees = {m_tvwGruppe}});
}

void frmPreisAktion::Form_Activate()
{
    // A changed gross-entry setting applies to the grid at once.
    PassOver([] {
        if (gFirmenDaten)
            gFirmenDaten->Requery();
    });
}

void frmPreisAktion::Form_QueryUnload()
{
    mdlDezuzorurodu50::CloseRecordsets({RS_PreisAktion});
}

bool frmPreisAktion::brutto() const
{
    bool on = false;
    PassOver([&] {
        on = gFirmenDaten && !gFirmenDaten->Eof()
             && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto"))).toInt() == 1;
    });
    return on;
}

// ---- Tree and grid ------------------------------------------------------------------------

void frmPreisAktion::LoadSQLPreisAktionFieldList()
{
    m_liste->LoadSQLFieldList();
    m_szSQLFieldList = m_liste->fieldList();
}

void frmPreisAktion::addNodes(const QString &parent, const QString &condition, const ado::ParameterList &params)
{
    const auto rows = gConnection->Execute(QStringLiteral("SELECT AktionID, Name, Beginn, Ende FROM tbPreisAktion WHERE %1;")
                                               .arg(condition),
                                           params);
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        const qint32 id = rows->Fields(0).Value().toInt();
        platform::ui::TreeNode *node =
            m_tvwGruppe->Add(parent, platform::ui::TreeView::Child, QStringLiteral("ID_%1").arg(id),
                             mdlDezuzorurodu50::TextOf(rows->Fields(1).Value()), QStringLiteral("CloseFolder"),
                             QStringLiteral("OpenFolder"));
        const auto day = [&rows](int column) {
            const ado::Variant value = rows->Fields(column).Value();
            return value.isNull() ? QString() : GermanFormat::formatDate(value.toDate());
        };
        node->setTag(day(2) + QStringLiteral(" - ") + day(3));
    }
}

void frmPreisAktion::LoadPreisAktion()
{
    try {
        {
            const platform::ui::Hourglass wait;
            m_tvwGruppe->Clear();
            platform::ui::TreeNode *aktuell =
                m_tvwGruppe->Add(QString(), 0, Aktuell, QStringLiteral("aktuelle Preisaktionen"), QStringLiteral("CloseFolder"),
                                 QStringLiteral("OpenFolder"));
            m_tvwGruppe->setSelectedItem(aktuell);
            aktuell->EnsureVisible();
            aktuell->setExpanded(true);
            aktuell->setBold(true);
            const PreisAktionFilter::Bedingung laufend = PreisAktionFilter::Laufend();
            addNodes(Aktuell, laufend.sql, laufend.params);
            platform::ui::TreeNode *abgelaufen =
                m_tvwGruppe->Add(QString(), 0, Abgelaufen, QStringLiteral("abgelaufene Preisaktionen"),
                                 QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
            abgelaufen->setBold(true);
            const PreisAktionFilter::Bedingung vorbei = PreisAktionFilter::Abgelaufen();
            addNodes(Abgelaufen, vorbei.sql, vorbei.params);
            abgelaufen->setExpanded(true);
            aktuell->setExpanded(true);
            if (gColor)
                PassOver([this] { mdlDezuzorurodu50::SetTreeViewBackColor(m_tvwGruppe, gColor->PanelBackColor(), true); });
            UpdateToolBar();
        }
        LoadAktionsDaten();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.LoadPreisAktion"));
    }
}

qint32 frmPreisAktion::SelectedAktionID() const
{
    const platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
    return node ? mdlDezuzorurodu50::GetKeyID(node->key(), 3) : 0;
}

void frmPreisAktion::tvwGruppe_NodeClick(platform::ui::TreeNode *node)
{
    if (!node)
        return;
    if (m_tvwGruppe->selectedItem() != node)
        m_tvwGruppe->setSelectedItem(node);
    LoadAktionsDaten();
}

void frmPreisAktion::LoadAktionsDaten()
{
    try {
        const platform::ui::Hourglass wait;
        const platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
        const qint32 n = SelectedAktionID();
        const QString text = node ? node->text() : QString();
        m_sevArtikel->setCaption(n != 0 ? QStringLiteral(" %1 (%2)").arg(text, node->tag()) : QStringLiteral(" ") + text);
        for (const char *key : AktionTools)
            m_mainToolBar->Tools(key)->setEnabled(n != 0);
        RS_PreisAktion->setActiveConnection(gConnection);
        m_liste->Load(RS_PreisAktion, QStringLiteral(" WHERE tbPreisAktionDetail.AktionID=?;"), {n}, ado::adOpenDynamic,
                      ado::adLockOptimistic);
        platform::ui::DoEvents();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        UpdateToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.LoadAktionsDaten"));
    }
}

void frmPreisAktion::UpdateToolBar()
{
    bool hasRows = false;
    PassOver([this, &hasRows] {
        hasRows = RS_PreisAktion && RS_PreisAktion->State() == ado::adStateOpen && RS_PreisAktion->RecordCount() > 0;
    });
    for (const char *key : ArtikelTools)
        PassOver([&] { m_mainToolBar->Tools(key)->setEnabled(hasRows); });
}

// ---- The grid's price cells -----------------------------------------------------------------

void frmPreisAktion::sevArtikel_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    double faktor = 1;
    PassOver([&] {
        if (brutto())
            faktor = 1 + doubleOf(rowObject.Value(KeySteuerSatz)) / 100;
    });
    for (const QString &key : {KeyAktionspreis, QStringLiteral("tbArtikel.VKPreis1"), QStringLiteral("tbArtikel.VKPreis2"),
                               QStringLiteral("tbArtikel.VKPreis3")})
        PassOver([&] { rowObject.SetText(key, GermanFormat::Format(doubleOf(rowObject.Value(key)) * faktor, CurrencyFormat)); });
    PassOver([&] { rowObject.SetText(KeyErloes, GermanFormat::Format(doubleOf(rowObject.Value(KeyErloes)), CurrencyFormat)); });
}

void frmPreisAktion::sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel)
{
    try {
        if (m_sevArtikel->Column(col)->key() != KeyAktionspreis)
            return;
        const double stored = doubleOf(m_sevArtikel->CellValue(row, KeyAktionspreis));
        if (brutto())
            editText = GermanFormat::CStr(stored * (1 + doubleOf(m_sevArtikel->CellValue(row, KeySteuerSatz)) / 100));
        else
            editText = GermanFormat::CStr(stored);
    } catch (const platform::Error &) {
        cancel = true;
    }
}

void frmPreisAktion::sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel)
{
    try {
        if (m_sevArtikel->Column(col)->key() != KeyAktionspreis || !brutto())
            return;
        const std::optional<double> entered = GermanFormat::parseDouble(newText);
        if (!entered) {
            cancel = true;
            return;
        }
        newText = GermanFormat::CStr(*entered / (1 + doubleOf(m_sevArtikel->CellValue(row, KeySteuerSatz)) / 100));
    } catch (const platform::Error &) {
        cancel = true;
    }
}

void frmPreisAktion::sevArtikel_KeyDown(int &keyCode, int &)
{
    if (keyCode != platform::ui::Vk::Delete)
        return;
    keyCode = 0;
    DeleteArtikel();
}

// ---- Tools ----------------------------------------------------------------------------------

void frmPreisAktion::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        SetRechteTempUser();
        if (key == QLatin1String("FileNewAktion"))
            OpenPreisAktion(true);
        else if (key == QLatin1String("FileEditAktion"))
            OpenPreisAktion(false);
        else if (key == QLatin1String("FileDeleteAktion"))
            DeletePreisAktion(false);
        else if (key == QLatin1String("FileAddWarengruppe"))
            AddArtikelFromWarengruppe();
        else if (key == QLatin1String("FileNewArtikel"))
            OpenArtikel(true);
        else if (key == QLatin1String("FileEditArtikel"))
            OpenArtikel(false);
        else if (key == QLatin1String("FileDeleteArtikel"))
            DeleteArtikel();
        else if (key == QLatin1String("FileSaveAs"))
            ArtikelSaveAs();
        else if (key == QLatin1String("FilePrint"))
            PrintResult();
        else if (key == QLatin1String("FileExit"))
            close();
        else if (key == QLatin1String("EditSelectAll"))
            m_sevArtikel->SelectAll();
        else if (key == QLatin1String("EditCopy"))
            CopyArtikel();
        else if (key == QLatin1String("EditDeleteOldAktion"))
            DeletePreisAktion(true);
        else if (key == QLatin1String("EditRefreshAktion"))
            LoadPreisAktion();
        else if (key == QLatin1String("EditRefresh"))
            LoadAktionsDaten();
        else if (key == QLatin1String("EditListe"))
            m_liste->EditListe(&m_main);
        else
            ListenFenster::MoveRecord(m_sevArtikel, key);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.mainToolbar_Click - ") + key);
    }
}

// ---- Record and price dialogs -------------------------------------------------------------

bool frmPreisAktion::ShowPreisAktionDetail()
{
    frmPreisAktionDetail dialog(&m_main);
    dialog.exec();
    return gPreisAktionDetail.bOK;
}

bool frmPreisAktion::ShowArtikelSearch()
{
    frmArtikelSearch dialog(&m_main);
    dialog.exec();
    return gSuche.bOK;
}

bool frmPreisAktion::ShowPreisAktionArtikel()
{
    frmPreisAktionArtikel dialog(&m_main);
    dialog.exec();
    return gPreisAktionArtikel.bOK;
}

void frmPreisAktion::OpenPreisAktion(bool bNew)
{
    try {
        if (bNew) {
            gPreisAktionDetail = PreisAktionDetailRecord{};
            gPreisAktionDetail.bNew = true;
        } else {
            const qint32 n = SelectedAktionID();
            const auto rows = gConnection->Execute(
                QStringLiteral("SELECT Name, Beginn, Ende FROM tbPreisAktion WHERE AktionID=?;"), {n});
            if (!rows || rows->Eof()) {
                platform::ui::MsgBox(QStringLiteral("Die Preisaktion konnte nicht gefunden werden. Wahrscheinlich wurde diese "
                                                    "durch ein anderen Benutzer gelöscht. Bitte aktualisieren Sie Ihre Ansicht "
                                                    "und wiederholen Sie den Vorgang."),
                                     platform::ui::vbOKOnly | platform::ui::vbCritical, Systemmeldung);
                return;
            }
            gPreisAktionDetail = PreisAktionDetailRecord{};
            gPreisAktionDetail.AktionID = n;
            gPreisAktionDetail.Name = mdlDezuzorurodu50::TextOf(rows->Fields(0).Value());
            gPreisAktionDetail.Beginn = rows->Fields(1).Value().isNull() ? QDate() : rows->Fields(1).Value().toDate();
            gPreisAktionDetail.Ende = rows->Fields(2).Value().isNull() ? QDate() : rows->Fields(2).Value().toDate();
        }
        if (!ShowPreisAktionDetail())
            return;
        LoadPreisAktion();
        if (platform::ui::TreeNode *node = m_tvwGruppe->Item(QStringLiteral("ID_%1").arg(gPreisAktionDetail.AktionID))) {
            m_tvwGruppe->setSelectedItem(node);
            node->EnsureVisible();
        }
        LoadAktionsDaten();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.OpenPreisAktion"));
    }
}

void frmPreisAktion::OpenArtikel(bool bNew)
{
    const auto refresh = [this] {
        PassOver([this] {
            if (RS_PreisAktion->State() == ado::adStateOpen)
                RS_PreisAktion->Requery();
        });
        platform::ui::DoEvents();
        PassOver([this] { m_sevArtikel->Refresh(); });
        UpdateToolBar();
    };
    try {
        const qint32 n = SelectedAktionID();
        if (n == 0)
            return;
        QString ean;
        if (bNew) {
            const std::optional<frmArtikelSearch::Auswahl> auswahl =
                frmArtikelSearch::Choose([this] { return ShowArtikelSearch(); });
            if (!auswahl)
                return;
            const auto artikel = gConnection->Execute(
                QStringLiteral("SELECT EAN, Bezeichnung, SteuerSatz, EKPreis, VKPreis1 FROM tbArtikel WHERE EAN=?;"),
                {auswahl->EAN});
            if (!artikel || artikel->Eof()) {
                platform::ui::MsgBox(QStringLiteral("Der Artikel konnte nicht gefunden werden. Wahrscheinlich wurde dieser "
                                                    "durch ein anderen Benutzer gelöscht."),
                                     platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
                return;
            }
            const auto anzahl = gConnection->Execute(
                QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbPreisAktionDetail WHERE AktionID=? AND EAN=?;"),
                {n, auswahl->EAN});
            if (anzahl && !anzahl->Eof() && anzahl->Fields(0).Value().toInt() > 0) {
                platform::ui::MsgBox(QStringLiteral("Dieser Artikel ist bereits in der aktuellen Preisaktion enthalten."),
                                     platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
                return;
            }
            ean = mdlDezuzorurodu50::TextOf(artikel->Fields(0).Value());
            gPreisAktionArtikel = PreisAktionArtikelRecord{};
            gPreisAktionArtikel.Bezeichnung = mdlDezuzorurodu50::TextOf(artikel->Fields(1).Value());
            gPreisAktionArtikel.SteuerSatz = doubleOf(artikel->Fields(2).Value());
            gPreisAktionArtikel.EKPreis = Currency::fromDouble(doubleOf(artikel->Fields(3).Value()), RoundingMode::HalfEven);
            gPreisAktionArtikel.VKPreis1 = Currency::fromDouble(doubleOf(artikel->Fields(4).Value()), RoundingMode::HalfEven);
            gPreisAktionArtikel.Aktionspreis = gPreisAktionArtikel.VKPreis1;
        } else {
            const int row = m_sevArtikel->row();
            if (row <= 0)
                return;
            const auto cell = [this, row](const char *key) { return doubleOf(m_sevArtikel->CellValue(row, QString::fromLatin1(key))); };
            gPreisAktionArtikel = PreisAktionArtikelRecord{};
            gPreisAktionArtikel.Bezeichnung = mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(row, QStringLiteral("tbArtikel.Bezeichnung")));
            gPreisAktionArtikel.SteuerSatz = cell("tbArtikel.SteuerSatz");
            gPreisAktionArtikel.EKPreis = Currency::fromDouble(cell("tbArtikel.EKPreis"), RoundingMode::HalfEven);
            gPreisAktionArtikel.VKPreis1 = Currency::fromDouble(cell("tbArtikel.VKPreis1"), RoundingMode::HalfEven);
            gPreisAktionArtikel.Aktionspreis = Currency::fromDouble(cell("tbPreisAktionDetail.Aktionspreis"), RoundingMode::HalfEven);
            ean = mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(row, QStringLiteral("tbPreisAktionDetail.EAN")));
        }
        if (!ShowPreisAktionArtikel())
            return;
        if (bNew) {
            // Another station may have added it meanwhile: then nothing is added.
            PreisAktionDaten::AddArtikel(*gConnection, n, ean, gPreisAktionArtikel.Aktionspreis, ado::Variant::null());
        } else {
            const qint32 id = m_sevArtikel->CellValue(m_sevArtikel->row(), QStringLiteral("tbPreisAktionDetail.ID")).toInt();
            gConnection->Execute(QStringLiteral("UPDATE tbPreisAktionDetail SET AktionsPreis=? WHERE ID=?;"),
                                 {gPreisAktionArtikel.Aktionspreis, id});
        }
        refresh();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPreisAktion.OpenArtikel"));
        refresh();
    }
}
