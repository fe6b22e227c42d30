/*
 * Checks the dialog in which another staff member lends a missing right to the signed-in user, by
 * PIN or login barcode. The request and its answer share the global gRechteTemp: it names the
 * asking user and the right, and a grant replaces the user with the granting member and sets bOK.
 * Some tests preset that record and call the dialog's methods directly. Others go through
 * RequestRechteTemp or CheckRecht, which block in a modal dialog, so the code that operates it is
 * registered beforehand.
 */
#include "PartnersFixture.h"

#include "common/Globals.h"
#include "partners/rights/frmRechteTemp.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <KeyCodes.h>
#include <ModalDriver.h>
#include <RecordingSystem.h>
#include <WholeWidgets.h>
#include <WizardPane.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QTest>

using platform::ui::CaptionEdit;
using platform::ui::DataGrid;

namespace {

// The request carries this text, and it comes back in two places: as the header of the dialog and
// inside the refusal for a member who lacks the right.
const QString Caption = QStringLiteral("Beleg stornieren...");

class RechteTempTest : public partnerstest::PartnersTest
{
protected:
    RechteTempTest()
    {
        // Only Chef holds BelegStorno. The members cover the ways to fail: bernd lacks the right,
        // dora is blocked (-1), emil has no PIN, and fritz belongs to a group that is not in the
        // table.
        addGruppe(QStringLiteral("Kasse"), {QStringLiteral("Artikel")});
        addGruppe(QStringLiteral("Chef"), {QStringLiteral("BelegStorno"), QStringLiteral("Rabatt")});
        addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
        addPersonal(2, QStringLiteral("bernd"), QStringLiteral("Kasse"), QStringLiteral("2222"));
        addPersonal(3, QStringLiteral("chris"), QStringLiteral("Chef"), QStringLiteral("3333"));
        addPersonal(4, QStringLiteral("dora"), QStringLiteral("Chef"), QStringLiteral("4444"), -1);
        addPersonal(5, QStringLiteral("emil"), QStringLiteral("Chef"), ado::Variant::null());
        addPersonal(6, QStringLiteral("fritz"), QStringLiteral("Geloescht"), QStringLiteral("6666"));
        signIn(1);
    }

    // The request as the register's storno makes it for the signed-in user.
    static void preset()
    {
        // Puts the signed-in user into the request. The list leaves out the person named there, so
        // this has to happen before Form_Load().
        SetRechteTempUser();
        gRechteTemp.Caption = Caption;
        gRechteTemp.RechtName = QStringLiteral("BelegStorno");
        gRechteTemp.bOK = false;
    }

    static QStringList listed(const QWidget *dialog)
    {
        const auto *users = vyxtest::control<DataGrid>(dialog, QStringLiteral("sevUsers"));
        QStringList logins;
        for (int row = 1; row <= users->rowCount(); ++row)
            logins << users->CellText(row, QStringLiteral("LoginName"));
        return logins;
    }

    static void select(const QWidget *dialog, const QString &login)
    {
        auto *users = vyxtest::control<DataGrid>(dialog, QStringLiteral("sevUsers"));
        const int row = users->FindRow(QStringLiteral("LoginName"), login);
        // Rows count from 1, so a result of 0 or less means the login is not listed. ASSERT_GT
        // leaves this helper but not the calling test, which goes on after the recorded failure.
        ASSERT_GT(row, 0) << login.toStdString();
        users->setRow(row);
    }
};

} // namespace

TEST_F(RechteTempTest, ListsTheOtherUnblockedMembersByLoginName)
{
    preset();
    frmRechteTemp dialog;
    dialog.Form_Load();
    // anna is missing as the asking user and dora as blocked. emil and fritz are listed although
    // neither can grant anything; that comes out when they try.
    EXPECT_EQ(listed(&dialog), (QStringList{"bernd", "chris", "emil", "fritz"}));
    EXPECT_EQ(vyxtest::control<DataGrid>(&dialog, QStringLiteral("sevUsers"))->row(), 1);
    const auto *users = vyxtest::control<DataGrid>(&dialog, QStringLiteral("sevUsers"));
    // The number, the group and the PIN are columns of the grid but must not be seen on the
    // screen.
    for (const char *hidden : {"PersonalNr", "UserGruppe", "PIN"})
        EXPECT_FALSE(users->Column(QString::fromLatin1(hidden))->visible()) << hidden;

    // The import from another company asks on nobody's behalf: nobody is left out.
    gRechteTemp.PersonalNr = 0;
    gRechteTemp.LoginName.clear();
    frmRechteTemp everyone;
    everyone.Form_Load();
    // With number 0 and no login anna appears too, while dora stays out: being blocked does not
    // depend on who asks.
    EXPECT_EQ(listed(&everyone), (QStringList{"anna", "bernd", "chris", "emil", "fritz"}));
}

