/*
 * Drives the main window through its navigation bar, its tool bar and its close event, and checks
 * which module lines run, on whose behalf, and what is still open afterwards. The tests replace
 * module lines with lambdas or counters, so a click shows itself in a captured variable or in a
 * global. The fixture seeds groups and users; a test then starts the window, signs in and sets
 * entries of gRechte to give the signed-in user a right. Expected messages and answers to modal
 * dialogs are registered before the click that raises them, because that click returns only once
 * the dialog is closed.
 */
#include "ShellFixture.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/MainNavigation.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <ModalDriver.h>
#include <NavBar.h>
#include <Recordset.h>
#include <RegistryStore.h>
#include <Twips.h>

#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QScreen>

using shelltest::ShellTest;

namespace {

// A module window that counts its colour refreshes.
class PaintedWindow : public QWidget, public platform::ui::InitGuiForm
{
public:
    explicit PaintedWindow(const QString &name) { setObjectName(name); }
    void InitGUI() override { ++painted; }
    // Counts instead of setting a flag, so a test can tell one refresh from several and from none.
    int painted = 0;
};

// The register window as the sign-off sees it.
class KasseDouble : public QWidget, public KasseSignOff
{
public:
    KasseDouble() { setObjectName(QStringLiteral("frmKasse")); }
    // Reads a plain field, so a test switches between a register with open sale lines (2) and an
    // empty one (0) without any sale data.
    int BestellungCount() const override { return lines; }
    // Keeps the text instead of showing it: the sign-off's refusal arrives here and not as a
    // message box.
    void ArtikelNotFound(const QString &text) override { messages << text; }
    int lines = 0;
    QStringList messages;
};

// Supplies the users all tests here sign in with or take grants from. Anna's group has neither
// Artikel nor ArtikelProtokoll, so her clicks on those items lead to the grant dialog until a test
// sets the entry in gRechte.
class MainWindowTest : public ShellTest
{
protected:
    // Seeds in the constructor, so the rows are there before any SetUp and before a test starts
    // the window. This needs the database to be usable once the base constructor has run.
    MainWindowTest()
    {
        addGruppe(QStringLiteral("Kasse"), {QStringLiteral("KassenJornal")});
        addGruppe(QStringLiteral("Chef"), {QStringLiteral("Artikel"), QStringLiteral("ArtikelProtokoll")});
        // Holds only GoBDExport, which makes paula a user with a valid PIN who still cannot grant
        // Artikel or ArtikelProtokoll.
        addGruppe(QStringLiteral("Pruefer"), {QStringLiteral("GoBDExport")});
        addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
        addPersonal(2, QStringLiteral("bernd"), QStringLiteral("Chef"), QStringLiteral("2222"));
        addPersonal(3, QStringLiteral("paula"), QStringLiteral("Pruefer"), QStringLiteral("3333"));
    }

    // The main window with anna signed in (no register, no notice).
    std::unique_ptr<frmMDIMain> signedInMain()
    {
        auto main = startMain();
        signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
        // Carries out the pending deferred deletions, so that windows closed during the sign-in do
        // not turn up when a test looks at the loaded forms.
        flushDeletes();
        return main;
    }

    // Finds an item by its key alone: the navigation's own table names the group, and the group
    // then yields the item. The key has to be in that table, since the row is used without a
    // check.
    static platform::ui::NavBarItem *item(const frmMDIMain &main, const char *key)
    {
        const MainNavigation::ItemRow *row = MainNavigation::FindItem(QString::fromLatin1(key));
        return main.mainNavBar()->Groups(QString::fromLatin1(row->group))->Items(QString::fromLatin1(key));
    }

    // Calls the click handler directly. It takes positions, not keys, so the item is looked up
    // first and its group index and its own index are passed on. No mouse event is involved, so
    // the window need not be on the screen.
    static void click(frmMDIMain &main, const char *key)
    {
        platform::ui::NavBarItem *clicked = item(main, key);
        main.mainNavBar_ItemClick(clicked->group()->index(), clicked->index(), 0);
    }

