// A sale entered and posted at the register and then cancelled from its journal, seen from the
// back office: the promotion's counters in the promotions window move with the posting and go
// back with the cancellation, and a voucher made in the voucher window is redeemed by the sale
// and redeemable again once the receipt is cancelled.
//
// Receipts that later receipts depend on, all through the register's windows (sale entry,
// cash payment, goods return, voucher dialogs, journal): a cancellation is refused while a
// return of its line, a redemption of a voucher it issued or a new sale of a serial number it
// took back stands, and puts back what it touched once the later receipt is cancelled. Each
// case ends on the drawer's target, the stock, the vouchers and the serial numbers.
#include "JornalFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "FirmaFixture.h"
#include "SaleFixture.h"

#include "articles/promotions/frmPreisAktion.h"
#include "articles/vouchers/frmGutscheine.h"
#include "common/BuchungSperre.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "startup/CompanyDatabases.h"
#include "output/KassenAbschlussFigures.h"
#include "register/KartenRueckzahlung.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <GermanFormat.h>
#include <InstallationSettings.h>
#include <StatementProbe.h>
#include <Recordset.h>
#include <TreeView.h>
#include <ZipArchive.h>

#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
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
        imJornalStornieren(buchungID);
    }
    // The same in the journal as it stands.
    void imJornalStornieren(qint32 buchungID)
    {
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
    // The promotions window shown on promotion 1.
    frmPreisAktion *aktionenFenster()
    {
        auto *aktionen = new frmPreisAktion(*main);
        aktionen->setParent(main.get());
        aktionen->hide();
        aktionen->Form_Load();
        main->ShowModule(aktionen);
        platform::ui::TreeNode *node = aktionen->tvwGruppe()->Item(QStringLiteral("ID_1"));
        if (!node) {
            ADD_FAILURE() << "no node of promotion 1";
            return aktionen;
        }
        aktionen->tvwGruppe()->setSelectedItem(node);
        aktionen->tvwGruppe_NodeClick(node);
        return aktionen;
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
    frmPreisAktion *aktionen = aktionenFenster();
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

// The register with a shirt (11,90, 24 in stock) and a camera sold by serial number (119,00,
// 5 in stock), paid in cash without devices, the drawer's target read as the X report reads it.
class StornoKetteTest : public StornoFolgenTest
{
protected:
    void SetUp() override
    {
        StornoFolgenTest::SetUp();
        savedOpos = gOpos;
        gOpos.reset();
        gShowTotalDialog = false;
        gAskPLZ = false;
        gTSEActive = false;
        gAskForGutschein = true;
        gMaxBetragValue = 9999;
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, Menge, "
                                            "SteuerSatz, VKPreis1, IsLager, IstBestand, IsRabatt, IsSNAngabe) VALUES "
                                            "(?, 'Waren', 'Hemd', 'Stück', 1, 1, 19, 10, -1, 24, -1, 0), "
                                            "(?, 'Waren', 'Kamera', 'Stück', 1, 1, 19, 100, -1, 5, -1, -1);"),
                             {Hemd, Kamera});
        soll0 = soll();
    }
    void TearDown() override
    {
        gOpos = savedOpos;
        gAskForGutschein = false;
        StornoFolgenTest::TearDown();
    }

    static inline const QString Hemd = QStringLiteral("4000000000017");
    static inline const QString Kamera = QStringLiteral("4000000000024");

    Currency soll()
    {
        if (!FillStruktur_KassenAbschluss(abschlussID(), false))
            ADD_FAILURE() << "no figures of the open period";
        return gKassenAbschluss.SollBestand;
    }
    qint32 neuesteBuchung() { return value(QStringLiteral("SELECT COALESCE(MAX(BuchungID), 0) FROM tbBuchung;")).toInt(); }
    QString belegNr(qint32 buchungID)
    {
        return value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {buchungID}).toString();
    }

    // Pays the open sale in cash; a payout first answers the question for a voucher (vbYes
    // then confirms the payout voucher's dialog). The new receipt's BuchungID.
    qint32 bar(int gutscheinFrage = 0)
    {
        const qint32 vorher = neuesteBuchung();
        if (gutscheinFrage != 0) {
            dialogs.expectMessage(QStringLiteral("Differenzbetrag"),
                                  QStringLiteral("Möchten Sie für den auszuzahlenden Betrag einen Gutschein erstellen?"),
                                  gutscheinFrage);
            if (gutscheinFrage == platform::ui::vbYes)
                vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdOK")); });
        }
        // No receipt printer here: the output says so, the sale is posted all the same.
        dialogs.expectMessage(QStringLiteral("gOpos"));
        kasse->cmdBar_Click();
        const qint32 id = neuesteBuchung();
        EXPECT_NE(id, vorher) << "nothing posted";
        EXPECT_EQ(dialogs.pending(), 0u);
        return id;
    }
    // Sells a voucher of the amount through the direct function; its number.
    qint32 gutscheinVerkaufen(const char *betrag)
    {
        vyxtest::whenModalOpens([betrag](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QString::fromLatin1(betrag));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->DirectFunction(7);
        return value(gutscheinTabelle(), QStringLiteral("SELECT MAX(GutscheinID) FROM tbGutscheine;")).toInt();
    }
    // Sells the camera with the serial number, typed into its dialog.
    void kameraMit(const QString &sn)
    {
        vyxtest::whenModalOpens([sn](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevSerienNummer"))->setText(sn);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        enter(Kamera);
    }
    // Books the receipt's first line back through the goods return ("Position zurückbuchen").
    void zurueckbuchen(qint32 buchungID)
    {
        vyxtest::whenModalOpens([nr = belegNr(buchungID)](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBelegNr"))->setText(nr);
            vyxtest::click(dialog, QStringLiteral("cmdSearch"));
            vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevArtikel"))->setRow(1);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        kasse->DirectFunction(18);
    }
    // The journal's "Stornieren" refused with a message that names each reason.
    void abgelehnt(qint32 buchungID, const QStringList &gruende)
    {
        reload();
        waehle(buchungID);
        vyxtest::ScriptedDialogs meldung;
        meldung.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Dieser Beleg kann nicht storniert werden:"),
                              platform::ui::vbOK);
        keinGrundGefragt();
        kasse->cmdJornalStorno_Click();
        EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);
        ASSERT_EQ(meldung.requests().size(), 1u);
        for (const QString &grund : gruende)
            EXPECT_TRUE(meldung.requests()[0].text.contains(grund)) << meldung.requests()[0].text.toStdString();
        EXPECT_FALSE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {buchungID}).toBool());
    }
    void storniert(qint32 buchungID)
    {
        stornieren(buchungID);
        EXPECT_TRUE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {buchungID}).toBool());
    }

    // Pays the open sale in cash where its posting is refused: the message that says why (with
    // the title and the parts given), then the wait form's; no receipt, the sale stays open. A
    // voucher of the sale used meanwhile refuses the payment before it posts: its message alone.
    void nichtGebucht(const QString &titel, const QStringList &teile)
    {
        const qint32 vorher = neuesteBuchung();
        const int zeilen = value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt();
        const bool vorab = titel == QLatin1String("Kassenmeldung...");
        vyxtest::ScriptedDialogs meldung;
        meldung.expectMessage(titel, teile.value(0), platform::ui::vbOK);
        if (!vorab)
            meldung.expectMessage(QStringLiteral("Buchung konnte nicht erstellt werden."));
        kasse->cmdBar_Click();
        EXPECT_EQ(meldung.pending(), 0u);
        ASSERT_EQ(meldung.requests().size(), vorab ? 1u : 2u);
        for (const QString &teil : teile)
            EXPECT_TRUE(meldung.requests()[0].text.contains(teil)) << meldung.requests()[0].text.toStdString();
        EXPECT_EQ(neuesteBuchung(), vorher);
        EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), zeilen);
    }
    // Cancels the card receipt from the journal: the terminal gives the money back to the card,
    // meanwhile waehrend runs, and the booking is then refused for the reason it names; the
    // reversal is kept.
    void kartenStornoScheitert(qint32 buchungID, const std::function<QString()> &waehrend)
    {
        kasse->karte = frmKasse::KartenStorno::Storniert;
        kasse->waehrendTerminal = [&] {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), waehrend(), platform::ui::vbOK);
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Die Kartenzahlung wurde am Terminal storniert, der Beleg konnte aber "
                                                 "nicht storniert werden."),
                                  platform::ui::vbOK);
        };
        stornieren(buchungID);
        kasse->waehrendTerminal = nullptr;
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(kasse->terminalStornos, 1);
    }
    // Removes the sale's line at the position ("Fehlbuchung").
    void entfernen(int position)
    {
        kasse->RS_Bestellung->MoveFirst();
        kasse->RS_Bestellung->Move(position - 1);
        kasse->cmdStorno_Click();
    }
    // The voucher table in use: the main database's, or the voucher server's through a
    // connection of the test's own.
    ado::Connection &gutscheinTabelle()
    {
        if (!gUseGutscheinServer)
            return *gConnection;
        if (!gutscheinServer) {
            gutscheinServer = std::make_unique<ado::Connection>();
            gutscheinServer->Open(mdlDezuzorurodu50::GutscheinServerConnectionString());
        }
        return *gutscheinServer;
    }
    // Deletes the voucher in the voucher window ("Gutschein löschen", "Ja"); the window works
    // on the voucher server while it is open, as the main window opens it.
    void gutscheinLoeschen(qint32 id)
    {
        struct Server
        {
            Server() { EXPECT_TRUE(!gUseGutscheinServer || mdlDezuzorurodu50::OpenGutscheinServer(false)); }
            ~Server()
            {
                if (gUseGutscheinServer)
                    mdlDezuzorurodu50::CloseGutscheinServer();
            }
        } server;
        frmGutscheine gutscheine(main.get());
        platform::ui::DataGrid *grid = gutscheine.sevGutscheine();
        int zeile = 0;
        for (int row = 1; row <= grid->rowCount(); ++row) {
            if (grid->CellValue(row, QStringLiteral("GutscheinID")).toInt() == id)
                zeile = row;
        }
        ASSERT_NE(zeile, 0);
        grid->setRow(zeile);
        for (int row = 1; row <= grid->rowCount(); ++row)
            grid->setRowSelected(row, row == zeile);
        vyxtest::ScriptedDialogs frage;
        frage.expectMessage(QStringLiteral("Gutschein löschen..."),
                            QStringLiteral("Möchten Sie den aktuellen Gutschein wirklich löschen?"), platform::ui::vbYes);
        gutscheine.mainToolBar_Click(gutscheine.mainToolBar()->Tools(QStringLiteral("FileDelete")));
        EXPECT_EQ(frage.pending(), 0u);
        EXPECT_EQ(value(gutscheinTabelle(), QStringLiteral("SELECT COUNT(*) FROM tbGutscheine WHERE GutscheinID=?;"), {id})
                      .toInt(),
                  0);
    }

    // Parks the open sale of two lines, deletes the voucher in the voucher window and loads the
    // sale again: its posting is refused, naming the voucher.
    void geparktGeloescht(qint32 id)
    {
        kasse->cmdParken_Click();
        ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
        gutscheinLoeschen(id);
        kasse->cmdLaden_Click();
        ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 2);
        nichtGebucht(QStringLiteral("Kassenmeldung..."),
                     {QStringLiteral("Gutschein WGS%1 konnte nicht gefunden werden.").arg(id)});
    }

    // What the steps left: the drawer's target above its start, the stock of shirt and camera,
    // the vouchers ("WGS1 gesperrt") and the serial numbers with the receipt that sold them.
    QString zustand()
    {
        QStringList teile{QStringLiteral("Soll %1").arg(GermanFormat::Format(soll() - soll0, u"0.00")),
                          QStringLiteral("Hemd %1").arg(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"),
                                                              {Hemd}).toDouble()),
                          QStringLiteral("Kamera %1").arg(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"),
                                                                {Kamera}).toDouble())};
        const auto gutscheine = gutscheinTabelle().Execute(QStringLiteral("SELECT GutscheinID, IsGesperrt FROM tbGutscheine "
                                                                          "ORDER BY GutscheinID;"));
        for (; gutscheine && !gutscheine->Eof(); gutscheine->MoveNext())
            teile << QStringLiteral("WGS%1 %2").arg(gutscheine->Fields(0).Value().toInt())
                         .arg(gutscheine->Fields(1).Value().toBool() ? QStringLiteral("gesperrt") : QStringLiteral("einlösbar"));
        const auto serien = gConnection->Execute(QStringLiteral("SELECT ArtikelSN, BelegTyp, BelegNr, VKDatum FROM "
                                                                "tbArtikelSerienNummern ORDER BY ID;"));
        for (; serien && !serien->Eof(); serien->MoveNext())
            teile << QStringLiteral("%1 %2").arg(serien->Fields(0).Value().toString(),
                                                 serien->Fields(2).Value().toInt() == 0
                                                     ? QStringLiteral("frei")
                                                     : serien->Fields(1).Value().toString() + QLatin1Char(' ')
                                                           + serien->Fields(2).Value().toString()
                                                           + (serien->Fields(3).Value().isNull() ? QStringLiteral(" ohne Datum")
                                                                                                 : QString()));
        return teile.join(QStringLiteral(" | "));
    }

    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
    Currency soll0;
    std::unique_ptr<ado::Connection> gutscheinServer;
};

