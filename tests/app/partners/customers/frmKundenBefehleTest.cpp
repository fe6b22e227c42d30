// The commands of the window: web and mail addresses, notes, contacts and addresses, the
// payment booking of an open invoice, the document prints and the print queue.
#include "KundenWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "common/frmInputBox.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

#include <QUrl>

#include <ModalDriver.h>
#include <gtest/gtest.h>

namespace kundentest {
namespace {

using BefehleTest = KundenWindowTest;

TEST_F(BefehleTest, WebAndMailOpenOnlyWhatTheyShould)
{
    // Each entry becomes one customer and fills either email or internet; the filled one decides
    // which tool is clicked. For mail entries opened only says that something opens, since the
    // address itself is checked part by part.
    const struct
    {
        const char *email;
        const char *internet;
        const char *opened;   // "" : refused with the message
    } cases[] = {
        {"", "www.example.de", "http://www.example.de"},
        {"", "https://example.de/x", "https://example.de/x"},
        {"", "file:///etc/passwd", ""},
        {"", "/usr/bin/xterm", ""},
        {"", "javascript:x", ""},
        {" a@b.de ", "", "mailto:a@b.de"},
        {"a@b.de?attach=/etc/passwd", "", "mailto:a@b.de%3Fattach=/etc/passwd"},
    };
    qint32 nr = 1;
    // The customers get the numbers 1 to 7 in the order of the cases and are written before the
    // window opens. The second loop starts again at 1 and so meets the same pairs.
    for (const auto &c : cases)
        kunde(nr++, QStringLiteral("K"), QString::fromLatin1(c.email), QString::fromLatin1(c.internet));
    openWindow();
    nr = 1;
    for (const auto &c : cases) {
        gotoKunde(nr++);
        const bool mail = *c.email != 0;
        // opened() collects over all cases, so each case compares with the count before its own
        // click: unchanged when refused, one more when opened.
        const std::size_t before = system.opened().size();
        // The message appears during the click, so its expected text has to be queued first.
        if (!*c.opened)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Die Internet Adresse '%1' kann nicht geöffnet werden.").arg(QString::fromLatin1(c.internet)),
                                  platform::ui::vbOK);
        clickMain(mail ? "ExtraEMail" : "ExtraInternet");
        if (!*c.opened) {
            EXPECT_EQ(system.opened().size(), before) << c.internet;
            continue;
        }
        ASSERT_EQ(system.opened().size(), before + 1) << c.internet;
        const QUrl url = system.opened().back();
        if (mail) {
            EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
            EXPECT_EQ(url.path(QUrl::FullyDecoded), QString::fromLatin1(c.email).trimmed());
            EXPECT_TRUE(url.query().isEmpty()) << url.toString().toStdString();
        } else {
            EXPECT_EQ(url.toString(), QString::fromLatin1(c.opened));
        }
    }
    // A blank address gives the customer's message.
    kunde(99, QStringLiteral("Leer"));
    // Customer 99 was written after the window had loaded its list, so the list must be read again
    // before gotoKunde can find the row.
    clickMain("ViewRefresh");
    gotoKunde(99);
    dialogs.expectMessage(QStringLiteral("Systemmedung..."), QStringLiteral("keine e-Mail Adresse für diesen Kunden"), platform::ui::vbOK);
    clickMain("ExtraEMail");
}

TEST_F(BefehleTest, NotesContactsAndAddressesAreWrittenThroughTheirViews)
{
    kunde(1, QStringLiteral("A"));
    openWindow();
    gotoKunde(1);
    clickMain("ViewNotiz");
    // Without a text the record counts as cancelled, and NotizNew must not leave an empty row
    // behind.
    window->recordText = std::nullopt;
    clickDetail("NotizNew");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbKundenNotiz;")), 0);
    window->recordText = QStringLiteral("erste Notiz");
    clickDetail("NotizNew");
    EXPECT_EQ(detailColumn(QStringLiteral("Notiz")), QStringList{"erste Notiz"});
    // The test supplies only the text; the login name and today's date are added on the way to the
    // table.
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalName FROM tbKundenNotiz;")).toString(), QString::fromLatin1(firmatest::LoginName));
    EXPECT_EQ(value(QStringLiteral("SELECT Datum FROM tbKundenNotiz;")).toDate(), QDate::currentDate());
    window->recordText = QStringLiteral("geändert");
    clickDetail("NotizOpen");
    EXPECT_EQ(value(QStringLiteral("SELECT Notiz FROM tbKundenNotiz;")).toString(), QStringLiteral("geändert"));
    // The log holds the old text although the table already has the new one: the record is shown
    // with the stored note first, and the edit is written afterwards.
    EXPECT_EQ(window->calls.last(), QStringLiteral("ShowNotiz(0):erste Notiz"));
    dialogs.expectMessage(QStringLiteral("Notiz löschen..."), QStringLiteral("Notiz wirklich löschen"), platform::ui::vbYes);
    clickDetail("NotizDelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbKundenNotiz;")), 0);
    // The deleted note was the only one, and with an empty view there is nothing left to open.
    EXPECT_FALSE(window->mainToolBarDetail()->Tools(QStringLiteral("NotizOpen"))->enabled());

    clickMain("ViewAP");
    window->recordText = QStringLiteral("Frau X");
    clickDetail("APNew");
    EXPECT_EQ(value(QStringLiteral("SELECT KundenNr FROM tbKundenAnsprechPartner WHERE AnsprechPartner='Frau X';")).toInt(), 1);
    // The same cancel on an existing record: the contact has to keep its name.
    window->recordText = std::nullopt;
    clickDetail("APOpen");
    EXPECT_EQ(detailColumn(QStringLiteral("AnsprechPartner")), QStringList{"Frau X"});
    // This deletion is answered with No and the row has to stay; the note above and the delivery
    // address below are deleted with Yes.
    dialogs.expectMessage(QStringLiteral("Ansprechpartner löschen..."), QStringLiteral("unwiederbrinlich"), platform::ui::vbNo);
    clickDetail("APDelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbKundenAnsprechPartner;")), 1);

    clickMain("ViewLA");
    window->recordText = QStringLiteral("Lager GmbH");
    clickDetail("LANew");
    EXPECT_EQ(detailColumn(QStringLiteral("Firma")), QStringList{"Lager GmbH"});
    dialogs.expectMessage(QStringLiteral("Lieferadresse löschen..."), QStringLiteral("Lieferadresse wirklich löschen"), platform::ui::vbYes);
    clickDetail("LADelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbKundenLieferAdressen;")), 0);
}

