/*
 * Exercises PrintContainer, which copies selected articles into tbArtikelPrintContainer for one
 * station and shows that station's rows in a detail grid. A selection in the article grid goes
 * through AddSelected into the table and comes back into the detail grid, the first time by way of
 * the showPane callback. Toolbar actions arrive by tool name at ToolClick, and the questions they
 * raise have to be scripted before the call. The tests compare both sides: rows() counts in the
 * table across stations, while the detail grid shows this station alone.
 */
#include "common/PrintContainer.h"

#include "PrintFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "articles/ArtikelPrintCatalogue.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "partners/rights/Rechte.h"

#include <CSystem.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

// The same names fill the toolbar and drive the checks of the enabled state, so a tool added here
// is covered by both.
const QStringList QueueTools = {QStringLiteral("PrintMenge"), QStringLiteral("PrintPrint"),
                                QStringLiteral("PrintDeleteItem"), QStringLiteral("PrintDelete"),
                                QStringLiteral("PrintRefresh")};

// The article print queue tbArtikelPrintContainer of a company made from the templates, with
// its shipped columns, an article grid over three articles and the detail toolbar's tools.
class PrintContainerTest : public outputtest::PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // Rights are global and one test grants one, so they are cleared on both sides of each
        // test.
        gRechte.fill(false);
        for (const auto &[ean, name, vk, rate] : {std::tuple{"4001", "Apfelsaft", 10.0, 19.0},
                                                 std::tuple{"4002", "Birnensaft", 20.0, 7.0},
                                                 std::tuple{"4003", "Kirschsaft", 30.0, 19.0}}) {
            addArtikel(QString::fromLatin1(ean), 1, 12);
            // VKPreis2 is twice VKPreis1, which lets a check tell the two columns apart. Menge is
            // set to Null so that copying an empty value can be tested.
            gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung=?, VKPreis1=?, VKPreis2=?, "
                                                "SteuerSatz=?, EKPreis=2.5, Menge=NULL WHERE EAN=?;"),
                                 {QString::fromUtf8(name), vk, vk * 2, rate, QString::fromLatin1(ean)});
        }
        // Opened after the articles are written, and ordered by EAN so that row numbers are fixed:
        // select({2}) means article 4002.
        artikel->Open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY EAN;"), gConnection);
        // Needed for queueing several articles in one call.
        list.setMultiSelect(true);
        list.setDataSource(artikel);
        for (const QString &tool : QueueTools)
            toolBar.AddTool(tool);
        PrintContainer::Setup s;
        s.name = QStringLiteral("Artikel");
        s.formName = QStringLiteral("frmArtikel");
        s.connection = gConnection;
        s.grid = &detail;
        s.toolBar = &toolBar;
        // Called for loaded rows; it is what makes the prices appear net or gross in the pane.
        s.rowLoaded = FormatArtikelPrintContainerRow;
        // Uses queue, which is assigned only below. That works because the callback first runs
        // when articles are added, not while the container is constructed. The counter shows how
        // often the pane was switched to.
        s.showPane = [this] {
            ++paneShown;
            queue->Load();
        };
        queue = std::make_unique<PrintContainer>(s);
    }
    void TearDown() override
    {
        // The container is destroyed before the base class tears down the company it works on.
        queue.reset();
        gRechte.fill(false);
        PrintTest::TearDown();
    }

    // Replaces the whole selection: rows left selected from an earlier call are cleared first.
    // Rows count from 1.
    void select(std::initializer_list<int> rows)
    {
        for (int r = 1; r <= list.rowCount(); ++r)
            list.setRowSelected(r, false);
        for (int r : rows)
            list.setRowSelected(r, true);
    }
    // Counts rows of every station unless the condition names one; "1=1" counts the whole table.
    // The condition goes into the statement unchanged.
    qint64 rows(const QString &where)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPrintContainer WHERE ") + where).toLongLong();
    }
    bool enabled(const QString &tool) { return toolBar.Tools(tool)->enabled(); }

    // The grids and the toolbar are declared before queue, which holds their addresses, so they
    // outlive it.
    ui::DataGrid list;
    ui::DataGrid detail;
    ui::CommandBar toolBar;
    std::shared_ptr<ado::Recordset> artikel = std::make_shared<ado::Recordset>();
    std::unique_ptr<PrintContainer> queue;
    int paneShown = 0;
};

