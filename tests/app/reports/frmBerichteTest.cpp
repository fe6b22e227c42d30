// The report window on a company made by the start-up: the navigation's gate, the catalogue
// tree, runs with their criteria answered by script, failed and refused runs, the editor's
// checks and the delete with the report's template files.
#include "BerichteWindowFixture.h"
#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmBerichtDetail.h"
#include "shell/MainNavigation.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <NavBar.h>
#include <Recordset.h>
#include <TreeView.h>
#include <Windows.h>
#include <WholeWidgets.h>
#include <WizardPane.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace berichtetest {
namespace {

using FrmBerichteTest = BerichteWindowTest;

// The three states the run's status line is compared with. Done also stands after a run without
// rows. Failed covers both a database error and a statement the report refuses to run, so tests
// tell those two apart by the message text. Idle is what a run cancelled at one of its prompts
// leaves behind.
const QString Idle = QStringLiteral("Abfragestatus...");
const QString Done = QStringLiteral("Diese Abfrage wurde erfolgreich ausgeführt...");
const QString Failed = QStringLiteral("Es ist ein Fehler in der Abfrage aufgetreten...");

// Adds one customer. The birthday is given as yyyy-MM-dd and bound as a date value, not as text,
// just as the direct query of the period test binds its limits. The discount follows the number: 1
// and 3 get 2.5, 2 and 4 get NULL.
void kunde(qint32 nr, const char *name, const char *ort, const char *geburtstag)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort, Geburtstag, Rabatt) VALUES (?, ?, ?, ?, ?);"),
                         {nr, QString::fromUtf8(name), QString::fromUtf8(ort),
                          ado::Variant(QDate::fromString(QString::fromLatin1(geburtstag), QStringLiteral("yyyy-MM-dd"))),
                          nr % 2 ? ado::Variant(2.5) : ado::Variant::null()});
}

