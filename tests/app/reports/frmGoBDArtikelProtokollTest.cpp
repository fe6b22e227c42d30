// The audit view of article protocols on a company made by the start-up: the group tree with
// an empty and a Null group, gross prices, the stock in its unit, the period in whole days,
// the EAN search, an empty group without an error report, and that nothing is written.
#include "ListWindowFixture.h"
#include "ModalDriver.h"
#include "NavigationItem.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmGoBDArtikelProtokoll.h"
#include "shell/ModuleDispatch.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <TreeView.h>

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Drives the article protocol window against rows seeded straight into the database and reads its
// grids, captions and dialogs back. Each test first seeds with artikel, lager and preis, then
// opens the window, and then acts through selectGroup, period or a tool click. These steps share
// the member window, which the reading and clicking helpers use without a null check, so opening
// has to come before them. Prices are seeded net and stock as bare numbers, so a gross price or a
// unit seen in a grid was added by the window.
class GoBDArtikelProtokollTest : public reportstest::ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        gRechte[Rechte::ArtikelProtokoll] = true;
        // With these tables emptied, the rows a test seeds are all there is, which lets it compare
        // whole lists and exact row counts. A table name cannot be a bound parameter, so it is put
        // into the text, from this fixed list.
        for (const char *table : {"tbArtikel", "tbArtikelLagerProtokoll", "tbArtikelPreisProtokoll"})
            gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
    }

    // The group is a Variant so that a test can store Null as well as a text. Price and stock are
    // stored bare: vk 10 at 19 % is expected as 11,90 €, the fixed purchase price 5 as 5,95 €, and
    // the stock 7.5 with its unit, as in "7,50 kg".
    void artikel(const QString &ean, const ado::Variant &gruppe, double vk = 10, const char *einheit = "Stück")
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, SteuerSatz, EKPreis, "
                                            "VKPreis1, VKPreis2, VKPreis3, Einheit, IstBestand) VALUES (?, ?, 'Ware', 19, 5, "
                                            "?, 0, 0, ?, 7.5);"),
                             {ean, gruppe, vk, QString::fromUtf8(einheit)});
    }

    // Stock before and after stay 10 and 7.5 whatever menge is, so the figures add up for the
    // default 2.5 alone. Other quantities serve as marks that tell the rows apart in the grid.
    void lager(const QString &ean, const QDateTime &wann, double menge = 2.5)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Datum, Maschine, Modul, PersonalName, EAN, "
                                            "Aktion, Menge, Einheit, OldBestand, NewBestand) VALUES (?, 'KASSE1', "
                                            "'Inventur', 'Anna', ?, 'Abgang', ?, 'kg', 10, 7.5);"),
                             {ado::Variant(wann), ean, menge});
    }

    // One price change: purchase from 4 to 5, sales from 10 to 12, both net. At 19 % the sales
    // prices become 11,90 and 14,28 when shown gross.
    void preis(const QString &ean, const QDateTime &wann)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPreisProtokoll (Datum, Maschine, Modul, PersonalName, EAN, "
                                            "EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, SteuerSatz) VALUES (?, 'KASSE1', "
                                            "'Artikelverwaltung', 'Anna', ?, 4, 5, 10, 12, 19);"),
                             {ado::Variant(wann), ean});
    }

    frmGoBDArtikelProtokoll *openWindow()
    {
        window = new frmGoBDArtikelProtokoll(*main);
        // The main window becomes the Qt parent and with it the owner, so the fixture keeps a
        // plain pointer and never deletes it.
        window->setParent(main.get());
        window->hide();
        window->Form_Load();
        main->ShowModule(window);
        return window;
    }

    void selectGroup(const QString &text)
    {
        for (platform::ui::TreeNode *node : window->tvwGruppe()->nodes()) {
            if (node->text() == text) {
                window->tvwGruppe()->setSelectedItem(node);
                // The node handler is called by hand after the selection is set, as a click on the
                // node would do it; the tests then read the article grid that belongs to this
                // group.
                window->tvwGruppe_NodeClick(node);
                return;
            }
        }
        // A label that is not in the tree fails the test without stopping it, and the group listed
        // before stays listed.
        ADD_FAILURE() << "no group " << text.toStdString();
    }

    QStringList eans() const
    {
        QStringList shown;
        for (int row = 1; row <= window->sevArtikel()->rowCount(); ++row)
            shown << window->sevArtikel()->CellValue(row, QStringLiteral("EAN")).toString();
        // Sorted as text, so the comparison says which articles are listed and nothing about their
        // order in the grid.
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    void period(const char *von, const char *bis)
    {
        // Has to be set up before the tool is clicked: the dialog is modal, and the click does not
        // return until something closes it. bis is the last day to be listed, not the day after.
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QString::fromLatin1(von));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))->setText(QString::fromLatin1(bis));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        window->mainToolBar()->ClickTool(QStringLiteral("FileZeitraum"));
    }

    // Null until openWindow or a test sets it; the price test relies on that to open the window
    // once for both of its rounds.
    frmGoBDArtikelProtokoll *window = nullptr;
};