// The override dialog shows its texts and every member's name whole at its size and at its
// least, "Administrator" and a name as long as the staff sheet takes among them.
TEST_F(RechteTempTest, ItsTextsAndNamesStandWholeAtItsSizeAndAtItsLeast)
{
    addPersonal(7, QStringLiteral("Administrator"), QStringLiteral("Chef"), QStringLiteral("7777"));
    addPersonal(8, QStringLiteral("Kassiererin Annemarie Schröder"), QStringLiteral("Chef"), QStringLiteral("8888"));
    preset();
    frmRechteTemp dialog;
    dialog.Form_Load();
    dialog.show();
    QApplication::processEvents();
    // The row with the long name is made current before measuring, so the texts are checked with
    // that member selected.
    select(&dialog, QStringLiteral("Kassiererin Annemarie Schröder"));
    vyxtest::ExpectTextsWholeAtSizeAndLeast(&dialog, dialog.size(), "override");
    const auto *users = vyxtest::control<DataGrid>(&dialog, QStringLiteral("sevUsers"));
    const auto *view = qobject_cast<const QTableView *>(users->view());
    // Without a table view there is nothing to measure, and the next line would work on a null
    // pointer.
    ASSERT_NE(view, nullptr);
    vyxtest::ExpectCellsWhole(view, "override list");
}

