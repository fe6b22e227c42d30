/*
 * Drives a ListenFenster on top of a working ListenGrid, DataGrid and test database, and checks
 * what a user would notice: opened records, tool states, pictures, deletes and exports. The
 * fixture builds the tables and a standard Line; a test changes the rules it is about and passes
 * the Line to open(), which must run before liste or fenster is used. The Line's callbacks mostly
 * raise counters in the fixture, so a call shows up as a number. Dialogs are scripted before the
 * action that raises them, and the results are then read back from the tables, the grid or the
 * written file.
 */
#include "common/ListenFenster.h"

#include "FirmaFixture.h"
#include "FullDisk.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Panel.h>
#include <ProgressBar.h>
#include <Recordset.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using platform::ui::DataGrid;
namespace ui = platform::ui;

const QString Question = QStringLiteral("Möchten Sie die ausgewählten Posten wirklich löschen?");

// A small list made for these tests: tbTestListe (Nr, Name, Bild, Preis) with its catalogue
// tbFieldsTestListe, and two tables hanging on a row by its Nr, one of them only on a switch.
class ListenFensterTest : public firmatest::FirmaTest
{
protected:
    // The data tables go to gConnection and the catalogue to gSettingsConnection, so the base
    // fixture must have opened both first. gStartLabelEdit is a global and is put back here and in
    // TearDown so that one test's value does not leak into the next.
    void SetUp() override
    {
        FirmaTest::SetUp();
        gStartLabelEdit = false;
        gConnection->Execute(QStringLiteral(
            "CREATE TABLE tbTestListe (Nr INTEGER, Name VARCHAR(50), Bild VARCHAR(100), Preis CURRENCY);"));
        gConnection->Execute(QStringLiteral("CREATE TABLE tbTestDetail (Nr INTEGER, Text VARCHAR(50));"));
        gConnection->Execute(QStringLiteral("CREATE TABLE tbTestVerweis (Nr INTEGER, ZielNr INTEGER);"));
        gSettingsConnection->Execute(QStringLiteral(
            "CREATE TABLE tbFieldsTestListe (FieldName VARCHAR(50), Alias VARCHAR(50), Pos INTEGER, Visible BIT, "
            "LockEdit BIT, Button BIT, Align BYTE, Width INTEGER, Description VARCHAR(100), Sort BYTE NOT NULL "
            "DEFAULT 0, Intern BIT, Typ INTEGER);"));
        int pos = 0;
        // The four columns differ on purpose: Nr is locked, Name is freely editable, Bild is
        // hidden and Preis is internal. Pos becomes 1 to 4 in this order, which is also the order
        // the export test expects.
        for (const auto &[name, alias, visible, locked, intern] :
             {std::tuple{"Nr", "Nummer", true, true, false}, std::tuple{"Name", "Name", true, false, false},
              std::tuple{"Bild", "Bild", false, false, false}, std::tuple{"Preis", "Preis", true, false, true}}) {
            gSettingsConnection->Execute(
                QStringLiteral("INSERT INTO tbFieldsTestListe (FieldName, Alias, Pos, Visible, LockEdit, Button, "
                               "Align, Width, Description, Intern, Typ) VALUES (?, ?, ?, ?, ?, 0, 0, 1200, '', ?, 0);"),
                {QString::fromLatin1(name), QString::fromUtf8(alias), ++pos, visible, locked, intern});
        }
        // The counts in the delete tests rest on these numbers: 4 list rows, 2 detail rows for
        // each (8 in all) and 2 reference rows for each (8 in all).
        for (int nr = 1; nr <= 4; ++nr) {
            gConnection->Execute(QStringLiteral("INSERT INTO tbTestListe (Nr, Name, Bild, Preis) VALUES (?, ?, '', ?);"),
                                 {nr, QStringLiteral("Posten %1").arg(nr), nr * 1.5});
            for (int i = 0; i < 2; ++i)
                gConnection->Execute(QStringLiteral("INSERT INTO tbTestDetail (Nr, Text) VALUES (?, 'x');"), {nr});
            // Two references for each list row, one by either column. For Nr 1 they are (1, 11)
            // and (99, 1); 11 and 99 are no Nr in the list, so each row hangs on one list row
            // alone.
            gConnection->Execute(QStringLiteral("INSERT INTO tbTestVerweis (Nr, ZielNr) VALUES (?, ?);"), {nr, 10 + nr});
            gConnection->Execute(QStringLiteral("INSERT INTO tbTestVerweis (Nr, ZielNr) VALUES (?, ?);"), {99, nr});
        }
        // The trailing slash matters, since the tests append file names directly to this path.
        pictures = gFirmenPath + QStringLiteral("Bilder/");
        QDir().mkpath(pictures);
    }
    void TearDown() override
    {
        // fenster was built with a plain pointer to liste, so it goes first, and both go before
        // the base fixture takes down the database.
        fenster.reset();
        liste.reset();
        gStartLabelEdit = false;
        FirmaTest::TearDown();
    }

