// The goods receipt's CSV import, the mobile device's import and the export of the list.
#include "WarenEingangFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <ModalDriver.h>
#include <ScannerCapture.h>
#include <WarenEingangTask.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using stocktest::WarenEingangTest;

// The name under which the goods receipt asks for the device interface. The tests remove or
// register a class for it to play a station without and with the interface.
const QString MdeProgId = QStringLiteral("VyxMDEDaten.CWarenEingang");

// Gives an empty array for a file that cannot be opened, just as for an empty one. A comparison
// with real content fails in both cases, so callers need no separate check.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The one Windows-1252 import file: its header line, its accepted lines (a blank before the
// code is none of it) and, byte for byte, its rejected ones (counts in forms no scanner writes
// or beyond a stock figure among them), each with its line and the reason the error file gives
// after it.
const QByteArray Header = "EAN;Anzahl;Datum;Zeit";
// The lines cover quotes with a decimal point, a decimal comma, the quantity zero and a negative
// one. "Müller" in the date column is accepted too, so that column is not checked as a date. A hex
// escape runs on over following hex digits, so take care when changing the letter after \xfc.
const QByteArray Accepted[] = {
    "\"4000000000017\";\"2.5\";\"01.02.2026\";\"10:00\"",
    "4000000000017;2,5;01.02.2026;10:01",
    "4000000000024;0;01.02.2026;10:02",
    "4000000000031;-1;M\xfcller;10:03",
    " 4000000000031;2;01.02.2026;10:09",
};
// The entries stand in the order in which they occur in the import file, because the error file is
// compared as a whole. The empty string is a blank line, which is reported and not passed over.
const QByteArray Rejected[] = {
    "4000000000024;1e300;01.02.2026;10:06",
    "4000000000024;3;01.02.2026",
    "4000000000024;3;01.02.2026;10:04;x",
    "",
    "\"4999999999999\";\"1\";\"\xe4\";\"\"",
    "4000000000024;viel;01.02.2026;10:05",
    "4000000000024;&HFFFFFFFF;01.02.2026;10:07",
    "4000000000024;1000000000000000;01.02.2026;10:08",
};
// Entry i explains Rejected[i]. The line numbers count from 1 with the header included, so they
// depend on the order in writeImport: Rejected[0] is the second line of the file, Rejected[6] the
// twelfth. Moving a line there changes the numbers here.
const char *const RejectedWhy[] = {
    "Zeile 2: '1e300' ist keine Zahl (Anzahl)",
    "Zeile 5: 3 statt 4 Felder",
    "Zeile 6: 5 statt 4 Felder",
    "Zeile 7: Zeile ohne Daten",
    "Zeile 8: '4999999999999' ist kein Artikel der Stammdaten (EAN)",
    "Zeile 9: 'viel' ist keine Zahl (Anzahl)",
    "Zeile 12: '&HFFFFFFFF' ist keine Zahl (Anzahl)",
    "Zeile 13: '1000000000000000' ist zu gro\xdf (Anzahl)",
};

// Adds the two ends of an import to the fixture: the file that goes in and the error files that
// come out. The base class supplies the window, the database and the expected dialogs.
class ImportTest : public WarenEingangTest
{
protected:
    QString writeImport()
    {
        // Accepted and rejected lines are mixed, so a rejected line must not stop the ones after
        // it. The last line is an accepted one, following two rejected lines.
        const QByteArray lines[] = {Header,      Rejected[0], Accepted[0], Accepted[1], Rejected[1], Rejected[2],
                                    Rejected[3], Rejected[4], Rejected[5], Accepted[2], Accepted[3], Rejected[6],
                                    Rejected[7], Accepted[4]};
        QByteArray content;
        for (const QByteArray &line : lines)
            content += line + "\r\n";
        env.writeFile(QStringLiteral("import/we.csv"), content);
        return env.path(QStringLiteral("import/we.csv"));
    }
    // Returns bare file names without the folder, so callers join them with the same special
    // folder before reading or removing a file.
    QStringList errorFiles()
    {
        return QDir(gSystem->GetSpecialFolder(5)).entryList({QStringLiteral("ImportError_*.csv")}, QDir::Files);
    }
};

