/*
 * Builds the program's main window and steers a session through it, from sign-in over opening
 * modules to sign-off and program end. The constructor lays out the frame and restores its kept
 * place; Form_Load then runs once, hides the navigation and opens the login window. A click on a
 * navigation item passes through runItem, which checks conditions and rights before ModuleDispatch
 * opens the module. Windows are found through LoadedForms and closed through UnloadForm, which
 * share a marker property so that a window awaiting deletion no longer counts as loaded. Closing
 * the window while someone is signed in leads back to the login; closing it from there ends the
 * program.
 */
#include "frmMDIMain.h"

#include "MainNavigation.h"
#include "ModuleDispatch.h"
#include "frmLogin.h"

#include "common/Anmeldung.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/GutscheinServer.h"
#include "output/PrintMailSettings.h"
#include "partners/rights/frmRechteTemp.h"
#include "startup/CompanyDatabases.h"
#include "startup/DEPAT.h"

#include <Button.h>
#include <CApplication.h>
#include <CColor.h>
#include <CLineDisplay.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <CommonDialog.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Engine.h>
#include <Error.h>
#include <Field.h>
#include <NavBar.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <RegistryStore.h>
#include <Twips.h>

#include <QCloseEvent>
#include <QDataStream>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>

Q_LOGGING_CATEGORY(lcMain, "vyx.shell.main")

namespace {

// The user's own store, as the window's place is the user's and the desktop's, not the company's.
const QString PlacementKey = QStringLiteral("Software\\Vyx Group\\Vyx Group Tessaro\\frmMDIMain");
const QString PlacementValue = QStringLiteral("Geometry");

using mdlDezuzorurodu50::Internal::PassOver;

using platform::ui::TwipsToPixelsX;
using platform::ui::TwipsToPixelsY;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
// Dynamic property that UnloadForm sets on a window, and on its MDI frame if it has one. Deletion
// is deferred, so the object still exists for a while; isUnloaded reads this mark to keep it out
// of LoadedForms.
const char UnloadedProperty[] = "vyxUnloaded";

frmMDIMain *s_instance = nullptr;

// Design sizes in twips.
namespace Design {
// 1440 twips make an inch, so at 96 dpi 15 twips are one pixel and the least size of 15360 by
// 11520 comes to 1024 by 768. It is also the starting size when no placement was kept.
constexpr int MinWidth = 15360;
constexpr int MinHeight = 11520;
constexpr int TopLineHeight = 540;
constexpr int TopCornerWidth = 1365;
constexpr int DirektWahlWidth = 3045;
constexpr int DirektWahlHeight = 285;
constexpr int DirektWahlTop = 120;
constexpr int NavPanelWidth = 1395;
constexpr int LeftCornerHeight = 210;
// The bar starts 75 twips into its panel and is 1305 wide, ending at 1380 of the panel's 1395. The
// constructor keeps this difference of 90 between panel and bar when the bar has to be wider.
constexpr int NavBarLeft = 75;
constexpr int NavBarWidth = 1305;
constexpr int RightLineWidth = 135;
constexpr int BottomLineHeight = 645;
constexpr int ProgressLeft = 4740;
constexpr int ProgressTop = 330;
constexpr int ProgressHeight = 255;
} // namespace Design

// The kept placement as QWidget::saveGeometry writes it (magic number, version, frame and
// normal geometry, screen, maximised, full screen, ...): read for a placement that
// restoreGeometry refuses because it was kept on a screen of another width.
struct KeptPlacement
{
    // The place and size outside the maximised state; readPlacement returns only a valid rectangle
    // here, one with a width and height above zero.
    QRect normal;
    bool maximized = false;
};

// Reads the fields strictly in the order they were written, as the stream carries no field names.
// Returns nothing for a foreign magic number, a major version outside 1 to 3, data that ends too
// early or an empty normal rectangle.
std::optional<KeptPlacement> readPlacement(const QByteArray &data)
{
    QDataStream stream(data);
    // Fixes the encoding of the rectangles to the one saveGeometry uses, whatever default the
    // running Qt has.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor;
    if (magic != 0x1D9D0CB || major < 1 || major > 3)
        return std::nullopt;
    QRect frame;
    KeptPlacement kept;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> frame >> kept.normal >> screen >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok || !kept.normal.isValid())
        return std::nullopt;
    // A window left in full screen comes back maximised, so its frame stays reachable.
    kept.maximized = maximized != 0 || fullScreen != 0;
    return kept;
}

