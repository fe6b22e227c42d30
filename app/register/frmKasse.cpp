/*
 * Runs the register window: it loads the till period, the journal and the current sale, turns keys
 * into the register's commands and keeps the focus in the input line. Open either brings the
 * loaded window forward or builds one, and shows it only if Form_Load got far enough to set
 * gKasseLoaded. Key presses come through the key preview to the three Form_Key handlers, and text
 * changes to txtInput_Change. Messages to the cashier pass through showKassenMeldung, which
 * empties both entry fields and returns the focus. The recordsets are members shared by these
 * routines, and they exist only once Form_Load has created them.
 */
#include "frmKasse.h"

#include "KasseAuftragVerwaltung.h"
#include "KartenRueckzahlung.h"
#include "KasseGrenzen.h"

#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/frmInputBox.h"
#include "shell/MainNavigation.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <KeyCodes.h>
#include <KeyPreview.h>
#include <NavBar.h>
#include <Panel.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <TabStrip.h>

#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTime>

#include <optional>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

namespace Key {
// Key codes as key-down and key-up deliver them. Form_KeyPress compares Enter with a character
// code instead, where 13 is the carriage return. Delete must not be tested there, because 46 as a
// character is the full stop.
constexpr int Delete = 46;
constexpr int Enter = 13;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F10 = 121;
constexpr int F11 = 122;
} // namespace Key

// The recordset is returned closed. Cursor and lock settings have to be made before Open, since
// ADO does not let them be changed on an open recordset.
std::shared_ptr<ado::Recordset> clientRecordset(const std::shared_ptr<ado::Connection> &connection, int cursorType,
                                                int lockType)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->setCursorType(cursorType);
    rs->setLockType(lockType);
    rs->setActiveConnection(connection);
    return rs;
}

} // namespace

frmKasse::frmKasse(frmMDIMain &main, QWidget *parent)
    : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("frmKasse"));
    setWindowTitle(QStringLiteral("Kassenbetrieb"));
    buildControls();

    // Connected after buildControls, because the handlers and the connection to m_txtInput below
    // need the controls to exist.
    m_keyPreview = new platform::ui::KeyPreview(this);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyDown, this, &frmKasse::Form_KeyDown);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyPress, this, &frmKasse::Form_KeyPress);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyUp, this, &frmKasse::Form_KeyUp);
    connect(m_txtInput, &QLineEdit::textChanged, this, &frmKasse::txtInput_Change);
}

// Covers a window that is destroyed without a close event. After a normal close this runs a second
// time and finds the recordset closed already.
frmKasse::~frmKasse()
{
    Form_QueryUnload();
}

void frmKasse::Open(frmMDIMain &main)
{
    // A loaded register is reused, so a running sale is not loaded a second time beside itself.
    for (QWidget *form : main.LoadedForms()) {
        if (auto *loaded = qobject_cast<frmKasse *>(form)) {
            main.ShowModule(form);
            // Shown again while it may be the active window already (the navigation item, a
            // closing routine): the next scan or function key still reaches the register.
            loaded->FocusInput();
            return;
        }
    }
    // Cleared before the load and set near the end of Form_Load. When the cashier cancels the
    // float dialog, Form_Load returns early, the flag stays false and the new window is unloaded
    // without having been shown.
    gKasseLoaded = false;
    auto *kasse = new frmKasse(main);
    // Order management: the hand-over of a sale to the order editor.
    kasse->setAuftragDienste(std::make_shared<KasseAuftragVerwaltung>());
    try {
        kasse->Form_Load();
    } catch (...) {
        // The half-loaded window is removed first, then the error goes on to the caller of Open.
        frmMDIMain::UnloadForm(kasse);
        throw;
    }
    if (!gKasseLoaded) {
        frmMDIMain::UnloadForm(kasse);
        return;
    }
    main.ShowModule(kasse);
    kasse->FocusInput();
}

// ---- Load ---------------------------------------------------------------------------------