    // Drives the grant dialog: the user of that login enters the PIN and confirms.
    static void grantBy(const QString &login, const QString &pin)
    {
        // The lambda runs later, inside the click that opens the dialog, when grantBy has long
        // returned. Login and PIN are therefore captured by value; references would dangle.
        vyxtest::whenModalOpens([login, pin](QWidget *dialog) {
            auto *users = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevUsers"));
            // Picks the user by login name, so the order of the users in the grid does not matter.
            users->setRow(users->FindRow(QStringLiteral("LoginName"), login));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPIN"))->setText(pin);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }

    // Answers the grant dialog with Cancel. Like grantBy it has to come before the click,
    // otherwise nobody would close the modal dialog.
    static void cancelGrant()
    {
        vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    }
};

// Signs in under three settings of the switches and compares the groups and items of the bar with
// them. The register group follows gKasseActive, the RKSV group gRKSVActive, and the item
// VMPMELDUNG gVMPInstalled.
TEST_F(MainWindowTest, NavigationShowsWhatCountryAndInstallationAllow)
{
    // These keys get a line, so a missing line cannot be the reason for a hidden item.
    // GoBD_DSFinVK_Export gets one too and is still expected hidden below, unlike GoBD_TSE, which
    // gets none here.
    for (const QString &key : {QStringLiteral("KASSE"), QStringLiteral("ARTIKEL"), QStringLiteral("VMPMELDUNG"),
                               QStringLiteral("GoBD_DSFinVK_Export"), QStringLiteral("RSVK_SteuerSatz")})
        countingLine(key);
    // The sign-in's register, standing in for the real one (this database has no register tables).
    setLine(QString::fromLatin1(ModuleDispatch::Keys::Kasse), [](frmMDIMain &main) {
        auto *kasse = new QWidget;
        kasse->setObjectName(QStringLiteral("frmKasse"));
        main.ShowModule(kasse);
        gKasseLoaded = true;
    });
    struct Case
    {
        bool kasse, rksv, vmp;
    };
    // The second round, for example, has the register and the press module but no RKSV: GRP_KASSE
    // and VMPMELDUNG show, GRP_RSVK does not.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        // A bool is streamed into a gtest message as a word, so the second round is reported as
        // "truefalsetrue".
        SCOPED_TRACE(testing::Message() << c.kasse << c.rksv << c.vmp);
        // The switches are set before the window is started and anna signs in, so the bar is
        // arranged under the values of this round.
        gKasseActive = c.kasse;
        gRKSVActive = c.rksv;
        gVMPInstalled = c.vmp;
        if (c.rksv) // there is no signature unit here
            dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("nicht zur Verfügung"), platform::ui::vbOK);
        auto main = signedInMain();
        platform::ui::NavBar *bar = main->mainNavBar();
        // isHidden asks for the bar's own state, so the answer does not depend on whether the main
        // window is on the screen.
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(bar->Groups(QStringLiteral("GRP_KASSE"))->visible(), c.kasse);
        EXPECT_EQ(bar->Groups(QStringLiteral("GRP_RSVK"))->visible(), c.rksv);
        for (const char *group : {"GRP_STAMMDATEN", "GRP_VERWALTUNG", "GRP_AUSWERTUNG", "GRP_GOBD", "GRP_SETTINGS"})
            EXPECT_TRUE(bar->Groups(QString::fromLatin1(group))->visible()) << group;
        EXPECT_EQ(item(*main, "VMPMELDUNG")->visible(), c.vmp);
        // An item's flag is its own and does not follow its group: RSVK_SteuerSatz counts as
        // visible even in the rounds where GRP_RSVK is hidden, and KASSE even where GRP_KASSE is.
        for (const char *shown : {"KASSE", "ARTIKEL", "KUNDEN", "LIEFERANTEN", "PERSONAL", "GoBD_SysProtokoll", "RECHTE",
                                  "RSVK_SteuerSatz", "EINLAGE", "ZBON"})
            EXPECT_TRUE(item(*main, shown)->visible()) << shown;
        // Never shown, and hidden while their window has no line yet.
        for (const char *hidden : {"GoBD_DSFinVK_Export", "GoBD_TSE"})
            EXPECT_FALSE(item(*main, hidden)->visible()) << hidden;
        // The window goes before the deferred deletions are carried out, so whatever its
        // destruction leaves pending is gone before the next round changes the switches.
        main.reset();
        flushDeletes();
    }
}

// Clicks the same item three times: with the grant cancelled, with a grant by bernd, and with a
// right of anna's own.
TEST_F(MainWindowTest, AMissingRightIsGrantedForOneActionOnBehalfOfTheGrantingUser)
{
    QStringList runs;
    // Records the acting user's login at the moment the line runs, so the list shows both how
    // often it ran and for whom.
    setLine(QStringLiteral("ARTIKEL"), [&runs](frmMDIMain &) { runs << gRechteTemp.LoginName; });
    auto main = signedInMain();

    cancelGrant();
    click(*main, "ARTIKEL");
    EXPECT_TRUE(runs.isEmpty());

    grantBy(QStringLiteral("bernd"), QStringLiteral("2222"));
    click(*main, "ARTIKEL");
    // One entry also proves that the cancelled click before left no trace. Bernd can grant because
    // his group Chef holds Artikel.
    EXPECT_EQ(runs, QStringList{"bernd"});

    // With the right the user acts himself, without asking.
    gRechte[Rechte::Artikel] = true;
    click(*main, "ARTIKEL");
    // The second entry is anna again, so bernd's identity did not outlast the one action he
    // granted.
    EXPECT_EQ(runs, (QStringList{"bernd", "anna"}));
    // 1 is the number anna was seeded with in the fixture.
    EXPECT_EQ(gRechteTemp.PersonalNr, 1);
}

// Goods receipt: its item shows now that its line exists, and the navigation asks for the
// right WarenEingang before the line runs.
TEST_F(MainWindowTest, GoodsReceiptOpensWithItsRightOrAGrant)
{
    // Has to stand before setLine, which puts a line under this key itself: afterwards the check
    // could no longer show that the program registers one of its own.
    ASSERT_TRUE(ModuleDispatch::IsRegistered(QStringLiteral("WARENEINGANG")));
    // A group with just this right. None of the groups seeded by the fixture has WarenEingang, so
    // without lena nobody could grant it.
    addGruppe(QStringLiteral("Lager"), {QStringLiteral("WarenEingang")});
    addPersonal(4, QStringLiteral("lena"), QStringLiteral("Lager"), QStringLiteral("4444"));
    QStringList runs;
    setLine(QStringLiteral("WARENEINGANG"), [&runs](frmMDIMain &) { runs << gRechteTemp.LoginName; });
    auto main = signedInMain();
    EXPECT_TRUE(item(*main, "WARENEINGANG")->visible());

    cancelGrant();
    click(*main, "WARENEINGANG");
    EXPECT_TRUE(runs.isEmpty());
    // The caption of the request is still in gRechteTemp after the dialog was cancelled, so it can
    // be compared once the dialog is gone.
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Wareneingang erfassen..."));

    grantBy(QStringLiteral("lena"), QStringLiteral("4444"));
    click(*main, "WARENEINGANG");
    EXPECT_EQ(runs, QStringList{"lena"});

    gRechte[Rechte::WarenEingang] = true;
    click(*main, "WARENEINGANG");
    EXPECT_EQ(runs, (QStringList{"lena", "anna"}));
}

// Paula, who lacks ArtikelProtokoll, tries to grant the view and is refused with a message; then
// anna gets the right herself and the view opens.
TEST_F(MainWindowTest, TheSystemProtocolTestsAndGrantsTheSameRight)
{
    auto main = signedInMain();
    // A user with GoBDExport only cannot grant it: the view asks for ArtikelProtokoll.
    dialogs.expectMessage(QStringLiteral("Diesen Benutzer fehlt das Systemrecht 'Systemprotokoll'"), platform::ui::vbOK);
    // grantBy would not do here: the refused OK leaves the dialog open, so the same callback also
    // has to click Cancel, or the modal loop would not end and the click on the item would not
    // return.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *users = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevUsers"));
        users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("paula")));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPIN"))->setText(QStringLiteral("3333"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    click(*main, "GoBD_SysProtokoll");
    EXPECT_EQ(loaded(*main, QStringLiteral("frmSystemProtokoll")), nullptr);