// A window that never got the property yields an invalid QVariant, which converts to false, so it
// counts as loaded.
bool isUnloaded(const QWidget *form)
{
    return form->property(UnloadedProperty).toBool();
}

void information(const QString &text, const QString &title = MessageTitle)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, title);
}

platform::ui::Panel *panel(QWidget *parent, const char *name)
{
    auto *p = new platform::ui::Panel(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

} // namespace

// Creates the widgets, then connects their signals, then restores the place. The Resize handlers
// use the navigation bar, the progress bar and the button without a null check, so these have to
// exist before the connections are made.
frmMDIMain::frmMDIMain(QWidget *parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
    , m_mainDlg(std::make_unique<platform::ui::CommonDialog>())
{
    using platform::ui::Panel;
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(gAppName);
    s_instance = this;
    platform::ui::RegisterForm(this);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolBar = new platform::ui::CommandBar(central);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    outer->addWidget(m_toolBar);

    m_topLine = panel(central, "sspTopLine");
    m_topLine->setFixedHeight(TwipsToPixelsY(Design::TopLineHeight));
    m_topCornerLeft = panel(m_topLine, "sspTopCornerLeft");
    m_topCornerLeft->setGeometry(0, 0, TwipsToPixelsX(Design::TopCornerWidth), TwipsToPixelsY(Design::TopLineHeight));
    m_direktWahl = new platform::ui::Button(m_topLine);
    m_direktWahl->setObjectName(QStringLiteral("cmdDirektWahl"));
    m_direktWahl->setTopTwips(Design::DirektWahlTop);
    m_direktWahl->setWidthTwips(Design::DirektWahlWidth);
    m_direktWahl->setHeightTwips(Design::DirektWahlHeight);
    // A click on the button leaves the keyboard focus in the module window the user is working in.
    m_direktWahl->setFocusPolicy(Qt::NoFocus);
    // A long company name is drawn smaller, not cut at both ends.
    m_direktWahl->setWordWrap(true);
    outer->addWidget(m_topLine);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_navPanel = panel(central, "sspBG_NavBar");
    m_navBar = new platform::ui::NavBar(m_navPanel);
    m_navBar->setObjectName(QStringLiteral("mainNavBar"));
    MainNavigation::Build(*m_navBar);
    // The bar is as wide as designed, or wider where the desktop's font needs it to show its
    // captions whole.
    m_navBarWidth = std::max(TwipsToPixelsX(Design::NavBarWidth), m_navBar->preferredWidth());
    // The panel grows with the bar. With a bar of 87 pixels at 96 dpi the panel gets 87 + 6 = 93;
    // a bar widened to 120 gives 126.
    const int navPanelWidth = m_navBarWidth + TwipsToPixelsX(Design::NavPanelWidth - Design::NavBarWidth);
    m_navPanel->setFixedWidth(navPanelWidth);
    m_leftCornerTop = panel(m_navPanel, "sspLeftCornerTop");
    m_leftCornerTop->setGeometry(0, 0, navPanelWidth, TwipsToPixelsY(Design::LeftCornerHeight));
    // The corner panel is created after the bar and would otherwise lie above it where they
    // overlap.
    m_leftCornerTop->lower();
    middle->addWidget(m_navPanel);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    middle->addWidget(m_mdiArea, 1);
    m_rightLine = panel(central, "sspRightLine");
    m_rightLine->setFixedWidth(TwipsToPixelsX(Design::RightLineWidth));
    middle->addWidget(m_rightLine);
    outer->addLayout(middle, 1);

    m_bottomLine = panel(central, "sspBottomLine");
    m_bottomLine->setFixedHeight(TwipsToPixelsY(Design::BottomLineHeight));
    m_userName = new QLabel(m_bottomLine);
    m_userName->setObjectName(QStringLiteral("lblUserName"));
    m_userName->setGeometry(TwipsToPixelsX(120), TwipsToPixelsY(300), TwipsToPixelsX(4440), TwipsToPixelsY(345));
    m_progressBar = new platform::ui::ProgressBar(m_bottomLine);
    m_progressBar->setObjectName(QStringLiteral("mainProgressBar"));
    m_progressBar->setGeometry(TwipsToPixelsX(Design::ProgressLeft), TwipsToPixelsY(Design::ProgressTop),
                               TwipsToPixelsX(1000), TwipsToPixelsY(Design::ProgressHeight));
    m_progressBar->hide();
    outer->addWidget(m_bottomLine);
    setCentralWidget(central);

    buildToolBar();

    // The engine gets its mail settings provider while still held locally; afterwards m_mainLabel
    // owns it and mainLabel() hands out references to it.
    auto engine = std::make_unique<print::Engine>(this);
    engine->setMailSettingsProvider(PrintMailSettings);
    m_mainLabel = std::move(engine);

    connect(m_navBar, &platform::ui::NavBar::ItemClick, this, &frmMDIMain::mainNavBar_ItemClick);
    connect(m_toolBar, &platform::ui::CommandBar::ToolClick, this, &frmMDIMain::mainToolBar_ToolClick);
    connect(m_direktWahl, &platform::ui::Button::clicked, this, &frmMDIMain::cmdDirektWahl_Click);
    connect(m_navPanel, &Panel::Resize, this, &frmMDIMain::sspBG_NavBar_Resize);
    connect(m_bottomLine, &Panel::Resize, this, &frmMDIMain::sspBottomLine_Resize);
    connect(m_topLine, &Panel::Resize, this, &frmMDIMain::sspTopLine_Resize);

    // Sets the design size first, so it remains in force when the registry holds no value, one of
    // another type or unreadable data.
    resize(platform::ui::TwipsToPixels(QSize(Design::MinWidth, Design::MinHeight)));
    // At the size, place and state it was left in; a place off every screen is brought back
    // onto one, also from a screen of another size.
    namespace registry = platform::win::registry;
    if (const std::optional<registry::Value> kept =
            registry::ReadValue(registry::Roots::CurrentUser, PlacementKey, PlacementValue);
        kept && kept->type == registry::ValueType::Binary) {
        // Qt's own restore is tried first. Only when it refuses is the same data read by hand, and
        // only when that fails too is a warning logged.
        if (restoreGeometry(kept->data)) {
            fitKeptPlacement();
        } else if (const std::optional<KeptPlacement> placement = readPlacement(kept->data)) {
            // The normal geometry is set before the maximised state, so that leaving that state
            // later returns the window to this size.
            setGeometry(placement->normal);
            if (placement->maximized)
                setWindowState(windowState() | Qt::WindowMaximized);
            fitKeptPlacement();
        } else {
            qCWarning(lcMain) << "the kept size and place of the main window are not readable";
        }
    }
}

// Shrinks a restored window that is larger than its screen; the position is not changed here. With
// room for 1920 by 1040, a window of 2500 by 900 becomes 1920 by 900. With room for only 1000 by
// 700, less than the 1024 by 768 minimum at 96 dpi, it is maximised instead.
void frmMDIMain::fitKeptPlacement()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize room = platform::ui::RoomOnScreen(this);
    // Without a known screen, or when both dimensions fit, the window stays as restored.
    if (!room.isValid() || (width() <= room.width() && height() <= room.height()))
        return;
    // Narrowed to the screen as far as the least size allows; on a screen too small for that,
    // the window takes the screen maximised, its frame and status line in sight.
    const QSize least = platform::ui::TwipsToPixels(QSize(Design::MinWidth, Design::MinHeight));
    if (least.width() <= room.width() && least.height() <= room.height())
        resize(size().boundedTo(room));
    else
        setWindowState(windowState() | Qt::WindowMaximized);
}

frmMDIMain::~frmMDIMain()
{
    // Clears the pointer only if it still refers to this object, so destroying one window cannot
    // wipe the entry of another created later.
    if (s_instance == this)
        s_instance = nullptr;
}

frmMDIMain *frmMDIMain::instance()
{
    return s_instance;
}

// Dereferences without a check: the constructor fills m_mainLabel and replaceMainLabel ignores
// null, so it is set for as long as the window exists.
print::ReportEngine &frmMDIMain::mainLabel() const
{
    return *m_mainLabel;
}

// Takes ownership and destroys the previous engine, so a reference obtained earlier from
// mainLabel() must not be used after this call.
void frmMDIMain::replaceMainLabel(std::unique_ptr<print::ReportEngine> engine)
{
    if (engine)
        m_mainLabel = std::move(engine);
}

platform::ui::CommonDialog &frmMDIMain::mainDlg() const
{
    return *m_mainDlg;
}

// HelpWeb gets an empty caption here and its text in Form_Load, which also decides whether the
// other two entries are visible.
void frmMDIMain::buildToolBar()
{
    using platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        m_toolBar,
        {.tools = {{nullptr, {{"mnuHilfe", "&Hilfe"}}},
                   {"Hilfe", {{"HelpWeb", ""}, {"HelpInfo", "Produktinformationen"}, {"HelpImport", "Stammdaten importieren"}}}},
         .subBands = {{"mnuHilfe", "popHelp"}},
         .bands = {{"mainMenu", nullptr, CommandBand::MenuBar, {"mnuHilfe"}},
                   {"popHelp", "Hilfe", CommandBand::Popup, {"HelpWeb", {"HelpInfo", nullptr, true}, "HelpImport"}}}});
}

void frmMDIMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window's start runs when it first shows, unless its opener ran it before.
    if (!m_loaded)
        Form_Load();
}

// Runs once, called by the opener or by the first show event. The order matters: the navigation is
// hidden and the window marked as signed out before ShowLogin puts the login window into the MDI
// area.
void frmMDIMain::Form_Load()
{
    if (m_loaded)
        return;
    // Set before the steps below, because DoEvents further down can deliver a show event, which
    // would otherwise start the load a second time.
    m_loaded = true;
    PassOver([this] { InitGUI(); });
    PassOver([this] {
        m_toolBar->Tools(QStringLiteral("HelpWeb"))->setCaption(QStringLiteral("Ihr Fachhandelspartner im Internet"));
        // Tools whose window has no line yet stay out of the menu.
        m_toolBar->Tools(QStringLiteral("HelpInfo"))
            ->setVisible(ModuleDispatch::IsRegistered(QString::fromLatin1(ModuleDispatch::Keys::About)));
        m_toolBar->Tools(QStringLiteral("HelpImport"))
            ->setVisible(ModuleDispatch::IsRegistered(QString::fromLatin1(ModuleDispatch::Keys::ImportFromFirma)));
        m_toolBar->RecalcLayout();
    });
    PassOver([this] { ShowPanel(false); });
    PassOver([this] {
        QString caption = gAppName + QStringLiteral(" - DB Version: ");
        if (gFirmenDaten)
            caption += mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("SPVersion"))).toString();
        setWindowTitle(caption);
    });
    // Places the button at the right edge even if no Resize signal has arrived yet.
    PassOver([this] { sspTopLine_Resize(); });
    // Handles the events still waiting, such as layout and painting, before the login window is
    // created.
    platform::ui::DoEvents();
    PassOver([this] { ShowLogin(); });
}

