/*
 * These tests take a capture task from reading through booking to its closing message. Records
 * enter the task's CMDE through frmReadMDE, BookItems then tries each of them, and what cannot be
 * booked is counted and appended to an error CSV in the documents folder. The tests compare three
 * results with each other: the task's counters and booked list, the CSV parsed back into rows, and
 * the message text. Where ShowDialog runs the whole sequence, the answers to its dialogs must be
 * scripted before the call, because it blocks while a dialog is open.
 */
#include "MDEFixture.h"

#include <ModalDriver.h>
#include <ProgressBar.h>
#include <ScriptedDialogs.h>
#include <frmMDEStatus.h>
#include <frmReadMDE.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace VyxMDEDaten;

namespace {

class CaptureTaskTest : public mdetest::MDEFixture
{
protected:
    // Records "<ean>;<anzahl>;<datum>;<zeit>" as the reading dialog would add them.
    void read(const QStringList &lines)
    {
        // The dialog lives only for this call; the records stay in the task's CMDE, where
        // BookItems finds them afterwards.
        frmReadMDE dialog(task.MDE());
        for (const QString &line : lines)
            dialog.AddRecord(line);
    }
    QString errorFile() const { return env.documents() + QStringLiteral("/Error_Test.csv"); }

    // Stands in for a real booking target: EANs in known are booked and noted in booked in their
    // order, those in throwing raise an error, and others count as unknown.
    mdetest::RecordingTask task;
};

TEST_F(CaptureTaskTest, UnknownRecordsAreCountedAndFiledInReadingOrder)
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i) {
        // The last digit is i % 10, so the tenth EAN ends in 0 and all ten differ. Numbers 4 and 9
        // are left out of known, which gives 8 booked and 2 filed.
        const QString ean = QStringLiteral("400000000000%1").arg(i % 10);
        if (i != 4 && i != 9)
            task.known << ean;
        // Only the fourth record, one of the unknown ones, has a fraction and its own date, so its
        // row shows that 2.5 is filed as 2,5 and that fields are not mixed up between records.
        lines << ean + (i == 4 ? QStringLiteral(";2.5;24.12.2008;14:05:30") : QStringLiteral(";1;01.02.2009;08:00:00"));
    }
    read(lines);
    std::vector<std::pair<int, int>> progress;
    task.BookItems([&](int position, int count) { progress.emplace_back(position, count); });

    EXPECT_EQ(task.booked.size(), 8);
    EXPECT_EQ(task.ErrorCount(), 2);
    // Progress is reported once per record, unknown ones included, with positions from 1 up to the
    // total.
    ASSERT_EQ(progress.size(), 10u);
    EXPECT_EQ(progress.front(), std::make_pair(1, 10));
    EXPECT_EQ(progress.back(), std::make_pair(10, 10));
    const std::vector<QStringList> rows = readCsv(errorFile());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], QStringList({"EAN", "Anzahl", "Datum", "Zeit"}));
    EXPECT_EQ(rows[1], QStringList({"4000000000004", "2,5", "24.12.2008", "14:05:30"}));
    EXPECT_EQ(rows[2], QStringList({"4000000000009", "1", "01.02.2009", "08:00:00"}));
    // Checked on the raw bytes, because a CSV parser would accept other line ends as well and hide
    // a missing carriage return.
    EXPECT_TRUE(fileBytes(errorFile()).contains("14:05:30\r\n4000000000009"));
    EXPECT_EQ(task.ClosingMessage(),
              QStringLiteral("2 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
                             "Diese wurden in die Datei '%1' geschrieben.\r\n\r\n"
                             "Erfassen Sie diese Daten manuell in der Artikelverwaltung.")
                  .arg(errorFile()));
}

