/*
 * Drives ListenGrid, which builds the columns of a DataGrid from a catalogue table and then loads
 * rows of a data table into them. The fixture creates the catalogue tbFieldsTest and adds four
 * articles; a test inserts catalogue rows, constructs a ListenGrid from setup(), calls
 * LoadSQLFieldList and, where rows matter, Load. Results are read from the grid, from the
 * catalogue table and from two counters that the write-back and reload callbacks increment. The
 * catalogue is reached through gSettingsConnection and the articles through gConnection, so each
 * statement has to go to the matching one.
 */
#include "common/ListenGrid.h"

#include "FirmaFixture.h"
#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <Twips.h>

#include <QDialog>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using platform::ui::DataGrid;

// Handed to ListenGrid as columnsProcedure and expected again behind "Modul:" in the message of a
// failed build, so both uses have to share this one text.
const QString Procedure = QStringLiteral("frmTest.LoadSQLFieldList");

class ListenGridTest : public firmatest::FirmaTest
{
protected:
    // The base set-up goes first because the statements below already use both connections.
    void SetUp() override
    {
        FirmaTest::SetUp();
        // gRechte is global and a test here grants a right in it, so it is cleared before and
        // after each test to keep one test's rights out of the next.
        gRechte.fill(false);
        // Sort has a default and row() does not name it, so a new catalogue row starts unsorted
        // with 0 until a test updates it. The columns a test sets to Null must stay nullable here.
        gSettingsConnection->Execute(QStringLiteral(
            "CREATE TABLE tbFieldsTest (FieldName VARCHAR(50), Alias VARCHAR(50), Pos INTEGER, Visible BIT, "
            "LockEdit BIT, Button BIT, Align BYTE, Width INTEGER, Description VARCHAR(100), Sort BYTE NOT NULL "
            "DEFAULT 0, Intern BIT, Typ INTEGER);"));
        // The order 4003, 4001, 4002 is neither ascending nor descending, so a sorted result
        // cannot come from insertion order by chance.
        for (const char *ean : {"4003", "4001", "4002"}) {
            addArtikel(QString::fromLatin1(ean), 1, 1);
            // The apostrophe in the group name would end a quoted SQL literal, so the value is
            // bound as a parameter here and again in the condition given to Load.
            gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe=? WHERE EAN=?;"),
                                 {QStringLiteral("Bäcker's"), QString::fromLatin1(ean)});
        }
        // This article gets no WarenGruppe and is the one row that the IS NULL condition finds.
        addArtikel(QStringLiteral("9001"), 1, 1);
    }
    void TearDown() override
    {
        gRechte.fill(false);
        FirmaTest::TearDown();
    }

    // A catalogue row; a Null variant leaves the column Null.
    static void row(const ado::Variant &fieldName, int pos, const ado::Variant &visible, const ado::Variant &intern,
                    const ado::Variant &width = 1200, const ado::Variant &alias = QStringLiteral("Spalte"))
    {
        // LockEdit, Button, Align, Description and Typ are fixed at -1, 0, 1, 'Info' and 4, and
        // the first test reads them back from the grid column. A change here has to be followed
        // there.
        gSettingsConnection->Execute(
            QStringLiteral("INSERT INTO tbFieldsTest (FieldName, Alias, Pos, Visible, LockEdit, Button, Align, Width, "
                           "Description, Intern, Typ) VALUES (?, ?, ?, ?, -1, 0, 1, ?, 'Info', ?, 4);"),
            {fieldName, alias, pos, visible, width, intern});
    }

    // Each call returns a new value, so a test can alter a setting before it constructs its
    // ListenGrid. The callbacks capture the fixture and add to the same two counters, whichever
    // ListenGrid calls them.
    ListenGrid::Setup setup()
    {
        ListenGrid::Setup s;
        s.catalogue = QStringLiteral("tbFieldsTest");
        s.connection = gConnection;
        s.table = QStringLiteral("tbArtikel");
        s.columnsProcedure = Procedure;
        s.listSettingsProcedure = QStringLiteral("frmTest.EditListe");
        s.keepsSort = true;
        s.afterWriteBack = [this] { ++writeBacks; };
        s.reload = [this] { ++reloads; };
        return s;
    }

    // A placeholder cannot stand for a column name, so the column is inserted into the text while
    // the field name is bound. A missing row yields a text of its own, which keeps it apart from a
    // stored value.
    static QString catalogue(const QString &column, const QString &fieldName)
    {
        const auto rs = gSettingsConnection->Execute(QStringLiteral("SELECT %1 FROM tbFieldsTest WHERE FieldName=?;").arg(column),
                                                     {fieldName});
        return rs->Eof() ? QStringLiteral("<no row>") : rs->Fields(0).Value().toString();
    }

    // As a fixture member the grid outlives the ListenGrid objects that hold its address, since
    // those are locals of the test bodies.
    DataGrid grid;
    int writeBacks = 0;
    int reloads = 0;
};