    gRechte[Rechte::ArtikelProtokoll] = true;
    click(*main, "GoBD_SysProtokoll");
    QWidget *view = loaded(*main, QStringLiteral("frmSystemProtokoll"));
    ASSERT_NE(view, nullptr);
    // A second click must not open a second view: the list of loaded forms still holds this
    // pointer once, and the lookup by name returns the same window.
    click(*main, "GoBD_SysProtokoll");
    EXPECT_EQ(main->LoadedForms().count(view), 1);
    EXPECT_EQ(loaded(*main, QStringLiteral("frmSystemProtokoll")), view);
}

// While a function is switched off, its item shows a hint and opens no grant dialog, although anna
// has neither right. Once it is switched on, the missing right is asked for.
TEST_F(MainWindowTest, StockTakingAndDatevHintsAskForNoRights)
{
    // Both are references to the counters the lines raise; copies would stay at 0 whatever ran.
    int &inventur = countingLine(QStringLiteral("INVENTUR"));
    int &datev = countingLine(QStringLiteral("DATEVEXPORT"));
    // The column comes with a schema step the base schema does not hold yet.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbFirmenDaten ADD DatevActive BIT;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbFirmenDaten (Firma1, DatevActive) VALUES ('Test', 0);"));
    // The recordset is opened after the column was added, so that DatevActive is among its fields.
    // Its value 0 leads to the DATEV hint below.
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection);
    auto main = signedInMain();
    {
        // Notes any modal dialog that opens within this block. The block ends before cancelGrant
        // is used, since from there on a dialog has to open.
        const shelltest::ModalRefuser refuser;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Die Funktion Inventur wurde nicht aktiviert."),
                              platform::ui::vbOK);
        click(*main, "INVENTUR");
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Datev Buchungen sind für diese Firma nicht aktiviert."), platform::ui::vbOK);
        click(*main, "DATEVEXPORT");
        EXPECT_TRUE(refuser.seen().isEmpty());
    }
    // Neither counter can be negative, so a sum of 0 means that neither line ran.
    EXPECT_EQ(inventur + datev, 0);

    // Switched on, the gate comes first.
    gInventurActive = true;
    cancelGrant();
    // No message is expected any more: the click now leads to the grant dialog, and its cancelling
    // keeps the count at 0.
    click(*main, "INVENTUR");
    EXPECT_EQ(inventur, 0);
    gRechte[Rechte::Inventur] = true;
    click(*main, "INVENTUR");
    EXPECT_EQ(inventur, 1);
}

