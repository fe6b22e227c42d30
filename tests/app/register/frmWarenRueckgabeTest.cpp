// Goods return at the register: the dialog finds the lines of a cash or card receipt and books
// single lines back into the open sale as negated copies.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "register/frmWarenRueckgabe.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::SaleTest;

class WarenRueckgabeTest : public SaleTest
{
protected:
    // A receipt head; its BuchungID.
    qint64 beleg(qint64 belegNr, const char *zahlArt, bool storniert = false, const char *typ = "BN")
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, ZahlArt, IsStorniert) VALUES (?, ?, ?, ?);"),
                             {belegNr, QString::fromLatin1(typ), QString::fromLatin1(zahlArt), storniert ? -1 : 0});
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong();
    }
    // A line: quantity, net unit price at 19 %, gross totals derived.
    qint64 zeile(qint64 buchungID, const char *ean, double menge, double einzel, const char *sn = "")
    {
        const double brutto = einzel * 1.19;
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, WarenGruppe, Bezeichnung, LangText, SerienNummer, "
                           "Konto, BasisMenge, Menge, Einheit, SteuerSatz, EKPreis, EinzelPreis, EinzelPreisBrutto, "
                           "GesamtPreis, GesamtPreisBrutto, IsLager, Rabatt, OriginalPreis, AktionID) "
                           "VALUES (?, ?, 'Waren', ?, 'lang', ?, '8400', 1, ?, 'Stück', 19, 2, ?, ?, ?, ?, 0, 10, ?, 3);"),
            {buchungID, QString::fromLatin1(ean), QStringLiteral("Artikel ") + QString::fromLatin1(ean),
             QString::fromLatin1(sn), menge, einzel, brutto, einzel * menge, brutto * menge, einzel});
        return value(QStringLiteral("SELECT MAX(ID) FROM tbBuchungDetail;")).toLongLong();
    }

    void suchen(frmWarenRueckgabe &dialog, const QString &nummer)
    {
        vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBelegNr"))->setText(nummer);
        vyxtest::click(&dialog, QStringLiteral("cmdSearch"));
    }
    static platform::ui::DataGrid *grid(frmWarenRueckgabe &dialog)
    {
        return vyxtest::control<platform::ui::DataGrid>(&dialog, QStringLiteral("sevArtikel"));
    }
    // Selects the grid row of the line and books it back.
    void zurueck(frmWarenRueckgabe &dialog, qint64 id)
    {
        platform::ui::DataGrid *g = grid(dialog);
        g->setRow(g->FindRow(QStringLiteral("ID"), QString::number(id)));
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
    }
};

