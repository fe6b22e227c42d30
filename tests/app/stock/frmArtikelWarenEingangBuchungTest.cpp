// Booking the goods receipt: stock, protocol, labels, serial numbers and the booked mark land
// together for every unbooked line, or nothing does.
#include "WarenEingangFixture.h"

#include "StationProcess.h"

#include "common/Globals.h"

#include <Button.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;
using stocktest::WarenEingangTest;

// Confirm, Labels and Booked are matched as parts of the message text, not as the whole of it:
// Labels begins mid-sentence, and Booked is a single word inside the longer report that starts
// "Der Wareneingang wurde verbucht: 3 Positionen." Keep them short enough to fit whatever
// quantities and articles the real message names.
const QString Confirm = QStringLiteral("Möchten Sie den aktuellen Wareneingang wirklich verbuchen?");
const QString Labels = QStringLiteral("als Druckauftrag für z.B. Etiketten erstellen?");
const QString Booked = QStringLiteral("verbucht");

// Every table a booking writes, as text, to compare states.
QString snapshot()
{
    QString text;
    // Each query has a fixed sort order, so two snapshots of the same data give the same text.
    // Without it a changed row order could look like a changed table.
    for (const char *sql : {
             "SELECT EAN, IstBestand FROM tbArtikel ORDER BY EAN",
             "SELECT EAN, Modul, Aktion, Menge, OldBestand, NewBestand FROM tbArtikelLagerProtokoll ORDER BY ID",
             "SELECT Maschine, EAN, Anzahl FROM tbArtikelPrintContainer ORDER BY EAN, Anzahl",
             "SELECT EAN, ArtikelSN, ErfDatum FROM tbArtikelSerienNummern ORDER BY ID",
             "SELECT EingangID, IsVerbucht, BuchungsDatum FROM tbArtikelWarenEingang ORDER BY EingangID",
         }) {
        const auto rs = gConnection->Execute(QString::fromLatin1(sql));
        // A query that returns no recordset adds no rows, but its separator below is still
        // written, so the sections keep their places.
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < rs->Fields().Count(); ++i) {
                const ado::Variant value = rs->Fields(i).Value();
                // NULL is spelled out so that it differs from an empty text, and the bar after
                // each value keeps neighbouring columns apart: "1" and "23" cannot read like "12"
                // and "3".
                text += (value.isNull() ? QStringLiteral("NULL") : value.toString()) + QLatin1Char('|');
            }
            text += QLatin1Char('\n');
        }
        text += QStringLiteral("--\n");
    }
    return text;
}

// Helpers shared by the booking tests. The station tests further down derive from this class and
// use the same helpers with more lines.
class BuchungTest : public WarenEingangTest
{
protected:
    // Captures one serial number for a receipt line. The line must exist first, since its id, as
    // returned by addLine, ties the number to it.
    void serial(qint64 line, const QString &ean, const QString &nummer)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingangSerienNummern (EingangID, EAN, "
                                            "SerienNummer) VALUES (?, ?, ?);"),
                             {line, ean, nummer});
    }
    double bestand(const QString &ean)
    {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {ean}).toDouble();
    }
    // Queues the answers for a booking that succeeds, then clicks. The expectations must be in
    // place before cmdOK_Click, because the click raises the three messages while it runs. The
    // first answer is always yes, so labelAnswer alone varies: vbYes asks for label rows, vbNo
    // books without them.
    void book(int labelAnswer)
    {
        dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), Confirm, vbYes);
        dialogs->expectMessage(QStringLiteral("Wareneingang"), Labels, labelAnswer);
        dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), Booked, vbOK);
        window->cmdOK_Click();
    }
};