// The gate sits in the click handler, not in the item's visibility: the same visible item is
// clicked without the right, with it, and once more while the window is open.
TEST_F(FrmBerichteTest, TheNavigationOpensOneWindowOnlyWithTheRight)
{
    // A fatal check, because the lookup below dereferences the row for its group.
    const MainNavigation::ItemRow *row = MainNavigation::FindItem(QStringLiteral("BERICHTE"));
    ASSERT_NE(row, nullptr);
    platform::ui::NavBarItem *item =
        main->mainNavBar()->Groups(QString::fromLatin1(row->group))->Items(QStringLiteral("BERICHTE"));
    ASSERT_TRUE(item->visible());

    // Without the right the one-time grant is offered; cancelled, nothing opens.
    gRechte[Rechte::Berichte] = false;
    // The answer has to be registered before the click: the dialog opens inside the click handler,
    // which does not return until the dialog is closed.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    EXPECT_EQ(frmBerichte::Loaded(*main), nullptr);

    gRechte[Rechte::Berichte] = true;
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    frmBerichte *first = frmBerichte::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Berichte"));
    // The second click must reuse the open window. Loaded() hands back one pointer and could not
    // show a duplicate, so the loaded forms are counted by type.
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    int windows = 0;
    for (QWidget *form : main->LoadedForms())
        windows += qobject_cast<frmBerichte *>(form) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

// Starts with an empty catalogue to pin the state without a selection, then writes reports
// straight to the table and lets the refresh pick them up.
TEST_F(FrmBerichteTest, TheTreeListsTheReportsByNameAndSelectsTheFirst)
{
    openWindow();
    EXPECT_TRUE(treeTexts().isEmpty());
    EXPECT_TRUE(window->wizPane()->HeaderTitle().isEmpty());
    EXPECT_TRUE(window->sevResult()->caption().isEmpty());
    // Looks the tool up afresh at each call, so the same lambda serves before and after the
    // refresh.
    auto enabled = [this](const char *tool) { return window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled(); };
    // These tools need a selected report or a result, so an empty catalogue leaves them disabled.
    // The list after it works without either.
    for (const char *tool : {"FileOpen", "FileDelete", "FileRun", "FileExport", "FileSaveAs", "FilePageSetup", "FilePrint",
                             "FileEMail", "FilePreview"})
        EXPECT_FALSE(enabled(tool)) << tool;
    for (const char *tool : {"FileNew", "FileImport", "FileRefresh", "FileExit"})
        EXPECT_TRUE(enabled(tool)) << tool;

    // Inserted against the alphabet: if the tree followed the order of insertion, Umsatz would
    // come first and be selected.
    bericht(QStringLiteral("Umsatz"), QStringLiteral("SELECT 1 AS x"));
    bericht(QStringLiteral("Artikel"), QStringLiteral("SELECT 2 AS x"), QStringLiteral("Alle Artikel"));
    click("FileRefresh");
    EXPECT_EQ(treeTexts(), (QStringList{QStringLiteral("Artikel"), QStringLiteral("Umsatz")}));
    EXPECT_EQ(window->tvwBericht()->selectedItem()->text(), QStringLiteral("Artikel"));
    // The pane's title carries the name with three dots added, while the grid's caption below is
    // the bare name.
    EXPECT_EQ(window->wizPane()->HeaderTitle(), QStringLiteral("Artikel..."));
    EXPECT_EQ(window->wizPane()->HeaderDescription(), QStringLiteral("Alle Artikel"));
    EXPECT_EQ(window->sevResult()->caption(), QStringLiteral("Artikel"));
    for (const char *tool : {"FileOpen", "FileDelete", "FileRun", "FileExport"})
        EXPECT_TRUE(enabled(tool)) << tool;
    // Selecting a report enables running it but not printing, which needs the rows of a run.
    EXPECT_FALSE(enabled("FilePrint"));
}

// The report's title and description and the run's status stand on the title background the
// scheme's text colour is chosen for, in every scheme.
TEST_F(FrmBerichteTest, TheTitlesAreReadableInEveryScheme)
{
    // The main window must really be on screen: isVisible(), used below to collect the labels, is
    // false for children of a window that is not shown.
    main->resize(1024, 768);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    bericht(QStringLiteral("Umsatz"), QStringLiteral("SELECT 1 AS x"), QStringLiteral("Der Umsatz des Tages"));
    openWindow();
    ASSERT_EQ(window->wizPane()->HeaderTitle(), QStringLiteral("Umsatz..."));
    QList<QWidget *> labels;
    // Collects the labels that show text in both panes. Before a run the result pane adds just its
    // status title, which makes three with the report's title and description.
    for (const VyxWizardControls::WizardPane *pane : {window->wizPane(), window->wizResult()}) {
        for (QLabel *label : pane->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().isEmpty())
                labels << label;
        }
    }
    // Without this count an empty list would let the readability check pass without looking at
    // anything.
    ASSERT_EQ(labels.size(), 3) << "title and description of the report, the status title";
    // Goes through schemes 0 to 5. Setting the colour alone is not enough, InitGUI applies it to
    // the open window. The label pointers were collected before the loop, so InitGUI has to
    // restyle the existing labels and not replace them.
    for (int scheme = 0; scheme <= 5; ++scheme) {
        SCOPED_TRACE(scheme);
        gColor->setColor(scheme);
        window->InitGUI();
        vyxtest::ExpectReadable(labels);
    }
}

