// The views of the detail panel on fixture documents: open invoices without cancelled ones,
// the status marks of the orders, the orders under AuftragSimply, receipts newest first,
// notes in their order, and empty views without a customer.
#include "KundenWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace kundentest {
namespace {

// Adds two customers, so that a view can be checked for leaving out the other one's documents, and
// switches on right 9. rowHeaders replays the order view's rows through the window's own handler
// to collect the marks.
class AnsichtenTest : public KundenWindowTest
{
protected:
    void SetUp() override
    {
        KundenWindowTest::SetUp();
        gRechte[9] = true;
        kunde(1, QStringLiteral("A"));
        kunde(2, QStringLiteral("B"));
    }

    // The row-header texts the window gives each row of the order view.
    QStringList rowHeaders(int which) const
    {
        // Takes the grid's place: values come from the recordset's current row, header texts are
        // kept, colours and bold are dropped.
        struct Row : platform::ui::LoadedRow
        {
            ado::Recordset *rs = nullptr;
            QString headers[2];
            ado::Variant Value(const QString &key) const override { return rs->Fields(key).Value(); }
            void SetText(const QString &, const QString &) override {}
            void SetForeColor(const QString &, platform::ui::OleColor) override {}
            void SetForeColor(int, platform::ui::OleColor) override {}
            void SetBold(const QString &, bool) override {}
            // w counts from 1 and must be 1 or 2, the two places of headers.
            void SetRowHeaderText(int w, const QString &text) override { headers[w - 1] = text; }
        };
        QStringList texts;
        ado::Recordset &rs = *window->RS_KundenAuftrag;
        // Walks the recordset the window itself uses and leaves it past the last row, so call this
        // before choosing a row whose record matters.
        rs.MoveFirst();
        for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
            Row loaded;
            loaded.rs = &rs;
            window->sevDetail_RowLoaded(row, loaded);
            texts << loaded.headers[which - 1];
        }
        return texts;
    }
};

TEST_F(AnsichtenTest, OpenInvoicesAreTheUnpaidOnesThatWereNotCancelled)
{
    // One document per reason to be left out: 2 is paid, 3 cancelled, 4 of another kind, 5 belongs
    // to customer 2. Only 1 and 6 remain, the later first.
    beleg(1, 1, QStringLiteral("RG"), QStringLiteral("2026-01-01"));
    beleg(2, 1, QStringLiteral("RG"), QStringLiteral("2026-01-02"), true);
    beleg(3, 1, QStringLiteral("RG"), QStringLiteral("2026-01-03"), false, true);
    beleg(4, 1, QStringLiteral("LS"), QStringLiteral("2026-01-04"));
    beleg(5, 2, QStringLiteral("RG"), QStringLiteral("2026-01-05"));
    beleg(6, 1, QStringLiteral("RG"), QStringLiteral("2026-01-06"));
    openWindow();
    gotoKunde(1);
    clickMain("ViewOP");
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("OP"));
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"6", "1"}));
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("OPZahlungEingang"))->enabled());
}

// Activated again, the window reads the document list it shows as stored now: an invoice paid
// at the other station leaves the open items, a new one joins them, the row chosen stays.
TEST_F(AnsichtenTest, TheDocumentListsAreReadAgainWhenTheWindowIsActivated)
{
    beleg(1, 1, QStringLiteral("RG"), QStringLiteral("2026-01-01"));
    beleg(2, 1, QStringLiteral("RG"), QStringLiteral("2026-01-02"));
    beleg(3, 1, QStringLiteral("RG"), QStringLiteral("2026-01-03"));
    openWindow();
    gotoKunde(1);
    clickMain("ViewOP");
    window->sevDetail()->setRow(window->sevDetail()->FindRow(QStringLiteral("BuchungID"), QStringLiteral("2")));
    // A second connection to the same file plays the other station, so its changes do not pass
    // through gConnection or the window.
    auto other = std::make_shared<ado::Connection>();
    other->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1 WHERE BuchungID=3;"));
    beleg(4, 1, QStringLiteral("RG"), QStringLiteral("2026-01-04"));
    // Both changes are stored by now, yet the grid still shows the old rows; Form_Activate is what
    // reads them again.
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"3", "2", "1"}));
    window->Form_Activate();
    // 3 is gone and 4 has come in at the top, so 2 keeps its place in the second row.
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"4", "2", "1"}));
    EXPECT_EQ(window->RS_OP->Fields(QStringLiteral("BuchungID")).Value().toInt(), 2);

    clickMain("ViewAuftrag");
    other->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=4;"));
    window->Form_Activate();
    EXPECT_EQ(rowHeaders(2).first(), QStringLiteral("S"));
    other->Close();
}

