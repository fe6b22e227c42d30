/*
 * Runs the sign-in window inside a started main window against a seeded database and checks what
 * it leaves behind: the signed-in user, the rights array, the last staff number, labels, dialogs
 * and the navigation bar. The usual path is seed, startMain, loginOf to reach the login window,
 * signInAs to enter a PIN or barcode, then a look at the globals. Seeding and mode flags come
 * before startMain, and an expected message is queued before the step that raises it. The globals
 * outlive a window, so tests that start several windows in a loop reset or set the ones they
 * compare. The closing tests for greeting and birthday call plain functions and need no window.
 */
#include "ShellFixture.h"

#include <ModalDriver.h>
#include <WholeWidgets.h>

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/LoginSupport.h"
#include "shell/MainNavigation.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"
#include "DepatStub.h"

#include <Button.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <KeyCodes.h>
#include <NavBar.h>
#include <Recordset.h>
#include <TabStrip.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QFileInfo>
#include <QTableView>
#include <QTime>
#include <QScopeGuard>
#include <QApplication>

using platform::ui::CaptionEdit;
using platform::ui::DataGrid;
using shelltest::ShellTest;

namespace {

// Title of the refusal messages. Failures that end in the error report are expected under
// "frmLogin.LoginUser" instead, which is how the tests tell the two apart.
const QString LoginTitle = QStringLiteral("Anmeldung...");

class LoginTest : public ShellTest
{
protected:
    // Seeds one member per sign-in outcome. The numbers matter as well as the names, because the
    // barcode cases address members by them: USR2 is the second one, USR6 the sixth.
    LoginTest()
    {
        // The names listed are the rights this group holds. It lacks AuftragSimply, which the test
        // of LoadAuftragSimply relies on to see a true value turned false.
        addGruppe(QStringLiteral("Kasse"), {QStringLiteral("Artikel"), QStringLiteral("KassenJornal")});
        addGruppe(QStringLiteral("Chef"), {QStringLiteral("Artikel"), QStringLiteral("Kunden"), QStringLiteral("GoBDExport"),
                                           QStringLiteral("EigenBedarf"), QStringLiteral("AuftragSimply")});
        addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
        addPersonal(2, QStringLiteral("bernd"), QStringLiteral("Chef"), QStringLiteral("2222"));
        // The trailing -1 blocks this member, the same value a later test writes to IsGesperrt. A
        // blocked member is missing from the list and is also not found by barcode.
        addPersonal(3, QStringLiteral("carl"), QStringLiteral("Chef"), QStringLiteral("3333"), -1);
        // This group has no row in the rights table, so even the right PIN ends in a refusal, one
        // that names the group.
        addPersonal(4, QStringLiteral("dora"), QStringLiteral("Fehlt"), QStringLiteral("4444"));
        // Null here and an empty string for the next member: two ways of having no PIN, and both
        // must be refused.
        addPersonal(5, QStringLiteral("emil"), QStringLiteral("Kasse"), ado::Variant::null());
        addPersonal(6, QStringLiteral("fritz"), QStringLiteral("Kasse"), QString());
    }

    // Gives an empty string while gUser is unset, so a comparison with a name fails as an ordinary
    // expectation instead of dereferencing null.
    static QString signedIn()
    {
        return gUser ? gUser->Fields(QStringLiteral("LoginName")).Value().toString() : QString();
    }

    // The bottom line's user name (the login window has a label of that name as well).
    static QString mainUserLabel(const frmMDIMain &main)
    {
        return labelText(vyxtest::control<QWidget>(&main, QStringLiteral("sspBottomLine")), "lblUserName");
    }