    // Builds the standard settings. The callbacks capture the fixture and read its members when
    // called, so a test can still change withVerweis or pictures after open().
    ListenFenster::Line line()
    {
        ListenFenster::Line l;
        l.formName = QStringLiteral("frmTest");
        l.gridName = QStringLiteral("sevTest");
        l.openRecord = [this] { ++opened; };
        l.toolBar = &toolBar;
        l.recordTools = {QStringLiteral("FileOpen"), QStringLiteral("EditDelete")};
        l.picture = &picture;
        l.pictureColumn = QStringLiteral("Bild");
        l.pictureFolder = [this] { return pictures; };
        l.noPictureText = QStringLiteral("Kein Bild vorhanden.");
        l.badPictureText = QStringLiteral("Bild kann nicht angezeigt werden.");
        l.detailGrid = &detail;
        // The third value says whether the view follows the record: Teile is loaded again when the
        // row changes, DruckContainer is loaded on request.
        l.detailViews = {{QStringLiteral("Teile"), [this] { ++detailLoads; }, true, QString()},
                         {QStringLiteral("DruckContainer"), [this] { ++queueLoads; }, false, QString()}};
        l.deleteQuestion = Question;
        l.plural = QStringLiteral("Posten");
        l.cascadeKey = QStringLiteral("Nr");
        // Each step names a table and the columns compared with the row's Nr. With two columns a
        // match in either is enough, so deleting Nr 1 removes both (1, 11) and (99, 1). The last
        // value is a condition; the detail step has none and runs regardless.
        l.cascade = {{QStringLiteral("tbTestDetail"), {QStringLiteral("Nr")}, {}},
                     {QStringLiteral("tbTestVerweis"), {QStringLiteral("Nr"), QStringLiteral("ZielNr")},
                      [this] { return withVerweis; }}};
        l.afterDelete = [this] { ++afterDeletes; };
        l.exportProcedure = QStringLiteral("SaveTest");
        return l;
    }

    // Takes the Line by value, so later changes to the caller's copy do not reach the window.
    // Before a second call in one test, fenster and then liste must be reset, because assigning
    // liste would destroy the grid helper the old window still points to.
    void open(ListenFenster::Line l)
    {
        for (const QString &tool : {QStringLiteral("FileOpen"), QStringLiteral("EditDelete")}) {
            // The tool bar belongs to the fixture and outlives a reopened window, so on a second
            // call the tools are already there.
            if (!toolBar.HasTool(tool))
                toolBar.AddTool(tool);
        }
        ListenGrid::Setup s;
        s.catalogue = QStringLiteral("tbFieldsTestListe");
        s.connection = gConnection;
        s.table = QStringLiteral("tbTestListe");
        s.columnsProcedure = QStringLiteral("frmTest.LoadSQLFieldList");
        s.listSettingsProcedure = QStringLiteral("frmTest.EditListe");
        liste = std::make_unique<ListenGrid>(&grid, s);
        fenster = std::make_unique<ListenFenster>(liste.get(), std::move(l));
        grid.setAllowDelete(true);
        grid.setMultiSelect(true);
        liste->LoadSQLFieldList();
        // Sorting by Nr makes row number and Nr equal while all four rows are present; the tests
        // rely on this when they select row 3 and expect Nr 3 to go.
        liste->Load(rs, QStringLiteral(" ORDER BY Nr"), {}, ado::adOpenStatic, ado::adLockOptimistic);
    }

    // Makes the selection exactly the given rows, counted from 1. The old selection is cleared
    // first because marking a row leaves the others as they were.
    void select(std::initializer_list<int> rows)
    {
        for (int r = 1; r <= grid.rowCount(); ++r)
            grid.setRowSelected(r, false);
        for (int r : rows)
            grid.setRowSelected(r, true);
    }

