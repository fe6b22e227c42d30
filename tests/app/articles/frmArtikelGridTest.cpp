// The article grid's in-place edit: its checks, the stock and price protocol rows written with
// the change, the gross/net handling, the supplier price copy, and the Enter key.
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

// Drives the in-place edit of one article, EAN 4711, and reads the result back from the database.
// The edit() helper opens a window, starts the cell editor, types, presses Enter and closes the
// window again, so that what follows is judged from the tables through stored() and preisRows().
// Two tests also call or emit the BeforeEdit, BeforeUpdate and KeyPress handlers directly, where
// the cancel flag, the offered text or the key code is itself the result. The company settings for
// gross prices and stock changes are shared state, which setFirma() has to set before the edit
// that depends on them.
class GridEditTest : public ArtikelWindowTest
{
protected:
    // The starting point of each test is net price entry and permitted stock changes; a test that
    // needs something else calls setFirma() itself. The base set-up comes first because the
    // article and the company data go through its connection.
    void SetUp() override
    {
        ArtikelWindowTest::SetUp();
        artikel(QStringLiteral("4711"), QStringLiteral("Obst"), 10, 19, 4, 10);
        setFirma(0, -1);
    }

    // The UPDATE has no WHERE and so sets every row of the company data. The Requery makes the
    // recordset that is already open read the new values; without it, code using gFirmenDaten
    // could go on with the old ones.
    static void setFirma(int vkBrutto, int enabledBestand)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?, EnabledBestand=?;"), {vkBrutto, enabledBestand});
        gFirmenDaten->Requery();
    }

    void open()
    {
        openWindow();
        main->show();
        window->sevArtikel()->show();
    }

    // Edits the cell of article 4711 in a freshly opened window, which is closed again; false
    // when no editor opened.
    bool edit(const char *column, const QString &typed)
    {
        open();
        // A local guard, so that the window is unloaded on both ways out, including the early
        // return when no editor opened. Each call therefore leaves no window behind for the next
        // one.
        struct Close
        {
            ~Close()
            {
                frmMDIMain::UnloadForm(test->window);
                flushDeletes();
            }
            GridEditTest *test;
        } close{this};
        platform::ui::DataGrid *grid = window->sevArtikel();
        // The row is looked up by EAN, so the helper does not depend on the sort order of the
        // grid.
        grid->EditCell(grid->FindRow(QStringLiteral("EAN"), QStringLiteral("4711")), QString::fromLatin1(column));
        // The editor opened last (a closed one may still wait for its deletion).
        auto *editor = grid->view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
        // A missing editor is how a refused start shows up, as with locked stock or several
        // suppliers. A true result only says that typing was possible: the change itself may still
        // be refused on Enter, so callers check the stored value too.
        if (!editor)
            return false;
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // processEvents() does not carry out deleteLater() calls posted at this loop level, so the
        // deferred deletes are sent explicitly. Otherwise an old txtCell could still be found by a
        // later search.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    // The column name is put into the statement as text because SQL cannot bind an identifier;
    // pass only literal column names.
    double stored(const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN='4711';").arg(QString::fromLatin1(column))).toDouble();
    }

    // Counts the price protocol only; stock changes are logged in tbArtikelLagerProtokoll.
    int preisRows() { return count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN='4711';")); }
};

TEST_F(GridEditTest, EachCheckRefusesWithItsMessageAndKeepsTheCell)
{
    open();
    struct Case
    {
        const char *column;
        const char *typed;
        const char *message;
    };
    // The cell editors of number columns take no letters; the checks stand behind them.
    const Case cases[] = {
        {"Bezeichnung", "  ", "Sie müssen eine Bezeichnung für diesen Artikel eingeben"},
        {"SteuerSatz", "x", "Sie müssen ein gültigen Steuersatz für diesen Artikel eingeben."},
        {"Menge", "", "Sie müssen eine gültige Menge für diesen Artikel eingeben."},
        {"Einheit", "", "Sie müssen eine Mengeneinheit für diesen Artikel eingeben"},
        {"EKPreis", "4a", "Sie müssen ein gültigen EK Preis für diesen Artikel eingeben."},
        {"VKPreis1", "zehn", "Sie müssen ein gültigen VK Preis für diesen Artikel eingeben."},
        {"SollBestand", "-", "Sie müssen ein gültigen Soll Bestand für diesen Artikel eingeben."},
        {"IstBestand", "1x", "Sie müssen ein gültigen Ist Bestand für diesen Artikel eingeben."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        QString text = QString::fromUtf8(c.typed);
        bool cancel = false;
        // The handler is called directly with the bad text, past the editor that would filter it.
        // Row 1 is the only article, and cancel starts as false, so a true can only come from the
        // handler.
        window->sevArtikel_BeforeUpdate(1, window->sevArtikel()->IndexOf(QString::fromLatin1(c.column)), text, cancel);
        EXPECT_TRUE(cancel);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Bezeichnung FROM tbArtikel;")).toString(), QStringLiteral("Artikel 4711"));
    // Both price columns are among the cases, so a protocol row written ahead of the check would
    // show here.
    EXPECT_EQ(preisRows(), 0);
}

// Going from 10 to 7 logs an outflow of 3, from 7 back to 10 an inflow of 3. The amount is always
// positive and the direction is in the action text. The third edit enters 10 over 10 and must log
// nothing, which is why two rows are expected after three edits.
TEST_F(GridEditTest, StockChangesWriteTheirProtocolRow)
{
    ASSERT_TRUE(edit("IstBestand", QStringLiteral("7")));
    ASSERT_TRUE(edit("IstBestand", QStringLiteral("10")));
    ASSERT_TRUE(edit("IstBestand", QStringLiteral("10")));
    const auto rows = gConnection->Execute(
        QStringLiteral("SELECT Aktion, Menge, OldBestand, NewBestand, Modul FROM tbArtikelLagerProtokoll ORDER BY ID;"));
    QStringList seen;
    for (; !rows->Eof(); rows->MoveNext())
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(rows->Fields(0).Value().toString())
                    .arg(rows->Fields(1).Value().toDouble())
                    .arg(rows->Fields(2).Value().toDouble())
                    .arg(rows->Fields(3).Value().toDouble())
                    .arg(rows->Fields(4).Value().toString());
    EXPECT_EQ(seen, (QStringList{"Lagerkorrektur Abgang 3 10 7 Artikelverwaltung",
                                 "Lagerkorrektur Zugang 3 7 10 Artikelverwaltung"}));
    // Stock changes refused by the company data do not start.
    setFirma(0, 0);
    // The setting is read by a newly opened window here, since edit() opens its own after
    // setFirma().
    EXPECT_FALSE(edit("IstBestand", QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(stored("IstBestand"), 10);
}

TEST_F(GridEditTest, GrossPricesAreEnteredGrossAndStoredNet)
{
    setFirma(1, -1);
    open();
    // 10,00 net at 19 % is offered as 11,9; 23,80 stores 20.
    QString offered;
    bool cancel = false;
    // The handler replaces the text with the gross price: 10 * 1.19 = 11.9, written with a decimal
    // comma and no trailing zero.
    window->sevArtikel_BeforeEdit(1, window->sevArtikel()->IndexOf(QStringLiteral("VKPreis1")), offered, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(offered, QStringLiteral("11,9"));
    // This window was opened for the direct call only; edit() opens another one.
    frmMDIMain::UnloadForm(window);
    flushDeletes();
    ASSERT_TRUE(edit("VKPreis1", QStringLiteral("23,80")));
    // 23.80 / 1.19 = 20. The division is done in floating point, hence the tolerance.
    EXPECT_NEAR(stored("VKPreis1"), 20, 1e-9);
    ASSERT_EQ(preisRows(), 1);
    // The protocol holds net prices, the old 10 and the new 20, not the 23,80 that was typed.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VKPreis1_Old FROM tbArtikelPreisProtokoll;")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT VKPreis1 FROM tbArtikelPreisProtokoll;")).toDouble(), 20);

    // A new rate keeps the gross prices 23,80 / 47,60 / 71,40, with its protocol row.
    ASSERT_TRUE(edit("SteuerSatz", QStringLiteral("7")));
    // Only VKPreis1 was edited, so the net prices before the change are 20, 20 and 30, which is
    // 23,80, 23,80 and 35,70 gross at 19 %. The first becomes 23.80 / 1.07, about 22.24 net, and
    // multiplying by 1.07 must give the old gross price again.
    EXPECT_NEAR(stored("VKPreis1") * 1.07, 23.80, 1e-9);
    EXPECT_NEAR(stored("VKPreis2") * 1.07, 23.80, 1e-9);
    EXPECT_NEAR(stored("VKPreis3") * 1.07, 35.70, 1e-9);
    EXPECT_DOUBLE_EQ(stored("SteuerSatz"), 7);
    // One row for the price edit and one for the rate change, although the latter moved three
    // prices.
    EXPECT_EQ(preisRows(), 2);
}

// The counterpart to the gross case: with net entry the rate is stored without touching the
// prices, so there is no price change to log either.
TEST_F(GridEditTest, NetPricesStayWhenTheRateChangesWithoutGrossEntry)
{
    ASSERT_TRUE(edit("SteuerSatz", QStringLiteral("7")));
    EXPECT_DOUBLE_EQ(stored("VKPreis1"), 10);
    EXPECT_DOUBLE_EQ(stored("VKPreis2"), 20);
    EXPECT_DOUBLE_EQ(stored("VKPreis3"), 30);
    EXPECT_EQ(preisRows(), 0);
}

TEST_F(GridEditTest, ThePurchasePriceFollowsTheSuppliers)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
                                        "VALUES (1, '4711', 'B1', 4, 2);"));
    // One supplier: the edit goes ahead and the supplier row gets the price.
    ASSERT_TRUE(edit("EKPreis", QStringLiteral("4,50")));
    EXPECT_DOUBLE_EQ(stored("EKPreis"), 4.5);
    // No WHERE is needed while there is a single supplier row.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikelLieferanten;")).toDouble(), 4.5);
    EXPECT_EQ(preisRows(), 1);
    // Two suppliers: refused before the editor opens.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
                                        "VALUES (2, '4711', 'B2', 5, 2);"));
    // With two suppliers it is not clear whose price an edit would mean, so the grid reports it
    // and no editor appears; the article keeps the 4,50 from before.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("mehr als ein Lieferant"), platform::ui::vbOK);
    EXPECT_FALSE(edit("EKPreis", QStringLiteral("9")));
    EXPECT_DOUBLE_EQ(stored("EKPreis"), 4.5);
}

TEST_F(GridEditTest, AProtocolRowThatCannotBeWrittenTakesTheChangeBack)
{
    // RAISE(ABORT) undoes only the failing INSERT. That the stock is still 10 afterwards shows
    // that the article is not changed without its protocol row.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER tgKeinProtokoll BEFORE INSERT ON tbArtikelLagerProtokoll "
                                        "BEGIN SELECT RAISE(ABORT, 'voll'); END;"));
    dialogs.expectMessage(QStringLiteral("frmArtikel.sevArtikel_BeforeUpdate"), platform::ui::vbOK);
    // True because the editor did open; the failure comes only when Enter commits the value.
    ASSERT_TRUE(edit("IstBestand", QStringLiteral("3")));
    EXPECT_DOUBLE_EQ(stored("IstBestand"), 10);
}