    // A missing label reads as empty text too, so a comparison with a name fails cleanly. The root
    // narrows the search where two windows carry a label of the same name.
    static QString labelText(const QWidget *root, const char *name)
    {
        const auto *label = vyxtest::control<QLabel>(root, QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
};

// The list is checked before anybody signs in, so it shows only what loading the window does: fill
// the grid, select row 1 and write the greeting for that row.
TEST_F(LoginTest, ListsTheUnblockedUsersAndGreetsTheFirst)
{
    auto main = startMain();
    frmLogin *login = loginOf(*main);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Benutzeranmeldung"));
    const auto *users = vyxtest::control<DataGrid>(login, QStringLiteral("sevUsers"));
    QStringList listed;
    for (int row = 1; row <= users->rowCount(); ++row)
        listed << users->CellText(row, QStringLiteral("LoginName"));
    // Only the blocked member is left out. The one with the missing group and those without a PIN
    // are listed, as their troubles come up at sign-in and not before.
    EXPECT_EQ(listed, (QStringList{"anna", "bernd", "dora", "emil", "fritz"}));
    EXPECT_EQ(users->row(), 1);
    EXPECT_EQ(labelText(login, "lblLoginName"), QStringLiteral("anna"));
    // Only the part from the form of address on is compared, which leaves the words before it free
    // to vary.
    EXPECT_TRUE(labelText(login, "lblUserName").contains(QStringLiteral("Frau anna\n\nGeben Sie Ihr Kennwort ein")));
    // Nobody is signed in: no navigation, no name.
    EXPECT_TRUE(main->mainNavBar()->isHidden());
    EXPECT_TRUE(mainUserLabel(*main).isEmpty());
}

TEST_F(LoginTest, SignInByPinOrBarcode)
{
    // One attempt: the list row selected, the text entered and the outcome. Exactly one of refusal
    // and user is set, and user decides which block of checks runs.
    struct Case
    {
        const char *selected;
        const char *entry;
        const char *refusal; // nullptr: the sign-in succeeds
        const char *user;
    };
    // Text starting with USR is read as a barcode, member number and PIN joined by one hyphen.
    // "USR2-2222" therefore signs in member 2 although another row is selected, while "USR2" has
    // no second part and "USR2-22-22" has one too many, so both count as faulty. The prefix is
    // case-sensitive, and a PIN is compared untrimmed.
    const Case cases[] = {
        {"anna", "1111", nullptr, "anna"},
        {"anna", "2222", "nicht möglich. Kennwort falsch.", nullptr},
        {"anna", " 1111", "nicht möglich. Kennwort falsch.", nullptr},
        {"anna", "USR2-2222", nullptr, "bernd"},
        {"anna", "USR2-1111", "nicht möglich. Kennwort falsch.", nullptr},
        {"anna", "USR3-3333", "nicht möglich. Benutzer wurde nicht gefunden.", nullptr}, // blocked
        {"anna", "USRx-1111", "nicht möglich. Benutzer wurde nicht gefunden.", nullptr},
        {"anna", "USR2", "nicht möglich. Fehlerhafter Anmeldebarcode.", nullptr},
        {"anna", "USR2-22-22", "nicht möglich. Fehlerhafter Anmeldebarcode.", nullptr},
        {"anna", "usr2-2222", "nicht möglich. Kennwort falsch.", nullptr}, // no barcode: a PIN
        {"bernd", "USR1-", "nicht möglich. Kennwort falsch.", nullptr},
        // A member without a PIN signs in with nothing: an empty PIN never matches.
        {"emil", "", "nicht möglich. Kennwort falsch.", nullptr}, // PIN Null
        {"emil", "0", "nicht möglich. Kennwort falsch.", nullptr},
        {"fritz", "", "nicht möglich. Kennwort falsch.", nullptr}, // PIN empty
        {"anna", "USR6-", "nicht möglich. Kennwort falsch.", nullptr}, // fritz's card
        {"dora", "4444", "nicht möglich.\r\n\r\nDie benötigten Rechte der Benutzergruppe 'Fehlt' konnten nicht gefunden werden",
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " / " + c.entry);
        // Both globals would otherwise carry over from the previous case, and the refusal checks
        // below could not show that a failed sign-in leaves them untouched.
        gLastPersonalNr = 0;
        gRechte.fill(false);
        auto main = startMain();
        // Queued ahead of the attempt because the message comes up inside signInAs. The text goes
        // through fromUtf8 since the refusals contain umlauts.
        if (c.refusal)
            dialogs.expectMessage(LoginTitle, QStringLiteral("Anmeldung am Vyx Group Tessaro ") + QString::fromUtf8(c.refusal),
                                  platform::ui::vbOK);
        signInAs(*main, QString::fromLatin1(c.selected), QString::fromLatin1(c.entry));
        if (c.user) {
            EXPECT_EQ(loginOf(*main), nullptr) << "the login window stays loaded";
            EXPECT_EQ(signedIn(), QString::fromLatin1(c.user));
            EXPECT_FALSE(main->mainNavBar()->isHidden());
            EXPECT_EQ(mainUserLabel(*main), QStringLiteral("Angemeldet: ") + QString::fromLatin1(c.user));
            EXPECT_EQ(gLastPersonalNr, gUser->Fields(QStringLiteral("PersonalNr")).Value().toInt());
        } else {
            frmLogin *login = loginOf(*main);
            ASSERT_NE(login, nullptr);
            // A refusal clears the entry, so the next attempt starts from an empty field instead
            // of adding to the wrong PIN.
            EXPECT_TRUE(vyxtest::control<CaptionEdit>(login, QStringLiteral("sevPIN"))->text().isEmpty());
            EXPECT_TRUE(main->mainNavBar()->isHidden());
            EXPECT_EQ(gLastPersonalNr, 0);
            // This also covers the member with the right PIN but no group row: no right may be set
            // before the group has been found.
            EXPECT_EQ(std::count(gRechte.cbegin(), gRechte.cend(), true), 0);
        }
        EXPECT_EQ(dialogs.pending(), 0u);
        // The window goes, and its deferred deletions run, before the next case starts a main
        // window of its own.
        main.reset();
        flushDeletes();
    }
}

TEST_F(LoginTest, LoadsTheRightsOfTheGroupByIndex)
{
    // Starts from the opposite of the expected result in the places that matter: rights the group
    // lacks are true and AuftragSimply, which it has, is false. The load must therefore both clear
    // and set entries to pass.
    gRechte.fill(true);
    gRechte[Rechte::AuftragSimply] = false;
    auto main = startMain();
    signInAs(*main, QStringLiteral("bernd"), QStringLiteral("2222"));
    std::array<bool, Rechte::Count> expected{};
    for (Rechte::Index on : {Rechte::Artikel, Rechte::Kunden, Rechte::GoBDExport, Rechte::EigenBedarf, Rechte::AuftragSimply})
        expected[std::size_t(on)] = true;
    EXPECT_EQ(gRechte, expected); // index 30, with no column, false as well

    // A group row without AuftragSimply leaves that one right as it was.
    std::array<bool, Rechte::Count> rechte{};
    rechte[Rechte::AuftragSimply] = true;
    ado::Recordset ohne;
    // Selects just two columns to get a group row without AuftragSimply. The second recordset
    // below takes all columns of the same group, where the right is present and off.
    ohne.Open(QStringLiteral("SELECT Bezeichnung, Artikel FROM tbRechte WHERE Bezeichnung='Kasse';"), gConnection);
    frmLogin::LoadAuftragSimply(ohne, rechte);
    EXPECT_TRUE(rechte[Rechte::AuftragSimply]);
    ado::Recordset mit;
    mit.Open(QStringLiteral("SELECT * FROM tbRechte WHERE Bezeichnung='Kasse';"), gConnection);
    frmLogin::LoadAuftragSimply(mit, rechte);
    // With the column there its value counts, so the true left over from the call before is
    // overwritten.
    EXPECT_FALSE(rechte[Rechte::AuftragSimply]);
}

// The rights are taken over as a whole or not at all. One unreadable column must not leave a
// mixture of old and new values in gRechte.
TEST_F(LoginTest, AGroupRowThatCannotBeReadWholeLeavesTheRightsAsTheyWere)
{
    gConnection->Execute(QStringLiteral("UPDATE tbRechte SET Rabatt=NULL WHERE Bezeichnung='Kasse';"));
    // All true at the start, while this group holds only two rights. A load that copied as it read
    // would leave at least one false behind, and the count below would show it.
    gRechte.fill(true);
    auto main = startMain();
    dialogs.expectMessage(QStringLiteral("frmLogin.LoginUser"), platform::ui::vbOK);
    signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
    EXPECT_EQ(std::count(gRechte.cbegin(), gRechte.cend(), false), 0);
    EXPECT_NE(loginOf(*main), nullptr);
    EXPECT_TRUE(main->mainNavBar()->isHidden());
}

// Everybody is blocked before the window loads, so the grid has no row to take a member from. The
// attempt ends in the error report, and the login window stays open.
TEST_F(LoginTest, WithNobodyListedEnterEndsInTheErrorReport)
{
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET IsGesperrt=-1;"));
    auto main = startMain();
    frmLogin *login = loginOf(*main);
    EXPECT_EQ(vyxtest::control<DataGrid>(login, QStringLiteral("sevUsers"))->rowCount(), 0);
    dialogs.expectMessage(QStringLiteral("frmLogin.LoginUser"), platform::ui::vbOK);
    vyxtest::click(login, QStringLiteral("cmdLogin"));
    EXPECT_NE(loginOf(*main), nullptr);
    EXPECT_EQ(gLastPersonalNr, 0);
}

TEST_F(LoginTest, GreetsOnTheBirthday)
{
    // Going back 28 years keeps the test valid on a leap day: from 29 February 2024 it gives 29
    // February 1996. A step into a common year would give 28 February, which does not count as the
    // birthday.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Geburtstag=? WHERE PersonalNr=6;"),
                         {ado::Variant(QDate::currentDate().addYears(-28))});
    auto main = startMain();
    frmLogin *login = loginOf(*main);
    auto *users = vyxtest::control<DataGrid>(login, QStringLiteral("sevUsers"));
    // Moving the grid's row is enough to rewrite the greeting and the picture; no sign-in is
    // needed.
    users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("fritz")));
    EXPECT_TRUE(labelText(login, "lblUserName")
                    .endsWith(QStringLiteral("Frau fritz\n\nNach einem Glückwunsch ist uns heut zumute, dem "
                                             "Geburtstagskind alles Gute!\n\nIhre Vyx Group®")));
    EXPECT_EQ(vyxtest::control<QLabel>(login, QStringLiteral("imgUserSymbol"))->property("pictureKey").toString(),
              QStringLiteral("Greeting"));
    // Going back to a member without a birthday today must bring the ordinary text back, so the
    // wishes do not stick to the window.
    users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("anna")));
    EXPECT_TRUE(labelText(login, "lblUserName").endsWith(QStringLiteral("anzumelden!")));
}