// Four catalogue rows cover the attribute combinations: plain, internal, hidden with Null width
// and alias, and Null in both flags.
TEST_F(ListenGridTest, ColumnsAndColumnListComeFromTheCatalogue)
{
    row(QStringLiteral("EAN"), 2, true, false);
    row(QStringLiteral("tbArtikel.Bezeichnung"), 1, true, true);       // internal: selected, never shown
    row(QStringLiteral("WarenGruppe"), 3, false, false, ado::Variant::null(), ado::Variant::null());
    row(QStringLiteral("VKPreis1"), 4, ado::Variant::null(), ado::Variant::null());
    ListenGrid list(&grid, setup());
    list.LoadSQLFieldList();
    // The list follows Pos and not the order of insertion: Bezeichnung was inserted second but has
    // Pos 1. Its table prefix is kept, both here and as the key of the grid column.
    EXPECT_EQ(list.fieldList(), QStringLiteral("tbArtikel.Bezeichnung, EAN, WarenGruppe, VKPreis1"));
    ASSERT_EQ(grid.columnCount(), 4);
    const platform::ui::GridColumn *ean = grid.Column(QStringLiteral("EAN"));
    EXPECT_EQ(ean->caption(), QStringLiteral("Spalte"));
    EXPECT_EQ(ean->position(), 2);
    EXPECT_EQ(ean->alignment(), 1);
    EXPECT_EQ(ean->type(), 4);
    EXPECT_EQ(ean->width(), 1200);
    EXPECT_TRUE(ean->locked());
    EXPECT_FALSE(ean->button());
    EXPECT_EQ(ean->description(), QStringLiteral("Info"));
    EXPECT_TRUE(ean->visible());
    // Visible is true in this row, so it is Intern that hides the column.
    EXPECT_FALSE(grid.Column(QStringLiteral("tbArtikel.Bezeichnung"))->visible());
    // A Null attribute leaves only that setting at its default.
    const platform::ui::GridColumn *gruppe = grid.Column(QStringLiteral("WarenGruppe"));
    EXPECT_FALSE(gruppe->visible());
    // The Null width leaves 0 in the column, not the 1200 that row() uses when no width is passed.
    EXPECT_EQ(gruppe->width(), 0);
    EXPECT_EQ(gruppe->caption(), QString());
    EXPECT_EQ(gruppe->description(), QStringLiteral("Info"));
    // Intern Null counts as off, Visible Null leaves the column shown.
    EXPECT_TRUE(grid.Column(QStringLiteral("VKPreis1"))->visible());
}