TEST_F(CaptureTaskTest, LaterCapturesAppendUnderTheOneHeaderAndAllBookedTouchesNoFile)
{
    read({QStringLiteral("Ä1;1;01.02.2009;08:00:00")});
    task.BookItems();
    // A separate task stands for a later capture. It finds the file already there and must append
    // without a second header, hence three rows: the header, Ä1 and B2. The umlaut also shows that
    // the text encoding survives writing and parsing.
    mdetest::RecordingTask second;
    {
        frmReadMDE dialog(second.MDE());
        dialog.AddRecord(QStringLiteral("B2;3;02.02.2009;09:00:00"));
    }
    second.BookItems();
    const std::vector<QStringList> rows = readCsv(errorFile());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].first(), QStringLiteral("Ä1"));
    EXPECT_EQ(rows[2].first(), QStringLiteral("B2"));

    // The file left by the first two tasks has to go, or the check at the end could not tell
    // whether the fully booked task had created one.
    QFile::remove(errorFile());
    mdetest::RecordingTask allKnown;
    allKnown.known << QStringLiteral("C3");
    {
        frmReadMDE dialog(allKnown.MDE());
        dialog.AddRecord(QStringLiteral("C3;1;;"));
    }
    allKnown.BookItems();
    EXPECT_EQ(allKnown.ErrorCount(), 0);
    EXPECT_TRUE(allKnown.ClosingMessage().isEmpty());
    EXPECT_FALSE(QFile::exists(errorFile()));
}

TEST_F(CaptureTaskTest, AFailingBookingIsFiledAndTheLoopGoesOn)
{
    task.known << QStringLiteral("1") << QStringLiteral("3");
    // The second record fails with an exception instead of being unknown. It must be counted and
    // filed in the same way, and record 3 must still be booked after it.
    task.throwing << QStringLiteral("2");
    read({QStringLiteral("1;1;;"), QStringLiteral("2;4;;"), QStringLiteral("3;1;;")});
    task.BookItems();
    EXPECT_EQ(task.booked, QStringList({"1", "3"}));
    EXPECT_EQ(task.ErrorCount(), 1);
    const std::vector<QStringList> rows = readCsv(errorFile());
    ASSERT_EQ(rows.size(), 2u);
    // Only the EAN and the count are compared, as date and time play no part in this case.
    EXPECT_EQ(rows[1].mid(0, 2), QStringList({"2", "4"}));
}

TEST_F(CaptureTaskTest, AMissingDocumentsFolderIsMade)
{
    ASSERT_TRUE(QDir(env.documents()).removeRecursively());
    read({QStringLiteral("X;1;;")});
    task.BookItems();
    EXPECT_EQ(readCsv(errorFile()).size(), 2u);
}

TEST_F(CaptureTaskTest, AnUnwritableFileIsNotClaimedAndTheRecordsAreListed)
{
    ASSERT_TRUE(QDir(env.documents()).removeRecursively());
    // A plain file now occupies the folder's name, so the folder cannot be created and the error
    // file cannot be opened, whatever rights the test runs with.
    env.writeFile(QStringLiteral("documents"), "a file where the folder should be");
    QStringList lines;
    // 23 records are three more than the message lists, so both the list and its cut are seen. E1
    // has a fraction to show that the message also writes the decimal comma.
    for (int i = 1; i <= 23; ++i)
        lines << QStringLiteral("E%1;%2;;").arg(i).arg(i == 1 ? QStringLiteral("2.5") : QStringLiteral("1"));
    read(lines);
    task.BookItems();
    EXPECT_EQ(task.ErrorCount(), 23);
    const QString message = task.ClosingMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("23 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
                                                  "Die Datei '%1' konnte nicht geschrieben werden. Folgende Daten "
                                                  "sind nicht gespeichert:\r\nE1;2,5\r\nE2;1\r\n")
                                       .arg(errorFile())))
        << message.toStdString();
    // The list ends after 20 records and the rest is given as a number: 23 - 20 = 3.
    EXPECT_TRUE(message.contains(QStringLiteral("\r\nE20;1\r\n… und 3 weitere\r\n\r\nErfassen Sie")))
        << message.toStdString();
    // The full stop matters: the success sentence ends in "geschrieben.", while the failure
    // sentence reads "geschrieben werden." and so does not match.
    EXPECT_FALSE(message.contains(QStringLiteral("geschrieben.")));
    EXPECT_FALSE(message.contains(QStringLiteral("E21;")));
}

