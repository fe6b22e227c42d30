/*
 * Works a modal dialog that splits the rows of a field table into a hidden list, sevSource, and a
 * shown list, sevDest, and lets the user move and reorder them. Each test fills a database with
 * makeTable; those that open the window hand show() a function that runs inside the blocking
 * ShowDialog call and has to close it. Buttons write to the database at once, so table() can check
 * the rows while the window is still open as well as afterwards. Dialog and tests share one
 * connection.
 */
#include <CDialog.h>

#include <CColor.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Recordset.h>
#include <WizardPane.h>

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace vyxDBListViewEdit;
using platform::ui::DataGrid;

namespace {

// One row of the table. The defaults suit an ordinary field with an empty description, so most
// tests give just alias, visibility and position.
struct Row
{
    const char *alias;
    int visible; // -1 or 0
    int pos;
    // std::nullopt is stored as NULL and "" as empty text; the info line treats the two
    // differently.
    std::optional<const char *> description = "";
    // -1 marks an internal row, which appears in neither list whatever its visibility.
    int intern = 0;
};

// A list-column table of Settings.mdb on SQLite in the test's folder.
class CDialogTest : public vyxtest::TempFolderTest
{
protected:
    void makeTable(std::initializer_list<Row> rows)
    {
        const QString path = env.path("Settings.mdb");
        ado::createDatabase(path, "CREATE TABLE tbFieldsTest (FieldName VARCHAR(50) NOT NULL, "
                                  "Alias VARCHAR(50) NOT NULL, Pos INTEGER NOT NULL DEFAULT 0, Visible BIT, "
                                  "Width INTEGER NOT NULL DEFAULT 0, Description VARCHAR(100), Intern BIT)");
        // The connection string has the Jet form, while the path is that of the SQLite file
        // created just above.
        connection = std::make_shared<ado::Connection>("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
        connection->Open();
        for (const Row &r : rows) {
            // The values are bound to placeholders, so an alias with an apostrophe such as
            // "Kunde's Nr" is stored as it is. FieldName is derived from the alias, "A" giving
            // "F_A".
            connection->Execute("INSERT INTO tbFieldsTest (FieldName, Alias, Pos, Visible, Width, Description, Intern) "
                                "VALUES (?, ?, ?, ?, 1500, ?, ?)",
                                {ado::Variant(QString("F_") + r.alias), ado::Variant(r.alias), ado::Variant(r.pos),
                                 ado::Variant(r.visible), r.description ? ado::Variant(*r.description) : ado::Variant::null(),
                                 ado::Variant(r.intern)});
        }
    }

    // "Alias Visible Pos" of every row, in the order of FieldName.
    QStringList table() const
    {
        QStringList rows;
        // Sorting by FieldName keeps the result independent of Pos, so a moved field shows as a
        // changed number and not as a changed order.
        const auto rs = connection->Execute("SELECT Alias, Visible, Pos FROM tbFieldsTest ORDER BY FieldName");
        for (; !rs->Eof(); rs->MoveNext()) {
            rows << QStringLiteral("%1 %2 %3").arg(rs->Fields("Alias").Value().toString(),
                                                    QString::number(rs->Fields("Visible").Value().toInt()),
                                                    QString::number(rs->Fields("Pos").Value().toInt()));
        }
        return rows;
    }

    // Shows the dialog while drive works it; drive must close it.
    void show(std::function<void(QWidget *)> drive)
    {
        // The function is registered first because ShowDialog does not return until the window
        // closes.
        vyxtest::whenModalOpens(std::move(drive));
        dialog.ShowDialog(connection, "tbFieldsTest");
    }

    static DataGrid *grid(QWidget *w, const char *name) { return vyxtest::control<DataGrid>(w, name); }
    static QStringList aliases(DataGrid *g)
    {
        QStringList list;
        // Grid rows count from 1, so the loop includes rowCount().
        for (int row = 1; row <= g->rowCount(); ++row)
            list << g->CellText(row, "Alias");
        return list;
    }
    static QString selectedAlias(DataGrid *g)
    {
        // Without a current row the grid's row is not positive, and the empty string stands for no
        // selection.
        return g->row() > 0 ? g->CellText(g->row(), "Alias") : QString();
    }

    std::shared_ptr<ado::Connection> connection;
    // Declared after the connection, so the dialog is destroyed before the fixture gives up its
    // share of it.
    CDialog dialog;
};

} // namespace

TEST_F(CDialogTest, ListsHiddenByAliasAndShownByPosition)
{
    // The rows are inserted out of order, so the lists have to sort them. Geheim is marked visible
    // with position 1 and would head the shown list if internal rows counted.
    makeTable({{"Zeta", 0, 9}, {"Alpha", 0, 1}, {"Preis", -1, 20}, {"EAN", -1, 3},
               {"Name", -1, 7}, {"Geheim", -1, 1, "", -1}, {"Intern2", 0, 2, "", -1}});
    EXPECT_FALSE(dialog.Version().isEmpty());
    show([this](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Listeneinstellungen");
        EXPECT_EQ(aliases(grid(w, "sevSource")), QStringList({"Alpha", "Zeta"}));
        EXPECT_EQ(aliases(grid(w, "sevDest")), QStringList({"EAN", "Name", "Preis"}));
        // The fixed first column of the shown list tells the stored positions.
        auto *view = qobject_cast<QAbstractItemView *>(grid(w, "sevDest")->view());
        QStringList positions;
        // The view's model counts rows and columns from 0, unlike the grid, which counts from 1.
        for (int row = 0; row < 3; ++row)
            positions << view->model()->index(row, 0).data().toString();
        EXPECT_EQ(positions, QStringList({"3", "7", "20"}));
        EXPECT_EQ(selectedAlias(grid(w, "sevSource")), "Alpha");
        EXPECT_EQ(selectedAlias(grid(w, "sevDest")), "EAN");
        // Without a colour object of the caller's the dialog takes a new one's colours.
        EXPECT_EQ(vyxtest::control<VyxWizardControls::WizardPane>(w, "wizPane")->HeaderBackColor(), 0xAB5F4Cu);
        vyxtest::click(w, "cmdOK");
    });
}

TEST_F(CDialogTest, AddPutsTheFieldAtTheEnd)
{
    makeTable({{"A", -1, 1}, {"B", -1, 2}, {"C", -1, 3}, {"D", -1, 4}, {"E", -1, 5}, {"X", 0, -1}, {"Y", 0, -1}});
    show([this](QWidget *w) {
        // The hidden list is sorted by alias, X then Y, so row 2 is Y. X has to stay untouched.
        grid(w, "sevSource")->setRow(2); // "Y"
        vyxtest::click(w, "cmdAdd");
        EXPECT_EQ(aliases(grid(w, "sevSource")), QStringList({"X"}));
        EXPECT_EQ(aliases(grid(w, "sevDest")), QStringList({"A", "B", "C", "D", "E", "Y"}));
        EXPECT_EQ(grid(w, "sevDest")->row(), 6);
        vyxtest::click(w, "cmdOK");
    });
    // The added field takes the highest position plus one, 5 + 1 = 6.
    EXPECT_EQ(table(), QStringList({"A -1 1", "B -1 2", "C -1 3", "D -1 4", "E -1 5", "X 0 -1", "Y -1 6"}));
}

// A new company's lists leave gaps where hidden fields stand: counting the shown fields
// would put the added one between them.
TEST_F(CDialogTest, AddGoesAfterTheLastPositionWhenPositionsHaveGaps)
{
    makeTable({{"A", -1, 1}, {"B", -1, 5}, {"C", -1, 9}, {"X", 0, 2}});
    show([this](QWidget *w) {
        // No row is chosen first: the dialog opens with the first hidden field selected, which is
        // X here.
        vyxtest::click(w, "cmdAdd");
        EXPECT_EQ(aliases(grid(w, "sevDest")), QStringList({"A", "B", "C", "X"}));
        EXPECT_EQ(selectedAlias(grid(w, "sevDest")), "X");
        vyxtest::click(w, "cmdOK");
    });
    // The highest position is 9, so X gets 10, and the gaps between the others stay as they were.
    EXPECT_EQ(table(), QStringList({"A -1 1", "B -1 5", "C -1 9", "X -1 10"}));
}

TEST_F(CDialogTest, RemoveNumbersTheRestAnewAndSelectsTheField)
{
    makeTable({{"A", -1, 3}, {"Kunde's Nr", -1, 7}, {"C", -1, 20}, {"D", -1, 21}, {"H", 0, -1}});
    show([this](QWidget *w) {
        // Row 2 is the field with the apostrophe, which would end a quoted text if the alias were
        // put into an SQL statement unescaped.
        grid(w, "sevDest")->setRow(2);
        vyxtest::click(w, "cmdRemove");
        EXPECT_EQ(aliases(grid(w, "sevDest")), QStringList({"A", "C", "D"}));
        EXPECT_EQ(aliases(grid(w, "sevSource")), QStringList({"H", "Kunde's Nr"}));
        EXPECT_EQ(selectedAlias(grid(w, "sevSource")), "Kunde's Nr");
        vyxtest::click(w, "cmdOK");
    });
    // The remaining positions 3, 20 and 21 become 1, 2 and 3, while the removed field gets
    // visibility 0 and position -1.
    EXPECT_EQ(table(), QStringList({"A -1 1", "C -1 2", "D -1 3", "H 0 -1", "Kunde's Nr 0 -1"}));
}

TEST_F(CDialogTest, UpAndDownWriteOnlyTheTwoRowNumbers)
{
    makeTable({{"A", -1, 3}, {"B", -1, 7}, {"C", -1, 20}});
    show([this](QWidget *w) {
        DataGrid *dest = grid(w, "sevDest");
        dest->setRow(1);
        vyxtest::click(w, "cmdUp"); // first row: nothing
        dest->setRow(3);
        vyxtest::click(w, "cmdDown"); // last row: nothing
        // Read while the dialog is open: had a click at either end of the list written anything,
        // it would show here.
        EXPECT_EQ(table(), QStringList({"A -1 3", "B -1 7", "C -1 20"}));

        vyxtest::click(w, "cmdUp"); // row 3 up: the row numbers 2 and 3, nothing else
        // C moves from row 3 to row 2 and gets 2, and B gets 3. A is not written and keeps its 3,
        // so positions that had gaps can coincide after a move.
        EXPECT_EQ(table(), QStringList({"A -1 3", "B -1 3", "C -1 2"}));
        EXPECT_EQ(dest->row(), 2);
        vyxtest::click(w, "cmdOK");
    });
}

TEST_F(CDialogTest, MovedFieldStaysSelected)
{
    // The positions equal the row numbers here, so a move is an exact exchange. A down gives B 1,
    // A 2, C 3, and C up then gives B 1, C 2, A 3.
    makeTable({{"A", -1, 1}, {"B", -1, 2}, {"C", -1, 3}});
    show([this](QWidget *w) {
        DataGrid *dest = grid(w, "sevDest");
        dest->setRow(1);
        vyxtest::click(w, "cmdDown");
        EXPECT_EQ(aliases(dest), QStringList({"B", "A", "C"}));
        EXPECT_EQ(selectedAlias(dest), "A");
        dest->setRow(3);
        vyxtest::click(w, "cmdUp");
        EXPECT_EQ(aliases(dest), QStringList({"B", "C", "A"}));
        EXPECT_EQ(selectedAlias(dest), "C");
        vyxtest::click(w, "cmdOK");
    });
    EXPECT_EQ(table(), QStringList({"A -1 3", "B -1 1", "C -1 2"}));
}

TEST_F(CDialogTest, ClickIntoTheCheckBoxColumnMovesTheField)
{
    makeTable({{"A", -1, 1}, {"B", -1, 2}, {"X", 0, -1}, {"Y", 0, -1}});
    show([this](QWidget *w) {
        // Clicks into a row's check box cell, as the user does.
        auto clickVisible = [](DataGrid *g, int row) {
            auto *view = qobject_cast<QAbstractItemView *>(g->view());
            ASSERT_TRUE(view);
            // IndexOf counts from 1 and the model from 0, hence the - 1. Row header columns, when
            // shown, come first in the model and shift the column to the right.
            const int column = g->IndexOf("Visible") - 1 + (g->rowHeadersVisible() ? g->rowHeaderCount() : 0);
            const QRect cell = view->visualRect(view->model()->index(row - 1, column));
            // visualRect gives viewport coordinates, so the click goes to the viewport and not to
            // the view.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        };
        // Y joins after A and B as number 3. Taking A out then renumbers the rest, which leaves B
        // at 1 and Y at 2.
        clickVisible(grid(w, "sevSource"), 2); // "Y"
        EXPECT_EQ(aliases(grid(w, "sevDest")), QStringList({"A", "B", "Y"}));
        clickVisible(grid(w, "sevDest"), 1); // "A"
        EXPECT_EQ(aliases(grid(w, "sevDest")), QStringList({"B", "Y"}));
        EXPECT_EQ(selectedAlias(grid(w, "sevSource")), "A");
        vyxtest::click(w, "cmdOK");
    });
    EXPECT_EQ(table(), QStringList({"A 0 -1", "B -1 1", "X 0 -1", "Y -1 2"}));
}

TEST_F(CDialogTest, CloseNeedsOneShownField)
{
    // The internal row is marked visible but does not count as a shown field, so removing Einzig
    // leaves nothing to show.
    makeTable({{"Einzig", -1, 1}, {"Intern", -1, 2, "", -1}});
    vyxtest::ScriptedDialogs dialogs;
    // The message and its answer are set up before the dialog runs, because it appears inside the
    // blocking call.
    dialogs.expectMessage("Systemmeldung...", "Sie müssen mindestens ein Eintrag auswählen", platform::ui::vbOK);
    show([this](QWidget *w) {
        vyxtest::click(w, "cmdRemove");
        EXPECT_EQ(grid(w, "sevDest")->rowCount(), 0);
        vyxtest::click(w, "cmdOK"); // refused
        EXPECT_TRUE(w->isVisible());
        // The refused OK leaves the window open, so it has to be closed another way for show() to
        // return.
        qobject_cast<QDialog *>(w)->reject(); // the close box closes without the test
    });
    // The removal is kept although the dialog was rejected: the click had already written it, and
    // closing takes nothing back.
    EXPECT_EQ(table(), QStringList({"Einzig 0 -1", "Intern -1 2"}));
}

TEST_F(CDialogTest, InternalRowsAreNeverListedOrChanged)
{
    makeTable({{"I1", -1, 5, "", -1}, {"I2", 0, 9, "", -1}});
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage("Sie müssen mindestens ein Eintrag auswählen", platform::ui::vbOK);
    show([this](QWidget *w) {
        EXPECT_EQ(grid(w, "sevSource")->rowCount(), 0);
        EXPECT_EQ(grid(w, "sevDest")->rowCount(), 0);
        // Both lists are empty, so each button is clicked without a current row and has to leave
        // the table alone.
        for (const char *button : {"cmdAdd", "cmdRemove", "cmdUp", "cmdDown"})
            vyxtest::click(w, button);
        vyxtest::click(w, "cmdOK");
        qobject_cast<QDialog *>(w)->reject();
    });
    EXPECT_EQ(table(), QStringList({"I1 -1 5", "I2 0 9"}));
}

TEST_F(CDialogTest, InfoLineShowsTheDescription)
{
    // S is there so that OK finds a shown field and closes the dialog; A, B and C cover a NULL, an
    // empty and a filled description.
    makeTable({{"A", 0, -1, std::nullopt}, {"B", 0, -1, ""}, {"C", 0, -1, "Die Artikelnummer"}, {"S", -1, 1}});
    show([this](QWidget *w) {
        auto *info = vyxtest::control<QLabel>(w, "lblInfo");
        DataGrid *source = grid(w, "sevSource");
        // The first row is selected on opening, so the text for a missing description shows
        // without any click.
        EXPECT_EQ(info->text(), "Keine Beschreibung vorhanden.");
        source->setRow(2);
        EXPECT_EQ(info->text(), "");
        source->setRow(3);
        EXPECT_EQ(info->text(), "Die Artikelnummer");
        vyxtest::click(w, "cmdOK");
    });
}

TEST_F(CDialogTest, UnopenableTablesFailBeforeAnyWindow)
{
    makeTable({{"A", -1, 1}});
    EXPECT_THROW(dialog.ShowDialog(connection, "tbFehlt"), platform::Error);
    // The table name has to be refused as a whole. The row still present in the check below shows
    // that the second statement did not run.
    EXPECT_THROW(dialog.ShowDialog(connection, "tbFieldsTest; DELETE FROM tbFieldsTest"), platform::Error);
    EXPECT_EQ(table(), QStringList({"A -1 1"}));
    EXPECT_TRUE(platform::com::CreateObject<CDialog>("vyxDBListViewEdit.CDialog"));
}

TEST_F(CDialogTest, CallersColourObjectIsUsed)
{
    makeTable({{"A", -1, 1}});
    auto color = std::make_shared<VyxUtils::CColor>();
    color->setColor(VyxUtils::csRed);
    // The colour object is set before ShowDialog. The header then differs from the 0xAB5F4C that
    // the dialog uses without one.
    dialog.setColor(color);
    show([this](QWidget *w) {
        EXPECT_EQ(vyxtest::control<VyxWizardControls::WizardPane>(w, "wizPane")->HeaderBackColor(), 0x000380u);
        EXPECT_TRUE(grid(w, "sevDest")->captionBold());
        vyxtest::click(w, "cmdOK");
    });
}