TEST_F(MainWindowTest, CompanyDataAndSettingsRefreshWhatTheyChanged)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbFirmenDaten (Firma1, SPVersion) VALUES ('Alt', 13);"));
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection);
    // The line first checks the state it is called with: mode 0 and bOK not left over from an
    // earlier call. It then changes the row past the open recordset, so "Neu" can appear in
    // gFirmenDaten only if the click rereads it.
    setLine(QStringLiteral("FIRMENDATEN"), [](frmMDIMain &) {
        EXPECT_EQ(gFirmenDatenDlg.Mode, 0);
        EXPECT_FALSE(gFirmenDatenDlg.bOK);
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Neu';"));
        gFirmenDatenDlg.bOK = true;
    });
    setLine(QStringLiteral("SETTINGS"), [](frmMDIMain &) {
        gSettingsSaved = true;
        gVMPInstalled = true;
        gFirmenName = QStringLiteral("Müller & Söhne");
    });
    // With a line in place, the item depends on gVMPInstalled alone, which the settings line
    // switches on.
    countingLine(QStringLiteral("VMPMELDUNG"));
    auto main = signedInMain();
    // The 13 comes from SPVersion in the row inserted above.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vyx Group Tessaro - DB Version: 13"));
    gRechte[Rechte::FirmenDaten] = true;
    gRechte[Rechte::ProgrammSetup] = true;
    click(*main, "FIRMENDATEN");
    EXPECT_EQ(gFirmenDaten->Fields(QStringLiteral("Firma1")).Value().toString(), QStringLiteral("Neu"));

    auto *first = new PaintedWindow(QStringLiteral("frmErstes"));
    auto *plain = new QWidget;
    plain->setObjectName(QStringLiteral("frmOhne"));
    auto *after = new PaintedWindow(QStringLiteral("frmDanach"));
    // The casts give the list a single element type; three different pointer types in braces would
    // not compile. The order here is the load order that the refresh follows.
    for (QWidget *window : {static_cast<QWidget *>(first), plain, static_cast<QWidget *>(after)})
        main->ShowModule(window);
    EXPECT_FALSE(item(*main, "VMPMELDUNG")->visible());
    click(*main, "SETTINGS");
    EXPECT_TRUE(item(*main, "VMPMELDUNG")->visible());
    // In load order up to the first window without colours of its own.
    // The company's name shows as typed: its "&" is no access key.
    auto *direktWahl = vyxtest::control<platform::ui::Button>(main.get(), QStringLiteral("cmdDirektWahl"));
    EXPECT_EQ(direktWahl->caption(), QStringLiteral("       Müller && Söhne"));
    main->show();
    // The layout has to be done before the texts are measured, so the events run after each change
    // of size or text.
    QApplication::processEvents();
    vyxtest::ExpectTextsWhole(direktWahl->parentWidget(), "company line");
    // The forty characters of a newcomer's company, in the normal and the maximised window.
    gFirmenName = QStringLiteral("Getränke & Delikatessen Müller-Wöllstein");
    // The name was changed without going through the settings window, so the refresh is called
    // directly.
    main->InitGUI();
    QApplication::processEvents();
    vyxtest::ExpectTextsWhole(direktWahl->parentWidget(), "company line, long name");
    main->showMaximized();
    QApplication::processEvents();
    vyxtest::ExpectTextsWhole(direktWahl->parentWidget(), "company line, long name, maximised");
    // Still 1 although main->InitGUI ran again above. The second painted window stays at 0 because
    // the plain window stands before it in the load order.
    EXPECT_EQ(first->painted, 1);
    EXPECT_EQ(after->painted, 0);
}

