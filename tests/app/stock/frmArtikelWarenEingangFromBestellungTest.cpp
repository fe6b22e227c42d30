// The goods receipt from a sent purchase order: which orders the dialog lists, and the take-over
// of all lines in one transaction.
#include "WarenEingangFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "stock/purchasing/frmArtikelWarenEingangFromBestellung.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

#include <gtest/gtest.h>

namespace {

using stocktest::WarenEingangTest;

// The helpers write orders straight into the tables, so a test decides every row the dialog can
// find. The supplier reaches the dialog through the global gKontaktAuswahl, which a test sets
// before it constructs the dialog.
class FromBestellungTest : public WarenEingangTest
{
protected:
    // Returns the number of the new order as the highest BestellID in the table. That holds only
    // because nothing else inserts an order between the two statements.
    qint64 order(qint32 lieferant, const QDate &datum, bool sent, const QString &beschreibung)
    {
        // The order is stored at 17:45, not at midnight, which makes the day limits real.
        // Tomorrow's order lies after the start of tomorrow, so an upper bound taken at that
        // midnight would lose it.
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellung (LieferantNr, Maschine, Datum, Beschreibung, "
                                            "IsOrdered) VALUES (?, 'KASSE1', ?, ?, ?);"),
                             {lieferant, QDateTime(datum, QTime(17, 45)), beschreibung, sent});
        return value(QStringLiteral("SELECT MAX(BestellID) FROM tbArtikelBestellung;")).toLongLong();
    }
    // Supplier 5 and the name 'Bestellt' are fixed, and the EAN need not belong to an article. The
    // name returns in the message about a changed line: "Bestellt jetzt 12 statt 20".
    void line(qint64 bestellID, const QString &ean, double menge)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, EAN, BestellNr, "
                                            "Bezeichnung, Menge, Einheit) VALUES (?, 5, ?, 'B1', 'Bestellt', ?, 'Karton');"),
                             {bestellID, ean, menge});
    }
    // Reads the goods receipt in the order the lines were written, as "EAN quantity", for example
    // "4000000000017 3". There is no filter on IsVerbucht, so booked lines would appear here too.
    QStringList lines()
    {
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT EAN, Menge FROM tbArtikelWarenEingang ORDER BY EingangID;"));
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + QLatin1Char(' ') + rs->Fields(1).Value().toString();
        return out;
    }
};

