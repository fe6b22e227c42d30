// The register journal's routines on a company made by the start-up: the catalogue row the
// window adds for itself, the period query, the lines of a receipt, the stored sort, the tool
// states, the print catalogue on the recording engine and the shipped template printing.
#include "FirmaFixture.h"
#include "DatabaseIntact.h"
#include "PrintTestSupport.h"
#include "RecordingEngine.h"
#include "ScriptedDialogs.h"
#include "ScriptedEngineDialogs.h"

#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "reports/GridRecords.h"
#include "reports/PrintoutOutput.h"
#include "reports/frmKassenJornal.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/ListCatalogues.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <TemplateFiles.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Period bounds reach the window as text in this form, and the captions the tests expect show it
// again, e.g. 01.03.2024.
const QString Day = QStringLiteral("dd.MM.yyyy");

// Each test gets its own main window and one journal window that lives in the field "window". That
// window is made either by load() or by the test itself, and TearDown() frees it in both cases, so
// a test must not delete it or keep a second one there.
class JornalTest : public firmatest::FirmaTest
{
protected:
    // The base set-up runs first, since the statements below need the open connections. The TSE
    // rows have to be in the catalogue before a journal window builds its field list from it.
    void SetUp() override
    {
        FirmaTest::SetUp();
        // The hidden TSE rows the program's start adds to the catalogue.
        mdlDezuzorurodu50::AddTSEListFields();
        // A global that the tool test switches on; it is reset here and again in TearDown() so
        // that no test depends on the one before it.
        gRKSVActive = false;
        // The tests compare complete id lists, row counts and sums, so the rows they insert must
        // be the only ones in both tables.
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        main = std::make_unique<frmMDIMain>();
    }