// gUser is shared and has one current row. Paula was seeded third, so a list that went back to the
// first seeded user would be noticed here; with anna signed in it could pass by chance.
TEST_F(MainWindowTest, AfterTheRightsWindowTheUserListStaysOnTheSignedInUser)
{
    auto main = startMain();
    signInAs(*main, QStringLiteral("paula"), QStringLiteral("3333"));
    flushDeletes();
    gRechte[Rechte::SystemRechte] = true;
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // Makes sure the dialog answered here is the rights window and not a grant dialog, which
        // has a cmdCancel as well.
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechte"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    click(*main, "RECHTE");
    EXPECT_EQ(gUser->Fields(QStringLiteral("LoginName")).Value().toString(), QStringLiteral("paula"));
}

TEST_F(MainWindowTest, ErrorsOfALineAreReportedExceptAMissingMember)
{
    // Captured by reference, so one registered line throws 438 on the first click and 5 on the
    // second.
    int number = 438;
    setLine(QStringLiteral("ARTIKEL"), [&number](frmMDIMain &) {
        throw platform::Error(number, QStringLiteral("frmArtikel"), QStringLiteral("Fehler"));
    });
    auto main = signedInMain();
    gRechte[Rechte::Artikel] = true;
    // No message is registered before this click: error 438 is passed over in silence, while 5 is
    // reported under the handler's name.
    click(*main, "ARTIKEL");
    number = 5;
    dialogs.expectMessage(QStringLiteral("frmMDIMain.mainNavBar_ItemClick"), platform::ui::vbOK);
    click(*main, "ARTIKEL");
}