TEST_F(PrintContainerTest, SelectedArticlesAreQueuedForThisStationAndShown)
{
    // A row of another station with the same article tests that neither the pane nor the queueing
    // mixes stations.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN) VALUES "
                                        "('ANDERE-STATION', 5, '4001');"));
    select({1, 3, 2});
    // The return value is the number of articles queued by this call, not the length of the queue.
    EXPECT_EQ(queue->AddSelected(&list), 3);
    const QString here = PrintContainer::Maschine();
    EXPECT_EQ(rows(QStringLiteral("Maschine='%1' AND Anzahl=1").arg(here)), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Bezeichnung FROM tbArtikelPrintContainer WHERE Maschine=? AND EAN='4003';"),
                    {here})
                  .toString(),
              QStringLiteral("Kirschsaft"));
    // The article's empty Menge stays unset; the other columns are copied.
    EXPECT_TRUE(value(QStringLiteral("SELECT Menge FROM tbArtikelPrintContainer WHERE Maschine=? AND EAN='4001';"), {here})
                    .isNull());
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT VKPreis2 FROM tbArtikelPrintContainer WHERE Maschine=? AND EAN='4001';"), {here})
            .toDouble(),
        20.0);
    // The pane was not shown: it is switched to, first row current, other stations left out.
    EXPECT_EQ(paneShown, 1);
    EXPECT_TRUE(queue->isShown());
    // The table holds four rows by now; the one of the other station is missing here.
    EXPECT_EQ(detail.rowCount(), 3);
    EXPECT_EQ(detail.row(), 1);

    // Shown: the same article again gives a second row, the last row is current.
    select({1});
    // An article already queued is not merged into its row by raising Anzahl.
    EXPECT_EQ(queue->AddSelected(&list), 1);
    EXPECT_EQ(paneShown, 1);
    EXPECT_EQ(detail.rowCount(), 4);
    EXPECT_EQ(detail.row(), 4);
    // Two rows of this station and the one of the other station.
    EXPECT_EQ(rows(QStringLiteral("EAN='4001'")), 3);
}

TEST_F(PrintContainerTest, ToolsFollowTheRowsAndEmptyingLeavesOtherStations)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN) VALUES "
                                        "('ANDERE-STATION', 5, '4001');"));
    // This station has no rows yet although the table is not empty, so the tools must follow the
    // station's own rows. Refreshing stays possible because rows can be added from elsewhere.
    queue->Load();
    for (const QString &tool : QueueTools)
        EXPECT_EQ(enabled(tool), tool == QLatin1String("PrintRefresh")) << tool.toStdString();
    select({1, 2});
    queue->AddSelected(&list);
    for (const QString &tool : QueueTools)
        EXPECT_TRUE(enabled(tool)) << tool.toStdString();

    {
        // The block ends this set of scripted answers before the next one is created for the same
        // question.
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Löschen..."),
                              QStringLiteral("Möchten Sie den aktuellen Druckauftrag wirklich löschen?"), ui::vbNo);
        queue->ToolClick(QStringLiteral("PrintDelete"), nullptr);
    }
    // Answering No leaves both rows in place.
    EXPECT_EQ(detail.rowCount(), 2);
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Möchten Sie den aktuellen Druckauftrag wirklich löschen?"), ui::vbYes);
        queue->ToolClick(QStringLiteral("PrintDelete"), nullptr);
    }
    EXPECT_EQ(detail.rowCount(), 0);
    EXPECT_EQ(rows(QStringLiteral("Maschine='ANDERE-STATION'")), 1);
    // Together with the check before it, this proves that the other station's row is the only one
    // left.
    EXPECT_EQ(rows(QStringLiteral("1=1")), 1);
    // Emptying the queue also updates the tools, without a separate Load by the test.
    EXPECT_FALSE(enabled(QStringLiteral("PrintDelete")));
    EXPECT_TRUE(enabled(QStringLiteral("PrintRefresh")));
}