TEST_F(ImportTest, TheAcceptedLinesLandAndTheRejectedOnesGoToTheErrorFile)
{
    const QString file = writeImport();
    openWindow();
    // The answers are queued before the import starts, since ImportFromCSV asks for the file and
    // reports the result within the one call.
    dialogs->expectOpenFile(file);
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es konnten nicht alle Daten importiert werden."),
                           platform::ui::vbOK);
    window->ImportFromCSV();
    ASSERT_GE(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("Datei importieren"));
    EXPECT_EQ(dialogs->requests()[0].filter, QStringLiteral("CSV (Trennzeichen-getrennt) (*.csv)|*.csv"));

    const auto lines = gConnection->Execute(
        QStringLiteral("SELECT EAN, Menge, Einheit, Bezeichnung FROM tbArtikelWarenEingang ORDER BY EingangID;"));
    QStringList got;
    for (; !lines->Eof(); lines->MoveNext())
        got << QStringLiteral("%1 %2 %3 %4")
                    .arg(lines->Fields(0).Value().toString(), lines->Fields(1).Value().toString(),
                         lines->Fields(2).Value().toString(), lines->Fields(3).Value().toString());
    // The file has only code, count, date and time, so name and unit must come from the article.
    // The line "4000000000024;0;..." becomes "4000000000024 0 Stück Brot", and "2.5" and "2,5"
    // both end as 2,5.
    EXPECT_EQ(got, (QStringList{Saft + " 2,5 Karton Saft", Saft + " 2,5 Karton Saft", Brot + " 0 Stück Brot",
                                 Milch + " -1 Kiste Milch", Milch + " 2 Kiste Milch"}));
    // The grid is read again after the import, and the last of the five new lines becomes the
    // current one.
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 5);
    EXPECT_EQ(grid("sevArtikel")->row(), 5);

    const QStringList files = errorFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ImportError_\\d{6}_\\d{8}\\.csv$")).match(files.first()).hasMatch())
        << files.first().toStdString();
    QByteArray expected;
    for (std::size_t i = 0; i < std::size(Rejected); ++i)
        expected += Rejected[i] + ';' + RejectedWhy[i] + "\r\n";
    EXPECT_EQ(read(QDir(gSystem->GetSpecialFolder(5)).filePath(files.first())), expected);
    EXPECT_TRUE(dialogs->requests()[1].text.contains(files.first())) << dialogs->requests()[1].text.toStdString();
}

// A file as Excel saves "CSV UTF-8" (its byte-order mark, a code marked as text with an
// apostrophe) in a list that writes decimal commas: every record is taken, "1.000" and "1.250"
// as the 1000 and 1250 the file means; the error file names each line, field and reason, in UTF-8
// with its mark as the file came. A file that writes both signs refuses "1.000" as ambiguous, and
// so does one that writes neither, as the article import does.
TEST_F(ImportTest, AnExcelUtf8FileIsReadAsTheArticleImportReadsIt)
{
    env.writeFile(QStringLiteral("import/excel.csv"),
                  "\xEF\xBB\xBF" + Saft.toUtf8() + ";1.000;19.12.2026;10:02\r\n'" + Brot.toUtf8() +
                      ";3;19.12.2026;10:03\r\n" + Milch.toUtf8() + ";2,5;19.12.2026;10:04\r\n" + Saft.toUtf8() +
                      ";1.250;19.12.2026;10:05\r\n4999999999999;1;M\xC3\xA4rz;\r\n" + Brot.toUtf8() +
                      ";zwei;19.12.2026;10:06\r\n");
    openWindow();
    dialogs->expectOpenFile(env.path(QStringLiteral("import/excel.csv")));
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es konnten nicht alle Daten importiert werden."),
                           platform::ui::vbOK);
    window->ImportFromCSV();
    const auto lines =
        gConnection->Execute(QStringLiteral("SELECT EAN, Menge FROM tbArtikelWarenEingang ORDER BY EingangID;"));
    QStringList got;
    for (; !lines->Eof(); lines->MoveNext())
        got << lines->Fields(0).Value().toString() + u' ' + lines->Fields(1).Value().toString();
    EXPECT_EQ(got, (QStringList{Saft + " 1000", Brot + " 3", Milch + " 2,5", Saft + " 1250"}));
    const QStringList files = errorFiles();
    ASSERT_EQ(files.size(), 1);
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows: joined with the code, \xBF would swallow the 4.
    EXPECT_EQ(read(QDir(gSystem->GetSpecialFolder(5)).filePath(files.first())),
              "\xEF\xBB\xBF" "4999999999999;1;M\xC3\xA4rz;;Zeile 5: '4999999999999' ist kein Artikel der Stammdaten (EAN)\r\n" +
                  Brot.toUtf8() + ";zwei;19.12.2026;10:06;Zeile 6: 'zwei' ist keine Zahl (Anzahl)\r\n");

    const struct
    {
        const char *file;
        QByteArray content;
        int line;   // the line refused
    } cases[] = {
        {"beide.csv", Brot.toUtf8() + ";2.5;;\r\n" + Brot.toUtf8() + ";2,5;;\r\n" + Milch.toUtf8() + ";1.000;;\r\n", 3},
        {"ohne.csv", Milch.toUtf8() + ";1.000;;\r\n" + Brot.toUtf8() + ";3;;\r\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts with an empty goods receipt and no error files, since the checks below
        // expect exactly one error file and count stored lines.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelWarenEingang;"));
        for (const QString &old : errorFiles())
            QFile::remove(QDir(gSystem->GetSpecialFolder(5)).filePath(old));
        env.writeFile(QStringLiteral("import/") + QString::fromLatin1(c.file), c.content);
        dialogs->expectOpenFile(env.path(QStringLiteral("import/") + QString::fromLatin1(c.file)));
        dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                               QStringLiteral("Es konnten nicht alle Daten importiert werden."), platform::ui::vbOK);
        window->ImportFromCSV();
        // Milch occurs only in the refused line of each file, so counting by its EAN tests the
        // refusal without regard to the Brot lines.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE EAN=?;"), {Milch}), 0);
        ASSERT_EQ(errorFiles().size(), 1);
        EXPECT_EQ(read(QDir(gSystem->GetSpecialFolder(5)).filePath(errorFiles().first())),
                  Milch.toUtf8() + ";1.000;;;Zeile " + QByteArray::number(c.line) +
                      ": '1.000' ist keine eindeutige Zahl (Anzahl)\r\n");
    }
}

