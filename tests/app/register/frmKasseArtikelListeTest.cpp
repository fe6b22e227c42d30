/*
 * Exercises the article-list tab of the register: the group box, the grid below it, and the ways
 * an article gets from there into the sale. The fixture inserts articles and selects the tab
 * before a test opens a KasseDouble, and choosing a group then loads its rows into the grid.
 * Articles come from gConnection, column captions and the stored sort from gSettingsConnection,
 * and sold lines are read from gOrderConnection. Rights and company data are globals, so they are
 * set before the step that reads them. A test that needs a second register deletes the first and
 * calls flushDeletes before opening it.
 */
#include "RegisterFixture.h"

#include "DatabaseProbe.h"
#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"
#include "startup/ListCatalogues.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using platform::ui::DataGrid;
using registertest::KasseDouble;
using registertest::RegisterTest;

// Holds five articles in three groups: 4001 to 4003 in Brot, 5001 alone in Bäcker's Beste and 6001
// alone in Getränke. The quote in one group name makes each load of that group a check of how the
// name gets into the query.
class ArtikelListeTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the inserts below need gConnection to be open.
        RegisterTest::SetUp();
        add(QStringLiteral("4001"), QStringLiteral("Brot"), QStringLiteral("Abendbrot"));
        add(QStringLiteral("4002"), QStringLiteral("Brot"), QStringLiteral("Zopf"));
        add(QStringLiteral("4003"), QStringLiteral("Brot"), QStringLiteral("Mohnbrötchen"));
        add(QStringLiteral("5001"), QStringLiteral("Bäcker's Beste"), QStringLiteral("Kuchen"));
        add(QStringLiteral("6001"), QStringLiteral("Getränke"), QStringLiteral("Milch"));
        // 5001 gets the full set of values because its group is the one shown on opening, so tests
        // find it in row 1 without choosing a group.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VKPreis1=10, VKPreis2=20, SteuerSatz=19, EKPreis=5, "
                                            "SollBestand=12.5, IstBestand=3, VEEinheit='Stk' WHERE EAN='5001';"));
        setConfig(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView"), QStringLiteral("ARTIKEL"));
    }

    // Each article starts with a rate of 7 and no prices. A test that sells one has to set Menge,
    // VEMenge and VKPreis1 itself.
    static void add(const QString &ean, const QString &gruppe, const QString &name)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, SteuerSatz) "
                                            "VALUES (?, ?, ?, 7);"),
                             {ean, gruppe, name});
    }

    static DataGrid *grid(const KasseDouble *kasse)
    {
        return vyxtest::control<DataGrid>(kasse, QStringLiteral("sevArtikelListeArtikel"));
    }
    static CaptionEdit *groups(const KasseDouble *kasse)
    {
        return vyxtest::control<CaptionEdit>(kasse, QStringLiteral("sevArtikelListeWarenGruppe"));
    }
    // Changing the index is what loads the group's articles, so the grid can be checked directly
    // after this call.
    static void choose(const KasseDouble *kasse, const QString &group)
    {
        groups(kasse)->setListIndex(groups(kasse)->FindItem(group));
    }
    // Grid rows count from 1, so the loop includes rowCount().
    static QStringList names(const KasseDouble *kasse)
    {
        QStringList shown;
        for (int row = 1; row <= grid(kasse)->rowCount(); ++row)
            shown << grid(kasse)->CellValue(row, QStringLiteral("Bezeichnung")).toString();
        return shown;
    }
    // Gives each sorted column as "field|direction", where 1 is ascending and 2 descending. The
    // query has no ORDER BY, so comparing the result with a list is reliable only while one column
    // at most is sorted, which is the rule the tests check.
    static QStringList storedSorts()
    {
        QStringList rows;
        const auto rs = gSettingsConnection->Execute(
            QStringLiteral("SELECT FieldName, Sort FROM tbFieldsArtikelKasse WHERE Sort <> 0;"));
        for (; !rs->Eof(); rs->MoveNext())
            rows << rs->Fields(0).Value().toString() + QLatin1Char('|') + rs->Fields(1).Value().toString();
        return rows;
    }
};

