// The promotions window driven offscreen: tree and tools, new and edited promotions, adding
// and editing articles, the gross display and entry, the group add, the copy, deleting and
// the layout kept in the catalogue.
#include "PreisAktionFixture.h"

#include "articles/promotions/PreisAktionDaten.h"
#include "articles/promotions/frmPreisAktionAddWarengruppe.h"
#include "articles/promotions/frmPreisAktionArtikel.h"
#include "articles/promotions/frmPreisAktionDetail.h"
#include "articles/promotions/frmPreisAktionSelect.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <GermanFormat.h>
#include <KeyCodes.h>
#include <PreisAktion.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace aktiontest {
namespace {

using frmPreisAktionTest = PreisAktionTest;

bool enabled(frmPreisAktion *window, const char *tool)
{
    return window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled();
}

// The tools whose state follows the selection; the others are always on.
const char *const Wechselnd[] = {"FileEditAktion", "FileDeleteAktion", "FileNewArtikel", "FileAddWarengruppe",
                                 "FileEditArtikel", "FileDeleteArtikel", "FileSaveAs", "FilePrint", "EditSelectAll",
                                 "EditCopy"};

// Goes through Wechselnd in its fixed order, so a test can compare the result with a literal list;
// ten entries mean that every tool of that table is on.
QStringList enabledOf(frmPreisAktion *window)
{
    QStringList on;
    for (const char *tool : Wechselnd) {
        if (enabled(window, tool))
            on << QString::fromLatin1(tool);
    }
    return on;
}

// Covers both sides of the day border: a promotion is still current on the day it ends and expired
// from the day after. One that begins tomorrow already stands under AKTUELL, since only the end
// decides.
TEST_F(frmPreisAktionTest, TheTreeSplitsByTheLastDayAndTheToolsFollowTheSelection)
{
    openWindow();
    EXPECT_EQ(window->tvwGruppe()->count(), 2);
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->key(), QStringLiteral("AKTUELL"));
    EXPECT_EQ(window->sevArtikel()->caption(), QStringLiteral(" aktuelle Preisaktionen"));
    EXPECT_TRUE(enabledOf(window).isEmpty());
    for (const char *tool : {"FileNewAktion", "FileExit", "EditDeleteOldAktion", "EditRefresh", "EditRefreshAktion",
                             "EditListe", "DatabaseFirst"})
        EXPECT_TRUE(enabled(window, tool)) << tool;
    // The first window saw an empty database. It is unloaded before the rows are written so that
    // the next openWindow starts with a new tree.
    frmMDIMain::UnloadForm(window);

    aktion(1, QStringLiteral("Gestern vorbei"), today().addDays(-9), today().addDays(-1));
    aktion(2, QStringLiteral("Heute letzter Tag"), today().addDays(-9), today());
    aktion(3, QStringLiteral("Ab morgen"), today().addDays(1), today().addDays(9));
    aktion(4, QStringLiteral("Leer"), today(), today().addDays(9));
    artikel(QStringLiteral("4001"), QStringLiteral("Obst"));
    aktionsArtikel(2, QStringLiteral("4001"), 7.5);
    openWindow();
    QStringList aktuell = children(QStringLiteral("AKTUELL"));
    // Sorted because the test is about which promotions belong to the group, not about their order
    // in the tree.
    aktuell.sort();
    EXPECT_EQ(aktuell, (QStringList{QStringLiteral("Ab morgen"), QStringLiteral("Heute letzter Tag"), QStringLiteral("Leer")}));
    EXPECT_EQ(children(QStringLiteral("ABGELAUFEN")), QStringList{QStringLiteral("Gestern vorbei")});
    // The register sells at the promotion price on its last day.
    const auto preis = VyxRegeln::FindPreisAktion(*gConnection, QStringLiteral("4001"));
    // Stops the test here if no promotion is found, because the next line dereferences the
    // optional.
    ASSERT_TRUE(preis.has_value());
    EXPECT_DOUBLE_EQ(preis->AktionsPreis, 7.5);

