// The DATEV export on a company made by the start-up with DATEV on: the period's active
// lines in whole days, the file of each kind read back byte by byte, the guards, and that
// nothing in the database changes while the window is driven.
#include "FullDisk.h"
#include "ListWindowFixture.h"
#include "ModalDriver.h"
#include "NavigationItem.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmDatevExport.h"
#include "shell/MainNavigation.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <NavBar.h>
#include <Recordset.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const QStringList Keys = {"Datum",     "Zeit",        "Buchungstext", "BelegNr",   "Belegart", "Umsatz",      "SH",
                          "KontoNr",   "DebitorNr",   "Ertragkonto",  "Gegenkonto", "Sachkonto", "Kostenstelle"};

class DatevExportTest : public reportstest::ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        gRechte[Rechte::Berichte] = true;
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    }

    // A posted line with its DATEV columns as posting fills them, in a receipt of its own dated
    // belegTag (the line's day when not given).
    void zeile(const QDate &tag, const QString &text, double umsatz, const char *sh = "H", bool aktiv = true,
               const char *belegTyp = "BN", const QDate &belegTag = QDate())
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit) VALUES "
                                            "((SELECT COALESCE(MAX(BelegNr), 0) + 1 FROM tbBuchung), 'BN', ?, ?);"),
                             {ado::Variant(belegTag.isValid() ? belegTag : tag), ado::Variant(QTime(14, 5, 9))});
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, EAN, Bezeichnung, "
                                            "Datev_IsActiv, Datev_IsExported, Datev_Umsatz, Datev_SH, Datev_BelegNr, "
                                            "Datev_BelegTyp, Datev_KontoNr, Datev_DebitorNr, Datev_ErloesKonto, "
                                            "Datev_GegenKonto, Datev_SachKonto, Datev_KostenStelle) VALUES ((SELECT "
                                            "MAX(BuchungID) FROM tbBuchung), ?, ?, '4711', ?, ?, 0, ?, ?, '815', ?, "
                                            "'1600', '10001', '8400', '', '1200', '7');"),
                             {ado::Variant(tag), ado::Variant(QTime(14, 5, 9)), text, aktiv ? -1 : 0, umsatz,
                              QString::fromLatin1(sh), QString::fromLatin1(belegTyp)});
    }

    frmDatevExport *openWindow(const QDate &von = QDate(2024, 3, 1), const QDate &bis = QDate(2024, 3, 31))
    {
        window = new frmDatevExport(*main);
        window->setParent(main.get());
        window->hide();
        window->Form_Load();
        main->ShowModule(window);
        window->szDatumVon = von.toString(QStringLiteral("dd.MM.yyyy"));
        window->szDatumBis = bis.toString(QStringLiteral("dd.MM.yyyy"));
        window->LoadDatevBuchungen();
        return window;
    }

    void click(const char *tool) { window->mainToolBar()->ClickTool(QString::fromLatin1(tool)); }

    QByteArray save(const QString &path, int filter)
    {
        dialogs.expectSaveFile(path, filter);
        click("FileSaveAs");
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The rows of a delimited file as python's csv reads them, one line per row, fields by "|".
    static QString readBack(const QString &path, const char *delimiter, const char *quoting)
    {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, sys\n"
                                     "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                     "    for row in csv.reader(f, delimiter=sys.argv[2], quotechar='\"', quoting=%1):\n"
                                     "        print('|'.join(row).replace('\\n', '<LF>'))\n")
                          .arg(QString::fromLatin1(quoting)),
                      path, QString::fromLatin1(delimiter)});
        if (!python.waitForFinished(60000))
            return QStringLiteral("python3 did not finish");
        return QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
    }

    frmDatevExport *window = nullptr;
};

TEST_F(DatevExportTest, TheNavigationOpensOneWindowOnlyWithDatevOn)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=0;"));
    gFirmenDaten->Requery();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Datev Buchungen sind für diese Firma nicht "
                                                                             "aktiviert."),
                          platform::ui::vbOK);
    reportstest::ClickNavigationItem(*main, "DATEVEXPORT");
    EXPECT_EQ(frmDatevExport::Loaded(*main), nullptr);

    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1;"));
    gFirmenDaten->Requery();
    reportstest::ClickNavigationItem(*main, "DATEVEXPORT");
    frmDatevExport *first = frmDatevExport::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sevDatev()->columnCount(), 13);
    EXPECT_TRUE(first->sevDatev()->caption().startsWith(QStringLiteral("Datev-Buchungen - Zeitraum 01.")));
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("DATEVEXPORT"), *main));
    EXPECT_EQ(frmDatevExport::Loaded(*main), first);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Whole days, active lines only, in the order they were written; a start after the end