TEST_F(ArtikelListeTest, GroupsAreListedAndTheFirstIsShown)
{
    KasseDouble *kasse = openKasse();
    EXPECT_EQ(groups(kasse)->ListCount(), 3);
    // The group with a quote is first by German order and loads its article.
    EXPECT_EQ(groups(kasse)->text(), QStringLiteral("Bäcker's Beste"));
    EXPECT_EQ(names(kasse), QStringList{"Kuchen"});
    EXPECT_EQ(grid(kasse)->caption(), QStringLiteral("Bäcker's Beste..."));
    choose(kasse, QStringLiteral("Brot"));
    EXPECT_EQ(grid(kasse)->rowCount(), 3);
    EXPECT_EQ(grid(kasse)->caption(), QStringLiteral("Brot..."));
    // After a group is chosen the focus is back on the input line, so the next scan lands there.
    EXPECT_EQ(kasse->focusWidget(), kasse->input());

    // With no articles there are no groups either: the refresh must empty the box and put the
    // caption back to its neutral text instead of keeping "Brot...".
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    kasse->cmdArtikelListeRefresh_Click();
    EXPECT_EQ(groups(kasse)->ListCount(), 0);
    EXPECT_EQ(grid(kasse)->caption(), QStringLiteral("Artikelliste..."));
}

TEST_F(ArtikelListeTest, RowsShowTheirPricesStockAndRateAsTheCashierSeesThem)
{
    struct Case
    {
        int vkBrutto;
        bool artikelRecht;
        const char *vk1;
        const char *vk2;
        const char *ek;
    };
    // VKBrutto 1 shows gross prices: 10 * 1.19 = 11,90 and 20 * 1.19 = 23,80. With 0 the net
    // prices appear unchanged. Without the article right the purchase price of 5 is shown as 0,00
    // €. With the right, the test only demands that it is something else.
    const Case cases[] = {
        {1, false, "11,90 €", "23,80 €", "0,00 €"},
        {0, true, "10,00 €", "20,00 €", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vk1);
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?;"), {c.vkBrutto});
        // gFirmenDaten is an open recordset, so it has to be queried again before the new VKBrutto
        // is visible to the register opened next.
        gFirmenDaten->Requery();
        gRechte[Rechte::Artikel] = c.artikelRecht;
        KasseDouble *kasse = openKasse();
        DataGrid *list = grid(kasse);
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->CellText(1, QStringLiteral("VKPreis1")), QString::fromUtf8(c.vk1));
        EXPECT_EQ(list->CellText(1, QStringLiteral("VKPreis2")), QString::fromUtf8(c.vk2));
        if (c.ek)
            EXPECT_EQ(list->CellText(1, QStringLiteral("EKPreis")), QString::fromUtf8(c.ek));
        else
            EXPECT_NE(list->CellText(1, QStringLiteral("EKPreis")), QStringLiteral("0,00 €"));
        EXPECT_EQ(list->CellText(1, QStringLiteral("SollBestand")), QStringLiteral("12,50 Stk"));
        EXPECT_EQ(list->CellText(1, QStringLiteral("IstBestand")), QStringLiteral("3,00 Stk"));
        EXPECT_EQ(list->CellText(1, QStringLiteral("SteuerSatz")), QStringLiteral("19,0 %"));
        // Only the display changes: the stored price stays net.
        EXPECT_EQ(list->CellValue(1, QStringLiteral("VKPreis1")).toDouble(), 10);
        // The register goes before the next case opens its own, and flushDeletes also clears
        // objects whose deletion was only scheduled.
        delete kasse;
        flushDeletes();
    }
}

// A weighed article's stock counts its own unit, kg, where its pack holds one of them; sold in
// packs of more, or not weighed, the stock counts packs.
TEST_F(ArtikelListeTest, AWeighedArticlesStockReadsInItsOwnUnit)
{
    struct Case
    {
        int wiegeWare;
        double veMenge;
        const char *stock;
    };
    // The same 4.6 is shown in all three cases and only the unit changes. The second case is
    // weighed too, but its pack of 5 makes the stock count packs.
    const Case cases[] = {{-1, 1, "4,60 kg"}, {-1, 5, "4,60 Stück"}, {0, 1, "4,60 Stück"}};
    // The catalogue's row the program's start adds.
    mdlDezuzorurodu50::AddWiegeWareListField(QStringLiteral("tbFieldsArtikelKasse"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stock);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Einheit='kg', VEEinheit='Stück', VEMenge=?, "
                                            "IsWiegeWare=?, IstBestand=4.6 WHERE EAN='5001';"),
                             {c.veMenge, c.wiegeWare});
        KasseDouble *kasse = openKasse();
        ASSERT_EQ(grid(kasse)->rowCount(), 1);
        EXPECT_EQ(grid(kasse)->CellText(1, QStringLiteral("IstBestand")), QString::fromUtf8(c.stock));
        delete kasse;
        flushDeletes();
    }
}