TEST_F(CaptureTaskTest, StatusFormCountsThroughTheRecordsAndClosesItself)
{
    read({QStringLiteral("1;1;;"), QStringLiteral("2;1;;"), QStringLiteral("3;1;;")});
    task.known << QStringLiteral("1") << QStringLiteral("3");
    frmMDEStatus status(task);
    EXPECT_EQ(status.windowTitle(), QStringLiteral("Speichern"));
    // Nothing in the test closes the form, so exec returns only if the form books the records and
    // then closes itself. Its controls can still be read because the form is a local object that
    // outlives the call.
    status.exec();
    EXPECT_EQ(vyxtest::control<QLabel>(&status, QStringLiteral("lblStatus"))->text(),
              QStringLiteral("Schreibe Datensatz 3 von 3"));
    // The bar ends at 3 although record 2 is unknown: it counts records handled, not records
    // booked.
    auto *bar = vyxtest::control<platform::ui::ProgressBar>(&status, QStringLiteral("mainProgressBar"));
    EXPECT_EQ(bar->max(), 3);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(task.ErrorCount(), 1);
}

TEST_F(CaptureTaskTest, ClosingTheReaderWithoutRecordsBooksNothingAndSaysNothing)
{
    vyxtest::ScriptedDialogs dialogs;
    // Set up before ShowDialog, which does not return until the reading dialog is closed.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    task.ShowDialog();
    // No dialog was scripted and none may be asked for: cancelling with no records ends without a
    // closing message.
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_FALSE(QFile::exists(errorFile()));
}

TEST_F(CaptureTaskTest, ATextFileIsReadBookedAndTheUnknownReported)
{
    // A first line of field names is the file's header, not an unknown article. A count that
    // is no plain number or beyond what a stock figure holds, and a date that is no date, are
    // filed with their reason, counted as refused (not as unknown articles) and never booked;
    // an empty count is one article; a blank before a code is no part of it.
    env.writeFile(QStringLiteral("scan.txt"), "EAN;Anzahl;Datum;Zeit\r\nA;3;01.02.2009;08:00:00\r\nB;2;;\r\n"
                                              "C;12 Stk;01.02.2009;08:00:00\r\nD;abc;;\r\nE;;01.02.2009;\r\n"
                                              "F;1;31.02.2009;\r\n A;2;;\r\nC;1e300;;\r\nC;1D300;;\r\n"
                                              "C;&HFFFFFFFF;;\r\nC;&O777;;\r\nC;1000000000000000;;\r\n");
    // C, D and F are known on purpose, so their lines can fail only because of the count or the
    // date. B is the single unknown article.
    task.known << QStringLiteral("A") << QStringLiteral("C") << QStringLiteral("D") << QStringLiteral("E")
               << QStringLiteral("F");
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")))
        .expectMessage(QStringLiteral("Systemmeldung..."),
                       QString::fromUtf8("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
                                         "8 Zeilen wurden abgelehnt, da Anzahl, Datum oder Aufbau der Zeile nicht "
                                         "lesbar sind.\r\n\r\nDiese wurden in die Datei"),
                       platform::ui::vbOK);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    task.ShowDialog();
    // The lines that pass are A, B, E and the A after a blank; B is unknown, which leaves these
    // three in file order.
    EXPECT_EQ(task.booked, QStringList({"A", "E", "A"})) << "' A' is the known article A";
    // Position 3 is E because refused lines never enter the items: the collection holds A, B, E,
    // A.
    EXPECT_EQ(task.MDE().items().item(3).Anzahl, 1.0) << "an empty count is one scan, one article";
    // The error count covers both kinds: 1 unknown article (B) plus 8 refused lines. RefusedCount
    // gives the second part alone.
    EXPECT_EQ(task.ErrorCount(), 9);
    EXPECT_EQ(task.RefusedCount(), 8);
    EXPECT_EQ(dialogs.pending(), 0u);
    const std::vector<QStringList> rows = readCsv(errorFile());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], QStringList({"EAN", "Anzahl", "Datum", "Zeit"}));
    // Unknown articles come first and the refused lines follow in file order, so B is in row 1
    // although the first C line is refused during reading, before anything is booked.
    EXPECT_EQ(rows[1].first(), QStringLiteral("B"));
    // A refused row keeps its fields as they were written and has the reason as a fifth cell,
    // whereas an unknown article's row has four.
    EXPECT_EQ(rows[2], QStringList({"C", "12 Stk", "01.02.2009", "08:00:00", "'12 Stk' ist keine Zahl (Anzahl)"}));
    EXPECT_EQ(rows[3], QStringList({"D", "abc", "", "", "'abc' ist keine Zahl (Anzahl)"}));
    EXPECT_EQ(rows[4], QStringList({"F", "1", "31.02.2009", "", "'31.02.2009' ist kein Datum (Datum)"}));
    EXPECT_EQ(rows[5], QStringList({"C", "1e300", "", "", "'1e300' ist keine Zahl (Anzahl)"}));
    EXPECT_EQ(rows[6], QStringList({"C", "1D300", "", "", "'1D300' ist keine Zahl (Anzahl)"}));
    EXPECT_EQ(rows[7], QStringList({"C", "&HFFFFFFFF", "", "", "'&HFFFFFFFF' ist keine Zahl (Anzahl)"}));
    EXPECT_EQ(rows[8], QStringList({"C", "&O777", "", "", "'&O777' ist keine Zahl (Anzahl)"}));
    EXPECT_EQ(rows[9], QStringList({"C", "1000000000000000", "", "", QString::fromUtf8("'1000000000000000' ist zu groß (Anzahl)")}));
}

