/*
 * Posts receipts into a closing period, lets the figures of that period be computed or read back,
 * and checks the record, the printer's closing object and the printed text against worked amounts.
 * FillStruktur_KassenAbschluss comes first and fills the global gKassenAbschluss;
 * FillOposObject_KassenAbschluss turns that record into the object behind
 * printer()->KassenAbschluss(), which PrintKassenAbschluss then prints. The flag of the first call
 * chooses between summing receipts and reading a finished row, the flags of the second choose Z or
 * X and the copy title.
 */
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/KassenAbschlussContent.h"
#include "output/KassenAbschlussFigures.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <Connection.h>
#include <GermanFormat.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>

using namespace outputtest;

namespace {

// The raw value of Currency counts ten-thousandths, so one cent is 100 raw units: cents(1190) is
// raw 119000, or 11,90.
Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

// Receipts are tied to their period through abschlussID, so a test can keep several periods side
// by side.
class KassenAbschlussTest : public OutputTest
{
protected:
    // A receipt of one line; its BuchungID.
    qint64 receipt(qint32 period, const char *zahlArt, qint64 bruttoCents, double satz = 19, const char *typ = "BN",
                   bool storniert = false)
    {
        // The single line has quantity 1 and a gross price in cents, so the line total is also the
        // receipt total.
        Beleg b;
        b.abschlussID = period;
        b.zahlArt = QString::fromLatin1(zahlArt);
        b.belegTyp = QString::fromLatin1(typ);
        b.storniert = storniert;
        b.lines = {makeLine(QStringLiteral("1"), QStringLiteral("Ware"), 1, QStringLiteral("Stück"), satz, bruttoCents)};
        return post(b);
    }

    // Sales at 19 % and 7 %, each paid in cash and by card.
    void salesOfBothKindsAndRates(qint32 period)
    {
        // The net amounts come out whole: 11,90 and 10,70 are 10,00 net, 23,80 and 21,40 are 20,00
        // net. The cash part adds up to 22,60, which the print test at the end relies on.
        receipt(period, "BAR", 1190, 19);
        receipt(period, "BAR", 1070, 7);
        receipt(period, "KARTE", 2380, 19);
        receipt(period, "KARTE", 2140, 7);
    }
};

} // namespace