// The first group in ascending order is selected; the root lists all; a group stored empty and
// one stored as Null are the one node with the empty label; an empty group lists nothing and
// reports nothing, also on refresh.
TEST_F(GoBDArtikelProtokollTest, TheTreeSelectsTheFirstGroupAndListsEachGroup)
{
    // Obst is written before Brot, so the ascending order expected in the tree cannot come from
    // the order of writing.
    artikel(QStringLiteral("2001"), QStringLiteral("Obst"));
    artikel(QStringLiteral("1001"), QStringLiteral("Brot"));
    artikel(QStringLiteral("1002"), QStringLiteral("Brot"));
    artikel(QStringLiteral("3001"), ado::Variant::null());
    artikel(QStringLiteral("3002"), QString());
    reportstest::ClickNavigationItem(*main, "GoBD_Protokoll");
    // Opened through the navigation and not by openWindow, so the pointer has to be fetched before
    // a helper can use it.
    window = static_cast<frmGoBDArtikelProtokoll *>(frmGoBDArtikelProtokoll::Loaded(*main));
    ASSERT_NE(window, nullptr);
    QStringList labels;
    for (platform::ui::TreeNode *node : window->tvwGruppe()->nodes())
        labels << node->text();
    // The root stands first, then the groups in order. The empty label sorts before Brot, which
    // makes it the first group and explains why 3001 and 3002 are listed at the start.
    EXPECT_EQ(labels, (QStringList{"Alle Warengruppen", "", "Brot", "Obst"}));
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->text(), QString());
    EXPECT_EQ(eans(), (QStringList{"3001", "3002"}));

    const struct
    {
        const char *group;
        QStringList eans;
    } cases[] = {
        {"Alle Warengruppen", {"1001", "1002", "2001", "3001", "3002"}},
        {"Brot", {"1001", "1002"}},
        {"Obst", {"2001"}},
    };
    for (const auto &c : cases) {
        selectGroup(QString::fromUtf8(c.group));
        EXPECT_EQ(eans(), c.eans) << c.group;
        EXPECT_EQ(window->sevArtikel()->caption(), QString::fromUtf8(c.group));
    }

    // The tree still holds the Obst node after its one article is deleted, which is how a group
    // without articles can be selected. The refresh then runs with no current article: the stock
    // protocol must be empty but keep its caption with the period.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE WarenGruppe='Obst';"));
    selectGroup(QStringLiteral("Obst"));
    EXPECT_TRUE(eans().isEmpty());
    window->mainToolBar()->ClickTool(QStringLiteral("FileRefresh"));
    EXPECT_EQ(window->sevLagerProtokoll()->rowCount(), 0);
    EXPECT_TRUE(window->sevLagerProtokoll()->caption().startsWith(QStringLiteral("Lagerprotokoll - Zeitraum ")));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Prices gross in the list whatever VKBrutto holds; the sales prices of the price protocol