// A report made in the editor with a period and a place prompt: its rows are the direct
// query's, the caption the period's title; a cancelled second prompt runs nothing.
TEST_F(FrmBerichteTest, AReportFromTheEditorRunsWithItsCriteria)
{
    // Customers 1 and 2 lie on the first and last day of March and prove that both limits are
    // included. Customer 3 is one day late, customer 4 is inside the period but in another place.
    // Two rows must remain.
    kunde(1, "Anna", "Bremen", "2024-03-01");
    kunde(2, "Bert", "Bremen", "2024-03-31");
    kunde(3, "Cora", "Bremen", "2024-04-01");
    kunde(4, "Dirk", "Hamburg", "2024-03-10");
    openWindow();
    // #DLG_Between# stands for both limits of the period, so the AND after it already joins the
    // place condition. #INP_Ort# sits inside the quotes and is replaced by the bare text.
    const QString sql = QStringLiteral("SELECT KundenNr, Name FROM tbKunden WHERE Geburtstag BETWEEN #DLG_Between# "
                                       "AND Ort = '#INP_Ort#' ORDER BY KundenNr");
    edit("FileNew", QStringLiteral("GEBURTSTAGE"), QStringLiteral("Kunden je Ort"), sql);
    ASSERT_EQ(treeTexts(), QStringList{QStringLiteral("GEBURTSTAGE")});

    // Prepares the answers to both dialogs of one run and must be called before the click on
    // FileRun. The flag is captured by value because the handlers run after this lambda has
    // returned.
    auto period = [](bool secondAnswered) {
        vyxtest::whenModalOpens([secondAnswered](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QStringLiteral("01.03.2024"));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))->setText(QStringLiteral("31.03.2024"));
            // The prompt for the place opens as a consequence of confirming the period, so its
            // handler is registered before cmdOK is clicked there.
            vyxtest::whenModalOpens([secondAnswered](QWidget *prompt) {
                if (!secondAnswered) {
                    vyxtest::click(prompt, QStringLiteral("cmdCancel"));
                    return;
                }
                vyxtest::control<platform::ui::CaptionEdit>(prompt, QStringLiteral("sevEingabe"))->setText(QStringLiteral("Bremen"));
                vyxtest::click(prompt, QStringLiteral("cmdOK"));
            });
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    };
    period(true);
    click("FileRun");
    platform::ui::DataGrid *grid = window->sevResult();
    // Fatal, so that the comparison below does not walk through the wrong number of rows.
    ASSERT_EQ(grid->rowCount(), 2);
    // The expected rows come from the database itself, with the criteria written out and the
    // limits bound as dates.
    const auto direct = gConnection->Execute(QStringLiteral("SELECT KundenNr, Name FROM tbKunden WHERE Ort = 'Bremen' AND "
                                                            "Geburtstag >= ? AND Geburtstag <= ? ORDER BY KundenNr"),
                                             {ado::Variant(QDate(2024, 3, 1)), ado::Variant(QDate(2024, 3, 31))});
    // Grid rows count from 1. The recordset moves along in the loop's step, so Eof afterwards
    // proves that the direct query has no row the grid lacks.
    for (int row = 1; row <= grid->rowCount(); ++row, direct->MoveNext()) {
        EXPECT_EQ(grid->CellText(row, QStringLiteral("KundenNr")), direct->Fields(0).Value().toString());
        EXPECT_EQ(grid->CellText(row, QStringLiteral("Name")), direct->Fields(1).Value().toString());
    }
    EXPECT_TRUE(direct->Eof());
    EXPECT_EQ(status(), Done);
    EXPECT_EQ(message(), QStringLiteral("Es wurden insgesamt 2 Datensätze gefunden."));
    // The period's title is appended to the report's name. The answer to the place prompt does not
    // appear in it.
    EXPECT_EQ(grid->caption(), QStringLiteral("GEBURTSTAGE - 01.03.2024 bis 31.03.2024"));
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FilePrint"))->enabled());
    EXPECT_FALSE(grid->allowEdit());
    EXPECT_FALSE(grid->allowDelete());

    // The period is confirmed again but the place prompt is cancelled. The rows and columns of the
    // earlier run must go too, otherwise an old result would stand under a run that never took
    // place.
    period(false);
    click("FileRun");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->columnCount(), 0);
    EXPECT_EQ(status(), Idle);
    EXPECT_TRUE(message().isEmpty());
}