// Closes the main window twice with the register open, first with two sale lines and then with
// none. Both calls of close return false, for different reasons: first the sign-off is refused,
// then it succeeds and the window goes back to the sign-in.
TEST_F(MainWindowTest, SignOffIsRefusedWhileTheRegisterHoldsSaleLines)
{
    auto main = signedInMain();
    auto *kasse = new KasseDouble;
    auto *artikel = new QWidget;
    artikel->setObjectName(QStringLiteral("frmArtikel"));
    main->ShowModule(kasse);
    main->ShowModule(artikel);
    kasse->lines = 2;

    // Closing the main window signs off, which the register refuses.
    EXPECT_FALSE(main->close());
    EXPECT_EQ(kasse->messages, QStringList{"Bitte zuerst Buchungen abrechnen."});
    EXPECT_FALSE(main->mainNavBar()->isHidden());
    // With the sign-off refused, no login window may have appeared.
    EXPECT_EQ(loginOf(*main), nullptr);

    kasse->lines = 0;
    EXPECT_FALSE(main->close());
    // The register and the article window must be really gone before the loaded forms are counted.
    flushDeletes();
    EXPECT_TRUE(main->mainNavBar()->isHidden());
    EXPECT_EQ(main->LoadedForms().size(), 2); // the main window and the login
    ASSERT_NE(loginOf(*main), nullptr);
    // The program goes on at the sign-in, so the connection has to survive a sign-off.
    EXPECT_TRUE(gConnection && gConnection->State() == ado::adStateOpen);
}

// Closing from the sign-in ends the program: the connection is dropped, and the backup line runs
// only if the backup dialog is on and no SQL Server is in use.
TEST_F(MainWindowTest, ClosingEndsFromTheLoginScreenWithTheBackupOfAFileDatabase)
{
    struct Case
    {
        bool signedIn, showBackup, sqlServer;
        int backups;
    };
    const Case cases[] = {
        {false, true, false, 1},
        {false, true, true, 0},
        {false, false, false, 0},
        // Signed in with no window open (as after a Z closing): the close signs off, the
        // second close ends from the sign-in.
        {true, true, false, 1},
    };
    // Kept before the loop, because the close in each round resets gConnection and the next round
    // has to open the same database again.
    const QString database = gConnection->ConnectionString();
    // The sign-in opens no notice in place of the register here.
    countingLine(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.signedIn << c.showBackup << c.sqlServer);
        if (!gConnection) {
            gConnection = std::make_shared<ado::Connection>();
            gConnection->Open(database);
        }
        gShowBackupDialog = c.showBackup;
        gSQLServerActive = c.sqlServer;
        // Registered anew in each round, so the count starts at 0: the first and the fourth case
        // both expect 1.
        int &backups = countingLine(QString::fromLatin1(ModuleDispatch::Keys::Backup));
        auto main = c.signedIn ? signedInMain() : startMain();
        main->show();
        if (c.signedIn) {
            EXPECT_FALSE(main->close());
            flushDeletes();
            EXPECT_NE(loginOf(*main), nullptr);
            EXPECT_TRUE(main->mainNavBar()->isHidden());
            // The first close of a signed-in user is only a sign-off, so no backup may have run
            // yet.
            EXPECT_EQ(backups, 0);
        }
        EXPECT_TRUE(main->close());
        EXPECT_FALSE(gConnection) << "the databases stay open";
        EXPECT_EQ(backups, c.backups);
        main.reset();
        flushDeletes();
    }
}