    // Promotion 4 has no articles: it can be edited, deleted and filled, but the tools that need
    // article rows, such as FilePrint and EditCopy, stay off.
    selectNode(QStringLiteral("ID_4"));
    EXPECT_EQ(window->sevArtikel()->caption(),
              QStringLiteral(" Leer (%1 - %2)").arg(GermanFormat::formatDate(today()), GermanFormat::formatDate(today().addDays(9))));
    EXPECT_EQ(enabledOf(window), (QStringList{QStringLiteral("FileEditAktion"), QStringLiteral("FileDeleteAktion"),
                                              QStringLiteral("FileNewArtikel"), QStringLiteral("FileAddWarengruppe")}));
    selectNode(QStringLiteral("ID_2"));
    EXPECT_EQ(enabledOf(window).size(), 10);
    EXPECT_EQ(window->sevArtikel()->rowCount(), 1);
    // Changing from a promotion with one article to a group node has to empty the grid and switch
    // the ten tools off again.
    selectNode(QStringLiteral("ABGELAUFEN"));
    EXPECT_EQ(window->sevArtikel()->rowCount(), 0);
    EXPECT_TRUE(enabledOf(window).isEmpty());
}

// Plays the life of one promotion: created through the dialog, edited but cancelled, then edited
// after its row has gone from the table.
TEST_F(frmPreisAktionTest, ANewPromotionIsSelectedAfterItsDialogAndAnEditedOneKeepsItsNode)
{
    openWindow();
    // Stands in for the detail dialog: it writes the row itself and leaves the new ID in
    // gPreisAktionDetail, from which the window finds the node to select. Without that ID the
    // check for ID_1 would fail.
    window->onDetail = [] {
        gPreisAktionDetail.AktionID =
            PreisAktionDaten::Neu(*gConnection, QStringLiteral("Neu"), QDate::currentDate(), QDate::currentDate().addDays(2));
        return true;
    };
    click("FileNewAktion");
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("ShowPreisAktionDetail(1,0)")});
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->key(), QStringLiteral("ID_1"));
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->parent()->key(), QStringLiteral("AKTUELL"));
    EXPECT_EQ(window->sevArtikel()->rowCount(), 0);

    // Cancelled: nothing reloads.
    window->calls.clear();
    window->onDetail = nullptr;
    click("FileEditAktion");
    // The two numbers tell the cases apart: 1,0 when a new promotion is made, 0,1 when the one
    // with ID 1 is edited.
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("ShowPreisAktionDetail(0,1)")});
    // No test code has set Name or Ende, so these values show that the window filled the global
    // from the stored row before it opened the dialog.
    EXPECT_EQ(gPreisAktionDetail.Name, QStringLiteral("Neu"));
    EXPECT_EQ(gPreisAktionDetail.Ende, today().addDays(2));

    // Deleted by another station meanwhile.
    gConnection->Execute(QStringLiteral("DELETE FROM tbPreisAktion;"));
    window->calls.clear();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Die Preisaktion konnte nicht gefunden werden."),
                          platform::ui::vbOK);
    click("FileEditAktion");
    EXPECT_TRUE(window->calls.isEmpty());
}

// Follows one article from the search into the promotion: a useless search result, the add with
// the dialog's price, the refused second add and the edit.
TEST_F(frmPreisAktionTest, AddingAnArticleTakesItsPriceFromTheDialogOnce)
{
    aktion(1, QStringLiteral("Sommer"), today(), today().addDays(5));
    artikel(QStringLiteral("A|1"), QStringLiteral("Obst|frisch"), 2.5);
    openWindow();
    selectNode(QStringLiteral("ID_1"));

    // A search result naming no article in its group, and a cancelled search, add nothing.
    window->sucheResult = std::nullopt;
    click("FileNewArtikel");
    // There is no "|" here, so group and EAN cannot be told apart, and the price dialog must not
    // open.
    window->sucheResult = QStringLiteral("ohne Trenner");
    click("FileNewArtikel");
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("ShowArtikelSearch"), QStringLiteral("ShowArtikelSearch")}));

    // Group and EAN holding "|": the search's split finds the article.
    window->calls.clear();
    // Three splits are possible: "Obst" and "frisch|A|1", "Obst|frisch" and "A|1", "Obst|frisch|A"
    // and "1". Only the second names a stored article, so cutting at the first or the last "|"
    // would miss it.
    window->sucheResult = QStringLiteral("Obst|frisch|A|1");
    window->onArtikel = [] {
        EXPECT_EQ(gPreisAktionArtikel.Bezeichnung, QStringLiteral("Artikel A|1"));
        // Four decimals are kept: the table must hold 1.2345 afterwards, not 1.23.
        gPreisAktionArtikel.Aktionspreis = Currency::fromDouble(1.2345, RoundingMode::HalfEven);
        return true;
    };
    click("FileNewArtikel");
    // The number after the colon is the price the dialog starts with, here the article's own 2.5,
    // as there is no promotion price yet.
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("ShowArtikelSearch"), QStringLiteral("ShowPreisAktionArtikel:2.5")}));
    EXPECT_EQ(window->sevArtikel()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail;")).toDouble(), 1.2345);
    // A fresh row has no quantity yet: Menge stays Null while Erloes starts at 0, so code that
    // reads the counters has to cope with both.
    EXPECT_TRUE(value(QStringLiteral("SELECT Menge FROM tbPreisAktionDetail;")).isNull());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Erloes FROM tbPreisAktionDetail;")).toDouble(), 0.0);

    // sucheResult and onArtikel are still set, so the same article comes back from the search; the
    // count of 1 below proves that no second row was written.
    dialogs.expectMessage(QStringLiteral("Dieser Artikel ist bereits in der aktuellen Preisaktion enthalten."));
    click("FileNewArtikel");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail;")), 1);

    // Editing starts at the stored promotion price.
    window->calls.clear();
    window->onArtikel = [] {
        gPreisAktionArtikel.Aktionspreis = Currency::fromWhole(2);
        return true;
    };
    // The edit works on the grid's current row, so the row is set before the tool is clicked.
    window->sevArtikel()->setRow(1);
    click("FileEditArtikel");
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("ShowPreisAktionArtikel:1.2345")});
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail;")).toDouble(), 2.0);
}