// gross only with VKBrutto 1, the purchase prices as stored; the stock in its unit, newest
// first.
TEST_F(GoBDArtikelProtokollTest, PricesAndStockAsTheyAreShown)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"), 10, "kg");
    // No period is chosen in this test, so the entries are dated today to fall into the one the
    // window opens with.
    const QDateTime heute = QDateTime(QDate::currentDate(), QTime(8, 0));
    preis(QStringLiteral("4711"), heute);
    lager(QStringLiteral("4711"), heute, 1);
    lager(QStringLiteral("4711"), heute.addSecs(60), 2.5);
    // With VKBrutto 1 the protocol shows 10 * 1.19 = 11,90 and 12 * 1.19 = 14,28; with 0 it shows
    // the stored 10 and 12. The purchase price stays 5,00 in both rounds.
    for (const auto &[vkBrutto, alt, neu] :
         {std::tuple{1, "11,90 €", "14,28 €"}, std::tuple{0, "10,00 €", "12,00 €"}}) {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?;"), {vkBrutto});
        // The UPDATE goes past the open recordset, which has to be read again before the window
        // can see the new value.
        gFirmenDaten->Requery();
        // The first round opens the window with VKBrutto 1 already stored; the second keeps that
        // window, so the refresh alone must bring in the changed setting.
        if (!window)
            openWindow();
        window->mainToolBar()->ClickTool(QStringLiteral("FileRefresh"));
        platform::ui::DataGrid *preise = window->sevPreisProtokoll();
        ASSERT_EQ(preise->rowCount(), 1);
        EXPECT_EQ(preise->CellText(1, QStringLiteral("VKPreis1_Old")), QString::fromUtf8(alt)) << vkBrutto;
        EXPECT_EQ(preise->CellText(1, QStringLiteral("VKPreis1")), QString::fromUtf8(neu)) << vkBrutto;
        EXPECT_EQ(preise->CellText(1, QStringLiteral("EKPreis")), QStringLiteral("5,00 €"));
        EXPECT_EQ(preise->Column(QStringLiteral("VKPreis1"))->caption(), QStringLiteral("Neuer VK Preis 1"));
        // The article list does not follow the setting: 10 * 1.19 = 11,90 and 5 * 1.19 = 5,95 are
        // expected in both rounds.
        EXPECT_EQ(window->sevArtikel()->CellText(1, QStringLiteral("VKPreis1")), QStringLiteral("11,90 €"));
        EXPECT_EQ(window->sevArtikel()->CellText(1, QStringLiteral("EKPreis")), QStringLiteral("5,95 €"));
        EXPECT_EQ(window->sevArtikel()->CellText(1, QStringLiteral("Bestand")), QStringLiteral("7,50 kg"));
    }
    platform::ui::DataGrid *lagerGrid = window->sevLagerProtokoll();
    ASSERT_EQ(lagerGrid->rowCount(), 2);
    EXPECT_EQ(lagerGrid->CellText(1, QStringLiteral("Menge")), QStringLiteral("2,50 kg"));
    EXPECT_EQ(lagerGrid->CellText(1, QStringLiteral("OldBestand")), QStringLiteral("10,00 kg"));
    EXPECT_EQ(lagerGrid->CellText(1, QStringLiteral("NewBestand")), QStringLiteral("7,50 kg"));
    EXPECT_EQ(lagerGrid->CellText(2, QStringLiteral("Menge")), QStringLiteral("1,00 kg"));
    window->Form_Activate();
    EXPECT_EQ(window->sevRegister()->selectedItem()->index(), 2);
}