TEST_F(StornoKetteTest, SaleReturnedThenTheSaleCancelled)
{
    enter(Hemd);
    const qint32 verkauf = bar();
    // While the return waits in the open sale, and once it is posted, the sale stands.
    zurueckbuchen(verkauf);
    abgelehnt(verkauf, {QStringLiteral("Position 1 (Hemd) wird im offenen oder einem geparkten Verkauf zurückgenommen."),
                        QStringLiteral("Entfernen Sie diese Positionen zuerst")});
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    abgelehnt(verkauf, {QStringLiteral("Position 1 (Hemd) wurde mit Beleg %1 zurückgenommen.").arg(belegNr(rueckgabe)),
                        QStringLiteral("Stornieren Sie zuerst Beleg %1;").arg(belegNr(rueckgabe))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
}

TEST_F(StornoKetteTest, SaleReturnedThenTheReturnAndTheSaleCancelled)
{
    enter(Hemd);
    const qint32 verkauf = bar();
    zurueckbuchen(verkauf);
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    storniert(rueckgabe);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 11,90 | Hemd 23 | Kamera 5"));
    storniert(verkauf);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
}

TEST_F(StornoKetteTest, VoucherSoldAndRedeemedThenTheVoucherSaleCancelled)
{
    const qint32 wgs = gutscheinVerkaufen("20");
    const qint32 verkauf = bar();
    enter(Hemd, QStringLiteral("2"));
    enter(QStringLiteral("WGS%1").arg(wgs));
    const qint32 einloesung = bar();
    abgelehnt(verkauf, {QStringLiteral("Gutschein WGS%1 wurde mit Beleg %2 eingelöst.").arg(wgs).arg(belegNr(einloesung))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 23,80 | Hemd 22 | Kamera 5 | WGS1 gesperrt"));
}

TEST_F(StornoKetteTest, VoucherSoldAndRedeemedThenTheRedemptionCancelledAndTheVoucherRedeemedAgain)
{
    const qint32 wgs = gutscheinVerkaufen("20");
    const qint32 verkauf = bar();
    enter(Hemd, QStringLiteral("2"));
    enter(QStringLiteral("WGS%1").arg(wgs));
    storniert(bar());
    EXPECT_EQ(zustand(), QStringLiteral("Soll 20,00 | Hemd 24 | Kamera 5 | WGS1 einlösbar"));

    enter(Hemd, QStringLiteral("2"));
    enter(QStringLiteral("WGS%1").arg(wgs));
    const qint32 wieder = bar();
    EXPECT_EQ(zustand(), QStringLiteral("Soll 23,80 | Hemd 22 | Kamera 5 | WGS1 gesperrt"));
    // The voucher's sale now stands for the second redemption.
    abgelehnt(verkauf, {QStringLiteral("Gutschein WGS%1 wurde mit Beleg %2 eingelöst.").arg(wgs).arg(belegNr(wieder))});
}

TEST_F(StornoKetteTest, RemainderOfAPartialRedemptionSpentThenTheFirstRedemptionCancelled)
{
    const qint32 wgs = gutscheinVerkaufen("30");
    bar();
    // 11,90 against 30,00: the remaining 18,10 become a voucher of their own.
    enter(Hemd);
    enter(QStringLiteral("WGS%1").arg(wgs));
    const qint32 teil = bar(platform::ui::vbYes);
    const qint32 rest = value(QStringLiteral("SELECT MAX(GutscheinID) FROM tbGutscheine;")).toInt();
    ASSERT_EQ(rest, wgs + 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Betrag FROM tbGutscheine WHERE GutscheinID=?;"), {rest}).toDouble(), 18.1);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 30,00 | Hemd 23 | Kamera 5 | WGS1 gesperrt | WGS2 einlösbar"));
    enter(Hemd, QStringLiteral("2"));
    enter(QStringLiteral("WGS%1").arg(rest));
    const qint32 restEingeloest = bar();

    abgelehnt(teil, {QStringLiteral("Gutschein WGS%1 wurde mit Beleg %2 eingelöst.").arg(rest).arg(belegNr(restEingeloest))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 35,70 | Hemd 21 | Kamera 5 | WGS1 gesperrt | WGS2 gesperrt"));
    // Cancelled newest first, each receipt puts the vouchers back as they were before it.
    storniert(restEingeloest);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 30,00 | Hemd 23 | Kamera 5 | WGS1 gesperrt | WGS2 einlösbar"));
    storniert(teil);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 30,00 | Hemd 24 | Kamera 5 | WGS1 einlösbar | WGS2 gesperrt"));
}

TEST_F(StornoKetteTest, VoucherRedeemedWithACashPayoutThenTheRedemptionCancelled)
{
    const qint32 wgs = gutscheinVerkaufen("50");
    bar();
    enter(Hemd);
    enter(QStringLiteral("WGS%1").arg(wgs));
    const qint32 auszahlung = bar(platform::ui::vbNo);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 11,90 | Hemd 23 | Kamera 5 | WGS1 gesperrt"));
    storniert(auszahlung);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 50,00 | Hemd 24 | Kamera 5 | WGS1 einlösbar"));
}

TEST_F(StornoKetteTest, SerialNumberSoldReturnedThenTheReturnCancelledAndSoldAgain)
{
    kameraMit(QStringLiteral("K1"));
    const qint32 verkauf = bar();
    zurueckbuchen(verkauf);
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5 | K1 frei"));
    storniert(rueckgabe);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 119,00 | Hemd 24 | Kamera 4 | K1 BN %1").arg(belegNr(verkauf)));

    // K1 is sold to its first receipt again: a new sale is refused at the number.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Diese Seriennummer wurde bereits mit einem anderen Beleg verbucht."),
                          platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Keine Seriennummer angegeben."));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevSerienNummer"))->setText(QStringLiteral("K1"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    enter(Kamera);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 119,00 | Hemd 24 | Kamera 4 | K1 BN %1").arg(belegNr(verkauf)));
}

TEST_F(StornoKetteTest, SerialNumberSoldReturnedAndSoldAgainThenTheReturnCancelled)
{
    kameraMit(QStringLiteral("K1"));
    const qint32 verkauf = bar();
    zurueckbuchen(verkauf);
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    kameraMit(QStringLiteral("K1"));
    const qint32 wieder = bar();
    abgelehnt(rueckgabe, {QStringLiteral("Seriennummer K1 wurde mit Beleg %1 wieder verkauft.").arg(belegNr(wieder))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 119,00 | Hemd 24 | Kamera 4 | K1 BN %1").arg(belegNr(wieder)));
    storniert(wieder);
    storniert(rueckgabe);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 119,00 | Hemd 24 | Kamera 4 | K1 BN %1").arg(belegNr(verkauf)));
}

TEST_F(StornoKetteTest, AVoucherDeletedInTheVoucherWindowWhileItsRedemptionWaitsDoesNotPay)
{
    const qint32 wgs = gutscheinVerkaufen("40");
    bar();
    const QString code = QStringLiteral("WGS%1").arg(wgs);
    // Three shirts against the voucher: 35,70 − 40,00 would pay out; four: 7,60 to pay.
    enter(Hemd, QStringLiteral("4"));
    enter(code);
    gutscheinLoeschen(wgs);
    nichtGebucht(QStringLiteral("Kassenmeldung..."), {QStringLiteral("Gutschein %1 konnte nicht gefunden werden.").arg(code)});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 40,00 | Hemd 24 | Kamera 5"));

    // Parked with a second voucher, which is then deleted; loaded again, the sale is refused
    // the same way.
    entfernen(2);
    entfernen(1);
    const qint32 zweiter = gutscheinVerkaufen("40");
    bar();
    enter(Hemd, QStringLiteral("4"));
    enter(QStringLiteral("WGS%1").arg(zweiter));
    geparktGeloescht(zweiter);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 80,00 | Hemd 24 | Kamera 5"));
}

// The same register with its vouchers on the main database or on the voucher server.
class GutscheinVerkaufTest : public StornoKetteTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        StornoKetteTest::SetUp();
        if (!GetParam())
            return;
        if (!QFileInfo::exists(SaleTest::SqliteOdbcDriver))
            GTEST_SKIP() << "no SQLite ODBC driver";
        const QString path = env.path(QStringLiteral("server/dbGutscheine.db"));
        SaleTest::createGutscheinDatabase(path);
        previousDriver = ado::Connection::sqlServerDriver();
        SaleTest::useGutscheinServer(path);
    }
    void TearDown() override
    {
        gutscheinServer.reset();
        mdlDezuzorurodu50::CloseGutscheinServer();
        gUseGutscheinServer = false;
        if (!previousDriver.isEmpty())
            ado::Connection::setSqlServerDriver(previousDriver);
        StornoKetteTest::TearDown();
    }

    QString previousDriver;
};

TEST_P(GutscheinVerkaufTest, AVoucherDeletedInTheVoucherWindowWhileItsSaleWaitsIsNotSold)
{
    // A shirt and a voucher of 40,00 sold with it; the voucher deleted before the sale is paid.
    enter(Hemd);
    const qint32 wgs = gutscheinVerkaufen("40");
    ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 2);
    gutscheinLoeschen(wgs);
    nichtGebucht(QStringLiteral("Kassenmeldung..."),
                 {QStringLiteral("Gutschein WGS%1 konnte nicht gefunden werden.").arg(wgs)});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
    // Without the voucher's line the shirt is posted.
    entfernen(2);
    bar();
    EXPECT_EQ(zustand(), QStringLiteral("Soll 11,90 | Hemd 23 | Kamera 5"));

    // Parked with a second voucher, which is then deleted; loaded again, the sale is refused
    // the same way.
    enter(Hemd);
    const qint32 zweiter = gutscheinVerkaufen("40");
    geparktGeloescht(zweiter);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 11,90 | Hemd 23 | Kamera 5"));
    entfernen(2);
    bar();
    EXPECT_EQ(zustand(), QStringLiteral("Soll 23,80 | Hemd 22 | Kamera 5"));
}

TEST_P(GutscheinVerkaufTest, AVoucherReleasedOrRedeemedWhileItsSaleWaitsIsNotSoldAgain)
{
    // The voucher's row as another booking leaves it between the sale's entry and its posting:
    // released by a posting of its sale, or released and redeemed.
    const struct
    {
        const char *fall;
        bool gesperrt;
        const char *meldung;
    } faelle[] = {
        {"verkauft", false, "ist bereits verkauft."},
        {"eingelöst", true, "ist bereits eingelöst."},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.fall);
        enter(Hemd);
        const qint32 wgs = gutscheinVerkaufen("40");
        gutscheinTabelle().Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=? WHERE GutscheinID=?;"),
                                   {fall.gesperrt, fall.gesperrt ? ado::Variant(QDate::currentDate()) : ado::Variant::null(),
                                    wgs});
        const QString vorher = zustand();
        EXPECT_TRUE(vorher.endsWith(QStringLiteral("WGS%1 %2").arg(wgs).arg(fall.gesperrt ? QStringLiteral("gesperrt")
                                                                                          : QStringLiteral("einlösbar"))))
            << vorher.toStdString();
        nichtGebucht(QStringLiteral("Kassenmeldung..."),
                     {QStringLiteral("Gutschein WGS%1 ").arg(wgs) + QString::fromUtf8(fall.meldung)});
        EXPECT_EQ(zustand(), vorher);
        entfernen(2);
        bar();
    }
    EXPECT_EQ(zustand().section(QStringLiteral(" | "), 0, 2), QStringLiteral("Soll 23,80 | Hemd 22 | Kamera 5"));
}

INSTANTIATE_TEST_SUITE_P(Datenbank, GutscheinVerkaufTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("GutscheinServer") : std::string("Hauptdatenbank");
                         });

TEST_F(StornoKetteTest, AReturnWhoseOriginFellMeanwhileIsRefusedAtItsPostingAndTheRestIsPosted)
{
    // Between the return's entry and its posting its receipt is cancelled, or its line taken
    // back by another return, each as another station's booking leaves the database.
    const struct
    {
        const char *fall;
        const char *grund;
    } faelle[] = {
        {"storniert", "wurde storniert."},
        {"zurueckgenommen", "wurde bereits zurückgenommen."},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.fall);
        enter(Hemd);
        const qint32 verkauf = bar();
        zurueckbuchen(verkauf);
        enter(Hemd, QStringLiteral("2"));
        if (QLatin1String(fall.fall) == QLatin1String("storniert")) {
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {verkauf});
        } else {
            const qint32 andere = beleg({.nr = 900, .brutto = -11.9});
            gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, "
                                                "GesamtPreisBrutto, RetourDetailID) SELECT ?, EAN, Bezeichnung, -1, "
                                                "-GesamtPreisBrutto, ID FROM tbBuchungDetail WHERE BuchungID=?;"),
                                 {andere, verkauf});
        }
        const QString vorher = zustand();
        nichtGebucht(QStringLiteral("Systemmeldung..."),
                     {QStringLiteral("Dieser Verkauf kann nicht gebucht werden:"),
                      QStringLiteral("Position 1 (Hemd): "),
                      QStringLiteral("Beleg %1 ").arg(belegNr(verkauf)) + QString::fromUtf8(fall.grund),
                      QStringLiteral("Entfernen Sie diese Positionen aus dem Verkauf")});
        EXPECT_EQ(zustand(), vorher);
        entfernen(1);
        bar();
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE BuchungID IN "
                                            "(SELECT BuchungID FROM tbBuchung WHERE BelegNr=900);"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BelegNr=900;"));
    }
    // Two receipts of one shirt, the first cancelled, and two sales of two shirts each.
    EXPECT_EQ(zustand(), QStringLiteral("Soll 59,50 | Hemd 18 | Kamera 5"));
}