TEST_F(ArtikelListeTest, TheCashiersSortStaysAcrossGroupsAndRestarts)
{
    KasseDouble *kasse = openKasse();
    choose(kasse, QStringLiteral("Brot"));
    grid(kasse)->Sort(QStringLiteral("Bezeichnung"), platform::ui::Grid::SortDescending);
    EXPECT_EQ(storedSorts(), QStringList{"Bezeichnung|2"});
    // Leaving the group and coming back reloads the rows, so the descending order below has to
    // come from the stored sort and not from what the grid still held.
    choose(kasse, QStringLiteral("Getränke"));
    choose(kasse, QStringLiteral("Brot"));
    EXPECT_EQ(names(kasse), (QStringList{"Zopf", "Mohnbrötchen", "Abendbrot"}));
    EXPECT_EQ(grid(kasse)->row(), 1);

    // Sorting by another column replaces the stored one: EAN|1 stands alone, without Bezeichnung|2
    // beside it.
    grid(kasse)->Sort(QStringLiteral("EAN"), platform::ui::Grid::SortAscending);
    EXPECT_EQ(storedSorts(), QStringList{"EAN|1"});
    grid(kasse)->Sort(QStringLiteral("Bezeichnung"), platform::ui::Grid::SortAscending);
    EXPECT_EQ(storedSorts(), QStringList{"Bezeichnung|1"});
    // Destroying the register and opening a new one stands for a restart: only what was written to
    // tbFieldsArtikelKasse can carry the order over.
    delete kasse;
    flushDeletes();

    KasseDouble *again = openKasse();
    choose(again, QStringLiteral("Brot"));
    EXPECT_EQ(names(again), (QStringList{"Abendbrot", "Mohnbrötchen", "Zopf"}));
    EXPECT_EQ(grid(again)->Column(QStringLiteral("Bezeichnung"))->sortState(), platform::ui::Grid::SortAscending);
    EXPECT_EQ(storedSorts(), QStringList{"Bezeichnung|1"});
}

TEST_F(ArtikelListeTest, TakingAnArticleOverEntersItsEan)
{
    KasseDouble *kasse = openKasse();
    choose(kasse, QStringLiteral("Brot"));
    // Row 2 is EAN 4002, Zopf. Sorted by name it would be Mohnbrötchen, so the row depends on no
    // sort being stored yet.
    grid(kasse)->setRow(2);
    kasse->mal()->setText(QStringLiteral("3"));

    // Button, double click and Enter have to do the same, so each leaves one cmdEnter_Click(4002)
    // in the call log.
    kasse->cmdArtikelListeOK_Click();
    kasse->sevArtikelListeArtikel_DblClick();
    // The handler takes the key by reference and sets it to 0 once it has dealt with it, both for
    // Enter and for a character passed on to the input line.
    int enter = 13;
    kasse->sevArtikelListeArtikel_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    // Any other character belongs to the input line.
    kasse->input()->clear();
    int other = 'a';
    kasse->sevArtikelListeArtikel_KeyPress(other);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(kasse->input()->text(), QStringLiteral("a"));
    EXPECT_EQ(kasse->calls, (QStringList{"cmdEnter_Click(4002)", "cmdEnter_Click(4002)", "cmdEnter_Click(4002)"}));
    // The multiplier typed before applies to the article taken over.
    EXPECT_EQ(kasse->mal()->text(), QStringLiteral("3"));

    // An empty list: the button does nothing, a double click runs Enter on the line as it is.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE WarenGruppe='Brot';"));
    // Reloads the group directly, so the grid becomes empty while the group box still shows Brot.
    kasse->LoadArtikelListe_Artikel(QStringLiteral("Brot"));
    kasse->calls.clear();
    kasse->input()->setText(QStringLiteral("77"));
    kasse->cmdArtikelListeOK_Click();
    kasse->sevArtikelListeArtikel_DblClick();
    EXPECT_EQ(kasse->calls, QStringList{"cmdEnter_Click(77)"});

    // With the sale entry as built, the article taken over is sold.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Menge=1, VEMenge=1, VKPreis1=2 WHERE EAN='6001';"));
    // From here on the double runs the real sale entry. The first click meets the list that is
    // still empty and must neither sell nor complain. The second, with Getränke chosen, writes
    // 6001 to the order database.
    kasse->passThrough = true;
    kasse->messages.clear();
    kasse->cmdArtikelListeOK_Click();
    choose(kasse, QStringLiteral("Getränke"));
    kasse->cmdArtikelListeOK_Click();
    EXPECT_TRUE(kasse->messages.isEmpty());
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT EAN FROM tbBestellung;")).toString(), QStringLiteral("6001"));
}