TEST_F(GridEditTest, EnterAndLockedColumnsOpenTheDialogOnlyWithoutStartLabelEdit)
{
    for (bool startLabelEdit : {false, true}) {
        SCOPED_TRACE(startLabelEdit);
        gStartLabelEdit = startLabelEdit;
        open();
        int key = 13;
        // KeyPress hands the key over by reference: 0 means the window has consumed Enter, while
        // 13 leaves it to the grid for starting the edit.
        emit window->sevArtikel()->KeyPress(key);
        EXPECT_EQ(key, startLabelEdit ? 13 : 0);
        QString text;
        bool cancel = false;
        emit window->sevArtikel()->BeforeEdit(1, window->sevArtikel()->IndexOf(QStringLiteral("EAN")), text, cancel);
        EXPECT_EQ(cancel, !startLabelEdit);
        // Without label edit both Enter and the attempt to edit the EAN open the detail dialog,
        // hence two calls. With it, neither does. The list belongs to the window, so each round
        // needs a new one.
        EXPECT_EQ(window->calls, startLabelEdit ? QStringList{}
                                                : (QStringList{"ShowArtikelDetail(0,0)", "ShowArtikelDetail(0,0)"}));
        frmMDIMain::UnloadForm(window);
        flushDeletes();
    }
}

} // namespace
} // namespace artikeltest