// After the booking the window says what it booked and shows the stock as it now stands: the
// article in the pane keeps its place with its new stock, and the confirmation names each
// article with its quantity and new stock.
TEST_F(BuchungTest, TheBookingSaysWhatItBookedAndShowsTheStockAsItNowStands)
{
    addLine(Saft, 30);
    addLine(Brot, 2);
    addLine(Saft, 1.5);
    openWindow();
    // Selecting the row fills the article pane, and processEvents lets that happen before the
    // field is read. The assertion on 10.0 proves that Saft is in the pane with its old stock;
    // without it the 41.5 below would not show that the pane was refreshed.
    grid("sevArtikel")->setRow(1);
    QCoreApplication::processEvents();
    ASSERT_DOUBLE_EQ(field("sevIstBestand")->value().toDouble(), 10.0);
    book(vbNo);
    // 10 in stock plus the two Saft lines of 30 and 1.5 gives 41.5.
    EXPECT_DOUBLE_EQ(field("sevIstBestand")->value().toDouble(), 41.5);
    ASSERT_FALSE(dialogs->requests().empty());
    const QString told = dialogs->requests().back().text;
    // The heading counts lines, the list below it counts articles: three lines are booked, but the
    // two Saft lines are added up into one entry of 31,5. Brot goes from 5 to 7. Numbers appear
    // with a decimal comma and one decimal place.
    EXPECT_EQ(told, QStringLiteral("Der Wareneingang wurde verbucht: 3 Positionen.\n\n"
                                   "4000000000017 Saft: +31,5 Karton, Ist Bestand jetzt 41,5 Karton\n"
                                   "4000000000024 Brot: +2,0 Stück, Ist Bestand jetzt 7,0 Stück"));
    EXPECT_EQ(dialogs->requests().back().style, int(platform::ui::vbOKOnly | platform::ui::vbInformation));
    EXPECT_EQ(dialogs->pending(), 0u);
}

TEST_F(BuchungTest, EveryLineMovesItsStockWithProtocolLabelsAndSerialNumbers)
{
    const qint64 three = addLine(Saft, 3);
    serial(three, Saft, QStringLiteral("S-1"));
    serial(three, Saft, QStringLiteral("S-2"));
    // This line was entered under another station's name, yet the booking at this station takes it
    // along, and its labels are filed under this station.
    addLine(Saft, 2.5, QStringLiteral("BUERO"));
    addLine(Saft, 3.5);
    // A quantity of zero is still a line to book: it leaves the stock alone but gets its protocol
    // row, its label row with 0 and its booked mark.
    addLine(Brot, 0);
    addLine(Milch, 1);
    openWindow();
    book(vbYes);

    // Stock in packing units, unchanged by VEMenge; an empty stock counts from 0.
    EXPECT_DOUBLE_EQ(bestand(Saft), 19.0);
    EXPECT_DOUBLE_EQ(bestand(Brot), 5.0);
    EXPECT_DOUBLE_EQ(bestand(Milch), 1.0);
    const auto protokoll = gConnection->Execute(QStringLiteral(
        "SELECT EAN, Modul, Aktion, Menge FROM tbArtikelLagerProtokoll ORDER BY ID;"));
    QStringList rows;
    QList<double> mengen;
    for (; !protokoll->Eof(); protokoll->MoveNext()) {
        rows << QStringLiteral("%1 %2 %3").arg(protokoll->Fields(0).Value().toString(), protokoll->Fields(1).Value().toString(),
                                               protokoll->Fields(2).Value().toString());
        mengen << protokoll->Fields(3).Value().toDouble();
    }
    const QString zugang = QStringLiteral(" Wareneingang Lagerzugang");
    EXPECT_EQ(rows, (QStringList{Saft + zugang, Saft + zugang, Saft + zugang, Brot + zugang, Milch + zugang}));
    // Exact comparison of doubles works here because 2.5 and 3.5 have exact binary forms. A
    // quantity such as 0.1 that went through arithmetic would need a tolerance.
    EXPECT_EQ(mengen, (QList<double>{3, 2.5, 3.5, 0, 1}));

    // Labels at this station for the lines of all stations: the quantity rounded half to even
    // times VEMenge.
    const auto labels = gConnection->Execute(
        QStringLiteral("SELECT Maschine, EAN, Anzahl FROM tbArtikelPrintContainer ORDER BY rowid;"));
    QList<int> anzahl;
    for (; !labels->Eof(); labels->MoveNext()) {
        EXPECT_EQ(labels->Fields(0).Value().toString(), gSystem->ComputerName());
        anzahl << labels->Fields(2).Value().toInt();
    }
    // Saft has 6 per packing unit and Milch 12. So 3 gives 18, 2.5 rounds down to 2 and gives 12,
    // 3.5 rounds up to 4 and gives 24, 0 stays 0, and 1 Milch gives 12. Rounding half up would
    // turn the 12 for 2.5 into 18, and cutting off would turn the 24 into 18, so the two halves
    // together pin the rule.
    EXPECT_EQ(anzahl, (QList<int>{18, 12, 24, 0, 12}));

    // Serial numbers enter with the day the goods were entered; the captured rows stay.
    const auto serien = gConnection->Execute(
        QStringLiteral("SELECT EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr FROM tbArtikelSerienNummern ORDER BY ID;"));
    // An assertion rather than an expectation, since the loop below reads exactly two rows and
    // must not run past the end.
    ASSERT_EQ(serien->RecordCount(), 2);
    for (const char *nummer : {"S-1", "S-2"}) {
        EXPECT_EQ(serien->Fields(1).Value().toString(), QString::fromLatin1(nummer));
        EXPECT_EQ(serien->Fields(0).Value().toString(), Saft);
        // The entry day differs from the booking day on purpose: ErfDatum takes the former, while
        // BuchungsDatum, checked below, holds the current date.
        EXPECT_EQ(serien->Fields(2).Value().toDate(), QDate(2026, 3, 2));
        EXPECT_TRUE(serien->Fields(3).Value().isNull());
        EXPECT_EQ(serien->Fields(4).Value().toString(), QString());
        EXPECT_EQ(serien->Fields(5).Value().toInt(), 0);
        serien->MoveNext();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingangSerienNummern;")), 2);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE IsVerbucht=0;")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE BuchungsDatum=?;"),
                    {QDate::currentDate()}),
              5);
    // With nothing left to book, the list is empty and the button is disabled.
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 0);
    EXPECT_FALSE(button("cmdOK")->isEnabled());
}