// The tab as the cashier uses it, through the window system: after a click on a row of the
// list, a scan (typed with its Enter) goes into the input line and is sold; Enter on a row
// the cashier clicked takes that row over.
TEST_F(ArtikelListeTest, ScansAndEnterReachTheSaleWhileTheListHasTheFocus)
{
    // Every article becomes sellable, since the test sells one by scan and another by row.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Menge=1, VEMenge=1, VKPreis1=2;"));
    KasseDouble *kasse = showKasse();
    kasse->passThrough = true;
    choose(kasse, QStringLiteral("Brot"));
    DataGrid *list = grid(kasse);
    // The window is shown for real, so the test waits for the grid to be visible and filled before
    // it computes click positions.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible() && list->rowCount() == 3; }));
    auto *view = list->findChild<QTableView *>();
    ASSERT_TRUE(view);
    QWindow *window = main->windowHandle();
    // Turns the grid's row, counted from 1, into the model's, counted from 0, and uses the column
    // found 5 pixels from the left edge, which is sure to be a visible one. The click is sent to
    // the window, so the cell centre is mapped to main's coordinates. An ASSERT in here leaves
    // only the lambda, not the test.
    const auto clickRow = [&](int row) {
        const QRect cell = view->visualRect(view->model()->index(row - 1, view->horizontalHeader()->logicalIndexAt(5)));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(window, Qt::LeftButton, {}, view->viewport()->mapTo(main.get(), cell.center()));
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); })) << "the click gives the list the focus";
        ASSERT_EQ(list->row(), row);
    };
    const auto verkauft = [] {
        return vyxtest::columnValues(*gOrderConnection, QStringLiteral("SELECT EAN FROM tbBestellung ORDER BY BestellID;"));
    };

    clickRow(2);
    // The keys go to the window and not to a widget, so the first one arrives while the list has
    // the focus. It must move the focus to the input line without being lost: all four digits are
    // expected there.
    for (const char key : {'6', '0', '0', '1'})
        QTest::keyClick(window, key);
    EXPECT_EQ(kasse->input()->text(), QStringLiteral("6001"));
    EXPECT_EQ(QApplication::focusWidget(), kasse->input());
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(verkauft(), QStringList{QStringLiteral("6001")});
    EXPECT_TRUE(kasse->input()->text().isEmpty());

    clickRow(3);
    // The EAN is read from the row before Enter, so the check does not depend on the order in
    // which the group is listed.
    const QString ean = list->CellValue(3, QStringLiteral("EAN")).toString();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(verkauft(), (QStringList{QStringLiteral("6001"), ean}));
    EXPECT_TRUE(kasse->messages.isEmpty()) << kasse->messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(ArtikelListeTest, ListSettingsAskTheRightAndRebuildTheList)
{
    KasseDouble *kasse = openKasse();
    // The reaction is registered before the click, because the handler does not return while its
    // modal dialog is open.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdArtikelListeEditListe_Click();
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("ListenEinstellung"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Listeneinstellung bearbeiten..."));

    // Granted: the list-column dialog, then the columns and the groups anew, whatever the
    // dialog did.
    gRechte[Rechte::ListenEinstellung] = true;
    // The alias is changed directly in the table, since the dialog is only rejected below. The new
    // column caption then proves that the columns were read again.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsArtikelKasse SET Alias='Artikel' WHERE FieldName='Bezeichnung';"));
    // Brot is chosen on purpose: the rebuild starts again with the first group, so Bäcker's Beste
    // with its one row must replace it.
    choose(kasse, QStringLiteral("Brot"));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmListenEinstellung"));
        qobject_cast<QDialog *>(dialog)->reject();
    });
    // The focus is moved away first, so that finding it on the input line afterwards means
    // something.
    kasse->mal()->setFocus();
    kasse->cmdArtikelListeEditListe_Click();
    EXPECT_EQ(grid(kasse)->Column(QStringLiteral("Bezeichnung"))->caption(), QStringLiteral("Artikel"));
    EXPECT_EQ(groups(kasse)->text(), QStringLiteral("Bäcker's Beste"));
    EXPECT_EQ(grid(kasse)->rowCount(), 1);
    EXPECT_EQ(kasse->focusWidget(), kasse->input());
}

} // namespace