TEST_F(ImportTest, AFailureImportsNothingAndACancelDoesNothing)
{
    const QString file = writeImport();
    openWindow();
    // No file name stands for a cancelled file dialog. No message is queued with it, as the import
    // is expected to end silently.
    dialogs->expectOpenFile(std::nullopt);
    window->ImportFromCSV();

    // The EAN is put into the text in place of the question mark, because a trigger cannot hold a
    // bound parameter. Milch is the fourth accepted line, so three others come before the failure
    // and have to vanish with it.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER trMilch BEFORE INSERT ON tbArtikelWarenEingang WHEN NEW.EAN=? "
                                        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;")
                             .replace(QStringLiteral("?"), QStringLiteral("'4000000000031'")));
    dialogs->expectOpenFile(file);
    dialogs->expectMessage(QStringLiteral("frmArtikelWarenEingang.ImportFromCSV"), platform::ui::vbOK);
    window->ImportFromCSV();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang;")), 0);
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 0);
    // The file also holds rejected lines, yet no error file may remain when the import as a whole
    // fails.
    EXPECT_TRUE(errorFiles().isEmpty());
}

TEST_F(ImportTest, TheMobileDeviceAppendsItsReadingsToTheList)
{
    addLine(Saft, 1);
    openWindow();
    // Without a registered class the command only reports that the interface could not be
    // initialised, and the list keeps its one line.
    platform::com::UnregisterClass(MdeProgId);
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                           QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                          "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                           platform::ui::vbOK);
    window->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"))->ClickTool(QStringLiteral("FileMDE"));
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 1);

    platform::com::RegisterClass(MdeProgId, [] { return std::make_shared<VyxMDEDaten::WarenEingangTask>(); });
    // Two readings of Brot surround the unknown code 4999, so the unknown one must not stop the
    // import. The last two readings carry neither date nor time.
    env.writeFile(QStringLiteral("scan.txt"), "4000000000024;4;24.12.2008;14:05:30\r\n4999;1;;\r\n4000000000024;2,5;;\r\n");
    const QString errorFile = env.documents() + QStringLiteral("/Error_WarenEingang.csv");
    dialogs->expectOpenFile(env.path(QStringLiteral("scan.txt")))
        .expectMessage(QStringLiteral("Systemmeldung..."),
                       QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\nDiese wurden in "
                                      "die Datei '")
                           + errorFile + QStringLiteral("' geschrieben."),
                       platform::ui::vbOK);
    // Has to be set up before the tool is clicked: the device dialog is modal, and the click
    // returns only after this handler has loaded the file and the dialog has closed.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
    window->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"))->ClickTool(QStringLiteral("FileMDE"));
    EXPECT_EQ(dialogs->pending(), 0u);
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 3) << "the list is read again";
    // Both readings of Brot must arrive as unbooked lines under the name of this computer, without
    // a booking date. Together with the Saft line from the start they make the three rows of the
    // grid.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE EAN=? AND IsVerbucht=0 AND "
                                   "BuchungsDatum IS NULL AND Maschine=?;"),
                    {Brot, gSystem->ComputerName()}),
              2);
    // The date of the reading becomes the receipt date, so 24.12.2008 is stored and not the day of
    // the import.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE EAN=? AND Menge=4 AND "
                                   "EingangDatum=?;"),
                    {Brot, QDate(2008, 12, 24)}),
              1);
    EXPECT_TRUE(read(errorFile).contains("4999;1;"));
}