    void TearDown() override
    {
        // The journal window was built with a reference to the main window and therefore goes
        // first. Deleting a null pointer does nothing, so a test that never opened the journal
        // passes through here as well.
        delete window;
        main.reset();
        QApplication::processEvents();
        // processEvents() leaves objects waiting after deleteLater() alone; they are destroyed
        // only by delivering the DeferredDelete events explicitly. This happens before the
        // database file is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRKSVActive = false;
        // Checked while the base fixture is still up, because its TearDown() comes last.
        firmatest::expectIntact(gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main));
        FirmaTest::TearDown();
    }

    // A posted document as the register writes its head (no customer: those columns Null).
    qint32 buchung(const char *typ, const char *zahlArt, const QDateTime &wann, double brutto = 11.9, qint32 belegNr = 1)
    {
        // The amounts follow from the gross at 19 % tax and 20 given: 11.9 yields net 10, tax 1.9
        // and change 8.1. A gross above 20 yields negative change, e.g. 50 gives -30, which the
        // catalogue test expects. The flags are stored as 0 and -1, so a new document is printed
        // and not cancelled.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, "
                                            "Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, AbschlussID, IsStorniert, "
                                            "IsGedruckt) VALUES (?, ?, ?, ?, 'Anna', 'KASSE1', ?, ?, ?, 20, ?, ?, 0, 0, -1);"),
                             {belegNr, QString::fromLatin1(typ), ado::Variant(wann), ado::Variant(wann.time()), brutto,
                              brutto / 1.19, brutto - brutto / 1.19, 20 - brutto, QString::fromLatin1(zahlArt)});
        // The highest id is that of the row just inserted, as long as ids rise with each insert.
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }

    // Shows the journal for both days inclusive. The first call creates the window, later calls
    // reuse it, so grid pointers a test took earlier can still be used after another load().
    frmKassenJornal *load(const QDate &von, const QDate &bis)
    {
        // The catalogue is read just once here. A test that changes tbFieldsJornal must do so
        // before its first load() or call LoadSQLJornalFieldList() again itself.
        if (!window) {
            window = new frmKassenJornal(*main);
            window->LoadSQLJornalFieldList();
        }
        // LoadBuchungen() takes no arguments; the period has to be in these two members before it
        // runs.
        window->szDatumVon = von.toString(Day);
        window->szDatumBis = bis.toString(Day);
        window->LoadBuchungen();
        return window;
    }

    // The ids in the order of the grid, whose rows count from 1. A test that does not care about
    // the order sorts the result itself.
    QList<qint32> ids() const
    {
        QList<qint32> shown;
        for (int row = 1; row <= window->sevBuchung()->rowCount(); ++row)
            shown << window->sevBuchung()->CellValue(row, QStringLiteral("BuchungID")).toInt();
        return shown;
    }

    // Reads from the settings database, where the column catalogue lives; the plain value() call
    // in buchung() asks for company data instead.
    ado::Variant setting(const QString &sql) { return value(*gSettingsConnection, sql); }

    // The journal shown, printed with the company's Kassenjornal.lst to a printer: the text of
    // its last job; *jobs gets how many jobs the printer received.
    QString printed(qsizetype *jobs)
    {
        // Pairs the grid with the recordset behind it and declares the fields for each record
        // through the same static routine that the catalogue test calls directly. It is a local
        // that the request only points to, so it must outlive RunPrintoutOutput().
        GridRecords records(*window->sevBuchung(), *window->RS_Jornal,
                            [](print::ReportEngine &engine, const ado::Recordset &rs) {
                                frmKassenJornal::DeclareBuchungFields(engine, rs);
                            });
        PrintoutRequest request;
        request.templatePath = gFormularPath + QStringLiteral("Kassenjornal.lst");
        request.window = window;
        request.gridCaption = window->sevBuchung()->caption();
        // The result of DefineFieldList() is passed on, so a catalogue that cannot be built is
        // reported to the output routine as false.
        request.catalogue = [this] { return window->DefineFieldList(); };
        request.company = FirmenKopf::Values(false);
        request.records = &records;
        request.errorName = QStringLiteral("frmKassenJornal.PrintResult");
        // The sink and the scripted answer have to be in place before the output runs: the answer
        // picks the printer as destination, and the sink collects the job as a PDF file.
        vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
        vyxtest::ScriptedEngineDialogs windows;
        windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
        RunPrintoutOutput(main->mainLabel(), request);
        *jobs = sink.jobs().size();
        // Without a job there is no file to read; the caller sees the empty text together with a
        // job count of 0.
        if (sink.jobs().isEmpty())
            return QString();
        // Kept for the test that measures word positions, which the joined text no longer holds.
        printedPdf = sink.jobs().last().file;
        // The pages are joined into one text. The KC form replaces compatibility characters, such
        // as a single "fi" ligature glyph or a no-break space, by the plain ones, so that a simple
        // contains() finds the words.
        return vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    }

    // Owned here and reset in TearDown() after the journal window that refers to it.
    std::unique_ptr<frmMDIMain> main;
    QString printedPdf; // the last job's file
    // Holds the message boxes a test expects; pending() being 0 at the end means that each
    // expected one did appear.
    vyxtest::ScriptedDialogs dialogs;
    // Null until the journal is first needed. A raw pointer, freed by hand in TearDown() to keep
    // the order with the main window.
    frmKassenJornal *window = nullptr;
};