TEST_F(BefehleTest, APaymentWithADateTakesTheInvoiceOutOfTheView)
{
    gRechte[9] = true;
    kunde(1, QStringLiteral("A"));
    beleg(1, 1, QStringLiteral("RG"), QStringLiteral("2026-01-01"));
    beleg(2, 1, QStringLiteral("RG"), QStringLiteral("2026-01-02"));
    openWindow();
    gotoKunde(1);
    clickMain("ViewOP");
    // Both invoices are open, the newer one on top. The view therefore stands to book invoice 2
    // first, which the later checks rely on.
    ASSERT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"2", "1"}));

    // The driver is set before the click because the input box is modal and clickDetail returns
    // only once it is closed. Cancelling must leave both invoices in the list.
    vyxtest::whenModalOpens([](QWidget *dialog) { qobject_cast<frmInputBox *>(dialog)->cmdCancel_Click(); });
    clickDetail("OPZahlungEingang");
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"2", "1"}));

    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *box = qobject_cast<frmInputBox *>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gInputBox.Title, QStringLiteral("Zahlungeingang verbuchen..."));
        // OK is pressed without typing anything, so the date booked is the one the box proposes:
        // today, as the check on ZahlungEingang shows.
        box->cmdOK_Click();
    });
    clickDetail("OPZahlungEingang");
    // Booking writes the payment date and sets IsVerbucht, and the invoice drops out of the open
    // items at once, without a refresh by the test.
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), QStringList{"1"});
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlungEingang FROM tbBuchung WHERE BuchungID=2;")).toDate(), QDate::currentDate());
    EXPECT_TRUE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=2;")).toBool());

    // The three print tools of each view hand over their kind.
    window->calls.clear();
    for (const char *tool : {"OPPrint", "OPView", "OPMail"})
        clickDetail(tool);
    // Invoice 1 is the only row left, so all three tools act on it without the test choosing a
    // row. The kinds are 0 for print, 1 for view and 2 for mail.
    EXPECT_EQ(window->calls, (QStringList{"PrintAuftrag(0):1", "PrintAuftrag(1):1", "PrintAuftrag(2):1"}));
}

TEST_F(BefehleTest, QueuingTakesTheSelectionForThisStationOnly)
{
    for (qint32 nr : {1, 2, 3, 4})
        kunde(nr, QStringLiteral("K%1").arg(nr));
    // A row of another station, written directly. It must neither show up in this window's queue
    // nor be removed with it, which the counts below check.
    gConnection->Execute(QStringLiteral("INSERT INTO tbKundenPrintContainer (Maschine, Anzahl, KundenNr) VALUES ('ANDERE', 1, 4);"));
    openWindow();
    clickMain("ViewNotiz");
    selectRows({1, 3, 2});
    clickMain("FilePrintToContainer");
    EXPECT_EQ(window->sevDetail()->tag(), QStringLiteral("DruckContainer"));
    // The grid hands over its selected rows top down.
    EXPECT_EQ(detailColumn(QStringLiteral("KundenNr")), (QStringList{"1", "2", "3"}));
    // Leaving out 'ANDERE' counts only what this click has written: three rows, each with a count
    // of 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbKundenPrintContainer WHERE Anzahl=1 AND Maschine<>'ANDERE';")), 3);
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("aktuellen Druckauftrag wirklich löschen"), platform::ui::vbYes);
    clickDetail("PrintDelete");
    // The one row left in the table is the other station's, while the grid, which shows only this
    // station's queue, is empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbKundenPrintContainer;")), 1);
    EXPECT_EQ(window->sevDetail()->rowCount(), 0);
    EXPECT_FALSE(window->mainToolBarDetail()->Tools(QStringLiteral("PrintPrint"))->enabled());
}

} // namespace
} // namespace kundentest