// Applies the program colours and the company name. Without gColor nothing is changed and the
// widgets keep their default look.
void frmMDIMain::InitGUI()
{
    if (!gColor)
        return;
    PassOver([this] {
        platform::ui::SetBackColor(this, gColor->PanelBackColor());
        platform::ui::SetBackColor(centralWidget(), gColor->PanelBackColor());
        for (platform::ui::Panel *line : {m_topLine, m_topCornerLeft, m_navPanel, m_leftCornerTop, m_rightLine, m_bottomLine})
            line->setBackColor(gColor->PanelBackColor());
        m_toolBar->setBackColor(gColor->PanelBackColor());
    });
    PassOver([this] { m_toolBar->setForeColor(gColor->ButtonForeColor()); });
    PassOver([this] { platform::ui::SetForeColor(m_userName, gColor->ButtonForeColor()); });
    PassOver([this] {
        m_direktWahl->setBackColor(gColor->PanelBackColor());
        m_direktWahl->setCaption(QStringLiteral("       ") + platform::ui::AsTyped(gFirmenName));
    });
}

// Switches between signed in (true) and signed out (false): the visibility of groups and items,
// the navigation bar as a whole, and the user's name in the status line. Signing in needs gUser
// positioned on the user's row, as the name is read from its current record.
void frmMDIMain::ShowPanel(bool bShow)
{
    using namespace MainNavigation;
    try {
        m_navBar->Groups(QString::fromLatin1(Groups::Kasse))->setVisible(gKasseActive);
        // Groups and items are counted from 1, so the last index is the count itself.
        for (int g = 1; g <= m_navBar->groupCount(); ++g) {
            platform::ui::NavBarGroup *group = m_navBar->Groups(g);
            for (int i = 1; i <= group->itemCount(); ++i) {
                platform::ui::NavBarItem *item = group->Items(i);
                const QString key = item->key();
                // An item without a line in the module table has nothing to open yet.
                bool visible = ModuleDispatch::IsRegistered(key);
                // This item needs both a registered module and gVMPInstalled. afterSettings
                // applies the same rule again, since the settings window can change the flag.
                if (key == QLatin1String("VMPMELDUNG"))
                    visible = visible && gVMPInstalled;
                else if (key == QLatin1String("GoBD_DSFinVK_Export") || key == QLatin1String("GoBD_TSE"))
                    visible = false;
                item->setVisible(visible);
            }
        }
        m_navBar->Groups(QString::fromLatin1(Groups::RKSV))->setVisible(gRKSVActive);
        m_navBar->setVisible(bShow);
        // Form_QueryUnload reads this to recognise a signed-in user who has no module window open.
        m_signedIn = bShow;
        if (bShow) {
            // The error is caught at the end of this same method and shown to the user; it does
            // not reach the caller.
            if (!gUser)
                throw platform::Error(91, QStringLiteral("frmMDIMain"),
                                      QStringLiteral("Objektvariable nicht festgelegt"));
            m_userName->setText(QStringLiteral("Angemeldet: ")
                                + mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("LoginName"))).toString());
        } else {
            m_userName->clear();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.ShowPanel"));
    }
}