// The window adds its hidden, internal BelegTyp row once and leaves an existing one as it is;
// every row, hidden or internal, is a column of the query, and an internal one is never shown.
TEST_F(JornalTest, TheDocumentKindRowIsAddedOnceAndKept)
{
    // Removed first, so that the row read below can only come from the window's own call.
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsJornal WHERE FieldName='BelegTyp';"));
    window = new frmKassenJornal(*main);
    window->LoadSQLJornalFieldList();
    // All values in one text, split by bars: position -1, not visible, locked, width 1000,
    // internal. The two bars in a row after 1000 are the empty description.
    EXPECT_EQ(setting(QStringLiteral("SELECT Alias & '|' & Pos & '|' & Visible & '|' & LockEdit & '|' & Button & '|' & Align "
                                     "& '|' & Width & '|' & Description & '|' & Sort & '|' & Intern & '|' & Typ FROM "
                                     "tbFieldsJornal WHERE FieldName='BelegTyp';"))
                  .toString(),
              QStringLiteral("Belegtyp|-1|0|-1|0|0|1000||0|-1|1"));
    // Both values differ from the ones the window writes. The width 1234 must survive the second
    // call, while Visible=-1 must still not show the column, because the row is internal.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsJornal SET Width=1234, Visible=-1 WHERE FieldName='BelegTyp';"));
    window->LoadSQLJornalFieldList();
    EXPECT_EQ(setting(QStringLiteral("SELECT COUNT(*) FROM tbFieldsJornal WHERE FieldName='BelegTyp';")).toInt(), 1);
    EXPECT_EQ(setting(QStringLiteral("SELECT Width FROM tbFieldsJornal WHERE FieldName='BelegTyp';")).toInt(), 1234);
    EXPECT_FALSE(window->sevBuchung()->Column(QStringLiteral("BelegTyp"))->visible());

    // The field list is the column part of the query, joined by a comma and a space. Comparing its
    // size with the row count shows that no catalogue row is dropped or listed twice.
    const QStringList columns = window->szSQLFieldList.split(QStringLiteral(", "));
    for (const char *column : {"BuchungID", "BelegTyp", "TSE_Signatur", "TSE_SignaturCount", "PreisGruppe", "StornoGrund"})
        EXPECT_TRUE(columns.contains(QString::fromLatin1(column))) << column;
    EXPECT_EQ(columns.size(), setting(QStringLiteral("SELECT COUNT(*) FROM tbFieldsJornal;")).toInt());
}