// Prices are stored net and converted only for showing and typing. At 19 % the stored 10.0 shows
// as 11,90 € and VKPreis1 20.0 as 23,80 €, while Erloes 8.5 is shown as stored.
TEST_F(frmPreisAktionTest, GrossModeShowsAndTakesGrossPricesWhileTheCellsKeepNet)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=1;"));
    gFirmenDaten->Requery();
    aktion(1, QStringLiteral("Sommer"), today(), today().addDays(5));
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"), 20.0, 19.0);
    aktionsArtikel(1, QStringLiteral("4711"), 10.0, 8.5, 1);
    openWindow();
    // The window is really shown in this test because it opens a cell editor and sends it a key.
    main->show();
    window->sevArtikel()->show();
    selectNode(QStringLiteral("ID_1"));
    platform::ui::DataGrid *grid = window->sevArtikel();
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Aktionspreis")), QStringList{QStringLiteral("11,90 €")});
    EXPECT_EQ(gridTexts(QStringLiteral("tbArtikel.VKPreis1")), QStringList{QStringLiteral("23,80 €")});
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Erloes")), QStringList{QStringLiteral("8,50 €")});
    // CellValue gives the stored net 10.0 although the cell reads 11,90 €. Code that takes prices
    // from the grid must know which of the two it gets.
    EXPECT_DOUBLE_EQ(grid->CellValue(1, QStringLiteral("tbPreisAktionDetail.Aktionspreis")).toDouble(), 10.0);

    grid->EditCell(1, QStringLiteral("tbPreisAktionDetail.Aktionspreis"));
    auto *editor = grid->view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
    ASSERT_NE(editor, nullptr);
    // The editor opens with the gross price as a bare number, without the euro sign or the
    // trailing zero of the shown text.
    EXPECT_EQ(editor->text(), QStringLiteral("11,9"));
    editor->setText(QStringLiteral("11,90"));
    // Return commits the entry: 11,90 gross is taken back to 11.90 / 1.19 = 10.00 net, so typing
    // the shown price again leaves the stored one unchanged.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail;")).toDouble(), 10.0);

    // A locked column takes no edit.
    grid->EditCell(1, QStringLiteral("tbPreisAktionDetail.Erloes"));
    QCoreApplication::processEvents();
    // Qt keeps deleteLater requests as DeferredDelete events, which processEvents alone need not
    // deliver here. Sending them removes the editor of the first edit, which findChild could
    // otherwise still find.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid->view()->findChild<QLineEdit *>(QStringLiteral("txtCell")), nullptr);

    // Net mode after the window becomes active again.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=0;"));
    window->Form_Activate();
    click("EditRefresh");
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Aktionspreis")), QStringList{QStringLiteral("10,00 €")});
}