// A line of a text file with more or fewer than four fields is no record: it is filed as it
// stands after the unknown articles and counted as refused; a line of blanks is none. A file of
// such lines alone is reported as well.
TEST_F(CaptureTaskTest, LinesOfATextFileThatAreNoRecordAreFiledAndCounted)
{
    env.writeFile(QStringLiteral("scan.txt"), "A;3;01.02.2009;08:00:00\r\nkaputte Zeile ohne Trenner\r\n   \r\n"
                                              "B;2;;\r\nC;1;01.02.2009\r\nD;1;01.02.2009;08:00:00;x\r\n");
    task.known << QStringLiteral("A");
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")))
        .expectMessage(QStringLiteral("Systemmeldung..."),
                       QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n3 Zeilen "
                                      "wurden abgelehnt"),
                       platform::ui::vbOK);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    task.ShowDialog();
    EXPECT_EQ(task.booked, QStringList({"A"}));
    // B is unknown and three lines have the wrong number of fields; the line of blanks is not
    // counted.
    EXPECT_EQ(task.ErrorCount(), 4);
    EXPECT_EQ(dialogs.pending(), 0u);
    const std::vector<QStringList> rows = readCsv(errorFile());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].first(), QStringLiteral("B"));
    // These rows have no reason cell, so they keep their own number of fields: one, three and
    // five.
    EXPECT_EQ(rows[2], QStringList({"kaputte Zeile ohne Trenner"}));
    EXPECT_EQ(rows[3], QStringList({"C", "1", "01.02.2009"}));
    EXPECT_EQ(rows[4], QStringList({"D", "1", "01.02.2009", "08:00:00", "x"}));

    mdetest::RecordingTask only;
    env.writeFile(QStringLiteral("kaputt.txt"), "kaputt\r\n");
    dialogs.expectOpenFile(env.path(QStringLiteral("kaputt.txt")))
        .expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("1 Zeilen wurden abgelehnt"), platform::ui::vbOK);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    only.ShowDialog();
    EXPECT_EQ(only.ErrorCount(), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
    // The error file still holds the rows of the first task, so only the last one belongs to this
    // reading.
    EXPECT_EQ(readCsv(errorFile()).back(), QStringList({"kaputt"}));
}