TEST_F(WarenRueckgabeTest, LinesComeBackNegatedIntoTheSale)
{
    const qint64 bar = beleg(100, "BAR");
    const qint64 brot = zeile(bar, "4000000000017", 2, 5.0, "SN-1");
    zeile(bar, "ZWS", 1, 0);
    const qint64 gutschein = zeile(bar, "wgs5", 1, 10);
    const qint64 retour = zeile(bar, "4000000000024", -1, -3);
    const qint64 karte = beleg(100, "KARTE");
    const qint64 milch = zeile(karte, "4000000000031", 1, 1);
    zeile(beleg(101, "EINLAGE"), "4000000000048", 1, 1);
    const qint64 storno = zeile(beleg(102, "BAR", true), "4000000000055", 1, 1);
    kunde(1001, QStringLiteral("Meier"));
    kasse->FindKunde(1001);

    frmWarenRueckgabe dialog(*kasse, main.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warenrückgabe"));
    EXPECT_FALSE(vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdOK"))->isEnabled());
    auto *lager = vyxtest::control<QCheckBox>(&dialog, QStringLiteral("chkLager"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine Beleg Nummer eingeben."),
                              platform::ui::vbOK);
        suchen(dialog, QStringLiteral("  "));
        // Another kind of receipt is not found.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Es konnte kein Beleg mit dieser Beleg Nummer gefunden werden."), platform::ui::vbOK);
        suchen(dialog, QStringLiteral("101"));
        EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBelegNr"))->text(), QString());
    }
    // Both receipts numbered 100, without the subtotal line.
    suchen(dialog, QStringLiteral("100"));
    EXPECT_TRUE(vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdOK"))->isEnabled());
    EXPECT_TRUE(lager->isChecked());
    EXPECT_EQ(grid(dialog)->rowCount(), 4);
    EXPECT_EQ(grid(dialog)->Column(QStringLiteral("EAN"))->caption(), QStringLiteral("EAN / Art.Nr"));
    EXPECT_FALSE(grid(dialog)->Column(QStringLiteral("EKPreis"))->visible());
    const int brotRow = grid(dialog)->FindRow(QStringLiteral("ID"), QString::number(brot));
    EXPECT_EQ(grid(dialog)->CellText(brotRow, QStringLiteral("SteuerSatz")), QStringLiteral("19,0%"));

    zurueck(dialog, brot);
    EXPECT_EQ(grid(dialog)->CellText(grid(dialog)->FindRow(QStringLiteral("ID"), QString::number(brot)),
                                     QStringLiteral("IsRetour")),
              QStringLiteral("X"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -2);
    EXPECT_DOUBLE_EQ(line(0, "EinzelPreis").toDouble(), -5);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreis").toDouble(), -10);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), -11.9);
    EXPECT_DOUBLE_EQ(line(0, "EKPreis").toDouble(), -2);
    EXPECT_DOUBLE_EQ(line(0, "OriginalPreis").toDouble(), -5);
    EXPECT_DOUBLE_EQ(line(0, "Rabatt").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(0, "BasisMenge").toDouble(), 1);
    EXPECT_EQ(line(0, "SerienNummer").toString(), QStringLiteral("SN-1"));
    EXPECT_EQ(line(0, "Konto").toString(), QStringLiteral("8400"));
    EXPECT_EQ(line(0, "AktionID").toInt(), 3);
    EXPECT_EQ(line(0, "KundenNr").toInt(), 1001);
    EXPECT_TRUE(line(0, "IsLager").toBool());
    for (const char *flag : {"IsPreisAktion", "IsRabatt", "IsNegativBuchung", "IsSNAngabe"})
        EXPECT_FALSE(line(0, flag).toBool()) << flag;
    EXPECT_EQ(total(), QStringLiteral("-11,90"));

    {
        vyxtest::ScriptedDialogs dialogs;
        const struct
        {
            qint64 id;
            const char *text;
        } refusals[] = {
            {brot, "Sie haben diesen Artikel bereits zurück gebucht."},
            {gutschein, "da es sich um einen Gutschein handelt."},
            {retour, "das der Betrag Negativ ist"},
        };
        for (const auto &r : refusals) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(r.text), platform::ui::vbOK);
            zurueck(dialog, r.id);
        }
        // A line deleted meanwhile by another station.
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE ID=?;"), {milch});
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Der Artikel konnte nicht gefunden werden."),
                              platform::ui::vbOK);
        zurueck(dialog, milch);
        // A line of a cancelled receipt was refunded by the cancellation.
        suchen(dialog, QStringLiteral("102"));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Diese Position kann nicht zurück gebucht werden, da der Beleg storniert wurde."),
                              platform::ui::vbOK);
        zurueck(dialog, storno);
    }
    EXPECT_EQ(lineCount(), 1);

    // A new search keeps the dialog's marks, and the sale's return line still takes the whole
    // line: nothing is left to book back.
    suchen(dialog, QStringLiteral("100"));
    EXPECT_EQ(grid(dialog)->CellText(grid(dialog)->FindRow(QStringLiteral("ID"), QString::number(brot)),
                                     QStringLiteral("IsRetour")),
              QStringLiteral("X"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."), platform::ui::vbOK);
        zurueck(dialog, brot);
    }
    ASSERT_EQ(lineCount(), 1);
    // Voided from the sale, the line is free again; unticked, it moves no stock.
    kasse->cmdStorno_Click();
    ASSERT_EQ(lineCount(), 0);
    lager->setChecked(false);
    zurueck(dialog, brot);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_FALSE(line(0, "IsLager").toBool());
    EXPECT_EQ(line(0, "RetourDetailID").toLongLong(), brot);
    vyxtest::click(&dialog, QStringLiteral("cmdCancel"));
    EXPECT_EQ(lineCount(), 1);
}

// A line of two units is returned in two sales, one unit each; a third return is refused. What
// was taken back is known after the dialog, the sale and the program were closed, counts while
// it waits in the open or a parked sale, and comes free again when its receipt is cancelled.
TEST_F(WarenRueckgabeTest, ALineIsRefundedAtMostItsQuantityAcrossSalesAndRestarts)
{
    const qint64 brot = zeile(beleg(100, "BAR"), "4000000000017", 2, 5.0);
    const auto refused = [this](qint64 id) {
        frmWarenRueckgabe dialog(*kasse, main.get());
        suchen(dialog, QStringLiteral("100"));
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."), platform::ui::vbOK);
        zurueck(dialog, id);
        EXPECT_EQ(dialogs.pending(), 0u);
    };
    const auto returned = [this, brot] {
        return value(QStringLiteral("SELECT -SUM(d.Menge) FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                                    "ON b.BuchungID=d.BuchungID WHERE d.RetourDetailID=? AND b.IsStorniert=0;"),
                     {brot});
    };

    // First sale: the line comes back whole, the cashier lowers it to one unit.
    {
        frmWarenRueckgabe dialog(*kasse, main.get());
        suchen(dialog, QStringLiteral("100"));
        zurueck(dialog, brot);
    }
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -2);
    ASSERT_TRUE(kasse->AddMenge(1));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    // While it waits in the sale, the rest of the line is all that is left; the cashier cannot
    // raise the return beyond it either.
    {
        frmWarenRueckgabe dialog(*kasse, main.get());
        suchen(dialog, QStringLiteral("100"));
        zurueck(dialog, brot);
    }
    ASSERT_EQ(lineCount(), 2);
    EXPECT_DOUBLE_EQ(line(1, "Menge").toDouble(), -1);
    refused(brot);
    vyxtest::whenModalOpens([](QWidget *edit) {
        vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevMenge"))->setText(QStringLiteral("-2"));
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."), platform::ui::vbOK);
            vyxtest::click(edit, QStringLiteral("cmdOK"));
        }
        vyxtest::click(edit, QStringLiteral("cmdCancel"));
    });
    kasse->cmdBestellungEdit_Click();
    EXPECT_DOUBLE_EQ(line(1, "Menge").toDouble(), -1);
    kasse->cmdStorno_Click();
    ASSERT_EQ(lineCount(), 1);
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_DOUBLE_EQ(returned().toDouble(), 1);

    // Second sale, in a new dialog: the unit left comes back at its share of the line.
    {
        frmWarenRueckgabe dialog(*kasse, main.get());
        suchen(dialog, QStringLiteral("100"));
        zurueck(dialog, brot);
    }
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreis").toDouble(), -5);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), -5.95);
    EXPECT_DOUBLE_EQ(line(0, "EinzelPreis").toDouble(), -5);
    // Parked, the return still counts; loaded again, it is the same return.
    kasse->cmdParken_Click();
    ASSERT_EQ(lineCount(), 0);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT RetourDetailID FROM tbBestellungTemp;")).toLongLong(), brot);
    refused(brot);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdOK")); });
    kasse->cmdLaden_Click();
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(0, "RetourDetailID").toLongLong(), brot);
    const qint32 zweiterVerkauf = kasse->bucheBar();
    ASSERT_NE(zweiterVerkauf, 0);
    EXPECT_DOUBLE_EQ(returned().toDouble(), 2);

    // Third attempt, after the program was closed and started again.
    closeCompany();
    reopenCompany();
    refused(brot);
    EXPECT_EQ(lineCount(), 0);

    // The second return cancelled in the journal: its unit can come back once more.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {zweiterVerkauf});
    {
        frmWarenRueckgabe dialog(*kasse, main.get());
        suchen(dialog, QStringLiteral("100"));
        zurueck(dialog, brot);
    }
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
}

TEST_F(WarenRueckgabeTest, TheRegisterShowsTheNewTotalAfterwards)
{
    zeile(beleg(7, "BAR"), "4000000000017", 1, 10);
    vyxtest::whenModalOpens([this](QWidget *dialog) {
        auto &rueckgabe = static_cast<frmWarenRueckgabe &>(*dialog);
        suchen(rueckgabe, QStringLiteral("7"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->WarenRueckgabe();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(total(), QStringLiteral("-11,90"));
}

} // namespace
