// Goods return at the register: the dialog finds the lines of a cash or card receipt and books
// single lines back into the open sale as negated copies.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "output/KassenAbschlussContent.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenBelegContent.h"
#include "partners/rights/Rechte.h"
#include "register/KasseAuftragVerwaltung.h"
#include "register/frmWarenRueckgabe.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CApplication.h>
#include <CPrinter.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include <QCheckBox>
#include <QTest>
#include <QTableView>

#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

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
    // FN18 on the receipt belegNr: its line detailID booked back, or the message it gives.
    void rueckgabe(qint64 belegNr, qint64 detailID, const QString &meldung = QString())
    {
        frmWarenRueckgabe dialog(*kasse, main.get());
        suchen(dialog, QString::number(belegNr));
        vyxtest::ScriptedDialogs dialogs;
        if (!meldung.isEmpty())
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), meldung, platform::ui::vbOK);
        zurueck(dialog, detailID);
        EXPECT_EQ(dialogs.pending(), 0u) << meldung.toStdString();
    }
    // "Position bearb." on the last line with this quantity typed and "Übernehmen"; the message
    // it gives, when one is expected, closes the dialog with "Abbrechen".
    void menge(const QString &text, const QString &meldung = QString())
    {
        kasse->RS_Bestellung->MoveLast();
        vyxtest::whenModalOpens([text, meldung](QWidget *edit) {
            vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevMenge"))->setText(text);
            vyxtest::ScriptedDialogs dialogs;
            if (!meldung.isEmpty())
                dialogs.expectMessage(QStringLiteral("Systemmeldung..."), meldung, platform::ui::vbOK);
            vyxtest::click(edit, QStringLiteral("cmdOK"));
            EXPECT_EQ(dialogs.pending(), 0u);
            if (!meldung.isEmpty())
                vyxtest::click(edit, QStringLiteral("cmdCancel"));
        });
        kasse->cmdBestellungEdit_Click();
    }
    // The open till period's cash target as the X report computes it.
    Currency sollBestand()
    {
        EXPECT_TRUE(FillStruktur_KassenAbschluss(
            value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss WHERE IsAbschluss=0;")).toInt(), false));
        return gKassenAbschluss.SollBestand;
    }
    double bestand(const QString &ean)
    {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {ean}).toDouble();
    }
    // A stock-kept article of this gross price at 19 % with this stock.
    static void imLager(const QString &ean, const QString &bezeichnung, double brutto, double bestand)
    {
        registertest::ArtikelDaten a;
        a.ean = ean;
        a.bezeichnung = bezeichnung;
        a.vk1 = brutto / 1.19;
        a.lager = true;
        a.istBestand = bestand;
        artikel(a);
    }
    // An article of this gross price at 19 % entered with this quantity, its line given this
    // discount in percent.
    void rabattiert(const QString &ean, const QString &bezeichnung, double brutto, const QString &menge,
                    const QString &rabatt)
    {
        registertest::ArtikelDaten a;
        a.ean = ean;
        a.bezeichnung = bezeichnung;
        a.vk1 = brutto / 1.19;
        artikel(a);
        enter(a.ean, menge);
        vyxtest::whenModalOpens([rabatt](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevRabatt"))->setText(rabatt);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->RS_Bestellung->MoveLast();
        kasse->SetEinzelRabatt();
    }
    // Posts the open sale in cash: its receipt number and the ID of its first line.
    std::pair<qint64, qint64> verkaufen()
    {
        const qint32 id = kasse->bucheBar();
        EXPECT_NE(id, 0);
        return {value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toLongLong(),
                value(QStringLiteral("SELECT MIN(ID) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}).toLongLong()};
    }
    // The posting refused with this message box; the sale stays.
    void abgelehnt(const QString &meldung)
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), meldung, platform::ui::vbOK);
        EXPECT_EQ(kasse->bucheBar(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    // The device library of the outputs for the lifetime of this object: the receipt and the
    // closing content fill their objects there; the register's own one comes back after.
    struct Ausgabe
    {
        Ausgabe() : vorher(gOpos) { gOpos = std::make_shared<VyxOposDllExt::CApplication>(); }
        ~Ausgabe() { gOpos = vorher; }
        std::shared_ptr<VyxOposDllExt::CApplication> vorher;
    };
    static QString gesamt(const char *column)
    {
        return GermanFormat::Format(line(0, column).toDouble(), u"0.00");
    }
};

// A receipt's line taken back stays a return whatever its quantity is changed to, and the
// receipt is refunded once: the quantity dialog takes the number as what comes back (0 voids
// the line), the touch keys cannot turn it into a sale, and neither the returns dialog nor the
// posting takes a linked line of a sale's sign.
TEST_F(WarenRueckgabeTest, AReturnLineNeverBecomesASale)
{
    imLager(QStringLiteral("T10"), QStringLiteral("T10"), 10, 100);
    enter(QStringLiteral("T10"));
    const qint32 verkauf = kasse->bucheBar();
    ASSERT_NE(verkauf, 0);
    const qint64 belegNr = value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {verkauf}).toLongLong();
    const qint64 verkauft =
        value(QStringLiteral("SELECT ID FROM tbBuchungDetail WHERE BuchungID=? AND EAN='T10';"), {verkauf}).toLongLong();
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("T10")), 99);
    EXPECT_EQ(sollBestand(), Currency::fromWhole(10));

    rueckgabe(belegNr, verkauft);
    ASSERT_EQ(lineCount(), 1);
    // Typed 1 it stays the return of one; "+1" and the touch key "+" would make it 0 or a sale.
    menge(QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), -10);
    EXPECT_FALSE(kasse->AddMenge(1));
    enter(QStringLiteral("+1"));
    EXPECT_FALSE(kasse->RemoveMenge(1));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    // More than was sold is refused, saying how much is left.
    menge(QStringLiteral("-5"), QStringLiteral("Von der Position auf Beleg %1 ist nur noch 1 zurückzunehmen.").arg(belegNr));
    menge(QStringLiteral("2"), QStringLiteral("Von der Position auf Beleg %1 ist nur noch 1 zurückzunehmen.").arg(belegNr));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    // 0 voids the line, with its log.
    menge(QStringLiteral("0"));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbStornos WHERE EAN='T10' AND Menge=-1;")).toInt(), 1);

    // Taken back and posted: the receipt is refunded once.
    rueckgabe(belegNr, verkauft);
    const qint32 erstattung = kasse->bucheBar();
    ASSERT_NE(erstattung, 0);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("T10")), 100);
    EXPECT_EQ(sollBestand(), Currency());
    rueckgabe(belegNr, verkauft, QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."));
    const qint64 erstattungNr =
        value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {erstattung}).toLongLong();
    const qint64 retourZeile =
        value(QStringLiteral("SELECT ID FROM tbBuchungDetail WHERE BuchungID=? AND EAN='T10';"), {erstattung}).toLongLong();
    rueckgabe(erstattungNr, retourZeile,
              QStringLiteral("Diese Position kann nicht zurück gebucht werden, da sie selbst eine Rückgabe ist."));
    EXPECT_EQ(lineCount(), 0);

    // A linked line of a sale's sign, as an older version left one, refunded nothing: what it
    // took back is free again, once. The posting refuses such a line.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Menge=1, GesamtPreisBrutto=10 WHERE ID=?;"),
                         {retourZeile});
    rueckgabe(belegNr, verkauft);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    rueckgabe(belegNr, verkauft, QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."));
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Menge=1, GesamtPreis=8.4, GesamtPreisBrutto=10;"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Dieser Verkauf kann nicht gebucht werden:\r\n\r\nPosition 1 (T10): Eine "
                                             "Rückgabe kann nicht als Verkauf gebucht werden.\r\n\r\nEntfernen Sie diese "
                                             "Positionen aus dem Verkauf; danach kann der Verkauf gebucht werden."),
                              platform::ui::vbOK);
        EXPECT_EQ(kasse->bucheBar(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_EQ(lineCount(), 1);
}

// At the dialog's own size the cashier sees what is returned: the article's name beside its
// number, its quantity and its amount, without scrolling the grid.
TEST_F(WarenRueckgabeTest, TheReturnedArticlesNameQuantityAndAmountAreInSight)
{
    zeile(beleg(100, "BAR"), "4000000000017", 2, 5.0);
    frmWarenRueckgabe dialog(*kasse, main.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    suchen(dialog, QStringLiteral("100"));
    QCoreApplication::processEvents();
    const auto *view = qobject_cast<const QTableView *>(grid(dialog)->view());
    ASSERT_NE(view, nullptr);
    vyxtest::ExpectColumnsInView(view, {"EAN / Art.Nr", "Bezeichnung", "Anz", "Brutto"});
    vyxtest::ExpectTextsWhole(&dialog, "returns");
}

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
    for (const char *flag : {"IsPreisAktion", "IsRabatt", "IsNegativBuchung"})
        EXPECT_FALSE(line(0, flag).toBool()) << flag;
    // The serial number it carries moves whole pieces only, as on its sale.
    EXPECT_TRUE(line(0, "IsSNAngabe").toBool());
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
                                  QStringLiteral("Von der Position auf Beleg 100 ist nur noch 1 zurückzunehmen."),
                                  platform::ui::vbOK);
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
    // One parked sale is taken up without the choice of parked sales.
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

// A discounted line returned in parts, each part its own return receipt taken through FN18 and
// the quantity typed in "Position bearb.": together the parts refund exactly what the line took
// (the part that takes the last pieces refunds what is left), each receipt's head equals its
// line, and the drawer's target ends where it stood before the sale.
TEST_F(WarenRueckgabeTest, ReturnsInPartsRefundTogetherWhatTheLineTook)
{
    const struct Fall
    {
        const char *name;
        double brutto;      // the article's gross price
        const char *menge;  // sold
        const char *rabatt; // the line's discount in percent
        const char *summe;  // what the sale took
        std::vector<int> teile;
        std::vector<const char *> erstattet;
    } faelle[] = {
        {"Nudeln", 2.99, "3", "50", "4,49", {1, 1, 1}, {"-1,50", "-1,50", "-1,49"}},
        {"Weißwein", 8.99, "5", "10", "40,46", {2, 3}, {"-16,18", "-24,28"}},
        {"Weißwein in einem Teil", 8.99, "5", "10", "40,46", {5}, {"-40,46"}},
    };
    int artikelNr = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const Currency vorher = sollBestand();
        rabattiert(QStringLiteral("R%1").arg(++artikelNr), QString::fromUtf8(f.name), f.brutto, QString::fromLatin1(f.menge),
                   QString::fromLatin1(f.rabatt));
        EXPECT_EQ(total(), QString::fromLatin1(f.summe));
        const auto [belegNr, verkauft] = verkaufen();

        int offen = GermanFormat::CDbl(QString::fromLatin1(f.menge)).value_or(0);
        for (std::size_t i = 0; i < f.teile.size(); ++i) {
            SCOPED_TRACE(i);
            rueckgabe(belegNr, verkauft);
            ASSERT_EQ(lineCount(), 1);
            if (f.teile[i] != offen)
                menge(QString::number(f.teile[i]));
            offen -= f.teile[i];
            EXPECT_EQ(total(), QString::fromLatin1(f.erstattet[i]));
            const qint32 rueckgabeBeleg = kasse->bucheBar();
            ASSERT_NE(rueckgabeBeleg, 0);
            const auto kopf = gConnection->Execute(QStringLiteral("SELECT Brutto, Netto FROM tbBuchung WHERE BuchungID=?;"),
                                                   {rueckgabeBeleg});
            const auto zeilen = gConnection->Execute(
                QStringLiteral("SELECT SUM(GesamtPreisBrutto), SUM(GesamtPreis) FROM tbBuchungDetail WHERE BuchungID=?;"),
                {rueckgabeBeleg});
            EXPECT_EQ(GermanFormat::Format(kopf->Fields(0).Value().toDouble(), u"0.00"), QString::fromLatin1(f.erstattet[i]));
            EXPECT_EQ(GermanFormat::Format(kopf->Fields(0).Value().toDouble(), u"0.00"),
                      GermanFormat::Format(zeilen->Fields(0).Value().toDouble(), u"0.00"))
                << "the head's gross is its line's";
            EXPECT_EQ(GermanFormat::Format(kopf->Fields(1).Value().toDouble(), u"0.00"),
                      GermanFormat::Format(zeilen->Fields(1).Value().toDouble(), u"0.00"))
                << "the head's net is its line's";
        }
        EXPECT_EQ(sollBestand(), vorher) << "the returns gave back what the sale took";
        rueckgabe(belegNr, verkauft, QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."));
        EXPECT_EQ(lineCount(), 0);
    }
}

// 5 x 6,78 (net 5,70) sold in cash took 33,92, net 28,50 and VAT 5,42 at 19 %. Returned in
// three parts, 1, 1 and 3, each receipt's head, lines and printed VAT line agree, and the last
// part refunds what is left of the net as of the gross, also when the sale held another net
// at its posting: the three give back 28,50 and 5,42, and the X of the period holds no VAT of
// the line.
TEST_F(WarenRueckgabeTest, ReturnsInPartsRefundTogetherTheVatTheLineCharged)
{
    registertest::ArtikelDaten a;
    a.ean = QStringLiteral("L1");
    a.bezeichnung = QStringLiteral("Limonade");
    a.vk1 = 5.70;
    artikel(a);
    enter(a.ean, QStringLiteral("5"));
    EXPECT_EQ(total(), QStringLiteral("33,92"));
    const auto [belegNr, verkauft] = verkaufen();

    // A receipt: its head, its lines' sums and the VAT line of its printout, "brutto netto ust".
    const auto betraege = [](qint64 buchungID) {
        const auto zahl = [](const ado::Variant &v) { return GermanFormat::Format(v.toDouble(), u"0.00"); };
        const auto geld = [](Currency c) { return GermanFormat::Format(c.toDouble(), u"0.00"); };
        const auto kopf = gConnection->Execute(QStringLiteral("SELECT Brutto, Netto, Ust FROM tbBuchung WHERE BuchungID=?;"),
                                               {buchungID});
        const auto zeilen = gConnection->Execute(
            QStringLiteral("SELECT SUM(GesamtPreisBrutto), SUM(GesamtPreis) FROM tbBuchungDetail WHERE BuchungID=?;"),
            {buchungID});
        const Ausgabe ausgabe;
        ado::Recordset row;
        row.setCursorLocation(ado::adUseClient);
        row.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                 ado::adLockReadOnly, {buchungID});
        EXPECT_TRUE(FillOposObject_KassenBeleg(row));
        const auto bon = gOpos->Printer()->Kassenbon();
        EXPECT_EQ(bon->SteuerSatzCount(), 1);
        const auto satz = bon->SteuerSatzItem(1);
        return std::vector<QString>{
            zahl(kopf->Fields(0).Value()) + u' ' + zahl(kopf->Fields(1).Value()) + u' ' + zahl(kopf->Fields(2).Value()),
            zahl(zeilen->Fields(0).Value()) + u' ' + zahl(zeilen->Fields(1).Value()),
            geld(satz->GesamtBrutto()) + u' ' + geld(satz->GesamtNetto()) + u' ' + geld(satz->GesamtSteuer())};
    };
    const auto erwartet = [](const char *brutto, const char *netto, const char *ust) {
        const QString b = QString::fromLatin1(brutto);
        const QString n = QString::fromLatin1(netto);
        return std::vector<QString>{b + u' ' + n + u' ' + QString::fromLatin1(ust), b + u' ' + n,
                                    b + u' ' + n + u' ' + QString::fromLatin1(ust)};
    };
    EXPECT_EQ(betraege(value(QStringLiteral("SELECT BuchungID FROM tbBuchungDetail WHERE ID=?;"), {verkauft}).toLongLong()),
              erwartet("33,92", "28,50", "5,42"));

    const struct
    {
        int menge;
        const char *brutto, *netto, *ust;
    } teile[] = {{1, "-6,78", "-5,70", "-1,08"}, {1, "-6,78", "-5,70", "-1,08"}, {3, "-20,36", "-17,10", "-3,26"}};
    int offen = 5;
    for (const auto &t : teile) {
        SCOPED_TRACE(t.brutto);
        rueckgabe(belegNr, verkauft);
        ASSERT_EQ(lineCount(), 1);
        if (t.menge != offen)
            menge(QString::number(t.menge));
        offen -= t.menge;
        EXPECT_EQ(total(), QString::fromLatin1(t.brutto));
        EXPECT_EQ(gesamt("GesamtPreis"), QString::fromLatin1(t.netto));
        if (offen == 0) {
            // The last part's net as its gross alone splits, as a sale parked before would hold
            // it: the posting puts it right before it books.
            gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET GesamtPreis=-17.11;"));
            kasse->LoadBestellungen();
            abgelehnt(QStringLiteral("Dieser Verkauf wurde nicht gebucht, da sich seine Erstattung geändert hat:\r\n\r\n"
                                     "Position 1 (Limonade): Von der Position auf Beleg %1 werden 20,36 erstattet.\r\n\r\n"
                                     "Der Verkauf zeigt jetzt die neuen Beträge; buchen Sie ihn erneut.")
                          .arg(belegNr));
            EXPECT_EQ(gesamt("GesamtPreis"), QString::fromLatin1(t.netto));
        }
        const qint32 rueckgabeBeleg = kasse->bucheBar();
        ASSERT_NE(rueckgabeBeleg, 0);
        EXPECT_EQ(betraege(rueckgabeBeleg), erwartet(t.brutto, t.netto, t.ust));
    }

    // The X: sale and returns in cash, nothing left at 19 %.
    const qint32 period = value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss WHERE IsAbschluss=0;")).toInt();
    const Ausgabe ausgabe;
    const auto geld = [](Currency c) { return GermanFormat::Format(c.toDouble(), u"0.00"); };
    ASSERT_TRUE(FillStruktur_KassenAbschluss(period, false));
    EXPECT_EQ(geld(gKassenAbschluss.BARBrutto) + u' ' + geld(gKassenAbschluss.BARNetto), QStringLiteral("0,00 0,00"));
    ASSERT_TRUE(FillOposObject_KassenAbschluss(false, false));
    const auto abschluss = gOpos->Printer()->KassenAbschluss();
    ASSERT_EQ(abschluss->SteuerSatzCount(), 1);
    const auto gruppe = abschluss->SteuerSatzItem(1);
    EXPECT_EQ(gruppe->Key(), QStringLiteral("BAR 19%"));
    EXPECT_EQ(geld(gruppe->GesamtBrutto()) + u' ' + geld(gruppe->GesamtNetto()) + u' ' + geld(gruppe->GesamtSteuer()),
              QStringLiteral("0,00 0,00 0,00"));
}