TEST_F(LoginTest, PadKeysAndArrowsWorkOnThePin)
{
    auto main = startMain();
    frmLogin *login = loginOf(*main);
    auto *pin = vyxtest::control<CaptionEdit>(login, QStringLiteral("sevPIN"));
    // The digit is the button's index in the cmdNumber group. Each click appends to what is there:
    // three clicks on index 2 give "222".
    for (int digit : {2, 2, 2})
        static_cast<QAbstractButton *>(platform::ui::FindControl(login, QStringLiteral("cmdNumber"), digit))->click();
    EXPECT_EQ(pin->text(), QStringLiteral("222"));
    vyxtest::click(login, QStringLiteral("cmdClear"));
    EXPECT_TRUE(pin->text().isEmpty());

    // The handlers take the key by reference and set it to 0 once they have used it. Down pressed
    // in the PIN field thus moves the list from the first user to the second.
    int key = platform::ui::Vk::Down;
    int shift = 0;
    login->sevPIN_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(labelText(login, "lblLoginName"), QStringLiteral("bernd"));

    pin->setText(QStringLiteral("2222"));
    int enter = platform::ui::Vk::Return;
    // Return in the PIN field signs in the user reached by the arrow key, so list and entry field
    // work together without the mouse.
    login->sevPIN_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(signedIn(), QStringLiteral("bernd"));
}