TEST_F(BuchungTest, TheAnswersDecideWhetherAndWithWhatItBooks)
{
    addLine(Saft, 3);
    openWindow();
    const QString before = snapshot();
    // Only one message is expected, because a No to the first question ends the click before the
    // label question is asked.
    dialogs->expectMessage(Confirm, vbNo);
    window->cmdOK_Click();
    EXPECT_EQ(snapshot(), before);

    // The same window books after the refusal, so declining leaves it usable. 10 + 3 = 13.
    book(vbNo);
    EXPECT_DOUBLE_EQ(bestand(Saft), 13.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer;")), 0);
    // The article window was not open: it is neither opened nor touched.
    EXPECT_FALSE(gArtikelDetail.bArtikelWindow);
}

// Lines another station stored after this window loaded are booked too; lines it booked meanwhile
// are not booked again.
TEST_F(BuchungTest, TheBookingTakesTheListAsItStandsThen)
{
    const qint64 first = addLine(Saft, 1);
    openWindow();
    addLine(Brot, 2);
    // The window still shows the first line as unbooked. Booking from the loaded list would raise
    // Saft to 11 and miss Brot; reading the list again at the click leaves Saft at 10 and takes
    // Brot from 5 to 7.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelWarenEingang SET IsVerbucht=-1 WHERE EingangID=?;"), {first});
    book(vbNo);
    EXPECT_DOUBLE_EQ(bestand(Saft), 10.0);
    EXPECT_DOUBLE_EQ(bestand(Brot), 7.0);
}

TEST_F(BuchungTest, AMissingArticleStopsTheBookingBeforeAnythingMoves)
{
    addLine(Saft, 3);
    addLine(QStringLiteral("4000000000099"), 1);
    // The higher number is entered first, but the message below lists 4000000000082 before
    // 4000000000099, so the missing articles come sorted. Both are named in one message, so the
    // user can deal with them in one go.
    addLine(QStringLiteral("4000000000082"), 1);
    openWindow();
    const QString before = snapshot();
    dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), Confirm, vbYes);
    // Both questions are answered with yes before the missing articles are reported, so the check
    // comes after the label question and before the first write. The valid Saft line is held back
    // as well.
    dialogs->expectMessage(QStringLiteral("Wareneingang"), Labels, vbYes);
    dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."),
                           QStringLiteral("Der Wareneingang kann nicht verbucht werden, da folgende Artikel nicht mehr "
                                          "vorhanden sind:\n\n4000000000082\n4000000000099\n\nLöschen Sie diese Positionen "
                                          "oder legen Sie die Artikel neu an."),
                           platform::ui::vbOK);
    window->cmdOK_Click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 3);
}

