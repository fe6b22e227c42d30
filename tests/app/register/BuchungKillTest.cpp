// The register's bookings killed in a second station after each of their statements: a sale
// with a line of every kind paid in cash, the cancellation of that receipt, an invoice paid in
// cash, a sold voucher from the dialog's save through its sale; and a sale of 20 lines killed at
// random moments. Opened again as the program opens it, the company shows the booking untouched
// or done once, and its databases are sound.
#include "KillFixture.h"

#include "ModalDriver.h"
#include "StationProcess.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "output/Kassiervorgang.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Currency.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

namespace {

using platform::ui::CaptionEdit;
using registertest::ArtikelDaten;
using registertest::KasseDouble;
using registertest::RunKilledCommand;
using vyxtest::whenModalsOpen;

void typeAndConfirm(QWidget *dialog, const char *field, const QString &text)
{
    vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(field))->setText(text);
    vyxtest::click(dialog, QStringLiteral("cmdOK"));
}

// The receipt the journal shows cancelled, with a reason.
void stornieren(KasseDouble &kasse)
{
    vyxtest::whenModalOpens([](QWidget *dialog) { typeAndConfirm(dialog, "sevStornoText", QStringLiteral("Test")); });
    kasse.cmdJornalStorno_Click();
}

// Invoice 10 paid in cash.
void rechnungBar(KasseDouble &kasse)
{
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    whenModalsOpen({[](QWidget *dialog) { typeAndConfirm(dialog, "sevEingabe", QStringLiteral("10")); },
                    [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdBar")); }});
    kasse.RechnungToKasse();
}

// A sales voucher of 25,00 saved from its dialog onto the sale.
void gutscheinVerkaufen(KasseDouble &kasse)
{
    vyxtest::whenModalOpens([](QWidget *dialog) { typeAndConfirm(dialog, "sevBetrag", QStringLiteral("25")); });
    kasse.AddGutschein(false, Currency(), false, true, false);
}

const bool modesAdded =
    firmatest::AddStationMode(QStringLiteral("kill-sale"), [](int k) { RunKilledCommand(k, registertest::BarZahlen); })
    && firmatest::AddStationMode(QStringLiteral("kill-storno"), [](int k) { RunKilledCommand(k, stornieren); })
    && firmatest::AddStationMode(QStringLiteral("kill-rechnung"), [](int k) { RunKilledCommand(k, rechnungBar); })
    && firmatest::AddStationMode(QStringLiteral("kill-gutschein-save"), [](int k) { RunKilledCommand(k, gutscheinVerkaufen); })
    && firmatest::AddStationMode(QStringLiteral("kill-gutschein"), [](int k) {
           RunKilledCommand(k, [](KasseDouble &kasse) {
               gutscheinVerkaufen(kasse);
               registertest::BarZahlen(kasse);
           });
       });

// One line of tbBestellung as the sale entry writes it.
struct Zeile
{
    QString ean;
    double menge = 1;
    double brutto = 0; // line total gross
    double steuer = 19;
    bool lager = false;
    QString sn = {};
    qint32 aktion = 0;
};

class BuchungKillTest : public registertest::KillTest
{
protected:
    void SetUp() override
    {
        KillTest::SetUp();
        ASSERT_TRUE(modesAdded);
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1;"));
        gFirmenDaten->Requery();
    }

    static void zeile(const Zeile &z)
    {
        const double netto = std::round(z.brutto / (1 + z.steuer / 100) * 100) / 100;
        gOrderConnection->Execute(
            QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, SerienNummer, BasisMenge, Menge, Einheit, "
                           "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, "
                           "IsPreisAktion, AktionID, KundenNr) VALUES (?, 'Zeile', ?, 1, ?, 'Stück', ?, ?, ?, ?, ?, ?, ?, ?, 0);"),
            {z.ean, z.sn, z.menge, z.steuer, netto, z.brutto, netto, z.brutto,
             z.lager ? -1 : 0, z.aktion != 0 ? -1 : 0, z.aktion});
    }
    static void gutschein(qint32 id, bool gesperrt)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Bezeichnung, Betrag, IsGesperrt) "
                                            "VALUES (?, 'Gutschein', 20, ?);"),
                             {id, gesperrt ? -1 : 0});
    }
    static void lagerArtikel(const QString &ean, double veMenge = 1)
    {
        ArtikelDaten a;
        a.ean = ean;
        a.lager = true;
        a.veMenge = veMenge;
        a.istBestand = 50;
        artikel(a);
    }
    static void serienNummer(const QString &ean, const QString &sn, bool verkauft)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, VKDatum, BelegTyp, BelegNr) "
                                            "VALUES (?, ?, ?, ?, ?);"),
                             {ean, sn, verkauft ? ado::Variant(QDate(2026, 1, 2)) : ado::Variant::null(),
                              verkauft ? QStringLiteral("BN") : QString(), verkauft ? 3 : 0});
    }
    qint32 aktion(const QString &ean)
    {
        const qint32 detail = preisAktion(ean, 1);
        return value(QStringLiteral("SELECT AktionID FROM tbPreisAktionDetail WHERE ID=?;"), {detail}).toInt();
    }

    // A sale with a line of every kind: packing unit, return with its serial number, quantity
    // 0, subtotal, sold and redeemed voucher, serial number found and not found, promotion.
    void jedeArt()
    {
        lagerArtikel(QStringLiteral("4001"), 6);
        lagerArtikel(QStringLiteral("4002"));
        lagerArtikel(QStringLiteral("4003"));
        ArtikelDaten sn;
        sn.ean = QStringLiteral("4004");
        artikel(sn);
        serienNummer(QStringLiteral("4002"), QStringLiteral("SN2"), true);
        serienNummer(QStringLiteral("4004"), QStringLiteral("SN4"), false);
        const qint32 a = aktion("4005");
        gutschein(5, true);  // sold with this sale, stored blocked
        gutschein(7, false); // redeemed in this sale
        zeile({"4001", 12, 11.90, 19, true});
        zeile({"4002", -1, -9.99, 19, true, "SN2"});
        zeile({"4003", 0, 0, 19, true});
        zeile({"ZWS", 1, 1.90});
        zeile({"WGS5", 1, 20.00, 0});
        zeile({"WGS7", 1, -10.00, 0});
        zeile({"4004", 1, 0.03, 20, false, "SN4"});
        zeile({"4004", 1, 1.07, 7, false, "NOPE"});
        zeile({"4005", 2, 2.38, 19, false, "", a});
    }

    // 20 lines: 14 stock articles (2 with serial numbers), 2 promotions, a subtotal, a return,
    // a sold and a redeemed voucher.
    void zwanzigZeilen()
    {
        for (int i = 0; i < 14; ++i) {
            const QString ean = QString::number(5000 + i);
            lagerArtikel(ean);
            if (i < 2) {
                serienNummer(ean, QStringLiteral("S") + ean, false);
                zeile({ean, 1, 2.50, 19, true, QStringLiteral("S") + ean});
            } else {
                zeile({ean, double(i % 3 + 1), 1.19 * (i % 3 + 1), i % 2 ? 7.0 : 19.0, true});
            }
        }
        zeile({"4101", 1, 1.00, 19, false, "", aktion("4101")});
        zeile({"4102", 3, 3.00, 7, false, "", aktion("4102")});
        zeile({"ZWS", 1, 30.00});
        lagerArtikel(QStringLiteral("4002"));
        zeile({"4002", -1, -4.99, 19, true});
        gutschein(5, true);
        gutschein(7, false);
        zeile({"WGS5", 1, 20.00, 0});
        zeile({"WGS7", 1, -10.00, 0});
    }
    // A receipt of the sale of every kind posted and its sale gone, as after a payment.
    void jedeArtGebucht()
    {
        jedeArt();
        kasse->LoadBestellungen();
        const Currency brutto = Currency::fromDouble(15.39, RoundingMode::HalfAwayFromZero);
        ASSERT_NE(kasse->AddBuchung(QStringLiteral("bar"), QString(), QString(), brutto, brutto, Currency()), 0);
        Kassiervorgang::Finish();
    }

    qint64 anzahl(ado::Connection &c, const char *table)
    {
        return value(c, QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table))).toLongLong();
    }
    ado::Variant feld(const char *sql, const ado::ParameterList &params = {})
    {
        return value(QString::fromLatin1(sql), params);
    }
};