// One statement fails in the database, three are refused because they would change it. The reports
// are written straight to the table, since the editor would not accept a text that begins with
// DELETE.
TEST_F(FrmBerichteTest, AFailedOrRefusedRunSaysWhyAndChangesNothing)
{
    // The third and fourth statements begin with SELECT, so a look at the first word would not
    // stop them: one hides a DELETE behind a semicolon, the other creates a table through INTO.
    const struct
    {
        const char *sql;
        const char *reason;   // part of the database's text
    } cases[] = {
        {"SELECT Gibtsnicht FROM tbArtikel", "Gibtsnicht"},
        {"DELETE FROM tbArtikel", "Ein Bericht darf die Datenbank nicht verändern."},
        {"SELECT 1 AS x; DELETE FROM tbArtikel", "Ein Bericht darf die Datenbank nicht verändern."},
        {"SELECT * INTO tbKopie FROM tbArtikel", "Ein Bericht darf die Datenbank nicht verändern."},
    };
    // Gives the table at least one row, so that a DELETE getting through would change the count
    // compared at the end.
    addArtikel(QStringLiteral("4001"), 1.0, 5.0);
    const int articles = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel"));
    // The report's name is made from the first ten characters of its SQL without blanks,
    // semicolons and asterisks: "SELECT * INTO ..." becomes SELECTI, "SELECT 1 AS x; ..." becomes
    // SELECT1A. The four names differ, and the select() below must build them in the same way.
    for (const auto &c : cases)
        bericht(QString::fromUtf8(c.sql).left(10).remove(u' ').remove(u';').remove(u'*'), QString::fromUtf8(c.sql));
    openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        select(QString::fromUtf8(c.sql).left(10).remove(u' ').remove(u';').remove(u'*'));
        click("FileRun");
        EXPECT_EQ(status(), Failed);
        // The message repeats the whole statement, then a blank line, then the reason. The reason
        // is tested by containment because the database puts its own words around the column's
        // name.
        EXPECT_TRUE(message().startsWith(QString::fromUtf8(c.sql) + QStringLiteral("\n\nFehlergrund: "))) << message().toStdString();
        EXPECT_TRUE(message().contains(QString::fromUtf8(c.reason))) << message().toStdString();
        EXPECT_EQ(window->sevResult()->rowCount(), 0);
        EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("FilePrint"))->enabled());
    }
    // Checked after all four runs: no article is gone, the copy table was not created, and the
    // file is still consistent, for which SQLite answers "ok".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), articles);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tbKopie'")), 0);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A run without rows counts as a success and reports 0 records, but leaves the preview disabled