TEST_F(MainWindowTest, TheFrameSnapsBackToItsLeastSizeOnlyInTheNormalState)
{
    {
        // The login window fits into the least size.
        auto withLogin = startMain();
        // At 15 twips to the pixel this is 1024 x 768.
        const QSize least = platform::ui::TwipsToPixels(QSize(15360, 11520));
        // boundedTo takes the smaller value of each dimension, so the two sides are equal only if
        // the hint exceeds the least size neither in width nor in height.
        EXPECT_EQ(withLogin->minimumSizeHint().boundedTo(least), withLogin->minimumSizeHint());
    }
    auto main = std::make_unique<frmMDIMain>();
    main->show();
    const QSize least = platform::ui::TwipsToPixels(QSize(15360, 11520));
    // Too small in both directions; the next resize is too small in height only, and there the
    // width of 50 pixels above the least has to be kept.
    main->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(main->size(), least);
    main->resize(least.width() + 50, 300);
    QApplication::processEvents();
    EXPECT_EQ(main->size(), QSize(least.width() + 50, least.height()));
    main->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(main->isMaximized());
    // A maximised window takes the screen, even a screen smaller than the least size.
    const QSize screen = main->screen()->availableGeometry().size();
    // The same comparison with the screen: the size is unchanged by the bound only if it fits in
    // both directions.
    EXPECT_EQ(main->size().boundedTo(screen), main->size());
}

// The main window comes back at the size it was closed at, and maximised after it was closed
// maximised, instead of at its least size at every start.
TEST_F(MainWindowTest, TheWindowComesBackAtTheSizeAndStateItWasLeftIn)
{
    const QString database = gConnection->ConnectionString();
    countingLine(QString::fromLatin1(ModuleDispatch::Keys::DisabledKasse));
    countingLine(QString::fromLatin1(ModuleDispatch::Keys::Backup));
    gShowBackupDialog = false;
    // Taller than the least size, within the test screen's 800 x 800 (the least size is wider).
    const QSize left = platform::ui::TwipsToPixels(QSize(15360, 11520)) + QSize(0, 22);
    {
        auto main = startMain();
        main->show();
        main->resize(left);
        QApplication::processEvents();
        EXPECT_TRUE(main->close()) << "closed from the sign-in, the program ends";
        flushDeletes();
    }
    // The close above ended the program and dropped its connection, so the next start needs a new
    // one.
    gConnection = std::make_shared<ado::Connection>();
    gConnection->Open(database);
    {
        auto main = startMain();
        main->show();
        QApplication::processEvents();
        // Wider than the test screen, and the least size does not fit it either: the window
        // takes the screen, its frame and status line in sight; un-maximised, it has its size.
        EXPECT_TRUE(main->isMaximized());
        EXPECT_TRUE(main->screen()->availableGeometry().contains(main->frameGeometry()));
        // Going back to normal brings out the size kept underneath the maximised state.
        main->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(main->size(), left);
        main->showMaximized();
        QApplication::processEvents();
        // Stores the placement without a close, so the connection stays open and the window can
        // simply go out of scope.
        main->SaveWindowPlacement();
    }
    flushDeletes();
    auto main = std::make_unique<frmMDIMain>();
    main->show();
    QApplication::processEvents();
    EXPECT_TRUE(main->isMaximized());
    main->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(main->size(), left) << "un-maximised, it takes the size it had before";
    // The windows of the other tests start as on a fresh desktop.
    platform::win::registry::DeleteValue(platform::win::registry::Roots::CurrentUser,
                                         QStringLiteral("Software\\Vyx Group\\Vyx Group Tessaro\\frmMDIMain"),
                                         QStringLiteral("Geometry"));
}