// The sign-in shows a user's name whole ("Administrator", a name as long as the staff sheet
// takes), in the list and above the PIN, at the main window's size and at its least.
TEST_F(LoginTest, TheUsersNamesStandWholeAtTheWindowsSizeAndAtItsLeast)
{
    addPersonal(8, QStringLiteral("Administrator"), QStringLiteral("Chef"), QStringLiteral("8888"));
    addPersonal(9, QStringLiteral("Kassiererin Annemarie Schröder"), QStringLiteral("Kasse"), QStringLiteral("9999"));
    // Each name gets a main window of its own, since the sizes tried below would otherwise carry
    // over from one name to the next.
    for (const char *name : {"Administrator", "Kassiererin Annemarie Schröder"}) {
        SCOPED_TRACE(name);
        auto main = startMain();
        main->show();
        QApplication::processEvents();
        frmLogin *login = loginOf(*main);
        ASSERT_NE(login, nullptr);
        auto *users = vyxtest::control<DataGrid>(login, QStringLiteral("sevUsers"));
        // Looks for the name row by row and selects it, which also puts it into the label above
        // the PIN. The assertion after the loop stops the test if the name was not listed.
        for (int row = 1; row <= users->rowCount(); ++row) {
            if (users->CellText(row, QStringLiteral("LoginName")) == QString::fromUtf8(name))
                users->setRow(row);
        }
        QApplication::processEvents();
        ASSERT_EQ(labelText(login, "lblLoginName"), QString::fromUtf8(name));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(main.get(), login, main->size(), "sign-in");
        // The list's one column shows every name whole without scrolling.
        const auto *view = qobject_cast<const QTableView *>(users->view());
        ASSERT_NE(view, nullptr);
        const QSize initial = main->size();
        for (const bool least : {false, true}) {
            // A size of 1 x 1 is below what the layout permits, so the window settles at its least
            // size without the test having to know that size.
            main->resize(least ? QSize(1, 1) : initial);
            QApplication::processEvents();
            vyxtest::ExpectCellsWhole(view, least ? "sign-in list least" : "sign-in list");
        }
        main->resize(initial);
    }
}

