// The register's controls, colours, placement, views and toolbar commands.
#include "frmKasse.h"

#include "KasseLayout.h"
#include "KasseMenus_p.h"

#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/ErrorReport.h"

#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Panel.h>
#include <TabStrip.h>
#include <Twips.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::TwipsToPixelsX;
using platform::ui::TwipsToPixelsY;

// Design sizes of the form, in twips.
namespace Design {
// A lower limit, not a fixed size: inputWidth() returns more when the captions of the keys need
// it. At 96 dpi a pixel is 15 twips, so this is 263 pixels.
constexpr double EingabeWidth = 3945;
constexpr double EingabeHeight = 6015;
constexpr double ArtikelBildWidth = 3945;
constexpr double ArtikelBildHeight = 2925;
constexpr double ArtikelBGHeight = 3855;
constexpr double ToolBarHeight = 345;
constexpr double DisplayTop = 360;
constexpr double ListeButtonWidth = 1455;
constexpr double ListeButtonHeight = 375;
constexpr double WarenGruppeWidth = 3900;
constexpr double BestellungEditWidth = 1455;
constexpr double BestellungListeWidth = 1215;
constexpr double LagerBestandWidth = 3000;
constexpr double JornalButtonWidth = 1215;
// For the two setup buttons at the indexes 3 and 4, whose captions are longer than those of their
// neighbours.
constexpr double JornalSetupWidth = 1695;
// The gap between the journal's buttons and between its two rows of them.
constexpr double JornalButtonGap = 15;
constexpr double JornalRowGap = 30;
// The input panel's margin left and right and the gap between its keys.
constexpr double InputMargin = 120;
constexpr double KeyGap = 60;
} // namespace Design

// The keys of the input panel that stand four in a row; the others stand in pairs.
bool isQuarterKey(const QString &name)
{
    // The list has to match the keys that placeInput puts into quarter cells. inputWidth uses it
    // to decide whether a caption must fit a half or a quarter of the row. The digits are missing
    // because inputWidth does not measure them.
    for (const char *quarter : {"cmdClear", "cmdMal", "cmdMinus", "cmdDecimal", "cmdPlus", "cmdEnter"}) {
        if (name == QLatin1String(quarter))
            return true;
    }
    return false;
}