// Two registers of one shop: station B has a connection of its own to the company's database
// and its own order file (the open and parked sales, which no other station reads). use()
// makes one of them the register at hand, with the globals its program would have.
class StationenTest : public StornoKetteTest
{
protected:
    struct Station
    {
        JornalKasse *kasse = nullptr;
        std::shared_ptr<ado::Connection> connection;
        std::shared_ptr<ado::Connection> order;
        std::shared_ptr<ado::Recordset> firma;
    };
    void SetUp() override
    {
        StornoKetteTest::SetUp();
        a = {kasse, gConnection, gOrderConnection, gFirmenDaten};
        const QString ordner = gBasePath + QStringLiteral("Kasse2/");
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        ASSERT_TRUE(platform::zip::Extract(gAppPath + "DefConfig.zip", ordner, QStringLiteral("*"), options));
        gOrderConnection =
            mdlDezuzorurodu50::OpenCompanyDatabase(ordner, QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Order));
        firmatest::openStation(gFirmenPath, gDatabasePath);
        kasse = makeKasse();
        kasse->setParent(main.get());
        kasse->hide();
        kasse->Form_Load();
        main->ShowModule(kasse);
        kasse->passThrough = true;
        b = {kasse, gConnection, gOrderConnection, gFirmenDaten};
        use(a);
    }
    void TearDown() override
    {
        use(a);
        StornoKetteTest::TearDown();
    }
    void use(const Station &station)
    {
        kasse = station.kasse;
        gConnection = station.connection;
        gOrderConnection = station.order;
        gFirmenDaten = station.firma;
        gFirmenDaten->Requery();
        kasse->LoadBestellungen();
    }

    Station a;
    Station b;
};

