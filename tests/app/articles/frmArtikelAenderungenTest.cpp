// Changes of many articles from the article window: the VAT rate change and the bulk edits,
// with their protocol rows and their all-or-nothing behaviour.
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ProgressBar.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

using AenderungenTest = ArtikelWindowTest;

// Article 1 carries the old rate on its sales prices, article 2 only on its deposit. One run from
// 19 to 20 with gross prices kept must therefore recompute different columns in each and leave the
// rest alone.
TEST_F(AenderungenTest, TheVatChangeKeepsGrossPricesAndMovesTheStandardRate)
{
    artikel(QStringLiteral("1"), QStringLiteral("Obst"), 10, 19);
    artikel(QStringLiteral("2"), QStringLiteral("Obst"), 10, 7);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET PfandSteuerSatz=19, PfandVKPreis=1 WHERE EAN='2';"));
    // A price that is not set must stay NULL through the recalculation and not turn into 0.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VKPreis3=NULL WHERE EAN='1';"));
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    openWindow();
    window->steuerResult = std::make_tuple(19.0, 20.0, true);
    window->mainToolBar()->ClickTool(QStringLiteral("ExtrasSteuerSatz"));
    // Keeping the gross price means net * (1 + old) / (1 + new): 10 net at 19 % is 11.90 gross,
    // and 11.90 / 1.20 gives about 9.9167 net.
    EXPECT_NEAR(value(QStringLiteral("SELECT VKPreis1 FROM tbArtikel WHERE EAN='1';")).toDouble(), 10 * 1.19 / 1.20, 1e-12);
    EXPECT_TRUE(value(QStringLiteral("SELECT VKPreis3 FROM tbArtikel WHERE EAN='1';")).isNull());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SteuerSatz FROM tbArtikel WHERE EAN='1';")).toDouble(), 20);
    // The other article only has its deposit at the old rate.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VKPreis1 FROM tbArtikel WHERE EAN='2';")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PfandSteuerSatz FROM tbArtikel WHERE EAN='2';")).toDouble(), 20);
    // The deposit follows the same rule with its own rate: 1 * 1.19 / 1.20 is about 0.9917.
    EXPECT_NEAR(value(QStringLiteral("SELECT PfandVKPreis FROM tbArtikel WHERE EAN='2';")).toDouble(), 1.19 / 1.20, 1e-12);
    // The old rate 19 equals gFullSteuerSatz, so the standard rate moves along, both in Config.ini
    // and in the global.
    EXPECT_EQ(config(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz")), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(gFullSteuerSatz, 20);
    // One price row for the article whose net prices were recomputed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN='1' AND VKPreis1_Old=10;")), 1);
    // The total is checked too: article 2 changed only its deposit, and that writes no price row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), 1);
    // The main window is never shown here, so isVisible would be false in any case; isVisibleTo
    // tells whether the bar itself was hidden again after the run.
    EXPECT_FALSE(main->mainProgressBar()->isVisibleTo(main.get()));
}

// The rate 5.5 is neither the full nor the half standard rate, so the articles move to 6 while the
// configured 19 stays. With the gross choice off, the net price stays at 10 and no price row is
// written.
TEST_F(AenderungenTest, WithoutKeepingGrossOnlyTheRatesMove)
{
    artikel(QStringLiteral("1"), QStringLiteral("Obst"), 10, 5.5);
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    setConfig(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz"), QStringLiteral("19"));
    openWindow();
    window->steuerResult = std::make_tuple(5.5, 6.0, false);
    window->ChangeSteuerSatz();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VKPreis1 FROM tbArtikel;")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SteuerSatz FROM tbArtikel;")).toDouble(), 6);
    EXPECT_EQ(config(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz")), QStringLiteral("19"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), 0);
    // Cancelled: nothing.
    window->steuerResult = std::nullopt;
    // The articles still stand at 6 from the first run, so a cancelled dialog that changed
    // anything would show up here.
    window->ChangeSteuerSatz();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SteuerSatz FROM tbArtikel;")).toDouble(), 6);
}

// One article out of three refuses its update. The others could have been written before the
// failure, so the checks cover all three articles, the protocol and the configured rate.
TEST_F(AenderungenTest, AFailingVatChangeLeavesEveryArticleAtTheOldRate)
{
    for (const char *ean : {"1", "2", "3"})
        artikel(QString::fromLatin1(ean), QStringLiteral("Obst"), 10, 19);
    gFullSteuerSatz = 19;
    setConfig(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz"), QStringLiteral("19"));
    // In SQLite, RAISE(ABORT) undoes only the failing statement and keeps earlier ones of the same
    // transaction. Articles 1 and 2 return to 19 only if the window rolls back as a whole.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER tgNichtDrei BEFORE UPDATE ON tbArtikel WHEN OLD.EAN='3' "
                                        "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
    openWindow();
    window->steuerResult = std::make_tuple(19.0, 20.0, true);
    // The trigger's text has to reach the user in the message box.
    dialogs.expectMessage(QStringLiteral("gesperrt"));
    window->ChangeSteuerSatz();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE SteuerSatz=19 AND VKPreis1=10;")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), 0);
    EXPECT_EQ(config(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz")), QStringLiteral("19"));
}

TEST_F(AenderungenTest, FlagsChangeTheSelectionOnly)
{
    for (const char *ean : {"1", "2", "3"})
        artikel(QString::fromLatin1(ean), QStringLiteral("Obst"));
    openWindow();
    // With no row selected the tool must change nothing, rather than fall back on the current row
    // or on all rows.
    selectRows({});
    window->mainToolBar()->ClickTool(QStringLiteral("AE_LagerAktiv"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsLager<>0;")), 0);
    struct Case
    {
        const char *tool;
        const char *column;
        int expected;
    };
    // The order matters: each flag is switched on before it is switched off, so the expected 0
    // comes from a real change and not from the value the articles were created with. True is
    // stored as -1.
    for (const Case &c : {Case{"AE_LagerAktiv", "IsLager", -1}, Case{"AE_RabattAktiv", "IsRabatt", -1},
                          Case{"AE_RabattInaktiv", "IsRabatt", 0}, Case{"AE_LagerInaktiv", "IsLager", 0}}) {
        SCOPED_TRACE(c.tool);
        selectRows({QStringLiteral("1"), QStringLiteral("3")});
        window->mainToolBar()->ClickTool(QString::fromLatin1(c.tool));
        // Articles 1 and 3 are the selected ones, hence a count of 2; article 2 is checked on its
        // own below.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE %1=? AND EAN<>'2';").arg(QString::fromLatin1(c.column)),
                        {c.expected}),
                  2);
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN='2';").arg(QString::fromLatin1(c.column))).toInt(), 0);
    }
}

// The same tool is clicked in three situations: stock changes disabled for the company, the reason
// box cancelled, and the reason entered. Only the last may touch stock or protocol.
TEST_F(AenderungenTest, StockToZeroWritesOneRowPerArticle)
{
    artikel(QStringLiteral("1"), QStringLiteral("Obst"), 10, 19, 4, -3);
    artikel(QStringLiteral("2"), QStringLiteral("Obst"), 10, 19, 4, 5);
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET EnabledBestand=0;"));
    // The UPDATE goes past the open gFirmenDaten recordset; without the requery the window would
    // still see the old setting.
    gFirmenDaten->Requery();
    openWindow();
    selectRows({QStringLiteral("1"), QStringLiteral("2")});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Berechtigung verwehrt"), platform::ui::vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("AE_IstBestand"));
    // The refusal comes before the reason is asked for, so no dialog was logged.
    EXPECT_TRUE(window->calls.isEmpty());

    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET EnabledBestand=-1;"));
    gFirmenDaten->Requery();
    window->inputResult = std::nullopt;
    window->mainToolBar()->ClickTool(QStringLiteral("AE_IstBestand"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll;")), 0);

    // Longer than the protocol text can take: the prefix "Korrektur: " has 11 characters and 39 of
    // the 45 letters are kept, which makes 50 in all.
    window->inputResult = QString(45, QLatin1Char('b'));
    selectRows({QStringLiteral("1"), QStringLiteral("2")});
    // Three of article 2 sold at another station since the grid was loaded (it still shows 5):
    // the protocol takes the stock the zero replaces.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=2 WHERE EAN='2';"));
    window->mainToolBar()->ClickTool(QStringLiteral("AE_IstBestand"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IstBestand=0;")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Aktion FROM tbArtikelLagerProtokoll WHERE EAN='1';")).toString(),
              QStringLiteral("Korrektur: ") + QString(39, QLatin1Char('b')));
    // Menge is the old stock minus the new one, so clearing a negative stock of -3 writes -3,
    // while article 2 with 2 in stock writes 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE EAN='1' AND Menge=-3 "
                                   "AND OldBestand=-3 AND NewBestand=0 AND Modul='Artikelverwaltung';")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE EAN='2' AND Menge=2 "
                                   "AND OldBestand=2 AND NewBestand=0;")),
              1);
    // Two entries for three clicks: the cancelled and the confirmed one.
    EXPECT_EQ(window->calls, (QStringList{"ShowInputBox:Bestandsänderung", "ShowInputBox:Bestandsänderung"}));
}

// Supplier prices 2 and 3 average to 2.5, which replaces 4 and leaves one protocol row. Once the
// suppliers are gone there is nothing to average: the price stays at 2.5 and no second row
// appears.
TEST_F(AenderungenTest, TheAveragePurchasePriceIsProtocolledAndKeptWithoutSuppliers)
{
    artikel(QStringLiteral("1"), QStringLiteral("Obst"), 10, 19, 4);
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
                                        "VALUES (1, '1', 'A', 2, 1), (2, '1', 'B', 3, 2);"));
    openWindow();
    window->UpdateArtikel_AVG_EKPreis();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikel;")).toDouble(), 2.5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EKPreis_Old=4 AND EKPreis=2.5;")), 1);
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelLieferanten;"));
    window->UpdateArtikel_AVG_EKPreis();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikel;")).toDouble(), 2.5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), 1);
}

} // namespace
} // namespace artikeltest