// The support text at 1024 x 768 with the desktop's font and with one a fifth larger: every
// line of it within the main window's area, broken between words, the window no taller than
// the area.
TEST_F(LoginTest, TheSupportTextReadsWholeAt1024x768AlsoWithALargerFont)
{
    const QFont desktop = QApplication::font();
    // The application font is shared by the whole test program. The guard puts it back even when
    // an ASSERT leaves the test early.
    const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
    for (const double scale : {1.0, 1.2}) {
        SCOPED_TRACE(scale);
        QFont font = desktop;
        // A font set in pixels reports a point size of -1, so it is scaled in pixels instead.
        // Adding 0.5 rounds to the nearest: 13 pixels times 1.2 is 15.6 and becomes 16.
        if (desktop.pointSizeF() > 0)
            font.setPointSizeF(desktop.pointSizeF() * scale);
        else
            font.setPixelSize(int(desktop.pixelSize() * scale + 0.5));
        QApplication::setFont(font);
        auto main = startMain();
        main->resize(1024, 768);
        main->show();
        QApplication::processEvents();
        frmLogin *login = loginOf(*main);
        ASSERT_NE(login, nullptr);
        const auto *support = vyxtest::control<QLabel>(login, QStringLiteral("lblSupportInfo"));
        // Makes sure the long text is really there; the size checks that follow would say little
        // about a shorter one.
        ASSERT_TRUE(support->text().contains(QStringLiteral("Klicken Sie dazu auf die Schaltfläche 'Support anfordern'")));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(main.get(), login, QSize(1024, 768),
                                                scale > 1 ? "sign-in, larger font" : "sign-in");
        const QWidget *area = login->parentWidget()->parentWidget();
        // Maps the login's bottom edge into the coordinates of the widget two levels up and
        // compares it with that widget's height. mapTo needs an ancestor, so a change in the
        // nesting has to be followed here.
        EXPECT_LE(login->mapTo(area, QPoint(0, login->height())).y(), area->height())
            << "the sign-in reaches below the main window's area";
    }
}

TEST_F(LoginTest, AfterSignOffTheLastUserIsPreselected)
{
    auto main = startMain();
    dialogs.expectMessage(LoginTitle, QStringLiteral("Kennwort falsch."), platform::ui::vbOK);
    // This member sits further down the list than the next one. Had the refused attempt been
    // remembered, the preselection at the end would show the wrong name.
    signInAs(*main, QStringLiteral("dora"), QStringLiteral("x")); // refused: nothing remembered
    signInAs(*main, QStringLiteral("bernd"), QStringLiteral("2222"));
    main->Logout_User();
    // Signing off brings up a login window again; pending deletions run first, so that the lookup
    // below does not depend on what is left of earlier windows.
    flushDeletes();
    frmLogin *login = loginOf(*main);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(labelText(login, "lblLoginName"), QStringLiteral("bernd"));
    EXPECT_TRUE(main->mainNavBar()->isHidden());
    EXPECT_TRUE(mainUserLabel(*main).isEmpty());
}