    // The condition is appended straight after the table name, so it has to start with a space, as
    // in " WHERE Nr=1".
    qint64 count(const QString &table, const QString &where = QString())
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table + where).toLongLong();
    }

    DataGrid grid;
    DataGrid detail;
    ui::CommandBar toolBar;
    ui::Panel picture;
    // Shared with the grid on each Load, which lets a test requery the same records the grid
    // shows.
    std::shared_ptr<ado::Recordset> rs = std::make_shared<ado::Recordset>();
    std::unique_ptr<ListenGrid> liste;
    std::unique_ptr<ListenFenster> fenster;
    QString pictures;
    int opened = 0;
    int detailLoads = 0;
    int queueLoads = 0;
    int afterDeletes = 0;
    bool withVerweis = true;
};

// Both signals pass their last argument by reference, and the window answers through it: a key set
// to 0 is used up, a cancel set to true refuses the edit.
TEST_F(ListenFensterTest, EnterAndLockedColumnsOpenTheRecordOnlyWithoutLabelEdit)
{
    open(line());
    struct Case
    {
        bool startLabelEdit;
        bool rows;
        int openedByEnter;
        int keyAfter;
        int openedByLockedEdit;
        bool lockedCancelled;
    } cases[] = {
        {false, true, 1, 0, 1, true},
        {false, false, 0, 0, 1, true},
        {true, true, 0, 13, 0, false},
    };
    for (const Case &c : cases) {
        gStartLabelEdit = c.startLabelEdit;
        if (!c.rows)
            liste->Load(rs, QStringLiteral(" WHERE Nr=0"), {}, ado::adOpenStatic, ado::adLockOptimistic);
        opened = 0;
        int key = 13;
        emit grid.KeyPress(key);
        EXPECT_EQ(opened, c.openedByEnter) << c.startLabelEdit << c.rows;
        EXPECT_EQ(key, c.keyAfter);
        opened = 0;
        QString text;
        bool cancel = false;
        emit grid.BeforeEdit(1, grid.IndexOf(QStringLiteral("Nr")), text, cancel);
        EXPECT_EQ(opened, c.openedByLockedEdit);
        EXPECT_EQ(cancel, c.lockedCancelled);
        // An unlocked column is the window's: neither opened nor refused.
        opened = 0;
        cancel = false;
        emit grid.BeforeEdit(1, grid.IndexOf(QStringLiteral("Name")), text, cancel);
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(cancel);
        // Other keys are the grid's.
        key = 65;
        emit grid.KeyPress(key);
        EXPECT_EQ(key, 65);
        fenster->ApplyEditStartMode();
        // The start mode is not changed by the global alone; ApplyEditStartMode carries it over to
        // the grid, as 2 with label editing and 0 without.
        EXPECT_EQ(grid.editStartMode(), c.startLabelEdit ? 2 : 0);
    }
}

TEST_F(ListenFensterTest, ToolsFollowTheRowsAndTheDetailViewFollowsTheRecord)
{
    // Starts at -1, which no bool converts to, so a 1 or 0 below proves that the callback ran and
    // what it was given.
    int ownRule = -1;
    ListenFenster::Line l = line();
    l.updateTools = [&ownRule](bool hasRows) { ownRule = hasRows; };
    open(l);
    fenster->UpdateToolBar();
    EXPECT_TRUE(toolBar.Tools(QStringLiteral("FileOpen"))->enabled());
    EXPECT_TRUE(toolBar.Tools(QStringLiteral("EditDelete"))->enabled());
    EXPECT_EQ(ownRule, 1);
    liste->Load(rs, QStringLiteral(" WHERE Nr=0"), {}, ado::adOpenStatic, ado::adLockOptimistic);
    fenster->UpdateToolBar();
    EXPECT_FALSE(toolBar.Tools(QStringLiteral("FileOpen"))->enabled());
    EXPECT_FALSE(toolBar.Tools(QStringLiteral("EditDelete"))->enabled());
    EXPECT_EQ(ownRule, 0);

    liste->Load(rs, QStringLiteral(" ORDER BY Nr"), {}, ado::adOpenStatic, ado::adLockOptimistic);
    // The tag names the view the detail grid is showing, and a row change looks it up there to
    // decide whether to load again.
    detail.setTag(QStringLiteral("Teile"));
    detailLoads = 0;
    grid.setRow(2);
    EXPECT_EQ(detailLoads, 1);
    // The queue belongs to the station, not to the record.
    detail.setTag(QStringLiteral("DruckContainer"));
    grid.setRow(3);
    EXPECT_EQ(queueLoads, 0);
    // An explicit request loads the view whether or not it follows the record. The result tells if
    // the name is one of the Line's views, so Historie gives false.
    EXPECT_TRUE(fenster->LoadDetailView(QStringLiteral("DruckContainer")));
    EXPECT_EQ(queueLoads, 1);
    EXPECT_FALSE(fenster->LoadDetailView(QStringLiteral("Historie")));
}