TEST_F(StationenTest, AReturnWaitingAtOneStationIsRefusedOnceTheOtherStationCancelledItsReceipt)
{
    enter(Hemd);
    const qint32 verkauf = bar();
    // B takes the shirt back and sells two; A, which does not see B's sale, cancels the
    // receipt and refunds the shirt.
    use(b);
    zurueckbuchen(verkauf);
    enter(Hemd, QStringLiteral("2"));
    use(a);
    storniert(verkauf);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));

    // B's posting would refund it a second time.
    use(b);
    nichtGebucht(QStringLiteral("Systemmeldung..."),
                 {QStringLiteral("Position 1 (Hemd): Beleg %1 wurde storniert.").arg(belegNr(verkauf))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
    entfernen(1);
    bar();
    EXPECT_EQ(zustand(), QStringLiteral("Soll 23,80 | Hemd 22 | Kamera 5"));
}

// Both stations take the same line back, each with its own connection; the second posting
// finds the first one's refund inside its booking and is refused: the shirt is refunded once.
TEST_F(StationenTest, TheSameReturnPostedAtTwoStationsIsRefundedOnce)
{
    gAskForGutschein = false;
    enter(Hemd);
    const qint32 verkauf = bar();
    zurueckbuchen(verkauf);
    use(b);
    zurueckbuchen(verkauf);
    bar();
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
    use(a);
    nichtGebucht(QStringLiteral("Systemmeldung..."),
                 {QStringLiteral("Position 1 (Hemd): Die Position von Beleg %1 wurde bereits zurückgenommen.")
                      .arg(belegNr(verkauf))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE RetourDetailID IS NOT NULL;")).toInt(), 1);
}

// The statements a booking sends, in their order, with the lock standing in for SQL Server's
// application lock (run on the embedded database as a query of its own): each booking takes
// the lock first inside its transaction, before the first of its checks, and holds it to its
// commit; a serial number changes only while it is as the check found it. A lock that is not
// granted refuses the booking, and nothing is written.
class BuchungSperreTest : public StornoKetteTest
{
protected:
    void SetUp() override
    {
        StornoKetteTest::SetUp();
        gAskForGutschein = false;
        mdlDezuzorurodu50::Internal::SetBuchungSperreErsatz(Sperre);
        ado::Internal::SetStatementProbe([this](const QString &sql) { gesendet << sql.simplified(); });
    }
    void TearDown() override
    {
        ado::Internal::SetStatementProbe({});
        mdlDezuzorurodu50::Internal::SetBuchungSperreErsatz({});
        StornoKetteTest::TearDown();
    }

    // The first statement from ab on that starts with one of the texts; -1 when none does.
    qsizetype erste(const QStringList &texte, qsizetype ab = 0) const
    {
        for (qsizetype i = ab; i < gesendet.size(); ++i)
            for (const QString &text : texte)
                if (gesendet[i].startsWith(text))
                    return i;
        return -1;
    }
    // The booking sent since the probe was cleared: its lock is the first statement of its
    // transaction, one or more of the checks follow it, and the lock is held (no commit) up to
    // the booking's last statement that starts with bisZuletzt.
    void sperreVor(const QStringList &pruefungen, const QString &bisZuletzt)
    {
        SCOPED_TRACE(gesendet.join(QStringLiteral("\n")).toStdString());
        const qsizetype sperre = erste({Sperre});
        ASSERT_GE(sperre, 0) << "no lock taken";
        EXPECT_EQ(erste({Sperre}, sperre + 1), -1) << "lock taken twice";
        ASSERT_GE(sperre, 1);
        EXPECT_TRUE(gesendet[sperre - 1].startsWith(QStringLiteral("BEGIN"))) << "lock not first in its transaction";
        EXPECT_GT(erste(pruefungen, sperre), sperre) << "no check under the lock";
        qsizetype zuletzt = -1;
        for (qsizetype i = sperre; i < gesendet.size(); ++i)
            if (gesendet[i].startsWith(bisZuletzt))
                zuletzt = i;
        ASSERT_GE(zuletzt, 0) << bisZuletzt.toStdString();
        const qsizetype commit = erste({QStringLiteral("COMMIT")}, sperre);
        EXPECT_TRUE(commit < 0 || commit > zuletzt) << "lock released before the booking's writes";
    }
    // A posting of the sale as the probe heard it: under its lock, its checks of returns and
    // serial numbers, then its one update of the serial number, conditional on bedingung.
    void postingGesperrt(const QString &bedingung)
    {
        const QString update = QStringLiteral("UPDATE tbArtikelSerienNummern");
        sperreVor({Herkunft, Seriennummer}, update);
        const qsizetype i = erste({update});
        ASSERT_GE(i, 0);
        EXPECT_TRUE(gesendet[i].contains(bedingung)) << gesendet[i].toStdString();
        EXPECT_EQ(erste({update}, i + 1), -1);
    }

    static inline const QString Sperre = QStringLiteral("SELECT 0 AS BuchungSperre;");
    static inline const QString Herkunft = QStringLiteral("SELECT d.Menge, b.BelegNr, b.IsStorniert");
    static inline const QString Seriennummer = QStringLiteral("SELECT BelegNr, BelegTyp FROM tbArtikelSerienNummern");
    QStringList gesendet;
};

TEST_F(BuchungSperreTest, EachBookingTakesTheLockBeforeItsFirstCheck)
{
    // A sale of a numbered camera and a shirt.
    kameraMit(QStringLiteral("K1"));
    enter(Hemd);
    gesendet.clear();
    const qint32 verkauf = bar();
    {
        SCOPED_TRACE("sale");
        postingGesperrt(QStringLiteral("AND (BelegNr IS NULL OR BelegNr = 0)"));
    }

    // The camera taken back: the return checks its origin and its number under the lock.
    zurueckbuchen(verkauf);
    gesendet.clear();
    const qint32 rueckgabe = bar();
    {
        SCOPED_TRACE("return");
        // The number is freed only from the receipt the return takes back.
        postingGesperrt(QStringLiteral("AND BelegNr = ? AND (BelegTyp = 'BN'"));
        EXPECT_LT(erste({Herkunft}), erste({Seriennummer}));
    }

    // The return's cancellation asks whether it may inside its booking, after the lock.
    gesendet.clear();
    storniert(rueckgabe);
    {
        SCOPED_TRACE("cancellation");
        sperreVor({QStringLiteral("SELECT d.RetourDetailID, b.BelegNr"), Seriennummer},
                  QStringLiteral("UPDATE tbArtikelSerienNummern"));
    }
    EXPECT_EQ(zustand(), QStringLiteral("Soll 130,90 | Hemd 23 | Kamera 4 | K1 BN %1").arg(belegNr(verkauf)));
}

TEST_F(BuchungSperreTest, ALockNotGrantedRefusesTheBookingAndWritesNothing)
{
    mdlDezuzorurodu50::Internal::SetBuchungSperreErsatz(QStringLiteral("SELECT -1 AS BuchungSperre;"));
    kameraMit(QStringLiteral("K1"));
    gesendet.clear();
    {
        vyxtest::ScriptedDialogs meldung;
        meldung.expectMessage(QStringLiteral("Die Buchung wartet auf eine andere Station. Bitte versuchen Sie es erneut."));
        meldung.expectMessage(QStringLiteral("Buchung konnte nicht erstellt werden."));
        kasse->cmdBar_Click();
        EXPECT_EQ(meldung.pending(), 0u);
    }
    EXPECT_EQ(neuesteBuchung(), 0);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 1);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5 | K1 frei"));
    EXPECT_EQ(erste({Herkunft, Seriennummer, QStringLiteral("INSERT INTO tbBuchung")}), -1);
}

TEST_F(StationenTest, ASerialNumberGivenBackByTheOtherStationsCancellationIsNotSoldTwice)
{
    kameraMit(QStringLiteral("K1"));
    const qint32 verkauf = bar();
    zurueckbuchen(verkauf);
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    // B sells the free K1; A cancels the return, which sells K1 to its first receipt again.
    use(b);
    kameraMit(QStringLiteral("K1"));
    use(a);
    storniert(rueckgabe);
    use(b);
    nichtGebucht(QStringLiteral("Systemmeldung..."),
                 {QStringLiteral("Position 1 (Kamera): Seriennummer K1 wurde bereits mit Beleg %1 verkauft.")
                      .arg(belegNr(verkauf))});
    EXPECT_EQ(zustand(), QStringLiteral("Soll 119,00 | Hemd 24 | Kamera 4 | K1 BN %1").arg(belegNr(verkauf)));
}

TEST_F(StationenTest, ACardReversalTheCancellationThenRefusesIsKeptAndNotRepeated)
{
    enter(Hemd);
    const qint32 verkauf = bar();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt='KARTE' WHERE BuchungID=?;"), {verkauf});
    // While A's terminal gives the money back to the card, B posts a return of the shirt.
    qint32 rueckgabe = 0;
    kartenStornoScheitert(verkauf, [&] {
        use(b);
        zurueckbuchen(verkauf);
        rueckgabe = bar(platform::ui::vbNo);
        use(a);
        return QStringLiteral("Position 1 (Hemd) wurde mit Beleg %1 zurückgenommen.").arg(belegNr(rueckgabe));
    });
    EXPECT_FALSE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {verkauf}).toBool());
    // Kept in the station's order file with the receipt, so that a restart does not lose it:
    // the file opened afresh holds it.
    {
        const auto neuGestartet =
            mdlDezuzorurodu50::OpenCompanyDatabase(gFirmenPath, QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Order));
        EXPECT_EQ(value(*neuGestartet, QStringLiteral("SELECT COUNT(*) FROM tbKartenStorno WHERE BuchungID=?;"), {verkauf})
                      .toInt(),
                  1);
    }

    // Once B's return is cancelled, the receipt is cancelled without a second reversal.
    use(b);
    storniert(rueckgabe);
    use(a);
    storniert(verkauf);
    EXPECT_EQ(kasse->terminalStornos, 1);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbKartenStorno;")).toInt(), 0);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
}