TEST_F(LoginTest, TheRegisterOpensOnlyWhenItsTillPeriodOpened)
{
    gKasseActive = true;
    bool openPeriod = false;
    // Stands in for the register module. It captures openPeriod by reference, so the same callback
    // plays the cancelled opening first and the successful one later. gKasseLoaded carries the
    // result back to the sign-in.
    setLine(QString::fromLatin1(ModuleDispatch::Keys::Kasse), [&openPeriod](frmMDIMain &main) {
        auto *kasse = new QWidget;
        kasse->setObjectName(QStringLiteral("frmKasse"));
        main.ShowModule(kasse);
        gKasseLoaded = openPeriod;
    });
    auto main = startMain();

    // The opening float was cancelled: the user stays at the login, rights already loaded.
    signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
    EXPECT_NE(loginOf(*main), nullptr);
    // The module had been shown, yet it must be gone again after the cancelled opening.
    EXPECT_EQ(loaded(*main, QStringLiteral("frmKasse")), nullptr);
    EXPECT_TRUE(main->mainNavBar()->isHidden());
    EXPECT_TRUE(gRechte[Rechte::Artikel]);

    openPeriod = true;
    // A second attempt in the same main window must work, with nothing left over from the
    // cancelled one.
    signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
    EXPECT_EQ(loginOf(*main), nullptr);
    EXPECT_NE(loaded(*main, QStringLiteral("frmKasse")), nullptr);
    EXPECT_FALSE(main->mainNavBar()->isHidden());
    EXPECT_EQ(main->mainNavBar()->selectedGroup()->key(), QString::fromLatin1(MainNavigation::Groups::Kasse));
}

TEST_F(LoginTest, WithoutRegisterBookingsTheDisabledNoticeOpens)
{
    // Both counters are held by reference because they rise later, during the sign-in. Copies
    // would stay at their starting value.
    int &notices = countingLine(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse));
    int &registers = countingLine(QString::fromLatin1(ModuleDispatch::Keys::Kasse));
    auto main = startMain();
    signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(registers, 0);
    // Without the register the navigation opens on the Stammdaten group, where a working register
    // selects Kasse.
    EXPECT_EQ(main->mainNavBar()->selectedGroup()->key(), QString::fromLatin1(MainNavigation::Groups::Stammdaten));
    EXPECT_FALSE(main->mainNavBar()->isHidden());
}

// The RKSV unit as the sign-in and the close see it.
class DepatDouble : public startuptest::DepatStub
{
public:
    bool Active() const override { return active; }
    void setActive(bool on) override { active = on; }
    bool AusserBetrieb() const override { return ausserBetrieb; }
    // Both flags start false, so a fresh double is a unit that is present but not active. The
    // table below uses it in that state to get the same warning as no unit at all.
    bool active = false;
    bool ausserBetrieb = false;
};

TEST_F(LoginTest, InAustrianModeTheSignInWarnsWhileTheUnitIsNotActive)
{
    gRKSVActive = true;
    // An Austrian register is told what its unit lacks, never shown the German TSE notice.
    const int &notices = countingLine(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse));
    struct Case
    {
        std::shared_ptr<DepatDouble> unit;
        const char *warning; // nullptr: none
    };
    auto active = std::make_shared<DepatDouble>();
    active->active = true;
    // This double is out of service and also not active. It must bring the out-of-service text, so
    // that state takes precedence over the general warning.
    auto outOfService = std::make_shared<DepatDouble>();
    outOfService->ausserBetrieb = true;
    const Case cases[] = {
        {nullptr, "Die RKSV Sicherheitseinrichtung steht im Moment nicht zur Verfügung."},
        {std::make_shared<DepatDouble>(), "Die RKSV Sicherheitseinrichtung steht im Moment nicht zur Verfügung."},
        {outOfService, "Die RKSV Sicherheitseinrichtung wurde Ausser Betrieb genommen."},
        {active, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.warning ? c.warning : "active");
        gDEPAT = c.unit;
        auto main = startMain();
        if (c.warning)
            dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QString::fromUtf8(c.warning), platform::ui::vbOK);
        signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
        // Checked in every case: the warning informs but does not stop the sign-in.
        EXPECT_EQ(signedIn(), QStringLiteral("anna"));
        main.reset();
        flushDeletes();
    }
    EXPECT_EQ(notices, 0);
    // Closing the program releases the unit.
    auto main = startMain();
    EXPECT_TRUE(main->close());
    // The last case left the active unit in gDEPAT. Closing clears that global pointer; the double
    // itself lives on, as the test's own shared pointers still hold it.
    EXPECT_FALSE(gDEPAT);
}