void frmMDIMain::mainNavBar_ItemClick(int groupIndex, int itemIndex, int)
{
    try {
        // Has to come before runItem, so the temporary rights user is set up before the rights
        // check in gate.
        SetRechteTempUser();
        runItem(m_navBar->Groups(groupIndex)->Items(itemIndex)->key());
    } catch (const platform::Error &e) {
        // 438: the object does not offer the member asked for; the click just ends.
        if (e.number() != 438)
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.mainNavBar_ItemClick"));
    }
}

// False ends the click in runItem without opening anything.
bool frmMDIMain::gate(int recht, const QString &caption)
{
    return CheckRecht(Rechte::Index(recht), caption, this);
}

// Opens the module behind a navigation key. The checks run from cheap to interactive: an unknown
// or unregistered key ends silently, a function that is switched off gives a notice, and only then
// is the right checked. A few keys need work before or after opening; the others go straight to
// the last line.
void frmMDIMain::runItem(const QString &key)
{
    const MainNavigation::ItemRow *row = MainNavigation::FindItem(key);
    if (!row || !ModuleDispatch::IsRegistered(key))
        return;

    if (key == QLatin1String("INVENTUR") && !gInventurActive) {
        information(QStringLiteral("Die Funktion Inventur wurde nicht aktiviert.\r\n\r\n"
                                   "Wahrscheinlich konnte die Datenbank für Inventuren nicht gefunden oder "
                                   "geöffnet werden."));
        return;
    }
    if (key == QLatin1String("DATEVEXPORT")) {
        // Missing company data counts as not activated and leads to the same notice.
        const bool datevActive = gFirmenDaten
                                 && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("DatevActive")))
                                        .toBool();
        if (!datevActive) {
            information(QStringLiteral("Datev Buchungen sind für diese Firma nicht aktiviert.\r\n\r\n"
                                       "Diese Option finden Sie im Menüpunkt Einstellungen -> "
                                       "Programmeinstellungen -> Finanzdaten."));
            return;
        }
    }
    // A negative number in the item's row means that the item needs no right.
    if (row->recht >= 0 && !gate(row->recht, QString::fromUtf8(row->grantCaption)))
        return;

    // Without the voucher server this key falls through to the plain opening at the end. If the
    // server cannot be opened, the module is not opened either.
    if (key == QLatin1String("GUTSCHEIN") && gUseGutscheinServer) {
        if (!mdlDezuzorurodu50::OpenGutscheinServer(false))
            return;
        struct CloseServer
        {
            // The destructor closes the server however the block is left, also when opening the
            // module throws.
            ~CloseServer() { mdlDezuzorurodu50::CloseGutscheinServer(); }
        } closeServer;
        ModuleDispatch::Open(key, *this);
        return;
    }
    if (key == QLatin1String("FIRMENDATEN")) {
        gFirmenDatenDlg.Mode = 0;
        // Reset before the window opens, so that a confirmation left from an earlier visit does
        // not trigger the requery below.
        gFirmenDatenDlg.bOK = false;
        ModuleDispatch::Open(key, *this);
        if (gFirmenDatenDlg.bOK && gFirmenDaten)
            gFirmenDaten->Requery();
        return;
    }
    if (key == QLatin1String("SETTINGS")) {
        // Cleared first, so afterSettings sees true only if this visit saved something.
        gSettingsSaved = false;
        ModuleDispatch::Open(key, *this);
        afterSettings();
        return;
    }
    if (key == QLatin1String("RECHTE")) {
        ModuleDispatch::Open(key, *this);
        // The rights window may have changed the signed-in user's row; the user list is read
        // anew and stays on that user.
        if (gUser && gUser->State() == ado::adStateOpen) {
            const long current = gUser->currentIndex();
            // A recordset can stand before the first or after the last row. With 5 rows the valid
            // positions are 0 to 4; at -1 or 5 reading a field would fail.
            const bool onRow = current >= 0 && current < gUser->RecordCount();
            // Read before the requery, because row positions may shift when the list is read anew;
            // the personnel number still identifies the user.
            const ado::Variant nr = onRow ? gUser->Fields(QStringLiteral("PersonalNr")).Value() : ado::Variant();
            gUser->Requery();
            // A negative result means not found. The recordset then stays where the requery left
            // it, and only a warning is logged.
            const long row = onRow ? Anmeldung::RowOfPersonalNr(*gUser, nr.toLongLong()) : -1;
            if (row >= 0)
                gUser->moveTo(row);
            else
                qCWarning(lcMain) << "the signed-in user is no longer listed after the rights window";
        }
        return;
    }
    ModuleDispatch::Open(key, *this);
}