// A's cancellation of a card receipt fails after the terminal gave the money back to the card:
// the kept reversal is marked in the main database, so B's cash return of the receipt is
// refused inside its posting and at entry, naming it; A's booked cancellation removes the mark.
TEST_F(StationenTest, ACardReversalKeptAtOneStationRefusesTheOtherStationsReturn)
{
    gAskForGutschein = false;
    enter(Hemd);
    const qint32 verkauf = bar();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt='KARTE' WHERE BuchungID=?;"), {verkauf});
    const QString zurueckGezahlt =
        QStringLiteral("Die Kartenzahlung von Beleg %1 wurde bereits am Terminal zurückgezahlt").arg(belegNr(verkauf));
    const auto markiert = [&] {
        return value(QStringLiteral("SELECT COUNT(*) FROM tbKartenStorno WHERE BuchungID=?;"), {verkauf}).toInt();
    };
    // B takes the shirt back; A, which does not see B's open sale, cancels the receipt and holds
    // a return of the shirt itself, which refuses the cancellation after the reversal.
    use(b);
    zurueckbuchen(verkauf);
    use(a);
    kartenStornoScheitert(verkauf, [&] {
        zurueckbuchen(verkauf);
        return QStringLiteral("Position 1 (Hemd) wird im offenen oder einem geparkten Verkauf zurückgenommen.");
    });
    entfernen(1);
    EXPECT_EQ(markiert(), 1);

    // B's cash return is refused inside its posting, and entered again at once.
    use(b);
    nichtGebucht(QStringLiteral("Systemmeldung..."), {QStringLiteral("Position 1 (Hemd): ") + zurueckGezahlt});
    entfernen(1);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), zurueckGezahlt, platform::ui::vbOK);
    zurueckbuchen(verkauf);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 23 | Kamera 5"));

    // A's cancellation books without a second reversal and removes the mark: money out once.
    use(a);
    storniert(verkauf);
    EXPECT_EQ(kasse->terminalStornos, 1);
    EXPECT_EQ(markiert(), 0);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5"));
}

