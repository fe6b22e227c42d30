// The register journal as a window on a company made by the start-up: opened through its
// navigation item, its row formats, the record tools, the period and list-setting commands,
// the export in the four kinds, the printout's rows and the Austrian reprint of a receipt.
#include "DepatStub.h"
#include "ListWindowFixture.h"
#include "ModalDriver.h"
#include "PrintTestSupport.h"
#include "NavigationItem.h"
#include "RecordingEngine.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "output/KassenBelegContent.h"
#include "partners/rights/Rechte.h"
#include "reports/frmKassenJornal.h"
#include "reports/frmSendMail.h"
#include "shell/MainNavigation.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/ListCatalogues.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <NavBar.h>
#include <LoopbackSmtpServer.h>
#include <Recordset.h>
#include <TemplateFiles.h>
#include <content/Kassenbon.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The one date format for the period fields and the expected captions; it pads day and month, so 1
// March 2024 reads 01.03.2024.
const QString Day = QStringLiteral("dd.MM.yyyy");

// The window with the device library's output choice answered by the test and the receipt
// output recorded.
class JornalDouble : public frmKassenJornal
{
public:
    using frmKassenJornal::frmKassenJornal;
    // Returned by PrinterDialog() and so the output kind that PrintKassenBeleg() gets to see; the
    // reprint cases set it anew each time.
    qint32 answer = 0;
    // Runs on for the life of the window, so a test compares it with the count it took before the
    // click.
    int asked = 0;
    // Holds an entry for each call, even one whose receipt could not be filled or whose kind is 0.
    QList<QPair<qint32, qint32>> printed; // BuchungID and output kind
    // Whether the receipt output fills the receipt, and the receipt's date text when it did.
    bool fill = false;
    // Grows only when FillOposObject_KassenBeleg() returned true, so an empty list also tells of a
    // fill that failed.
    QStringList filled;

protected:
    qint32 PrinterDialog() override
    {
        ++asked;
        return answer;
    }
    // The call is noted before the fill is tried, and the return value depends on the kind alone:
    // kind 0 reports false, any other kind true.
    bool PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType) override
    {
        printed << qMakePair(xRS_Buchung.Fields(QStringLiteral("BuchungID")).Value().toInt(), nType);
        // The short circuit matters: with fill off neither the fill nor gOpos is touched, so a
        // test that sets up no gOpos can still reprint. With fill on, gOpos must be set first.
        if (fill && FillOposObject_KassenBeleg(xRS_Buchung))
            filled << gOpos->Printer()->Kassenbon()->Datum();
        return nType != 0;
    }
};

// A signature unit whose state the test sets.
class DepatDouble : public startuptest::DepatStub
{
public:
    // The defaults describe a working unit. Its station differs only in letter case from the
    // 'KASSE1' that buchung() stores in Maschine, so an untouched double also covers the
    // comparison without regard to case.
    bool active = true;
    bool ausserBetrieb = false;
    QString kassenID = QStringLiteral("kasse1");
    bool Active() const override { return active; }
    bool AusserBetrieb() const override { return ausserBetrieb; }
    QString KassenID() const override { return kassenID; }
    // The DEP holds every receipt.
    bool LoadRSVKInfoFromBuchungID(qint32, const QString &, const QString &) override { return true; }
    QString RSVK_Info_BelegNr() const override { return QStringLiteral("17"); }
    bool RSVK_Info_Ausgefallen() const override { return false; }
    QImage RSVK_Info_QRCode() const override { return QImage(); }
    QString RSVK_Info_QRCodeText() const override { return QString(); }
};

class JornalFensterTest : public reportstest::ListWindowTest
{
protected:
    // The base set-up comes first because the steps after it use the connection. Both receipt
    // tables are emptied so that row counts, row numbers and sums in a test come from its own
    // inserts alone, and the journal's right is granted so that only the tests about rights meet a
    // refusal.
    void SetUp() override
    {
        ListWindowTest::SetUp();
        mdlDezuzorurodu50::AddTSEListFields();
        gRechte[Rechte::KassenJornal] = true;
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    }

    // gDEPAT is global and two tests put a double into it; it is dropped before the base tears
    // down, so that no later test finds a signature unit left over.
    void TearDown() override
    {
        gDEPAT.reset();
        ListWindowTest::TearDown();
    }