TEST_F(KassenAbschlussTest, AnOpenPeriodIsWorkedOutFromItsReceipts)
{
    const qint32 period = openPeriod(cents(10000));
    // Open at the same time as the first period. Its cash sale of 999,00 would turn the expected
    // 260,00 into 1.259,00 if the sums ignored the period.
    const qint32 other = openPeriod(cents(0));
    receipt(period, "BAR", 15000);
    receipt(period, "BAR", 10000, 7);
    receipt(period, "EINLAGE", 5000, 0);
    receipt(period, "ENTNAHME", 5000, 0);
    receipt(period, "ENTNAHME", 3000, 0); // a withdrawal to the bank is a withdrawal too
    receipt(period, "ENTNAHME", 9900, 0, "BN", true); // cancelled: not withdrawn
    receipt(period, "BAR", 4000, 19, "BN", true);      // cancelled: no sale
    receipt(period, "KARTE", 2000, 19, "RG");          // an invoice paid by card
    receipt(period, "UEBERWEISUNG", 7000, 19, "RG");   // paid otherwise: nowhere
    receipt(other, "BAR", 99900);                      // another period
    // A receipt with a subtotal line: counted once, the subtotal adds nothing.
    Beleg zws;
    // No payment kind is set, so the default of Beleg applies, and the receipt is the third of the
    // three cash receipts expected below: 150,00 + 100,00 + 10,00 = 260,00.
    zws.abschlussID = period;
    zws.lines = {makeLine(QStringLiteral("1"), QStringLiteral("Ware"), 1, QStringLiteral("Stück"), 19, 1000),
                 makeLine(QStringLiteral("ZWS"), QStringLiteral("Zwischensumme"), 1, QString(), 19, 1000)};
    post(zws);

    // Stale values on purpose: the fill has to clear bOK and IstBestand but keep bAbschluss, which
    // it does not own.
    gKassenAbschluss.bOK = true;
    gKassenAbschluss.IstBestand = cents(1);
    gKassenAbschluss.bAbschluss = true;
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(FillStruktur_KassenAbschluss(period, false));
    // A reference, so k shows whatever the latest fill left in the global record.
    const KassenAbschlussRecord &k = gKassenAbschluss;
    EXPECT_FALSE(k.bOK);
    EXPECT_TRUE(k.bAbschluss) << "the kind of closing is the register's";
    EXPECT_EQ(k.IstBestand, Currency());
    EXPECT_EQ(k.Maschine, QStringLiteral("KASSE1"));
    EXPECT_EQ(k.StartDatum, QDate(2007, 1, 10));
    EXPECT_EQ(k.StartZeit, QTime(21, 36));
    EXPECT_EQ(k.EndDatum, today);
    EXPECT_EQ(k.PersonalName, QStringLiteral("kasse7")) << "the user signed in now";
    EXPECT_EQ(k.PersonalNr, 7);
    EXPECT_EQ(k.BARAnzahl, 3);
    EXPECT_EQ(k.BARBrutto, cents(26000));
    // Net amounts at two rates: 150,00 / 1,19 = 126,05, 100,00 / 1,07 = 93,46 and 10,00 / 1,19 =
    // 8,40.
    EXPECT_EQ(k.BARNetto, cents(12605 + 9346 + 840));
    EXPECT_EQ(k.KarteAnzahl, 1);
    EXPECT_EQ(k.KarteBrutto, cents(2000));
    EXPECT_EQ(k.EinlagenAnzahl, 1);
    EXPECT_EQ(k.Einlagen, cents(5000));
    EXPECT_EQ(k.EntnahmenAnzahl, 2);
    EXPECT_EQ(k.Entnahmen, cents(8000));
    EXPECT_EQ(k.StornosAnzahl, 2);
    // The cancelled withdrawal of 99,00 and the cancelled sale of 40,00 together. Cancelled
    // receipts are collected here whatever their payment kind, and are missing from Entnahmen and
    // BARBrutto in return.
    EXPECT_EQ(k.Stornos, cents(13900));
    EXPECT_EQ(k.KundenAnzahl, 4);
    EXPECT_EQ(k.Kunden, cents(7250)) << "290,00 over four customers";
    // 100,00 float + 260,00 cash + 50,00 deposits - 80,00 withdrawals.
    EXPECT_EQ(k.SollBestand, cents(33000));
}

TEST_F(KassenAbschlussTest, WorkedExamplesOfTheFigures)
{
    // The expected cash of the Part's example: 100 + 250 + 50 - 80.
    const qint32 p1 = openPeriod(cents(10000));
    receipt(p1, "BAR", 25000);
    receipt(p1, "EINLAGE", 5000, 0);
    receipt(p1, "ENTNAHME", 8000, 0);
    ASSERT_TRUE(FillStruktur_KassenAbschluss(p1, false));
    EXPECT_EQ(gKassenAbschluss.SollBestand, cents(32000));

    struct Case
    {
        std::vector<qint64> receipts;
        qint64 kunden;
    };
    // The second receipt of each case is paid by card, so the average has to span both payment
    // kinds. 100,00 over three customers is 33,33 and 200,00 over three is 66,67.
    for (const Case &c : {Case{{1000, 2000, 7000}, 3333}, Case{{10000, 5000, 5000}, 6667}}) {
        const qint32 p = openPeriod(Currency());
        for (std::size_t i = 0; i < c.receipts.size(); ++i)
            receipt(p, i % 2 ? "KARTE" : "BAR", c.receipts[i]);
        ASSERT_TRUE(FillStruktur_KassenAbschluss(p, false));
        EXPECT_EQ(gKassenAbschluss.KundenAnzahl, 3);
        EXPECT_EQ(gKassenAbschluss.Kunden, cents(c.kunden));
    }

    // Sums of 0,125 and -0,125: halves away from zero, as the lines round.
    const qint32 p2 = openPeriod(Currency());
    const qint64 bar = receipt(p2, "BAR", 0, 0);
    const qint64 karte = receipt(p2, "KARTE", 0, 0);
    // receipt() takes whole cents, so half a cent can only be had by overwriting the line. 0.125
    // is exact in binary and therefore a true tie: rounding halves to even would give 12 cents
    // instead of 13.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET GesamtPreisBrutto=? WHERE BuchungID=?;"), {0.125, bar});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET GesamtPreisBrutto=? WHERE BuchungID=?;"), {-0.125, karte});
    ASSERT_TRUE(FillStruktur_KassenAbschluss(p2, false));
    EXPECT_EQ(gKassenAbschluss.BARBrutto, cents(13));
    EXPECT_EQ(gKassenAbschluss.KarteBrutto, cents(-13));

    // An empty period: nothing but the float.
    const qint32 empty = openPeriod(cents(5000));
    ASSERT_TRUE(FillStruktur_KassenAbschluss(empty, false));
    // Without customers there is nothing to divide by, and the average has to come out as 0.
    EXPECT_EQ(gKassenAbschluss.Kunden, Currency());
    EXPECT_EQ(gKassenAbschluss.SollBestand, cents(5000));

    // No such period: false, the record reset.
    EXPECT_FALSE(FillStruktur_KassenAbschluss(9999, false));
    // The fill before this one left 50,00 in SollBestand, so a record that was not reset would
    // show here.
    EXPECT_TRUE(gKassenAbschluss.Maschine.isEmpty());
    EXPECT_EQ(gKassenAbschluss.SollBestand, Currency());
}

