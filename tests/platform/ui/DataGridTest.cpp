/*
 * Tests DataGrid in its two modes: unbound, with rows added as text (fillArticles), and bound to a
 * recordset on a small database made anew for each test (BoundGridTest). The sections go from
 * columns and widths over rows, sorting, binding and searching to deleting, editing and export.
 * Bound tests check three places that must agree: what the grid shows, where the recordset stands
 * and what the database stores. Grid rows and columns count from 1, those of the inner Qt view
 * from 0, and many index shifts below come from that.
 */
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <KeyCodes.h>
#include <Recordset.h>
#include <Twips.h>

#include "FullDisk.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <cstring>
#include <map>

using namespace platform::ui;

namespace {

// The macro is set by the build and names the folder with the SQL input and the expected export
// files.
QString casesFolder()
{
    return QStringLiteral(VYX_UI_CASES);
}

// A file that cannot be opened reads as empty, just like an empty file. A test that compares two
// files must therefore first make sure that the expected one has content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reaches the Qt table inside the grid, for simulated input and for measuring. Its model and
// header count rows and columns from 0: grid row 3 is model row 2.
QTableView *viewOf(const DataGrid &grid)
{
    return static_cast<QTableView *>(grid.view());
}

// An unbound grid of articles, numbered rows with a price column that sorts as amounts.
void fillArticles(DataGrid &grid)
{
    // Widths are in twips and a row's text is split into cells at the tabs. The data are chosen
    // for the tests: an umlaut and a lower case initial for the sort order, an empty price in row
    // C, amounts with and without thousands, and a last row without a key.
    grid.AddColumn(QStringLiteral("EAN"), QStringLiteral("EAN"), 1500);
    grid.AddColumn(QStringLiteral("Bezeichnung"), QStringLiteral("Artikel"), 3000);
    grid.AddColumn(QStringLiteral("Preis"), QStringLiteral("Preis"), 1200)->setSortKind(Grid::SortAsAmount);
    grid.AddRow(QStringLiteral("4001\tÄpfel\t12,50 €"), 0, QString(), QStringLiteral("A"));
    grid.AddRow(QStringLiteral("4002\tbirnen\t1.200,00 €"), 0, QString(), QStringLiteral("B"));
    grid.AddRow(QStringLiteral("4003\tQuitten\t"), 0, QString(), QStringLiteral("C"));
    grid.AddRow(QStringLiteral("4004\tAnanas\t3,00 €"));
}

// Collects what one column shows from top to bottom, so one comparison checks both the order and
// the number of rows.
QStringList columnTexts(const DataGrid &grid, const QString &key)
{
    QStringList texts;
    for (int row = 1; row <= grid.rowCount(); ++row)
        texts << grid.CellText(row, key);
    return texts;
}

// A database in the test's folder with the export fixture's table of three rows.
class BoundGridTest : public vyxtest::TempFolderTest
{
protected:
    // Each step needs the one before: the file must exist before the connection opens it, and the
    // connection must be open before the recordset reads through it.
    void SetUp() override
    {
        path = env.path(QStringLiteral("Grid.mdb"));
        ado::createDatabase(path, QString::fromUtf8(readFile(casesFolder() + QStringLiteral("/grid-export/input.sql"))));
        connection = std::make_shared<ado::Connection>();
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path));
        // The order by Nr makes grid row n show record n at first; many tests below use row and Nr
        // interchangeably because of it.
        recordset = open(QStringLiteral("SELECT * FROM tbExport ORDER BY Nr"));
    }

    // Opens a recordset on the fixture's connection, so the changes made with
    // connection->Execute() go to the same database.
    std::shared_ptr<ado::Recordset> open(const QString &sql)
    {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, connection);
        return rs;
    }

    // Asks the database with a statement of its own. The result shows what is really stored,
    // whatever the grid or the fixture's recordset still hold.
    QList<int> storedNrs()
    {
        QList<int> nrs;
        for (auto rows = connection->Execute(QStringLiteral("SELECT Nr FROM tbExport ORDER BY Nr")); !rows->Eof(); rows->MoveNext())
            nrs << rows->Fields(0).Value().toInt();
        return nrs;
    }

    // The grid on the recordset, reusing the looks of unchanged rows: each row's Name shows
    // as "Nr:Name", and loads counts the RowLoaded calls by Nr.
    void reuseLooks(DataGrid &grid, std::map<int, int> &loads)
    {
        // Reuse and handler are both set up before the data source, so that the first making of
        // each row is already counted.
        grid.setReuseUnchangedRows(true);
        QObject::connect(&grid, &DataGrid::RowLoaded, [&loads](int, LoadedRow &rowObject) {
            const int nr = rowObject.Value(QStringLiteral("Nr")).toInt();
            ++loads[nr];
            rowObject.SetText(QStringLiteral("Name"),
                              QStringLiteral("%1:%2").arg(nr).arg(rowObject.Value(QStringLiteral("Name")).toString()));
        });
        grid.setDataSource(recordset);
    }
    // Reads the displayed texts of the Name column. With reuseLooks() each text starts with its
    // record's number, which shows whether a row carries its own look or that of a neighbour.
    static QStringList nameTexts(const DataGrid &grid)
    {
        QStringList texts;
        for (int row = 1; row <= grid.rowCount(); ++row)
            texts << grid.CellText(row, QStringLiteral("Name"));
        return texts;
    }

    QString path;
    std::shared_ptr<ado::Connection> connection;
    std::shared_ptr<ado::Recordset> recordset;
};

} // namespace

// --- Columns and widths ----------------------------------------------------------------

TEST(DataGrid, ColumnsByKeyAndIndex)
{
    DataGrid grid;
    fillArticles(grid);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.Column(2)->key(), QStringLiteral("Bezeichnung"));
    // Column keys are found without regard to case, so "preis" gives the third column.
    EXPECT_EQ(grid.Column(QStringLiteral("preis"))->index(), 3);
    // IndexOf() is the way to ask whether a column exists: it answers -1 where Column() throws.
    EXPECT_EQ(grid.IndexOf(QStringLiteral("Fehlt")), -1);
    struct Case
    {
        std::function<void()> call;
        long number;
    };
    // Two kinds of failure are kept apart: a position outside the grid gives 9, an unknown key or
    // one already taken gives 5. The calls are stored as functions so that one loop can check them
    // all.
    const Case cases[] = {
        {[&] { grid.Column(4); }, 9},
        {[&] { grid.Column(QStringLiteral("Fehlt")); }, 5},
        {[&] { grid.AddColumn(QStringLiteral("EAN")); }, 5},
        {[&] { grid.RemoveColumn(QStringLiteral("Fehlt")); }, 5},
        {[&] { grid.CellText(1, QStringLiteral("Fehlt")); }, 5},
        {[&] { grid.CellValue(9, QStringLiteral("EAN")); }, 9},
        {[&] { grid.Row(QStringLiteral("Z")); }, 5},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error " << c.number;
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    grid.RemoveColumn(QStringLiteral("Bezeichnung"));
    EXPECT_EQ(grid.Column(2)->key(), QStringLiteral("Preis"));
    // The cells go with their column: after Bezeichnung is removed, Preis moves from place 3 to 2
    // and still shows its own amounts, not the texts that stood there.
    EXPECT_EQ(grid.CellText(2, QStringLiteral("Preis")), QStringLiteral("1.200,00 €"));
    // Clear(false) empties the rows and keeps the two remaining columns; Clear(true) takes the
    // columns away as well.
    grid.Clear(false);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 2);
    grid.Clear(true);
    EXPECT_EQ(grid.columnCount(), 0);
}