// The main database cannot take the mark when A keeps the reversal: A's record stays in its
// order file and is handed over with A's next posting; from then on B's return is refused.
TEST_F(StationenTest, AKeptCardReversalTheMainDatabaseCouldNotTakeIsHandedOverWithTheNextPosting)
{
    enter(Hemd);
    const qint32 verkauf = bar();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt='KARTE' WHERE BuchungID=?;"), {verkauf});
    ASSERT_TRUE(KartenRueckzahlung::HauptTabelleAnlegen(*gConnection));
    gConnection->Execute(QStringLiteral("CREATE TRIGGER vyx_belegt BEFORE INSERT ON tbKartenStorno "
                                        "BEGIN SELECT RAISE(ABORT, 'belegt'); END;"));
    const auto markiert = [&] {
        return value(QStringLiteral("SELECT COUNT(*) FROM tbKartenStorno WHERE BuchungID=?;"), {verkauf}).toInt();
    };
    kartenStornoScheitert(verkauf, [&] {
        zurueckbuchen(verkauf);
        return QStringLiteral("Position 1 (Hemd) wird im offenen oder einem geparkten Verkauf zurückgenommen.");
    });
    entfernen(1);
    EXPECT_EQ(markiert(), 0);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbKartenStorno WHERE BuchungID=?;"), {verkauf})
                  .toInt(),
              1);

    gConnection->Execute(QStringLiteral("DROP TRIGGER vyx_belegt;"));
    enter(Hemd);
    bar();
    EXPECT_EQ(markiert(), 1);
    use(b);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Kartenzahlung von Beleg %1 wurde bereits am Terminal zurückgezahlt")
                              .arg(belegNr(verkauf)),
                          platform::ui::vbOK);
    zurueckbuchen(verkauf);
    EXPECT_EQ(dialogs.pending(), 0u);

    use(a);
    storniert(verkauf);
    EXPECT_EQ(kasse->terminalStornos, 1);
    EXPECT_EQ(markiert(), 0);
}