TEST_F(KassenAbschlussTest, AFinishedClosingIsReproducedFromItsRowAlone)
{
    const qint32 period = openPeriod(cents(10000));
    const qint64 later = receipt(period, "BAR", 25000);
    // The row is written as a closing would leave it: 250,00 cash is 210,08 net at 19 %, 100,00
    // float + 250,00 = 350,00 expected, and the counted cash lies 1,50 below.
    gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET IsAbschluss=-1, EndDatum=?, EndZeit=?, "
                                        "BARAnzahl=1, BARBrutto=250, BARNetto=210.08, KarteAnzahl=0, KarteBrutto=0, "
                                        "KarteNetto=0, EntnahmenAnzahl=0, Entnahmen=0, EinlagenAnzahl=0, Einlagen=0, "
                                        "StornosAnzahl=0, Stornos=0, KundenAnzahl=1, Kunden=250, SollBestand=350, "
                                        "IstBestand=348.5, KassenOeffnungen=4 WHERE AbschlussID=?;"),
                         {QDate(2007, 1, 10), QTime(22, 0), period});
    // Cancelled after the Z closing: the copy's figures stay those of the closing.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {later});
    ASSERT_TRUE(FillStruktur_KassenAbschluss(period, true));
    const KassenAbschlussRecord &k = gKassenAbschluss;
    EXPECT_EQ(k.PersonalName, QStringLiteral("frueh")) << "the row's staff for a finished closing";
    EXPECT_EQ(k.BARBrutto, cents(25000));
    // Summing the receipts again would give 1 here and no cash sales, because the only sale is
    // cancelled by now.
    EXPECT_EQ(k.StornosAnzahl, 0);
    EXPECT_EQ(k.IstBestand, cents(34850));
    EXPECT_EQ(k.EndZeit, QTime(22, 0));
    EXPECT_EQ(k.KassenOeffnungen, 4);

    ASSERT_TRUE(FillOposObject_KassenAbschluss(true, true));
    const auto a = printer()->KassenAbschluss();
    EXPECT_EQ(a->Title(), QStringLiteral("Z-BON - Kopie"));
    EXPECT_EQ(a->AbschlussNr(), QString::number(period));
    EXPECT_EQ(a->StartDatum(), QStringLiteral("10.01.2007 - 21:36:00"));
    EXPECT_EQ(a->EndDatum(), QStringLiteral("10.01.2007 - 22:00:00"));
    // 348,50 counted less 350,00 expected; a shortage is negative.
    EXPECT_EQ(a->Differenz(), cents(-150));
    EXPECT_EQ(a->SteuerSatzCount(), 0) << "the VAT groups are worked out from today's receipts";
}