TEST(DataGrid, StoredWidthsComeBackAndUserResizesReportTwips)
{
    DataGrid grid;
    fillArticles(grid);
    QSignalSpy resizes(&grid, &DataGrid::ColumnResize);
    // 1007 is the telling value. At 15 twips to the pixel it is about 67 pixels, and 67 pixels
    // converted back would be 1005, so the grid has to keep the width as it was set.
    for (const int twips : {2100, 1007, 15, 0}) {
        grid.Column(1)->setWidth(twips);
        EXPECT_EQ(grid.Column(1)->width(), twips);
    }
    // Widths set by the program raise no ColumnResize; a window that stores the user's widths
    // hears only of the user's changes.
    EXPECT_EQ(resizes.count(), 0);
    // The user drags column 2 to 151 px: the grid reports round(151 * 1440 / 96).
    viewOf(grid)->horizontalHeader()->resizeSection(1, 151);
    // Section 1 of the header is column 2 of the grid, and 151 pixels times 15 give 2265 twips.
    ASSERT_EQ(resizes.count(), 1);
    EXPECT_EQ(resizes[0][0].toInt(), 2);
    EXPECT_EQ(resizes[0][1].toInt(), 2265);
    EXPECT_EQ(grid.Column(2)->width(), 2265);

    // FillWidth takes what the other columns leave of the visible area.
    grid.Column(1)->setWidth(1500);
    // The visible area gets its real size only once the grid is shown and its events have run;
    // FillWidth() is measured against that area.
    grid.resize(600, 300);
    grid.show();
    QCoreApplication::processEvents();
    grid.Column(2)->FillWidth();
    QHeaderView *header = viewOf(grid)->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
              viewOf(grid)->viewport()->width());
    // A filled width counts as the column's own width and is readable in twips like any other.
    EXPECT_EQ(grid.Column(2)->width(), PixelsToTwipsX(header->sectionSize(1)));

    // It keeps filling when the grid changes its size (a grid filled before it was shown);
    // a width set afterwards ends that.
    grid.resize(800, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
              viewOf(grid)->viewport()->width());
    grid.Column(2)->setWidth(1500);
    grid.resize(700, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Column(2)->width(), 1500);
}

// A grid with room widens, on the screen only, the columns whose contents or captions are
// cut, in display order as far as the room goes. The widths set stay (nothing is reported to
// be stored), a column the user resized is left as it is, and a grid made smaller gives the
// room back.
TEST(DataGrid, CutColumnsTakeTheRoomTheGridHas)
{
    DataGrid grid;
    grid.AddColumn(QStringLiteral("EAN"), QStringLiteral("EAN"), 300);
    grid.AddColumn(QStringLiteral("Bezeichnung"), QStringLiteral("Artikelbezeichnung"), 450);
    grid.AddColumn(QStringLiteral("Datum"), QStringLiteral("Datum"), 300);
    grid.AddRow(QStringLiteral("4006381333931\tDinkelvollkornbrot mit Sonnenblumenkernen\t24.12.2026"));
    QSignalSpy resizes(&grid, &DataGrid::ColumnResize);
    QTableView *view = viewOf(grid);
    QHeaderView *header = view->horizontalHeader();
    // The pixels a section needs: its widest cell or its caption, whichever is larger. The cast is
    // there because QTableView makes sizeHintForColumn() protected, while the base class has it
    // public.
    const auto need = [view, header](int section) {
        return std::max(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(section),
                        header->sectionSizeHint(section));
    };
    const auto whole = [&] {
        for (int section = 0; section < 3; ++section) {
            if (header->sectionSize(section) < need(section))
                return false;
        }
        return true;
    };
    grid.resize(800, 200);
    grid.show();
    // The widening happens in the event loop after the grid is shown, so the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor(whole, 5000)) << header->sectionSize(0) << "/" << need(0) << " " << header->sectionSize(1)
                                               << "/" << need(1) << " " << header->sectionSize(2) << "/" << need(2);
    EXPECT_LE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), view->viewport()->width());
    // width() still answers with the widths set, although the sections on the screen are wider by
    // now.
    for (const auto &[index, twips] : {std::pair{1, 300}, {2, 450}, {3, 300}})
        EXPECT_EQ(grid.Column(index)->width(), twips);
    EXPECT_EQ(resizes.count(), 0);

    // Little room: every caption stays whole; the first columns take what they lack as far
    // as the rest goes, the last keeps its caption; nothing spills over.
    grid.resize(need(0) + need(1) + 40, 200);
    const auto sum = [header] { return header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return sum() == view->viewport()->width(); }, 5000)) << sum();
    EXPECT_EQ(header->sectionSize(0), need(0));
    EXPECT_GE(header->sectionSize(1), header->sectionSizeHint(1));
    EXPECT_LT(header->sectionSize(2), need(2));
    EXPECT_EQ(header->sectionSize(2), header->sectionSizeHint(2));

    // The user's width stands.
    header->resizeSection(1, 40);
    grid.resize(800, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(2) >= need(2); }, 5000));
    EXPECT_EQ(header->sectionSize(1), 40);
    EXPECT_EQ(resizes.count(), 1);

    // The widths set wider together than the grid: it scrolls anyway, and each cut column
    // takes what it lacks; the user's width still stands.
    grid.Column(3)->setWidth(PixelsToTwipsX(view->viewport()->width() + 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(2) > view->viewport()->width(); }, 5000));
    QCoreApplication::processEvents(); // the fit that the new width queued
    EXPECT_GE(header->sectionSize(0), need(0));
    EXPECT_EQ(header->sectionSize(1), 40);
    EXPECT_EQ(resizes.count(), 1);
}