// The quantity keys and the quantity dialog price a return of a receipt's line alike: four
// pieces at half of 2,99 took 5,98; after two single pieces came back at 1,50, the last two
// refund the 2,98 left, a part of them its share.
TEST_F(WarenRueckgabeTest, TheQuantityKeysPriceAReturnAsTheDialogDoes)
{
    const Currency start = sollBestand();
    rabattiert(QStringLiteral("N1"), QStringLiteral("Nudeln"), 2.99, QStringLiteral("4"), QStringLiteral("50"));
    EXPECT_EQ(total(), QStringLiteral("5,98"));
    const auto [belegNr, verkauft] = verkaufen();
    const auto brutto = [] { return GermanFormat::Format(line(0, "GesamtPreisBrutto").toDouble(), u"0.00"); };
    for (int i = 0; i < 2; ++i) {
        rueckgabe(belegNr, verkauft);
        menge(QStringLiteral("1"));
        EXPECT_EQ(brutto(), QStringLiteral("-1,50"));
        ASSERT_NE(kasse->bucheBar(), 0);
    }
    rueckgabe(belegNr, verkauft);
    EXPECT_EQ(brutto(), QStringLiteral("-2,98"));
    enter(QStringLiteral("+1"));
    EXPECT_EQ(brutto(), QStringLiteral("-1,50"));
    EXPECT_EQ(GermanFormat::Format(line(0, "GesamtPreis").toDouble(), u"0.00"), QStringLiteral("-1,26"));
    menge(QStringLiteral("2"));
    EXPECT_EQ(brutto(), QStringLiteral("-2,98"));
    EXPECT_EQ(total(), QStringLiteral("-2,98"));
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_EQ(sollBestand(), start);
}