TEST_F(ListenFensterTest, APictureShowsOnlyAsAReadableImageInsideTheFolder)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(pictures + QStringLiteral("rot.png")));
    // Named like an image but holding plain text, so a check of the extension alone would let it
    // through.
    QFile text(pictures + QStringLiteral("notiz.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    // A good image one level above the picture folder. The last two cases reach it by a relative
    // and by an absolute path, so its place is the sole reason to refuse it.
    ASSERT_TRUE(image.save(gFirmenPath + QStringLiteral("aussen.png")));
    open(line());

    // The cases that show a picture come first, so the refused ones also prove that the earlier
    // picture is taken away. Blanks around the name are ignored, and an empty name gets its own
    // sentence, apart from a name that cannot be shown.
    struct Case
    {
        QString bild;
        bool shown;
        QString caption;
    } cases[] = {
        {QStringLiteral("rot.png"), true, QString()},
        {QStringLiteral("  rot.png "), true, QString()},
        {QString(), false, QStringLiteral("Kein Bild vorhanden.")},
        {QStringLiteral("fehlt.png"), false, QStringLiteral("Bild kann nicht angezeigt werden.")},
        {QStringLiteral("notiz.png"), false, QStringLiteral("Bild kann nicht angezeigt werden.")},
        {QStringLiteral("../aussen.png"), false, QStringLiteral("Bild kann nicht angezeigt werden.")},
        {gFirmenPath + QStringLiteral("aussen.png"), false, QStringLiteral("Bild kann nicht angezeigt werden.")},
    };
    for (const Case &c : cases) {
        // The value is changed past the recordset, so the records must be queried again and the
        // grid refreshed before the window can see the new name.
        gConnection->Execute(QStringLiteral("UPDATE tbTestListe SET Bild=? WHERE Nr=1;"), {c.bild});
        rs->Requery();
        grid.Refresh();
        grid.setRow(1);
        // Called directly because the grid may already stand on row 1, and setRow need not then
        // report a change.
        fenster->RowChange();
        EXPECT_EQ(picture.hasPicture(), c.shown) << c.bild.toStdString();
        EXPECT_EQ(picture.caption(), c.caption) << c.bild.toStdString();
    }
}

TEST_F(ListenFensterTest, NoDeletesNothingAndYesDeletesTheRowsWithTheirCascade)
{
    open(line());
    select({1, 3});
    {
        vyxtest::ScriptedDialogs dialogs;
        // Answering No must stop before any table is touched: 4 list rows and 8 detail rows
        // remain, and afterDelete is not called.
        dialogs.expectMessage(QStringLiteral("Löschen..."), Question, ui::vbNo);
        fenster->DeleteSelected();
    }
    EXPECT_EQ(count(QStringLiteral("tbTestListe")), 4);
    EXPECT_EQ(count(QStringLiteral("tbTestDetail")), 8);
    EXPECT_EQ(afterDeletes, 0);
    EXPECT_FALSE(fenster->ProgressBar()->isVisible());

    int maxShown = 0;
    // The bar is hidden again by the time DeleteSelected returns, so its maximum is caught while
    // the delete is running. It is 2, the number of selected rows.
    QObject::connect(&grid, &DataGrid::DeleteProgress, &grid, [&maxShown](int, int) {
        maxShown = std::max(maxShown, ListenFenster::ProgressBar()->max());
    });
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Löschen..."), Question, ui::vbYes);
        fenster->DeleteSelected();
    }
    EXPECT_EQ(maxShown, 2);
    EXPECT_FALSE(fenster->ProgressBar()->isVisible());
    EXPECT_EQ(count(QStringLiteral("tbTestListe")), 2);
    EXPECT_EQ(count(QStringLiteral("tbTestListe"), QStringLiteral(" WHERE Nr IN (1, 3)")), 0);
    EXPECT_EQ(count(QStringLiteral("tbTestDetail")), 4);
    // Rows pointing at a deleted row by either column go, the others stay.
    EXPECT_EQ(count(QStringLiteral("tbTestVerweis"), QStringLiteral(" WHERE Nr IN (1, 3) OR ZielNr IN (1, 3)")), 0);
    // Of the 8 references, (1, 11), (99, 1), (3, 13) and (99, 3) are gone; (2, 12), (99, 2), (4,
    // 14) and (99, 4) stay.
    EXPECT_EQ(count(QStringLiteral("tbTestVerweis")), 4);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(afterDeletes, 1);
    // Level 0 means that no transaction was left open; an open one would also swallow the
    // statements that follow.
    EXPECT_EQ(gConnection->transactionLevel(), 0);

    // A step switched off does not run.
    withVerweis = false;
    // Rows 1 and 3 are gone, so row 1 now holds Nr 2. Its two references must survive because
    // their step is off, while its detail rows still go.
    select({1});
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(Question, ui::vbYes);
        fenster->DeleteSelected();
    }
    EXPECT_EQ(count(QStringLiteral("tbTestVerweis"), QStringLiteral(" WHERE Nr=2 OR ZielNr=2")), 2);
    EXPECT_EQ(count(QStringLiteral("tbTestDetail"), QStringLiteral(" WHERE Nr=2")), 0);
}