// Receipts whatever their payment, invoices only in cash or by card, nothing else; the first
// and the last day are whole days.
TEST_F(JornalTest, ThePeriodListsReceiptsAndCashOrCardInvoices)
{
    // The outer rows probe the edges to the second: 1 March 00:00:00 and 31 March 23:59:59 are in,
    // 29 February 23:59:59 and 1 April 00:00:00 are out. The rest vary document kind and payment
    // inside the month.
    const struct
    {
        const char *typ;
        const char *zahlArt;
        QDateTime wann;
        bool listed;
    } cases[] = {
        {"BN", "BAR", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), true},
        {"BN", "KARTE", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), true},
        {"BN", "ENTNAHME", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), true},
        {"BN", "Überweisung", QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), true},
        {"RG", "BAR", QDateTime(QDate(2024, 3, 15), QTime(12, 0)), true},
        {"RG", "KARTE", QDateTime(QDate(2024, 3, 31), QTime(18, 30)), true},
        {"RG", "Überweisung", QDateTime(QDate(2024, 3, 15), QTime(12, 0)), false},
        {"GS", "BAR", QDateTime(QDate(2024, 3, 15), QTime(12, 0)), false},
        {"LS", "BAR", QDateTime(QDate(2024, 3, 15), QTime(12, 0)), false},
        {"BN", "BAR", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), false},
        {"BN", "BAR", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
    };
    // Filled in the order of insertion, hence with rising ids, which is why the shown ids are
    // sorted before the comparison.
    QList<qint32> expected;
    for (const auto &c : cases) {
        const qint32 id = buchung(c.typ, c.zahlArt, c.wann);
        if (c.listed)
            expected << id;
    }
    // A receipt of February cancelled in the register's journal in March stands in March too;
    // one of March cancelled in April in March only once.
    const struct
    {
        // The first is posted on 28 February and gets into March by its cancellation date; the
        // second is in March by its own date, although it is cancelled on 2 April. Comparing the
        // whole lists also catches a receipt listed twice.
        QDate tag;
        QDate storno;
    } storniert[] = {{QDate(2024, 2, 28), QDate(2024, 3, 1)}, {QDate(2024, 3, 30), QDate(2024, 4, 2)}};
    for (const auto &c : storniert) {
        const qint32 id = buchung("BN", "BAR", QDateTime(c.tag, QTime(23, 55)));
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1, StornoDatum=?, StornoZeit=? WHERE "
                                            "BuchungID=?;"),
                             {c.storno, QTime(0, 5), id});
        expected << id;
    }
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QList<qint32> shown = ids();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(window->sevBuchung()->caption(), QStringLiteral("Kassen-Journal - Zeitraum 01.03.2024 bis 31.03.2024"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The lines of the current receipt with their captions and widths in the query's order; an
// empty period empties the line grid and disables the output tools, and its title still
// names the period.
TEST_F(JornalTest, TheLinesFollowTheCurrentReceiptAndAnEmptyPeriodClearsThem)
{
    // One receipt with one line and one with two, so that the row count alone tells whose lines
    // are shown.
    const qint32 erste = buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    const qint32 zweite = buchung("BN", "BAR", QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    for (const auto &[id, ean] : {std::pair{erste, "111"}, std::pair{zweite, "221"}, std::pair{zweite, "222"}})
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Zusatz3, Menge, "
                                            "Einheit, SteuerSatz, EinzelPreisBrutto, GesamtPreisBrutto) VALUES (?, ?, "
                                            "'Brot', 'dritter', 1, 'Stück', 7, 2.5, 2.5);"),
                             {id, QString::fromLatin1(ean)});
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    platform::ui::DataGrid *grid = window->sevBuchung();
    platform::ui::DataGrid *detail = window->sevDetail();
    // Selecting by id keeps the test free of the grid's sort order. LoadBuchungDetail() then reads
    // the lines of the row that is current.
    grid->setRow(grid->FindRow(QStringLiteral("BuchungID"), QString::number(zweite)));
    window->LoadBuchungDetail();
    ASSERT_EQ(detail->rowCount(), 2);
    EXPECT_EQ(detail->CellValue(1, QStringLiteral("Zusatz3")).toString(), QStringLiteral("dritter"));

    // The array order is the expected column order. A width of -1 means that the width is not
    // compared, as for Bezeichnung.
    const struct
    {
        const char *key;
        const char *caption;
        int width;
    } columns[] = {
        {"EAN", "EAN / Art-Nr", 1100},    {"Bezeichnung", "Bezeichnung", -1}, {"Zusatz1", "Zusatz 1", 1200},
        {"Zusatz2", "Zusatz 2", 1200},    {"Zusatz3", "Zusatz 3", 1200},      {"SerienNummer", "Serien Nr", 1200},
        {"Menge", "Anz", 600},            {"Einheit", "Einheit", 1000},       {"SteuerSatz", "St-Satz", 800},
        {"EinzelPreisBrutto", "E-Preis", 900}, {"GesamtPreisBrutto", "G-Preis", 900},
    };
    // An assertion that stops the test, because the loop below reads exactly eleven columns; the
    // grid counts them from 1, the array from 0.
    ASSERT_EQ(detail->columnCount(), 11);
    for (int i = 0; i < 11; ++i) {
        platform::ui::GridColumn *column = detail->Column(i + 1);
        EXPECT_EQ(column->key(), QString::fromLatin1(columns[i].key));
        EXPECT_EQ(column->caption(), QString::fromUtf8(columns[i].caption)) << columns[i].key;
        if (columns[i].width > 0) {
            EXPECT_EQ(column->width(), columns[i].width) << columns[i].key;
        }
    }

    grid->setRow(grid->FindRow(QStringLiteral("BuchungID"), QString::number(erste)));
    window->LoadBuchungDetail();
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->CellValue(1, QStringLiteral("EAN")).toString(), QStringLiteral("111"));

    // Lines that cannot be read are reported under the window's own name.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbBuchungDetail RENAME TO tbBuchungDetailWeg;"));
    // Renaming the table makes the query fail. The message must be announced before the call, and
    // the name is restored afterwards because the next load() needs the table again.
    dialogs.expectMessage(QStringLiteral("Modul:\t\tfrmKassenJornal.LoadBuchungDetail"));
    window->LoadBuchungDetail();
    gConnection->Execute(QStringLiteral("ALTER TABLE tbBuchungDetailWeg RENAME TO tbBuchungDetail;"));

    // May holds no receipt. The line grid must lose its columns as well as its rows, otherwise the
    // lines of the last receipt's layout would stay on screen.
    load(QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(detail->rowCount(), 0);
    EXPECT_EQ(detail->columnCount(), 0);
    EXPECT_EQ(grid->caption(), QStringLiteral("Kassen-Journal - Zeitraum 01.05.2024 bis 31.05.2024"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Runs the four combinations of rows and mode. The output tools depend on rows alone, the receipt
// reprint needs rows and the Austrian mode together, and the navigation and view tools stay
// enabled throughout.
TEST_F(JornalTest, TheOutputToolsFollowRowsAndTheAustrianMode)
{
    buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    const struct
    {
        bool rows;
        bool rksv;
        bool output;
        bool reprint;
    } cases[] = {{false, false, false, false}, {false, true, false, false}, {true, false, true, false}, {true, true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << c.rksv);
        // Set before load(), since the tool states are checked right after it with no further call
        // in between.
        gRKSVActive = c.rksv;
        // The only receipt is of 10 March, so a period of that single day has one row and 10 May
        // has none.
        const QDate day = c.rows ? QDate(2024, 3, 10) : QDate(2024, 5, 10);
        load(day, day);
        for (const char *tool : {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview"})
            EXPECT_EQ(window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled(), c.output) << tool;
        EXPECT_EQ(window->mainToolBar()->Tools(QStringLiteral("FilePrintBeleg"))->enabled(), c.reprint);
        for (const char *tool : {"FileExit", "ViewZeitraum", "ViewListe", "ViewRefresh", "DatabaseFirst", "DatabaseLast"})
            EXPECT_TRUE(window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    }
}

// A catalogue row with a sort other than 0 orders the journal when it opens.
TEST_F(JornalTest, TheStoredSortOrdersTheJournal)
{
    // Entered as 10, 30, 20, which is neither rising nor falling, so the order 30, 20, 10 can only
    // come from the sort.
    for (double brutto : {10.0, 30.0, 20.0})
        buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), brutto);
    // Stored before the first load(), which creates the window and reads the catalogue.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsJornal SET Sort=? WHERE FieldName='Brutto';"),
                                 {static_cast<int>(platform::ui::Grid::SortDescending)});
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QStringList brutto;
    for (int row = 1; row <= window->sevBuchung()->rowCount(); ++row)
        brutto << window->sevBuchung()->CellValue(row, QStringLiteral("Brutto")).toString();
    EXPECT_EQ(brutto, (QStringList{"30", "20", "10"}));
}

// The catalogue: the company block bare, the title, the thirty fields of the selected receipt
// in order with their types; the customer columns of a cash sale are Null and give empty
// texts, or 0 for a number column. Without a receipt it gives False and the designer says so.
TEST_F(JornalTest, TheCatalogueDeclaresTheSelectedReceipt)
{
    buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7)), 11.9, 41);
    // The receipt under test is the second one, so a catalogue that ignored the selection and took
    // the other row would show number 41 instead of 42.
    const qint32 id = buchung("BN", "ENTNAHME", QDateTime(QDate(2024, 3, 11), QTime(18, 4, 3)), 50, 42);
    // Net 42.02 and tax 7.98 add up to the gross of 50 and carry decimals, which shows the comma
    // in the declared values. The first name is the one customer column with a value, next to
    // those that are Null.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1, StornoGrund=NULL, KundenNr=NULL, "
                                        "Gegeben=NULL, Vorname='Eva', Netto=42.02, Ust=7.98 WHERE BuchungID=?;"),
                         {id});
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The main window takes ownership of the engine; the raw pointer stays usable for reading the
    // calls as long as the engine is held there.
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    vyxtest::RecordingEngine *engine = recording.get();
    main->replaceMainLabel(std::move(recording));
    window->sevBuchung()->setRow(window->sevBuchung()->FindRow(QStringLiteral("BuchungID"), QString::number(id)));
    ASSERT_TRUE(window->DefineFieldList());
    const QStringList decl = engine->declarations();
    const QStringList variables = decl.filter(QStringLiteral("declareVariable("));
    // Sixteen company variables followed by the title, which has to be the last.
    ASSERT_EQ(variables.size(), 17);
    EXPECT_EQ(variables.first().section(u',', 0, 0), QStringLiteral("declareVariable(Firmendaten.Firmenname1"));
    EXPECT_EQ(variables.last(),
              QStringLiteral("declareVariable(Titel, Kassen-Journal - Zeitraum 01.03.2024 bis 31.03.2024, 0x10000000)"));
    QStringList fields;
    // Turns "declareField(Buchung.Netto, 42,02, 0x08000000)" into "Buchung.Netto=42,02
    // 0x08000000". The prefix is 13 characters long; taking everything between the first and the
    // last comma keeps a decimal comma inside the value, and the type is the ten characters before
    // the closing bracket.
    for (const QString &f : decl.filter(QStringLiteral("declareField(")))
        fields << f.section(u',', 0, 0).mid(13) + u'=' + f.section(u',', 1, -2).mid(1) + u' ' + f.right(11).left(10);
    const QString num = QStringLiteral(" 0x08000000");
    const QString txt = QStringLiteral(" 0x10000000");
    // The thirty receipt and customer fields, then six sum fields. Receipt number, closing number
    // and customer number are declared as text although they hold numbers. The change of -30 is
    // the stored one, 20 - 50, and is not worked out again from the Null in Gegeben.
    const QStringList expected = {
        "Buchung.BelegNr=42" + txt,      "Buchung.Datum=11.03.2024" + txt, "Buchung.Zeit=18:04:03" + txt,
        "Buchung.Bearbeiter=Anna" + txt, "Buchung.Station=KASSE1" + txt,   "Buchung.Brutto=50" + num,
        "Buchung.Netto=42,02" + num,     "Buchung.Ust=7,98" + num,
        "Buchung.Gegeben=0" + num,       "Buchung.Rueckgeld=-30" + num,    "Buchung.Zahlart=ENTNAHME" + txt,
        "Buchung.Schlusstext=" + txt,    "Buchung.Kartentyp=" + txt,       "Buchung.AbschlussID=0" + txt,
        "Buchung.Storniert=Ja" + txt,  "Buchung.Stornogrund=" + txt,     "Buchung.Gedruckt=Ja" + txt,
        "Kunde.KundenNr=0" + txt,         "Kunde.Anrede=" + txt,            "Kunde.Vorname=Eva" + txt,
        "Kunde.Name=" + txt,             "Kunde.Firma=" + txt,             "Kunde.Zusatz=" + txt,
        "Kunde.AnsprechPartner=" + txt,  "Kunde.Strasse=" + txt,           "Kunde.PLZ=" + txt,
        "Kunde.Ort=" + txt,              "Kunde.Land=" + txt,              "Kunde.EMail=" + txt,
        "Kunde.Preisgruppe=0" + num,
        // The sums kept apart: a cancelled withdrawal counts only as cancelled.
        "Buchung.Umsatz=0" + num,        "Buchung.UmsatzNetto=0" + num,    "Buchung.UmsatzUst=0" + num,
        "Buchung.Einlagen=0" + num,      "Buchung.Entnahmen=0" + num,      "Buchung.Stornos=50" + num,
    };
    EXPECT_EQ(fields, expected);

    // The printout's rows: a withdrawal's amounts as stored, as on screen and in the export;
    // a receipt neither cancelled nor printed reads "Nein".
    engine->calls.clear();
    // Called directly, as the printout does for its records. The recorded calls are cleared first,
    // so that the earlier declarations cannot satisfy the checks.
    frmKassenJornal::DeclareBuchungFields(*engine, *window->RS_Jornal);
    EXPECT_TRUE(engine->declarations().contains(QStringLiteral("declareField(Buchung.Brutto, 50, 0x08000000)")));
    EXPECT_TRUE(engine->declarations().contains(QStringLiteral("declareField(Buchung.Rueckgeld, -30, 0x08000000)")));
    // No longer cancelled, the same 50 moves from the cancelled sum to the withdrawals. A Null
    // print flag has to read "Nein" like a 0.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=0, IsGedruckt=NULL WHERE BuchungID=?;"), {id});
    // The changed flags reach the recordset through a new load, after which the receipt has to be
    // selected again.
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    window->sevBuchung()->setRow(window->sevBuchung()->FindRow(QStringLiteral("BuchungID"), QString::number(id)));
    engine->calls.clear();
    frmKassenJornal::DeclareBuchungFields(*engine, *window->RS_Jornal);
    for (const char *field : {"Storniert", "Gedruckt"})
        EXPECT_TRUE(engine->declarations().contains(QStringLiteral("declareField(Buchung.%1, Nein, 0x10000000)").arg(QLatin1String(field))))
            << field;
    EXPECT_TRUE(engine->declarations().contains(QStringLiteral("declareField(Buchung.Entnahmen, 50, 0x08000000)")));

    // A catalogue without one of the thirty columns fails for every receipt.
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsJornal WHERE FieldName='KartenTyp';"));
    // Needed here because load() does not read the catalogue again for a window that already
    // exists.
    window->LoadSQLJornalFieldList();
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_FALSE(window->DefineFieldList());

    // An empty journal has no receipt: the designer does not open.
    load(QDate(2020, 1, 1), QDate(2020, 1, 1));
    engine->calls.clear();
    EXPECT_FALSE(window->DefineFieldList());
    // Announced before PageSetup(), which meets the refusing catalogue and must show this message;
    // the recorded calls then contain no design call.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Das System konnte die für den Druck nötigen Variablen nicht erstellen."),
                          platform::ui::vbOK);
    window->PageSetup();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(engine->calls.filter(QStringLiteral("design")).isEmpty());
}