// While a return of one of four pieces waits in the sale, another station posts the return of
// the other three (the rows its posting writes): this sale's return would refund a cent more
// than the line has left. Its posting is refused naming what is left; taken back anew, the
// piece refunds that.
TEST_F(WarenRueckgabeTest, ARefundBeyondWhatIsLeftIsRefusedAtItsPosting)
{
    rabattiert(QStringLiteral("N1"), QStringLiteral("Nudeln"), 2.99, QStringLiteral("4"), QStringLiteral("50"));
    const auto [belegNr, verkauft] = verkaufen();
    rueckgabe(belegNr, verkauft);
    menge(QStringLiteral("1"));
    EXPECT_EQ(total(), QStringLiteral("-1,50"));

    const qint64 andere = beleg(belegNr + 50, "BAR");
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Maschine='KASSE2', Brutto=-4.49 WHERE BuchungID=?;"), {andere});
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, BasisMenge, Menge, "
                                        "SteuerSatz, GesamtPreis, GesamtPreisBrutto, RetourDetailID) VALUES (?, 'N1', "
                                        "'Nudeln', -1, -3, 19, -3.77, -4.49, ?);"),
                         {andere, verkauft});
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Position 1 (Nudeln): Von der Position auf Beleg %1 sind nur noch 1,49 zu "
                                             "erstatten.")
                                  .arg(belegNr),
                              platform::ui::vbOK);
        EXPECT_EQ(kasse->bucheBar(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_EQ(lineCount(), 1);
    kasse->RS_Bestellung->MoveFirst();
    kasse->cmdStorno_Click();
    rueckgabe(belegNr, verkauft);
    EXPECT_EQ(total(), QStringLiteral("-1,49"));
    ASSERT_NE(kasse->bucheBar(), 0);
}

// Bottles of water sold with their deposit (0,99 and 0,25 a bottle), both lines taken back
// through FN18. The deposit follows its returned article as a refund, however the article's
// quantity changes (+1, "Position bearb."), within what is left of the deposit's own line; the
// void is logged with the signs the lines had; the posting refunds both together.
TEST_F(WarenRueckgabeTest, AReturnedDepositFollowsItsReturnedArticle)
{
    registertest::ArtikelDaten wasser;
    wasser.ean = QStringLiteral("3000");
    wasser.bezeichnung = QStringLiteral("Mineralwasser");
    wasser.vk1 = 0.99 / 1.19;
    wasser.pfand = true;
    wasser.pfandVK = 0.21;
    wasser.lager = true;
    wasser.istBestand = 20;
    artikel(wasser);
    const auto verkaufen = [this](const char *anzahl) {
        enter(QStringLiteral("3000"), QString::fromLatin1(anzahl));
        const qint32 id = kasse->bucheBar();
        EXPECT_NE(id, 0);
        const auto zeilen = gConnection->Execute(QStringLiteral("SELECT ID FROM tbBuchungDetail WHERE BuchungID=? ORDER BY ID;"),
                                                 {id});
        std::vector<qint64> ids;
        for (; !zeilen->Eof(); zeilen->MoveNext())
            ids.push_back(zeilen->Fields(0).Value().toLongLong());
        EXPECT_EQ(ids.size(), 2u);
        return std::make_tuple(value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toLongLong(),
                               ids.at(0), ids.at(1));
    };
    // Menge and gross total of each line of the sale.
    const auto zeilen = [] {
        QStringList out;
        for (int i = 0; i < lineCount(); ++i)
            out << QStringLiteral("%1 %2").arg(GermanFormat::CStr(line(i, "Menge").toDouble()),
                                              GermanFormat::Format(line(i, "GesamtPreisBrutto").toDouble(), u"0.00"));
        return out.join(QStringLiteral(" | "));
    };
    const auto artikelMenge = [this](const char *text) {
        kasse->RS_Bestellung->MoveFirst();
        vyxtest::whenModalOpens([text](QWidget *edit) {
            vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevMenge"))->setText(QString::fromLatin1(text));
            vyxtest::click(edit, QStringLiteral("cmdOK"));
        });
        kasse->cmdBestellungEdit_Click();
    };
    const Currency start = sollBestand();

    const auto [belegA, flaschenA, pfandA] = verkaufen("4");
    rueckgabe(belegA, flaschenA);
    rueckgabe(belegA, pfandA);
    EXPECT_EQ(zeilen(), QStringLiteral("-4 -3,96 | -4 -1,00"));
    kasse->RS_Bestellung->MoveFirst();
    enter(QStringLiteral("+1"));
    EXPECT_EQ(zeilen(), QStringLiteral("-3 -2,97 | -3 -0,75"));
    EXPECT_EQ(total(), QStringLiteral("-3,72"));
    artikelMenge("2");
    EXPECT_EQ(zeilen(), QStringLiteral("-2 -1,98 | -2 -0,50"));
    // Voided with its article, the deposit is logged as the refund it was.
    kasse->RS_Bestellung->MoveFirst();
    kasse->cmdStorno_Click();
    EXPECT_EQ(lineCount(), 0);
    const auto log = gConnection->Execute(QStringLiteral("SELECT EAN, Menge, GesamtPreisBrutto FROM tbStornos ORDER BY ID;"));
    QStringList protokoll;
    for (; !log->Eof(); log->MoveNext())
        protokoll << QStringLiteral("%1 %2 %3").arg(log->Fields(0).Value().toString(),
                                                    GermanFormat::CStr(log->Fields(1).Value().toDouble()),
                                                    GermanFormat::Format(log->Fields(2).Value().toDouble(), u"0.00"));
    EXPECT_EQ(protokoll, (QStringList{QStringLiteral("3000 -2 -1,98"), QStringLiteral("401-Pfand -2 -0,50")}));

    // Taken back again, three of the four: both lines refund, the posting takes them.
    rueckgabe(belegA, flaschenA);
    rueckgabe(belegA, pfandA);
    kasse->RS_Bestellung->MoveFirst();
    enter(QStringLiteral("+1"));
    const qint32 erstattung = kasse->bucheBar();
    ASSERT_NE(erstattung, 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {erstattung}).toDouble(), -3.72);
    EXPECT_EQ(sollBestand() - start, Currency::fromDouble(1.24, RoundingMode::HalfAwayFromZero));
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("3000")), 19);

    // Two deposits of a second sale brought back alone first: what is left of that deposit line
    // bounds the deposit that follows its bottles.
    const auto [belegB, flaschenB, pfandB] = verkaufen("4");
    rueckgabe(belegB, pfandB);
    menge(QStringLiteral("2"));
    EXPECT_EQ(zeilen(), QStringLiteral("-2 -0,50"));
    ASSERT_NE(kasse->bucheBar(), 0);
    rueckgabe(belegB, flaschenB);
    rueckgabe(belegB, pfandB);
    EXPECT_EQ(zeilen(), QStringLiteral("-4 -3,96 | -2 -0,50"));
    const QString nurNoch = QStringLiteral("Von der Position auf Beleg %1 ist nur noch 2 zurückzunehmen.").arg(belegB);
    kasse->messages.clear();
    kasse->RS_Bestellung->MoveFirst();
    enter(QStringLiteral("+1"));
    EXPECT_EQ(kasse->messages, QStringList{nurNoch});
    EXPECT_EQ(zeilen(), QStringLiteral("-4 -3,96 | -2 -0,50"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), nurNoch, platform::ui::vbOK);
        artikelMenge("3");
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_EQ(zeilen(), QStringLiteral("-4 -3,96 | -2 -0,50"));
    artikelMenge("2");
    EXPECT_EQ(zeilen(), QStringLiteral("-2 -1,98 | -2 -0,50"));
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("3000")), 17);
    EXPECT_EQ(sollBestand() - start, Currency::fromDouble(1.24 + 4.96 - 0.50 - 2.48, RoundingMode::HalfAwayFromZero));
}