    // Inserts a receipt of 09:30 with 50 given and derives the rest at 19 % tax: 11.90 gross gives
    // 10.00 net, 1.90 tax and 38.10 change. Nothing is rounded here, and a gross above 50 stores a
    // negative change. The values in braces must keep the order of the question marks; the 50 for
    // Gegeben stands in the statement itself.
    qint32 buchung(const char *zahlArt, const QDate &tag, double brutto = 11.9, qint32 belegNr = 1)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, "
                                            "Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, AbschlussID, IsStorniert, "
                                            "IsGedruckt) VALUES (?, 'BN', ?, ?, 'Anna', 'KASSE1', ?, ?, ?, 50, ?, ?, 0, 0, 0);"),
                             {belegNr, ado::Variant(tag), ado::Variant(QTime(9, 30)), brutto, brutto / 1.19,
                              brutto - brutto / 1.19, 50 - brutto, QString::fromLatin1(zahlArt)});
        // Relies on the newest row having the highest BuchungID, so the id must be read before
        // another receipt is inserted.
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }

    // The quantity is fixed at 1, which is why one price serves as both unit price and total.
    void zeile(qint32 id, const char *ean, double preis)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                            "EinzelPreisBrutto, GesamtPreisBrutto) VALUES (?, ?, 'Brot', 1, 19, ?, ?);"),
                             {id, QString::fromLatin1(ean), preis, preis});
    }

    // The main window becomes the parent and so owns the journal; the fixture keeps only a plain
    // pointer. The period is set after Form_Load() because a freshly loaded window stands on the
    // current month, where the receipts of March 2024 would not show; LoadBuchungen() then reads
    // the list again for the new period.
    JornalDouble *openWindow(const QDate &von = QDate(2024, 3, 1), const QDate &bis = QDate(2024, 3, 31))
    {
        window = new JornalDouble(*main);
        window->setParent(main.get());
        window->hide();
        window->Form_Load();
        main->ShowModule(window);
        window->szDatumVon = von.toString(Day);
        window->szDatumBis = bis.toString(Day);
        window->LoadBuchungen();
        return window;
    }

    // Closes the window and opens a new one on the default period, so that whatever still holds
    // afterwards must have come from storage.
    void reopen()
    {
        frmMDIMain::UnloadForm(window);
        QApplication::processEvents();
        // processEvents() does not by itself carry out a pending deleteLater(), so the deferred
        // deletions are sent explicitly. The old window is then gone before its successor is built
        // and the pointer is replaced.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openWindow();
    }

    platform::ui::DataGrid *grid() const { return window->sevBuchung(); }
    // Grid rows count from 1, and 0 means that the receipt is not in the list.
    int rowOf(qint32 id) const { return grid()->FindRow(QStringLiteral("BuchungID"), QString::number(id)); }
    void click(const char *tool) { window->mainToolBar()->ClickTool(QString::fromLatin1(tool)); }
    // Reads from the settings database, where the column catalogue tbFieldsJornal lives, and not
    // from the company's data.
    ado::Variant setting(const QString &sql) { return value(*gSettingsConnection, sql); }

    // Null until openWindow() has run; the printout test uses this to open the window only in its
    // first round.
    JornalDouble *window = nullptr;
};

TEST_F(JornalFensterTest, TheNavigationOpensOneWindowOnTheCurrentMonthOnlyWithTheRight)
{
    gRechte[Rechte::KassenJornal] = false;
    // The handler is registered before the click, because the click does not return while the
    // modal dialog is open. Cancelling that dialog leaves the right refused, so no window may come
    // up.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    reportstest::ClickNavigationItem(*main, "KASSEN_JOURNAL");
    EXPECT_EQ(frmKassenJornal::Loaded(*main), nullptr);

    gRechte[Rechte::KassenJornal] = true;
    reportstest::ClickNavigationItem(*main, "KASSEN_JOURNAL");
    frmKassenJornal *first = frmKassenJornal::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Kassen-Journal"));
    // A fresh window runs from the first of the month to today, not to the month's end: on 15
    // March the caption would end in 15.03.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(first->sevBuchung()->caption(), QStringLiteral("Kassen-Journal - Zeitraum %1 bis %2")
                                                  .arg(QDate(today.year(), today.month(), 1).toString(Day), today.toString(Day)));
    // The second opening goes through the dispatcher instead of the navigation bar and must find
    // the window that is already there, hence the comparison of pointers.
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("KASSEN_JOURNAL"), *main));
    EXPECT_EQ(frmKassenJornal::Loaded(*main), first);
    first->mainToolBar()->ClickTool(QStringLiteral("FileExit"));
    // Closing only schedules the deletion; without this the window could still be found by
    // Loaded().
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmKassenJornal::Loaded(*main), nullptr);
}