// The journal's sum is the turnover: deposits, withdrawals and cancelled receipts are summed
// apart, and a withdrawal has one sign on screen and on paper.
TEST_F(JornalTest, TheSumIsTheTurnoverWithMovementsAndCancellationsApart)
{
    // printed() reads the template from the company's form folder, so the shipped one has to be
    // copied there first.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    // One document for each kind of sum: cash sale, card sale, cancelled sale, deposit and
    // withdrawal. The five amounts all differ, so each total in the print can be told apart.
    buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), 150.46, 7101);
    buchung("BN", "KARTE", QDateTime(QDate(2024, 3, 10), QTime(10, 0)), 40, 7102);
    const qint32 storno = buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(11, 0)), 24.5, 7103);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {storno});
    buchung("BN", "EINLAGE", QDateTime(QDate(2024, 3, 10), QTime(12, 0)), 80, 7104);
    const qint32 entnahme = buchung("BN", "ENTNAHME", QDateTime(QDate(2024, 3, 10), QTime(13, 0)), 30, 7105);
    // A withdrawal without tax, so that net equals gross and both columns can be compared with the
    // same currency text.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Netto=30, Ust=0 WHERE BuchungID=?;"), {entnahme});
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));

    // Looked up by id, as the grid may list the receipts in another order than they were entered.
    const int row = window->sevBuchung()->FindRow(QStringLiteral("BuchungID"), QString::number(entnahme));
    for (const char *column : {"Brutto", "Netto"})
        EXPECT_EQ(window->sevBuchung()->CellText(row, QString::fromLatin1(column)), GermanFormat::Format(30.0, QStringLiteral("Currency")))
            << column;

    qsizetype jobs = 0;
    const QString text = printed(&jobs);
    ASSERT_EQ(jobs, 1);
    // 150,46 + 40,00 turnover; 80,00 in, 30,00 out, 24,50 cancelled.
    for (const char *part : {"Summe", "190,46", "Einlagen", "80,00", "Entnahmen", "30,00", "Storniert", "24,50", "5 Belege"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Totals that mix the groups: adding everything except the withdrawal gives 190.46 + 24.50 +
    // 80 = 294.96, and subtracting the withdrawal from that gives 264.96. The other entries would
    // show a signed withdrawal or raw truth values.
    for (const char *wrong : {"264,96", "294,96", "-30,00", "Wahr", "Falsch"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(wrong))) << wrong;

    // The cancelled column reads "Ja"/"Nein", clear of the right-aligned VAT column beside it:
    // at least 3 mm between that column's right edge and each word of the column.
    const QList<vyxtest::PdfWord> words = vyxtest::PdfWords(printedPdf);
    // The heading "Ust" supplies both limits: its right edge is the edge of the right-aligned
    // column, and its top less one point lets the heading row itself through while the title above
    // stays out.
    double ustRight = 0;
    double tableTop = 0;
    for (const vyxtest::PdfWord &word : words) {
        if (word.text == QLatin1String("Ust")) {
            ustRight = word.box.right();
            tableTop = word.box.top() - 1;
        }
    }
    ASSERT_GT(ustRight, 0);
    QStringList column;
    for (const vyxtest::PdfWord &word : words) {
        // Words that end within one point of the VAT column's edge still belong to that column or
        // to one left of it.
        if (word.box.right() <= ustRight + 1 || word.box.top() < tableTop)
            continue;
        column << word.text;
        // PDF positions are in points, 72 to the inch of 25.4 mm, so 3 mm are about 8.5 points.
        EXPECT_GE(word.box.left() - ustRight, 3 * 72 / 25.4) << word.text.toStdString();
    }
    // Sorted, so that the order of words in the PDF does not matter. Five receipts give one "Ja"
    // and four "Nein", plus the heading.
    column.sort();
    EXPECT_EQ(column, (QStringList{"Ja", "Nein", "Nein", "Nein", "Nein", "Storniert"}));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The shipped template prints the journal's receipts with the title and the sums.
TEST_F(JornalTest, TheShippedTemplatePrintsTheJournal)
{
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    // Stops here if the copy did not bring the template, before a missing file could look like a
    // printing problem.
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Kassenjornal.lst")));
    // Two receipts and a card invoice, all counted as turnover: 111.11 + 222.22 + 333.33 = 666.66.
    // The numbers 7001 and 7002 are distinctive enough to be found in the page text.
    buchung("BN", "BAR", QDateTime(QDate(2024, 3, 10), QTime(9, 0)), 111.11, 7001);
    buchung("RG", "KARTE", QDateTime(QDate(2024, 3, 11), QTime(9, 0)), 222.22, 7002);
    buchung("BN", "BAR", QDateTime(QDate(2024, 3, 12), QTime(9, 0)), 333.33, 7003);
    load(QDate(2024, 3, 1), QDate(2024, 3, 31));
    qsizetype jobs = 0;
    const QString text = printed(&jobs);
    ASSERT_EQ(jobs, 1);
    for (const char *part : {"Kassen-Journal - Zeitraum 01.03.2024 bis 31.03.2024", "7001", "7002", "111,11", "222,22",
                             "333,33", "666,66", "3 Belege"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