// Headphones with serial number SN-001 sold on receipt A: their return moves the whole piece
// (the quantity keys and "Position bearb." leave its quantity, a part of the piece left in a
// sale from before is refused at the posting) and frees the number from receipt A. Sold again
// on receipt B, the number is not taken back from A once more, even where A's line seems open
// again: it stands sold once, and stock moves whole pieces.
TEST_F(WarenRueckgabeTest, ASerialNumberIsSoldOnceAndTakenBackFromItsOwnReceiptOnly)
{
    registertest::ArtikelDaten kopfhoerer;
    kopfhoerer.ean = QStringLiteral("KH1");
    kopfhoerer.bezeichnung = QStringLiteral("Kopfhörer");
    kopfhoerer.vk1 = 49 / 1.19;
    kopfhoerer.snAngabe = true;
    kopfhoerer.lager = true;
    kopfhoerer.istBestand = 3;
    artikel(kopfhoerer);
    const auto verkaufeSN = [this] {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevSerienNummer"))->setText(QStringLiteral("SN-001"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        enter(QStringLiteral("KH1"));
        EXPECT_EQ(lineCount(), 1);
        return verkaufen();
    };
    const auto seriennummer = [this] {
        return value(QStringLiteral("SELECT BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN='SN-001';")).toLongLong();
    };
    const auto [belegA, zeileA] = verkaufeSN();
    EXPECT_EQ(seriennummer(), belegA);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KH1")), 2);

    rueckgabe(belegA, zeileA);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_TRUE(line(0, "IsSNAngabe").toBool());
    kasse->RS_Bestellung->MoveLast();
    EXPECT_FALSE(kasse->AddMenge(0.5));
    enter(QStringLiteral("+0,5"));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -1);
    kasse->RS_Bestellung->MoveLast();
    vyxtest::whenModalOpens([](QWidget *edit) {
        EXPECT_TRUE(vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevMenge"))->locked());
        vyxtest::click(edit, QStringLiteral("cmdCancel"));
    });
    kasse->cmdBestellungEdit_Click();

    // Half a piece, as a return line of an older version left it: the posting refuses it.
    gOrderConnection->Execute(
        QStringLiteral("UPDATE tbBestellung SET Menge=-0.5, GesamtPreis=-20.59, GesamtPreisBrutto=-24.5, IsSNAngabe=0;"));
    kasse->LoadBestellungen();
    abgelehnt(QStringLiteral("Dieser Verkauf kann nicht gebucht werden:\r\n\r\nPosition 1 (Kopfhörer): Seriennummer SN-001 "
                             "kann nur in ganzen Stück gebucht werden, nicht mit der Menge -0,5.\r\n\r\nEntfernen Sie "
                             "diese Positionen aus dem Verkauf; danach kann der Verkauf gebucht werden."));
    EXPECT_EQ(seriennummer(), belegA);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KH1")), 2);
    kasse->RS_Bestellung->MoveFirst();
    kasse->cmdStorno_Click();

    // The whole piece comes back: the number is free, the stock whole again.
    rueckgabe(belegA, zeileA);
    const qint32 erstattung = kasse->bucheBar();
    ASSERT_NE(erstattung, 0);
    EXPECT_EQ(seriennummer(), 0);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KH1")), 3);
    const auto [belegB, zeileB] = verkaufeSN();
    EXPECT_EQ(seriennummer(), belegB);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KH1")), 2);
    rueckgabe(belegA, zeileA, QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."));

    // The return receipt marked cancelled behind the register's back: receipt A's piece seems
    // open again, but its number stands on receipt B and is not freed from there.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {erstattung});
    rueckgabe(belegA, zeileA);
    abgelehnt(QStringLiteral("Dieser Verkauf kann nicht gebucht werden:\r\n\r\nPosition 1 (Kopfhörer): Seriennummer SN-001 "
                             "wurde mit Beleg %1 wieder verkauft.\r\n\r\nEntfernen Sie diese Positionen aus dem "
                             "Verkauf; danach kann der Verkauf gebucht werden.")
                  .arg(belegB));
    EXPECT_EQ(seriennummer(), belegB);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KH1")), 2);
    kasse->RS_Bestellung->MoveFirst();
    kasse->cmdStorno_Click();

    // Receipt B's own piece comes back and frees it.
    rueckgabe(belegB, zeileB);
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_EQ(seriennummer(), 0);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KH1")), 3);
}

// Cheese at 24,90 €/kg weighed 0,355 kg (8,84): "Position bearb." shows the weight as the scale
// gave it and, left unchanged, leaves the line as it was; a weight typed to the gram is taken.
// Sold, and 0,2 kg brought back, the rest comes back as -0,155 kg: shown so and taken unchanged,
// it refunds what is left of the line, and stock ends where it began.
TEST_F(WarenRueckgabeTest, AWeighedQuantityIsEditedAsTheScaleGaveIt)
{
    registertest::ArtikelDaten kaese;
    kaese.ean = QStringLiteral("KA1");
    kaese.bezeichnung = QStringLiteral("Käse");
    kaese.vk1 = 24.90 / 1.07;
    kaese.steuerSatz = 7;
    kaese.einheit = QStringLiteral("kg");
    kaese.wiegeWare = true;
    kaese.lager = true;
    kaese.istBestand = 10;
    artikel(kaese);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QStringLiteral("0,355"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    enter(QStringLiteral("KA1"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(total(), QStringLiteral("8,84"));
    // "Position bearb." on the line: what its quantity field shows, and the line after Übernehmen
    // with that field as shown or typed.
    const auto bearbeiten = [this](const QString &eingabe = QString()) {
        QString gezeigt;
        kasse->RS_Bestellung->MoveLast();
        vyxtest::whenModalOpens([&](QWidget *edit) {
            auto *feld = vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevMenge"));
            gezeigt = feld->text();
            if (!eingabe.isEmpty())
                feld->setText(eingabe);
            vyxtest::ScriptedDialogs keineMeldung;
            vyxtest::click(edit, QStringLiteral("cmdOK"));
            EXPECT_FALSE(edit->isVisible()) << "the dialog took it";
        });
        kasse->cmdBestellungEdit_Click();
        return gezeigt;
    };
    EXPECT_EQ(bearbeiten(), QStringLiteral("0,355"));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), 0.355);
    EXPECT_EQ(gesamt("GesamtPreisBrutto"), QStringLiteral("8,84"));
    EXPECT_EQ(bearbeiten(QStringLiteral("0,356")), QStringLiteral("0,355"));
    EXPECT_EQ(total(), QStringLiteral("8,86"));
    bearbeiten(QStringLiteral("0,355"));
    EXPECT_EQ(total(), QStringLiteral("8,84"));
    const auto [belegNr, verkauft] = verkaufen();
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("KA1")), 9.645);

    rueckgabe(belegNr, verkauft);
    menge(QStringLiteral("0,2"));
    EXPECT_EQ(total(), QStringLiteral("-4,98"));
    ASSERT_NE(kasse->bucheBar(), 0);
    rueckgabe(belegNr, verkauft);
    EXPECT_EQ(bearbeiten(), QStringLiteral("-0,155"));
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), -0.155);
    EXPECT_EQ(total(), QStringLiteral("-3,86"));
    ASSERT_NE(kasse->bucheBar(), 0);
    EXPECT_NEAR(bestand(QStringLiteral("KA1")), 10, 1e-9);
    EXPECT_EQ(GermanFormat::Format(value(QStringLiteral("SELECT SUM(Brutto) FROM tbBuchung;")).toDouble(), u"0.00"),
              QStringLiteral("0,00"));
}

