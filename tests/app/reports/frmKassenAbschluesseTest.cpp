// The list of finished closings on a company made by the start-up: the period in whole days,
// open till periods left out, the tool states with and without the Austrian mode, sort and
// width kept across a reopening, the export read back, and the reprint of one closing.
#include "FirmaFixture.h"
#include "DatabaseIntact.h"
#include "ModalDriver.h"
#include "PrintTestSupport.h"
#include "RecordingEngine.h"
#include "ScriptedEngineDialogs.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmSendMail.h"
#include "reports/frmKassenAbschluesse.h"
#include "shell/MainNavigation.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CApplication.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <NavBar.h>
#include <Recordset.h>
#include <PrintConstants.h>
#include <TemplateFiles.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The window with the device library's output choice answered by the test.
class AbschluesseDouble : public frmKassenAbschluesse
{
public:
    using frmKassenAbschluesse::frmKassenAbschluesse;
    // What the replaced output choice returns: the tests use 0 for no output, 1 for the receipt
    // printer and 2 for the form.
    qint32 answer = 0;
    // Counts the questions, so a test can also show that none was asked.
    int asked = 0;

protected:
    // Stands in for the real dialog, which would wait for a user; the count rises whatever the
    // answer is.
    qint32 PrinterDialog() override
    {
        ++asked;
        return answer;
    }
};

// Each test runs on an empty closing table with a single right granted and the Austrian mode off.
// Closings are written straight to the table by abschluss, then openWindow lists a period in the
// double, whose output choice the test sets. Messages are queued in dialogs before the action that
// raises them, and pending() being 0 afterwards shows they came. The shared globals are reset on
// both sides of a test.
class AbschluesseTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        // All rights are withdrawn before the one needed is granted, so nothing a test opens can
        // depend on another right.
        gRechte.fill(false);
        gRechte[Rechte::KassenAbschluesse] = true;
        gRKSVActive = false;
        gConnection->Execute(QStringLiteral("DELETE FROM tbKassenAbschluss;"));
        // The main window is created last, when rights, mode and table already have their starting
        // state.
        main = std::make_unique<frmMDIMain>();
    }

    void TearDown() override
    {
        // Destroys the main window and with it the module windows it owns; the window pointer must
        // not be used after this.
        main.reset();
        QApplication::processEvents();
        // Deferred deletions are delivered explicitly, because processEvents outside a running
        // event loop does not carry out deleteLater.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRechte.fill(false);
        gRKSVActive = false;
        // The database file is checked once the windows are gone and before the base tear-down
        // runs.
        firmatest::expectIntact(gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main));
        FirmaTest::TearDown();
    }

    // A closing as the Z closing leaves it: finished, ended on the day and at the time given.
    qint32 abschluss(const QDateTime &ende, bool fertig = true, double bar = 100)
    {
        // A finished closing is stored with IsAbschluss -1, an open till period with 0. EndDatum
        // takes the full date and time, EndZeit the time once more. BARNetto is gross / 1.19, so
        // 238 gives 200. The expected 150, the counted 148.5 and the difference -1.5 are fixed and
        // do not follow bar; the count columns are not set here.
        gConnection->Execute(QStringLiteral("INSERT INTO tbKassenAbschluss (IsAbschluss, Maschine, PersonalName, StartDatum, "
                                            "StartZeit, EndDatum, EndZeit, WechselGeld, BARBrutto, BARNetto, KarteBrutto, "
                                            "KarteNetto, Entnahmen, Einlagen, Stornos, SollBestand, IstBestand, Differenz, "
                                            "Kunden) VALUES (?, 'KASSE1', 'Anna', ?, ?, ?, ?, 50, ?, ?, 0, 0, 0, 0, 0, 150, "
                                            "148.5, -1.5, 0);"),
                             {fertig ? -1 : 0, ado::Variant(ende.date()), ado::Variant(QTime(8, 0)), ado::Variant(ende),
                              ado::Variant(ende.time()), bar, bar / 1.19});
        // Reads back the ID of the row just inserted as the highest one, which needs IDs that
        // grow.
        return value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss;")).toInt();
    }

    AbschluesseDouble *openWindow(const QDate &von, const QDate &bis)
    {
        // Replaces the pointer without closing a window opened earlier, so a test that opens twice
        // has to unload the first one itself.
        window = new AbschluesseDouble(*main);
        window->setParent(main.get());
        window->hide();
        window->Form_Load();
        main->ShowModule(window);
        // The period texts are set after Form_Load, and the list follows them only through
        // LoadAbschluesse; a test that changes them later has to reload as well.
        window->szDatumVon = von.toString(QStringLiteral("dd.MM.yyyy"));
        window->szDatumBis = bis.toString(QStringLiteral("dd.MM.yyyy"));
        window->LoadAbschluesse();
        return window;
    }

    QList<qint32> ids() const
    {
        QList<qint32> shown;
        platform::ui::DataGrid *grid = window->sevAbschluss();
        for (int row = 1; row <= grid->rowCount(); ++row)
            shown << grid->CellValue(row, QStringLiteral("AbschlussID")).toInt();
        // Sorted so that the comparison does not depend on the grid's sort order. It stays a list,
        // so a closing shown twice would still be noticed.
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    bool enabled(const char *tool) const { return window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled(); }
    void click(const char *tool) { window->mainToolBar()->ClickTool(QString::fromLatin1(tool)); }

    std::unique_ptr<frmMDIMain> main;
    vyxtest::ScriptedDialogs dialogs;
    // Null until openWindow has run; the test of the output tools uses that to open the window
    // just once.
    AbschluesseDouble *window = nullptr;
};