void frmKasse::Form_Load()
{
    m_loading = true;
    // Resets m_loading on each way out of the load, including the early return and a thrown error.
    struct Loading
    {
        bool &flag;
        ~Loading() { flag = false; }
    } loading{m_loading};

    // The hourglass while the load works, the normal pointer while the float is asked.
    if (!gSystem || !gConnection || !gSettingsConnection || !gOrderConnection)
        throw platform::Error(91, QStringLiteral("frmKasse"),
                              QStringLiteral("Die Datenbanken der Firma sind nicht geöffnet."));
    // Held in an optional so that the hourglass can be dropped for the float dialog and set again
    // within the same scope.
    std::optional<platform::ui::Hourglass> pointer;
    pointer.emplace();
    RS_ArtikelListe = std::make_shared<ado::Recordset>();
    InitGUI();

    RS_KassenAbschluss = clientRecordset(gConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    // Several open periods of one station (a name used twice, a row opened by hand): the
    // oldest is continued, so all its receipts stay in one period.
    RS_KassenAbschluss->Open(QStringLiteral("SELECT * FROM tbKassenAbschluss WHERE Maschine=? AND IsAbschluss=0 "
                                            "ORDER BY AbschlussID ASC;"),
                             {gSystem->ComputerName()});
    if (RS_KassenAbschluss->Eof()) {
        // gInputBox carries the question to the dialog and the answer back. bOK starts as false,
        // so closing the dialog without confirming counts as a refusal.
        gInputBox.bOK = false;
        gInputBox.Caption = QStringLiteral("Eingabe erforderlich");
        gInputBox.Title = QStringLiteral("Kassenanfangsbestand...");
        gInputBox.Description = QStringLiteral("Geben Sie den Kassenanfangsbestand (Wechselgeld) ein.");
        gInputBox.FieldCaption = QStringLiteral("Betrag");
        gInputBox.InputType = 1;
        gInputBox.Value = 0;
        if (gShowWechselGeldDialog) {
            pointer.reset();
            OpenKassenLade();
            platform::ui::DoEvents();
            frmInputBox(&m_main).exec();
            // No period has been written at this point, so the next start asks for the float
            // again.
            if (!gInputBox.bOK)
                return;
            pointer.emplace();
            platform::ui::DoEvents();
        }
        // Also reached when the float dialog is switched off; the period then starts with 0.
        openTillPeriod();
    }

    LoadSWGroups();
    cmdGruppe_Click(0);
    LoadSQLFieldListArtikelListe();
    tmpArtikel = clientRecordset(gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
    RS_KasseBuchung = clientRecordset(gConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    LoadSQLFieldListKasseBuchung();
    // Kept card reversals the main database could not take before are handed over now.
    KartenRueckzahlung::abgleichen();
    LoadKasseBuchungen();
    // A payment that a crash interrupted is settled before the sale is shown.
    SettleKassiervorgang();
    RS_Bestellung = clientRecordset(gOrderConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    LoadSQLFieldListBestellung();
    LoadBestellungen();
    // The customer is taken from the current row of the sale; with no line in the sale, 0 is
    // passed to FindKunde.
    qint32 kunde = 0;
    if (m_sevBestellung->rowCount() > 0 && RS_Bestellung->State() == ado::adStateOpen && !RS_Bestellung->Eof())
        kunde = RS_Bestellung->Fields(QStringLiteral("KundenNr")).Value().toInt();
    FindKunde(kunde);
    LoadRegisterView();
    sevRegister_SelectChanged(m_sevRegister->selectedItem());
    pointer.reset();
    // From here on Open will show the window. The hourglass is already gone, since the next step
    // may have something to tell the cashier.
    gKasseLoaded = true;
    // A card payment or reversal a former run left with the terminal is named at once.
    KartenVorgangKlaeren();
}

// Adds the row that marks this station's till period as open. IsAbschluss false together with the
// computer name is what Form_Load searches for, so the next start continues this period. The
// dialog's value is used only when the dialog is switched on, as gInputBox may otherwise hold
// anything from an earlier question.
void frmKasse::openTillPeriod()
{
    const ado::Variant wechselGeld = gShowWechselGeldDialog ? gInputBox.Value : ado::Variant(0.0);
    RS_KassenAbschluss->AddNew();
    RS_KassenAbschluss->Fields(QStringLiteral("Maschine")).setValue(gSystem->ComputerName());
    RS_KassenAbschluss->Fields(QStringLiteral("StartDatum")).setValue(QDate::currentDate());
    RS_KassenAbschluss->Fields(QStringLiteral("StartZeit")).setValue(QTime::currentTime());
    RS_KassenAbschluss->Fields(QStringLiteral("EndDatum")).setValue(ado::Variant::null());
    RS_KassenAbschluss->Fields(QStringLiteral("EndZeit")).setValue(ado::Variant::null());
    RS_KassenAbschluss->Fields(QStringLiteral("PersonalNr")).setValue(0);
    RS_KassenAbschluss->Fields(QStringLiteral("PersonalName")).setValue(QString());
    RS_KassenAbschluss->Fields(QStringLiteral("IsAbschluss")).setValue(false);
    RS_KassenAbschluss->Fields(QStringLiteral("WechselGeld")).setValue(wechselGeld);
    RS_KassenAbschluss->Update();
    // Runs the query of Form_Load again, so the recordset holds the new period as read from the
    // database.
    RS_KassenAbschluss->Requery();
}

// Each step is passed over on its own, so a failure in one does not keep the later ones from
// running. Activation always leads back to the sale: the journal and its toolbar are hidden, and
// the focus is set last, after pending events have been handled.
void frmKasse::Form_Activate()
{
    PassOver([] {
        if (gFirmenDaten)
            gFirmenDaten->Requery();
    });
    PassOver([this] {
        if (platform::ui::NavBar *bar = m_main.mainNavBar())
            bar->SelectGroup(QString::fromLatin1(MainNavigation::Groups::Kasse));
    });
    PassOver([this] { m_sevRegisterBestellung->setSelectedItem(1); });
    PassOver([this] {
        m_sevBestellung->setVisible(true);
        m_sspBuchungToolBar->setVisible(true);
        m_sevJornal->setVisible(false);
        m_sspJornalToolBar->setVisible(false);
    });
    platform::ui::DoEvents();
    PassOver([this] {
        m_txtInput->setVisible(true);
        FocusInput();
    });
}

// Called from both closeEvent and the destructor; the state check makes the second call do
// nothing.
void frmKasse::Form_QueryUnload()
{
    PassOver([this] {
        if (RS_KassenAbschluss && RS_KassenAbschluss->State() != ado::adStateClosed)
            RS_KassenAbschluss->Close();
    });
}

void frmKasse::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    event->accept();
}

// The MDI window around the register is not known in the constructor, so the connection is made
// when the register is shown. m_activateConnected prevents a second connection, which would run
// Form_Activate twice per activation. Outside an MDI area the flag stays false and a later show
// tries again.
void frmKasse::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Inside the main window the register is activated as its window of the MDI area.
    if (m_activateConnected)
        return;
    auto *window = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = window ? window->mdiArea() : nullptr;
    if (!area)
        return;
    m_activateConnected = true;
    connect(area, &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow *active) {
        // The area reports the activation of each of its windows, and a null pointer when none is
        // active.
        if (active && active == window)
            Form_Activate();
    });
}

void frmKasse::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange arrives when the window gains and when it loses activation; isActiveWindow
    // lets only the gain through.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !isVisible())
        return;
    // The main window (or the register's own window) is active again, after a dialog, a message
    // or another program: while the register is the window in front, the cashier's scans and
    // function keys go to the input line again.
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        QMdiArea *area = window->mdiArea();
        // Another window of the area is in front, so its focus is left alone.
        if (area && area->activeSubWindow() != window)
            return;
    }
    FocusInput();
}