// Widths stored narrower than the captions ("EK Preis", "Steuersatz", "Lieferant-Nr" in a
// few hundred twips): every caption stands whole, in a grid with room as in one without,
// where the grid scrolls sideways instead.
TEST(DataGrid, EveryCaptionStandsWhole)
{
    // 900 pixels leave room for all four captions, 200 do not; the same condition must hold in
    // both.
    for (const int gridWidth : {900, 200}) {
        DataGrid grid;
        grid.AddColumn(QStringLiteral("EKPreis"), QStringLiteral("EK Preis"), 200);
        grid.AddColumn(QStringLiteral("SteuerSatz"), QStringLiteral("Steuersatz"), 250);
        grid.AddColumn(QStringLiteral("LieferantenNr"), QStringLiteral("Lieferant-Nr"), 300);
        grid.AddColumn(QStringLiteral("AnsprechPartner"), QStringLiteral("Ansprechpartner"), 400);
        grid.AddRow(QStringLiteral("1,00\t19\t7\tAnna"));
        grid.resize(gridWidth, 200);
        grid.show();
        QHeaderView *header = viewOf(grid)->horizontalHeader();
        const auto whole = [header] {
            for (int section = 0; section < header->count(); ++section) {
                if (header->sectionSize(section) < header->sectionSizeHint(section))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(whole, 5000)) << gridWidth;
        for (const auto &[index, twips] : {std::pair{1, 200}, {2, 250}, {3, 300}, {4, 400}})
            EXPECT_EQ(grid.Column(index)->width(), twips) << "the stored widths stay";
    }
}

TEST(DataGrid, FittedColumnsFollowTheirRowsAndTheGridsFont)
{
    DataGrid grid;
    grid.AddColumn(QStringLiteral("EAN"), QStringLiteral("EAN"), 300);
    grid.AddColumn(QStringLiteral("Bezeichnung"), QStringLiteral("Artikelbezeichnung"), 450);
    grid.AddRow(QStringLiteral("4006381333931\tBrot"));
    QTableView *view = viewOf(grid);
    QHeaderView *header = view->horizontalHeader();
    const auto need = [view, header](int section) {
        return std::max(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(section),
                        header->sectionSizeHint(section));
    };
    // Asks for equality, not just for enough width, so a column that stays too wide after a
    // refresh would fail as well.
    const auto fitted = [&] { return header->sectionSize(0) == need(0) && header->sectionSize(1) == need(1); };
    grid.resize(900, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitFor(fitted, 5000)) << header->sectionSize(1) << "/" << need(1);

    // A longer text in a new row, then the same texts in a larger font: each refresh measures
    // what the rows show now.
    grid.AddRow(QStringLiteral("4006381333932\tDinkelvollkornbrot mit Sonnenblumenkernen"));
    grid.Refresh();
    ASSERT_TRUE(QTest::qWaitFor(fitted, 5000)) << header->sectionSize(1) << "/" << need(1);
    const int before = header->sectionSize(1);
    QFont larger = view->font();
    // Scaling by points works only for a font whose size was set in points; for one set in pixels
    // pointSizeF() answers -1.
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    view->setFont(larger);
    grid.Refresh();
    ASSERT_TRUE(QTest::qWaitFor(fitted, 5000)) << header->sectionSize(1) << "/" << need(1);
    // Makes sure the larger font really changed the measure; otherwise the wait above could be met
    // by the old width.
    EXPECT_GT(header->sectionSize(1), before);
}

// The columns' header is as high as its captions need, whatever the cells hold; a column that
// sizes itself to its cells follows a changed cell.
TEST(DataGrid, TheHeaderFollowsItsCaptionsAndAColumnSizedToItsCellsFollowsTheCells)
{
    DataGrid grid;
    grid.AddColumn(QStringLiteral("EAN"), QStringLiteral("EAN"), 300);
    grid.AddColumn(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"), 450);
    GridRow *row = grid.AddRow(QStringLiteral("4006381333931\tBrot"));
    grid.resize(900, 200);
    grid.show();
    QTableView *view = viewOf(grid);
    QHeaderView *header = view->horizontalHeader();
    const int height = header->sizeHint().height();

    // Hands this section's width to Qt, which then follows the cells only if the model reports
    // their changes.
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    const int narrow = header->sectionSize(1);
    // Changes the cell through the row object and without a Refresh(); the report of this one
    // change has to be enough.
    row->setCell(QStringLiteral("Bezeichnung"), QStringLiteral("Dinkelvollkornbrot mit Sonnenblumenkernen"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return header->sectionSize(1) > narrow; }, 5000)) << header->sectionSize(1);
    // The wider cell must not influence the header's height, which comes from the captions alone.
    EXPECT_EQ(header->sizeHint().height(), height);

    // A caption of two lines makes it higher.
    grid.Column(1)->setCaption(QStringLiteral("EAN\nCode"));
    EXPECT_GT(header->sizeHint().height(), height);
}

TEST(DataGrid, PositionsDecideTheDisplayOrder)
{
    DataGrid grid;
    fillArticles(grid);
    // Positions count from 0 and -1 means the front. EAN, Bezeichnung, Preis becomes Preis, EAN,
    // Bezeichnung, and moving EAN to 2 then gives Preis, Bezeichnung, EAN.
    grid.Column(QStringLiteral("Preis"))->setPosition(-1);
    grid.Column(QStringLiteral("EAN"))->setPosition(2);
    QHeaderView *header = viewOf(grid)->horizontalHeader();
    // logicalIndex() turns a place on the screen into the column's original number: Preis, created
    // third, is section 2 and now stands first.
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_EQ(header->logicalIndex(1), 1);
    EXPECT_EQ(header->logicalIndex(2), 0);
    QString list;
    // A hidden column is left out of the list that Export() fills in, while the others keep their
    // display order.
    grid.Column(QStringLiteral("Bezeichnung"))->setVisible(false);
    grid.Export(QString(), Grid::ExportXml, list, 0); // fails on the path, but fills the list
    EXPECT_EQ(list, QStringLiteral("Preis,EAN"));
}

// --- Unbound rows ----------------------------------------------------------------------

TEST(DataGrid, UnboundRowsSplitAtTabsAndAreFoundByKey)
{
    DataGrid grid;
    fillArticles(grid);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.Row(QStringLiteral("B"))->index(), 2);
    EXPECT_EQ(grid.Row(2)->cell(QStringLiteral("Bezeichnung")), QStringLiteral("birnen"));
    // A change made through the row object is at once what CellText() returns.
    grid.Row(QStringLiteral("C"))->setCell(QStringLiteral("Preis"), QStringLiteral("0,99 €"));
    EXPECT_EQ(grid.CellText(3, QStringLiteral("Preis")), QStringLiteral("0,99 €"));
    EXPECT_EQ(grid.FindRow(QStringLiteral("EAN"), QStringLiteral("4003")), 3);
    // Rows count from 1, so 0 can stand for "not found".
    EXPECT_EQ(grid.FindRow(QStringLiteral("EAN"), QStringLiteral("9999")), 0);
}

TEST(DataGrid, RowsAddedInOneStepFollowTheOthersAndKeepTheCallersListsApart)
{
    DataGrid grid;
    fillArticles(grid);
    const QStringList pears = {QStringLiteral("4005"), QStringLiteral("Birnen")};
    // Each entry is a row key with its list of cells. The second row brings only one cell for
    // three columns.
    grid.AddRows({{QStringLiteral("E"), pears}, {QStringLiteral("F"), {QStringLiteral("4006")}}});
    ASSERT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.Row(QStringLiteral("E"))->index(), 5);
    EXPECT_EQ(grid.CellText(5, QStringLiteral("Bezeichnung")), QStringLiteral("Birnen"));
    EXPECT_EQ(grid.Row(6)->cell(QStringLiteral("Preis")), QString()) << "a short list leaves the rest empty";
    EXPECT_EQ(viewOf(grid)->model()->rowCount(), 6) << "the view sees every row";
    grid.Row(5)->setCell(QStringLiteral("Bezeichnung"), QStringLiteral("Quitten"));
    EXPECT_EQ(pears.at(1), QStringLiteral("Birnen")) << "an edit changes the grid's row only";
    // cells() returns the cells the row was given, here two; it is not padded to the number of
    // columns.
    EXPECT_EQ(grid.Row(5)->cells(), (QStringList{QStringLiteral("4005"), QStringLiteral("Quitten")}));
    // An empty list is allowed and changes nothing.
    grid.AddRows({});
    EXPECT_EQ(grid.rowCount(), 6);
}

TEST(DataGrid, CheckBoxChangesCanBeRefused)
{
    DataGrid grid;
    grid.setCheckBoxes(true);
    fillArticles(grid);
    std::vector<std::pair<int, bool>> changes;
    bool refuse = false;
    // The handler notes each change before it decides, so the refused one for row 2 is in the
    // expected list too. The grid reads cancel after the handler returns and then leaves the box
    // as it was.
    QObject::connect(&grid, &DataGrid::OnCheckBoxChange, [&](int row, bool value, bool &cancel) {
        changes.emplace_back(row, value);
        cancel = refuse;
    });
    grid.Row(1)->setChecked(true); // from code, as while a list fills
    refuse = true;
    grid.Row(2)->setChecked(true);
    EXPECT_TRUE(grid.Row(1)->checked());
    EXPECT_FALSE(grid.Row(2)->checked());

    // A click on the check box and Space.
    refuse = false;
    grid.resize(500, 300);
    grid.show();
    QTableView *view = viewOf(grid);
    // Model row 2 is grid row 3. The click goes to the viewport, since that is the widget that
    // receives the mouse in a Qt table.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_TRUE(grid.Row(3)->checked());
    view->setCurrentIndex(view->model()->index(3, 2)); // Space in any cell of the row
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(grid.Row(4)->checked());
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(grid.Row(4)->checked());
    // Rows 1 and 2 come from code, row 3 from the click, and row 4 twice from Space, once to tick
    // and once to clear the box.
    const std::vector<std::pair<int, bool>> expected = {{1, true}, {2, true}, {3, true}, {4, true}, {4, false}};
    EXPECT_EQ(changes, expected);
}

// --- Sort ------------------------------------------------------------------------------