TEST_F(KassenAbschlussTest, TheClosingContentGroupsVatByPaymentKindAndRate)
{
    const qint32 period = openPeriod(cents(10000));
    salesOfBothKindsAndRates(period);
    receipt(period, "BAR", 500, 0);
    receipt(period, "KARTE", 999, 19, "BN", true); // cancelled
    receipt(period, "BAR", 1070, 7, "RG");         // an invoice paid in cash adds to the cash groups
    ASSERT_TRUE(FillStruktur_KassenAbschluss(period, false));
    ASSERT_TRUE(FillOposObject_KassenAbschluss(false, false));
    const auto a = printer()->KassenAbschluss();
    EXPECT_EQ(a->Title(), QStringLiteral("X-BON"));
    EXPECT_EQ(a->IstBestand(), Currency());
    // The fill leaves IstBestand at 0, so the difference is the whole expected cash with its sign
    // turned.
    EXPECT_EQ(a->Differenz(), -gKassenAbschluss.SollBestand);
    EXPECT_EQ(a->PersonalName(), QStringLiteral("kasse7"));
    QStringList groups;
    for (qint32 i = 1; i <= a->SteuerSatzCount(); ++i)
        groups << a->SteuerSatzItem(i)->SteuerText();
    // This is the descending order of the texts, not of the rates: "7" sorts above "1" and "1"
    // above "0", so 7% stands before 19%. The item numbers used below depend on it.
    EXPECT_EQ(groups, (QStringList{"KARTE 7%", "KARTE 19%", "BAR 7%", "BAR 19%", "BAR 0%"}));
    // Items count from 1. The sale and the invoice of 10,70 each make 21,40 gross, 20,00 net and
    // 1,40 tax.
    const auto bar7 = a->SteuerSatzItem(3);
    EXPECT_EQ(bar7->Key(), QStringLiteral("BAR 7%"));
    EXPECT_EQ(bar7->GesamtBrutto(), cents(2140));
    EXPECT_EQ(bar7->GesamtNetto(), cents(2000));
    EXPECT_EQ(bar7->GesamtSteuer(), cents(140));
    EXPECT_EQ(bar7->SteuerSatz(), Currency()) << "left at 0";
    EXPECT_EQ(a->SteuerSatzItem(5)->GesamtSteuer(), Currency());

    ASSERT_TRUE(FillOposObject_KassenAbschluss(true, false));
    EXPECT_EQ(printer()->KassenAbschluss()->Title(), QStringLiteral("Z-BON"));
}

TEST_F(KassenAbschlussTest, XAndZClosingsPrintTheirLinesAndGroups)
{
    const qint32 period = openPeriod(cents(10000));
    salesOfBothKindsAndRates(period);
    for (const bool z : {false, true}) {
        SCOPED_TRACE(z ? "Z" : "X");
        ASSERT_TRUE(FillStruktur_KassenAbschluss(period, false));
        // Has to come after the fill, which resets IstBestand, and before the object is built from
        // the record. 120,00 counted against 122,60 expected gives the -2,60 checked below.
        gKassenAbschluss.IstBestand = cents(12000);
        ASSERT_TRUE(FillOposObject_KassenAbschluss(z, false));
        ASSERT_TRUE(printer()->PrintKassenAbschluss());
        const QString text = lastPrintText();
        EXPECT_TRUE(text.contains(z ? QStringLiteral("Z-BON") : QStringLiteral("X-BON")));
        // Each search starts at the previous hit, which makes this a check of the order as well as
        // of the labels. A missing label leaves the position alone, so the later ones are still
        // looked for. The search is case-sensitive, so "Bar" cannot match "BAR 7%".
        qsizetype at = 0;
        for (const char *label : {"Stornos", "Karte", "Bar", "Einlagen", "Entnahmen", "Soll-Bestand", "Ist-Bestand",
                                  "Wechselgeld", "Differenz", "Kassenöffnungen", "Kunden", "KARTE 7%", "KARTE 19%",
                                  "BAR 7%", "BAR 19%", "Unterschrift"}) {
            const qsizetype found = text.indexOf(QString::fromUtf8(label), at);
            EXPECT_GE(found, 0) << label << " in its place";
            if (found >= 0)
                at = found;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("122,60"))) << "expected cash 100 + 22,60";
        EXPECT_TRUE(text.contains(QStringLiteral("-2,60"))) << "the difference";
    }
}