// March lists the row at 31.03. 23:59:59 and not the one at 01.04. 00:00:00; the dialog opens
// on the last day listed, and an unchanged OK keeps the period.
TEST_F(GoBDArtikelProtokollTest, ThePeriodIsWholeDays)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    // The quantities name the rows: 1 is the last second of March, 2 the first instant of April, 3
    // the first instant of March. Listing 3 and 1 without 2 shows that the start is included and
    // the day after the end is not.
    lager(QStringLiteral("4711"), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), 1);
    lager(QStringLiteral("4711"), QDateTime(QDate(2024, 4, 1), QTime(0, 0)), 2);
    lager(QStringLiteral("4711"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 3);
    openWindow();
    period("01.03.2024", "31.03.2024");
    const auto mengen = [this] {
        QStringList shown;
        for (int row = 1; row <= window->sevLagerProtokoll()->rowCount(); ++row)
            shown << window->sevLagerProtokoll()->CellValue(row, QStringLiteral("Menge")).toString();
        return shown;
    };
    // 3 comes before 1 although its date is earlier: the row written last is listed first,
    // whatever its Datum says.
    EXPECT_EQ(mengen(), (QStringList{"3", "1"}));
    // The window keeps the end as the day after the last one listed, and its caption shows that
    // day: 31.03. typed in the dialog becomes 01.04.
    EXPECT_EQ(window->sevLagerProtokoll()->caption(), QStringLiteral("Lagerprotokoll - Zeitraum 01.03.2024 bis 01.04.2024"));
    QDate start;
    // Reads the end date the dialog offers, then confirms it unchanged. The dialog must take off
    // the day that OK adds again; otherwise each OK would move the end by a day. If no dialog
    // opens, start stays invalid and the comparison below fails.
    vyxtest::whenModalOpens([&start](QWidget *dialog) {
        start = QDate::fromString(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))->text(),
                                  QStringLiteral("dd.MM.yyyy"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    window->mainToolBar()->ClickTool(QStringLiteral("FileZeitraum"));
    EXPECT_EQ(start, QDate(2024, 3, 31));
    EXPECT_EQ(window->m_szDatumBis, QStringLiteral("01.04.2024"));
    EXPECT_EQ(mengen(), (QStringList{"3", "1"}));
}

// The EAN search looks in the listed group only: under the root it finds what another group
// hides; a leading blank finds nothing, blanks alone are ignored, a quote is taken as typed.
TEST_F(GoBDArtikelProtokollTest, TheEanSearchLooksInTheListedGroup)
{
    artikel(QStringLiteral("1001"), QStringLiteral("Brot"));
    artikel(QStringLiteral("2001"), QStringLiteral("Obst"));
    artikel(QStringLiteral("20'02"), QStringLiteral("Obst"));
    openWindow();
    const QString miss = QStringLiteral("Es konnte kein Artikel mit dieser EAN in der ausgewählten Warengruppe gefunden werden.");
    // 2001 belongs to Obst, so it is missed under Brot and found under the root. The leading blank
    // is not trimmed away, and the quote in 20'02 must reach the search as part of the number.
    const struct
    {
        const char *group;
        const char *typed;
        const char *found; // nullptr: the message
    } cases[] = {
        {"Brot", "2001", nullptr},
        {"Alle Warengruppen", "2001", "2001"},
        {"Alle Warengruppen", " 2001", nullptr},
        {"Obst", "20'02", "20'02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        selectGroup(QString::fromUtf8(c.group));
        // The answers are queued before the click because the search asks for its input, and
        // reports a miss, while the click is still running.
        dialogs.expectInput(QStringLiteral("Artikelnummer / EAN"), QString::fromLatin1(c.typed));
        if (!c.found)
            dialogs.expectMessage(QStringLiteral("Systemmeldung"), miss, platform::ui::vbOK);
        window->mainToolBar()->ClickTool(QStringLiteral("FileSearch"));
        EXPECT_EQ(dialogs.pending(), 0u);
        if (c.found) {
            // A hit makes the found article the current row of the grid, so that row is read and
            // not a fixed one.
            EXPECT_EQ(window->sevArtikel()->CellValue(window->sevArtikel()->row(), QStringLiteral("EAN")).toString(),
                      QString::fromLatin1(c.found));
        }
    }
    // No message is queued here: blanks alone end the search and do not count as a miss.
    dialogs.expectInput(QStringLiteral("Artikelnummer / EAN"), QStringLiteral("   "));
    window->mainToolBar()->ClickTool(QStringLiteral("FileSearch"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Every tool, the search, the period and a group change leave the database as it was.
TEST_F(GoBDArtikelProtokollTest, NothingIsWritten)
{
    artikel(QStringLiteral("1001"), QStringLiteral("Brot"));
    artikel(QStringLiteral("1002"), QStringLiteral("Brot"));
    lager(QStringLiteral("1001"), QDateTime(QDate::currentDate(), QTime(8, 0)));
    preis(QStringLiteral("1002"), QDateTime(QDate::currentDate(), QTime(8, 0)));
    // Taken before the window opens, so that a write made while it loads would show up as well.
    const QByteArray before = DumpDatabase();
    openWindow();
    for (const char *tool : {"DatabaseLast", "DatabasePrevious", "DatabaseNext", "DatabaseFirst", "FileRefresh"})
        window->mainToolBar()->ClickTool(QString::fromLatin1(tool));
    selectGroup(QStringLiteral("Alle Warengruppen"));
    dialogs.expectInput(QStringLiteral("Artikelnummer / EAN"), QStringLiteral("1002"));
    window->mainToolBar()->ClickTool(QStringLiteral("FileSearch"));
    period("01.01.2020", "31.12.2030");
    window->Form_Activate();
    for (platform::ui::DataGrid *grid : {window->sevArtikel(), window->sevPreisProtokoll(), window->sevLagerProtokoll()})
        EXPECT_FALSE(grid->allowEdit());
    EXPECT_EQ(DumpDatabase(), before);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