// The queue has no key: of two identical rows exactly one is edited or deleted.
TEST_F(PrintContainerTest, AnzahlInPlaceAndOneOfTwoIdenticalRows)
{
    select({2});
    queue->AddSelected(&list);
    // The second call gives a row equal to the first in station, article and Anzahl, so a
    // condition on the column values would match both.
    queue->AddSelected(&list);
    ASSERT_EQ(detail.rowCount(), 2);
    detail.setRow(2);
    // Acts on the current row, here the second. The two counts of 1 show that its twin kept the
    // old value.
    queue->SetAnzahl(3);
    EXPECT_EQ(rows(QStringLiteral("Anzahl=3")), 1);
    EXPECT_EQ(rows(QStringLiteral("Anzahl=1")), 1);

    // Anzahl is editable in place, the locked columns are not.
    for (const auto &[key, refused] : {std::pair{"Anzahl", false}, std::pair{"EAN", true}, std::pair{"VKPreis1", true}}) {
        QString text;
        bool cancel = false;
        // Emitting the signal stands in for a user who starts to edit. The handler answers through
        // cancel, which is passed by reference, and true refuses the edit.
        emit detail.BeforeEdit(1, detail.IndexOf(QString::fromLatin1(key)), text, cancel);
        EXPECT_EQ(cancel, refused) << key;
    }

    detail.setRow(1);
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Löschen..."),
                              QStringLiteral("Möchten Sie die aktuelle Position aus dem Druckauftrag wirklich löschen?"),
                              ui::vbYes);
        queue->ToolClick(QStringLiteral("PrintDeleteItem"), nullptr);
    }
    // No other station has a row in this test, so the whole table can be counted: one of the two
    // rows is gone.
    EXPECT_EQ(rows(QStringLiteral("1=1")), 1);
    EXPECT_EQ(detail.rowCount(), 1);
}

TEST_F(PrintContainerTest, WidthsAreKeptOnlyWhileTheQueueIsShownAndPricesShowGross)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=1;"));
    // gFirmenDaten is an open recordset that still holds the old value; without the requery the
    // switch to gross prices would go unnoticed.
    gFirmenDaten->Requery();
    select({1});
    queue->AddSelected(&list);
    // 10,00 net at 19 % shows 11,90; EKPreis stays as stored.
    EXPECT_EQ(detail.CellText(1, QStringLiteral("VKPreis1")), QStringLiteral("11,90 €"));
    // 20.00 net at 19 % is 23.80 gross.
    EXPECT_EQ(detail.CellText(1, QStringLiteral("VKPreis2")), QStringLiteral("23,80 €"));
    EXPECT_EQ(detail.CellText(1, QStringLiteral("EKPreis")), QStringLiteral("2,50 €"));
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=0;"));
    gFirmenDaten->Requery();
    // The displayed text is made when rows are loaded, so the changed setting shows only after a
    // refresh.
    queue->PrintRefresh();
    EXPECT_EQ(detail.CellText(1, QStringLiteral("VKPreis1")), QStringLiteral("10,00 €"));

    // Reads the stored width anew on each call, and from the settings database, where the column
    // catalogue lives.
    const auto width = [] {
        return firmatest::FirmaTest::value(*gSettingsConnection,
                                           QStringLiteral("SELECT Width FROM tbFieldsArtikelPrintContainer WHERE "
                                                          "FieldName='Bezeichnung';"))
            .toInt();
    };
    emit detail.ColumnResize(detail.IndexOf(QStringLiteral("Bezeichnung")), 2345);
    EXPECT_EQ(width(), 2345);
    // The tag tells which list the detail grid is showing. With another tag the next resize
    // belongs to that list, so 999 is ignored and the queue keeps 2345.
    detail.setTag(QStringLiteral("Lieferant"));
    emit detail.ColumnResize(detail.IndexOf(QStringLiteral("Bezeichnung")), 999);
    EXPECT_EQ(width(), 2345);
}

TEST_F(PrintContainerTest, ListSettingsAreRefusedWithoutTheRightAndReloadWithIt)
{
    queue->Load();
    select({1});
    queue->AddSelected(&list);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    queue->ToolClick(QStringLiteral("PrintListe"), nullptr);
    // The refused attempt leaves the queued row in the pane.
    EXPECT_EQ(detail.rowCount(), 1);

    gRechte[Rechte::ListenEinstellung] = true;
    // Changed directly in the catalogue after the columns were built, so the new caption can
    // appear only if they are built again.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsArtikelPrintContainer SET Alias='Stück' WHERE "
                                                "FieldName='Anzahl';"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmListenEinstellung"));
        qobject_cast<QDialog *>(dialog)->reject();
    });
    queue->ToolClick(QStringLiteral("PrintListe"), nullptr);
    EXPECT_EQ(detail.Column(QStringLiteral("Anzahl"))->caption(), QStringLiteral("Stück"));
    // Rebuilding the columns is followed by loading the rows, so the pane does not stay empty.
    EXPECT_EQ(detail.rowCount(), 1);
}

} // namespace
