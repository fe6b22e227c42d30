/*
 * Drives the register's numbered direct functions, the chooser that stores them as shortcuts, and
 * two payment keys. The register double notes called routines in calls and message-line texts in
 * messages; the tests compare these lists exactly and so empty them between calls. A sign-off is
 * seen indirectly, through the refusal it leaves while the sale holds lines. Rights and the logout
 * setting are globals that a test sets before it calls a function.
 */
#include "RegisterFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using registertest::KasseDouble;
using registertest::RegisterTest;

// Stands in messages if a function tried to sign off, and must match the register's wording
// exactly.
const QString Logout = QStringLiteral("Bitte zuerst Buchungen abrechnen.");

// With one line counted in the sale, a sign-off attempt ends in a message and leaves the register
// open, so one register can run through a whole table of functions.
class DirectFunctionTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        kasse = openKasse();
        // The sign-off refuses while the sale holds lines and says so on the message line:
        // that message shows when a function signs off.
        kasse->lines = 1;
    }

    // Builds the full refusal around a menu caption: "Angebot" gives Die Funktion "Angebot" steht
    // noch nicht zur Verfügung.
    static QString refusal(const char *caption)
    {
        return QStringLiteral("Die Funktion \"%1\" steht noch nicht zur Verfügung.").arg(QString::fromUtf8(caption));
    }

    KasseDouble *kasse = nullptr;
};

TEST_F(DirectFunctionTest, EachNumberRunsItsRoutineAndItsAfterSteps)
{
    // Without this right function 2 would open the rights dialog instead of calling the drawer
    // routine.
    gRechte[Rechte::KasseOeffnen] = true;
    struct Case
    {
        int number;
        QStringList calls;
        bool focus;
        bool logout;
    };
    // Each row gives the routine with its arguments as the double writes them, whether the focus
    // moves to the input field, and whether a sign-off follows when the setting asks for it. Rows
    // without calls are numbers that must do nothing; 65536 + 2 equals 2 in its low 16 bits and
    // would open the drawer if the number were cut to that size.
    const Case cases[] = {
        {2, {"OpenKassenLade"}, false, false},
        {3, {"cmdBestellungEdit_Click"}, false, false},
        {4, {"cmdJornalPrint_Click"}, false, false},
        {5, {"SetEinzelRabatt"}, false, false},
        {6, {"SetGesamtRabatt"}, false, false},
        {7, {"AddGutschein(False, 0, False, True, False)"}, true, false},
        {8, {"AddGutschein(True, 0, False, True, False)"}, true, false},
        {9, {"KassenAbschluss(True)"}, false, false},
        {10, {"KassenAbschluss(False)"}, false, false},
        {11, {"ShowGewinnDialog"}, false, false},
        {12, {"AuftragHandling(2)"}, true, true},
        {13, {"AuftragHandling(4)"}, true, true},
        {15, {"AuftragHandling(3)"}, true, true},
        {16, {"AuftragHandling(1)"}, true, true},
        {17, {"GutscheinRetour"}, true, false},
        {18, {"WarenRueckgabe"}, true, false},
        {19, {"PrintEtikettDirect"}, true, false},
        {20, {"LoadMDEBestellung"}, true, false},
        {21, {"RechnungToKasse"}, true, true},
        {22, {"AddGutschein(False, 0, True, True, False)"}, true, false},
        {34, {"PreisAbfrage"}, false, false},
        {35, {"AuftragHandling(5)"}, true, true},
        {0, {}, false, false},
        {14, {}, false, false},
        {23, {}, false, false},
        {28, {}, false, false},
        {33, {}, false, false},
        {36, {}, false, false},
        {-1, {}, false, false},
        {65536 + 2, {}, false, false},
    };
    // The whole table runs under both settings, since the setting may change only the sign-off.
    // Function 12 calls AuftragHandling(2) and moves the focus either way, but leaves the message
    // only in the second round; function 17 never leaves it.
    for (const bool logoutSetting : {false, true}) {
        gLogoutAfterBuchung = logoutSetting;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "FN" << c.number << " logout setting " << logoutSetting);
            kasse->calls.clear();
            kasse->messages.clear();
            // Puts the focus away from the input field first, so that a move to it can be told
            // from no move at all.
            kasse->mal()->setFocus();
            kasse->DirectFunction(c.number);
            EXPECT_EQ(kasse->calls, c.calls);
            EXPECT_EQ(kasse->focusWidget(), c.focus ? static_cast<QWidget *>(kasse->input()) : kasse->mal());
            EXPECT_EQ(kasse->messages, (c.logout && logoutSetting) ? QStringList{Logout} : QStringList{});
        }
    }
    // The rights elevation of a called routine starts from the signed-in user.
    EXPECT_EQ(gRechteTemp.PersonalNr, firmatest::PersonalNr);
}