// Each case breaks the build in another way but must end alike: one message, "*" as field list and
// a grid that still redraws. Only the number of columns differs.
TEST_F(ListenGridTest, AFailedBuildIsReportedAndSelectsEveryColumn)
{
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        // Columns added before the build stopped. They are not taken back, so the number tells how
        // far the build got.
        int columnsLeft;
    };
    const Case cases[] = {
        {"empty catalogue", [] {}, 0},
        {"a field name that would change the statement",
         [] {
             // The bad name stands between two good ones: Pos 1 is built, Pos 2 stops the build
             // and Pos 3 is not reached, which leaves one column.
             row(QStringLiteral("EAN"), 1, true, false);
             row(QStringLiteral("EAN FROM tbPersonal; --"), 2, true, false);
             row(QStringLiteral("Bezeichnung"), 3, true, false);
         },
         1},
        {"a bracketed name", [] { row(QStringLiteral("[EAN]"), 1, true, false); }, 0},
        {"no name", [] { row(ado::Variant::null(), 1, true, false); }, 0},
        {"a catalogue without the column Intern",
         [] {
             // The row has to be inserted before the column is dropped, because row() names Intern
             // in its INSERT. One column remains, so the failure comes after the EAN column was
             // added.
             row(QStringLiteral("EAN"), 1, true, false);
             gSettingsConnection->Execute(QStringLiteral("ALTER TABLE tbFieldsTest DROP COLUMN Intern;"));
         },
         1},
        {"no catalogue", [] { gSettingsConnection->Execute(QStringLiteral("DROP TABLE tbFieldsTest;")); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows and altered columns of the previous case must not reach the next one, so the table
        // is built anew. IF EXISTS lets the case that drops the table stand anywhere in the list.
        gSettingsConnection->Execute(QStringLiteral("DROP TABLE IF EXISTS tbFieldsTest;"));
        gSettingsConnection->Execute(QStringLiteral(
            "CREATE TABLE tbFieldsTest (FieldName VARCHAR(50), Alias VARCHAR(50), Pos INTEGER, Visible BIT, "
            "LockEdit BIT, Button BIT, Align BYTE, Width INTEGER, Description VARCHAR(100), Sort BYTE NOT NULL "
            "DEFAULT 0, Intern BIT, Typ INTEGER);"));
        c.prepare();
        // A grid of its own per case keeps columnsLeft from counting columns of earlier cases.
        DataGrid fresh;
        ListenGrid list(&fresh, setup());
        // The message appears inside LoadSQLFieldList, so it has to be announced before the call.
        dialogs.expectMessage(QStringLiteral("Modul:\t\t") + Procedure);
        list.LoadSQLFieldList();
        EXPECT_EQ(list.fieldList(), QStringLiteral("*"));
        // The columns built so far stay; the grid paints again.
        EXPECT_EQ(fresh.columnCount(), c.columnsLeft);
        EXPECT_TRUE(fresh.redraw());
    }
}

// Runs without the fixture because the check is static and needs no database. Accepted are names
// that begin with a letter or underscore, umlauts included, with at most one dot between two
// non-empty parts; a trailing blank is already refused.
TEST(ListenGrid, PlainFieldNames)
{
    struct Case
    {
        const char *name;
        bool plain;
    };
    const Case cases[] = {
        {"EAN", true},           {"VKPreis1", true},          {"tbArtikel.EAN", true},   {"_intern", true},
        {"Größe", true},         {"", false},                 {"1EAN", false},           {"EAN ", false},
        {"a.b.c", false},        {"[EAN]", false},            {"EAN,PIN", false},        {"EAN--", false},
        {"*", false},            {"EAN)", false},             {"EAN'", false},           {"tbArtikel.", false},
    };
    // The names are decoded as UTF-8 because the umlaut in "Größe" takes two bytes; read as
    // Latin-1 it would become two other characters.
    for (const Case &c : cases)
        EXPECT_EQ(ListenGrid::IsPlainFieldName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

// The condition is passed as text that continues the SELECT, hence its leading blank and its own
// WHERE, with the values in a separate list that fills the placeholders.
TEST_F(ListenGridTest, LoadBindsTheRowsOfItsConditionInTheStoredSort)
{
    row(QStringLiteral("EAN"), 1, true, false);
    row(QStringLiteral("WarenGruppe"), 2, true, false);
    // In the catalogue 2 stands for descending and 1 for ascending; 0 means the column is not
    // sorted.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsTest SET Sort=2 WHERE FieldName='EAN';"));
    ListenGrid list(&grid, setup());
    list.LoadSQLFieldList();
    auto rows = std::make_shared<ado::Recordset>();
    list.Load(rows, QStringLiteral(" WHERE WarenGruppe=?"), {QStringLiteral("Bäcker's")}, ado::adOpenStatic,
              ado::adLockBatchOptimistic);
    EXPECT_EQ(grid.dataSource(), rows);
    // ADO supports the Sort property of a recordset only with a client-side cursor.
    EXPECT_EQ(rows->CursorLocation(), ado::adUseClient);
    EXPECT_EQ(rows->LockType(), ado::adLockBatchOptimistic);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.CellValue(1, QStringLiteral("EAN")).toString(), QStringLiteral("4003"));
    // Descending order is 4003, 4002, 4001, while insertion order also begins with 4003 but ends
    // with 4002. So this row, not the first, proves the sort. Grid rows count from 1.
    EXPECT_EQ(grid.CellValue(3, QStringLiteral("EAN")).toString(), QStringLiteral("4001"));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.Column(QStringLiteral("EAN"))->sortState(), platform::ui::Grid::SortDescending);
    // Restoring the sort writes nothing back.
    EXPECT_EQ(writeBacks, 0);

    // Reloading reopens the same recordset.
    list.Load(rows, QStringLiteral(" WHERE WarenGruppe IS NULL"), {}, ado::adOpenStatic, ado::adLockBatchOptimistic);
    // The same recordset object is passed with another condition and an empty parameter list, and
    // the grid drops from three rows to one.
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.CellValue(1, QStringLiteral("EAN")).toString(), QStringLiteral("9001"));
}