TEST_F(BuchungTest, ASerialNumberTheArticleAlreadyHasStopsTheBooking)
{
    const qint64 line = addLine(Saft, 1);
    serial(line, Saft, QStringLiteral("NEU"));
    // The clash sits on the second line, while the first has a new number that would be accepted.
    // The unchanged snapshot therefore also shows that the first line was not booked on its own.
    const qint64 second = addLine(Saft, 1);
    serial(second, Saft, QStringLiteral("DOPPELT"));
    openWindow();
    // Inserted after the window has loaded, so the booking has to look at the stored serial
    // numbers at the time of the click. It also comes before the snapshot, which therefore
    // contains this row in both states.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegNr) VALUES (?, 'DOPPELT', 0);"),
                         {Saft});
    const QString before = snapshot();
    dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), Confirm, vbYes);
    dialogs->expectMessage(QStringLiteral("Wareneingang"), Labels, vbYes);
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                           QStringLiteral("Die Seriennummer 'DOPPELT' des Artikels '4000000000017' ist bereits vorhanden."),
                           platform::ui::vbOK);
    window->cmdOK_Click();
    EXPECT_EQ(snapshot(), before);
}

// A failure in the middle (here the third serial number's insert) leaves every table as it was,
// and the failure is reported once under the booking's name.
TEST_F(BuchungTest, AFailureLeavesEveryTableAsItWas)
{
    const qint64 first = addLine(Saft, 3);
    serial(first, Saft, QStringLiteral("A"));
    serial(first, Saft, QStringLiteral("B"));
    const qint64 second = addLine(Brot, 2);
    serial(second, Brot, QStringLiteral("C"));
    // RAISE(ABORT) makes SQLite undo just the failing insert and keep the transaction open with
    // its earlier changes. The equal snapshots below therefore depend on the booking rolling back
    // the whole transaction itself.
    gConnection->Execute(QStringLiteral(
        "CREATE TRIGGER trDritte BEFORE INSERT ON tbArtikelSerienNummern WHEN NEW.ArtikelSN='C' "
        "BEGIN SELECT RAISE(ABORT, 'dritte Seriennummer abgelehnt'); END;"));
    openWindow();
    const QString before = snapshot();
    dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), Confirm, vbYes);
    dialogs->expectMessage(QStringLiteral("Wareneingang"), Labels, vbYes);
    // This expectation stands in for the success message: the error is reported under the name of
    // the click handler.
    dialogs->expectMessage(QStringLiteral("frmArtikelWarenEingang.cmdOK_Click"), platform::ui::vbOK);
    window->cmdOK_Click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 2);

    // Once the cause is gone, the next booking books everything once.
    gConnection->Execute(QStringLiteral("DROP TRIGGER trDritte;"));
    book(vbYes);
    EXPECT_DOUBLE_EQ(bestand(Saft), 13.0);
    EXPECT_DOUBLE_EQ(bestand(Brot), 7.0);
    // A, B and C are each there once, and there is one label row per line. Rows left over from the
    // failed attempt would raise these counts.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern;")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer;")), 2);
}

// ---- Two stations and a killed station ----------------------------------------------------------

constexpr int KillLines = 200;

// The station's part: the window on the company, the booking with labels.
const bool bookModeAdded = firmatest::AddStationMode(QStringLiteral("book"), [](int killAfter) {
    // Declared before the window, so the scripted dialogs outlive it.
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(Confirm, vbYes);
    dialogs.expectMessage(Labels, vbYes);
    dialogs.expectMessage(Booked, vbOK);
    frmArtikelWarenEingang window;
    // Said once the window stands and just before the click, so a waiting test knows that the
    // booking is about to begin.
    firmatest::StationSay("BOOKING");
    // Counting starts here, after the window has been opened, so killAfter refers to statements of
    // the booking and not to those that load the window.
    firmatest::KillAfterStatements(killAfter);
    window.cmdOK_Click();
    // Reached only by a station that was not killed. The number tells the test how many statements
    // a full booking takes.
    firmatest::StationSay("DONE " + QByteArray::number(firmatest::StatementsCounted()));
});