// Runs one stock of three promotions through every bulk command. Later steps build on the rows the
// earlier ones leave behind, so the order of the blocks matters.
TEST_F(frmPreisAktionTest, GroupAddCopyAndDeletesWorkOnTheSelection)
{
    aktion(1, QStringLiteral("Quelle"), today(), today().addDays(5));
    aktion(2, QStringLiteral("Ziel"), today(), today().addDays(5));
    aktion(3, QStringLiteral("Alt"), today().addDays(-5), today().addDays(-1));
    for (const char *ean : {"1", "2", "3"})
        artikel(QString::fromLatin1(ean), QStringLiteral("Obst"), 1.99);
    // Article 2 is put into the target in advance, so that the copy from promotion 1 meets one
    // article that is already there.
    aktionsArtikel(2, QStringLiteral("2"), 1.0);
    aktionsArtikel(3, QStringLiteral("3"), 1.0);
    openWindow();
    selectNode(QStringLiteral("ID_1"));

    // Cancelled group dialog: nothing.
    click("FileAddWarengruppe");
    EXPECT_EQ(window->sevArtikel()->rowCount(), 0);
    // 15 percent off 1.99 gives 1.99 * 0.85 = 1.6915, shown as 1,69 €. The three articles are
    // added although 2 and 3 already belong to other promotions; only the same promotion counts as
    // a duplicate.
    window->onGruppe = [] {
        gPreisAktionWarenGruppe.WarenGruppe = QStringLiteral("Obst");
        gPreisAktionWarenGruppe.Prozent = 15;
        return true;
    };
    click("FileAddWarengruppe");
    EXPECT_EQ(window->sevArtikel()->rowCount(), 3);
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Aktionspreis")),
              (QStringList{QStringLiteral("1,69 €"), QStringLiteral("1,69 €"), QStringLiteral("1,69 €")}));

    // The copy reads the stored price, not the shown one.
    selectRows({QStringLiteral("1"), QStringLiteral("2")});
    // The window hands over the source promotion before the dialog opens, and the answer names
    // promotion 2 as the target. Of the two selected rows, EAN 1 is copied and EAN 2 is the one
    // reported as not taken.
    window->onSelect = [] {
        EXPECT_EQ(gPreisAktionSelect.SourceAktionID, 1);
        gPreisAktionSelect.AktionID = 2;
        return true;
    };
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Ihre Artikel wurden erfolgreich kopiert, jedoch konnten 1 Artikel nicht übernommen "
                                         "werden da diese bereits vorhanden waren."),
                          platform::ui::vbOK);
    click("EditCopy");
    // 1.6915 tells the stored price from the shown 1,69; the tolerance is small enough to catch a
    // rounded copy.
    EXPECT_NEAR(value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail WHERE AktionID=2 AND EAN='1';")).toDouble(),
                1.6915, 1e-9);

    // Deleting articles: No keeps them, Yes removes the selected rows.
    selectRows({QStringLiteral("3")});
    dialogs.expectMessage(QStringLiteral("Artikel löschen..."),
                          QStringLiteral("Möchten Sie die ausgewählten Artikel wirklich aus der Preisaktion löschen?"),
                          platform::ui::vbNo);
    click("FileDeleteArtikel");
    EXPECT_EQ(window->sevArtikel()->rowCount(), 3);
    dialogs.expectMessage(QStringLiteral("aus der Preisaktion löschen?"), platform::ui::vbYes);
    // The Delete key must ask the same question as the tool. KeyDown takes both arguments by
    // reference, hence the two variables.
    int key = platform::ui::Vk::Delete;
    int shift = 0;
    window->sevArtikel()->KeyDown(key, shift);
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.EAN")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // Deleting the promotion takes its articles; so does deleting every expired one.
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Möchten Sie die ausgewählte Preisaktion wirklich löschen?"),
                          platform::ui::vbYes);
    click("FileDeleteAktion");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=1;")), 0);
    // The selected node disappears with its promotion, so the selection has to land on a node that
    // still exists.
    EXPECT_EQ(window->tvwGruppe()->selectedItem()->key(), QStringLiteral("AKTUELL"));
    dialogs.expectMessage(QStringLiteral("Möchten Sie wirklich alle abgelaufenen Preisaktionen löschen?"), platform::ui::vbNo);
    click("EditDeleteOldAktion");
    // Promotion 1 went in the step before, so Ziel and Alt are left; after the Yes below only Ziel
    // remains, because Alt ended yesterday.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion;")), 2);
    dialogs.expectMessage(QStringLiteral("ACHTUNG: Diese Daten gehen unwiederbringlich verloren!"), platform::ui::vbYes);
    click("EditDeleteOldAktion");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion;")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=3;")), 0);
    EXPECT_TRUE(children(QStringLiteral("ABGELAUFEN")).isEmpty());
}