// A withdrawal shows its amounts as stored, with the sign the receipt and the GoBD export
// carry; a cancelled receipt is red in every cell; a Null amount keeps its empty cell; the lines show their prices as
// currency.
TEST_F(JornalFensterTest, TheRowsShowAmountsAsCurrencyAndCancelledReceiptsRed)
{
    const qint32 verkauf = buchung("BAR", QDate(2024, 3, 10), 11.9);
    const qint32 entnahme = buchung("ENTNAHME", QDate(2024, 3, 11), 20);
    // Replaces the 50 that buchung() always stores for Gegeben, so that one receipt carries both
    // the cancelled mark and a Null amount.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1, Gegeben=NULL WHERE BuchungID=?;"), {verkauf});
    zeile(verkauf, "4001", 11.9);
    openWindow();
    grid()->resize(900, 300);
    grid()->show();
    const int rv = rowOf(verkauf);
    const int re = rowOf(entnahme);
    // A withdrawal's amounts as stored, as the printout and the export show them.
    EXPECT_EQ(grid()->CellText(re, QStringLiteral("Brutto")), QStringLiteral("20,00 €"));
    // 20 / 1.19 is 16.8067, shown as 16,81, and the tax of 3.1933 as 3,19: the rounding happens in
    // the display, as the stored values are unrounded.
    EXPECT_EQ(grid()->CellText(re, QStringLiteral("Netto")), QStringLiteral("16,81 €"));
    EXPECT_EQ(grid()->CellText(re, QStringLiteral("Gegeben")), QStringLiteral("50,00 €"));
    EXPECT_EQ(grid()->CellText(re, QStringLiteral("RueckGeld")), QStringLiteral("30,00 €"));
    EXPECT_EQ(grid()->CellText(re, QStringLiteral("Ust")), QStringLiteral("3,19 €"));
    EXPECT_EQ(grid()->CellText(rv, QStringLiteral("Brutto")), QStringLiteral("11,90 €"));
    // Null must stay distinguishable from an amount of zero, which would read as a currency text.
    EXPECT_EQ(grid()->CellText(rv, QStringLiteral("Gegeben")), QString());

    auto *view = qobject_cast<QAbstractItemView *>(grid()->view());
    ASSERT_NE(view, nullptr);
    QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        // The model counts rows from 0 and the grid from 1, hence the minus one. The withdrawal is
        // checked along with it, so that painting the whole list red would fail too.
        EXPECT_EQ(model->index(rv - 1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << column;
        EXPECT_NE(model->index(re - 1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << column;
    }

    // Selecting the row is what loads the lines. Only the sale has one; the withdrawal has none,
    // so a count of 1 shows that the right receipt was followed.
    grid()->setRow(rv);
    ASSERT_EQ(window->sevDetail()->rowCount(), 1);
    EXPECT_EQ(window->sevDetail()->CellText(1, QStringLiteral("GesamtPreisBrutto")), QStringLiteral("11,90 €"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The record tools move the journal, and the lines follow the receipt.
TEST_F(JornalFensterTest, TheLinesFollowTheRecordTools)
{
    // The initialisers run from left to right, so the ids rise with the dates and ids[0] is the
    // receipt in row 1. Each line's EAN starts with the number of its receipt, and the second
    // receipt has two lines so that the count of lines tells it from its neighbours.
    const qint32 ids[] = {buchung("BAR", QDate(2024, 3, 10)), buchung("BAR", QDate(2024, 3, 11)),
                          buchung("KARTE", QDate(2024, 3, 12))};
    zeile(ids[0], "1", 1);
    zeile(ids[1], "2", 2);
    zeile(ids[1], "22", 2);
    zeile(ids[2], "3", 3);
    openWindow();
    const auto current = [this] {
        return qMakePair(grid()->CellValue(grid()->row(), QStringLiteral("BuchungID")).toInt(),
                         window->sevDetail()->rowCount());
    };
    // What current() should give when row i is selected: the id in that row, and two lines for row
    // 2 or one for the others.
    const auto line = [&](int i) { return qMakePair(grid()->CellValue(i, QStringLiteral("BuchungID")).toInt(), i == 2 ? 2 : 1); };
    EXPECT_EQ(current(), line(1));
    // The steps build on one another, starting from row 1: next goes to 2, last to 3, previous
    // back to 2, first to 1. Another order needs other row numbers.
    const struct
    {
        const char *tool;
        int row;
    } steps[] = {{"DatabaseNext", 2}, {"DatabaseLast", 3}, {"DatabasePrevious", 2}, {"DatabaseFirst", 1}};
    for (const auto &s : steps) {
        click(s.tool);
        EXPECT_EQ(grid()->row(), s.row) << s.tool;
        // The place of the current id in ids, plus one, must equal the first digit of the EAN. On
        // row 2 the id is found at index 1, which gives 2 and matches EAN 2; an id not found would
        // give 4, which no EAN starts with.
        EXPECT_EQ(window->sevDetail()->CellValue(1, QStringLiteral("EAN")).toString().left(1),
                  QString::number(std::find(std::begin(ids), std::end(ids), current().first) - std::begin(ids) + 1))
            << s.tool;
    }
}

// Header clicks leave one stored sort, that of the last sorted column; it and a new width
// hold across a reopening.
TEST_F(JornalFensterTest, SortAndWidthStayAcrossAReopening)
{
    // Stored in an order that is neither rising nor falling, so the expected 30, 20, 10 can only
    // come from the restored sort.
    for (double brutto : {10.0, 30.0, 20.0})
        buchung("BAR", QDate(2024, 3, 10), brutto);
    openWindow();
    // Two columns are sorted one after the other; the count of 1 below shows that storing the
    // second sort cleared the first.
    grid()->Sort(QStringLiteral("BelegNr"), platform::ui::Grid::SortAscending);
    grid()->Sort(QStringLiteral("Brutto"), platform::ui::Grid::SortDescending);
    EXPECT_EQ(setting(QStringLiteral("SELECT COUNT(*) FROM tbFieldsJornal WHERE Sort<>0;")).toInt(), 1);
    // Emits the grid's own signal in place of a dragged column edge, so the window's handler must
    // store the width for the reopened window to have it.
    emit grid()->ColumnResize(grid()->IndexOf(QStringLiteral("Maschine")), 2345);
    reopen();
    QStringList brutto;
    for (int row = 1; row <= grid()->rowCount(); ++row)
        brutto << grid()->CellValue(row, QStringLiteral("Brutto")).toString();
    EXPECT_EQ(brutto, (QStringList{"30", "20", "10"}));
    EXPECT_EQ(grid()->Column(QStringLiteral("Maschine"))->width(), 2345);
}

// The period dialog: cancelled, nothing changes; confirmed, the list is the new period's.
TEST_F(JornalFensterTest, ThePeriodChoiceReloadsOnlyWhenConfirmed)
{
    const qint32 maerz = buchung("BAR", QDate(2024, 3, 10));
    const qint32 april = buchung("BAR", QDate(2024, 4, 2));
    openWindow();
    // Types both dates into the dialog and presses the named button. The handler captures by value
    // and is set up before the click, which returns only after the dialog has closed.
    const auto run = [this](const char *von, const char *bis, const char *button) {
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QString::fromLatin1(von));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))->setText(QString::fromLatin1(bis));
            vyxtest::click(dialog, QString::fromLatin1(button));
        });
        click("ViewZeitraum");
    };
    // The new dates are typed before the dialog is cancelled, so this also shows that typed text
    // alone does not reach the window's period.
    run("01.04.2024", "30.04.2024", "cmdCancel");
    EXPECT_EQ(grid()->caption(), QStringLiteral("Kassen-Journal - Zeitraum 01.03.2024 bis 31.03.2024"));
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->CellValue(1, QStringLiteral("BuchungID")).toInt(), maerz);
    run("01.04.2024", "30.04.2024", "cmdOK");
    EXPECT_EQ(grid()->caption(), QStringLiteral("Kassen-Journal - Zeitraum 01.04.2024 bis 30.04.2024"));
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->CellValue(1, QStringLiteral("BuchungID")).toInt(), april);
}