// Sent orders of the supplier from six calendar months back (that day included) up to tomorrow,
// newest first; unsent ones and those of other suppliers never.
TEST_F(FromBestellungTest, TheDialogListsTheSuppliersSentOrdersOfTheLastSixMonths)
{
    const QDate heute = QDate::currentDate();
    // Of the five orders two remain: the one exactly on the limit day and tomorrow's. The others
    // each miss one condition: a day too old, not sent, or placed with supplier 6.
    order(5, heute.addMonths(-6), true, QStringLiteral("Grenze"));
    order(5, heute.addMonths(-6).addDays(-1), true, QStringLiteral("Zu alt"));
    order(5, heute, false, QStringLiteral("Nicht gesendet"));
    order(6, heute, true, QStringLiteral("Anderer Lieferant"));
    const qint64 morgen = order(5, heute.addDays(1), true, QStringLiteral("Morgen"));
    line(morgen, Saft, 3);
    openWindow();
    // The supplier has to be set before the dialog is constructed, because its list is expected to
    // be filled as soon as the constructor returns.
    gKontaktAuswahl.Nr = 5;
    frmArtikelWarenEingangFromBestellung dialog(*window);
    auto *orders = dialog.findChild<platform::ui::DataGrid *>(QStringLiteral("sevBestellungen"));
    ASSERT_EQ(orders->rowCount(), 2);
    // Rows count from 1 and the newest order comes first. Its description and its line are
    // expected without a click, so the dialog has to load the details of the first row by itself.
    EXPECT_EQ(orders->CellValue(1, QStringLiteral("BestellID")).toLongLong(), morgen);
    EXPECT_EQ(dialog.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBeschreibung"))->text(),
              QStringLiteral("Morgen"));
    EXPECT_EQ(dialog.findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikel"))->rowCount(), 1);
    EXPECT_TRUE(dialog.findChild<platform::ui::Button *>(QStringLiteral("cmdOK"))->isEnabled());

    // The older order has no lines: nothing to take over.
    orders->setRow(2);
    EXPECT_EQ(dialog.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevBeschreibung"))->text(),
              QStringLiteral("Grenze"));
    EXPECT_FALSE(dialog.findChild<platform::ui::Button *>(QStringLiteral("cmdOK"))->isEnabled());
}

// Every line with its ordered quantity, the EAN from the article; a deleted article's line is
// skipped. The order's lines waiting in the goods receipt, the same order is not taken a second
// time (the message names it). "Hinzufügen" waits for the next lookup.
TEST_F(FromBestellungTest, TheTakeOverAddsEveryLineOfTheOrder)
{
    const qint64 id = order(5, QDate::currentDate(), true, QStringLiteral("Lieferung"));
    line(id, Saft, 3);
    // No article has this EAN, so three ordered lines give two received ones. The quantity 0 of
    // the next line is no reason to skip it.
    line(id, QStringLiteral("4000000000099"), 1);
    line(id, Brot, 0);
    openWindow();
    // The lookup opens an entry first, so that "Hinzufügen" is enabled before the take-over.
    // Without it the check at the end, that the button is off, would hold even if the take-over
    // changed nothing.
    field("sevEAN")->setText(Saft);
    window->SearchArtikel();
    ASSERT_TRUE(button("cmdAdd")->isEnabled());
    gKontaktAuswahl.Nr = 5;
    // The first round takes the order over, the second meets its waiting lines and is refused.
    // Each round needs a dialog of its own, since the first one ends as accepted.
    for (int take = 0; take < 2; ++take) {
        frmArtikelWarenEingangFromBestellung dialog(*window);
        if (take == 1)
            dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                                   QStringLiteral("Die Artikel der Bestellung Nr. %1 wurden bereits in den Wareneingang "
                                                  "übernommen")
                                       .arg(id),
                                   platform::ui::vbOK);
        dialog.cmdOK_Click();
        // One comparison covers both rounds: accepted must be true for take 0 and false for take
        // 1.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, take == 0) << take;
    }
    EXPECT_EQ(lines(), (QStringList{Saft + " 3", Brot + " 0"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE BestellID=?;"), {id}), 2);
    EXPECT_FALSE(button("cmdAdd")->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail;")), 3) << "the order stays";
}

// A line that cannot be written rolls the whole take-over back; the dialog stays open.
TEST_F(FromBestellungTest, AFailingLineTakesNothingOver)
{
    const qint64 id = order(5, QDate::currentDate(), true, QStringLiteral("Lieferung"));
    line(id, Saft, 3);
    line(id, Brot, 2);
    // The trigger refuses Brot only, while the Saft line entered before it could be written. An
    // empty goods receipt at the end therefore shows that a line already written was undone as
    // well. The EAN is put into the text because SQLite allows no bound parameters inside a
    // trigger.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER trBrot BEFORE INSERT ON tbArtikelWarenEingang WHEN NEW.EAN='%1' "
                                        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;")
                             .arg(Brot));
    openWindow();
    gKontaktAuswahl.Nr = 5;
    frmArtikelWarenEingangFromBestellung dialog(*window);
    dialogs->expectMessage(QStringLiteral("frmArtikelWarenEingang.AddArtikelFromOrder"), platform::ui::vbOK);
    dialog.cmdOK_Click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.findChild<platform::ui::Button *>(QStringLiteral("cmdOK"))->isEnabled());
    EXPECT_TRUE(lines().isEmpty());
}

// Order 1 shows Saft at 20; the other station sets the line to 12 while the dialog is open:
// "Übernehmen" names the line and takes nothing; the list shows 12, and taken again the goods
// receipt holds 12.
TEST_F(FromBestellungTest, ALineChangedMeanwhileIsNamedAndTakenAsItStands)
{
    const qint64 id = order(5, QDate::currentDate(), true, QStringLiteral("Lieferung"));
    line(id, Saft, 20);
    line(id, Brot, 2);
    openWindow();
    gKontaktAuswahl.Nr = 5;
    frmArtikelWarenEingangFromBestellung dialog(*window);
    auto *liste = dialog.findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikel"));
    // Makes sure the dialog has read the quantity 20 before it is changed behind its back.
    // Otherwise it could load 12 at once and there would be no difference to report.
    ASSERT_EQ(liste->CellText(1, QStringLiteral("Menge")), QStringLiteral("20"));
    // A second connection to the same database file plays the other station. It is closed again
    // before the take-over starts.
    ado::Connection other;
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    other.Execute(QStringLiteral("UPDATE tbArtikelBestellungDetail SET Menge=12 WHERE BestellID=? AND EAN=?;"), {id, Saft});
    other.Close();
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                           QStringLiteral("Die Bestellung Nr. %1 wurde inzwischen an einem anderen Arbeitsplatz geändert: "
                                          "Bestellt jetzt 12 statt 20")
                               .arg(id),
                           platform::ui::vbOK);
    dialog.cmdOK_Click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(lines().isEmpty());
    // The refusal also refreshes the list. That is why the next click succeeds without a message:
    // the quantity shown and the quantity stored are both 12 now.
    EXPECT_EQ(liste->CellText(1, QStringLiteral("Menge")), QStringLiteral("12"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(lines(), (QStringList{Saft + " 12", Brot + " 2"}));
    EXPECT_EQ(dialogs->pending(), 0u);
}

// Order 1 (10 × Saft) taken over and left waiting; the other station takes it over too while
// this dialog is open: refused, the stock gains 10 once. Once booked, the order can be taken
// again, and booking it asks first, naming the earlier receipt: No books nothing, Yes books.
TEST_F(FromBestellungTest, AnOrderIsTakenOverOnceAndBookedAgainOnlyAfterAQuestion)
{
    const qint64 id = order(5, QDate::currentDate(), true, QStringLiteral("Lieferung"));
    line(id, Saft, 10);
    // Reads the stock from the database on every call. The checks below compare with the value
    // before the test, so they do not depend on the starting stock of the fixture.
    const auto bestand = [this] {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {Saft}).toDouble();
    };
    const double vorher = bestand();
    openWindow();
    gKontaktAuswahl.Nr = 5;
    auto other = std::make_shared<ado::Connection>();
    other->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    {
        frmArtikelWarenEingangFromBestellung dialog(*window);
        // The row is inserted after the dialog was constructed, so the dialog cannot know it from
        // its own loading. IsVerbucht 0 together with the BestellID marks the order as waiting,
        // and the take-over must look that up when it is clicked.
        other->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, IsVerbucht, "
                                      "EingangDatum, BestellID) VALUES ('KASSE2', ?, 'Saft', 10, 0, ?, ?);"),
                       {Saft, QDate::currentDate(), id});
        dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Bestellung Nr. %1").arg(id), platform::ui::vbOK);
        dialog.cmdOK_Click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(lines(), QStringList{Saft + " 10"});
    // This window books the line that KASSE2 entered, since the list is shared by the stations.
    // The three answers belong to the confirmation, the print question and the closing message.
    dialogs->expectMessage(QStringLiteral("wirklich verbuchen?"), platform::ui::vbYes)
        .expectMessage(QStringLiteral("Druckauftrag"), platform::ui::vbNo)
        .expectMessage(QStringLiteral("Der Wareneingang wurde verbucht"), platform::ui::vbOK);
    window->cmdOK_Click();
    EXPECT_DOUBLE_EQ(bestand(), vorher + 10);

    {
        // The earlier lines are booked and none is waiting, so the same order is accepted again
        // without a message. The question about the repetition comes only when it is booked.
        frmArtikelWarenEingangFromBestellung dialog(*window);
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The first arg fills %1 with the order number, the second fills %2 with the booking date,
    // which is today because the first booking ran in this test.
    const QString frage = QStringLiteral("Die Bestellung Nr. %1 wurde bereits am %2 als Wareneingang verbucht.")
                              .arg(id)
                              .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    dialogs->expectMessage(QStringLiteral("wirklich verbuchen?"), platform::ui::vbYes)
        .expectMessage(QStringLiteral("Wareneingang verbuchen..."), frage, platform::ui::vbNo);
    // Answering No ends the booking before the stock is touched: it remains at 10 above the start
    // and the second line still waits, which lets the next attempt book it.
    window->cmdOK_Click();
    EXPECT_DOUBLE_EQ(bestand(), vorher + 10);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE IsVerbucht=0;")), 1);
    dialogs->expectMessage(QStringLiteral("wirklich verbuchen?"), platform::ui::vbYes)
        .expectMessage(QStringLiteral("Wareneingang verbuchen..."), frage, platform::ui::vbYes)
        .expectMessage(QStringLiteral("Druckauftrag"), platform::ui::vbNo)
        .expectMessage(QStringLiteral("Der Wareneingang wurde verbucht"), platform::ui::vbOK);
    window->cmdOK_Click();
    // Two bookings of 10 give 20 above the start. The order's quantity counts twice only because
    // the question was answered with Yes.
    EXPECT_DOUBLE_EQ(bestand(), vorher + 20);
    EXPECT_EQ(dialogs->pending(), 0u);
    other->Close();
}

TEST_F(FromBestellungTest, CancellingTheSupplierChoiceOpensNoOrder)
{
    openWindow();
    // The handler has to be registered before AddFromOrder, which runs the supplier choice as a
    // modal dialog and returns only after it is closed.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmKontaktAuswahl"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    window->AddFromOrder();
    // After the cancel bOK is false, and Typ holds the 2 that the choice was opened with. No line
    // may have reached the goods receipt.
    EXPECT_FALSE(gKontaktAuswahl.bOK);
    EXPECT_EQ(gKontaktAuswahl.Typ, 2);
    EXPECT_TRUE(lines().isEmpty());
}

} // namespace