TEST_F(AbschluesseTest, TheNavigationOpensOneWindowOnTheCurrentMonthOnlyWithTheRight)
{
    const MainNavigation::ItemRow *row = MainNavigation::FindItem(QStringLiteral("KASSEN_ABSCHLUESSE"));
    ASSERT_NE(row, nullptr);
    platform::ui::NavBarItem *item =
        main->mainNavBar()->Groups(QString::fromLatin1(row->group))->Items(QStringLiteral("KASSEN_ABSCHLUESSE"));
    ASSERT_TRUE(item->visible());
    // Withdrawn while the main window and its item already exist, so the refusal has to come from
    // a check made at the click.
    gRechte[Rechte::KassenAbschluesse] = false;
    // Refusal opens a modal dialog. Its closing click must be arranged first, since the item click
    // blocks until the dialog has gone.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    EXPECT_EQ(frmKassenAbschluesse::Loaded(*main), nullptr);

    gRechte[Rechte::KassenAbschluesse] = true;
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    frmKassenAbschluesse *first = frmKassenAbschluesse::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Kassenabschlüsse"));
    const QDate today = QDate::currentDate();
    // The period offered on opening runs from the first of the current month up to today, not to
    // the end of the month.
    EXPECT_EQ(first->sevAbschluss()->caption(),
              QStringLiteral("Kassenabschlüsse - Zeitraum %1 bis %2")
                  .arg(QDate(today.year(), today.month(), 1).toString(QStringLiteral("dd.MM.yyyy")),
                       today.toString(QStringLiteral("dd.MM.yyyy"))));
    // Opening again through the dispatcher must return to the window already there, hence the
    // comparison of pointers.
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("KASSEN_ABSCHLUESSE"), *main));
    EXPECT_EQ(frmKassenAbschluesse::Loaded(*main), first);
}