// The counts of a text file are read as the file writes its decimals: in a file of decimal
// commas (saved by a spreadsheet in UTF-8 with its mark) "1.000" is 1000 and "1.250" 1250, never a
// thousandth; where the file writes both signs or neither such a count is refused with its
// reason, as the article import refuses it. A cell quoted as a spreadsheet saves text cells is
// read as its content. The unknown articles are
// filed with their counts as read, exactly, so that reading the file again gives the same records.
TEST_F(CaptureTaskTest, ATextFilesCountsAreReadAsTheFileWritesThemAndFiledAsRead)
{
    struct Case
    {
        const char *what;
        QByteArray content;
        std::vector<std::pair<const char *, double>> read;   // EAN and count of each record taken
        QStringList refused;
    };
    // "2,5" or "2.5" settles which sign is the decimal one, and the other then groups thousands:
    // beside 2,5 the count 1.000 is 1000, and beside 2.5 the count 1,000 is 1000. The byte mark is
    // a literal of its own because E and A are hex digits and would otherwise be taken into the
    // \xBF escape.
    const Case cases[] = {
        {"decimal commas, UTF-8 with its mark",
         "\xEF\xBB\xBF" "EAN;Anzahl;Datum;Zeit\r\nA;1.000;;\r\nB;2,5;;\r\nC;1.250;;\r\n",
         {{"A", 1000}, {"B", 2.5}, {"C", 1250}}, {}},
        {"both signs", "A;2.5;;\r\nB;2,5;;\r\nC;1.000;;\r\n", {{"A", 2.5}, {"B", 2.5}},
         {QStringLiteral("C;1.000;;;'1.000' ist keine eindeutige Zahl (Anzahl)")}},
        {"neither sign", "A;1.000;;\r\nB;3;;\r\n", {{"B", 3}},
         {QStringLiteral("A;1.000;;;'1.000' ist keine eindeutige Zahl (Anzahl)")}},
        {"quoted cells", "\"EAN\";\"Anzahl\";\"Datum\";\"Zeit\"\r\n\"A\";\"3\";\"24.12.2026\";\"14:05\"\r\n\"B\";\"2,5\";;\r\n",
         {{"A", 3}, {"B", 2.5}}, {}},
        {"decimal points", "A;1,000;;\r\nB;2.5;;\r\n", {{"A", 1000}, {"B", 2.5}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mdetest::RecordingTask reading;
        env.writeFile(QStringLiteral("scan.txt"), c.content);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")));
        {
            // The button's handler is called directly without showing the dialog. The file is only
            // read, nothing is booked, and the file choice is answered by the script.
            frmReadMDE dialog(reading.MDE());
            dialog.cmdLoadFromFile_Click();
        }
        // Stops here on a wrong number of records, because the loop below would otherwise ask for
        // positions that do not exist. The refused lines are printed to explain the difference.
        ASSERT_EQ(reading.MDE().items().Count(), int(c.read.size())) << reading.MDE().unreadable().join(u'\n').toStdString();
        for (std::size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(reading.MDE().items().item(int(i) + 1).EAN, QString::fromLatin1(c.read[i].first));
            EXPECT_EQ(reading.MDE().items().item(int(i) + 1).Anzahl, c.read[i].second) << c.read[i].first;
        }
        EXPECT_EQ(reading.MDE().unreadable(), c.refused);
    }

    // The unknown articles Z and Y are filed as read and read back the same.
    QFile::remove(errorFile());
    mdetest::RecordingTask booking;
    booking.known << QStringLiteral("A");
    // The two counts are hard to write as text: 0.00001 must not be filed in exponent form, and
    // 123456789012345.5 needs all 16 digits or its half is lost.
    env.writeFile(QStringLiteral("scan.txt"), "EAN;Anzahl;Datum;Zeit\r\nA;2;;\r\nZ;0.00001;;\r\nY;123456789012345.5;;\r\n");
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")))
        .expectMessage(QStringLiteral("Systemmeldung..."),
                       QStringLiteral("2 Artikel konnten nicht in Ihren Stammdaten gefunden werden."), platform::ui::vbOK);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    booking.ShowDialog();
    EXPECT_EQ(booking.booked, QStringList({"A"}));
    const std::vector<QStringList> rows = readCsv(errorFile());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], QStringList({"Z", "0,00001", "", ""}));
    EXPECT_EQ(rows[2], QStringList({"Y", "123456789012345,5", "", ""}));
    mdetest::RecordingTask again;
    // The error file now serves as input. Its header is skipped, and its decimal commas must lead
    // back to the numbers that came from a file with points.
    dialogs.expectOpenFile(errorFile());
    {
        frmReadMDE dialog(again.MDE());
        dialog.cmdLoadFromFile_Click();
    }
    ASSERT_EQ(again.MDE().items().Count(), 2);
    // Compared for exact equality, since even a small rounding in the filed text would change the
    // count on each pass through the file.
    EXPECT_EQ(again.MDE().items().item(1).Anzahl, 0.00001);
    EXPECT_EQ(again.MDE().items().item(2).Anzahl, 123456789012345.5);
    EXPECT_TRUE(again.MDE().unreadable().isEmpty());
}

} // namespace