TEST_F(BuchungKillTest, ASaleOfEveryLineKindKilledAfterEachStatement)
{
    jedeArt();
    keepPrepared();
    const int statements = killAfterEveryStatement(QStringLiteral("kill-sale"), [this](const QStringList &) {
        // Done once: the receipt with the old counter's number, the counter one higher, every
        // side effect, the sale gone.
        EXPECT_EQ(anzahl(*gConnection, "tbBuchung"), 1);
        EXPECT_EQ(feld("SELECT BelegNr FROM tbBuchung;").toInt(), 1);
        EXPECT_EQ(feld("SELECT NK_BN FROM tbFirmenDaten;").toInt(), 2);
        EXPECT_EQ(anzahl(*gConnection, "tbBuchungDetail"), 9);
        EXPECT_EQ(anzahl(*gOrderConnection, "tbBestellung"), 0);
        EXPECT_DOUBLE_EQ(feld("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';").toDouble(), 48);
        EXPECT_DOUBLE_EQ(feld("SELECT IstBestand FROM tbArtikel WHERE EAN='4002';").toDouble(), 51);
        EXPECT_FALSE(feld("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=5;").toBool());
        EXPECT_TRUE(feld("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=7;").toBool());
        EXPECT_EQ(feld("SELECT BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN='SN4';").toInt(), 1);
        EXPECT_EQ(feld("SELECT BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN='SN2';").toInt(), 0);
    });
    std::cout << "sale of every kind: " << statements << " statements\n";
}