// Coffee sold at 7 % (8,24, VAT 0,54) taken back through FN18: "Position bearb." offers no rate
// for the return, and 19 typed into the field refunds no other VAT. A return line that carries
// another rate, as one left from before in a parked sale, is priced at the sold rate by the
// posting; the sale shows it, and posted again the receipt refunds the 0,54 the sale charged.
TEST_F(WarenRueckgabeTest, AReturnRefundsAtTheRateItWasSoldAt)
{
    registertest::ArtikelDaten kaffee;
    kaffee.ean = QStringLiteral("KF1");
    kaffee.bezeichnung = QStringLiteral("Kaffee");
    kaffee.vk1 = 8.24 / 1.07;
    kaffee.steuerSatz = 7;
    artikel(kaffee);
    enter(QStringLiteral("KF1"), QStringLiteral("2"));
    const auto [belegNr, verkauft] = verkaufen();
    const auto kopf = [this](qint64 buchungID) {
        const auto row =
            gConnection->Execute(QStringLiteral("SELECT Brutto, Netto, Ust FROM tbBuchung WHERE BuchungID=?;"), {buchungID});
        return QStringLiteral("%1 %2 %3").arg(GermanFormat::Format(row->Fields(0).Value().toDouble(), u"0.00"),
                                             GermanFormat::Format(row->Fields(1).Value().toDouble(), u"0.00"),
                                             GermanFormat::Format(row->Fields(2).Value().toDouble(), u"0.00"));
    };
    EXPECT_EQ(kopf(value(QStringLiteral("SELECT BuchungID FROM tbBuchungDetail WHERE ID=?;"), {verkauft}).toLongLong()),
              QStringLiteral("16,48 15,40 1,08"));

    rueckgabe(belegNr, verkauft);
    kasse->RS_Bestellung->MoveLast();
    vyxtest::whenModalOpens([](QWidget *edit) {
        auto *satz = vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevSteuerSatz"));
        EXPECT_TRUE(satz->locked());
        satz->setText(QStringLiteral("19,0"));
        vyxtest::control<CaptionEdit>(edit, QStringLiteral("sevMenge"))->setText(QStringLiteral("1"));
        vyxtest::click(edit, QStringLiteral("cmdOK"));
    });
    kasse->cmdBestellungEdit_Click();
    EXPECT_DOUBLE_EQ(line(0, "SteuerSatz").toDouble(), 7);
    EXPECT_EQ(gesamt("GesamtPreisBrutto"), QStringLiteral("-8,24"));
    EXPECT_EQ(gesamt("GesamtPreis"), QStringLiteral("-7,70"));

    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET SteuerSatz=19, EinzelPreis=-8.24/1.19, GesamtPreis=-6.92;"));
    kasse->LoadBestellungen();
    abgelehnt(QStringLiteral("Dieser Verkauf wurde nicht gebucht, da sich seine Erstattung geändert hat:\r\n\r\n"
                             "Position 1 (Kaffee): Die Rückgabe wird zum Steuersatz ihres Verkaufs (7 %) erstattet."
                             "\r\n\r\nDer Verkauf zeigt jetzt die neuen Beträge; buchen Sie ihn erneut."));
    EXPECT_DOUBLE_EQ(line(0, "SteuerSatz").toDouble(), 7);
    EXPECT_EQ(gesamt("GesamtPreis"), QStringLiteral("-7,70"));
    EXPECT_NEAR(line(0, "EinzelPreis").toDouble(), -8.24 / 1.07, 1e-9);
    const qint32 erstattung = kasse->bucheBar();
    ASSERT_NE(erstattung, 0);
    EXPECT_EQ(kopf(erstattung), QStringLiteral("-8,24 -7,70 -0,54"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SteuerSatz FROM tbBuchungDetail WHERE BuchungID=?;"), {erstattung}).toDouble(),
                     7);
}

// Parts of one discounted line (5 x 8,99 at -10 % = 40,46) returned at two stations at once: 2
// pieces here (16,18), 3 at the other station (24,27), each priced as a part while neither was
// posted. The other station posts first, through a connection of its own; this station's
// posting then takes the last pieces and prices them by what is left of the line (16,19) inside
// its transaction: the sale shows that, the cashier posts it, and the two returns refund 40,46.
TEST_F(WarenRueckgabeTest, TheLastPartOfALineRefundsWhatIsLeftAlsoWhenAnotherStationPostedMeanwhile)
{
    const Currency start = sollBestand();
    rabattiert(QStringLiteral("W1"), QStringLiteral("Weißwein"), 8.99, QStringLiteral("5"), QStringLiteral("10"));
    EXPECT_EQ(total(), QStringLiteral("40,46"));
    const auto [belegNr, verkauft] = verkaufen();
    rueckgabe(belegNr, verkauft);
    menge(QStringLiteral("2"));
    EXPECT_EQ(total(), QStringLiteral("-16,18"));

    auto andere = std::make_shared<ado::Connection>();
    andere->Open(gConnection->ConnectionString());
    {
        ado::TransactionGuard buchung(*andere);
        andere->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, ZahlArt, IsStorniert, Maschine, Brutto, "
                                       "Netto, Ust) VALUES (?, 'BN', 'BAR', 0, 'KASSE2', -24.27, -20.39, -3.88);"),
                        {belegNr + 50});
        const auto id = andere->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;"));
        andere->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, BasisMenge, Menge, "
                                       "SteuerSatz, GesamtPreis, GesamtPreisBrutto, RetourDetailID) VALUES (?, 'W1', "
                                       "'Weißwein', -1, -3, 19, -20.39, -24.27, ?);"),
                        {id->Fields(0).Value(), verkauft});
        buchung.commit();
    }
    andere->Close();

    abgelehnt(QStringLiteral("Dieser Verkauf wurde nicht gebucht, da sich seine Erstattung geändert hat:\r\n\r\n"
                             "Position 1 (Weißwein): Von der Position auf Beleg %1 werden 16,19 erstattet.\r\n\r\n"
                             "Der Verkauf zeigt jetzt die neuen Beträge; buchen Sie ihn erneut.")
                  .arg(belegNr));
    EXPECT_EQ(total(), QStringLiteral("-16,19"));
    const qint32 erstattung = kasse->bucheBar();
    ASSERT_NE(erstattung, 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {erstattung}).toDouble(), -16.19);
    EXPECT_EQ(GermanFormat::Format(value(QStringLiteral("SELECT -SUM(GesamtPreisBrutto) FROM tbBuchungDetail "
                                                        "WHERE RetourDetailID=?;"),
                                         {verkauft})
                                       .toDouble(),
                                   u"0.00"),
              QStringLiteral("40,46"));
    // This station's drawer: the sale in, its part out.
    EXPECT_EQ(sollBestand() - start, Currency::fromDouble(40.46 - 16.19, RoundingMode::HalfAwayFromZero));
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