// A delete that fails anywhere leaves every table as it was: in the cascade, or on a row of
// the grid's own loop after earlier rows were already deleted.
TEST_F(ListenFensterTest, AFailingRowLeavesEverythingAsItWas)
{
    struct Case
    {
        const char *name;
        bool failInCascade;
    } cases[] = {{"cascade", true}, {"grid row", false}};
    // The cascade case has to come first. The grid row case removes Nr 3 for good, and the cascade
    // case needs that row to reach its failing statement.
    for (const Case &c : cases) {
        ListenFenster::Line l = line();
        if (c.failInCascade) {
            // Runs with the key of each deleted row. Keys 1 and 2 succeed, and key 3 fails on a
            // table that does not exist, so there is already work to undo when the error comes.
            l.cascadeMore = [](ado::Connection &connection, const ado::Variant &key) {
                connection.Execute(QStringLiteral("DELETE FROM tbTestDetail WHERE Nr=?;"), {key});
                if (key.toInt() == 3)
                    connection.Execute(QStringLiteral("DELETE FROM tbFehlt WHERE Nr=?;"), {key});
            };
        }
        open(l);
        select({1, 2, 3});
        if (!c.failInCascade) {
            // Row 3 is deleted behind the grid's back: its delete is refused after 1 and 2 went.
            gConnection->Execute(QStringLiteral("DELETE FROM tbTestListe WHERE Nr=3;"));
        }
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(Question, ui::vbYes);
            // The expected text ends after "Fehlergrund: ", as the reason itself differs between
            // the two cases and is not pinned down here.
            dialogs.expectMessage(QStringLiteral("Fehler beim Löschen..."),
                                  QStringLiteral("Die ausgewählten Posten konnten nicht gelöscht werden.\r\n\r\n"
                                                 "Fehlergrund: "),
                                  ui::vbOK);
            fenster->DeleteSelected();
            // Stops the test if the error message never came, because the next line reads the
            // second request.
            ASSERT_EQ(dialogs.requests().size(), 2u) << c.name;
            // The mask keeps the icon bits of the style, so the buttons do not disturb the
            // comparison.
            EXPECT_EQ(dialogs.requests()[1].style & 0xF0, ui::vbCritical);
        }
        // In the second case Nr 3 was removed outside the window's delete, so undoing that delete
        // brings back 1 and 2 but not 3. Its detail and reference rows were never removed, hence 8
        // and 8 in both cases.
        const int left = c.failInCascade ? 4 : 3;
        EXPECT_EQ(count(QStringLiteral("tbTestListe")), left) << c.name;
        EXPECT_EQ(count(QStringLiteral("tbTestDetail")), 8) << c.name;
        EXPECT_EQ(count(QStringLiteral("tbTestVerweis")), 8) << c.name;
        // The grid must agree with the table again, although some of its rows had been deleted
        // before the failure.
        EXPECT_EQ(grid.rowCount(), left) << c.name;
        EXPECT_EQ(afterDeletes, 0) << c.name;
        EXPECT_EQ(gConnection->transactionLevel(), 0) << c.name;
        EXPECT_FALSE(fenster->ProgressBar()->isVisible());
        gConnection->Execute(QStringLiteral("UPDATE tbTestListe SET Name='Posten 3' WHERE Nr=3;"));
        fenster.reset();
        liste.reset();
    }
}