// ---- Keys ----------------------------------------------------------------------------------

void frmKasse::Form_KeyDown(int &keyCode, int &shift)
{
    try {
        if (keyCode == Key::Delete) {
            cmdStorno_Click();
            // The parameters are references: 0 tells the key preview that the key is used up, so
            // that Delete does not also edit the input line.
            keyCode = 0;
            shift = 0;
            return;
        }
        // The remaining keys go to the list that belongs to the selected tab: the sale for tab 1,
        // the journal for another tab or none.
        const platform::ui::TabStripTab *tab = m_sevRegisterBestellung->selectedItem();
        if (tab && tab->index() == 1)
            m_sevBestellung->HandleKeyDown(keyCode, shift);
        else
            m_sevJornal->HandleKeyDown(keyCode, shift);
    } catch (const platform::Error &) {
        // A key the grid cannot take changes nothing.
    }
}

void frmKasse::Form_KeyPress(int &keyAscii)
{
    if (keyAscii != Key::Enter)
        return;
    // Enter in the article list takes its row over (the list's own key press).
    if (m_sevArtikelListeArtikel && m_sevArtikelListeArtikel->isAncestorOf(focusWidget()))
        return;
    // Uses up the key before the command runs, so that it stays used even when cmdEnter_Click
    // throws.
    keyAscii = 0;
    try {
        cmdEnter_Click();
    } catch (const platform::Error &) {
        // The routine reports its own failures.
    }
}