TEST_F(RechteTempTest, GrantsOrRefusesByPinAndByLoginBarcode)
{
    // Rows with a title describe a refusal, the others a grant. Several messages are given only in
    // part, such as "Kennwort falsch." for the longer text in the row for emil.
    struct Case
    {
        const char *current;  // the list's current member before the entry
        const char *entry;
        const char *title;    // of the refusal; nullptr when granted
        const char *message;
        int grantedBy;
    };
    // USR, a number, a dash and a PIN form a login barcode, which picks the member itself:
    // USR3-3333 is granted by 3 although bernd is selected. Other entries are a PIN for the
    // selected member. A missing or second dash makes the barcode faulty, while an unlisted
    // number, as with anna or dora, means the user is not found. The PIN is checked before the
    // right: bernd's 2222 fits and fails only at the right.
    const Case cases[] = {
        {"chris", "3333", nullptr, nullptr, 3},
        // No PIN stored: nothing fits, the empty entry and his card included.
        {"emil", "", "Anmeldung...", "Heraufstufung der Rechte nicht möglich. Kennwort falsch.", 0},
        {"chris", "USR5-", "Anmeldung...", "Kennwort falsch.", 0},
        {"bernd", "USR3-3333", nullptr, nullptr, 3},
        {"chris", "1234", "Anmeldung...", "Heraufstufung der Rechte nicht möglich. Kennwort falsch.", 0},
        {"chris", "", "Anmeldung...", "Kennwort falsch.", 0},
        {"emil", "0", "Anmeldung...", "Kennwort falsch.", 0},
        {"chris", "usr3-3333", "Anmeldung...", "Kennwort falsch.", 0},   // small letters: a PIN
        {"bernd", "USR3-9999", "Anmeldung...", "Kennwort falsch.", 0},
        {"bernd", "2222", "Systemrechte...",
         "Heraufstufung der Rechte nicht möglich.\r\n\r\nDiesen Benutzer fehlt das Systemrecht 'Beleg stornieren...'", 0},
        {"chris", "USR2-2222", "Systemrechte...", "Diesen Benutzer fehlt das Systemrecht", 0},
        {"fritz", "6666", "Anmeldung...",
         "Heraufstufung der Rechte nicht möglich.\r\n\r\nDie benötigten Rechte der Benutzergruppe 'Geloescht' konnten "
         "nicht gefunden werden",
         0},
        {"chris", "USR1-1111", "Anmeldung...", "Anmeldung am Vyx Group Tessaro nicht möglich. Benutzer wurde nicht gefunden.", 0},
        {"chris", "USR4-4444", "Anmeldung...", "Benutzer wurde nicht gefunden.", 0},   // blocked
        {"chris", "USRx-3333", "Anmeldung...", "Benutzer wurde nicht gefunden.", 0},
        {"chris", "USR3", "Anmeldung...", "Anmeldung am Vyx Group Tessaro nicht möglich. Fehlerhafter Anmeldebarcode.", 0},
        {"chris", "USR3-33-33", "Anmeldung...", "Fehlerhafter Anmeldebarcode.", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // A grant writes the granting member into the request. Without a fresh preset the case
        // after the first would ask on behalf of chris and leave him out of the list.
        preset();
        if (c.title)
            dialogs.expectMessage(QString::fromLatin1(c.title), QString::fromUtf8(c.message), platform::ui::vbOK);
        frmRechteTemp dialog;
        dialog.Form_Load();
        select(&dialog, QString::fromLatin1(c.current));
        auto *pin = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevPIN"));
        pin->setText(QString::fromLatin1(c.entry));
        dialog.cmdOK_Click();
        // Nothing may be left waiting: the refusal that was expected has really been shown.
        EXPECT_EQ(dialogs.pending(), 0u);
        if (c.title) {
            EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbCritical);
            EXPECT_FALSE(gRechteTemp.bOK);
            // After a refusal the request still names anna, so nothing can be booked under the
            // member who failed.
            EXPECT_EQ(gRechteTemp.PersonalNr, 1);
            EXPECT_EQ(gRechteTemp.LoginName, QStringLiteral("anna"));
            // Rejected is 0, which is also the result of a QDialog that nobody has finished. It
            // shows here that the refusal did not accept the dialog.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_TRUE(pin->text().isEmpty());
        } else {
            EXPECT_TRUE(gRechteTemp.bOK);
            EXPECT_EQ(gRechteTemp.PersonalNr, c.grantedBy);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST_F(RechteTempTest, RefusalKeepsTheDialogOpenForAnotherMember)
{
    preset();
    dialogs.expectMessage(QStringLiteral("Systemrechte..."), QStringLiteral("fehlt das Systemrecht"), platform::ui::vbOK);
    bool granted = false;
    // RequestRechteTemp returns only once the dialog is closed, so the steps inside it are
    // registered before the call.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *pin = vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevPIN"));
        select(dialog, QStringLiteral("bernd"));
        // The pad types into the field; Enter tries the entry.
        for (const char *digit : {"2", "2", "2", "2"}) {
            // The keys of the pad share one object name, so the right one is found by its label.
            // The break stops after one click per digit.
            for (QWidget *key : dialog->findChildren<QWidget *>(QStringLiteral("cmdNumber"))) {
                if (static_cast<QAbstractButton *>(key)->text() == QLatin1String(digit)) {
                    static_cast<QAbstractButton *>(key)->click();
                    break;
                }
            }
        }
        EXPECT_EQ(pin->text(), QStringLiteral("2222"));
        // bernd's PIN is right but his group lacks the right. The one expected message appears,
        // and the dialog stays open with an empty field.
        QTest::keyClick(pin->editorWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(pin->text().isEmpty());
        // Down moves to the next member and empties the field.
        pin->setText(QStringLiteral("99"));
        // bernd is row 1, so one step down reaches chris in row 2. The 99 typed before must not
        // end up in front of his PIN.
        QTest::keyClick(pin->editorWidget(), Qt::Key_Down);
        EXPECT_EQ(vyxtest::control<DataGrid>(dialog, QStringLiteral("sevUsers"))->row(), 2);
        EXPECT_TRUE(pin->text().isEmpty());
        pin->setText(QStringLiteral("3333"));
        QTest::keyClick(pin->editorWidget(), Qt::Key_Return);
        // Accepting hides the dialog at once. If it is still there, Cancel closes it, as the modal
        // call would otherwise not return and the test would hang instead of failing.
        granted = !dialog->isVisible();
        if (!granted)
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    EXPECT_TRUE(RequestRechteTemp(QStringLiteral("BelegStorno"), Caption, nullptr));
    EXPECT_TRUE(granted);
    EXPECT_EQ(gRechteTemp.PersonalNr, 3);
    EXPECT_EQ(gRechteTemp.LoginName, QStringLiteral("chris"));
}

TEST_F(RechteTempTest, CheckRechtAsksOnlyForAMissingRight)
{
    // With the right present the request must still be filled in: the caller reads from it in
    // whose name the action stands, here anna.
    gRechte[Rechte::BelegStorno] = true;
    EXPECT_TRUE(CheckRecht(Rechte::BelegStorno, Caption, nullptr));
    EXPECT_EQ(dialogs.requests().size(), 0u);
    EXPECT_EQ(gRechteTemp.PersonalNr, 1);
    EXPECT_EQ(gRechteTemp.LoginName, QStringLiteral("anna"));

    // Cancelled: the action is abandoned and still stands in the signed-in user's name.
    gRechte[Rechte::BelegStorno] = false;
    QString header;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        header = vyxtest::control<VyxWizardControls::WizardPane>(dialog, QStringLiteral("wizPane"))->HeaderTitle();
        // The four are bernd, chris, emil and fritz, which shows that the request was made for
        // anna before the list was read.
        EXPECT_EQ(listed(dialog).size(), 4);
        QTest::keyClick(vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevPIN"))->editorWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(CheckRecht(Rechte::BelegStorno, Caption, nullptr));
    EXPECT_EQ(header, Caption);
    EXPECT_FALSE(gRechteTemp.bOK);
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("BelegStorno"));
    EXPECT_EQ(gRechteTemp.PersonalNr, 1);
    EXPECT_EQ(gRechteTemp.LoginName, QStringLiteral("anna"));

    // Granted by a login barcode: the granting member is the one who acts.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *pin = vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevPIN"));
        // No member is selected first, as the number in the barcode decides who grants.
        pin->setText(QStringLiteral("USR3-3333"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    EXPECT_TRUE(CheckRecht(Rechte::BelegStorno, Caption, nullptr));
    EXPECT_EQ(gRechteTemp.PersonalNr, 3);
    EXPECT_EQ(gRechteTemp.LoginName, QStringLiteral("chris"));
}

TEST_F(RechteTempTest, AFaultyRequestIsReportedAndGrantsNothing)
{
    // A right the group table does not have.
    preset();
    // chris and his correct PIN are used below, so the unknown right is the one thing that can
    // fail.
    gRechteTemp.RechtName = QStringLiteral("GibtEsNicht");
    dialogs.expectMessage(QStringLiteral("frmRechteTemp.LoginUser"), platform::ui::vbOK);
    frmRechteTemp dialog;
    dialog.Form_Load();
    select(&dialog, QStringLiteral("chris"));
    dialog.LoginUser(QStringLiteral("3333"));
    EXPECT_FALSE(gRechteTemp.bOK);

    // Nobody else to ask: no entry grants anything.
    gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal WHERE PersonalNr<>1;"));
    // The first half changed the name of the right, so the request is set up again. With the other
    // members gone, the empty list is now the cause of the report.
    preset();
    dialogs.expectMessage(QStringLiteral("frmRechteTemp.LoginUser"), platform::ui::vbOK);
    frmRechteTemp empty;
    empty.Form_Load();
    EXPECT_TRUE(listed(&empty).isEmpty());
    // An empty entry with no current row must not count as a fitting PIN.
    empty.LoginUser(QString());
    EXPECT_FALSE(gRechteTemp.bOK);
}

TEST_F(RechteTempTest, PointerRestsOnOkWhileThePointerOptionIsOn)
{
    // The recorder notes the mouse calls, so the test can read where the pointer was sent.
    vyxtest::RecordingSystem system;
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option);
        gSetMousePos = option;
        // The recorder is shared by both rounds, so calls are counted from here: the round with
        // the option off must add none to those of the first.
        const std::size_t before = system.mouseCalls().size();
        QPoint okCentre;
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            QApplication::processEvents();
            const auto *ok = vyxtest::control<QWidget>(dialog, QStringLiteral("cmdOK"));
            // The centre of OK is taken while the dialog is open, because its place on the screen
            // is known only then.
            okCentre = ok->mapToGlobal(ok->rect().center());
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        RequestRechteTemp(QStringLiteral("BelegStorno"), Caption, nullptr);
        if (!option) {
            EXPECT_EQ(system.mouseCalls().size(), before);
            continue;
        }
        ASSERT_GT(system.mouseCalls().size(), before);
        const vyxtest::RecordingSystem::MouseCall &call = system.mouseCalls().back();
        // The last call has to be a move with no button pressed. manhattanLength() adds the
        // distances across and down, so together they may differ by 2 pixels at most.
        EXPECT_TRUE(call.moved);
        EXPECT_EQ(call.button, 0);
        EXPECT_LE((call.screenPixels - okCentre).manhattanLength(), 2);
    }
    // The option is a global and is switched off again for the tests that follow.
    gSetMousePos = false;
}