// The period in whole days: the first and the last day with any time of day, never an open
// till period; a start after the end lists nothing and says nothing.
TEST_F(AbschluesseTest, ThePeriodTakesWholeDaysOfFinishedClosings)
{
    // The closings sit right at the edges: midnight of 1 March and 23:59:30 on 31 March belong to
    // the period, 23:59 on 29 February and midnight of 1 April do not. Comparing with 31 March at
    // 0:00 as the end would lose the evening closing.
    const qint32 ersterTag = abschluss(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    const qint32 letzterTagAbends = abschluss(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30)));
    abschluss(QDateTime(QDate(2024, 3, 15), QTime(12, 0)), false);   // open
    abschluss(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
    abschluss(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(ids(), (QList<qint32>{ersterTag, letzterTagAbends}));
    EXPECT_EQ(window->sevAbschluss()->caption(), QStringLiteral("Kassenabschlüsse - Zeitraum 01.03.2024 bis 31.03.2024"));
    // The row is looked up by ID because the order of the two closings in the grid is not what is
    // tested here.
    const int row = window->sevAbschluss()->FindRow(QStringLiteral("AbschlussID"), QString::number(letzterTagAbends));
    EXPECT_EQ(window->sevAbschluss()->CellText(row, QStringLiteral("EndDatum")), QStringLiteral("31.03.2024"));
    EXPECT_EQ(window->sevAbschluss()->CellText(row, QStringLiteral("EndZeit")), QStringLiteral("23:59:30"));
    // Looks for the amount inside the text, so whatever the column format puts around it does not
    // matter.
    EXPECT_TRUE(window->sevAbschluss()->CellText(row, QStringLiteral("Differenz")).contains(QStringLiteral("-1,50")));

    window->szDatumVon = QStringLiteral("31.03.2024");
    window->szDatumBis = QStringLiteral("01.03.2024");
    click("ViewRefresh");
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(window->sevAbschluss()->allowEdit());
}

TEST_F(AbschluesseTest, TheOutputToolsFollowRowsAndTheAustrianMode)
{
    abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
    const struct
    {
        bool rows;
        bool rksv;
        bool output;
        // The reprint needs both a listed closing and the Austrian mode, while the other output
        // tools ask just for rows.
        bool reprint;
    } cases[] = {{false, false, false, false}, {false, true, false, false}, {true, false, true, false}, {true, true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << c.rksv);
        // Switched while the window is open, so the tool states have to be worked out anew by each
        // LoadAbschluesse and not once at opening.
        gRKSVActive = c.rksv;
        // The single closing lies on 10 March, so 10 May gives an empty list without touching the
        // table.
        const QDate day = c.rows ? QDate(2024, 3, 10) : QDate(2024, 5, 10);
        if (!window)
            openWindow(day, day);
        window->szDatumVon = window->szDatumBis = day.toString(QStringLiteral("dd.MM.yyyy"));
        window->LoadAbschluesse();
        for (const char *tool : {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview"})
            EXPECT_EQ(enabled(tool), c.output) << tool;
        EXPECT_EQ(enabled("FilePrintBeleg"), c.reprint);
    }
}

TEST_F(AbschluesseTest, SortAndWidthStayAcrossAReopening)
{
    // By date the amounts run 10, 30, 20 and backwards 20, 30, 10. Neither equals the 30, 20, 10
    // expected below, so the order can only come from the remembered sort on the amount.
    abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 0)), true, 10);
    abschluss(QDateTime(QDate(2024, 3, 11), QTime(18, 0)), true, 30);
    abschluss(QDateTime(QDate(2024, 3, 12), QTime(18, 0)), true, 20);
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    platform::ui::DataGrid *grid = window->sevAbschluss();
    grid->Sort(QStringLiteral("BARBrutto"), platform::ui::Grid::SortDescending);
    // Emits the signal a user's dragging would cause; the window is expected to take the new width
    // from it.
    emit grid->ColumnResize(grid->IndexOf(QStringLiteral("Maschine")), 2345);
    frmMDIMain::UnloadForm(window);
    QApplication::processEvents();
    // The old window has to be gone before the next one opens, so that the sort and width read
    // below come from what was stored and not from a living window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QStringList bar;
    for (int row = 1; row <= window->sevAbschluss()->rowCount(); ++row)
        bar << window->sevAbschluss()->CellValue(row, QStringLiteral("BARBrutto")).toString();
    EXPECT_EQ(bar, (QStringList{"30", "20", "10"}));
    EXPECT_EQ(window->sevAbschluss()->Column(QStringLiteral("Maschine"))->width(), 2345);
}