// List settings and the designer ask their rights: a refused grant opens neither.
TEST_F(JornalFensterTest, ListSettingsAndDesignerAskTheirRights)
{
    buchung("BAR", QDate(2024, 3, 10));
    openWindow();
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    // Ownership moves into the main window with the next statement; this plain pointer remains for
    // reading the calls and is good only until the engine is replaced again.
    vyxtest::RecordingEngine *engine = recording.get();
    main->replaceMainLabel(std::move(recording));
    for (const char *tool : {"ViewListe", "FilePageSetup"}) {
        QString caption;
        vyxtest::whenModalOpens([&caption](QWidget *dialog) {
            // Read while the rights dialog is open. A caption that is not empty proves that the
            // tool asked for a right and did not simply do nothing.
            caption = gRechteTemp.Caption;
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        click(tool);
        EXPECT_FALSE(caption.isEmpty()) << tool;
    }
    EXPECT_TRUE(engine->calls.filter(QStringLiteral("Designer")).isEmpty());
    // The same click with the right granted must open the designer exactly once, which shows that
    // the refusal above was due to the right and not to a dead command.
    gRechte[Rechte::VorlagenEdit] = true;
    click("FilePageSetup");
    EXPECT_EQ(engine->calls.filter(QStringLiteral("openDesigner")).size(), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The export in its four kinds: the text kinds read back with the catalogue's captions and
// no BuchungID; the two XML kinds well-formed. A cancelled dialog writes nothing; a path that
// cannot be written says so.
TEST_F(JornalFensterTest, TheExportWritesTheCatalogueWithoutTheReceiptKey)
{
    buchung("BAR", QDate(2024, 3, 10), 11.9, 501);
    buchung("ENTNAHME", QDate(2024, 3, 11), 20, 502);
    // Makes the receipt key a visible, non-internal column, so its absence from the files has to
    // come from the export itself and not from the catalogue's flags.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsJornal SET Visible=-1, Intern=0 WHERE FieldName='BuchungID';"));
    openWindow();
    // The captions in the order the catalogue's rows come, without the receipt key.
    QStringList captions;
    ado::Recordset catalogue;
    catalogue.Open(QStringLiteral("SELECT FieldName, Alias FROM tbFieldsJornal;"), gSettingsConnection);
    for (; !catalogue.Eof(); catalogue.MoveNext()) {
        if (catalogue.Fields(QStringLiteral("FieldName")).Value().toString() != QLatin1String("BuchungID"))
            captions << catalogue.Fields(QStringLiteral("Alias")).Value().toString();
    }
    catalogue.Close();
    QTemporaryDir work;
    // The filter number is the choice made in the save dialog. The tab is written as a backslash
    // and a t because it is pasted into Python source, which turns the two characters into a tab.
    const struct
    {
        const char *file;
        int filter;
        const char *delimiter; // nullptr: an XML kind
    } kinds[] = {{"j.xls", 1, nullptr}, {"j.xml", 2, nullptr}, {"j.txt", 3, "\\t"}, {"j.csv", 4, ";"}};
    for (const auto &k : kinds) {
        const QString path = work.filePath(QString::fromLatin1(k.file));
        // The answer has to be queued before the click, since the command asks for the path while
        // it runs.
        dialogs.expectSaveFile(path, k.filter);
        click("FileSaveAs");
        ASSERT_TRUE(QFileInfo::exists(path)) << k.file;
        QProcess check;
        // Both XML kinds, the .xls among them, are only parsed here: exit code 0 says well-formed
        // and nothing about the contents.
        if (!k.delimiter) {
            check.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
            ASSERT_TRUE(check.waitForFinished(60000));
            EXPECT_EQ(check.exitCode(), 0) << k.file << check.readAllStandardError().toStdString();
            continue;
        }
        // Reads the file as Windows-1252 through a real CSV parser and prints the number of rows
        // and the header. Two receipts and the header make 3, so the expected output is 3, a blank
        // and the captions joined by bars. The empty newline setting leaves the line ends to the
        // parser.
        check.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import csv, sys\n"
                                    "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), "
                                    "delimiter='%1'))\n"
                                    "print(len(rows), '|'.join(rows[0]))\n")
                         .arg(QString::fromLatin1(k.delimiter)),
                     path});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).trimmed(), QStringLiteral("3 ") + captions.join(u'|'))
            << k.file << check.readAllStandardError().toStdString();
    }

    const QString cancelled = work.filePath(QStringLiteral("nie.csv"));
    dialogs.expectSaveFile(std::nullopt);
    click("FileSaveAs");
    EXPECT_FALSE(QFileInfo::exists(cancelled));

    // The folder fehlt is never created, so the file cannot be opened. The message is queued as
    // well, and the check of pending() below shows that it really appeared.
    dialogs.expectSaveFile(work.filePath(QStringLiteral("fehlt/j.csv")), 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Fehlergrund: Pfad nicht gefunden: ") + work.filePath(QStringLiteral("fehlt/j.csv")),
                          platform::ui::vbOK);
    click("FileSaveAs");
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The printout passes every receipt with its progress, a withdrawal as stored; the output
// dialog cancelled ends the job; kind 3 only declares; after each the first row is current.
TEST_F(JornalFensterTest, ThePrintoutPassesEveryReceiptWithItsProgress)
{
    // The percentages are row / rows with halves going to the even number: of 8 receipts the first
    // gives 12.5 and so 12, the third 37.5 and so 38, the fifth 62.5 and so 62. Rounding halves up
    // would give 13 and 63 and fail.
    const struct
    {
        int rows;
        QList<int> percents;
    } cases[] = {{1, {100}}, {3, {33, 67, 100}}, {8, {12, 25, 38, 50, 62, 75, 88, 100}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        for (int i = 0; i < c.rows; ++i)
            buchung(i == 0 ? "ENTNAHME" : "BAR", QDate(2024, 3, 10), 20, 100 + i);
        // The window is opened in the first round only; later rounds just reload it, as the
        // receipts were replaced beneath it.
        if (!window)
            openWindow();
        window->LoadBuchungen();
        auto recording = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine *engine = recording.get();
        // Each round gets a fresh engine, so the counts below hold the calls of this printout
        // alone.
        main->replaceMainLabel(std::move(recording));
        // Starts from the last row, otherwise the closing check for row 1 would also pass if the
        // printout never moved the list.
        grid()->MoveLast();
        click("FilePreview");
        QList<int> percents;
        // Takes the text after the last comma, drops the closing bracket and trims it: a call
        // ending in ", 33)" yields 33.
        for (const QString &call : engine->jobCalls().filter(QStringLiteral("setProgressText(")))
            percents << call.section(u',', -1).chopped(1).trimmed().toInt();
        EXPECT_EQ(percents, c.percents);
        // The first receipt of each round is a withdrawal of 20; no declaration may carry it with
        // its sign turned.
        EXPECT_EQ(engine->declarations().filter(QStringLiteral("declareField(Buchung.Brutto, -20,")).size(), 0);
        EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printLine(")).size(), c.rows);
        EXPECT_EQ(grid()->row(), 1);
    }

    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    vyxtest::RecordingEngine *engine = recording.get();
    main->replaceMainLabel(std::move(recording));
    // Scripts the answer that ends the job at the output choice, so no line is printed and the
    // last two calls are the abort and the end of the job.
    engine->script(QStringLiteral("chooseOutput"), {1});
    click("FilePrint");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("printLine(")).isEmpty());
    EXPECT_EQ(engine->jobCalls().mid(engine->jobCalls().size() - 2), (QStringList{"abortJob()", "endJob(0)"}));

    // The same engine goes on, so its record is emptied first. The grid is again put on the last
    // row to show that kind 3 also returns to the first one, though it makes no job calls.
    engine->calls.clear();
    grid()->MoveLast();
    window->PrintResult(3);
    EXPECT_TRUE(engine->jobCalls().isEmpty());
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The reprint in the Austrian mode: only while the signature unit works and only at the
// station that signed the receipt (in any letter case); the output choice decides.
TEST_F(JornalFensterTest, TheReprintOnlyAtTheSigningStation)
{
    gRKSVActive = true;
    // An extra receipt ahead of the wanted one, so that a reprint of the first row instead of the
    // selected one would show in the recorded id.
    buchung("BAR", QDate(2024, 3, 10));
    const qint32 id = buchung("BAR", QDate(2024, 3, 11));
    auto unit = std::make_shared<DepatDouble>();
    // An absent unit and an inactive one give the same message, while one taken out of service has
    // its own. The station cases then differ in letter case only where printing is expected, and
    // an answer of 0 still reaches PrintKassenBeleg().
    const struct
    {
        bool unit;
        bool active;
        bool ausserBetrieb;
        const char *kassenID;
        qint32 answer;
        const char *message; // nullptr: none
        bool printed;
    } cases[] = {
        {true, false, true, "KASSE1", 1, "Ausser Betrieb genommen", false},
        {true, false, false, "KASSE1", 1, "steht im Moment nicht zur Verfügung", false},
        {false, false, false, "KASSE1", 1, "steht im Moment nicht zur Verfügung", false},
        {true, true, false, "KASSE2", 1, "an dem Computer 'KASSE1' aus.", false},
        {true, true, false, "kasse1", 0, nullptr, true},
        {true, true, false, "kasse1", 1, nullptr, true},
        {true, true, false, "Kasse1", 2, nullptr, true},
    };
    openWindow();
    grid()->setRow(rowOf(id));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kassenID << c.answer << c.active);
        unit->active = c.active;
        unit->ausserBetrieb = c.ausserBetrieb;
        unit->kassenID = QString::fromLatin1(c.kassenID);
        // The local pointer keeps the double alive through the round without a unit, so its state
        // can be set again in the next.
        gDEPAT = c.unit ? unit : nullptr;
        window->answer = c.answer;
        window->printed.clear();
        const int asked = window->asked;
        if (c.message)
            dialogs.expectMessage(QString::fromUtf8(c.message));
        click("FilePrintBeleg");
        EXPECT_EQ(dialogs.pending(), 0u);
        // A refusal must come before the output choice: the count rises by one only where the
        // receipt is printed.
        EXPECT_EQ(window->asked, asked + (c.printed ? 1 : 0));
        if (c.printed) {
            EXPECT_EQ(window->printed, (QList<QPair<qint32, qint32>>{qMakePair(id, c.answer)}));
        } else {
            EXPECT_TRUE(window->printed.isEmpty());
        }
    }
}