// Follows the counters through one posting and one cancellation: 0 + 3 = 3 pieces and 4,50 €, then
// 3 - 1 = 2 pieces and 4.50 - 1.50 = 3,00 €.
TEST_F(frmPreisAktionTest, TheCountersOfPostingAndCancellationShowInTheGrid)
{
    aktion(1, QStringLiteral("Sommer"), today(), today().addDays(5));
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    // This is the ID of the article row within the promotion, not the promotion's own ID, and it
    // is what SetPreisAktionUmsatz is given.
    const qint32 id = aktionsArtikel(1, QStringLiteral("4711"), 1.0);
    // Starts from Null because Null + 3 stays Null in SQL: the posting has to count a Null as 0,
    // and the grid has to show it as 0,00 €.
    gConnection->Execute(QStringLiteral("UPDATE tbPreisAktionDetail SET Menge=NULL, Erloes=NULL;"));
    openWindow();
    selectNode(QStringLiteral("ID_1"));
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Erloes")), QStringList{QStringLiteral("0,00 €")});
    // A posting adds a line's quantity and net total, a cancellation takes them off again.
    mdlDezuzorurodu50::SetPreisAktionUmsatz(id, QStringLiteral("4711"), 3, Currency::fromDouble(4.5, RoundingMode::HalfEven), true);
    // The posting writes to the database past the window, so the grid shows the new numbers only
    // after a refresh.
    click("EditRefresh");
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Menge")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Erloes")), QStringList{QStringLiteral("4,50 €")});
    mdlDezuzorurodu50::SetPreisAktionUmsatz(id, QStringLiteral("4711"), 1, Currency::fromDouble(1.5, RoundingMode::HalfEven), false);
    click("EditRefresh");
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Menge")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(gridTexts(QStringLiteral("tbPreisAktionDetail.Erloes")), QStringList{QStringLiteral("3,00 €")});
}

// Opening the module twice must lead to the same window, which the equal pointers prove. The
// second half calls the two commands directly, so that a tool being switched off cannot hide a
// missing check inside them.
TEST_F(frmPreisAktionTest, TheNavigationLineOpensOneWindowAndAGroupNodeTakesNoArticles)
{
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("PREISAKTION"), *main));
    frmPreisAktion *first = frmPreisAktion::Loaded(*main);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("PREISAKTION"), *main));
    EXPECT_EQ(frmPreisAktion::Loaded(*main), first);

    // With a group node selected the article commands ask nothing.
    openWindow();
    // The dialogs are given answers that would let them go through, so an empty calls list means
    // that the commands stopped before asking.
    window->sucheResult = QStringLiteral("Obst|4711");
    window->onGruppe = [] { return true; };
    window->AddArtikelFromWarengruppe();
    window->OpenArtikel(true);
    EXPECT_TRUE(window->calls.isEmpty());
}

// Closes and reopens the window to show that the sort and a column width outlive it. The articles
// go in as 2, 1, 3, so the order 3, 2, 1 after reopening can come neither from insertion nor from
// an ascending default.
TEST_F(frmPreisAktionTest, SortAndWidthComeBackAfterReopening)
{
    aktion(1, QStringLiteral("Sommer"), today(), today().addDays(5));
    for (const char *ean : {"2", "1", "3"}) {
        artikel(QString::fromLatin1(ean), QStringLiteral("Obst"));
        aktionsArtikel(1, QString::fromLatin1(ean), 1.0);
    }
    openWindow();
    selectNode(QStringLiteral("ID_1"));
    window->sevArtikel()->Sort(QStringLiteral("tbArtikel.EAN"), platform::ui::Grid::SortDescending);
    const int col = window->sevArtikel()->IndexOf(QStringLiteral("tbArtikel.Bezeichnung"));
    // Emits the signal by hand in place of dragging the column border; the odd width 2345 is
    // unlikely to match a default.
    emit window->sevArtikel()->ColumnResize(col, 2345);
    frmMDIMain::UnloadForm(window);
    // Delivers the pending deletions so that the old window is really gone before the second one
    // is opened.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    openWindow();
    selectNode(QStringLiteral("ID_1"));
    EXPECT_EQ(gridTexts(QStringLiteral("tbArtikel.EAN")), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(window->sevArtikel()->Column(QStringLiteral("tbArtikel.Bezeichnung"))->width(), 2345);
}

} // namespace
} // namespace aktiontest