// lists nothing and says nothing; the amount shows as currency.
TEST_F(DatevExportTest, ThePeriodListsTheActiveLinesOfWholeDays)
{
    zeile(QDate(2024, 3, 31), QStringLiteral("letzter Tag"), 2);
    zeile(QDate(2024, 3, 1), QStringLiteral("erster Tag"), 1);
    zeile(QDate(2024, 4, 1), QStringLiteral("Folgetag"), 3);
    zeile(QDate(2024, 2, 29), QStringLiteral("Vortag"), 4);
    zeile(QDate(2024, 3, 15), QStringLiteral("ohne Datev"), 5, "H", false);
    openWindow();
    platform::ui::DataGrid *grid = window->sevDatev();
    EXPECT_EQ(grid->caption(), QStringLiteral("Datev-Buchungen - Zeitraum 01.03.2024 bis 31.03.2024"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->CellValue(1, QStringLiteral("Buchungstext")).toString(), QStringLiteral("letzter Tag"));
    EXPECT_EQ(grid->CellValue(2, QStringLiteral("Buchungstext")).toString(), QStringLiteral("erster Tag"));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("Umsatz")), QStringLiteral("2,00 €"));

    window->szDatumVon = QStringLiteral("31.03.2024");
    window->szDatumBis = QStringLiteral("01.03.2024");
    click("ViewRefresh");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->columnCount(), 13);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A line is listed in the period of its own day: a line added in March to a February invoice is