TEST_F(AbschluesseTest, TheExportWritesEveryCatalogueColumn)
{
    abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QTemporaryDir work;
    const QString path = work.path() + QStringLiteral("/abschluesse.csv");
    // Answers the save dialog in advance with the target path, so the click below writes without
    // waiting for a user.
    dialogs.expectSaveFile(path, 4);
    click("FileSaveAs");
    QProcess python;
    // The file is read by an independent CSV reader as cp1252 with semicolons. It prints the
    // number of rows, the columns of the header, the first heading and the third cell of the data
    // row, which is the station. A python3 must be found on the path.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), delimiter=';'))\n"
                                 "print(len(rows), len(rows[0]), rows[0][0], rows[1][2])\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    // Header and one row, the 27 catalogue columns, hidden ones too.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("2 27 Abschluss-Nr KASSE1"))
        << python.readAllStandardError().toStdString();
}

// The reprint asks the output and prints the stored closing as a copy (to the receipt printer
// here, which this station has not set up); a closing that cannot be read says so.
TEST_F(AbschluesseTest, TheReprintPrintsTheStoredClosingAsACopy)
{
    // The reprint tool is enabled only in this mode, so it has to be on before the window loads.
    gRKSVActive = true;
    const std::shared_ptr<VyxOposDllExt::CApplication> oposVorher = gOpos;
    // A fresh device object with no receipt printer chosen, which makes answer 1 end in the
    // message expected below. The former object is kept and put back at the end because gOpos is
    // shared.
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    const qint32 id = abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // With 0 the question is asked, but nothing is printed and no message appears.
    window->answer = 0;
    click("FilePrintBeleg");
    EXPECT_EQ(dialogs.pending(), 0u);
    window->answer = 1;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("da kein Drucker ausgewählt wurde"),
                          platform::ui::vbOK);
    click("FilePrintBeleg");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(window->asked, 2);
    // The reprint leaves the stored closing in the global record, from which it can be seen that
    // the right row was read.
    EXPECT_EQ(gKassenAbschluss.AbschlussID, id);

    // The table is emptied without a refresh, so the grid still offers the closing and the tool
    // stays usable while the record behind it is gone.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKassenAbschluss;"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Der gewünschte Kassenabschluss konnte nicht gedruckt werden."), platform::ui::vbOK);
    click("FilePrintBeleg");
    EXPECT_EQ(dialogs.pending(), 0u);
    // Still 2: the closing is read before the output is asked for, so a failed read ends without
    // the question.
    EXPECT_EQ(window->asked, 2);
    gOpos = oposVorher;
    // Clears the shared record so that the next test does not find this closing in it.
    gKassenAbschluss = KassenAbschlussRecord();
}