// The item's visibility is brought up to date even when nothing was saved; the windows are
// coloured and labelled anew only after a save.
void frmMDIMain::afterSettings()
{
    platform::ui::NavBarItem *vmp = m_navBar->Groups(QString::fromLatin1(MainNavigation::Groups::Auswertung))
                                        ->Items(QStringLiteral("VMPMELDUNG"));
    vmp->setVisible(gVMPInstalled && ModuleDispatch::IsRegistered(vmp->key()));
    if (!gSettingsSaved)
        return;
    // In load order; the first window without InitGUI ends the pass.
    for (QWidget *form : LoadedForms()) {
        auto *target = dynamic_cast<platform::ui::InitGuiForm *>(form);
        if (!target)
            break;
        target->InitGUI();
    }
}

// Signs the user off, or refuses while the register still holds bookings. The refusal comes before
// any change, so the navigation, the user name and the open windows stay as they are and the
// register is brought to the front with a message.
void frmMDIMain::Logout_User()
{
    try {
        QWidget *kasse = nullptr;
        for (QWidget *form : LoadedForms()) {
            if (form->objectName() == QLatin1String(ModuleDispatch::Keys::Kasse))
                kasse = form;
        }
        // Casting a null pointer gives null, so without an open register this test is skipped and
        // the sign-off goes on.
        if (auto *signOff = dynamic_cast<KasseSignOff *>(kasse); signOff && signOff->BestellungCount() > 0) {
            ShowModule(kasse);
            signOff->ArtikelNotFound(QStringLiteral("Bitte zuerst Buchungen abrechnen."));
            return;
        }
        ShowPanel(false);
        if (kasse)
            UnloadForm(kasse);
        // LoadedForms is asked again and now leaves out the register just marked as unloaded. The
        // list is a copy, so unloading while walking through it is fine.
        for (QWidget *form : LoadedForms()) {
            if (form != this)
                UnloadForm(form);
        }
        // Has to follow the loop, which would otherwise unload the new login window as well.
        ShowLogin();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.Logout_User"));
    }
}