// "Ihre Datensicherung...": a folder typed into the field is taken when the field is left, as
// the backup window takes it: a missing one whose parent exists is made and stored; one that
// cannot be a folder is refused with the reason, and the field shows the folder set.
TEST_F(LoginTest, ATypedBackupFolderIsMadeOrRefusedWithTheReason)
{
    const QString firma = env.path(QStringLiteral("Firma/"));
    const QString backup = env.path(QStringLiteral("Backup/"));
    QDir().mkpath(firma);
    QDir().mkpath(backup);
    gFirmenPath = firma;
    gBackupPath = backup;
    // Reads the entry from the ini file at each call, so the checks see what was stored and not
    // just the value in gBackupPath.
    const auto config = [&firma] {
        return gSystem->ReadProfileString(QStringLiteral("PATH"), QStringLiteral("Backup"), firma + QStringLiteral("Config.ini"));
    };
    auto main = startMain();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->activateWindow();
    // Leaving a field is a focus change, and keyboard focus needs an active window. Hence the wait
    // before anything is typed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    frmLogin *login = loginOf(*main);
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(login, QStringLiteral("sevRegisterSupport"));
    EXPECT_EQ(tabs->tabCount(), 2);
    EXPECT_EQ(tabs->selectedItem()->key(), QStringLiteral("Support"));
    EXPECT_EQ(labelText(login, "lblLastBackup"), QStringLiteral("Ihre letzte Datensicherung - NICHT VORHANDEN"));
    tabs->setSelectedItem(QStringLiteral("Backup"));
    auto *folder = vyxtest::control<CaptionEdit>(login, QStringLiteral("sevBackupFolder"));
    // The field lies on the Backup tab and can take the focus only once that tab has brought it
    // into view.
    ASSERT_TRUE(QTest::qWaitFor([folder] { return folder->isVisible(); }));
    auto *edit = qobject_cast<QLineEdit *>(folder->editorWidget());
    ASSERT_NE(edit, nullptr);
    // Replaces the whole content and leaves the field with Tab, the moment at which the folder is
    // taken. The text must stand unchanged until then, so nothing is checked or corrected during
    // typing.
    const auto typeAndTab = [&](const QString &text) {
        folder->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        EXPECT_EQ(folder->text(), text) << "kept while typing";
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
    };

    const QString bk1 = env.path(QStringLiteral("bk1"));
    typeAndTab(bk1);
    EXPECT_TRUE(QFileInfo(bk1).isDir());
    // An accepted folder stays in the field as typed, while the global and the ini file hold it
    // with a closing slash.
    EXPECT_EQ(folder->text(), bk1);
    EXPECT_EQ(gBackupPath, bk1 + QLatin1Char('/'));
    EXPECT_EQ(config(), bk1 + QLatin1Char('/'));
    EXPECT_EQ(dialogs.pending(), 0u);

    // A file stands where a folder should be: said once, and the folder set stays.
    const QString bad = firma + QStringLiteral("Config.ini/sicherung");
    // The path leads through Config.ini, which is a file by now because the first folder was
    // stored in it. No directory can be made beneath a file.
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Das Backup Verzeichnis '") + bad + QStringLiteral("' kann nicht verwendet werden."),
                          platform::ui::vbOK);
    typeAndTab(bad);
    EXPECT_EQ(dialogs.pending(), 0u);
    // Counts all requests so far. Pressing Tab must not raise the refusal a second time through
    // the loss of focus.
    EXPECT_EQ(dialogs.requests().size(), 1u);
    // The field is filled again from the stored folder, so it now ends in a slash, unlike after
    // the accepted entry.
    EXPECT_EQ(folder->text(), bk1 + QLatin1Char('/'));
    EXPECT_EQ(gBackupPath, bk1 + QLatin1Char('/'));
    EXPECT_EQ(config(), bk1 + QLatin1Char('/'));

    // Return takes a folder too.
    const QString bk2 = env.path(QStringLiteral("bk2"));
    folder->SetFocus();
    edit->selectAll();
    QTest::keyClicks(edit, bk2);
    // The entry is checked without leaving the field first, so Return alone must store and create
    // the folder.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(config(), bk2 + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(bk2).isDir());
}