// Puts a control at a rectangle given in twips of its container.
void place(QWidget *control, const QRectF &twips)
{
    // Converts the edges and takes the pixel width from their difference, in place of converting
    // the width itself. Two neighbours that share an edge in twips then share the same pixel,
    // without a gap or an overlap from rounding.
    const int left = TwipsToPixelsX(int(std::lround(twips.left())));
    const int top = TwipsToPixelsY(int(std::lround(twips.top())));
    const int right = TwipsToPixelsX(int(std::lround(twips.left() + twips.width())));
    const int bottom = TwipsToPixelsY(int(std::lround(twips.top() + twips.height())));
    // A container smaller than its margins gives a negative width or height; it becomes 0, so that
    // the control vanishes and Qt gets no negative size.
    control->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// A toolbar button's width in twips: its design width, or what its caption needs where the
// desktop's font needs more.
double buttonWidth(const QWidget *button, double designTwips)
{
    // The extra 15 twips leave a little room beside the caption. At 96 dpi a hint of 120 pixels
    // needs 1800 + 15 = 1815 twips and so wins over a design width of 1215.
    return std::max(designTwips, double(platform::ui::PixelsToTwipsX(button->sizeHint().width())) + 15);
}

// The counterpart to place(): the layout code calculates in twips, while Qt keeps the size in
// pixels.
double widthTwips(const QWidget *control)
{
    return platform::ui::PixelsToTwipsX(control->width());
}

double heightTwips(const QWidget *control)
{
    return platform::ui::PixelsToTwipsY(control->height());
}

// Creates a named button that Enter does not press by itself. Keys that form an array share one
// object name and are told apart by the control index; the default of -1 leaves the index unset.
Button *button(QWidget *parent, const char *name, const QString &caption, int index = -1)
{
    auto *b = new Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (index >= 0)
        platform::ui::SetControlIndex(b, index);
    return b;
}

platform::ui::Panel *panel(QWidget *parent, const char *name)
{
    auto *p = new platform::ui::Panel(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

platform::ui::DataGrid *grid(QWidget *parent, const char *name)
{
    auto *g = new platform::ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QFrame *line(QWidget *parent, const char *name)
{
    auto *l = new QFrame(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

// Creates parents before their children and connects the signals after the controls are set up, so
// that filling tab strips and fields does not run the handlers. The list helpers come after the
// grids they serve, and buildJornal is called last.
void frmKasse::buildControls()
{
    using platform::ui::CaptionEdit;
    using platform::ui::TabStrip;

    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    // The bar itself stays out of sight; the bands that buildToolBar adds to it are popup menus.
    m_mainToolBar->hide();
    buildToolBar();

    // Sale lines and journal, top left. The controls lie on the tab strip itself; the tab
    // switch shows and hides them.
    m_sevRegisterBestellung = new TabStrip(this);
    m_sevRegisterBestellung->setObjectName(QStringLiteral("sevRegisterBestellung"));
    m_sevRegisterBestellung->AddTab(QStringLiteral("ORDER"), QStringLiteral("Gebuchte Artikel...."));
    m_sevRegisterBestellung->AddTab(QStringLiteral("JORNAL"), QStringLiteral("BON Journal..."));
    m_sspBuchungToolBar = panel(m_sevRegisterBestellung, "sspBuchungToolBar");
    m_sspBuchungToolBar->setCaption(QStringLiteral(" Aktuelle Kassenmeldungen..."));
    m_cmdBestellungEdit = button(m_sspBuchungToolBar, "cmdBestellungEdit", QStringLiteral("Position bearb."));
    m_cmdBestellungListe = button(m_sspBuchungToolBar, "cmdBestellungListe", QStringLiteral("Listeneinst."));
    m_lblLagerBestand = new QLabel(QStringLiteral("Lagerbestand:"), m_sspBuchungToolBar);
    m_lblLagerBestand->setObjectName(QStringLiteral("lblLagerBestand"));
    m_lblLagerBestand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sevBestellung = grid(m_sevRegisterBestellung, "sevBestellung");
    m_sevBestellung->setShowCaption(true);
    m_sevBestellung->setAllowEdit(false);
    m_sevBestellung->setAllowDelete(false);
    // The lines keep the order in which they were loaded; a click on a column head must not
    // rearrange the sale.
    m_sevBestellung->setAllowColumnSort(false);
    m_sevBestellung->setAllowColumnResize(true);
    // A new line formats that line alone: the others keep their look while their values stand.
    m_sevBestellung->setReuseUnchangedRows(true);
    // On a small screen a long name is cut, not the prices beside it.
    m_sevBestellung->setTextColumnsGiveWay(true);
    m_sspJornalToolBar = panel(m_sevRegisterBestellung, "sspJornalToolBar");
    // The order carries meaning elsewhere: InitGUI hides index 0, jornalButtonWidth gives 3 and 4
    // the wider size, and sspJornalToolBar_Resize moves the indexes from 3 on into the lower row.
    // The table needs one entry for each element of m_jornalButtons.
    const std::pair<const char *, const char *> jornalButtons[] = {
        {"cmdJornalDelete", "Löschen"},
        {"cmdJornalStorno", "Stornieren"},
        {"cmdJornalPrint", "Drucken"},
        {"cmdJornalPageSetupAbschluss", "Z-Bon einrichten"},
        {"cmdJornalPageSetupQuittung", "Quittung einrichten"},
        {"cmdJornalListe", "Listeneinst."},
    };
    for (std::size_t i = 0; i < m_jornalButtons.size(); ++i)
        m_jornalButtons[i] = button(m_sspJornalToolBar, jornalButtons[i].first, QString::fromUtf8(jornalButtons[i].second));
    m_sevJornal = grid(m_sevRegisterBestellung, "sevJornal");
    // A posted receipt formats its own row alone; the others keep their look while their values
    // stand. Their look also reads the kept card reversals: a change of those draws every row anew.
    m_sevJornal->setReuseUnchangedRows(true);
    m_sevJornal->setTextColumnsGiveWay(true);
    // The register starts with the sale lines, so the journal and its toolbar wait hidden until
    // the tab is changed.
    m_sevJornal->hide();
    m_sspJornalToolBar->hide();

    // Shortcut keys, article list and cashier display, bottom left.
    m_sspArtikel_BG = panel(this, "sspArtikel_BG");
    m_sspArtikel_BG->setBevel(platform::ui::Panel::BevelNone);
    m_sevRegister = new TabStrip(m_sspArtikel_BG);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    m_sevRegister->AddTab(QStringLiteral("SWTasten"), QStringLiteral("&Schnellwahltasten"));
    m_sevRegister->AddTab(QStringLiteral("Artikel"), QStringLiteral("&Artikelliste"));
    m_sevRegister->AddTab(QStringLiteral("Display"), QStringLiteral("&Kassiererdisplay"));
    for (int i = 0; i < 10; ++i)
        m_cmdGruppe[std::size_t(i)] = button(m_sevRegister, "cmdGruppe", QString(), i);
    for (int i = 0; i < 20; ++i) {
        m_cmdArtikel[std::size_t(i)] = button(m_sevRegister, "cmdArtikel", QString(), i);
        // Without a focus policy a click on the key leaves the keyboard focus where it was, so
        // that a cashier can go on typing or scanning.
        m_cmdArtikel[std::size_t(i)]->setFocusPolicy(Qt::NoFocus);
    }
    // A key named by the user or by a direct function ("Warenrückgabe / Reklamation") breaks its
    // caption between words, or draws it smaller, where the key is narrower than the caption.
    for (Button *key : m_cmdGruppe) {
        key->setFocusPolicy(Qt::NoFocus);
        key->setWordWrap(true);
    }
    // The article keys already got their focus policy in the loop that created them; only the
    // wrapping is added here.
    for (Button *key : m_cmdArtikel)
        key->setWordWrap(true);
    m_sevArtikelListeWarenGruppe = new CaptionEdit(m_sevRegister);
    m_sevArtikelListeWarenGruppe->setObjectName(QStringLiteral("sevArtikelListeWarenGruppe"));
    m_sevArtikelListeWarenGruppe->setCaption(QStringLiteral("Warengruppe"));
    m_sevArtikelListeWarenGruppe->setListStyle(CaptionEdit::ListBound);
    m_sevArtikelListeWarenGruppe->setShowButton(true);
    m_sevArtikelListeArtikel = grid(m_sevRegister, "sevArtikelListeArtikel");
    m_sevArtikelListeArtikel->setCaption(QStringLiteral("Artikelliste"));
    m_sevArtikelListeArtikel->setShowCaption(true);
    m_sevArtikelListeArtikel->setAllowColumnSort(true);
    m_sevArtikelListeArtikel->setAllowColumnResize(true);
    m_sevArtikelListeArtikel->setAllowEdit(false);
    m_sevArtikelListeArtikel->setRowHeaderCount(1);
    m_sevArtikelListeArtikel->setRowHeaderWidth(1, 600);
    m_sevArtikelListeArtikel->setRowHeadersVisible(true);
    m_cmdArtikelListeOK = button(m_sevRegister, "cmdArtikelListeOK", QStringLiteral("Übernehmen"));
    m_cmdArtikelListeRefresh = button(m_sevRegister, "cmdArtikelListeRefresh", QStringLiteral("Aktualisieren"));
    m_cmdArtikelListeEditListe = button(m_sevRegister, "cmdArtikelListeEditListe", QStringLiteral("Listeneinst."));
    m_sspDisplay = panel(m_sevRegister, "sspDisplay");
    m_sspDisplay->setBevel(platform::ui::Panel::BevelInset);
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(m_sspDisplay);
        // The object names count from 1 to 3, the array from 0 to 2.
        label->setObjectName(QStringLiteral("lblDisplayText%1").arg(i + 1));
        QFont font = platform::ui::FormFont(18, true);
        label->setFont(font);
        m_lblDisplayText[std::size_t(i)] = label;
    }
    m_displayLine = line(m_sspDisplay, "DisplayLine");

    // Picture of the selected line, top right.
    m_sevRegisterArtikelBild = new TabStrip(this);
    m_sevRegisterArtikelBild->setObjectName(QStringLiteral("sevRegisterArtikelBild"));
    m_sevRegisterArtikelBild->AddTab(QStringLiteral("Bild"), QString());
    m_sspArtikelBild = panel(m_sevRegisterArtikelBild, "sspArtikelBild");
    m_sspArtikelBild->setBevel(platform::ui::Panel::BevelInset);

    // Input panel, bottom right.
    m_sevRegisterEingabe = new TabStrip(this);
    m_sevRegisterEingabe->setObjectName(QStringLiteral("sevRegisterEingabe"));
    m_sevRegisterEingabe->AddTab(QStringLiteral("Eingabe"), QStringLiteral("Eingabe"));
    QWidget *input = m_sevRegisterEingabe;
    // Shows the total only: locked against input and outside the focus order, so that neither
    // typing nor the Tab key ends up in it.
    m_sevGesamt = new CaptionEdit(input);
    m_sevGesamt->setObjectName(QStringLiteral("sevGesamt"));
    m_sevGesamt->setCaption(QStringLiteral(" Gesamt"));
    m_sevGesamt->setAlignment(1);
    m_sevGesamt->setLocked(true);
    m_sevGesamt->setFormat(CaptionEdit::FormatCurrency);
    m_sevGesamt->setText(QStringLiteral("0,00 "));
    m_sevGesamt->setFocusPolicy(Qt::NoFocus);
    m_txtMal = new QLineEdit(input);
    m_txtMal->setObjectName(QStringLiteral("txtMal"));
    m_txtMal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtInput = new QLineEdit(input);
    m_txtInput->setObjectName(QStringLiteral("txtInput"));
    // Index, caption and digit are the same number. placeInput and cmdNumber_Click rely on this
    // when they use the index as the digit.
    for (int i = 0; i < 10; ++i)
        m_cmdNumber[std::size_t(i)] = button(input, "cmdNumber", QString::number(i), i);
    // The object name is what ties a key to its place, its width class and its handler. It has to
    // be spelled alike here, in the handler table, in placeInput and, for narrow keys, in
    // isQuarterKey. A name missing here would give placeInput a null pointer, which place() cannot
    // take.
    const std::pair<const char *, const char *> commands[] = {
        {"cmdEnter", "Enter"},         {"cmdKarte", "Karte (F11)"}, {"cmdBar", "BAR (F10)"},
        {"cmdClear", "C"},             {"cmdDecimal", ","},         {"cmdMal", "*"},
        {"cmdMinus", "-"},             {"cmdPlus", "+"},            {"cmdSearch", "Suche (F3)"},
        {"cmdLaden", "Laden (F7)"},    {"cmdParken", "Parken (F6)"},
        {"cmdZwischenSumme", "Zwischensumme (F5)"},
        {"cmdStorno", "Fehlbuch. (Entf)"}, {"cmdKunde", "Kunde (F4)"},
    };
    for (const auto &[name, caption] : commands)
        m_inputButtons << button(input, name, QString::fromUtf8(caption));
    for (Button *key : m_cmdNumber)
        key->setFocusPolicy(Qt::NoFocus);
    for (Button *key : std::as_const(m_inputButtons))
        key->setFocusPolicy(Qt::NoFocus);
    m_separators[0] = line(input, "Frame1");
    m_separators[1] = line(input, "Frame2");
    // Comes after the keys, fields, separators and the picture panel exist, since it places all of
    // these. Form_Resize repeats it later.
    placeInput();

    // Carries a stored report's result for printing; no part of the layout.
    m_sevResultBericht = grid(this, "sevResultBericht");
    m_sevResultBericht->hide();

    // Events
    connect(m_sevRegister, &TabStrip::SelectChanged, this, &frmKasse::sevRegister_SelectChanged);
    connect(m_sevRegisterBestellung, &TabStrip::SelectChanged, this, &frmKasse::sevRegisterBestellung_SelectChanged);
    // The panels place their own contents when their size changes. Form_Resize thus sets only the
    // outer rectangles, and the inner layout follows through these signals.
    connect(m_sspArtikel_BG, &platform::ui::Panel::Resize, this, &frmKasse::sspArtikel_BG_Resize);
    connect(m_sspBuchungToolBar, &platform::ui::Panel::Resize, this, &frmKasse::sspBuchungToolBar_Resize);
    connect(m_sspJornalToolBar, &platform::ui::Panel::Resize, this, &frmKasse::sspJornalToolBar_Resize);
    connect(m_sspDisplay, &platform::ui::Panel::Resize, this, &frmKasse::sspDisplay_Resize);
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmKasse::mainToolBar_Click);
    for (int i = 0; i < 10; ++i) {
        Button *key = m_cmdGruppe[std::size_t(i)];
        // The index is captured by value, so each key keeps its own number after the loop has
        // ended and one handler can serve the whole row.
        connect(key, &Button::clicked, this, [this, i] { cmdGruppe_Click(i); });
        // The handler expects the key index first; the values of the signal follow in their own
        // order.
        connect(key, &Button::MouseDown, this,
                [this, i](int b, int s, int x, int y) { cmdGruppe_MouseDown(i, b, s, x, y); });
    }
    for (int i = 0; i < 20; ++i) {
        Button *key = m_cmdArtikel[std::size_t(i)];
        connect(key, &Button::clicked, this, [this, i] { cmdArtikel_Click(i); });
        connect(key, &Button::MouseDown, this,
                [this, i](int b, int s, int x, int y) { cmdArtikel_MouseDown(i, b, s, x, y); });
    }
    for (int i = 0; i < 10; ++i)
        connect(m_cmdNumber[std::size_t(i)], &Button::clicked, this, [this, i] { cmdNumber_Click(i); });
    // Pairs names with member functions, one for each entry of the command table above. A new
    // command key needs a line in both tables.
    const std::pair<const char *, void (frmKasse::*)()> handlers[] = {
        {"cmdEnter", &frmKasse::cmdEnter_Click},
        {"cmdKarte", &frmKasse::cmdKarte_Click},
        {"cmdBar", &frmKasse::cmdBar_Click},
        {"cmdClear", &frmKasse::cmdClear_Click},
        {"cmdDecimal", &frmKasse::cmdDecimal_Click},
        {"cmdMal", &frmKasse::cmdMal_Click},
        {"cmdMinus", &frmKasse::cmdMinus_Click},
        {"cmdPlus", &frmKasse::cmdPlus_Click},
        {"cmdSearch", &frmKasse::cmdSearch_Click},
        {"cmdLaden", &frmKasse::cmdLaden_Click},
        {"cmdParken", &frmKasse::cmdParken_Click},
        {"cmdZwischenSumme", &frmKasse::cmdZwischenSumme_Click},
        {"cmdStorno", &frmKasse::cmdStorno_Click},
        {"cmdKunde", &frmKasse::cmdKunde_Click},
    };
    for (const auto &[name, handler] : handlers) {
        for (Button *key : std::as_const(m_inputButtons)) {
            // A name without a matching key connects nothing and raises no error; the key would
            // simply not react.
            if (key->objectName() == QLatin1String(name))
                connect(key, &Button::clicked, this, handler);
        }
    }
    connect(m_cmdBestellungEdit, &Button::clicked, this, &frmKasse::cmdBestellungEdit_Click);
    connect(m_cmdBestellungListe, &Button::clicked, this, &frmKasse::cmdBestellungListe_Click);

    using platform::ui::DataGrid;
    connect(m_sevArtikelListeWarenGruppe, &CaptionEdit::Click, this, &frmKasse::sevArtikelListeWarenGruppe_Click);
    connect(m_sevArtikelListeArtikel, &DataGrid::RowLoaded, this, &frmKasse::sevArtikelListeArtikel_RowLoaded);
    connect(m_sevArtikelListeArtikel, &DataGrid::DblClick, this, &frmKasse::sevArtikelListeArtikel_DblClick);
    connect(m_sevArtikelListeArtikel, &DataGrid::KeyPress, this, &frmKasse::sevArtikelListeArtikel_KeyPress);
    connect(m_cmdArtikelListeOK, &Button::clicked, this, &frmKasse::cmdArtikelListeOK_Click);
    connect(m_cmdArtikelListeRefresh, &Button::clicked, this, &frmKasse::cmdArtikelListeRefresh_Click);
    connect(m_cmdArtikelListeEditListe, &Button::clicked, this, &frmKasse::cmdArtikelListeEditListe_Click);

    connect(m_sevBestellung, &DataGrid::RowChange, this, &frmKasse::sevBestellung_RowChange);
    // The look of the sale lines is set when a row has been loaded, although the handler is named
    // after the cell.
    connect(m_sevBestellung, &DataGrid::RowLoaded, this, &frmKasse::sevBestellung_CellFormat);
    connect(m_sevBestellung, &DataGrid::GotFocus, this, &frmKasse::sevBestellung_GotFocus);

    // Describes the sale grid to the helper that manages its columns: the field catalogue, the
    // database with the order table, and the procedure names to report. Unlike the article list it
    // works on gOrderConnection.
    ListenGrid::Setup bestellung;
    bestellung.catalogue = QStringLiteral("tbFieldsBestellung");
    bestellung.connection = gOrderConnection;
    bestellung.table = QStringLiteral("tbBestellung");
    bestellung.columnsProcedure = QStringLiteral("frmKasse.LoadSQLFieldListBestellung");
    bestellung.listSettingsProcedure = QStringLiteral("frmKasse.cmdBestellungListe_Click");
    // The callbacks hold this and call back into the form: one returns the focus to the input
    // line, the other loads the rows again.
    bestellung.afterWriteBack = [this] { FocusInput(); };
    bestellung.reload = [this] { LoadBestellungen(); };
    // The setup is moved into the helper and must not be used afterwards; the article list
    // therefore gets an object of its own.
    m_bestellung = std::make_unique<ListenGrid>(m_sevBestellung, std::move(bestellung));

    ListenGrid::Setup setup;
    setup.catalogue = QStringLiteral("tbFieldsArtikelKasse");
    setup.connection = gConnection;
    setup.table = QStringLiteral("tbArtikel");
    setup.columnsProcedure = QStringLiteral("frmKasse.LoadSQLFieldListArtikelListe");
    setup.listSettingsProcedure = QStringLiteral("frmKasse.cmdArtikelListeEditListe_Click");
    // Belongs with the column sorting that this grid allows. The sale grid forbids sorting and
    // leaves the setting out.
    setup.keepsSort = true;
    setup.afterWriteBack = [this] { FocusInput(); };
    setup.reload = [this] { LoadArtikelListe_WarenGruppen(); };
    m_artikelListe = std::make_unique<ListenGrid>(m_sevArtikelListeArtikel, std::move(setup));

    // Register journal and receipt cancellation
    buildJornal();
}

// Works in three passes over the menu tables: first the tools with their captions, then the empty
// bands, then the tools into their bands. The last pass names a tool by its key alone, so the
// first must have created it with its caption.
void frmKasse::buildToolBar()
{
    using platform::ui::CommandBand;
    using platform::ui::CommandTool;
    for (const KasseMenus::SWTool &row : KasseMenus::SWTools()) {
        CommandTool *tool = m_mainToolBar->AddTool(row.tool, QString::fromUtf8(row.caption));
        if (row.action == KasseMenus::SWAction::BackColor) {
            tool->setToolTip(QStringLiteral("Hintergrundfarbe"));
            tool->setDescription(QStringLiteral("Legt die Hintergrundfabe für das Dokument fest"));
        } else if (row.action == KasseMenus::SWAction::Function) {
            // This entry runs no command of its own. It opens the band with the direct functions,
            // and mainToolBar_Click ignores it accordingly.
            tool->setSubBand(KasseMenus::Bands::Function);
        }
    }
    for (const KasseMenus::Function &row : KasseMenus::Functions()) {
        CommandTool *tool = m_mainToolBar->AddTool(row.tool, QString::fromUtf8(row.menuCaption));
        // Rows with a null sub-band are plain entries; the others open a further popup.
        if (row.subBand)
            tool->setSubBand(row.subBand);
    }
    const std::pair<const char *, const char *> bands[] = {
        {KasseMenus::Bands::SWGroup, "Gruppe"},
        {KasseMenus::Bands::SWTasten, "Schnellwahltasten"},
        {KasseMenus::Bands::Function, "Funktionen"},
        {KasseMenus::Bands::Auftrag, "Auftrag"},
    };
    for (const auto &[key, caption] : bands)
        m_mainToolBar->AddBand(key, QString::fromLatin1(caption), CommandBand::Popup);
    // Both tables name the target band in each row, so an entry moves to another menu by a change
    // in its table, not here.
    for (const KasseMenus::SWTool &row : KasseMenus::SWTools())
        m_mainToolBar->Bands(row.band)->AddTool(row.tool);
    for (const KasseMenus::Function &row : KasseMenus::Functions())
        m_mainToolBar->Bands(row.band)->AddTool(row.tool);
}

// Finds the width at which the widest caption still fits its cell. The design leaves 3945 - 240 =
// 3705 twips between the margins. A caption of 1900 on a half-width key needs 2 * 1900 + 60 =
// 3860, so the panel becomes 3860 + 240 = 4100 wide.
double frmKasse::inputWidth() const
{
    double inner = Design::EingabeWidth - 2 * Design::InputMargin;
    for (const Button *key : std::as_const(m_inputButtons)) {
        // The margin and frame that the style draws on both sides of the caption; without them the
        // text would fit by calculation and still be cut.
        const int frame = 2 * (key->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, key)
                               + key->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, key));
        const double caption =
            platform::ui::PixelsToTwipsX(key->fontMetrics().horizontalAdvance(key->text()) + frame);
        // The number of keys that share the row. One wide caption widens its neighbours too,
        // because the cells of a row are equal.
        const int across = isQuarterKey(key->objectName()) ? 4 : 2;
        inner = std::max(inner, across * caption + (across - 1) * Design::KeyGap);
    }
    return std::ceil(inner + 2 * Design::InputMargin);
}

// The input panel keeps its design size, or is as wide as its keys' captions need; its
// controls stand at fixed places.
void frmKasse::placeInput()
{
    // Fills the panel from top to bottom: total, multiplier and input line between two separators,
    // then eight rows of keys. It can be called repeatedly; it sets positions and creates nothing.
    constexpr double left = Design::InputMargin;
    const double inner = inputWidth() - 2 * left;
    place(m_sevGesamt, QRectF(left, 480, inner, 735));
    place(m_txtMal, QRectF(left, 1335, 705, 495));
    // Starts behind the multiplier: 705 for that field and 60 for the gap make 765. The input line
    // takes the rest of the row and so gets the whole gain when the panel widens.
    place(m_txtInput, QRectF(left + 765, 1335, inner - 765, 495));
    place(m_separators[0], QRectF(left, 1230, inner, 90));
    place(m_separators[1], QRectF(left, 1860, inner, 90));

    // Below the input line: the command keys in pairs, the number pad with its four signs
    // beside it, and payment at the bottom.
    constexpr double gap = Design::KeyGap;
    constexpr double rowHeight = 435;
    // Two cells and one gap, or four cells and three gaps, fill the same inner width. With 3705 a
    // half is 1822.5 and a quarter 881.25, so both kinds of row end at the same right edge.
    const double halfWidth = (inner - gap) / 2;
    const double keyWidth = (inner - 3 * gap) / 4;
    // Rows are 495 apart. Row 0 starts at 1965 and row 7 at 1965 + 7 * 495 = 5430; it ends at
    // 5865, inside the design height of 6015. A ninth row would not fit.
    const auto row = [&](int index) { return 1965 + index * (rowHeight + gap); };
    const auto half = [&](int index, int column) {
        return QRectF(left + column * (halfWidth + gap), row(index), halfWidth, rowHeight);
    };
    const auto quarter = [&](int index, int column) {
        return QRectF(left + column * (keyWidth + gap), row(index), keyWidth, rowHeight);
    };
    // Searches the command keys by object name and gives null for an unknown one. The result goes
    // straight into place(), so the names used below have to exist in the command table.
    const auto key = [this](const char *name) -> Button * {
        for (Button *b : std::as_const(m_inputButtons)) {
            if (b->objectName() == QLatin1String(name))
                return b;
        }
        return nullptr;
    };
    place(key("cmdSearch"), half(0, 0));
    place(key("cmdKunde"), half(0, 1));
    place(key("cmdParken"), half(1, 0));
    place(key("cmdLaden"), half(1, 1));
    place(key("cmdZwischenSumme"), half(2, 0));
    place(key("cmdStorno"), half(2, 1));
    // The digits are laid out as on a calculator, with 7 8 9 at the top. The first line goes to
    // row 3 of the panel, the last to row 5; the zero follows in row 6 with the decimal key.
    const int digitRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r) {
        for (int column = 0; column < 3; ++column)
            place(m_cmdNumber[std::size_t(digitRows[r][column])], quarter(3 + r, column));
    }
    place(key("cmdClear"), quarter(3, 3));
    place(key("cmdMal"), quarter(4, 3));
    place(key("cmdMinus"), quarter(5, 3));
    place(m_cmdNumber[0], quarter(6, 0));
    place(key("cmdDecimal"), quarter(6, 1));
    place(key("cmdPlus"), quarter(6, 2));
    place(key("cmdEnter"), quarter(6, 3));
    place(key("cmdBar"), half(7, 0));
    place(key("cmdKarte"), half(7, 1));
    // The picture panel lies in its tab strip with a margin of 120 at the left, right and bottom
    // and 420 at the top. Its width uses the same maximum as Form_Resize uses for the strip, so
    // the two have to be changed together.
    place(m_sspArtikelBild,
          QRectF(120, 420, std::max(Design::ArtikelBildWidth, inputWidth()) - 240, Design::ArtikelBildHeight - 540));
}

// ---- Colours --------------------------------------------------------------------------------

void frmKasse::InitGUI()
{
    // A copy of the shared pointer, so the scheme outlives the whole method even if the global one
    // is replaced while events are processed.
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    {
        // Held until the end of the inner block, so it covers the colours, the visibility changes
        // and DoEvents, but not the loading of the quick keys afterwards.
        const platform::ui::WindowUpdateLock lock(this);
        // Without a scheme just the colours are skipped; the settings for picture and visibility
        // below still apply.
        if (color) {
            PassOver([&] { platform::ui::SetBackColor(this, color->BackColor()); });
            PassOver([&] {
                m_mainToolBar->setBackColor(color->PanelBackColor());
                m_mainToolBar->setForeColor(color->ButtonForeColor());
            });
            for (platform::ui::TabStrip *strip :
                 {m_sevRegisterBestellung, m_sevRegisterArtikelBild, m_sevRegister, m_sevRegisterEingabe}) {
                // Colours go through PassOver control by control, so that each strip, grid or key
                // is a step of its own.
                PassOver([&] {
                    strip->setBackColor(color->PanelBackColor());
                    strip->setBackColor2(color->BackColor());
                    strip->setForeColor(color->ButtonForeColor());
                });
            }
            for (platform::ui::DataGrid *g : {m_sevBestellung, m_sevJornal, m_sevArtikelListeArtikel})
                PassOver([&] { color->SetSevDataGridColor(g); });
            for (platform::ui::CaptionEdit *field : {m_sevArtikelListeWarenGruppe, m_sevGesamt})
                PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
            for (platform::ui::Panel *bar : {m_sspBuchungToolBar, m_sspJornalToolBar}) {
                PassOver([&] {
                    bar->setBackColor(color->TitleBackColor());
                    bar->setForeColor(color->ForeColor());
                });
            }
            PassOver([&] {
                m_sspArtikelBild->setBackColor(color->PanelBackColor());
                m_sspArtikelBild->setForeColor(color->ButtonForeColor());
            });
            PassOver([&] { m_sspArtikel_BG->setBackColor(color->BackColor()); });
            for (Button *key : m_cmdGruppe)
                PassOver([&] { key->setBackColor(color->BackColor()); });
            // Gathers the article keys, digits, command keys and list and journal buttons, which
            // share the panel colour. The group keys are not among them: they were given the
            // background colour just above.
            QList<Button *> panelButtons(m_cmdArtikel.begin(), m_cmdArtikel.end());
            panelButtons << QList<Button *>(m_cmdNumber.begin(), m_cmdNumber.end()) << m_inputButtons
                         << m_cmdBestellungEdit << m_cmdBestellungListe << m_cmdArtikelListeOK
                         << m_cmdArtikelListeRefresh << m_cmdArtikelListeEditListe;
            panelButtons << QList<Button *>(m_jornalButtons.begin(), m_jornalButtons.end());
            for (Button *b : std::as_const(panelButtons))
                PassOver([&] { b->setBackColor(color->PanelBackColor()); });
            // The cashier display's labels take the scheme's text colour, chosen for its title
            // background: their panel stands on that background.
            PassOver([&] { m_sspDisplay->setBackColor(color->TitleBackColor()); });
            QList<QWidget *> labels{m_lblLagerBestand, m_displayLine};
            labels << QList<QWidget *>(m_lblDisplayText.begin(), m_lblDisplayText.end());
            for (QWidget *label : std::as_const(labels))
                PassOver([&] { platform::ui::SetForeColor(label, color->ForeColor()); });
            for (QLineEdit *box : {m_txtInput, m_txtMal}) {
                PassOver([&] {
                    platform::ui::SetBackColor(box, color->PanelBackColor());
                    platform::ui::SetForeColor(box, color->ButtonForeColor());
                });
            }
        }

        // The journal's delete button is offered to nobody.
        PassOver([this] { m_jornalButtons[0]->setVisible(false); });
        PassOver([this] {
            const QString autosize = readConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture")).trimmed();
            // Only the text "1" turns the fitting on; a missing or different entry gives 0.
            m_sspArtikelBild->setPictureFit(autosize == QLatin1String("1") ? 1 : 0);
        });
        PassOver([this] { m_sevRegisterBestellung->setVisible(true); });
        PassOver([this] {
            const QString view = readConfig(QStringLiteral("ARTIKEL"), QStringLiteral("ViewPictureInKasse")).trimmed();
            // An empty entry counts as a first start: the picture is shown and "1" is stored, so
            // the setting exists from then on. Later only "1" shows the picture.
            if (view.isEmpty()) {
                writeConfig(QStringLiteral("ARTIKEL"), QStringLiteral("ViewPictureInKasse"), QStringLiteral("1"));
                m_sevRegisterArtikelBild->setVisible(true);
            } else {
                m_sevRegisterArtikelBild->setVisible(view == QLatin1String("1"));
            }
        });
        PassOver([this] {
            m_sspArtikel_BG->setVisible(true);
            m_sevRegisterEingabe->setVisible(true);
        });
        platform::ui::DoEvents();
    }
    // Runs after the keys got the scheme's colours, so what the loading sets on them is not
    // overwritten by the loops above.
    PassOver([this] { LoadSWTasten(m_nAktSWGroup); });
}

// ---- Placement ------------------------------------------------------------------------------

void frmKasse::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first; Form_Resize then works with the new size of the
    // widget.
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Places the outer areas from the current size of the form. The lock holds back the display until
// the method ends. Setting the sizes of the panels makes those whose size changes lay out their
// own contents.
void frmKasse::Form_Resize()
{
    const platform::ui::WindowUpdateLock lock(this);
    // The keys' captions may have taken another font since the panel was placed.
    PassOver([this] { placeInput(); });
    // Takes the size of the form, the wanted sizes of the input and picture areas and the design
    // height of the article area. Input and picture get at least the same calculated width, so
    // that wider key captions widen both.
    const KasseLayout::Areas areas = KasseLayout::PlaceAreas(
        widthTwips(this), heightTwips(this), QSizeF(inputWidth(), Design::EingabeHeight),
        QSizeF(std::max(Design::ArtikelBildWidth, inputWidth()), Design::ArtikelBildHeight), Design::ArtikelBGHeight);
    PassOver([&] { place(m_sevRegisterEingabe, areas.eingabe); });
    PassOver([&] { place(m_sevRegisterArtikelBild, areas.artikelBild); });
    PassOver([&] {
        place(m_sspArtikel_BG, areas.artikelBG);
        m_sspArtikel_BG->setVisible(true);
    });
    PassOver([&] { place(m_sevRegisterBestellung, areas.registerBestellung); });
    PassOver([&] { place(m_sevBestellung, areas.grid); });
    PassOver([&] { place(m_sspBuchungToolBar, areas.toolBar); });
    // Where the journal's buttons do not fit beside each other, its toolbar takes two rows,
    // the second from the grid's bottom.
    QRectF jornalGrid = areas.grid;
    // Copies, so that a change for the journal leaves the rectangles of the sale grid and its
    // toolbar alone; both views otherwise share the same area.
    QRectF jornalBar = areas.toolBar;
    if (jornalButtonsWidth() > jornalBar.width()) {
        // Moving the top edge up keeps the bottom where it is. With a bar of 375 this is 405: the
        // bar grows to 780, and the grid gives up the same 405 at its bottom. Two rows of 375 with
        // the gap of 30 then fill the bar exactly.
        const double more = jornalBar.height() + Design::JornalRowGap;
        jornalBar.setTop(jornalBar.top() - more);
        jornalGrid.setBottom(jornalGrid.bottom() - more);
    }
    PassOver([&] { place(m_sevJornal, jornalGrid); });
    PassOver([&] { place(m_sspJornalToolBar, jornalBar); });
}

// Asks KasseLayout for the rectangles that belong to the current size of the panel and applies
// them. Controls of hidden views are placed as well, so a change of tab needs no new layout.
void frmKasse::sspArtikel_BG_Resize()
{
    // One size for each of the three buttons under the article list; here they are equal.
    const KasseLayout::ListeButtons buttons{
        QSizeF(Design::ListeButtonWidth, Design::ListeButtonHeight),
        QSizeF(Design::ListeButtonWidth, Design::ListeButtonHeight),
        QSizeF(Design::ListeButtonWidth, Design::ListeButtonHeight),
    };
    const KasseLayout::ArtikelPanel layout = KasseLayout::LayoutArtikelPanel(
        widthTwips(m_sspArtikel_BG), heightTwips(m_sspArtikel_BG), buttons, Design::DisplayTop);
    PassOver([&] { place(m_sevRegister, layout.registerTabs); });
    for (std::size_t i = 0; i < m_cmdGruppe.size(); ++i)
        PassOver([&] { place(m_cmdGruppe[i], layout.gruppe[i]); });
    for (std::size_t i = 0; i < m_cmdArtikel.size(); ++i)
        PassOver([&] { place(m_cmdArtikel[i], layout.artikel[i]); });
    PassOver([&] {
        // The layout supplies just the corner of this field; its size is the fixed design size.
        place(m_sevArtikelListeWarenGruppe, QRectF(layout.warenGruppe, QSizeF(Design::WarenGruppeWidth,
                                                                                Design::ListeButtonHeight)));
    });
    PassOver([&] { place(m_sevArtikelListeArtikel, layout.artikelListe); });
    PassOver([&] { place(m_cmdArtikelListeOK, layout.ok); });
    PassOver([&] { place(m_cmdArtikelListeRefresh, layout.refresh); });
    PassOver([&] { place(m_cmdArtikelListeEditListe, layout.editListe); });
    // When this changes the size of the display, its Resize signal places the three text lines
    // through sspDisplay_Resize.
    PassOver([&] { place(m_sspDisplay, layout.display); });
}

void frmKasse::sspDisplay_Resize()
{
    const double width = widthTwips(m_sspDisplay);
    // The texts are 675 high, so the first two end at 975 and 1725. The line at 1875 separates
    // them from the third, which starts at 2250. The heights are fixed; only the widths follow the
    // panel.
    const double tops[] = {300, 1050, 2250};
    for (std::size_t i = 0; i < m_lblDisplayText.size(); ++i)
        PassOver([&] { place(m_lblDisplayText[i], QRectF(300, tops[i], width - 600, 675)); });
    PassOver([&] { place(m_displayLine, QRectF(180, 1875, width - 360, 90)); });
}

// Lays the controls from right to left: list settings at the edge, then the edit button, then the
// stock label. What is left over at the left belongs to the message in the panel's caption.
void frmKasse::sspBuchungToolBar_Resize()
{
    const double width = widthTwips(m_sspBuchungToolBar);
    const double height = heightTwips(m_sspBuchungToolBar);
    const double listeWidth = buttonWidth(m_cmdBestellungListe, Design::BestellungListeWidth);
    const double editWidth = buttonWidth(m_cmdBestellungEdit, Design::BestellungEditWidth);
    const QRectF liste(width - listeWidth, 0, listeWidth, height);
    // Calculated from the left edge of its neighbour, with a gap of 15, so a button widened by its
    // font pushes the next one away and does not cover it.
    const QRectF edit(liste.left() - 15 - editWidth, 0, editWidth, height);
    PassOver([&] { place(m_cmdBestellungListe, liste); });
    PassOver([&] { place(m_cmdBestellungEdit, edit); });
    // The stock label as wide as its text (at most its design width), so that the message line
    // beside it has the rest.
    const double needed = platform::ui::PixelsToTwipsX(m_lblLagerBestand->sizeHint().width()) + 30;
    // The 30 twips are room beside the text. A short text gives a narrow label, and a long one
    // stops at 3000 and is cut there.
    const double lager = std::min(Design::LagerBestandWidth, needed);
    PassOver([&] { place(m_lblLagerBestand, QRectF(edit.left() - 30 - lager, 0, lager, height)); });
    // ShowLagerBestand calls this method without a change of the panel's size, so the panel is
    // told to repaint with its new division.
    m_sspBuchungToolBar->update();
}

// The width of the label depends on its text, so the text is set first and the toolbar laid out
// again after it.
void frmKasse::ShowLagerBestand(const QString &text)
{
    m_lblLagerBestand->setText(text);
    sspBuchungToolBar_Resize();
}

// The two setup buttons get the wider design width; a caption that needs more widens its button in
// either case. Both the sum of the widths and the placement use this method, which keeps the two
// in agreement.
double frmKasse::jornalButtonWidth(std::size_t i) const
{
    return buttonWidth(m_jornalButtons[i], (i == 3 || i == 4) ? Design::JornalSetupWidth : Design::JornalButtonWidth);
}

// The width of one full row. The loop adds a gap after each button, and the one after the last is
// taken off again. With six buttons at their design widths this is 4 * 1215 + 2 * 1695 + 5 * 15 =
// 8325 twips. The hidden delete button is counted too.
double frmKasse::jornalButtonsWidth() const
{
    double width = 0;
    for (std::size_t i = 0; i < m_jornalButtons.size(); ++i)
        width += jornalButtonWidth(i) + Design::JornalButtonGap;
    return width - Design::JornalButtonGap;
}

void frmKasse::sspJornalToolBar_Resize()
{
    // From the right: Listeneinst., Quittung einrichten, Z-Bon einrichten, Drucken,
    // Stornieren, Löschen; in two rows (the setup's buttons below) where one is too narrow.
    const double width = widthTwips(m_sspJornalToolBar);
    // Form_Resize compares the same sum to decide on the taller bar; here it decides how that
    // height is divided.
    const bool twoRows = jornalButtonsWidth() > width;
    const double height = twoRows ? (heightTwips(m_sspJornalToolBar) - Design::JornalRowGap) / 2 : heightTwips(m_sspJornalToolBar);
    double right = width;
    // The index is unsigned, so the test comes before the decrement: the body runs from the last
    // index down to 0 and the loop ends without running below zero.
    for (std::size_t i = m_jornalButtons.size(); i-- > 0;) {
        const bool lowerRow = twoRows && i >= 3;
        // The lower row has been filled with the indexes from 3 on, and right stands far to the
        // left. Without this reset the upper buttons would continue there instead of starting at
        // the edge.
        if (twoRows && i == 2)
            right = width; // the upper row starts again at the right
        const double buttonWidth = jornalButtonWidth(i);
        const double top = lowerRow ? height + Design::JornalRowGap : 0;
        // With a width of 6000 and design sizes the lower row becomes 4785 to 6000, 3075 to 4770
        // and 1365 to 3060; then the upper row begins at 6000 again.
        PassOver([&] { place(m_jornalButtons[i], QRectF(right - buttonWidth, top, buttonWidth, height)); });
        right -= buttonWidth + Design::JornalButtonGap;
    }
}

// ---- Views ----------------------------------------------------------------------------------

void frmKasse::LoadRegisterView()
{
    PassOver([this] {
        // Trimmed and turned to upper case, so the spelling in the configuration does not matter.
        // An empty or unknown entry, and also "SWTASTEN", gives the quick keys on tab 1.
        const QString view = readConfig(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView")).trimmed().toUpper();
        int tab = 1;
        if (view == QLatin1String("ARTIKEL"))
            tab = 2;
        else if (view == QLatin1String("DISPLAY"))
            tab = 3;
        // Only the selection: the load shows the view's controls itself.
        const QSignalBlocker quiet(m_sevRegister);
        // Tabs count from 1 in the order in which buildControls added them. The signal is blocked,
        // so this neither switches the controls nor writes the view back to the configuration.
        m_sevRegister->setSelectedItem(tab);
    });
}

// Hides the controls of all three views first and then shows those of the chosen one, so it does
// not need to know which view was open before. The chosen view is stored for the next
// LoadRegisterView.
void frmKasse::sevRegister_SelectChanged(platform::ui::TabStripTab *tab)
{
    try {
        for (Button *key : m_cmdGruppe)
            key->setVisible(false);
        for (Button *key : m_cmdArtikel)
            key->setVisible(false);
        // An open drop-down list is closed before its field disappears.
        m_sevArtikelListeWarenGruppe->CloseList();
        m_sevArtikelListeWarenGruppe->setVisible(false);
        m_sevArtikelListeArtikel->setVisible(false);
        for (Button *b : {m_cmdArtikelListeOK, m_cmdArtikelListeRefresh, m_cmdArtikelListeEditListe})
            b->setVisible(false);
        m_sspDisplay->setVisible(false);
        // Without a tab everything stays hidden and the stored view is left unchanged.
        if (!tab)
            return;
        // These are the keys given in buildControls, in mixed case. The names written to the
        // configuration are in capitals and are a separate set.
        const QString key = tab->key();
        if (key == QLatin1String("SWTasten")) {
            for (Button *b : m_cmdGruppe)
                b->setVisible(true);
            for (Button *b : m_cmdArtikel)
                b->setVisible(true);
            writeView(QStringLiteral("SWTASTEN"));
        } else if (key == QLatin1String("Artikel")) {
            m_sevArtikelListeWarenGruppe->setVisible(true);
            m_sevArtikelListeArtikel->setVisible(true);
            for (Button *b : {m_cmdArtikelListeOK, m_cmdArtikelListeRefresh, m_cmdArtikelListeEditListe})
                b->setVisible(true);
            // The list is loaded at each change to this tab. The view is stored afterwards, so an
            // error that leaves the loading is reported and the article list is not remembered as
            // the view.
            LoadArtikelListe_WarenGruppen();
            writeView(QStringLiteral("ARTIKEL"));
        } else if (key == QLatin1String("Display")) {
            m_sspDisplay->setVisible(true);
            writeView(QStringLiteral("DISPLAY"));
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.sevRegister_SelectChanged"));
    }
}

// The single place that writes the entry LoadRegisterView reads; section and key have to be the
// same in both.
void frmKasse::writeView(const QString &value)
{
    writeConfig(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView"), value);
}

void frmKasse::sevRegisterBestellung_SelectChanged(platform::ui::TabStripTab *tab)
{
    // Hiding both views comes first and in a step of its own, so that the sale and the journal,
    // which share one area, do not lie over each other.
    PassOver([this] {
        m_sevBestellung->setVisible(false);
        m_sspBuchungToolBar->setVisible(false);
        m_sevJornal->setVisible(false);
        m_sspJornalToolBar->setVisible(false);
    });
    PassOver([this, tab] {
        // Any tab other than "ORDER", and also no tab at all, shows the journal.
        const bool order = tab && tab->key() == QLatin1String("ORDER");
        m_sevBestellung->setVisible(order);
        m_sspBuchungToolBar->setVisible(order);
        m_sevJornal->setVisible(!order);
        m_sspJornalToolBar->setVisible(!order);
    });
    // Changing the tab takes the focus from the input line, so it is returned there whichever view
    // is shown.
    FocusInput();
}

// ---- Toolbar commands -----------------------------------------------------------------------

void frmKasse::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString name = tool->name();
    if (const KasseMenus::SWTool *row = KasseMenus::FindSWTool(name)) {
        using KasseMenus::SWAction;
        switch (row->action) {
        case SWAction::GroupEdit:
            AddSWGroup();
            break;
        case SWAction::GroupDelete:
            DeleteSWGroup();
            break;
        case SWAction::AddArtikel:
            AddSWArtikel();
            break;
        case SWAction::AddPLU:
            AddSWPLU();
            break;
        case SWAction::BackColor:
            // One method serves both menu entries; true stands for the reset of the colour.
            ChangeSWBackColor(false);
            break;
        case SWAction::BackColorReset:
            ChangeSWBackColor(true);
            break;
        case SWAction::AddBericht:
            AddSWBericht();
            break;
        case SWAction::Function: // opens its sub-menu only
            break;
        case SWAction::Delete:
            DeleteSWTaste();
            break;
        }
        return;
    }
    // Rows with the number 0 have no function to put on a key and are passed over. The key gets
    // its own caption from the table, which is kept apart from the caption shown in the menu.
    if (const KasseMenus::Function *row = KasseMenus::FindFunctionTool(name); row && row->number != 0)
        AddDirectFunction(row->number, QString::fromUtf8(row->keyCaption));
}