// A return taken into a sale that becomes an invoice or own consumption would lose the receipt
// it takes back from: the sale is refused as one with a voucher is, and paid at the register
// the return counts against its receipt, which gives the bottle back once.
TEST_F(WarenRueckgabeTest, AReturnIsRefundedOnceAndNeverHandedToADocument)
{
    const Currency start = sollBestand();
    const QString sekt = QStringLiteral("SEKT");
    imLager(sekt, QStringLiteral("Sekt"), 9.48, 18);
    imLager(QStringLiteral("OEL"), QStringLiteral("Olivenöl"), 9.90, 0);
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelLagerProtokoll;"));
    enter(sekt);
    const auto [belegNr, verkauft] = verkaufen();
    rueckgabe(belegNr, verkauft);
    enter(QStringLiteral("OEL"));
    EXPECT_EQ(total(), QStringLiteral("0,42"));

    kasse->setAuftragDienste(std::make_shared<KasseAuftragVerwaltung>());
    kasse->lines = lineCount();
    kasse->messages.clear();
    kasse->DirectFunction(16);
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Auftrag mit Warenrückgaben nicht möglich.")});
    kasse->messages.clear();
    kasse->GetEigenBedarf();
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Eigenbedarf mit Warenrückgaben nicht möglich.")});
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp<>'BN';")).toInt(), 0);
    EXPECT_DOUBLE_EQ(bestand(sekt), 17);

    ASSERT_NE(kasse->bucheBar(), 0);
    rueckgabe(belegNr, verkauft, QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht."));
    EXPECT_EQ(lineCount(), 0);
    // The drawer holds the Olivenöl; the Sekt went out and came back once.
    EXPECT_EQ(sollBestand() - start, Currency::fromDouble(9.90, RoundingMode::HalfAwayFromZero));
    EXPECT_DOUBLE_EQ(bestand(sekt), 18);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(OldBestand || '>' || NewBestand, ' ') FROM "
                                   "(SELECT OldBestand, NewBestand FROM tbArtikelLagerProtokoll WHERE EAN='SEKT' ORDER BY ID);"))
                  .toString(),
              QStringLiteral("18.0>17.0 17.0>18.0"));
}