class BuchungStationTest : public BuchungTest
{
protected:
    // 200 lines over the three articles, every tenth with two serial numbers.
    void prepare()
    {
        for (const char *table : {"tbArtikelWarenEingang", "tbArtikelWarenEingangSerienNummern", "tbArtikelSerienNummern",
                                  "tbArtikelLagerProtokoll", "tbArtikelPrintContainer"})
            gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=0;"));
        // One transaction around the 200 lines and their serial numbers saves a separate commit
        // for each insert.
        ado::TransactionGuard transaction(*gConnection);
        const QString eans[] = {Saft, Brot, Milch};
        for (int i = 0; i < KillLines; ++i) {
            // The articles take turns, so Saft and Brot get 67 lines each and Milch 66. The serial
            // numbers carry the line's index and a letter, such as SN10a and SN10b, and so never
            // repeat.
            const QString ean = eans[i % 3];
            const qint64 line = addLine(ean, 1);
            if (i % 10 == 0) {
                serial(line, ean, QStringLiteral("SN%1a").arg(i));
                serial(line, ean, QStringLiteral("SN%1b").arg(i));
            }
        }
        transaction.commit();
    }

    // Every line booked once with all its rows, or none.
    void expectWhole(bool mayBeNone = true)
    {
        const qint64 booked = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE IsVerbucht<>0;"));
        const qint64 stock = qint64(value(QStringLiteral("SELECT SUM(IstBestand) FROM tbArtikel;")).toDouble());
        const qint64 protocol = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll;"));
        const qint64 labels = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer;"));
        const qint64 serials = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern;"));
        const QList<qint64> state{booked, stock, protocol, labels, serials};
        const QList<qint64> all{KillLines, KillLines, KillLines, KillLines, KillLines / 10 * 2};
        const QList<qint64> none{0, 0, 0, 0, 0};
        EXPECT_TRUE(state == all || (mayBeNone && state == none))
            << booked << " booked, stock " << stock << ", " << protocol << " protocol, " << labels << " labels, "
            << serials << " serials";
        // SQLite answers "ok" when it finds no damage, so a kill must leave the database file
        // itself sound as well as its rows consistent.
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
    }
};

TEST_F(BuchungStationTest, ABookingKilledAtARandomMomentIsWholeOrNotThere)
{
    ASSERT_TRUE(bookModeAdded);
    prepare();
    // A first station runs undisturbed to measure the span. It must book everything, or a booking
    // that never works would pass the later runs as "none".
    int span = 1;
    {
        firmatest::StationProcess station;
        station.start(QStringLiteral("book"));
        ASSERT_TRUE(station.finish(120000)) << station.output().constData();
        expectWhole(false);
        for (const QByteArray &line : station.output().split('\n'))
            if (line.startsWith("DONE "))
                span = std::max(1, line.mid(5).toInt());
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    // The trace prints the seed with any failure, so the same kill points can be drawn again by
    // putting that seed in.
    SCOPED_TRACE("seed " + std::to_string(seed) + ", span " + std::to_string(span) + " statements");
    QRandomGenerator random(seed);
    for (int run = 0; run < 5; ++run) {
        // Needed before each run, because a late kill may come after the commit and leave the
        // lines booked.
        prepare();
        firmatest::StationProcess station;
        // bounded gives 0 to span - 1, so adding 1 makes the kill point run from 1 to span, from
        // the first statement to the last.
        station.start(QStringLiteral("book"), 1 + int(random.bounded(quint32(span))));
        ASSERT_TRUE(station.ended()) << station.output().constData();
        expectWhole();
    }
}

TEST_F(BuchungStationTest, TwoStationsBookingAtOnceMoveEachLineOnce)
{
    ASSERT_TRUE(bookModeAdded);
    prepare();
    firmatest::StationProcess other;
    other.start(QStringLiteral("book"));
    // Waiting for this word lets both bookings overlap; without it this station could be finished
    // before the other had opened its window.
    ASSERT_TRUE(other.waitFor("BOOKING")) << other.output().constData();
    openWindow();
    book(vbYes);
    ASSERT_TRUE(other.finish(120000)) << other.output().constData();
    // It is left open which station books which line, so the totals are checked. A line booked by
    // both would push the stock sum and the protocol above 200, or the serial numbers above 40.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE IsVerbucht<>0;")), KillLines);
    EXPECT_EQ(qint64(value(QStringLiteral("SELECT SUM(IstBestand) FROM tbArtikel;")).toDouble()), KillLines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll;")), KillLines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern;")), KillLines / 10 * 2);
}

} // namespace