// RG 1 written on 27.12.2026 at 20:23:14 and paid at the register on 28.12. at 20:25:08, RG 2
// written on 28.12. and paid on 29.12.: the journal of 28.12. lists RG 1 with the moment of
// its payment, on screen and on paper, and not RG 2; that of 27.12. does not list RG 1. The
// Austrian reprint of RG 1 fills its receipt from the whole row, as the register's journal
// does, though the list holds only its catalogue's columns.
TEST_F(JornalFensterTest, AnInvoicePaidAtTheRegisterStandsOnTheDayItWasPaidAndReprints)
{
    // Turns a plain receipt into a booked invoice: buchung() supplies the row with the fixed time
    // 09:30, and the update puts in the invoice's own time and the moment of payment.
    const auto rechnung = [this](qint32 nr, const QDateTime &datum, const QDateTime &bezahlt) {
        const qint32 id = buchung("BAR", datum.date(), 24.95, nr);
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET BelegTyp='RG', Zeit=?, ZahlungEingang=?, IsVerbucht=-1 "
                                            "WHERE BuchungID=?;"),
                             {ado::Variant(datum.time()), ado::Variant(bezahlt), id});
        return id;
    };
    const qint32 rg1 = rechnung(1, QDateTime(QDate(2026, 12, 27), QTime(20, 23, 14)),
                                QDateTime(QDate(2026, 12, 28), QTime(20, 25, 8)));
    rechnung(2, QDateTime(QDate(2026, 12, 28), QTime(10, 0)), QDateTime(QDate(2026, 12, 29), QTime(9, 0)));
    // An ordinary receipt of the same day, to show that it keeps its own 09:30 while the invoice
    // takes over the moment of its payment.
    const qint32 bon = buchung("BAR", QDate(2026, 12, 28));
    // Written out instead of using zeile() because this line also needs the net total: 24.95 /
    // 1.19 gives 20.97.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                        "GesamtPreis, GesamtPreisBrutto) VALUES (?, '', 'Leistung', 1, 19, 20.97, 24.95);"),
                         {rg1});

    openWindow(QDate(2026, 12, 27), QDate(2026, 12, 27));
    EXPECT_EQ(rowOf(rg1), 0);
    // The same window is moved on to the next day. Two rows are expected, RG 1 and the ordinary
    // receipt; RG 2 bears this date but was paid a day later.
    window->szDatumVon = window->szDatumBis = QStringLiteral("28.12.2026");
    window->LoadBuchungen();
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_GT(rowOf(bon), 0);
    const int row = rowOf(rg1);
    ASSERT_GT(row, 0);
    grid()->resize(900, 300);
    grid()->show();
    EXPECT_EQ(grid()->CellText(row, QStringLiteral("Datum")), QStringLiteral("28.12.2026"));
    EXPECT_EQ(grid()->CellText(row, QStringLiteral("Zeit")), QStringLiteral("20:25:08"));
    EXPECT_EQ(grid()->CellText(rowOf(bon), QStringLiteral("Zeit")), QStringLiteral("09:30:00"));

    // The fields are declared from the recordset's current record, so RG 1 has to be selected
    // first.
    grid()->setRow(row);
    vyxtest::RecordingEngine engine;
    frmKassenJornal::DeclareBuchungFields(engine, *window->RS_Jornal);
    EXPECT_TRUE(engine.declarations().contains(QStringLiteral("declareField(Buchung.Datum, 28.12.2026, 0x10000000)")));
    EXPECT_TRUE(engine.declarations().contains(QStringLiteral("declareField(Buchung.Zeit, 20:25:08, 0x10000000)")));

    gRKSVActive = true;
    // gOpos is global, so the old object is put back at the end of the test. Only EXPECT checks
    // stand in between; an ASSERT would leave the function early and skip the restoring.
    const auto savedOpos = gOpos;
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    gDEPAT = std::make_shared<DepatDouble>();
    window->answer = 1;
    window->fill = true;
    // The window was opened before the Austrian mode and the unit were set, so the tool bar has to
    // be brought up to date before its tool is clicked.
    window->UpdateToolBar();
    click("FilePrintBeleg");
    EXPECT_EQ(window->printed, (QList<QPair<qint32, qint32>>{qMakePair(rg1, 1)}));
    EXPECT_EQ(window->filled, QStringList{QStringLiteral("28.12.2026 - 20:25:08")});
    gOpos = savedOpos;
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The shipped template mailed as PDF: the title with the period, the company, each receipt
// and the withdrawal as stored reach the loopback server as "Kassenjornal.PDF", written twice
// under the one name.
TEST_F(JornalFensterTest, TheMailedJournalIsKassenjornalPdf)
{
    // The templates have to be in the company's folder before the journal is printed to PDF, and
    // the PDF folder is created here for the same reason.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    gPDFPath = gFirmenPath + QStringLiteral("PDF/");
    QDir().mkpath(gPDFPath);
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Laden Sonnenschein';"));
    buchung("BAR", QDate(2024, 3, 10), 111.11, 7001);
    buchung("ENTNAHME", QDate(2024, 3, 11), 20, 7002);
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    // Written only after the server has been constructed, because its port is read from it. The
    // settings go into the company's own config.ini.
    for (const auto &[key, value] : {std::pair{"Server", QStringLiteral("127.0.0.1")},
                                     {"Port", QString::number(server.port())}, {"TLS", QStringLiteral("0")},
                                     {"EMail", QStringLiteral("laden@sonnenschein.de")}})
        gSystem->WriteProfileString(QStringLiteral("SerienMail"), QString::fromLatin1(key), value,
                                    gFirmenPath + QStringLiteral("config.ini"));
    gBerichtToEMail = QStringLiteral("chef@sonnenschein.de");
    openWindow();
    // The second round sends the same journal again; the listing of the folder afterwards must
    // still show a single file.
    for (int sent = 1; sent <= 2; ++sent) {
        SendMailRecord given;
        vyxtest::whenModalOpens([&given](QWidget *mail) {
            // Copied while the dialog is open and before sending, so the title and subject are
            // those the window handed to the dialog.
            given = gSendMail;
            vyxtest::click(mail, QStringLiteral("cmdSend"));
        });
        click("FileEMail");
        EXPECT_EQ(given.Title, QStringLiteral("Kassenjornal senden..."));
        EXPECT_EQ(given.Subject, QStringLiteral("Kassen-Journal - Zeitraum 01.03.2024 bis 31.03.2024"));
        // The server keeps its deliveries, so the count equals the round. It is an ASSERT because
        // back() on an empty list would be undefined.
        ASSERT_EQ(server.deliveries().size(), std::size_t(sent));
        const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(server.deliveries().back().data);
        ASSERT_EQ(mail.attachments.size(), 1);
        EXPECT_EQ(mail.attachments.front().first, QStringLiteral("Kassenjornal.PDF"));
    }
    EXPECT_EQ(QDir(gPDFPath).entryList(QDir::Files), QStringList{QStringLiteral("Kassenjornal.PDF")});
    // The compatibility normalisation resolves ligatures and turns no-break spaces into plain
    // ones, which text taken from a PDF may contain and which would defeat the plain searches
    // below.
    const QString text = vyxtest::PdfPages(gPDFPath + QStringLiteral("Kassenjornal.PDF"))
                             .join(QString())
                             .normalized(QString::NormalizationForm_KC);
    for (const char *part : {"Kassen-Journal - Zeitraum 01.03.2024 bis 31.03.2024", "Laden Sonnenschein", "7001", "7002",
                             "111,11", "20,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-20,00"))) << text.toStdString();
    // Both globals outlive the window, so they are emptied for the tests that follow.
    gSendMail = SendMailRecord{};
    gBerichtToEMail.clear();
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