// in March, February keeps what it had. A document cancelled in April keeps its March line in
// March and has it booked back in April, debit and credit swapped, on the cancellation's day.
TEST_F(DatevExportTest, ALineBelongsToThePeriodOfItsDayAndACancellationToItsOwn)
{
    zeile(QDate(2024, 2, 28), QStringLiteral("Februar"), 1, "H", true, "RG", QDate(2024, 2, 28));
    zeile(QDate(2024, 3, 5), QStringLiteral("Nachtrag im März"), 2, "H", true, "RG", QDate(2024, 2, 28));
    zeile(QDate(2024, 3, 20), QStringLiteral("März, storniert im April"), 3.79, "S", true, "RG", QDate(2024, 3, 20));
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1, StornoDatum=?, StornoZeit=? WHERE "
                                        "BuchungID=(SELECT MAX(BuchungID) FROM tbBuchung);"),
                         {QDate(2024, 4, 2), QTime(9, 30, 0)});
    const auto liste = [this](const QDate &von, const QDate &bis) {
        openWindow(von, bis);
        QStringList rows;
        platform::ui::DataGrid *grid = window->sevDatev();
        for (int row = 1; row <= grid->rowCount(); ++row)
            rows << QStringList{grid->CellText(row, QStringLiteral("Datum")), grid->CellText(row, QStringLiteral("Buchungstext")),
                                grid->CellText(row, QStringLiteral("Umsatz")), grid->CellText(row, QStringLiteral("SH"))}
                        .join(u'|');
        window->Form_QueryUnload();
        return rows;
    };
    EXPECT_EQ(liste(QDate(2024, 2, 1), QDate(2024, 2, 29)), QStringList{QStringLiteral("28.02.2024|Februar|1,00 €|H")});
    EXPECT_EQ(liste(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              (QStringList{QStringLiteral("05.03.2024|Nachtrag im März|2,00 €|H"),
                           QStringLiteral("20.03.2024|März, storniert im April|3,79 €|S")}));
    EXPECT_EQ(liste(QDate(2024, 4, 1), QDate(2024, 4, 30)),
              QStringList{QStringLiteral("02.04.2024|März, storniert im April|3,79 €|H")});
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The CSV a tax adviser imports, byte for byte: cp1252 without a byte-order mark, CR LF after
// every record, the keys quoted, texts quoted with their quotes doubled and their line breaks
// blank, dates and times bare, amounts in cents without a sign. The tab kind carries the same
// values without quotes, and two exports of one period are identical.
TEST_F(DatevExportTest, TheCsvAndTabFilesAreTheImportLayout)
{
    zeile(QDate(2024, 3, 10), QStringLiteral("Müsli"), 11.9);
    zeile(QDate(2024, 3, 11), QStringLiteral("Kiste \"Bio\"\r\nzweite Zeile"), 1234.5, "S");
    zeile(QDate(2024, 3, 12), QStringLiteral("Rundung"), 9.996);
    zeile(QDate(2024, 3, 13), QStringLiteral("drei Stellen"), 11.899);
    openWindow();
    QTemporaryDir work;
    const QString csvPath = work.filePath(QStringLiteral("datev.csv"));
    const QByteArray csv = save(csvPath, 4);
    ASSERT_FALSE(csv.isEmpty());
    EXPECT_FALSE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(csv.endsWith("\r\n"));
    EXPECT_EQ(csv.count("\r\n"), 5);
    EXPECT_EQ(csv.count('\n'), 5);
    EXPECT_EQ(csv.count('\r'), 5);
    EXPECT_TRUE(csv.contains("\"M\xFCsli\""));
    const QList<QByteArray> lines = csv.split('\n');
    EXPECT_EQ(lines.at(0), QByteArray("\"Datum\";\"Zeit\";\"Buchungstext\";\"BelegNr\";\"Belegart\";\"Umsatz\";\"SH\";"
                                      "\"KontoNr\";\"DebitorNr\";\"Ertragkonto\";\"Gegenkonto\";\"Sachkonto\";"
                                      "\"Kostenstelle\"\r"));
    EXPECT_EQ(lines.at(2), QByteArray("11.03.2024;14:05:09;\"Kiste \"\"Bio\"\"  zweite Zeile\";\"815\";\"BN\";1234,50;"
                                      "\"S\";\"1600\";\"10001\";\"8400\";\"\";\"1200\";\"7\"\r"));

    const QString expected = Keys.join(u'|') + QStringLiteral("\n"
                                                              "10.03.2024|14:05:09|Müsli|815|BN|11,90|H|1600|10001|8400||1200|7\n"
                                                              "11.03.2024|14:05:09|Kiste \"Bio\"  zweite Zeile|815|BN|1234,50|S|1600|10001|8400||1200|7\n"
                                                              "12.03.2024|14:05:09|Rundung|815|BN|10,00|H|1600|10001|8400||1200|7\n"
                                                              "13.03.2024|14:05:09|drei Stellen|815|BN|11,90|H|1600|10001|8400||1200|7\n");
    EXPECT_EQ(readBack(csvPath, ";", "csv.QUOTE_MINIMAL"), expected);
    EXPECT_EQ(save(work.filePath(QStringLiteral("zweimal.csv")), 4), csv);

    const QString tabPath = work.filePath(QStringLiteral("datev.txt"));
    const QByteArray tab = save(tabPath, 3);
    EXPECT_TRUE(tab.startsWith("Datum\tZeit\t"));
    EXPECT_EQ(tab.count("\r\n"), 5);
    EXPECT_EQ(tab.count('\n'), 5);
    EXPECT_EQ(readBack(tabPath, "\t", "csv.QUOTE_NONE"), expected);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The spreadsheet and XML kinds are well-formed with the thirteen values per record.
TEST_F(DatevExportTest, TheXmlKindsAreWellFormed)
{
    zeile(QDate(2024, 3, 10), QStringLiteral("Brötchen & <Milch>"), 11.899);
    openWindow();
    QTemporaryDir work;
    for (const auto &[file, filter] : {std::pair{"datev.xls", 1}, std::pair{"datev.xml", 2}}) {
        const QString path = work.filePath(QString::fromLatin1(file));
        const QByteArray bytes = save(path, filter);
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << file << lint.readAllStandardError().toStdString();
        EXPECT_EQ(bytes.count(filter == 1 ? "<Cell" : "<Datensatz>"), filter == 1 ? 26 : 1) << file;
        EXPECT_TRUE(bytes.contains(filter == 1 ? ">11.9<" : ">11,90<")) << file;
    }
}

// No line: the message and no dialog. The dialog cancelled: nothing. A folder that does not
// exist: the grid's error with the fixed text, and no file.
TEST_F(DatevExportTest, TheExportGuards)
{
    openWindow();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es sind keine Buchungen für den Export vorhanden."),
                          platform::ui::vbOK);
    click("FileSaveAs");
    EXPECT_EQ(dialogs.pending(), 0u);

    zeile(QDate(2024, 3, 10), QStringLiteral("Brot"), 1);
    click("ViewRefresh");
    dialogs.expectSaveFile(std::nullopt);
    click("FileSaveAs");
    QTemporaryDir work;
    const QString missing = work.filePath(QStringLiteral("fehlt/datev.csv"));
    dialogs.expectSaveFile(missing, 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Fehlergrund: Pfad nicht gefunden: ") + missing,
                          platform::ui::vbOK);
    click("FileSaveAs");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// "Speichern unter" in the real file dialog: the CSV kind the export asks for is the one
// shown, and a name typed without extension is saved as the CSV file with its extension.
TEST_F(DatevExportTest, TheSaveDialogShowsCsvAndAddsItsExtension)
{
    zeile(QDate(2024, 3, 10), QStringLiteral("Müsli"), 11.9);
    openWindow();
    QTemporaryDir work;
    dialogs.useRealFileDialogs();
    QString shown;
    vyxtest::whenModalOpens([&](QWidget *modal) {
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            shown = files->selectedNameFilter();
            files->setDirectory(work.path()); // the user goes to the folder
        }
        vyxtest::saveInFileDialog(modal, QStringLiteral("datev"));
    });
    click("FileSaveAs");
    EXPECT_EQ(shown, QStringLiteral("CSV (Trennzeichen-getrennt) (*.csv)"));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("datev"))));
    QFile csv(work.filePath(QStringLiteral("datev.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\"Datum\";\"Zeit\";")) << bytes.left(40).constData();
    EXPECT_TRUE(bytes.contains("\"M\xFCsli\""));
}

