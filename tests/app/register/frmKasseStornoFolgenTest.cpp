// A sale entered and posted at the register and then cancelled from its journal, seen from the
// back office: the promotion's counters in the promotions window move with the posting and go
// back with the cancellation, and a voucher made in the voucher window is redeemed by the sale
// and redeemable again once the receipt is cancelled.
#include "JornalFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "articles/promotions/frmPreisAktion.h"
#include "articles/vouchers/frmGutscheine.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace registertest {
namespace {

using platform::ui::CaptionEdit;

class StornoFolgenTest : public JornalTest
{
protected:
    void SetUp() override
    {
        JornalTest::SetUp();
        gConnection->Execute(QStringLiteral("DELETE FROM tbGutscheine;"));
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET GS_MZ=-1, GS_SteuerSatz=0, DatevActive=0;"));
        gFirmenDaten->Requery();
    }

    // Types text (and the multiplier) and runs Enter.
    void enter(const QString &text, const QString &mal = QString())
    {
        kasse->mal()->setText(mal);
        kasse->input()->setText(text);
        kasse->cmdEnter_Click();
    }
    // Posts the open sale in cash; its BuchungID.
    qint32 buchen() { return kasse->bucheBar(); }
    // Cancels the receipt from the journal with a reason; no cancellation receipt is printed.
    void stornieren(qint32 buchungID)
    {
        reload();
        waehle(buchungID);
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Falsch gebucht"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->cmdJornalStorno_Click();
    }
    // The promotion's article counters as the promotions window shows them: quantity, revenue.
    QStringList zaehler(frmPreisAktion &aktionen)
    {
        aktionen.mainToolBar_Click(aktionen.mainToolBar()->Tools(QStringLiteral("EditRefresh")));
        platform::ui::DataGrid *grid = aktionen.sevArtikel();
        if (grid->rowCount() != 1) {
            ADD_FAILURE() << "rows: " << grid->rowCount();
            return {};
        }
        return {grid->CellText(1, QStringLiteral("tbPreisAktionDetail.Menge")),
                grid->CellText(1, QStringLiteral("tbPreisAktionDetail.Erloes"))};
    }
    bool einloesbar(qint32 id)
    {
        return !value(QStringLiteral("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=?;"), {id}).toBool();
    }
};

TEST_F(StornoFolgenTest, PromotionCountersAndARedeemedVoucherFollowPostingAndCancellation)
{
    // A running promotion of the article at 8,00 net, in the promotions window.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, Menge, "
                                        "SteuerSatz, VKPreis1, IsLager, IsRabatt) VALUES ('4006381333931', 'Obst', "
                                        "'Kirschen', 'Stück', 1, 1, 19, 10, 0, -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (1, 'Sommer', ?, ?);"),
                         {QDate::currentDate().addDays(-1), QDate::currentDate()});
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) "
                                        "VALUES (1, '4006381333931', 8);"));
    auto *aktionen = new frmPreisAktion(*main);
    aktionen->setParent(main.get());
    aktionen->hide();
    aktionen->Form_Load();
    main->ShowModule(aktionen);
    platform::ui::TreeNode *node = aktionen->tvwGruppe()->Item(QStringLiteral("ID_1"));
    ASSERT_NE(node, nullptr);
    aktionen->tvwGruppe()->setSelectedItem(node);
    aktionen->tvwGruppe_NodeClick(node);
    // Nothing sold yet: no quantity.
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QString(), QStringLiteral("0,00 €")}));

    // A voucher of 15,00 made in the voucher window, not printed.
    vyxtest::ScriptedDialogs dialogs;
    {
        frmGutscheine gutscheine(main.get());
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("15,00"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        dialogs.expectMessage(QStringLiteral("Möchten Sie Ihren Gutschein jetzt drucken?"), platform::ui::vbNo);
        gutscheine.mainToolBar_Click(gutscheine.mainToolBar()->Tools(QStringLiteral("FileNew")));
    }
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbGutscheine WHERE GutscheinID=1 AND Betrag=15;")).toInt(), 1);
    EXPECT_TRUE(einloesbar(1));

    // Three at the promotion price and the voucher in one sale worth more than the voucher:
    // 3 × 9,52 − 15,00.
    enter(QStringLiteral("4006381333931"), QStringLiteral("3"));
    enter(QStringLiteral("WGS1"));
    kasse->LoadBestellungen();
    EXPECT_EQ(kasse->GetGesamtSumme(), Currency::fromDouble(13.56, RoundingMode::HalfAwayFromZero));
    const qint32 id = buchen();
    ASSERT_NE(id, 0);
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QStringLiteral("3"), QStringLiteral("24,00 €")}));
    EXPECT_FALSE(einloesbar(1));
    dialogs.expectMessage(QStringLiteral("Dieser Gutschein ist gesperrt."));
    EXPECT_FALSE(kasse->LoadGutschein(QStringLiteral("WGS1")));

    // The cancellation takes the counters back and frees the voucher for the next sale.
    stornieren(id);
    ASSERT_TRUE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool());
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QStringLiteral("0"), QStringLiteral("0,00 €")}));
    EXPECT_TRUE(einloesbar(1));
    EXPECT_TRUE(value(QStringLiteral("SELECT RetoureDatum FROM tbGutscheine WHERE GutscheinID=1;")).isNull());
    EXPECT_TRUE(kasse->LoadGutschein(QStringLiteral("WGS1")));
}

} // namespace
} // namespace registertest