TEST_F(ListenFensterTest, AGuardMayNarrowTheSelectionAndDeleteAgain)
{
    ListenFenster::Line l = line();
    int guards = 0;
    // The first row is protected: dropped from a larger selection, which is deleted anew.
    l.deleteGuard = [this, &guards] {
        ++guards;
        if (!grid.RowSelected(1))
            return true;
        grid.setRowSelected(1, false);
        if (grid.selectedCount() > 0)
            fenster->DeleteSelected();
        return false;
    };
    open(l);
    select({1, 2});
    {
        vyxtest::ScriptedDialogs dialogs;
        // One question is scripted although DeleteSelected is entered twice: the outer delete ends
        // at its guard and never asks.
        dialogs.expectMessage(Question, ui::vbYes);
        fenster->DeleteSelected();
    }
    // One guard call for {1, 2} and one for {2}. afterDelete runs once, for the inner delete
    // alone.
    EXPECT_EQ(guards, 2);
    EXPECT_EQ(count(QStringLiteral("tbTestListe"), QStringLiteral(" WHERE Nr=1")), 1);
    EXPECT_EQ(count(QStringLiteral("tbTestListe"), QStringLiteral(" WHERE Nr=2")), 0);
    EXPECT_EQ(afterDeletes, 1);
    EXPECT_EQ(gConnection->transactionLevel(), 0);
}

// Adds the main window for the export tests. It is created after the base fixture is ready and
// destroyed before that is taken down.
class ListenFensterExportTest : public ListenFensterTest
{
protected:
    void SetUp() override
    {
        ListenFensterTest::SetUp();
        main = std::make_unique<frmMDIMain>();
    }
    void TearDown() override
    {
        main.reset();
        ListenFensterTest::TearDown();
    }
    // Gives an empty array if the file cannot be opened, so a missing export shows up as a failed
    // comparison.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<frmMDIMain> main;
};

TEST_F(ListenFensterExportTest, TheFourFormatsWithTheLinesColumnRule)
{
    ListenFenster::Line l = line();
    l.exportColumns = ListenFenster::ExportColumns::AllBut;
    l.exportList = {QStringLiteral("Bild")};
    open(l);
    // Hidden and internal columns are written; the left-out one is not.
    EXPECT_EQ(fenster->ExportColumnList(), QStringLiteral("Nr,Name,Preis"));
    struct Case
    {
        int filterIndex;
        const char *file;
        QByteArray expectedPart;
    } cases[] = {
        {4, "liste.txt", "\"Nummer\";\"Name\";\"Preis\"\r\n1;\"Posten 1\";1,50\r\n"},
        {3, "liste.csv", "Nummer\tName\tPreis\r\n1\tPosten 1\t1,50\r\n"},
        {1, "liste.xml", "<Worksheet ss:Name=\"Tabelle1\">"},
        {2, "liste.xls", "<Name>Posten 1</Name>"},
    };
    for (const Case &c : cases) {
        const QString path = gFirmenPath + QString::fromLatin1(c.file);
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectSaveFile(path, c.filterIndex);
            fenster->Export(nullptr);
            ASSERT_FALSE(dialogs.requests().empty());
            EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Speichern"));
            EXPECT_EQ(dialogs.requests()[0].defaultText, QStringLiteral("unbenannt"));
        }
        // The format follows the filter chosen, not the extension typed.
        const QByteArray written = read(path);
        EXPECT_TRUE(written.contains(c.expectedPart)) << c.file << "\n" << written.toStdString();
        // Works as a check for the left-out column because no exported header or value contains
        // that word.
        EXPECT_FALSE(written.contains("Bild")) << c.file;
        EXPECT_FALSE(fenster->ProgressBar()->isVisible());
    }
}