// even with the automatic preview switched on.
TEST_F(FrmBerichteTest, AnEmptyResultSaysSoAndOpensNoPreview)
{
    gReportAutoPreview = true;
    // The condition is false for any row, so the result stays empty whatever articles the table
    // holds.
    bericht(QStringLiteral("LEER"), QStringLiteral("SELECT EAN FROM tbArtikel WHERE 1 = 0"));
    openWindow();
    click("FileRun");
    EXPECT_EQ(status(), Done);
    EXPECT_EQ(message(), QStringLiteral("Es wurden insgesamt 0 Datensätze gefunden."));
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("FilePreview"))->enabled());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The save's checks in their order, each with its message; nothing is stored by a refusal.
TEST_F(FrmBerichteTest, TheEditorChecksInOrderAndStoresTrimmedTexts)
{
    // Provides the taken name for the last refusal and is the one row that must still be there
    // after each of them.
    bericht(QStringLiteral("ARTIKEL"), QStringLiteral("SELECT EAN FROM tbArtikel"));
    openWindow();
    // The first entry breaks several rules at once and must get the name's message; the later ones
    // pass the tests before their own. A leading blank or line break before SELECT is refused, so
    // that test sees the text before it is trimmed. The taken name comes last, behind the SQL
    // tests.
    const struct
    {
        const char *name;
        const char *beschreibung;
        const char *sql;
        const char *message;
    } refusals[] = {
        {"   ", "   ", "   ", "Sie müssen ein Namen für diese Abfrage eingeben."},
        {"NEU", "  ", "SELECT 1", "Sie müssen eine Beschreibung für diese Abfrage eingeben."},
        {"NEU", "Text", "  ", "Sie müssen den benötigten SQL Code für diese Abfrage eingeben."},
        {"NEU", "Text", " SELECT 1", "Es sind nur Auswahlabfragen zulässig. Diese beginnen immer mit SELECT."},
        {"NEU", "Text", "\nSELECT 1", "Es sind nur Auswahlabfragen zulässig. Diese beginnen immer mit SELECT."},
        {"NEU", "Text", "SELEC", "Es sind nur Auswahlabfragen zulässig. Diese beginnen immer mit SELECT."},
        {"ARTIKEL", "Text", "SELECT 1", "Es existiert bereits ein Bericht mit diesen Namen."},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.message);
        // Registered before the dialog is driven. That pending() is 0 afterwards shows the message
        // really appeared.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(r.message), platform::ui::vbOK);
        edit("FileNew", QString::fromUtf8(r.name), QString::fromUtf8(r.beschreibung), QString::fromUtf8(r.sql));
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte")), 1);
    }

    // The counterpart to the refusals: outer blanks are cut from all three texts, and a lower-case
    // select is accepted and stored as typed.
    edit("FileNew", QStringLiteral("  NEU  "), QStringLiteral("  Umsatz je Tag  "), QStringLiteral("select 1 AS x  "));
    const auto row = gConnection->Execute(QStringLiteral("SELECT Beschreibung, SQLCode FROM tbBerichte WHERE Name = 'NEU'"));
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(row->Fields(0).Value().toString(), QStringLiteral("Umsatz je Tag"));
    EXPECT_EQ(row->Fields(1).Value().toString(), QStringLiteral("select 1 AS x"));
    // A new report reloads the tree and selects the first by name.
    EXPECT_EQ(treeTexts(), (QStringList{QStringLiteral("ARTIKEL"), QStringLiteral("NEU")}));
    // ARTIKEL sorts before NEU, so the selection is not on the report just created.
    EXPECT_EQ(window->tvwBericht()->selectedItem()->text(), QStringLiteral("ARTIKEL"));

    // Editing keeps the name (no name test) and the selection, and reads the row again.
    select(QStringLiteral("NEU"));
    // Passes no name and no SQL, just the new description. The row count at the end stays 2, so
    // the edit updated the row and did not add another.
    edit("FileOpen", std::nullopt, QStringLiteral("Neu beschrieben"), std::nullopt);
    EXPECT_EQ(value(QStringLiteral("SELECT Beschreibung FROM tbBerichte WHERE Name = 'NEU'")).toString(),
              QStringLiteral("Neu beschrieben"));
    EXPECT_EQ(window->tvwBericht()->selectedItem()->text(), QStringLiteral("NEU"));
    EXPECT_EQ(window->wizPane()->HeaderDescription(), QStringLiteral("Neu beschrieben"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte")), 2);
}

// A name test that cannot be made stops the save with its error report.
TEST_F(FrmBerichteTest, AFailingNameTestStopsTheSave)
{
    openWindow();
    // Dropped after the window has opened, so loading the tree still works and the name test is
    // the query that meets the missing table.
    gConnection->Execute(QStringLiteral("DROP TABLE tbBerichte;"));
    dialogs.expectMessage(QStringLiteral("frmBerichtDetail.BerichtExists"));
    bool stayedOpen = false;
    // All three fields hold acceptable texts, so the earlier checks pass and the save gets as far
    // as the name test. Visibility is read between OK and Cancel, because after Cancel the dialog
    // would be closed in either case.
    vyxtest::whenModalOpens([&stayedOpen](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevName"))->setText(QStringLiteral("NEU"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBeschreibung"))->setText(QStringLiteral("Text"));
        vyxtest::control<QPlainTextEdit>(dialog, QStringLiteral("sevSQLCode"))->setPlainText(QStringLiteral("SELECT 1 AS x"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        stayedOpen = dialog->isVisible();
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    click("FileNew");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(stayedOpen);
    // The shared result of the dialog must not report a save, since the caller would otherwise act
    // on it.
    EXPECT_FALSE(gBerichtDetail.bOK);
}

// Inserts a placeholder over a selection in the SQL text, then cancels. What the dialog showed is
// copied into locals, because it is closed by the time the expectations run.
TEST_F(FrmBerichteTest, TheEditorInsertsPlaceholdersAndCancelChangesNothing)
{
    bericht(QStringLiteral("ARTIKEL"), QStringLiteral("SELECT EAN FROM tbArtikel WHERE ErfDatum = XX"));
    openWindow();
    QString description;
    QString inserted;
    // Starts as true, so the expectation of false also fails if the handler never ran.
    bool nameEnabled = true;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        description = vyxtest::control<QLabel>(dialog, QStringLiteral("lblDescription"))->text();
        nameEnabled = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevName"))->isEnabled();
        auto *sql = vyxtest::control<QPlainTextEdit>(dialog, QStringLiteral("sevSQLCode"));
        // textCursor() returns a copy, so the selection takes effect only with setTextCursor().
        // Moving to at + 2 with KeepAnchor selects exactly the two characters XX, which the insert
        // then replaces.
        QTextCursor cursor = sql->textCursor();
        const int at = int(sql->toPlainText().indexOf(QStringLiteral("XX")));
        cursor.setPosition(at);
        cursor.setPosition(at + 2, QTextCursor::KeepAnchor);
        sql->setTextCursor(cursor);
        auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevPlaceHolder"));
        // Picks the row by the placeholder's text and not by a position, so the test does not
        // depend on the order of the list. The description was read earlier, with the dialog's
        // initial row.
        grid->setRow(grid->FindRow(QStringLiteral("PlaceHolder"), QStringLiteral("#DLG_Datum#")));
        vyxtest::click(dialog, QStringLiteral("cmdInsert"));
        inserted = sql->toPlainText();
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    click("FileOpen");
    EXPECT_EQ(description, QStringLiteral("Blendet ein Auswahldialog mit den verfügbaren Warengruppen ein."));
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(inserted, QStringLiteral("SELECT EAN FROM tbArtikel WHERE ErfDatum = #DLG_Datum#"));
    // The insert also leaves the placeholder on the clipboard.
    EXPECT_EQ(platform::ui::ClipboardText(), QStringLiteral("#DLG_Datum#"));
    // The changed text lived in the dialog alone; after Cancel the table still holds XX.
    EXPECT_EQ(value(QStringLiteral("SELECT SQLCode FROM tbBerichte")).toString(),
              QStringLiteral("SELECT EAN FROM tbArtikel WHERE ErfDatum = XX"));
}

// The delete removes the row and exactly the files "<Name>.<extension>" of the template folder,
// unless another report keeps the name or the name cannot be a file name.
TEST_F(FrmBerichteTest, TheDeleteTakesTheTemplatesOfItsNameOnly)
{
    // For UMSATZ, Umsatz.lst and UMSATZ.bak go: case does not matter and neither does the
    // extension. UMSATZ2.lst has another name and UMSATZ.x.lst a further dot, so both stay.
    // DOPPELT still has a second report that needs the file. The name "*" must not act as a
    // wildcard on A.lst and B.lst.
    const struct
    {
        const char *name;
        int rows;                 // reports of that name
        const char *files;        // in the template folder before, "|"-separated
        const char *left;         // after
        bool unusableName;
    } cases[] = {
        {"UMSATZ", 1, "Umsatz.lst|UMSATZ.bak|UMSATZ2.lst|UMSATZ.x.lst", "UMSATZ.x.lst|UMSATZ2.lst", false},
        {"LEER", 1, "", "", false},
        {"DOPPELT", 2, "DOPPELT.lst", "DOPPELT.lst", false},
        {"*", 1, "A.lst|B.lst", "A.lst|B.lst", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty table and a fresh template folder, so leftovers of the
        // case before cannot enter the counts or the file list.
        gConnection->Execute(QStringLiteral("DELETE FROM tbBerichte;"));
        QDir(gFormularPath + QStringLiteral("Berichte")).removeRecursively();
        QDir().mkpath(gFormularPath + QStringLiteral("Berichte"));
        const QString name = QString::fromUtf8(c.name);
        for (int i = 0; i < c.rows; ++i)
            bericht(name, QStringLiteral("SELECT 1 AS x"));
        for (const QString &file : QString::fromUtf8(c.files).split(u'|', Qt::SkipEmptyParts))
            vorlage(file);
        // The first case opens the window, the later ones reload it, because the rows were written
        // past it. The cast to void gives both branches of the conditional the same type.
        window ? window->LoadBerichte() : void(openWindow());
        select(name);
        dialogs.expectMessage(QStringLiteral("Bericht löschen..."), QStringLiteral("wirklich löschen"), platform::ui::vbYes);
        // An unusable name adds a second message after the question. It spares the files but does
        // not stop the delete, the row is still removed.
        if (c.unusableName)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Der Name dieses Berichts kann nicht als Dateiname verwendet werden."),
                                  platform::ui::vbOK);
        click("FileDelete");
        EXPECT_EQ(dialogs.pending(), 0u);
        // One row goes per delete, also with a shared name: DOPPELT falls from 2 to 1, the others
        // from 1 to 0.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBerichte")), c.rows - 1);
        // Compares the joined list, so the expected names must stand in the order vorlagen()
        // delivers: UMSATZ.x.lst before UMSATZ2.lst.
        EXPECT_EQ(vorlagen().join(u'|'), QString::fromUtf8(c.left));
    }
    // No keeps the report.
    bericht(QStringLiteral("BLEIBT"), QStringLiteral("SELECT 1 AS x"));
    window->LoadBerichte();
    select(QStringLiteral("BLEIBT"));
    dialogs.expectMessage(QStringLiteral("Bericht löschen..."), QStringLiteral("wirklich löschen"), platform::ui::vbNo);
    click("FileDelete");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBerichte WHERE Name = 'BLEIBT'")).toInt(), 1);
}

// The tree still shows a row that is gone from the table. Selecting it reads the report again,
// finds nothing and asks whether to reload; Yes brings the tree back in line.
TEST_F(FrmBerichteTest, AReportDeletedElsewhereOffersTheReload)
{
    bericht(QStringLiteral("ALPHA"), QStringLiteral("SELECT 1 AS x"));
    bericht(QStringLiteral("BETA"), QStringLiteral("SELECT 1 AS x"));
    openWindow();
    // Deleted past the window and after it has loaded, as another workstation would do it. ALPHA
    // is selected at that point, so choosing BETA is a real change of selection.
    gConnection->Execute(QStringLiteral("DELETE FROM tbBerichte WHERE Name = 'BETA';"));
    // Has to be registered before the selection, which raises the question itself.
    dialogs.expectMessage(QStringLiteral("Aktualisieren..."), QStringLiteral("durch einen anderen Benuzter gelöscht"),
                          platform::ui::vbYes);
    select(QStringLiteral("BETA"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(treeTexts(), QStringList{QStringLiteral("ALPHA")});
}

} // namespace
} // namespace berichtetest