// A card receipt (a shirt and a voucher) whose cancellation fails after the terminal gave the
// money back to the card: a return of its shirt and a redemption of its voucher, entered while
// the terminal worked, are refused at their posting, and entered again they are refused at
// once, each naming the kept reversal; the journal marks the receipt, and its cancellation
// then needs no second reversal. The money goes out once, to the card.
TEST_F(StornoKetteTest, AReceiptWhoseCardPaymentWentBackCanOnlyBeCancelled)
{
    gAskForGutschein = false;
    enter(Hemd);
    const qint32 wgs = gutscheinVerkaufen("20");
    const qint32 verkauf = bar();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt='KARTE' WHERE BuchungID=?;"), {verkauf});
    const QString code = QStringLiteral("WGS%1").arg(wgs);
    const QString zurueckGezahlt =
        QStringLiteral("Die Kartenzahlung von Beleg %1 wurde bereits am Terminal zurückgezahlt").arg(belegNr(verkauf));
    kartenStornoScheitert(verkauf, [&] {
        zurueckbuchen(verkauf);
        enter(code);
        return QStringLiteral("Position 1 (Hemd) wird im offenen oder einem geparkten Verkauf zurückgenommen.");
    });
    ASSERT_EQ(kasse->terminalStornos, 1);
    ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 2);

    // The journal marks the receipt.
    reload();
    const int zeile = jornal()->FindRow(QStringLiteral("BuchungID"), QString::number(verkauf));
    ASSERT_GT(zeile, 0);
    EXPECT_EQ(jornal()->CellText(zeile, QStringLiteral("ZahlArt")), QStringLiteral("KARTE zurückgezahlt"));

    // Before the payment asks anything: the redemption; then (the redemption removed) inside the
    // posting: the return.
    nichtGebucht(QStringLiteral("Kassenmeldung..."),
                 {QStringLiteral("Gutschein %1 kann nicht eingelöst werden: ").arg(code) + zurueckGezahlt});
    entfernen(2);
    nichtGebucht(QStringLiteral("Systemmeldung..."), {QStringLiteral("Position 1 (Hemd): ") + zurueckGezahlt});
    entfernen(1);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 23 | Kamera 5 | WGS%1 einlösbar").arg(wgs));

    // At entry.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), zurueckGezahlt, platform::ui::vbOK);
    zurueckbuchen(verkauf);
    EXPECT_EQ(dialogs.pending(), 0u);
    kasse->messages.clear();
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."), zurueckGezahlt, platform::ui::vbOK);
    EXPECT_FALSE(kasse->LoadGutschein(code));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Gutschein %1 kann nicht eingelöst werden: ").arg(code)
                                           + zurueckGezahlt + QStringLiteral("; der Beleg kann nur noch storniert werden.")});
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);

    // The cancellation goes through without a second reversal.
    storniert(verkauf);
    EXPECT_EQ(kasse->terminalStornos, 1);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbKartenStorno;")).toInt(), 0);
    EXPECT_EQ(zustand(), QStringLiteral("Soll 0,00 | Hemd 24 | Kamera 5 | WGS%1 gesperrt").arg(wgs));
}

// A promotion article (1,61 gross at 7 %) sold in two sales, one of them returned through
// the goods return with its receipt: the return takes its quantity and revenue off the
// promotion, the return's cancellation puts them back.
TEST_F(StornoKetteTest, PromotionArticleReturnedThenTheReturnCancelled)
{
    const QString Tee = QStringLiteral("4000000000031");
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, Menge, "
                                        "SteuerSatz, VKPreis1, IsLager, IstBestand, IsRabatt) VALUES (?, 'Waren', 'Tee', "
                                        "'Stück', 1, 1, 7, 2, -1, 10, -1);"),
                         {Tee});
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (1, 'Tee', ?, ?);"),
                         {QDate::currentDate().addDays(-1), QDate::currentDate()});
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) VALUES (1, ?, ?);"),
                         {Tee, 1.61 / 1.07});
    frmPreisAktion *aktionen = aktionenFenster();

    enter(Tee);
    const qint32 erster = bar();
    enter(Tee);
    bar();
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QStringLiteral("2"), QStringLiteral("3,00 €")}));

    zurueckbuchen(erster);
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QStringLiteral("1"), QStringLiteral("1,50 €")}));
    EXPECT_EQ(zustand(), QStringLiteral("Soll 1,61 | Hemd 24 | Kamera 5"));

    storniert(rueckgabe);
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QStringLiteral("2"), QStringLiteral("3,00 €")}));
    // With the return cancelled, the first sale can be cancelled too, and leaves the promotion.
    storniert(erster);
    EXPECT_EQ(zaehler(*aktionen), (QStringList{QStringLiteral("1"), QStringLiteral("1,50 €")}));
    EXPECT_EQ(zustand(), QStringLiteral("Soll 1,61 | Hemd 24 | Kamera 5"));
}

// After each posting (sales, a return, a cash deposit) and cancellation, the journal shows the
// rows a fresh reload of the period would show, in the same order, each value alike; the
// postings and cancellations take their receipts in without reading the period again.
// A line's quantity changed every way the register offers: the total keeps the line's
// direction, a return raised or lowered stays a refund, and the posting books what it shows.
TEST_F(StornoKetteTest, AChangedQuantityKeepsTheLineASaleOrARefund)
{
    enum class Weg { Plus, Minus, TasteMehr, TasteWeniger, Dialog };
    struct Fall
    {
        const char *name;
        const char *mal; // typed before the shirt; nullptr: line 1 of a receipt of three, parked and taken up
        Weg weg;
        const char *anzahl;
        double menge;
        const char *brutto;
    };
    const Fall faelle[] = {
        {"a sale raised", "3", Weg::Plus, "1", 4, "47,60"},
        {"a sale lowered", "3", Weg::Minus, "1", 2, "23,80"},
        {"a sale raised by the key", "3", Weg::TasteMehr, "2", 5, "59,50"},
        {"a sale lowered by the key", "3", Weg::TasteWeniger, "1", 2, "23,80"},
        {"a sale in the dialog", "3", Weg::Dialog, "1", 1, "11,90"},
        {"a typed return raised", "-2", Weg::Plus, "1", -1, "-11,90"},
        {"a typed return raised by the key", "-2", Weg::TasteMehr, "1", -1, "-11,90"},
        {"a typed return in the dialog", "-2", Weg::Dialog, "-3", -3, "-35,70"},
        {"a receipt's line returned, parked and raised", nullptr, Weg::Plus, "1", -2, "-23,80"},
        {"a receipt's line returned, parked and raised by the key", nullptr, Weg::TasteMehr, "2", -1, "-11,90"},
    };
    const auto bestand = [this] {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {Hemd}).toDouble();
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.mal) {
            enter(Hemd, QString::fromLatin1(f.mal));
        } else {
            enter(Hemd, QStringLiteral("3"));
            const qint32 verkauf = bar();
            zurueckbuchen(verkauf);
            kasse->cmdParken_Click();
            ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
            kasse->cmdLaden_Click();
        }
        ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 1);
        kasse->RS_Bestellung->MoveFirst();
        const double anzahl = GermanFormat::CDbl(QString::fromLatin1(f.anzahl)).value_or(0);
        switch (f.weg) {
        case Weg::Plus:
        case Weg::Minus:
            enter((f.weg == Weg::Plus ? QStringLiteral("+") : QStringLiteral("-")) + QString::fromLatin1(f.anzahl));
            break;
        case Weg::TasteMehr:
            ASSERT_TRUE(kasse->AddMenge(anzahl));
            break;
        case Weg::TasteWeniger:
            ASSERT_TRUE(kasse->RemoveMenge(anzahl));
            break;
        case Weg::Dialog:
            vyxtest::whenModalOpens([&f](QWidget *dialog) {
                vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevMenge"))->setText(QString::fromLatin1(f.anzahl));
                vyxtest::click(dialog, QStringLiteral("cmdOK"));
            });
            kasse->cmdBestellungEdit_Click();
            break;
        }
        EXPECT_DOUBLE_EQ(value(*gOrderConnection, QStringLiteral("SELECT Menge FROM tbBestellung;")).toDouble(), f.menge);
        const Currency sollVorher = soll();
        const double bestandVorher = bestand();
        const qint32 beleg = bar(f.menge < 0 ? platform::ui::vbNo : 0);
        EXPECT_EQ(GermanFormat::Format(value(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail "
                                                            "WHERE BuchungID=?;"),
                                             {beleg})
                                           .toDouble(),
                                       u"0.00"),
                  QString::fromLatin1(f.brutto));
        EXPECT_EQ(GermanFormat::Format(soll() - sollVorher, u"0.00"), QString::fromLatin1(f.brutto));
        EXPECT_DOUBLE_EQ(bestand(), bestandVorher - f.menge);
    }
}