void frmMDIMain::mainToolBar_ToolClick(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString name = tool->name();
    try {
        if (name == QLatin1String("HelpInfo")) {
            ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::About), *this);
        } else if (name == QLatin1String("HelpImport")) {
            // A loaded login window is the sign that nobody is signed in; the data import is
            // offered only in that state.
            QWidget *login = nullptr;
            for (QWidget *form : LoadedForms()) {
                if (form->objectName() == QLatin1String("frmLogin"))
                    login = form;
            }
            if (!login) {
                information(QStringLiteral("Sie müssen die Kasse zuerst schließen, um Daten aus einer anderen "
                                           "Firma zu übernehmen."));
                return;
            }
            // Nobody is signed in here: the grant is asked for in any case.
            gRechteTemp.LoginName.clear();
            gRechteTemp.PersonalNr = 0;
            if (!RequestRechteTemp(QStringLiteral("ProgrammSetup"), QStringLiteral("Programmeinstellungen..."), this))
                return;
            ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::ImportFromFirma), *this);
            // The import may have changed the users, so the list in the login window is read
            // again.
            if (auto *loginWindow = qobject_cast<frmLogin *>(login)) {
                loginWindow->LoadPersonal();
                loginWindow->repaint();
            }
        }
    } catch (const platform::Error &e) {
        // The windows opened here report their own errors; anything else must not leave the slot.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.mainToolBar_Click"), name);
    }
}

// Opens the help menu at the button's left edge. The button ends at 120 + 285 = 405 twips, which
// is 27 pixels at 96 dpi, hence the vertical offset below the top line's upper edge.
void frmMDIMain::cmdDirektWahl_Click()
{
    const QPoint origin = m_topLine->mapToGlobal(QPoint(0, 0));
    const QPoint buttonLeft = m_direktWahl->mapToGlobal(QPoint(0, 0));
    const QRect exclude(origin, m_direktWahl->size());
    m_toolBar->PopupMenu(QStringLiteral("popHelp"), buttonLeft.x(), origin.y() + 27, exclude);
}

// Fills the panel below the corner strip. At 96 dpi the strip takes 14 pixels, so a panel 700 high
// leaves 686 for the bar; a panel lower than the strip gives 0, not a negative height.
void frmMDIMain::sspBG_NavBar_Resize()
{
    const int top = TwipsToPixelsY(Design::LeftCornerHeight);
    m_navBar->setGeometry(TwipsToPixelsX(Design::NavBarLeft), top, m_navBarWidth,
                          std::max(0, m_navPanel->height() - top));
}

void frmMDIMain::sspBottomLine_Resize()
{
    m_progressBar->resize(std::max(0, m_bottomLine->width() - m_progressBar->x() - TwipsToPixelsX(480)),
                          m_progressBar->height());
}

void frmMDIMain::sspTopLine_Resize()
{
    m_direktWahl->move(std::max(0, m_topLine->width() - m_direktWahl->width() - TwipsToPixelsX(120)),
                       m_direktWahl->y());
}

void frmMDIMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // These states are exempt from the least size. fitKeptPlacement relies on this when it
    // maximises the window on a screen smaller than the minimum.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize least = platform::ui::TwipsToPixels(QSize(Design::MinWidth, Design::MinHeight));
    // Resizing here raises another resize event, but by then both dimensions reach the minimum, so
    // it stops after one more pass. At 96 dpi 900 by 800 becomes 1024 by 800.
    if (width() < least.width() || height() < least.height())
        resize(std::max(width(), least.width()), std::max(height(), least.height()));
}

// Returns a snapshot with this window first, then the registered forms in their order, then forms
// found only in the MDI area. Nothing appears twice, and windows already passed to UnloadForm are
// left out.
QList<QWidget *> frmMDIMain::LoadedForms() const
{
    QList<QWidget *> forms{const_cast<frmMDIMain *>(this)};
    for (QWidget *form : platform::ui::Forms()) {
        if (form != this && !isUnloaded(form))
            forms << form;
    }
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        QWidget *form = window->widget();
        if (form && !isUnloaded(form) && !isUnloaded(window) && !forms.contains(form))
            forms << form;
    }
    return forms;
}