// Left on a screen of another width (1600 pixels, as a desktop with a larger monitor), the
// window comes back maximised when it was left so, and a size larger than this screen is
// fitted to it: the whole window, its status line included, stands on the screen.
TEST_F(MainWindowTest, AWindowLeftOnALargerScreenFitsThisOne)
{
    namespace registry = platform::win::registry;
    const QString key = QStringLiteral("Software\\Vyx Group\\Vyx Group Tessaro\\frmMDIMain");
    // A placement as saveGeometry keeps it, its screen's width then changed.
    const auto keptOnWideScreen = [](bool maximized) {
        // A bare widget serves here, so the main window's own saving of its placement stays out of
        // it.
        QWidget window;
        window.resize(1600, 1000);
        window.show();
        if (maximized)
            window.showMaximized();
        QApplication::processEvents();
        // The offset 46 used below is the sum of the fields before the width: 4 + 4 + 16 + 16 + 4
        // + 1 + 1 bytes.
        QByteArray data = window.saveGeometry();
        // magic, version, frame and normal geometry, screen, maximised, full screen: then the width
        QDataStream at(data.mid(46, 4));
        qint32 width = 0;
        at >> width;
        // Proves that these four bytes hold the screen's width. With another layout the
        // replacement below would overwrite some other field.
        EXPECT_EQ(width, window.screen()->geometry().width());
        // Written by a QDataStream as it was read, so the byte order matches, and a qint32 fills
        // exactly the four bytes it replaces.
        QByteArray wide;
        QDataStream(&wide, QIODevice::WriteOnly) << qint32(1600);
        data.replace(46, 4, wide);
        return data;
    };
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "left maximised" : "left at 1600 x 1000");
        // Has to succeed: without the stored value the window would start without a placement and
        // the checks would say nothing about restoring one.
        ASSERT_TRUE(registry::WriteValue(registry::Roots::CurrentUser, key, QStringLiteral("Geometry"),
                                         {registry::ValueType::Binary, keptOnWideScreen(maximized)}));
        auto main = std::make_unique<frmMDIMain>();
        main->show();
        QApplication::processEvents();
        // Expected in both rounds, since 1600 x 1000 does not fit this screen either.
        EXPECT_TRUE(main->isMaximized());
        EXPECT_TRUE(main->screen()->availableGeometry().contains(main->frameGeometry()))
            << main->frameGeometry().x() << "," << main->frameGeometry().y() << " " << main->frameGeometry().width() << "x"
            << main->frameGeometry().height() << " on " << main->screen()->availableGeometry().width() << "x"
            << main->screen()->availableGeometry().height();
    }
    registry::DeleteValue(registry::Roots::CurrentUser, key, QStringLiteral("Geometry"));
}

// Clicks the import tool three times: at the sign-in with the grant cancelled, at the sign-in with
// a grant, and with anna signed in, where a message refuses it.
TEST_F(MainWindowTest, MasterDataImportOnlyFromTheLoginScreenAndAlwaysWithAGrant)
{
    int &imports = countingLine(QString::fromLatin1(ModuleDispatch::Keys::ImportFromFirma));
    auto main = startMain();
    cancelGrant();
    main->mainToolBar()->ClickTool(QStringLiteral("HelpImport"));
    EXPECT_EQ(imports, 0);
    grantBy(QStringLiteral("bernd"), QStringLiteral("2222"));
    // Chef was seeded without ProgrammSetup, so the right is switched on in the table. This may
    // follow grantBy, because the dialog opens only with the click below.
    gConnection->Execute(QStringLiteral("UPDATE tbRechte SET ProgrammSetup=-1 WHERE Bezeichnung='Chef';"));
    main->mainToolBar()->ClickTool(QStringLiteral("HelpImport"));
    EXPECT_EQ(imports, 1);

    signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
    flushDeletes();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Sie müssen die Kasse zuerst schließen, um Daten aus einer anderen Firma zu übernehmen."),
                          platform::ui::vbOK);
    main->mainToolBar()->ClickTool(QStringLiteral("HelpImport"));
    // Still 1: the grant from before does not carry over to a signed-in user.
    EXPECT_EQ(imports, 1);
}

} // namespace