// The toolbar's command end to end: the scanner on COM3 sends its readings over the line.
TEST_F(ImportTest, TheScannersReadingsComeOverTheLineIntoTheList)
{
    addLine(Saft, 1);
    platform::com::RegisterClass(MdeProgId, [] { return std::make_shared<VyxMDEDaten::WarenEingangTask>(); });
    // The scanner settings are written to the company's Config.ini before the window is opened and
    // the command runs.
    mdetest::ScannerCapture::configure(gFirmenPath + QStringLiteral("Config.ini"));
    mdetest::ScannerCapture capture({"4000000000024;4;24.12.2008;14:05:30", "4999;1;24.12.2008;14:05:31",
                                     "4000000000031;2.5;25.12.2008;08:00:00"});
    openWindow();
    const QString errorFile = env.documents() + QStringLiteral("/Error_WarenEingang.csv");
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                           QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\nDiese wurden in "
                                          "die Datei '")
                               + errorFile + QStringLiteral("' geschrieben."),
                           platform::ui::vbOK);
    capture.expectReadingDialog();
    window->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"))->ClickTool(QStringLiteral("FileMDE"));
    EXPECT_EQ(dialogs->pending(), 0u);
    EXPECT_EQ(capture.scanner().acks(), 4) << "the ACK line and each data line answered once";
    EXPECT_EQ(grid("sevArtikel")->rowCount(), 3) << "the list is read again";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE EAN=? AND Menge=4 AND IsVerbucht=0 AND "
                                   "EingangDatum=? AND Maschine=?;"),
                    {Brot, QDate(2008, 12, 24), gSystem->ComputerName()}),
              1);
    // The scanner writes its quantity with a decimal point, and 2.5 has to arrive as two and a
    // half. The date again comes from the reading.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE EAN=? AND Menge=2.5 AND EingangDatum=?;"),
                    {Milch, QDate(2008, 12, 25)}),
              1);
    // The unknown reading is kept with all four of its fields, so the date and time of the scan
    // are not lost. The size is asserted first because rows[1] is read next.
    const auto rows = mdetest::readErrorFile(errorFile);
    ASSERT_EQ(rows.size(), 2u) << "the heading and the unknown code";
    EXPECT_EQ(rows[1], QStringList({"4999", "1", "24.12.2008", "14:05:31"}));
}

// The export writes the six columns of the list; both text forms read back with Python's csv.
TEST_F(ImportTest, TheExportWritesTheSixColumnsOfTheList)
{
    addLine(Saft, 2.5);
    addLine(Brot, 1);
    frmMDIMain main;
    openWindow();
    // The filter chosen in the save dialog decides the form: 4 is answered with semicolons, 3 with
    // tabs. The delimiter is passed on to the reader below, so a mix-up would leave each row in
    // one cell.
    const struct
    {
        int filterIndex;
        const char *file;
        const char *delimiter;
    } cases[] = {{4, "we.csv", ";"}, {3, "we.txt", "\t"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = env.path(QString::fromLatin1(c.file));
        dialogs->expectSaveFile(path, c.filterIndex);
        window->SaveWarenEingang();
        QProcess python;
        // An independent CSV reader checks the quoting and the separators. It opens the file as
        // Windows-1252 and with newline='', as Python's csv module expects, and returns the rows
        // as JSON.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, json, sys\n"
                                     "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                     "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n"),
                      path, QString::fromLatin1(c.delimiter)});
        // False also when python3 cannot be started, so the test needs it on the machine.
        ASSERT_TRUE(python.waitForFinished(30000));
        const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        // One header and two lines. Python's error output is attached, because a script that fails
        // prints no JSON and shows up here as zero rows.
        ASSERT_EQ(rows.size(), 3) << python.readAllStandardError().toStdString();
        QStringList header;
        for (const QJsonValue &cell : rows[0].toArray())
            header << cell.toString();
        EXPECT_EQ(header, (QStringList{"EAN", "Bezeichnung", "Anz.", "Einheit", "Best.", "Eingang"}));
        EXPECT_EQ(rows[1].toArray()[0].toString(), Saft);
        // The quantity 2.5 is exported with a decimal comma. In the semicolon form the comma is no
        // separator, so the cell stays whole.
        EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("2,5"));
        EXPECT_EQ(rows[2].toArray()[0].toString(), Brot);
    }
}

} // namespace