TEST_F(LoginTest, OnAServerDatabaseThereIsNoBackupTab)
{
    gSQLServerActive = true;
    auto main = startMain();
    // The backup test counts two tabs on this strip; with gSQLServerActive set before the start
    // one of them is left out.
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(loginOf(*main), QStringLiteral("sevRegisterSupport"));
    EXPECT_EQ(tabs->tabCount(), 1);
}

TEST_F(LoginTest, TheBackupButtonClosesTheMainWindowForTheBackup)
{
    gShowBackupDialog = true;
    // An empty callback leaves the Backup key without a window to open. The login window must then
    // keep its backup button hidden even when that tab is selected.
    setLine(QString::fromLatin1(ModuleDispatch::Keys::Backup), {});
    auto main = startMain();
    frmLogin *login = loginOf(*main);
    // Without the backup window there is nothing to start.
    login->sevRegisterSupport_SelectChanged(
        vyxtest::control<platform::ui::TabStrip>(login, QStringLiteral("sevRegisterSupport"))->Tabs(QStringLiteral("Backup")));
    EXPECT_TRUE(vyxtest::control<QWidget>(login, QStringLiteral("cmdBackup"))->isHidden());

    bool databasesClosedFirst = false;
    int backups = 0;
    setLine(QString::fromLatin1(ModuleDispatch::Keys::Backup), [&](frmMDIMain &) {
        ++backups;
        // Records at the moment of opening whether the connection was already gone. Asking after
        // the click would not reveal the order of the two steps.
        databasesClosedFirst = !gConnection;
    });
    // The click closes the main window and runs the backup in one go, so all results can be read
    // right after it. gShowBackupDialog is on, which is why a second offer from the close would
    // show up in the count.
    login->cmdBackup_Click();
    // Opened once by the button; the close itself offers no backup.
    EXPECT_EQ(backups, 1);
    EXPECT_TRUE(databasesClosedFirst);
    // Tells the caller of the main window that this close asks for a fresh start.
    EXPECT_TRUE(main->resetStart());
}

TEST(LoginSupport, GreetingByTheHour)
{
    // The pairs stand on both sides of each change: 10:59 is still morning and 11:00 is day, 17:59
    // is day and 18:00 evening. Midnight already counts as morning.
    const std::pair<QTime, const char *> cases[] = {
        {QTime(0, 0), "Guten Morgen "},  {QTime(10, 59), "Guten Morgen "}, {QTime(11, 0), "Guten Tag "},
        {QTime(17, 59), "Guten Tag "},  {QTime(18, 0), "Guten Abend "},   {QTime(23, 59), "Guten Abend "},
    };
    for (const auto &[time, greeting] : cases)
        EXPECT_EQ(LoginSupport::Greeting(time), QString::fromLatin1(greeting)) << time.toString().toStdString();
}

TEST(LoginSupport, BirthdayByDayAndMonth)
{
    // A birthday on 29 February is not moved in a common year: neither 28 February nor 1 March
    // 2023 counts, only a real 29 February does.
    const ado::Variant leap(QDate(1996, 2, 29));
    EXPECT_TRUE(LoginSupport::IsBirthday(leap, QDate(2024, 2, 29)));
    EXPECT_FALSE(LoginSupport::IsBirthday(leap, QDate(2023, 2, 28)));
    EXPECT_FALSE(LoginSupport::IsBirthday(leap, QDate(2023, 3, 1)));
    // The year plays no part, only day and month are compared. A birthday that is Null in the
    // database gives false and no error.
    EXPECT_TRUE(LoginSupport::IsBirthday(ado::Variant(QDate(1980, 6, 15)), QDate(2024, 6, 15)));
    EXPECT_FALSE(LoginSupport::IsBirthday(ado::Variant::null(), QDate(2024, 6, 15)));
}

} // namespace