// A sale parked with a voucher that another sale redeems meanwhile: its cash payment, a
// payout, is refused as "bereits eingelöst" in one message, before the payout's question, the
// tendered dialog, the drawer or the change; the sale without the voucher is paid and opens it.
TEST_F(StornoKetteTest, ARefusedCashPaymentOpensNoDrawerAndShowsNoChange)
{
    for (const bool mitDialog : {false, true}) {
        SCOPED_TRACE(mitDialog);
        gShowTotalDialog = false;
        const qint32 wgs = gutscheinVerkaufen("30");
        bar();
        const QString code = QStringLiteral("WGS%1").arg(wgs);
        enter(Hemd);
        enter(code);
        kasse->cmdParken_Click();
        enter(Hemd, QStringLiteral("3"));
        enter(code);
        bar();
        kasse->cmdLaden_Click();
        ASSERT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 2);

        gShowTotalDialog = mitDialog;
        kasse->calls.clear();
        kasse->customerDisplay.clear();
        const qint32 vorher = neuesteBuchung();
        {
            vyxtest::ScriptedDialogs meldung;
            meldung.expectMessage(QStringLiteral("Kassenmeldung..."),
                                  QStringLiteral("Gutschein %1 ist bereits eingelöst.").arg(code), platform::ui::vbOK);
            kasse->cmdBar_Click();
            EXPECT_EQ(meldung.pending(), 0u);
            EXPECT_EQ(meldung.requests().size(), 1u);
        }
        EXPECT_EQ(neuesteBuchung(), vorher);
        EXPECT_FALSE(kasse->calls.contains(QStringLiteral("OpenKassenLade"))) << kasse->calls.join(u',').toStdString();
        for (const QString &zeile : std::as_const(kasse->customerDisplay)) {
            EXPECT_FALSE(zeile.contains(QStringLiteral("ckgeld")) || zeile.startsWith(QStringLiteral("BAR Zahlung")))
                << zeile.toStdString();
        }

        // Without the voucher the shirt is paid: the drawer opens once, after the posting.
        entfernen(2);
        kasse->calls.clear();
        kasse->customerDisplay.clear();
        if (mitDialog) {
            vyxtest::whenModalOpens([](QWidget *total) {
                vyxtest::control<CaptionEdit>(total, QStringLiteral("sevGegeben"))->setText(QStringLiteral("20"));
                vyxtest::click(total, QStringLiteral("cmdOK"));
                vyxtest::click(total, QStringLiteral("cmdFinish"));
            });
        }
        bar();
        EXPECT_EQ(kasse->calls.count(QStringLiteral("OpenKassenLade")), 1);
        EXPECT_TRUE(kasse->customerDisplay.contains(mitDialog ? QStringLiteral("Gegeben   20,00|Rueckgeld    8,10")
                                                              : QStringLiteral("BAR Zahlung|11,90")))
            << kasse->customerDisplay.join(u',').toStdString();
    }
}

TEST_F(StornoKetteTest, TheJournalTakesInEachBookingAsAReloadWouldShowIt)
{
    for (int i = 0; i < 3; ++i) {
        enter(Hemd);
        bar();
    }
    reload();
    const std::shared_ptr<ado::Recordset> rs = kasse->RS_KasseBuchung;
    QSignalSpy neuGelesen(rs.get(), &ado::Recordset::reset);
    const auto text = [](const ado::Variant &v) { return v.isNull() || v.isEmpty() ? QStringLiteral("<Null>") : v.toString(); };
    const auto wieNeuGeladen = [&](const char *schritt) {
        QStringList spalten;
        for (const ado::Field &field : rs->Fields())
            spalten << field.Name();
        const auto frisch = gConnection->Execute(
            QStringLiteral("SELECT %1 FROM tbBuchung WHERE (BelegTyp='BN' OR BelegTyp='RG') AND AbschlussID=? AND "
                           "Maschine=? ORDER BY BuchungID DESC;")
                .arg(spalten.join(QStringLiteral(", "))),
            {abschlussID(), gSystem->ComputerName()});
        long zeile = 0;
        for (; !frisch->Eof(); frisch->MoveNext(), ++zeile) {
            ASSERT_LT(zeile, rs->RecordCount()) << schritt << ": the journal has fewer rows";
            for (int c = 0; c < spalten.size(); ++c)
                EXPECT_EQ(text(rs->valueAt(zeile, c)), text(frisch->Fields(c).Value()))
                    << schritt << ": row " << zeile << ", " << spalten[c].toStdString();
            EXPECT_EQ(jornal()->CellText(int(zeile) + 1, QStringLiteral("BuchungID")),
                      frisch->Fields(QStringLiteral("BuchungID")).Value().toString())
                << schritt << ": grid row " << zeile + 1;
        }
        EXPECT_EQ(rs->RecordCount(), zeile) << schritt;
        EXPECT_EQ(jornal()->rowCount(), zeile) << schritt;
    };

    enter(Hemd);
    const qint32 verkauf = bar();
    EXPECT_EQ(rs->Fields(QStringLiteral("BuchungID")).Value().toInt(), verkauf) << "the journal stands on the new receipt";
    wieNeuGeladen("sale");
    kameraMit(QStringLiteral("K1"));
    const qint32 kamera = bar();
    wieNeuGeladen("sale with a serial number");
    EXPECT_EQ(neuGelesen.count(), 0) << "the postings read the period again";

    zurueckbuchen(verkauf);
    const int vorRueckgabe = int(neuGelesen.count());
    const qint32 rueckgabe = bar(platform::ui::vbNo);
    wieNeuGeladen("return");
    imJornalStornieren(rueckgabe);
    wieNeuGeladen("the return cancelled");
    imJornalStornieren(verkauf);
    wieNeuGeladen("the sale cancelled");
    imJornalStornieren(kamera);
    wieNeuGeladen("the camera's sale cancelled");
    enter(Hemd);
    bar();
    wieNeuGeladen("a sale after the cancellations");
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("Wechselgeld"));
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("50,00"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->KassenEinlage();
    wieNeuGeladen("a cash deposit");
    EXPECT_EQ(neuGelesen.count(), vorRueckgabe) << "the postings and cancellations read the period again";
    EXPECT_EQ(zustand(), QStringLiteral("Soll 97,60 | Hemd 20 | Kamera 5 | K1 frei"));
}

} // namespace
} // namespace registertest