void frmKasse::Form_KeyUp(int &keyCode, int &shift)
{
    // The toolbar has the first claim. A key it takes becomes 0 and matches no case below, so one
    // key press does not start two commands.
    if (m_mainToolBar->OnKeyUp(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
    switch (keyCode) {
    case Key::F3:
        cmdSearch_Click();
        break;
    case Key::F4:
        cmdKunde_Click();
        break;
    case Key::F5:
        cmdZwischenSumme_Click();
        break;
    case Key::F6:
        cmdParken_Click();
        break;
    case Key::F7:
        cmdLaden_Click();
        break;
    case Key::F10:
        cmdBar_Click();
        break;
    case Key::F11:
        cmdKarte_Click();
        break;
    default:
        break;
    }
    // Every key release ends here as used, including keys that no case handles.
    keyCode = 0;
    shift = 0;
}

void frmKasse::txtInput_Change()
{
    try {
        const QString text = m_txtInput->text();
        // A trailing asterisk makes the number before it the quantity: "3*" puts 3 into m_txtMal
        // and empties the input line. After text that is no number just the asterisk is removed,
        // so "abc*" becomes "abc". Both setText calls on the input line raise this handler again,
        // and it returns here because the asterisk is gone.
        if (!text.endsWith(QLatin1Char('*')))
            return;
        QString rest = text;
        rest.remove(QLatin1Char('*'));
        if (GermanFormat::IsNumeric(rest)) {
            // A quantity no line can hold is refused as it is typed.
            if (const std::optional<QString> zuGross = KasseGrenzen::MengeAbgelehnt(GermanFormat::CDbl(rest).value_or(0))) {
                // The message routine empties the input line and the quantity, so nothing has to
                // be reset here.
                ArtikelNotFound(*zuGross);
                return;
            }
            m_txtMal->setText(rest);
            m_txtInput->setText(QString());
        } else {
            m_txtInput->setText(rest);
            m_txtInput->setCursorPosition(int(rest.size()));
        }
        FocusInput();
    } catch (const platform::Error &) {
        // The entry stays as it is.
    }
}

// ---- Message line --------------------------------------------------------------------------

void frmKasse::ArtikelNotFound(const QString &szText)
{
    // A blank text shows no message and leaves both entries as they are.
    if (szText.trimmed().isEmpty())
        return;
    showKassenMeldung(m_sspBuchungToolBar, szText);
}

// The caption stays visible for as long as the message box or the sound lasts and is emptied
// afterwards. DoEvents right after setting it lets it be painted before the signal starts. The
// message box setting comes first: when it is on, neither the wave file nor the beeps are played.
// Clearing, like showing, is split into separate steps so that a failure in one still leaves the
// others to run.
void frmKasse::showKassenMeldung(platform::ui::Panel *panel, const QString &szText)
{
    PassOver([panel, &szText] {
        panel->setCaption(QStringLiteral(" ") + szText);
        platform::ui::DoEvents();
    });
    PassOver([&szText] {
        if (gShowKassenMeldungToMsgBox) {
            platform::ui::MsgBox(QStringLiteral("Kassenmeldung:\r\n\r\n") + szText,
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Kassenmeldung..."));
        } else if (gBeepAtSoundKarte) {
            platform::ui::PlayWave(gAppPath + QStringLiteral("error.wav"));
            platform::ui::DoEvents();
        } else {
            platform::ui::Beep(200, 300);
            platform::ui::Beep(500, 500);
            platform::ui::Beep(200, 300);
        }
    });
    platform::ui::DoEvents();
    PassOver([panel] { panel->setCaption(QString()); });
    PassOver([this] { m_txtInput->setText(QString()); });
    PassOver([this] { m_txtMal->setText(QString()); });
    FocusInput();
}

// Counts the rows shown in the list, not the records of RS_Bestellung.
int frmKasse::BestellungCount() const
{
    return m_sevBestellung->rowCount();
}

// Hands out the register's own recordset, not a copy, so moving or closing it in the caller
// affects the register too. The pointer is null before Form_Load. The same holds for Journal.
std::shared_ptr<ado::Recordset> frmKasse::TillPeriod() const
{
    return RS_KassenAbschluss;
}

std::shared_ptr<ado::Recordset> frmKasse::Journal() const
{
    return RS_KasseBuchung;
}

void frmKasse::RefreshJornal()
{
    if (m_sevJornal)
        m_sevJornal->Refresh();
}

void frmKasse::SetFocusInput()
{
    FocusInput();
}

void frmKasse::FocusInput()
{
    if (m_txtInput)
        m_txtInput->setFocus();
}

void frmKasse::Refuse(const QString &caption)
{
    // A caption set in m_functionCaption takes precedence over the one passed in.
    const QString named = m_functionCaption.isEmpty() ? caption : m_functionCaption;
    // Stays set after the message, so the code that started the function can tell that it was
    // refused.
    m_refused = true;
    ArtikelNotFound(QStringLiteral("Die Funktion \"%1\" steht noch nicht zur Verfügung.").arg(named));
}

// The company's Config.ini. Without the system object (before the start-up made it) nothing
// is read or written.
QString frmKasse::readConfig(const QString &section, const QString &key) const
{
    // The file name is appended directly, so gFirmenPath must end with a path separator.
    return gSystem ? gSystem->ReadProfileString(section, key, gFirmenPath + QStringLiteral("Config.ini")) : QString();
}

void frmKasse::writeConfig(const QString &section, const QString &key, const QString &value) const
{
    if (gSystem)
        gSystem->WriteProfileString(section, key, value, gFirmenPath + QStringLiteral("Config.ini"));
}