TEST_F(BuchungKillTest, ACancellationKilledAfterEachStatement)
{
    jedeArtGebucht();
    keepPrepared();
    const int statements = killAfterEveryStatement(QStringLiteral("kill-storno"), [this](const QStringList &) {
        EXPECT_TRUE(feld("SELECT IsStorniert FROM tbBuchung WHERE BelegNr=1;").toBool());
        EXPECT_DOUBLE_EQ(feld("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';").toDouble(), 50);
        EXPECT_DOUBLE_EQ(feld("SELECT IstBestand FROM tbArtikel WHERE EAN='4002';").toDouble(), 50);
        EXPECT_TRUE(feld("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=5;").toBool());
    });
    std::cout << "cancellation: " << statements << " statements\n";
}

TEST_F(BuchungKillTest, AnInvoicePaidInCashKilledAfterEachStatement)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Name, Brutto, IsGedruckt, IsVerbucht, "
                                        "IsStorniert, AbschlussID, Maschine) VALUES (10, 'RG', 'Meier', 119.995, -1, 0, 0, "
                                        "0, 'BUERO');"));
    keepPrepared();
    const int statements = killAfterEveryStatement(QStringLiteral("kill-rechnung"), [this](const QStringList &) {
        EXPECT_TRUE(feld("SELECT IsVerbucht FROM tbBuchung WHERE BelegNr=10;").toBool());
        EXPECT_FALSE(feld("SELECT ZahlungEingang FROM tbBuchung WHERE BelegNr=10;").isNull());
    });
    std::cout << "invoice payment: " << statements << " statements\n";
}

TEST_F(BuchungKillTest, ASoldVoucherFromItsSaveThroughItsSaleKilledAfterEachStatement)
{
    keepPrepared();
    // Saved and on the sale, not yet paid: the voucher blocked.
    runStation(QStringLiteral("kill-gutschein-save"), 0);
    const QStringList imVerkauf = zustand();
    EXPECT_TRUE(feld("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=1;").toBool());
    EXPECT_EQ(anzahl(*gOrderConnection, "tbBestellung"), 1);
    closeCompany();
    // Saved, its line not yet on the sale.
    QStringList gespeichert;
    for (const QString &line : imVerkauf) {
        if (!line.startsWith(QStringLiteral("Verkauf|")))
            gespeichert << line;
    }
    const int statements = killAfterEveryStatement(
        QStringLiteral("kill-gutschein"),
        [this](const QStringList &) {
            EXPECT_FALSE(feld("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=1;").toBool());
            EXPECT_EQ(feld("SELECT EAN FROM tbBuchungDetail;").toString(), QStringLiteral("WGS1"));
            EXPECT_EQ(anzahl(*gOrderConnection, "tbBestellung"), 0);
        },
        {gespeichert, imVerkauf});
    std::cout << "voucher sold: " << statements << " statements\n";
}

// 100 kills at random moments, in two halves that can run side by side.
TEST_F(BuchungKillTest, ATwentyLineSaleKilledAtRandomMomentsFirstHalf)
{
    zwanzigZeilen();
    keepPrepared();
    killAtRandomMoments(QStringLiteral("kill-sale"), 50);
}

TEST_F(BuchungKillTest, ATwentyLineSaleKilledAtRandomMomentsSecondHalf)
{
    zwanzigZeilen();
    keepPrepared();
    killAtRandomMoments(QStringLiteral("kill-sale"), 50);
}

} // namespace