// Shows a form in the MDI area, registering it only if it is not registered yet, so repeated calls
// for an open window do no harm. Null is ignored.
void frmMDIMain::ShowModule(QWidget *form)
{
    if (!form)
        return;
    if (!platform::ui::Forms().contains(form))
        platform::ui::RegisterForm(form);
    platform::ui::ShowMdiChild(m_mdiArea, form);
}

// Marks, hides and schedules the deletion. Deleting later rather than at once lets a form be
// unloaded from within its own handler. Null or a second call does nothing.
void frmMDIMain::UnloadForm(QWidget *form)
{
    if (!form || isUnloaded(form))
        return;
    form->setProperty(UnloadedProperty, true);
    // A form inside an MDI frame goes with the frame: deleting the parent deletes its child, and
    // no empty frame stays behind.
    if (auto *window = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        window->setProperty(UnloadedProperty, true);
        window->hide();
        window->deleteLater();
    } else {
        form->hide();
        form->deleteLater();
    }
}

void frmMDIMain::ShowLogin()
{
    auto *login = new frmLogin(*this);
    // Loaded before it is shown, so the user list is already filled when the window appears;
    // Form_Load itself does not wait for a show event here. The focus is set last, once the window
    // is on screen.
    login->Form_Load();
    ShowModule(login);
    login->FocusPin();
}

void frmMDIMain::SaveWindowPlacement() const
{
    namespace registry = platform::win::registry;
    if (!registry::WriteValue(registry::Roots::CurrentUser, PlacementKey, PlacementValue,
                              {registry::ValueType::Binary, saveGeometry()}))
        qCWarning(lcMain) << "the main window's size and place could not be kept";
}

void frmMDIMain::closeEvent(QCloseEvent *event)
{
    // Saved first, because Form_QueryUnload can hide the window. The placement is therefore kept
    // even if the close is then turned into a sign-off.
    SaveWindowPlacement();
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

// Decides whether a close ends the program. With a module window open, or a user signed in without
// one, it sets cancel and signs off; cancel stays set even if Logout_User refuses because of open
// bookings. Otherwise it shuts down the display, the DEP outbox and the databases in that order.
void frmMDIMain::Form_QueryUnload(bool &cancel)
{
    bool loginLoaded = false;
    // With m_bResetStart set, the sign-off is skipped and the shutdown runs directly. loginLoaded
    // then stays false, so no backup is offered at the end.
    if (!m_bResetStart) {
        for (QWidget *form : LoadedForms()) {
            if (form == this)
                continue;
            if (form->objectName() == QLatin1String("frmLogin")) {
                loginLoaded = true;
                continue;
            }
            // A signed-in user's window is open: sign off instead of ending.
            cancel = true;
            Logout_User();
            return;
        }
        // Signed in with no window open (after a Z closing, or with the register switched off):
        // the close signs off all the same; the sign-in's close then ends the program.
        if (m_signedIn && !loginLoaded) {
            cancel = true;
            Logout_User();
            return;
        }
    }
    PassOver([] {
        // The local shared pointer keeps the display object alive while it is cleared and closed;
        // without gOpos it is null and the step does nothing.
        const std::shared_ptr<VyxOposDllExt::CLineDisplay> display = gOpos ? gOpos->Display() : nullptr;
        if (display && display->IsActive() && display->DisplayOpen()) {
            display->DisplayCommand_Clear();
            display->DisplayClose();
        }
    });
    PassOver([this] {
        hide();
        platform::ui::DoEvents();
    });
    // RKSV: the records of committed bookings reach the DEP before the databases close.
    if (gRKSVActive && gDEPAT)
        PassOver([] { gDEPAT->MoveOutbox(); });
    // Comes after the outbox has been moved and before the backup window opens, which therefore
    // starts with the company connections already released.
    PassOver([] { mdlDezuzorurodu50::ReleaseCompanyConnections(); });
    // The backup is offered only when the program is ended from the login window, the option is
    // on, no SQL server is in use and the module is registered.
    if (loginLoaded && gShowBackupDialog && !gSQLServerActive
        && ModuleDispatch::IsRegistered(QString::fromLatin1(ModuleDispatch::Keys::Backup))) {
        PassOver([this] {
            platform::ui::DoEvents();
            ModuleDispatch::Open(QString::fromLatin1(ModuleDispatch::Keys::Backup), *this);
        });
    }
}