// The group "Kassierer" may neither cancel receipts nor put money in or take it out: its
// cashier's return pays out only after a member with the cancellation's right granted it.
TEST_F(WarenRueckgabeTest, AReturnPaysOutOnlyWithTheCancellationsRight)
{
    gRechte[Rechte::BelegStorno] = false;
    gRechte[Rechte::Einlage] = false;
    gRechte[Rechte::Entnahme] = false;
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung, BelegStorno) VALUES ('Chef', -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName, UserGruppe, PIN, IsGesperrt) "
                                        "VALUES (8, 'Chef', 'chef', 'Chef', '2222', 0);"));
    const qint64 espresso = zeile(beleg(3, "BAR"), "4000000000031", 1, 349 / 1.19);
    const auto rueckgabeDialog = [this, espresso](QWidget *dialog) {
        auto &rueckgabe = static_cast<frmWarenRueckgabe &>(*dialog);
        suchen(rueckgabe, QStringLiteral("3"));
        zurueck(rueckgabe, espresso);
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    };

    // "Warenrückgabe / Reklamation" asks for the right; refused, no return dialog opens.
    vyxtest::whenModalOpens([](QWidget *grant) {
        EXPECT_EQ(grant->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(grant, QStringLiteral("cmdCancel"));
    });
    kasse->DirectFunction(18);
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("BelegStorno"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Warenrückgabe / Reklamation..."));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(total(), QStringLiteral("0,00"));

    // Granted by the member with the right, the line comes back and the sale pays it out.
    vyxtest::whenModalsOpen({[](QWidget *grant) {
                                 auto *users = vyxtest::control<platform::ui::DataGrid>(grant, QStringLiteral("sevUsers"));
                                 users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("chef")));
                                 vyxtest::control<CaptionEdit>(grant, QStringLiteral("sevPIN"))->setText(QStringLiteral("2222"));
                                 vyxtest::click(grant, QStringLiteral("cmdOK"));
                             },
                             rueckgabeDialog});
    kasse->DirectFunction(18);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(total(), QStringLiteral("-349,00"));
    const qint32 erstattung = kasse->bucheBar();
    ASSERT_NE(erstattung, 0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {erstattung}).toDouble(), -349);

    // With the right of its own the group asks nobody.
    gRechte[Rechte::BelegStorno] = true;
    gRechteTemp = RechteTempRecord{};
    zeile(beleg(4, "BAR"), "4000000000048", 1, 10);
    vyxtest::whenModalOpens([this](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmWarenRueckgabe"));
        suchen(static_cast<frmWarenRueckgabe &>(*dialog), QStringLiteral("4"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->DirectFunction(18);
    EXPECT_TRUE(gRechteTemp.RechtName.isEmpty());
    EXPECT_EQ(total(), QStringLiteral("-11,90"));
}

} // namespace