TEST(DataGrid, HeaderClicksCycleTheSortCodeOfOneColumn)
{
    DataGrid grid;
    fillArticles(grid);
    grid.resize(600, 300);
    grid.show();
    QSignalSpy sorted(&grid, &DataGrid::AfterSort);
    QHeaderView *header = viewOf(grid)->horizontalHeader();
    // Clicks 5 pixels to the right of a section's left edge, halfway down the header, using the
    // section's place on the screen.
    auto clickHeader = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    struct Step
    {
        int section;
        int eanState, nameState, priceState;
        QStringList names;
    };
    // State 1 is ascending, 2 descending and 0 unsorted. A third click on the same column returns
    // to 1, so there is no unsorted step in the cycle. Names sort without regard to case and with
    // Ä next to A, which puts birnen between Äpfel and Quitten. Clicking another column resets the
    // first to 0.
    const Step steps[] = {
        {1, 0, 1, 0, {"Ananas", "Äpfel", "birnen", "Quitten"}},
        {1, 0, 2, 0, {"Quitten", "birnen", "Äpfel", "Ananas"}},
        {1, 0, 1, 0, {"Ananas", "Äpfel", "birnen", "Quitten"}},
        // Amounts sort by value; the empty cell comes first.
        {2, 0, 0, 1, {"Quitten", "Ananas", "Äpfel", "birnen"}},
    };
    for (const Step &step : steps) {
        clickHeader(step.section);
        EXPECT_EQ(grid.Column(1)->sortState(), step.eanState);
        EXPECT_EQ(grid.Column(2)->sortState(), step.nameState);
        EXPECT_EQ(grid.Column(3)->sortState(), step.priceState);
        EXPECT_EQ(columnTexts(grid, QStringLiteral("Bezeichnung")), step.names);
    }
    EXPECT_EQ(sorted.count(), 4);
    // With column sorting switched off a click on the header is ignored and AfterSort stays
    // silent.
    grid.setAllowColumnSort(false);
    clickHeader(0);
    EXPECT_EQ(sorted.count(), 4);
    EXPECT_THROW(grid.Sort(QStringLiteral("Fehlt"), 1), platform::Error);
}

TEST_F(BoundGridTest, SortReordersTheRecordsetWalkAndKeepsTheCurrentRecord)
{
    DataGrid grid;
    grid.setDataSource(recordset);
    // The current record is the one to follow: sorting by Menge downwards moves Nr 2 to the top,
    // and both the grid's row and the recordset have to go with it.
    grid.setRow(2); // Nr 2
    grid.Sort(QStringLiteral("Menge"), Grid::SortDescending);
    EXPECT_EQ(grid.Column(QStringLiteral("Menge"))->sortState(), 2);
    EXPECT_EQ(grid.CellValue(grid.row(), QStringLiteral("Nr")).toInt(), 2);
    EXPECT_EQ(recordset->Fields(QStringLiteral("Nr")).Value().toInt(), 2);
    QList<int> walk;
    // The sort reaches the recordset itself, so code that walks it meets the records in the order
    // the user sees. The walk ends past the last record, away from the grid's row.
    for (recordset->MoveFirst(); !recordset->Eof(); recordset->MoveNext())
        walk << recordset->Fields(QStringLiteral("Nr")).Value().toInt();
    EXPECT_EQ(walk, (QList<int>{2, 1, 3}));
    // Nulls come first.
    grid.Sort(QStringLiteral("Datum"), Grid::SortAscending);
    EXPECT_EQ(grid.CellValue(1, QStringLiteral("Nr")).toInt(), 3);
    // Only one column carries the sort mark; the new sort on Datum takes it from Menge.
    EXPECT_EQ(grid.Column(QStringLiteral("Menge"))->sortState(), 0);
}

// --- Binding, RowLoaded, navigation ----------------------------------------------------

TEST_F(BoundGridTest, BindingMakesColumnsAndGoesToTheFirstRow)
{
    DataGrid grid;
    QSignalSpy rowChanges(&grid, &DataGrid::RowChange);
    // Puts the recordset on its last record first, to show that binding does not start from where
    // it happens to stand.
    recordset->MoveLast();
    grid.setDataSource(recordset);
    EXPECT_EQ(grid.columnCount(), 8);
    EXPECT_EQ(grid.Column(2)->key(), QStringLiteral("Name"));
    EXPECT_EQ(grid.Column(2)->caption(), QStringLiteral("Name"));
    // The kinds come from the field types of the recordset; nobody has set them on the columns.
    EXPECT_EQ(grid.Column(QStringLiteral("Preis"))->valueKind(), Grid::KindCurrency);
    EXPECT_EQ(grid.Column(QStringLiteral("Aktiv"))->valueKind(), Grid::KindBoolean);
    EXPECT_EQ(grid.Column(QStringLiteral("Menge"))->valueKind(), Grid::KindNumber);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(recordset->AbsolutePosition(), 1);
    // Binding raises RowChange exactly once, so a window can fill its detail fields from that one
    // event.
    ASSERT_EQ(rowChanges.count(), 1);
    EXPECT_EQ(rowChanges[0][0].toInt(), 1);
    EXPECT_EQ(grid.CellText(1, QStringLiteral("Preis")), QStringLiteral("1.234,50"));
    EXPECT_EQ(grid.CellValue(3, QStringLiteral("Nr")).toInt(), 3);
    // Reading a value from row 3 has left the recordset on record 1.
    EXPECT_EQ(recordset->AbsolutePosition(), 1);

    // Columns made before binding match the fields by key; fields without one stay readable.
    DataGrid chosen;
    chosen.AddColumn(QStringLiteral("Name"), QStringLiteral("Artikel"));
    chosen.AddColumn(QStringLiteral("Fehlt"), QStringLiteral("Ohne Feld"));
    chosen.setDataSource(recordset);
    // With columns of its own the grid adds none for the remaining fields.
    EXPECT_EQ(chosen.columnCount(), 2);
    EXPECT_EQ(chosen.CellText(2, QStringLiteral("Name")), QStringLiteral("Tab\tgetrennt"));
    // A column whose key matches no field shows empty cells and is no error.
    EXPECT_EQ(chosen.CellText(2, QStringLiteral("Fehlt")), QString());
    EXPECT_EQ(chosen.CellValue(2, QStringLiteral("Menge")).toDouble(), 1000000.0);
}

TEST_F(BoundGridTest, RowLoadedSeesItsRowAndLeavesTheRecordsetOnTheCurrentRecord)
{
    DataGrid grid;
    std::vector<std::pair<int, int>> seen; // grid row, recordset Nr while the handler ran
    // While the handler runs, the recordset stands on the record of the row being made, so other
    // code called from here can read its fields. Row and Nr agree because the recordset is ordered
    // by Nr.
    QObject::connect(&grid, &DataGrid::RowLoaded, [&](int row, LoadedRow &rowObject) {
        seen.emplace_back(row, recordset->Fields(QStringLiteral("Nr")).Value().toInt());
        if (rowObject.Value(QStringLiteral("Preis")).toDouble() < 0) {
            rowObject.SetForeColor(QStringLiteral("Preis"), 255);
            // SetText() changes only what is shown: the cell reads "storniert", while CellValue()
            // still gives -7.
            rowObject.SetText(QStringLiteral("Preis"), QStringLiteral("storniert"));
        }
    });
    grid.setDataSource(recordset);
    grid.setRow(2);
    grid.resize(700, 300);
    grid.show();
    // The rows are made as they are needed for showing, so the test waits until all three have
    // passed the handler.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 3; }));
    for (const auto &[row, nr] : seen)
        EXPECT_EQ(row, nr);
    // After making the rows the grid has put the recordset back on the current record, Nr 2.
    EXPECT_EQ(recordset->Fields(QStringLiteral("Nr")).Value().toInt(), 2);
    EXPECT_EQ(grid.CellText(3, QStringLiteral("Preis")), QStringLiteral("storniert"));
    EXPECT_EQ(grid.CellValue(3, QStringLiteral("Preis")).toDouble(), -7.0);
    const QModelIndex cell = viewOf(grid)->model()->index(2, 2);
    // The number 255 has its red part in the lowest byte, which is why it comes out as pure red.
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Texts stay until a refresh.
    const std::size_t before = seen.size();
    grid.CellText(3, QStringLiteral("Preis"));
    EXPECT_EQ(seen.size(), before);
    grid.Refresh();
    EXPECT_GT(seen.size(), before);
    EXPECT_EQ(grid.row(), 2);
}