// Answered with the form, the reprint prints the selected closing's stored figures through the
// shipped closing template, titled as a copy.
TEST_F(AbschluesseTest, TheReprintOnTheFormPrintsTheSelectedStoredClosing)
{
    gRKSVActive = true;
    // The form needs the shipped templates in the company's folder; the assertion below stops
    // early if the one for the closing has not arrived.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Kassenabschluss.lst")));
    const std::shared_ptr<VyxOposDllExt::CApplication> oposVorher = gOpos;
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    // Three closings with different amounts and days, of which the middle one is selected: a
    // reprint that took the first or the last row would show 111,11 or 333,33.
    abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 0)), true, 111.11);
    const qint32 zweiter = abschluss(QDateTime(QDate(2024, 3, 11), QTime(18, 0)), true, 238);
    abschluss(QDateTime(QDate(2024, 3, 12), QTime(18, 0)), true, 333.33);
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    window->sevAbschluss()->setRow(window->sevAbschluss()->FindRow(QStringLiteral("AbschlussID"), QString::number(zweiter)));
    // Catches the print job as a PDF file in this folder; it has to exist before the click that
    // prints.
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    window->answer = 2;
    click("FilePrintBeleg");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(window->asked, 1);
    EXPECT_EQ(gKassenAbschluss.AbschlussID, zweiter);
    ASSERT_EQ(sink.jobs().size(), 1);
    // The pages are joined and brought to compatibility form, so that ligatures and no-break
    // spaces in the PDF text become the plain characters searched for.
    const QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    for (const char *part : {"Z-BON - Kopie", "238,00", "148,50", "-1,50", "11.03.2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The figures of the closings not selected must be absent, which the check for the right ones
    // alone would not show.
    for (const char *other : {"111,11", "333,33", "10.03.2024", "12.03.2024"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << other << "\n" << text.toStdString();
    gOpos = oposVorher;
    gKassenAbschluss = KassenAbschlussRecord();
}

// The catalogue: the company block bare, the title, and the twenty-four fields of the selected
// closing in order with their types; a Null counts as an empty text or 0.
TEST_F(AbschluesseTest, TheCatalogueDeclaresTheSelectedClosing)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Telefon='0561 1', Telefax=NULL;"));
    // Left unselected; its time 18:05:09 would stand out if the wrong row were declared.
    abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 5, 9)));
    const qint32 zweiter = abschluss(QDateTime(QDate(2024, 3, 11), QTime(18, 0)), true, 238);
    // One text, one number and one time are set to Null in the selected closing, to show what each
    // becomes in the declarations.
    gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET PersonalName=NULL, Kunden=NULL, EndZeit=NULL "
                                        "WHERE AbschlussID=?;"),
                         {zweiter});
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    // The raw pointer is taken before ownership moves to the main window and stays valid as long
    // as that keeps the engine.
    vyxtest::RecordingEngine *engine = recording.get();
    main->replaceMainLabel(std::move(recording));
    window->sevAbschluss()->setRow(window->sevAbschluss()->FindRow(QStringLiteral("AbschlussID"), QString::number(zweiter)));
    ASSERT_TRUE(window->DefineFieldList());
    const QStringList decl = engine->declarations();
    const QStringList variables = decl.filter(QStringLiteral("declareVariable("));
    // Counts the variables as a whole, so a company field added or dropped has to be changed here
    // too; the title must come last.
    ASSERT_EQ(variables.size(), 17);
    EXPECT_TRUE(variables.contains(QStringLiteral("declareVariable(Firmendaten.Telefon, 0561 1, 0x10000000)")));
    EXPECT_TRUE(variables.contains(QStringLiteral("declareVariable(Firmendaten.Telefax, , 0x10000000)")));
    EXPECT_EQ(variables.last(), QStringLiteral("declareVariable(Titel, Kassenabschlüsse - Zeitraum 01.03.2024 bis "
                                               "31.03.2024, 0x10000000)"));
    QStringList fields;
    // Turns each call into "name=value type". The first 13 characters are "declareField(", and the
    // last 11 hold the type code with its bracket. The value is everything between the first and
    // the last comma, so "declareField(Abschluss.Gezaehlt, 148,5, 0x08000000)" becomes
    // "Abschluss.Gezaehlt=148,5 0x08000000" with its decimal comma intact.
    for (const QString &f : decl.filter(QStringLiteral("declareField(")))
        fields << f.section(u',', 0, 0).mid(13) + u'=' + f.section(u',', 1, -2).mid(1) + u' ' + f.right(11).left(10);
    const QString num = QStringLiteral("0x08000000");
    const QString txt = QStringLiteral("0x10000000");
    // Order counts as well as content. The Null end time leaves "11.03.2024 - " with nothing
    // behind it, the Null name an empty text and the Null customer count 0. The closing number is
    // declared as a text although it is stored as a number.
    EXPECT_EQ(fields, (QStringList{
                          QStringLiteral("Abschluss.AbschlussNr=%1 %2").arg(zweiter).arg(txt),
                          QStringLiteral("Abschluss.Station=KASSE1 ") + txt,
                          QStringLiteral("Abschluss.Startzeit=11.03.2024 - 08:00:00 ") + txt,
                          QStringLiteral("Abschluss.Endzeit=11.03.2024 -  ") + txt,
                          QStringLiteral("Abschluss.Mitarbeiter= ") + txt,
                          QStringLiteral("Abschluss.Wechselgeld=50 ") + num,
                          QStringLiteral("Abschluss.KarteAnzahl=0 ") + num,
                          QStringLiteral("Abschluss.KarteBrutto=0 ") + num,
                          QStringLiteral("Abschluss.KarteNetto=0 ") + num,
                          QStringLiteral("Abschluss.BARAnzahl=0 ") + num,
                          QStringLiteral("Abschluss.BARBrutto=238 ") + num,
                          QStringLiteral("Abschluss.BARNetto=200 ") + num,
                          QStringLiteral("Abschluss.EntnahmenAnzahl=0 ") + num,
                          QStringLiteral("Abschluss.Entnahmen=0 ") + num,
                          QStringLiteral("Abschluss.EinlagenAnzahl=0 ") + num,
                          QStringLiteral("Abschluss.Einlagen=0 ") + num,
                          QStringLiteral("Abschluss.StornosAnzahl=0 ") + num,
                          QStringLiteral("Abschluss.Stornos=0 ") + num,
                          QStringLiteral("Abschluss.SollBestand=150 ") + num,
                          QStringLiteral("Abschluss.Gezaehlt=148,5 ") + num,
                          QStringLiteral("Abschluss.Differenz=-1,5 ") + num,
                          QStringLiteral("Abschluss.KassenOeffnungen=0 ") + num,
                          QStringLiteral("Abschluss.KundenAnzahl=0 ") + num,
                          QStringLiteral("Abschluss.Kunden=0 ") + num,
                      }));

    // An empty list has no closing to declare: neither designer nor printout starts.
    window->szDatumVon = window->szDatumBis = QStringLiteral("01.01.2020");
    window->LoadAbschluesse();
    // Drops the calls recorded so far, so the last check sees just what the empty list causes.
    engine->calls.clear();
    EXPECT_FALSE(window->DefineFieldList());
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Das System konnte die für den Druck nötigen Variablen nicht erstellen."),
                          platform::ui::vbOK);
    // Called directly and not through a tool, because the output tools are disabled while the list
    // is empty. It must stop at the message before a job is started.
    window->PrintResult(1);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
}