TEST_F(ListenGridTest, WidthsAndSortsTheUserChangesAreWrittenBack)
{
    row(QStringLiteral("EAN"), 1, true, false);
    row(QStringLiteral("Bezeichnung"), 2, true, false);
    // Starting with a stored sort on Bezeichnung makes the next step prove two things: the new
    // sort is saved and the old one is cleared.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsTest SET Sort=1 WHERE FieldName='Bezeichnung';"));
    ListenGrid list(&grid, setup());
    list.LoadSQLFieldList();
    list.Load(std::make_shared<ado::Recordset>(), QString(), {}, ado::adOpenStatic, ado::adLockBatchOptimistic);

    grid.Sort(QStringLiteral("EAN"), platform::ui::Grid::SortDescending);
    EXPECT_EQ(catalogue(QStringLiteral("Sort"), QStringLiteral("EAN")), QStringLiteral("2"));
    EXPECT_EQ(catalogue(QStringLiteral("Sort"), QStringLiteral("Bezeichnung")), QStringLiteral("0"));
    // Two catalogue rows changed, yet the callback ran once, so it reports a whole change of sort
    // and not each row. Loading with a stored sort did not count either.
    EXPECT_EQ(writeBacks, 1);

    auto *view = qobject_cast<QTableView *>(grid.view());
    // The header is reached through the inner table view. The cast gives null for another kind of
    // view, and ASSERT then ends the test before the pointer is used.
    ASSERT_NE(view, nullptr);
    grid.show();
    // The user drags a column's edge: whichever column that is, its row gets the new width.
    const int section = view->horizontalHeader()->logicalIndex(view->horizontalHeader()->count() - 1);
    // resizeSection expects a logical index, so the last visual position was translated first; the
    // two differ as soon as columns are reordered.
    view->horizontalHeader()->resizeSection(section, 120);
    QStringList widths;
    for (const char *name : {"EAN", "Bezeichnung"})
        widths << catalogue(QStringLiteral("Width"), QString::fromLatin1(name));
    // The header works in pixels but the catalogue stores twips: at 96 dpi, 120 pixels are 1800
    // twips. A count of exactly 1 also shows that the other column kept its width.
    EXPECT_EQ(widths.count(QString::number(platform::ui::PixelsToTwipsX(120))), 1) << widths.join(',').toStdString();
    EXPECT_EQ(writeBacks, 2);

    // A window that keeps no sort writes none.
    ListenGrid::Setup widthsOnly = setup();
    // The copy is changed before the second ListenGrid is constructed from it; the first one keeps
    // its own settings.
    widthsOnly.keepsSort = false;
    DataGrid other;
    ListenGrid second(&other, widthsOnly);
    second.LoadSQLFieldList();
    second.Load(std::make_shared<ado::Recordset>(), QString(), {}, ado::adOpenStatic, ado::adLockBatchOptimistic);
    other.Sort(QStringLiteral("Bezeichnung"), platform::ui::Grid::SortAscending);
    // The earlier sort by EAN had set this to 0. An ascending sort that was stored would have made
    // it 1.
    EXPECT_EQ(catalogue(QStringLiteral("Sort"), QStringLiteral("Bezeichnung")), QStringLiteral("0"));
}

TEST_F(ListenGridTest, ListSettingsAskTheRightAndRebuildWhateverTheDialogDid)
{
    row(QStringLiteral("EAN"), 1, true, false);
    ListenGrid list(&grid, setup());
    list.LoadSQLFieldList();

    // EditListe blocks while its dialog is open, so the handler that answers it must be installed
    // beforehand. Without the right a dialog with cmdCancel appears; cancelling it causes no
    // reload.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    list.EditListe(nullptr);
    EXPECT_EQ(reloads, 0);
    // The write-back callback runs even when the settings dialog was refused, so it is no sign
    // that something was changed.
    EXPECT_EQ(writeBacks, 1);

    gRechte[Rechte::ListenEinstellung] = true;
    // Added behind the back of the ListenGrid, so the new column can show up only if the catalogue
    // is read again.
    row(QStringLiteral("Bezeichnung"), 2, true, false);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmListenEinstellung"));
        // Even a rejected dialog is followed by a rebuild and one reload, because EditListe does
        // not depend on how the dialog was closed.
        qobject_cast<QDialog *>(dialog)->reject();
    });
    list.EditListe(nullptr);
    EXPECT_EQ(list.fieldList(), QStringLiteral("EAN, Bezeichnung"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(writeBacks, 2);
}

} // namespace