TEST_F(BoundGridTest, ReusedLooksFollowTheValuesOfTheirRows)
{
    DataGrid grid;
    std::map<int, int> loads; // Nr -> RowLoaded calls
    reuseLooks(grid, loads);
    grid.resize(700, 300);
    grid.show();
    grid.Refresh();
    // Each row was made once although the grid was both shown and refreshed: unchanged values let
    // the refresh keep the looks.
    ASSERT_EQ(loads, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    const auto names = [&grid] { return nameTexts(grid); };
    const QStringList before = names();

    // A new row, re-read with the rest: only the new row is made.
    recordset->AddNew();
    recordset->Fields(QStringLiteral("Nr")).setValue(4);
    recordset->Fields(QStringLiteral("Name")).setValue(QStringLiteral("Neu"));
    recordset->Update();
    // The requery reads every record anew. Rows 1 to 3 are still not made again, since reuse goes
    // by their values and not by whether they were read afresh.
    recordset->Requery();
    grid.Refresh();
    EXPECT_EQ(loads, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(names(), before + QStringList{QStringLiteral("4:Neu")});

    // A row another connection changed is made again, the others not.
    connection->Execute(QStringLiteral("UPDATE tbExport SET Name = 'Zwei' WHERE Nr = 2"));
    // The recordset does not see the UPDATE until it reads again; the refresh then finds the
    // changed value in record 2 alone.
    recordset->Requery();
    grid.Refresh();
    EXPECT_EQ(loads, (std::map<int, int>{{1, 1}, {2, 2}, {3, 1}, {4, 1}}));
    EXPECT_EQ(grid.CellText(2, QStringLiteral("Name")), QStringLiteral("2:Zwei"));

    // Rows moving up after a delete show their own looks, not those of the rows before them.
    connection->Execute(QStringLiteral("DELETE FROM tbExport WHERE Nr = 1"));
    recordset->Requery();
    grid.Refresh();
    ASSERT_EQ(grid.rowCount(), 3);
    // With Nr 1 gone, row 1 shows record 2 and so on, so each text must start with the row number
    // plus one.
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(grid.CellText(row, QStringLiteral("Name")).startsWith(QString::number(row + 1) + u':')) << row;

    // A new data source makes every row again.
    grid.setDataSource(recordset);
    grid.Refresh();
    EXPECT_EQ(loads[3], 3);
}

// Rows the recordset takes in, one by one, without a refresh: the new row alone is made and
// measured, the other rows keep their looks at their new places, and a column the new row's
// text does not fit widens while the grid has room.
TEST_F(BoundGridTest, ARowTakenInIsMadeAloneAndWidensTheColumnItDoesNotFit)
{
    DataGrid grid;
    std::map<int, int> loads; // Nr -> RowLoaded calls
    reuseLooks(grid, loads);
    grid.resize(1400, 300);
    grid.show();
    grid.Refresh();
    ASSERT_EQ(loads, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    QHeaderView *header = viewOf(grid)->horizontalHeader();
    // Takes the column shown in second place; the check below makes sure that it is Name before
    // its width is used.
    const int name = header->logicalIndex(1);
    ASSERT_EQ(header->model()->headerData(name, Qt::Horizontal).toString(), QStringLiteral("Name"));
    const int before = header->sectionSize(name);
    const auto names = [&grid] { return nameTexts(grid); };

    // The wide letters make the text longer than the column's present width, so that it has to
    // grow.
    const QString lang = QStringLiteral("Ein Name, breiter als jeder davor, WWWWWWWWWW");
    recordset->AddNew();
    recordset->Fields(QStringLiteral("Nr")).setValue(4);
    recordset->Fields(QStringLiteral("Name")).setValue(lang);
    recordset->Update();
    // Brings the new record into view, and PrepareVisibleRows() then makes the visible rows at
    // once, so the counts can be checked without waiting for events.
    grid.MoveLast();
    grid.PrepareVisibleRows();
    EXPECT_EQ(loads, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(names().last(), QStringLiteral("4:") + lang);
    const int widened = header->sectionSize(name);
    // The width must fit the text set by the handler, with its "4:" in front, not the shorter
    // value of the field.
    EXPECT_GE(widened, header->fontMetrics().horizontalAdvance(QStringLiteral("4:") + lang));
    EXPECT_GT(widened, before);

    // A row taken in ahead of the others (its key sorts first): each row keeps its own look.
    connection->Execute(QStringLiteral("INSERT INTO tbExport (Nr, Name) VALUES (0, 'Null')"));
    // The record was inserted past the recordset, which takes it in by its key here. Its place is
    // ahead of all the others, so the looks kept for them have to move down by one row.
    recordset->RefreshRows(QStringLiteral("Nr"), {ado::Variant(0)}, QStringLiteral("SELECT * FROM tbExport WHERE Nr = 0"), {},
                           false);
    grid.PrepareVisibleRows();
    // Only record 0 has been added to the counts; the shift of the other rows made none of them
    // again.
    EXPECT_EQ(loads, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    const QStringList texts = names();
    ASSERT_EQ(texts.size(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(texts[row].startsWith(QString::number(row) + u':')) << texts[row].toStdString();
    // A shorter row leaves the widths alone.
    EXPECT_EQ(header->sectionSize(name), widened);
}

TEST_F(BoundGridTest, CurrentRowAndRecordMoveTogether)
{
    DataGrid grid;
    grid.setDataSource(recordset);
    std::vector<int> changes;
    QObject::connect(&grid, &DataGrid::RowChange, [&changes](int row) { changes.push_back(row); });
    grid.MoveLast();
    grid.MovePrevious();
    grid.MoveFirst();
    grid.MoveNext();
    // One event for each move: last row 3, back to 2, first row 1, on to 2.
    EXPECT_EQ(changes, (std::vector<int>{3, 2, 1, 2}));
    EXPECT_EQ(recordset->Fields(QStringLiteral("Nr")).Value().toInt(), 2);

    // A user's move in the view moves the recordset.
    QTableView *view = viewOf(grid);
    // Model row 2 is grid row 3; the change of the view's current cell has to reach the recordset.
    view->setCurrentIndex(view->model()->index(2, 1));
    EXPECT_EQ(recordset->Fields(QStringLiteral("Nr")).Value().toInt(), 3);
    EXPECT_EQ(changes.back(), 3);

    // Keys forwarded from another control.
    int key = Vk::Home;
    int shift = 0;
    // True tells the forwarding control that the grid has used the key. A letter is refused below,
    // so it can go on to the control that has the focus.
    EXPECT_TRUE(grid.HandleKeyDown(key, shift));
    EXPECT_EQ(grid.row(), 1);
    key = Vk::Down;
    EXPECT_TRUE(grid.HandleKeyDown(key, shift));
    EXPECT_EQ(recordset->AbsolutePosition(), 2);
    key = 'A';
    EXPECT_FALSE(grid.HandleKeyDown(key, shift));

    // The recordset moved by the window: the grid follows without RowChange.
    const std::size_t before = changes.size();
    recordset->MoveLast();
    // Gives the grid the chance to follow: the move was made on the recordset, behind the grid's
    // back.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(BoundGridTest, RefreshAfterRequeryKeepsTheCurrentRecord)
{
    DataGrid grid;
    grid.setDataSource(recordset);
    grid.setRow(3);
    // Nr 0 sorts to the front, so record 3 moves from row 3 to row 4. Keeping the row number would
    // land on record 2; the grid has to look for the record.
    connection->Execute(QStringLiteral("INSERT INTO tbExport (Nr, Name) VALUES (0, 'Neu')"));
    recordset->Requery();
    grid.Refresh();
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.CellValue(grid.row(), QStringLiteral("Nr")).toInt(), 3);
    EXPECT_EQ(recordset->Fields(QStringLiteral("Nr")).Value().toInt(), 3);
    // The current record is gone: the grid stays on the first row.
    connection->Execute(QStringLiteral("DELETE FROM tbExport WHERE Nr = 3"));
    recordset->Requery();
    grid.Refresh();
    EXPECT_EQ(grid.row(), 1);
}

// --- Find ------------------------------------------------------------------------------

TEST_F(BoundGridTest, FindCriteria)
{
    // The doubled quote in the SQL text stores the name O'Brien, which one of the criteria below
    // looks for.
    connection->Execute(QStringLiteral("INSERT INTO tbExport (Nr, Name, Menge) VALUES (42, 'O''Brien', 42)"));
    recordset->Requery();
    DataGrid grid;
    grid.setDataSource(recordset);
    struct Case
    {
        const char *criteria;
        int row; // 0: no match
    };
    // The first match from the top counts: "Menge >= 42" gives row 2 although row 4 fits too. In
    // LIKE the percent sign stands for any run of characters and the underscore for exactly one,
    // so '_ü%' wants ü as the second letter. Square brackets around a column name are allowed.
    const Case cases[] = {
        {"Nr = 3", 3},
        {"Nr='42'", 4},             // a quoted number against a numeric field
        {"Name = 'o''brien'", 4},    // doubled quote, text without regard to case
        {"Name LIKE 'tab%'", 2},
        {"Name LIKE '_ü%'", 1},
        {"Name LIKE '%straße%'", 3},
        {"Menge > 999999", 2},
        {"Menge >= 42", 2},
        {"Menge <= 1", 3},
        {"Menge < 1", 3},
        {"Nr <> 1", 2},
        {"[Name] = 'Fehlt'", 0},
        {"Notiz = 'x''y'", 3},
        {"Datum = '05.03.2024'", 1},
    };
    for (const Case &c : cases) {
        // Starts each search from the last row. A match in row 1 shows that the search begins at
        // the top and not at the current row.
        grid.setRow(4);
        // Created after setRow(4), so that move is not counted, and anew for each criterion.
        QSignalSpy changes(&grid, &DataGrid::RowChange);
        const bool found = grid.Find(QString::fromUtf8(c.criteria));
        EXPECT_EQ(found, c.row != 0) << c.criteria;
        // A search without a match leaves the current row at 4 and raises no RowChange.
        EXPECT_EQ(grid.row(), c.row != 0 ? c.row : 4) << c.criteria;
        EXPECT_EQ(changes.count(), found ? 1 : 0) << c.criteria;
    }
    // In turn: no operator, no value, an open quote, an unknown column, a text without quotes. A
    // malformed criterion is an error, unlike a well-formed one that finds nothing.
    for (const char *bad : {"Nr", "Nr = ", "Name = 'offen", "Fehlt = 1", "Name = ab"}) {
        try {
            grid.Find(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), 5) << bad;
        }
    }
}

TEST(DataGrid, FindInUnboundRows)
{
    DataGrid grid;
    fillArticles(grid);
    // Unbound cells are texts, yet a number without quotes is accepted against them.
    EXPECT_TRUE(grid.Find(QStringLiteral("EAN = 4002")));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_TRUE(grid.Find(QStringLiteral("Bezeichnung LIKE 'QU%'")));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_FALSE(grid.Find(QStringLiteral("EAN = '5000'")));
    EXPECT_EQ(grid.row(), 3);
}

// --- Delete ----------------------------------------------------------------------------

TEST(DataGrid, DeleteRaisesItsEventsInOrder)
{
    DataGrid grid;
    grid.setMultiSelect(true);
    fillArticles(grid);
    QStringList events;
    bool cancel = false;
    // The answer is taken from a variable outside, so the same handler first refuses the delete
    // and later lets it pass.
    QObject::connect(&grid, &DataGrid::BeforeDelete, [&](bool &c) {
        events << QStringLiteral("Before");
        c = cancel;
    });
    QObject::connect(&grid, &DataGrid::DeleteProgress,
                     [&](int done, int total) { events << QStringLiteral("Progress %1/%2").arg(done).arg(total); });
    QObject::connect(&grid, &DataGrid::DeleteError, [&](const QString &reason) { events << QStringLiteral("Error ") + reason; });
    QObject::connect(&grid, &DataGrid::AfterDelete, [&] { events << QStringLiteral("After"); });

    grid.setRowSelected(1, true);
    grid.setRowSelected(3, true);
    cancel = true;
    grid.DeleteSelected();
    // A refused delete ends after the question: no progress, no AfterDelete, and all four rows
    // stay.
    EXPECT_EQ(events, QStringList{"Before"});
    EXPECT_EQ(grid.rowCount(), 4);

    events.clear();
    cancel = false;
    grid.DeleteSelected();
    EXPECT_EQ(events, (QStringList{"Before", "Progress 1/2", "Progress 2/2", "After"}));
    // Rows 1 and 3 are gone. Removing row 1 moves the old row 3 up to place 2, and the second
    // delete still has to hit the right one.
    EXPECT_EQ(columnTexts(grid, QStringLiteral("EAN")), (QStringList{"4002", "4004"}));
}

TEST(DataGrid, BeforeDeleteMayNarrowTheSelectionAndDeleteAgain)
{
    DataGrid grid;
    grid.setMultiSelect(true);
    fillArticles(grid);
    QStringList events;
    // DeleteSelected() raises BeforeDelete again from within this handler; the flag lets the inner
    // call through and ends the recursion.
    bool inner = false;
    QObject::connect(&grid, &DataGrid::BeforeDelete, [&](bool &cancel) {
        events << QStringLiteral("Before");
        if (inner)
            return;
        // Keep row 2 out, delete the rest in a full inner cycle, then stop the outer one.
        inner = true;
        grid.setRowSelected(2, false);
        grid.DeleteSelected();
        inner = false;
        // The rows are already deleted by the inner call, so the outer one must stop here instead
        // of starting its own round.
        cancel = true;
    });
    QObject::connect(&grid, &DataGrid::DeleteProgress,
                     [&](int done, int total) { events << QStringLiteral("Progress %1/%2").arg(done).arg(total); });
    QObject::connect(&grid, &DataGrid::AfterDelete, [&] { events << QStringLiteral("After"); });
    grid.SelectAll();
    grid.DeleteSelected();
    // The two Before belong to the outer and the inner call. The three steps and the single After
    // are the inner call's, for rows 1, 3 and 4.
    EXPECT_EQ(events, (QStringList{"Before", "Before", "Progress 1/3", "Progress 2/3", "Progress 3/3", "After"}));
    EXPECT_EQ(columnTexts(grid, QStringLiteral("EAN")), QStringList{"4002"});
}

TEST_F(BoundGridTest, FailingDeleteStopsAtThatRowAndTheDeleteKeyRunsTheFlow)
{
    DataGrid grid;
    grid.setMultiSelect(true);
    // Allows the Delete key in the view to start the same flow as DeleteSelected().
    grid.setAllowDelete(true);
    grid.setDataSource(recordset);
    QStringList events;
    QObject::connect(&grid, &DataGrid::DeleteProgress,
                     [&](int done, int total) { events << QStringLiteral("Progress %1/%2").arg(done).arg(total); });
    QObject::connect(&grid, &DataGrid::DeleteError, [&](const QString &) { events << QStringLiteral("Error"); });
    QObject::connect(&grid, &DataGrid::AfterDelete, [&] {
        events << QStringLiteral("After");
        recordset->Requery(); // as the list windows do
        grid.Refresh();
    });
    grid.SelectAll();
    // Another station deletes row 2 meanwhile: the delete stops there and row 3 stays.
    connection->Execute(QStringLiteral("DELETE FROM tbExport WHERE Nr = 2"));
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    // The steps count against the three rows selected. AfterDelete is raised even after the error,
    // so the window can read the list again and show what is left.
    EXPECT_EQ(events, (QStringList{"Progress 1/3", "Error", "After"}));
    // Nr 1 was deleted by the grid and Nr 2 by the other statement. Nr 3 was selected too, but
    // came after the row that failed.
    EXPECT_EQ(storedNrs(), QList<int>{3});
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.CellValue(1, QStringLiteral("Nr")).toInt(), 3);
}

// A shown grid moves its current row away from a row the recordset removes; the delete of
// a whole selection must still remove exactly the selected rows, and the window hears of
// the new current row once, after the delete.
TEST_F(BoundGridTest, DeletingAShownSelectionFromTheCurrentRowRemovesEveryRow)
{
    DataGrid grid;
    grid.setMultiSelect(true);
    grid.setDataSource(recordset);
    grid.resize(800, 300);
    grid.show();
    QStringList events;
    QObject::connect(&grid, &DataGrid::RowChange, [&](int row) { events << QStringLiteral("RowChange %1").arg(row); });
    QObject::connect(&grid, &DataGrid::DeleteError, [&](const QString &reason) { events << QStringLiteral("Error ") + reason; });
    QObject::connect(&grid, &DataGrid::AfterDelete, [&] { events << QStringLiteral("After"); });
    grid.setRowSelected(1, true);
    grid.setRowSelected(2, true);
    // Selecting rows may have moved the current row; only the events of the delete itself are to
    // be looked at.
    events.clear();
    grid.DeleteSelected();
    EXPECT_EQ(events.filter(QStringLiteral("Error")), QStringList());
    EXPECT_EQ(storedNrs(), QList<int>{3});
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.CellValue(1, QStringLiteral("Nr")).toInt(), 3);
    // AfterDelete has to be the last event, so any RowChange is already out when a window reacts
    // to the end of the delete.
    EXPECT_EQ(events.indexOf(QStringLiteral("After")), events.size() - 1) << events.join(u", ").toStdString();
}

// --- Editing ---------------------------------------------------------------------------

TEST_F(BoundGridTest, EditsWriteThroughAndFailingEditsRevert)
{
    DataGrid grid;
    grid.setAllowEdit(true);
    grid.setDataSource(recordset);
    // Nr is locked for the last part of the test, where it must refuse to open an editor.
    grid.Column(QStringLiteral("Nr"))->setLocked(true);
    grid.Column(QStringLiteral("Menge"))->setType(Grid::TypeDecimal);
    grid.resize(800, 300);
    grid.show();
    QStringList events;
    QObject::connect(&grid, &DataGrid::BeforeEdit, [&](int row, int col, QString &text, bool &) {
        events << QStringLiteral("BeforeEdit %1,%2 %3").arg(row).arg(col).arg(text);
    });
    // The text comes by reference along with a cancel flag. The handler refuses "0" only, which
    // gives one accepted and one refused edit on the same cell.
    QObject::connect(&grid, &DataGrid::BeforeUpdate, [&](int, int, QString &text, bool &cancel) {
        events << QStringLiteral("BeforeUpdate ") + text;
        cancel = text == QLatin1String("0");
    });
    QObject::connect(&grid, &DataGrid::AfterUpdate, [&](int, int, const QString &text) { events << QStringLiteral("AfterUpdate ") + text; });
    QObject::connect(&grid, &DataGrid::EditError, [&](int number, const QString &) { events << QStringLiteral("EditError %1").arg(number); });
    // Return ends the edit; it is no key of the list (a window would open the record on it).
    QObject::connect(&grid, &DataGrid::KeyPress, [&](int &ascii) {
        if (ascii == 13)
            events << QStringLiteral("KeyPress 13");
    });

    auto editMenge = [&](const QString &typed) {
        // Runs one whole edit as a user would: open the cell, replace its text, press Return. The
        // editor is found by its object name, and it exists only while the cell is being edited.
        grid.EditCell(1, QStringLiteral("Menge"));
        auto *editor = grid.view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // A finished editor is removed by a deferred delete, which processEvents() alone may leave
        // pending. Without this line the next search for "txtCell" could find the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    editMenge(QStringLiteral("3,75"));
    editMenge(QStringLiteral("0"));
    // The second edit starts from 3,75, the value the first one wrote, and ends at BeforeUpdate: a
    // refused text has no AfterUpdate and no EditError.
    EXPECT_EQ(events, (QStringList{"BeforeEdit 1,4 2,5", "BeforeUpdate 3,75", "AfterUpdate 3,75",
                                   "BeforeEdit 1,4 3,75", "BeforeUpdate 0"}));
    auto stored = connection->Execute(QStringLiteral("SELECT Menge FROM tbExport WHERE Nr = 1"));
    EXPECT_DOUBLE_EQ(stored->Fields(0).Value().toDouble(), 3.75);

    // A text the field cannot take: the edit is cancelled and the cell shows the stored value.
    events.clear();
    grid.Column(QStringLiteral("Menge"))->setType(Grid::TypeText);
    editMenge(QStringLiteral("viel"));
    // BeforeEdit, BeforeUpdate and then EditError; the failed write takes the place of
    // AfterUpdate.
    EXPECT_EQ(events.size(), 3);
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("EditError"))) << events.join(QLatin1Char('|')).toStdString();
    // The failed write must not leave the record in edit mode, or the next move of the recordset
    // would try to save it again.
    EXPECT_EQ(recordset->EditMode(), ado::adEditNone);
    EXPECT_EQ(grid.CellText(1, QStringLiteral("Menge")), QStringLiteral("3,75"));

    // A locked column raises BeforeEdit and opens no editor.
    events.clear();
    grid.EditCell(2, QStringLiteral("Nr"));
    // The event names row 2, column 1 and the present text, so a window can still react to the
    // attempt on a locked column.
    EXPECT_EQ(events, QStringList{"BeforeEdit 2,1 2"});
    EXPECT_EQ(grid.view()->findChild<QLineEdit *>(QStringLiteral("txtCell")), nullptr);
}

TEST_F(BoundGridTest, TheCataloguesPlainColumnCodeEditsAsTextAndTheIntegerTypeTakesDigitsOnly)
{
    DataGrid grid;
    grid.setAllowEdit(true);
    grid.setDataSource(recordset);
    grid.resize(800, 300);
    grid.show();
    // Types into a cell of row 1 and returns what the editor held just before Return, so refused
    // characters can be seen. A missing editor gives an empty text; an ASSERT is not possible here
    // because the lambda returns a value.
    const auto typeInto = [&](const char *column, int type, const QString &typed) {
        grid.Column(QString::fromLatin1(column))->setType(type);
        grid.EditCell(1, QString::fromLatin1(column));
        auto *editor = grid.view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
        if (!editor)
            return QString();
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        const QString shown = editor->text();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    };
    // Code 1 is what the shipped list catalogues store for names, towns and the like.
    EXPECT_EQ(typeInto("Name", 1, QStringLiteral("Fulda")), QStringLiteral("Fulda"));
    EXPECT_EQ(connection->Execute(QStringLiteral("SELECT Name FROM tbExport WHERE Nr = 1"))->Fields(0).Value().toString(),
              QStringLiteral("Fulda"));
    // The letter is dropped while typing: 4, a, 2 leaves "42".
    EXPECT_EQ(typeInto("Nr", Grid::TypeInteger, QStringLiteral("4a2")), QStringLiteral("42"));
}

TEST_F(BoundGridTest, FailingEditWithoutHandlerShowsAnInformationBox)
{
    vyxtest::ScriptedDialogs dialogs;
    // The answer must be queued before the edit, because the box is opened while Return is being
    // handled.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString(), vbOK);
    DataGrid grid;
    grid.setAllowEdit(true);
    grid.setDataSource(recordset);
    grid.show();
    grid.EditCell(1, QStringLiteral("Nr"));
    auto *editor = grid.view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
    ASSERT_NE(editor, nullptr);
    // Nr is a number field, but its column has no special edit type here, so the editor accepts
    // the word and the write is what fails.
    editor->setText(QStringLiteral("eins"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The cell is back at the stored value once the box has been answered.
    EXPECT_EQ(grid.CellValue(1, QStringLiteral("Nr")).toInt(), 1);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].style, vbInformation);
}

TEST_F(BoundGridTest, BooleanCellsAreCheckBoxesThatWriteOnClickAndSpace)
{
    DataGrid grid;
    grid.setAllowEdit(true);
    grid.setDataSource(recordset);
    grid.resize(900, 300);
    grid.show();
    QTableView *view = viewOf(grid);
    // IndexOf() counts from 1 and the model from 0, hence the minus one.
    const int aktiv = grid.IndexOf(QStringLiteral("Aktiv")) - 1;
    const QModelIndex cell = view->model()->index(1, aktiv);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // One click both changes the box and writes the value; no editor is opened in between.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // Reads the value with a new query each time, so it shows what was written and not what the
    // grid displays.
    auto stored = [&] {
        return connection->Execute(QStringLiteral("SELECT Aktiv FROM tbExport WHERE Nr = 2"))->Fields(0).Value().toBool();
    };
    EXPECT_TRUE(stored());
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    view->setCurrentIndex(cell);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(stored());
    // Locking holds for Space as well: the value stays false although the cell is still the
    // current one.
    grid.Column(QStringLiteral("Aktiv"))->setLocked(true);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(stored());
}

TEST(DataGrid, ChoiceListCellsAskTheWindowForTheirEntries)
{
    DataGrid grid;
    grid.AddColumn(QStringLiteral("Dest"), QStringLiteral("Feld"));
    grid.AddColumn(QStringLiteral("Source"), QStringLiteral("Importfeld"), 1860)->setType(Grid::TypeChoiceList);
    grid.AddRow(QStringLiteral("Name"), 0, QString(), QStringLiteral("Name"));
    grid.setAllowEdit(true);
    grid.show();
    std::vector<int> asked;
    // Raised while EditCell() opens the cell. The handler has to add its entries before it
    // returns, as they are what the combo box is filled with.
    QObject::connect(&grid, &DataGrid::ChoiceListRequested, [&](int, int col, int) {
        asked.push_back(col);
        grid.AddListEntry(QString());
        grid.AddListEntry(QStringLiteral("Spalte A"));
        grid.AddListEntry(QStringLiteral("Spalte B"));
    });
    // The grid only reports the choice; writing it into the cell is left to the window's handler.
    QObject::connect(&grid, &DataGrid::ListEntryPicked, [&](int row, const QString &text) {
        grid.Row(row)->setCell(QStringLiteral("Source"), text);
    });
    grid.EditCell(1, QStringLiteral("Source"));
    auto *combo = grid.view()->findChild<QComboBox *>(QStringLiteral("cboChoice"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    // Changing the index from code does not emit activated(), the signal that stands for a user's
    // choice, so the test emits it itself.
    emit combo->activated(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Row(1)->cell(QStringLiteral("Source")), QStringLiteral("Spalte B"));
}

// --- Export ----------------------------------------------------------------------------

TEST_F(BoundGridTest, ExportFormatsMatchTheirGoldenFiles)
{
    DataGrid grid;
    grid.setDataSource(recordset);
    grid.Column(QStringLiteral("Name"))->setCaption(QStringLiteral("Artikelname"));
    // Notiz is hidden for the case with an empty column list, which exports the visible columns
    // only. The other cases name it in their list.
    grid.Column(QStringLiteral("Notiz"))->setVisible(false);
    struct Case
    {
        int format;
        QString columns;
        int option;
        QString qualifier;
        QString separator;
        const char *expected;
    };
    const QString all = QStringLiteral("Nr,Name,Preis,Menge,Datum,Zeit,Aktiv,Notiz");
    const Case cases[] = {
        {Grid::ExportText, all, Grid::HeaderCaptions, QString(), QStringLiteral("\t"), "expected.txt"},
        {Grid::ExportCsv, all, Grid::HeaderCaptions, QStringLiteral("\""), QStringLiteral(";"), "expected.csv"},
        {Grid::ExportExcel, all, Grid::HeaderCaptions, QString(), QString(), "expected.xls"},
        {Grid::ExportXml, all, Grid::HeaderCaptions, QString(), QString(), "expected.xml"},
        // All visible columns, keys in the header.
        {Grid::ExportCsv, QString(), Grid::HeaderKeys, QStringLiteral("\""), QStringLiteral(";"), "expected-keys.csv"},
    };
    for (const Case &c : cases) {
        const QString target = env.path(QStringLiteral("unbenannt"));
        // Export() takes the list by reference and may fill it in, so each case works on a copy.
        QString columns = c.columns;
        QSignalSpy errors(&grid, &DataGrid::ExportError);
        grid.Export(target, c.format, columns, c.option, 0, 0, c.qualifier, c.separator);
        EXPECT_EQ(errors.count(), 0) << c.expected;
        const QByteArray expected = readFile(casesFolder() + QStringLiteral("/grid-export/") + QString::fromLatin1(c.expected));
        // readFile() returns nothing for a missing file; without this check a missing expected
        // file and a failed export would compare as equal.
        ASSERT_FALSE(expected.isEmpty()) << c.expected;
        EXPECT_EQ(readFile(target), expected) << c.expected;
        // The file is written under exactly the name given; Export() adds no extension of its own.
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".csv")));
        // Removed so that the next format cannot pass on a file left by this one.
        QFile::remove(target);
    }
}

// An export onto a full disk that holds an earlier export: the earlier file stays byte for
// byte, and the grid reports the failure as a full disk (61), naming the file and the
// system's reason.
TEST_F(BoundGridTest, AnExportOntoAFullDiskKeepsTheEarlierFile)
{
    DataGrid grid;
    grid.setDataSource(recordset);
    vyxtest::FullDisk disk;
    const QString target = disk.path(QStringLiteral("datev.csv"));
    QString columns = QStringLiteral("Nr,Name");
    // The earlier export is made while the disk still has room, and its first line is checked so
    // that there is something real to keep.
    grid.Export(target, Grid::ExportCsv, columns, Grid::HeaderCaptions, 0, 0, QStringLiteral("\""), QStringLiteral(";"));
    const QByteArray before = disk.read(QStringLiteral("datev.csv"));
    ASSERT_TRUE(before.startsWith("\"Nr\";\"Name\"\r\n")) << before.constData();

    disk.fill();
    QSignalSpy errors(&grid, &DataGrid::ExportError);
    // More columns than before, so the new content would differ from the old and an overwritten
    // file would be noticed.
    columns = QStringLiteral("Nr,Name,Preis,Menge,Datum");
    grid.Export(target, Grid::ExportCsv, columns, Grid::HeaderCaptions, 0, 0, QStringLiteral("\""), QStringLiteral(";"));
    // The space is given back before the assertions, because a failing ASSERT would leave the test
    // at once.
    disk.release();

    ASSERT_EQ(errors.count(), 1) << "made full by " << disk.how().toStdString();
    // The signal carries the error number as its second value and the text as its third.
    EXPECT_EQ(errors[0][1].toInt(), 61);
    EXPECT_EQ(errors[0][2].toString(), QStringLiteral("Datenträger voll: ") + target + QStringLiteral(" (")
                                           + QString::fromLocal8Bit(std::strerror(disk.expectedError())) + u')');
    EXPECT_EQ(disk.read(QStringLiteral("datev.csv")), before);
    // The failed attempt must not leave a partial or temporary file beside the earlier export.
    EXPECT_EQ(disk.files(), QStringList{"datev.csv"});
}

TEST_F(BoundGridTest, ExportSkipsRowsAndReportsItsErrors)
{
    DataGrid grid;
    grid.setDataSource(recordset);
    // The handler is asked for each row and sets skip by reference. The total stays 3, since it
    // counts the rows of the grid and not those written.
    QObject::connect(&grid, &DataGrid::ExportRow, [](int row, int total, bool &skip) {
        EXPECT_EQ(total, 3);
        skip = row == 2;
    });
    QString columns = QStringLiteral("Nr");
    const QString target = env.path(QStringLiteral("liste.txt"));
    grid.Export(target, Grid::ExportText, columns, 0);
    // Row 2 is missing, and with the option 0 there is no header line, only the values with their
    // line ends.
    EXPECT_EQ(readFile(target), QByteArray("1\r\n3\r\n"));

    struct Case
    {
        QString path;
        QString columns;
        int number;
    };
    // The numbers tell the causes apart: 5 for an unknown column, 76 for a missing folder, 70 for
    // a refused write, and 75 for a path that is a folder or empty. Each is reported once through
    // ExportError; Export() does not throw.
    const Case cases[] = {
        {env.path(QStringLiteral("neu.txt")), QStringLiteral("Nr,Fehlt"), 5},
        {env.path(QStringLiteral("fehlt/neu.txt")), QStringLiteral("Nr"), 76}, // the folder is missing
        {QStringLiteral("/sys/neu.txt"), QStringLiteral("Nr"), 70},          // refused, even to root
        {env.root(), QStringLiteral("Nr"), 75},
        {QString(), QStringLiteral("Nr"), 75},
    };
    for (const Case &c : cases) {
        QSignalSpy errors(&grid, &DataGrid::ExportError);
        QString list = c.columns;
        grid.Export(c.path, Grid::ExportCsv, list, 2);
        ASSERT_EQ(errors.count(), 1) << c.path.toStdString();
        EXPECT_EQ(errors[0][1].toInt(), c.number) << c.path.toStdString();
        // The folder itself exists and an empty path names no file, so only the other cases can be
        // checked for a file left behind.
        if (!c.path.isEmpty() && c.path != env.root()) {
            EXPECT_FALSE(QFile::exists(c.path));
        }
    }
}