// The shipped template prints every listed closing, whichever row is selected, with the title.
TEST_F(AbschluesseTest, TheShippedListPrintsEveryClosing)
{
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("Kassenabschlussliste.lst")));
    gPDFPath = gFirmenPath + QStringLiteral("PDF/");
    // The folder for PDF files is set and created by the test itself, before anything is printed.
    QDir().mkpath(gPDFPath);
    abschluss(QDateTime(QDate(2024, 3, 10), QTime(18, 0)), true, 111.11);
    const qint32 zweiter = abschluss(QDateTime(QDate(2024, 3, 11), QTime(18, 0)), true, 222.22);
    abschluss(QDateTime(QDate(2024, 3, 12), QTime(18, 0)), true, 333.33);
    // A row with a Null name in the middle of the list must still be printed with its amount.
    gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET PersonalName=NULL WHERE AbschlussID=?;"), {zweiter});
    openWindow(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Starts from the last row, so a printout that began at the selected row would lose the first
    // two closings.
    window->sevAbschluss()->setRow(3);
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    vyxtest::ScriptedEngineDialogs windows;
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    click("FilePrint");
    ASSERT_EQ(sink.jobs().size(), 1);
    const QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    // Besides the three amounts the list must carry their total, 111,11 + 222,22 + 333,33 =
    // 666,66, and the number of closings.
    for (const char *part : {"Kassenabschlüsse - Zeitraum 01.03.2024 bis 31.03.2024", "111,11", "222,22", "333,33",
                             "666,66", "10.03.2024 - 08:00:00", "3 Abschlüsse"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Printing does not return to row 3: the selection stands on the first row afterwards.
    EXPECT_EQ(window->sevAbschluss()->row(), 1);
}

} // namespace