TEST_F(DirectFunctionTest, TheDrawerAsksItsRightFirst)
{
    // Registered before the call, because the rights dialog blocks inside DirectFunction until it
    // is answered.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->mal()->setFocus();
    kasse->DirectFunction(2);
    EXPECT_TRUE(kasse->calls.isEmpty());
    EXPECT_EQ(kasse->focusWidget(), kasse->mal());
    // The request stays readable after the cancel: it names the right that was asked for and the
    // caption shown with it.
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("KasseOeffnen"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Kassenlade öffnen..."));
}

TEST_F(DirectFunctionTest, FunctionOneClosesThroughTheProgramsExitSequence)
{
    // With a user's window open the main window's close signs off: the register goes, the
    // login comes.
    kasse->lines = 0;
    kasse->DirectFunction(1);
    // The closed register is only deleted later. Flushing carries that out before the loaded forms
    // are listed; from here on the test asks only the main window and leaves kasse alone.
    flushDeletes();
    QStringList loaded;
    for (QWidget *form : main->LoadedForms())
        loaded << form->objectName();
    EXPECT_TRUE(loaded.contains(QStringLiteral("frmLogin")));
    EXPECT_FALSE(loaded.contains(QStringLiteral("frmKasse")));
}

TEST_F(DirectFunctionTest, TheChooserStoresTheFunctionsWithTheirKeyCaptions)
{
    gRechte[Rechte::SWTasten] = true;
    auto *toolBar = vyxtest::control<platform::ui::CommandBar>(kasse, QStringLiteral("mainToolBar"));
    EXPECT_EQ(toolBar->Bands(QStringLiteral("popFunction"))->toolCount(), 19);
    EXPECT_EQ(toolBar->Bands(QStringLiteral("popAuftrag"))->toolCount(), 5);
    // Tools are counted from 1, so 19 is the last of the band's 19 entries.
    EXPECT_EQ(toolBar->Bands(QStringLiteral("popFunction"))->Tools(1)->name(), QStringLiteral("FNC_OpenKassenlade"));
    EXPECT_EQ(toolBar->Bands(QStringLiteral("popFunction"))->Tools(19)->name(), QStringLiteral("FNC_Close"));
    struct Case
    {
        const char *tool;
        const char *caption; // nullptr: nothing stored
        const char *value;
    };
    // The stored value is "FN" plus the number that DirectFunction takes: FNC_Anzahlung gives
    // FN22, which the table of the first test runs as AddGutschein. The last two tools store
    // nothing.
    const Case cases[] = {
        {"FNC_Close", "Kasse schließen", "FN1"},
        {"FNC_DruckKopie", "Beleg drucken", "FN4"},
        {"FNC_Gewinn", "Gewinnanzeige", "FN11"},
        {"FNC_Anzahlung", "Anzahlung per Gutschein", "FN22"},
        {"FNC_WarenRueckgabe", "Warenrückgabe / Reklamation", "FN18"},
        {"FNC_LoadFromMDE", "Daten aus MDE Gerät", "FN20"},
        {"FNC_PreisAbfrage", "Preisabfrage", "FN34"},
        {"FNC_BuchungToGutschrift", "Buchung als Gutschrift", "FN35"},
        {"FNC_BuchungToBestellung", "Buchung als Kunden Bestellung", "FN13"},
        {"SWFunction", nullptr, nullptr},
        {"FNC_BuchungToAuftrag", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        // Emptied for every tool, so that a row found afterwards comes from this click and an
        // empty result means nothing was stored.
        gConnection->Execute(QStringLiteral("DELETE FROM tbShortCut;"));
        toolBar->ClickTool(QString::fromLatin1(c.tool));
        const auto rows = gConnection->Execute(QStringLiteral("SELECT Bezeichnung, [Value] FROM tbShortCut;"));
        if (!c.caption) {
            EXPECT_TRUE(rows->Eof());
            continue;
        }
        // Stops the test here if nothing was stored, since the fields below need a current row.
        ASSERT_FALSE(rows->Eof());
        EXPECT_EQ(rows->Fields(0).Value().toString(), QString::fromUtf8(c.caption));
        EXPECT_EQ(rows->Fields(1).Value().toString(), QString::fromLatin1(c.value));
    }
}

// The register of a test that hands in no order management: the hand-over is refused under
// the direct function's menu entry, and its after-steps are left out.
TEST_F(DirectFunctionTest, AHandOverWithoutOrderManagementIsRefusedUnderItsMenuEntry)
{
    // Lets the register's own routines run, where the double would otherwise only note the call.
    kasse->passThrough = true;
    gRechte[Rechte::KasseOeffnen] = true;
    gRechte[Rechte::SWTasten] = true;
    // Switched on so that a wrongly run after-step would show: the sale counts one line, and a
    // sign-off attempt would add its message to the single one expected.
    gLogoutAfterBuchung = true;
    struct Case
    {
        const char *what;
        std::function<void()> run;
        const char *caption;
    };
    QLineEdit *input = kasse->input();
    const Case cases[] = {
        // A refused hand-over runs no after-steps: no sign-off is tried.
        {"FN12", [this] { kasse->DirectFunction(12); }, "Angebot"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kasse->messages.clear();
        c.run();
        EXPECT_EQ(kasse->messages, QStringList{refusal(c.caption)});
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbShortCut;")).toInt(), 0);

    // The keys of the payments reach the payment routines themselves, which refuse the empty
    // sale with their own message.
    for (const Qt::Key key : {Qt::Key_F10, Qt::Key_F11}) {
        kasse->messages.clear();
        // The key goes to the input field, where the cashier types, and has to reach the payment
        // routine from there.
        QTest::keyClick(input, key);
        EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Keine Buchungen vorhanden.")});
    }

    // Function 2 runs the main window's drawer routine, silent without a drawer.
    kasse->messages.clear();
    kasse->DirectFunction(2);
    EXPECT_TRUE(kasse->messages.isEmpty());
}

} // namespace