TEST_F(ListenFensterExportTest, SelectedRowsOnlyOnRequestCancelAndAnUnwritablePath)
{
    ListenFenster::Line l = line();
    // Fixed writes exactly the listed columns. The header here is the field name Nr, not the alias
    // seen in the previous test.
    l.exportColumns = ListenFenster::ExportColumns::Fixed;
    l.exportList = {QStringLiteral("Nr")};
    l.exportOption = 1;
    open(l);
    const QString path = gFirmenPath + QStringLiteral("auswahl.csv");
    struct Case
    {
        std::initializer_list<int> selected;
        bool asked;
        int answer;
        QByteArray expected;
    } cases[] = {
        {{2}, false, 0, "\"Nr\"\r\n1\r\n2\r\n3\r\n4\r\n"},
        {{2, 4}, true, ui::vbYes, "\"Nr\"\r\n2\r\n4\r\n"},
        {{2, 4}, true, ui::vbNo, "\"Nr\"\r\n1\r\n2\r\n3\r\n4\r\n"},
    };
    for (const Case &c : cases) {
        select(c.selected);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectSaveFile(path, 4);
        if (c.asked)
            dialogs.expectMessage(QStringLiteral("Speichern..."),
                                  QStringLiteral("Möchten Sie nur die selektierten Datensätze speichern?"), c.answer);
        fenster->Export(nullptr);
        EXPECT_EQ(read(path), c.expected);
    }

    // The file from the loop must go first, or the check after the cancelled dialog would find the
    // old one.
    QFile::remove(path);
    select({2});
    {
        vyxtest::ScriptedDialogs dialogs;
        // No file name stands for a cancelled dialog; nothing may be written and no message shown.
        dialogs.expectSaveFile(std::nullopt);
        fenster->Export(nullptr);
    }
    EXPECT_FALSE(QFile::exists(path));

    // A folder given as the file's name: the sentence about a bad name.
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectSaveFile(gFirmenPath, 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben.\r\n\r\nFehlergrund: Entweder "
                                         "haben Sie ein ungültigen Dateiname angegeben, oder die Datei ist bereits "
                                         "geöffnet."),
                          ui::vbOK);
    fenster->Export(nullptr);
    // A bad name is reported with the information icon, unlike the refusals of the system in the
    // next test, which are shown as errors.
    EXPECT_EQ(dialogs.requests().back().style & ui::Constants::IconMask, ui::vbInformation);
    EXPECT_FALSE(fenster->ProgressBar()->isVisible());
}

// An export the disk or the system refuses says why, as an error: a full disk (the earlier
// export staying whole), a missing folder, a folder that may not be written (/sys refuses
// even root; where it is mounted read-only the reason is that, with the same number).
TEST_F(ListenFensterExportTest, AFailedExportSaysWhy)
{
    open(line());
    vyxtest::FullDisk disk;
    const QString full = disk.path(QStringLiteral("liste.csv"));
    // The earlier export has to be written before the disk is filled; it is what the failed one
    // must not damage.
    disk.write(QStringLiteral("liste.csv"), "frueher");
    struct Case
    {
        QString path;
        QString reason;
        bool fill;
    };
    const Case cases[] = {
        {full, QStringLiteral("Datenträger voll: ") + full, true},
        {gFirmenPath + QStringLiteral("fehlt/liste.csv"), QStringLiteral("Pfad nicht gefunden: ") + gFirmenPath + QStringLiteral("fehlt/liste.csv (")
             + QString::fromLocal8Bit(std::strerror(ENOENT)),
         false},
        {QStringLiteral("/sys/liste.csv"), QStringLiteral("Zugriff verweigert: /sys/liste.csv ("), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.fill)
            disk.fill();
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectSaveFile(c.path, 4);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben.\r\n\r\nFehlergrund: ")
                                  + c.reason,
                              ui::vbOK);
        fenster->Export(nullptr);
        // Space is given back right after the export, before the checks, so a failing check cannot
        // leave the disk full for the next case.
        disk.release();
        // Nothing pending means that both the file dialog and the error message were really shown.
        EXPECT_EQ(dialogs.pending(), 0u) << "made full by " << disk.how().toStdString();
        ASSERT_FALSE(dialogs.requests().empty());
        EXPECT_EQ(dialogs.requests().back().style & ui::Constants::IconMask, ui::vbCritical);
        EXPECT_FALSE(fenster->ProgressBar()->isVisible());
    }
    // The old content is intact and no other file lies beside it, so a failed export leaves
    // neither a damaged target nor a partial file behind.
    EXPECT_EQ(disk.read(QStringLiteral("liste.csv")), "frueher");
    EXPECT_EQ(disk.files(), QStringList{"liste.csv"});
}

} // namespace
