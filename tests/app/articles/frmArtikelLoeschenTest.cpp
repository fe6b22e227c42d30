// Deleting articles from the article window, in the grid and with a whole product group: the
// rows that hang on the articles go with them, the stock and price protocols stay, and a
// failure leaves everything as it was.
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "common/Protokolle.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>
#include <TreeView.h>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

// Sets up three articles with rows in every dependent table and deletes them through the toolbar,
// singly selected or as a group. The result is read as a row of counts, one per table, so a single
// string shows both what went and what stayed. Triggers that abort one DELETE stand for a failure
// partway, after which all counts must be as before. Each deletion is preceded by the answer its
// confirmation will get.
class LoeschenTest : public ArtikelWindowTest
{
protected:
    void SetUp() override
    {
        ArtikelWindowTest::SetUp();
        // Every article gets exactly one row in each table, so a count equals the number of
        // articles asked for, and a missed or doubled delete shows at once.
        for (const char *ean : {"1", "2", "3"}) {
            const QString e = QString::fromLatin1(ean);
            artikel(e, QStringLiteral("Obst"));
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr) VALUES (1, ?, 'B');"), {e});
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegNr) VALUES (?, 'S', 0);"), {e});
            gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (EAN) VALUES (?);"), {e});
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelPrintContainer (Maschine, Anzahl, EAN) VALUES ('A', 1, ?);"), {e});
            // The protocol row is written by the program's own function; if that fails, the later
            // counts would mean nothing, so the set-up stops.
            ASSERT_TRUE(mdlDezuzorurodu50::AddLagerProtokoll(QStringLiteral("Test"), QStringLiteral("x"), e, 1,
                                                             QStringLiteral("Stück"), 0, 1));
        }
        // An article of another group without dependent rows. It must survive when "Obst" is
        // deleted.
        artikel(QStringLiteral("9"), QStringLiteral("Gemüse"));
    }

    // The rows of each table for these EANs.
    QString counts(const QString &eans)
    {
        // Gives the counts in the order of the table list, articles first and stock protocol last.
        // After deleting two articles, "0 0 0 0 0 2" thus means that only the protocol is left.
        // The EANs come as a quoted, comma-separated list, since one bound parameter cannot stand
        // for a whole IN list.
        QStringList parts;
        for (const char *table : {"tbArtikel", "tbArtikelLieferanten", "tbArtikelSerienNummern", "tbPreisAktionDetail",
                                  "tbArtikelPrintContainer", "tbArtikelLagerProtokoll"})
            parts << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EAN IN (%2);")
                                               .arg(QString::fromLatin1(table), eans)));
        return parts.join(QLatin1Char(' '));
    }
};

TEST_F(LoeschenTest, SelectedArticlesGoWithTheirRowsButNotTheirProtocols)
{
    openWindow();
    selectGroup(QStringLiteral("Obst"));
    // Two rows that are not adjacent, so article 2 between them shows that only the selection is
    // deleted and not the range.
    selectRows({QStringLiteral("1"), QStringLiteral("3")});
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Artikel wirklich löschen"), platform::ui::vbNo);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteArtikel"));
    // Answering no must leave every table untouched.
    EXPECT_EQ(counts(QStringLiteral("'1','3'")), QStringLiteral("2 2 2 2 2 2"));

    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Artikel wirklich löschen"), platform::ui::vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteArtikel"));
    EXPECT_EQ(counts(QStringLiteral("'1','3'")), QStringLiteral("0 0 0 0 0 2"));
    EXPECT_EQ(counts(QStringLiteral("'2'")), QStringLiteral("1 1 1 1 1 1"));
    // Article 2 is the only one left in the chosen group, so the grid has been refreshed too.
    EXPECT_EQ(window->sevArtikel()->rowCount(), 1);
}

TEST_F(LoeschenTest, AFailureInTheCascadeLeavesEverything)
{
    // The trigger stops only article 3. Article 1 has nothing in its way, so its rows would be
    // gone if each article were deleted on its own rather than all together.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER tgKeineSN BEFORE DELETE ON tbArtikelSerienNummern WHEN OLD.EAN='3' "
                                        "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
    openWindow();
    selectGroup(QStringLiteral("Obst"));
    selectRows({QStringLiteral("1"), QStringLiteral("3")});
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Artikel wirklich löschen"), platform::ui::vbYes);
    // The confirmation comes first and the failure report second.
    dialogs.expectMessage(QStringLiteral("Fehler beim Löschen..."), QStringLiteral("Die ausgewählten Artikel konnten nicht gelöscht"),
                          platform::ui::vbOK);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteArtikel"));
    EXPECT_EQ(counts(QStringLiteral("'1','3'")), QStringLiteral("2 2 2 2 2 2"));
}

TEST_F(LoeschenTest, AGroupGoesWithItsArticlesAndTheirRows)
{
    openWindow();
    // The root node stands for all groups and is no group itself: the window asks for a choice and
    // deletes nothing.
    selectGroup(QStringLiteral("Alle Warengruppen"));
    dialogs.expectMessage(QStringLiteral("Wählen Sie die zu löschende Warengruppe aus."));
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteWarenGruppe"));
    selectGroup(QStringLiteral("Obst"));
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Warengruppe und alle zugehörigen Artikel"), platform::ui::vbNo);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteWarenGruppe"));
    EXPECT_EQ(counts(QStringLiteral("'1','2','3'")), QStringLiteral("3 3 3 3 3 3"));

    // A failure in the middle leaves the group whole.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER tgKeinPreis BEFORE DELETE ON tbPreisAktionDetail WHEN OLD.EAN='2' "
                                        "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"));
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Warengruppe und alle zugehörigen Artikel"), platform::ui::vbYes);
    // The trigger's own text has to reach the user in the message.
    dialogs.expectMessage(QStringLiteral("gesperrt"));
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteWarenGruppe"));
    // Articles 1 and 3 are not blocked, yet all three keep their rows, because a group is deleted
    // whole or not at all.
    EXPECT_EQ(counts(QStringLiteral("'1','2','3'")), QStringLiteral("3 3 3 3 3 3"));

    // With the trigger gone the same command in the same window goes through, so the failed
    // attempt left nothing behind that blocks a second one.
    gConnection->Execute(QStringLiteral("DROP TRIGGER tgKeinPreis;"));
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Warengruppe und alle zugehörigen Artikel"), platform::ui::vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteWarenGruppe"));
    // The three protocol rows outlive their articles here as well.
    EXPECT_EQ(counts(QStringLiteral("'1','2','3'")), QStringLiteral("0 0 0 0 0 3"));
    // The deleted group leaves the tree; the other one and the root stay.
    EXPECT_EQ(nodes(), (QStringList{"Alle Warengruppen", "Gemüse"}));
}

} // namespace
} // namespace artikeltest