TEST_F(AnsichtenTest, OrdersShowTheirMarksAndCarryForwardByKind)
{
    // Numbers rise while dates fall, so the expected 1, 2, 3, 4 means newest date first, not
    // highest number first. 5 is a receipt (BN) and does not appear. 1 has all its flags set and
    // gets four marks; 2 is only cancelled and gets S.
    beleg(1, 1, QStringLiteral("AG"), QStringLiteral("2026-01-05"), true, true, true, QStringLiteral("RG7"));
    beleg(2, 1, QStringLiteral("BS"), QStringLiteral("2026-01-04"), false, true);
    beleg(3, 1, QStringLiteral("LS"), QStringLiteral("2026-01-03"));
    beleg(4, 1, QStringLiteral("RG"), QStringLiteral("2026-01-02"));
    beleg(5, 1, QStringLiteral("BN"), QStringLiteral("2026-01-01"));
    openWindow();
    gotoKunde(1);
    clickMain("ViewAuftrag");
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("Auftrag"));
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(rowHeaders(2), (QStringList{"W D Z S", "S", "", ""}));
    EXPECT_EQ(rowHeaders(1), (QStringList{"1", "2", "3", "4"}));

    // One digit per target in the order BS, LS, RG, GS, 1 where its tool is enabled.
    auto carried = [this] {
        QString on;
        for (const char *tool : {"AuftragToBS", "AuftragToLS", "AuftragToRG", "AuftragToGS"})
            on += window->mainToolBarDetail()->Tools(QString::fromLatin1(tool))->enabled() ? QLatin1Char('1') : QLatin1Char('0');
        return on;
    };
    // One entry per row: an AG can go on to BS, LS or RG, a BS to LS or RG, an LS to RG alone, and
    // an RG only to GS.
    const char *expected[] = {"1110", "0110", "0010", "0001"};
    for (int row = 1; row <= 4; ++row) {
        window->sevDetail()->setRow(row);
        EXPECT_EQ(carried(), QString::fromLatin1(expected[row - 1])) << row;
    }

    // Under the simplified orders only offers and customer orders, and only AG to BS.
    frmMDIMain::UnloadForm(window);
    // Set between the two windows; window is not used again until openWindow has replaced it.
    gRechte[10] = true;
    openWindow();
    gotoKunde(1);
    clickMain("ViewAuftrag");
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"1", "2"}));
    window->sevDetail()->setRow(1);
    EXPECT_EQ(carried(), QStringLiteral("1000"));
    window->sevDetail()->setRow(2);
    EXPECT_EQ(carried(), QStringLiteral("0000"));
    EXPECT_FALSE(window->mainToolBarDetail()->Tools(QStringLiteral("AuftragNewRG"))->enabled());
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("AuftragNewAG"))->enabled());
}

TEST_F(AnsichtenTest, ReceiptsNewestFirstAndNotesInTheirOrder)
{
    // Only 2 and 1 belong in the receipt list: 3 is an invoice, 4 is customer 2's and 5 has
    // customer number 0. Their later dates would put these three on top if they slipped in.
    beleg(1, 1, QStringLiteral("BN"), QStringLiteral("2026-01-01"));
    beleg(2, 1, QStringLiteral("BN"), QStringLiteral("2026-03-01"));
    beleg(3, 1, QStringLiteral("RG"), QStringLiteral("2026-04-01"));
    beleg(4, 2, QStringLiteral("BN"), QStringLiteral("2026-05-01"));
    beleg(5, 0, QStringLiteral("BN"), QStringLiteral("2026-05-01"));
    auto notiz = [](const char *datum, const char *zeit, const char *text) {
        gConnection->Execute(QStringLiteral("INSERT INTO tbKundenNotiz (KundenNr, Datum, Zeit, Notiz) VALUES (1, ?, ?, ?);"),
                             {ado::Variant(QDate::fromString(QString::fromLatin1(datum), QStringLiteral("yyyy-MM-dd"))),
                              ado::Variant(QTime::fromString(QString::fromLatin1(zeit), QStringLiteral("HH:mm"))),
                              QString::fromUtf8(text)});
    };
    // The expected list has the earlier date first but, within 2026-01-02, 17:00 before 08:00. The
    // line breaks of the third note are dropped in the cell, giving einszweidrei.
    notiz("2026-01-02", "08:00", "früh");
    notiz("2026-01-02", "17:00", "spät");
    notiz("2026-01-01", "12:00", "eins\r\nzwei\r\ndrei");
    openWindow();
    gotoKunde(1);
    clickMain("ViewKassenBelege");
    EXPECT_EQ(detailColumn(QStringLiteral("BuchungID")), (QStringList{"2", "1"}));
    window->calls.clear();
    clickDetail("KassenBelegOpen");
    EXPECT_EQ(window->calls, QStringList{"ShowKundenKassenBeleg:2"});

    clickMain("ViewNotiz");
    EXPECT_EQ(detailColumn(QStringLiteral("Notiz")), (QStringList{"einszweidrei", QStringLiteral("spät"), QStringLiteral("früh")}));
}

TEST_F(AnsichtenTest, WithoutCustomersTheViewsAreEmpty)
{
    gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
    // A missing customer could be taken for number 0; a view that searched by it would show these
    // documents.
    beleg(1, 0, QStringLiteral("BN"), QStringLiteral("2026-01-01"));
    beleg(2, 0, QStringLiteral("RG"), QStringLiteral("2026-01-01"));
    openWindow();
    for (const char *view : {"ViewKassenBelege", "ViewOP", "ViewAuftrag", "ViewNotiz", "ViewAP", "ViewLA"}) {
        clickMain(view);
        EXPECT_EQ(window->sevDetail()->rowCount(), 0) << view;
        EXPECT_GT(window->sevDetail()->columnCount(), 0) << view;
    }
    // ViewLA came last in the loop, so its view is the one shown: with no customer there is nobody
    // to add an address to.
    EXPECT_FALSE(window->mainToolBarDetail()->Tools(QStringLiteral("LANew"))->enabled());
}

} // namespace
} // namespace kundentest