// "Speichern unter" onto a full disk that holds the earlier export: the earlier file stays
// byte for byte, and the user is told, as an error, that the records were not saved because
// the disk is full.
TEST_F(DatevExportTest, AFullDiskKeepsTheEarlierExport)
{
    zeile(QDate(2024, 3, 10), QStringLiteral("Müsli"), 11.9);
    openWindow();
    vyxtest::FullDisk disk;
    const QString path = disk.path(QStringLiteral("datev.csv"));
    const QByteArray before = save(path, 4);
    ASSERT_TRUE(before.contains("\"M\xFCsli\""));

    zeile(QDate(2024, 3, 11), QStringLiteral("Brot"), 2.5);
    click("ViewRefresh");
    disk.fill();
    dialogs.expectSaveFile(path, 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben.\r\n\r\nFehlergrund: "
                                         "Datenträger voll: ")
                              + path + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(disk.expectedError())),
                          platform::ui::vbOK);
    click("FileSaveAs");
    disk.release();
    EXPECT_EQ(dialogs.pending(), 0u) << "made full by " << disk.how().toStdString();
    EXPECT_EQ(dialogs.requests().back().style & platform::ui::Constants::IconMask, platform::ui::vbCritical);
    EXPECT_EQ(disk.read(QStringLiteral("datev.csv")), before);
    EXPECT_EQ(disk.files(), QStringList{"datev.csv"});
}

// Every tool, a period choice, row moves, a typed key and an export leave the database as
// it was.
TEST_F(DatevExportTest, TheWindowChangesNothing)
{
    zeile(QDate(2024, 3, 10), QStringLiteral("Brot"), 1);
    zeile(QDate(2024, 3, 11), QStringLiteral("Milch"), 2);
    const QByteArray before = DumpDatabase();
    ASSERT_TRUE(before.contains("Milch")) << before.left(2000).toStdString();
    openWindow();
    for (const char *tool : {"DatabaseLast", "DatabasePrevious", "DatabaseNext", "DatabaseFirst", "ViewRefresh"})
        click(tool);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QStringLiteral("01.03.2024"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    click("ViewZeitraum");
    QTemporaryDir work;
    save(work.filePath(QStringLiteral("d.csv")), 4);
    platform::ui::DataGrid *grid = window->sevDatev();
    grid->setRow(1);
    QTest::keyClicks(grid->view(), QStringLiteral("X"));
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(grid->CellValue(1, QStringLiteral("Buchungstext")).toString(), QStringLiteral("Brot"));
    click("FileExit");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DumpDatabase(), before);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace

// The window at the main window's size shows every column's caption and figures whole.
TEST_F(DatevExportTest, ColumnsShowWholeCaptionsAndFigures)
{
    zeile(QDate(2024, 3, 5), QStringLiteral("Dinkelvollkornbrot mit Sonnenblumenkernen"), 1234567.89);
    main->show();
    openWindow()->show();
    auto *view = qobject_cast<QTableView *>(window->sevDatev()->view());
    ASSERT_NE(view, nullptr);
    QHeaderView *header = view->horizontalHeader();
    const auto cut = [view, header] {
        QStringList out;
        for (int section = 0; section < header->count(); ++section) {
            const int need = std::max(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(section),
                                      header->sectionSizeHint(section));
            if (!header->isSectionHidden(section) && header->sectionSize(section) < need)
                out << view->model()->headerData(section, Qt::Horizontal).toString();
        }
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&cut] { return cut().isEmpty(); }, 5000)) << cut().join(u' ').toStdString()
                                                                          << " at " << view->viewport()->width();
    main->hide();
}
