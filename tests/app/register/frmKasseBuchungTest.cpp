// The posting of a sale on a company made from the templates: every kind of line and its side
// effects, the totals of the VAT split, a failing booking leaving nothing behind, the marker in
// Order.mdb and its settling, and the sale total.
#include "SaleFixture.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "output/Kassiervorgang.h"
#include "register/KartenRueckzahlung.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;
using namespace mdlDezuzorurodu50;

// One line of tbBestellung as the sale entry writes it.
struct Zeile
{
    // The tests fill this struct by position, as in {"4001", 12, 11.90, 19, true}, so the order of
    // the fields is part of its use; a new field belongs at the end with a default.
    const char *ean;
    double menge = 1;
    double brutto = 0; // line total gross
    double steuer = 19;
    bool lager = false;
    const char *sn = "";
    // Any value but 0 also sets IsPreisAktion in the row; 0 means no promotion.
    qint32 aktion = 0;
};

// Takes the place of the signature step. The text it returns decides the booking: an empty answer
// lets it through, any other text is shown as a message and makes the booking fail.
class SignaturDouble final : public BuchungSignatur
{
public:
    QString antwort;
    // The BuchungID of each call, so a test can prove that the booking got as far as the signature
    // and asked for it once.
    QList<qint32> calls;
    QString CreateBelegFromBuchung(qint32 BuchungID, bool, const QString &, const QString &) override
    {
        calls << BuchungID;
        return antwort;
    }
};

// Sets up the state the posting tests share: sale lines go straight into Order.mdb, buchen() posts
// them through the form, and the readers below look at the tables themselves rather than at what
// the form holds.
class BuchungTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gUseGutscheinServer = false;
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=0;"));
        // The UPDATE goes past the open recordset, so gFirmenDaten has to be read again before it
        // shows the new switch.
        gFirmenDaten->Requery();
    }
    void TearDown() override
    {
        // The signature object is set globally; without this reset a double installed by one test
        // would still answer in the next.
        SetBuchungSignatur(nullptr);
        SaleTest::TearDown();
    }

    // Writes the row past the form, so the form knows nothing of it until it loads the lines
    // again. Unit price and line total get the same amounts whatever the quantity, and BasisMenge
    // is 1 in each row.
    static void zeile(const Zeile &z)
    {
        // Net from gross, rounded to whole cents: 11.90 at 19 % gives 11.90 / 1.19 = 10.00.
        // std::round takes halves away from zero, so returns round like sales with the sign
        // turned.
        const double netto = std::round(z.brutto / (1 + z.steuer / 100) * 100) / 100;
        gOrderConnection->Execute(
            QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, SerienNummer, BasisMenge, Menge, Einheit, "
                           "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, "
                           "IsPreisAktion, AktionID, KundenNr) VALUES (?, 'Zeile', ?, 1, ?, 'Stück', ?, ?, ?, ?, ?, ?, ?, ?, 0);"),
            {QString::fromLatin1(z.ean), QString::fromLatin1(z.sn), z.menge, z.steuer, netto, z.brutto, netto, z.brutto,
             z.lager ? -1 : 0, z.aktion != 0 ? -1 : 0, z.aktion});
    }
    // A table name cannot be bound as a parameter, so it is joined into the text; the callers pass
    // fixed names.
    static qint64 anzahl(ado::Connection &c, const QString &table)
    {
        return value(c, QStringLiteral("SELECT COUNT(*) FROM ") + table + QLatin1Char(';')).toLongLong();
    }
    // The number the next receipt will take: a booking uses this value as its BelegNr and leaves
    // it one higher. It is read by SQL, so it shows the database even where gFirmenDaten is out of
    // date.
    static qint32 nkBN() { return value(*gConnection, QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;")).toInt(); }
    // The stock is counted in packing units, not in pieces.
    static double bestand(const char *ean)
    {
        return value(*gConnection, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {QString::fromLatin1(ean)})
            .toDouble();
    }
    // Each voucher is worth 20 and gets a fixed number, because the sale lines name it in their
    // code: WGS5 is voucher 5.
    static void gutschein(qint32 id, bool gesperrt)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Bezeichnung, Betrag, IsGesperrt) "
                                            "VALUES (?, 'Gutschein', 20, ?);"),
                             {id, gesperrt ? -1 : 0});
    }
    static bool gesperrt(qint32 id)
    {
        return value(*gConnection, QStringLiteral("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=?;"), {id}).toBool();
    }
    static Currency eur(double v) { return Currency::fromDouble(v, RoundingMode::HalfAwayFromZero); }

    // Loads the lines first, since zeile() wrote them behind the form's back, then posts them as a
    // cash payment. Returns the BuchungID, or 0 when the booking failed. It does not empty the
    // sale: lines and marker stay until Kassiervorgang::Finish() or a settling removes them.
    qint32 buchen(double brutto = 0)
    {
        kasse->LoadBestellungen();
        return kasse->AddBuchung(QStringLiteral("bar"), QString(), QString(), eur(brutto), eur(brutto), Currency());
    }

    // The articles and side rows of the sale of every line kind.
    void jedeArt()
    {
        // The later articles are copies of this one, so they too start with a stock of 12 unless
        // changed; only 4001 keeps the packing unit of 6.
        ArtikelDaten ve;
        ve.ean = QStringLiteral("4001");
        ve.lager = true;
        ve.veMenge = 6;
        ve.istBestand = 12;
        artikel(ve);
        ArtikelDaten rueck = ve;
        rueck.ean = QStringLiteral("4002");
        rueck.veMenge = 1;
        artikel(rueck);
        ArtikelDaten null = rueck;
        null.ean = QStringLiteral("4003");
        artikel(null);
        ArtikelDaten sn = rueck;
        sn.ean = QStringLiteral("4004");
        // An article without stock keeping can still have serial numbers; the two 4004 lines below
        // rely on that.
        sn.lager = false;
        artikel(sn);
        // The third character picks the article: SN2 goes to 4002, SN4 to 4004. Both start out as
        // sold with receipt 3.
        for (const char *s : {"SN2", "SN4"})
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, VKDatum, BelegTyp, "
                                                "BelegNr) VALUES (?, ?, ?, 'BN', 3);"),
                                 {QString::fromLatin1(s[2] == '2' ? "4002" : "4004"), QString::fromLatin1(s),
                                  QDate(2026, 1, 2)});
        // SN4 is about to be sold, so it is put back to unsold; SN2 stays sold, as its line is a
        // return.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp='', BelegNr=0 "
                                            "WHERE ArtikelSN='SN4';"));
        const qint32 detail = preisAktion(QStringLiteral("4005"), 1);
        // preisAktion() gives the ID of the detail row, but a sale line carries the AktionID, so
        // that is looked up and kept for promotionMenge() as well.
        aktion = value(*gConnection, QStringLiteral("SELECT AktionID FROM tbPreisAktionDetail WHERE ID=?;"), {detail}).toInt();
        gutschein(5, true);  // sold with this sale, stored blocked
        gutschein(7, false); // redeemed in this sale

        zeile({"4001", 12, 11.90, 19, true});           // packing unit of 6: two units out
        zeile({"4002", -1, -9.99, 19, true, "SN2"});     // return: in, serial number freed
        zeile({"4003", 0, 0, 19, true});                 // quantity 0: no movement
        zeile({"ZWS", 1, 1.90});                         // subtotal: not summed
        zeile({"WGS5", 1, 20.00, 0});                    // sold voucher
        zeile({"wgs007", 1, -10.00, 0});                 // redeemed voucher, typed with zeros
        zeile({"4004", 1, 0.03, 20, false, "SN4"});      // serial number found
        zeile({"4004", 1, 1.07, 7, false, "NOPE"});      // serial number not found
        zeile({"4005", 2, 2.38, 19, false, "", aktion}); // promotion
    }
    // An empty text means the quantity is still NULL, which sets a promotion never counted apart
    // from one counted as 0, which would give "0".
    QString promotionMenge() const
    {
        const ado::Variant v = value(*gConnection, QStringLiteral("SELECT Menge FROM tbPreisAktionDetail WHERE AktionID=?;"), {aktion});
        return v.isNull() ? QString() : QString::number(v.toDouble());
    }
    qint32 aktion = 0;
};

TEST_F(BuchungTest, EveryLineKindIsPostedWithItsSideEffects)
{
    jedeArt();
    const qint32 nummer = nkBN();
    // 99 is on purpose not the sum of the lines: the receipt must show 15.39 as Brutto, taken from
    // the lines, and 99 only as Gegeben.
    const qint32 id = buchen(99);
    ASSERT_NE(id, 0);

    EXPECT_EQ(nkBN(), nummer + 1);
    const auto head = gConnection->Execute(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), {id});
    ASSERT_FALSE(head->Eof());
    const auto h = [&](const char *c) { return head->Fields(QString::fromLatin1(c)).Value(); };
    EXPECT_EQ(h("BelegNr").toInt(), nummer);
    EXPECT_EQ(h("BelegTyp").toString(), QStringLiteral("BN"));
    EXPECT_EQ(h("ZahlArt").toString(), QStringLiteral("BAR"));
    EXPECT_EQ(h("Name").toString(), QStringLiteral("Standardkunde"));
    EXPECT_EQ(h("Maschine").toString(), station());
    EXPECT_EQ(h("TSE_Signatur").toString(), QStringLiteral("-"));
    // Gross of the lines without the subtotal: 11,90 − 9,99 + 0 + 20 − 10 + 0,03 + 1,07 + 2,38.
    EXPECT_EQ(h("Brutto").toCurrency(), eur(15.39));
    // Per rate: 19 % of 4,29 gives 3,61; 20 % of 0,03 gives 0,03 (on the half cent); 7 % of 1,07
    // gives 1,00; 0 % of 10,00 stays.
    EXPECT_EQ(h("Netto").toCurrency(), eur(14.64));
    // What is left of each rate after its net: 0.68 at 19 %, 0.00 at 20 %, 0.07 at 7 % and 0.00 at
    // 0 %.
    EXPECT_EQ(h("Ust").toCurrency(), eur(0.75));
    EXPECT_EQ(h("Gegeben").toCurrency(), eur(99));

    // All nine lines are stored, the subtotal and the line of quantity 0 included, though neither
    // adds to the total.
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}).toInt(), 9);
    // The sale row held BasisMenge 1 with quantity -1; the posted row has to carry the sign of the
    // return.
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT BasisMenge FROM tbBuchungDetail WHERE BuchungID=? AND EAN='4002';"), {id})
                  .toDouble(),
              -1);
    // One instant for the whole booking.
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(DISTINCT Datum) FROM tbBuchungDetail WHERE BuchungID=?;"), {id})
                  .toInt(),
              1);

    // 12 pieces in packs of 6 take 2 from 12 and leave 10; the return of -1 raises 12 to 13;
    // quantity 0 leaves 12.
    EXPECT_EQ(bestand("4001"), 10);
    EXPECT_EQ(bestand("4002"), 13);
    EXPECT_EQ(bestand("4003"), 12);
    // The stock protocol counts what the stock moved: 12 pieces sold are 2 packs of 6.
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT Menge || ' ' || OldBestand || ' ' || NewBestand FROM "
                                                 "tbArtikelLagerProtokoll WHERE EAN='4001';"))
                  .toString(),
              QStringLiteral("2.0 12.0 10.0"));
    // The two vouchers swap their states: number 5, stored blocked, is released by its sale, and
    // number 7 is blocked by its redemption and gets a return date. Number 7 was typed as wgs007,
    // so case and leading zeros must not matter.
    EXPECT_FALSE(gesperrt(5));
    EXPECT_TRUE(gesperrt(7));
    EXPECT_FALSE(value(*gConnection, QStringLiteral("SELECT RetoureDatum FROM tbGutscheine WHERE GutscheinID=7;")).isNull());
    EXPECT_TRUE(value(*gConnection, QStringLiteral("SELECT VKDatum FROM tbArtikelSerienNummern WHERE ArtikelSN='SN2';")).isNull());
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN='SN4';")).toInt(),
              nummer);
    // The unknown number NOPE neither fails the booking nor adds a row; SN2 and SN4 are still the
    // only ones.
    EXPECT_EQ(anzahl(*gConnection, QStringLiteral("tbArtikelSerienNummern")), 2);
    EXPECT_EQ(promotionMenge(), QStringLiteral("2"));

    // The marker names the receipt until the wait form empties the sale.
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT BuchungID FROM tbKassiervorgang;")).toInt(), id);
    // The booking leaves the lines in place; Finish() removes them together with the marker.
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 9);
    Kassiervorgang::Finish();
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 0);
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbKassiervorgang")), 0);
}

TEST_F(BuchungTest, DatevColumnsFollowTheCompanySwitch)
{
    ArtikelDaten a;
    a.ean = QStringLiteral("4001");
    artikel(a);
    for (const bool datev : {false, true}) {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=?, DatevKonto='1000';"), {datev ? -1 : 0});
        // Without this the booking would still see the switch of the previous round.
        gFirmenDaten->Requery();
        // The first round's lines are still there, as buchen() does not empty the sale; they would
        // be posted again.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        zeile({"4001", 1, 11.90});
        zeile({"ZWS", 1, 11.90});
        const qint32 id = buchen();
        ASSERT_NE(id, 0);
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT EAN, Datev_IsActiv, Datev_DebitorNr, Datev_Umsatz FROM tbBuchungDetail WHERE BuchungID=? ORDER BY ID;"),
            {id});
        ASSERT_FALSE(rs->Eof());
        // Sorted by ID, the first row is the article line, the only one of the two that follows
        // the switch.
        EXPECT_EQ(rs->Fields(1).Value().toBool(), datev);
        EXPECT_EQ(rs->Fields(2).Value().toString(), datev ? QStringLiteral("0") : QString());
        rs->MoveNext();
        EXPECT_FALSE(rs->Fields(1).Value().toBool()) << "the subtotal line carries the empty record";
    }
}

TEST_F(BuchungTest, AFailedBookingLeavesNoTraceAndTheNumberComesAgain)
{
    jedeArt();
    const qint32 nummer = nkBN();
    auto signatur = std::make_shared<SignaturDouble>();
    // Any text that is not empty counts as a failure. The message is announced to the dialog
    // double before the booking, because it appears while buchen() runs.
    signatur->antwort = QStringLiteral("Signaturkarte fehlt");
    SetBuchungSignatur(signatur);
    dialogs.expectMessage(QStringLiteral("Signaturkarte fehlt"));
    EXPECT_EQ(buchen(), 0);
    // Shows that the booking failed at the signature and not at some earlier check, which would
    // prove nothing about undoing the postings.
    ASSERT_EQ(signatur->calls.size(), 1);

    // From here on each value must be the one jedeArt() set up: stock 12, voucher 5 blocked,
    // voucher 7 open, SN2 still on receipt 3, promotion quantity NULL.
    EXPECT_EQ(anzahl(*gConnection, QStringLiteral("tbBuchung")), 0);
    EXPECT_EQ(anzahl(*gConnection, QStringLiteral("tbBuchungDetail")), 0);
    EXPECT_EQ(nkBN(), nummer);
    EXPECT_EQ(bestand("4001"), 12);
    EXPECT_EQ(bestand("4002"), 12);
    EXPECT_TRUE(gesperrt(5));
    EXPECT_FALSE(gesperrt(7));
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN='SN2';")).toInt(), 3);
    EXPECT_EQ(promotionMenge(), QString());
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbKassiervorgang")), 0);
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 9);
    // The open recordset must not keep the raised number after the booking was undone.
    EXPECT_EQ(gFirmenDaten->Fields(QStringLiteral("NK_BN")).Value().toInt(), nummer) << "the company row is re-read";

    // The form holds the same double, so clearing its answer is enough. The nine lines are still
    // open and are posted without being entered again, under the number the failed try had used.
    signatur->antwort.clear();
    const qint32 id = buchen();
    ASSERT_NE(id, 0);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toInt(), nummer);
}

// The tables a posting keeps its markers in (the kept card reversals of both databases, the
// interrupted payment) are made where missing and looked for once per connection: a second
// posting lists no tables. An order file opened afresh without the table gets it again.
TEST_F(BuchungTest, APostingListsTheTablesOncePerConnection)
{
    // The main database's table as the start makes it.
    ASSERT_TRUE(KartenRueckzahlung::HauptTabelleAnlegen(*gConnection));
    ArtikelDaten a;
    a.ean = QStringLiteral("4711");
    artikel(a);
    zeile({"4711", 1, 11.90, 19});
    kasse->SettleKassiervorgang();
    // This first posting may look for the tables; the probe is set only after it, so its lookups
    // are not counted.
    ASSERT_NE(buchen(), 0);
    int listings = 0;
    // The probe is handed the text of the statements; listing tables in SQLite means reading
    // sqlite_master, in whatever case it is written.
    ado::Internal::SetStatementProbe([&listings](const QString &sql) {
        if (sql.contains(QLatin1String("sqlite_master"), Qt::CaseInsensitive))
            ++listings;
    });
    zeile({"4711", 2, 23.80, 19});
    kasse->SettleKassiervorgang();
    const qint32 zweite = buchen();
    // Removed at once, since the lambda refers to the local counter and must not outlive it.
    ado::Internal::SetStatementProbe({});
    EXPECT_NE(zweite, 0);
    EXPECT_EQ(listings, 0);

    // What was already looked for is remembered per connection, not per file: the fresh connection
    // to the same Order.mdb must find the table gone and make it again before it can note the
    // receipt.
    gOrderConnection->Execute(QStringLiteral("DROP TABLE tbKartenStorno;"));
    const std::shared_ptr<ado::Connection> bisher = gOrderConnection;
    gOrderConnection = OpenCompanyDatabase(gFirmenPath, QStringLiteral("Order.mdb"));
    KartenRueckzahlung::merken(zweite);
    // Only the receipt just noted is there, because the dropped table took any earlier entries
    // with it. A failed EXPECT carries on, so the old connection is put back either way.
    EXPECT_EQ(KartenRueckzahlung::alle(), std::set<qint32>{zweite});
    gOrderConnection = bisher;
}

TEST_F(BuchungTest, ARedemptionOfAVoucherBlockedOrGoneMeanwhileFailsTheBooking)
{
    // Redeemed meanwhile elsewhere, deleted meanwhile, a code that names no voucher: the
    // message names the voucher; nothing is written and the sale stays open.
    gutschein(9, true);
    const struct
    {
        const char *ean;
        const char *meldung;
    } cases[] = {
        {"WGS9", "Gutschein WGS9 ist gesperrt."},
        {"WGS8", "Gutschein WGS8 konnte nicht gefunden werden."},
        {"WGS1,5", "Gutschein WGS1,5 konnte nicht gefunden werden."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ean);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        // An ordinary line comes first, so a booking that stopped halfway would leave a detail row
        // behind and be noticed below.
        zeile({"4001", 1, 30});
        zeile({c.ean, 1, -20, 0});
        const qint32 nummer = nkBN();
        // Drops the messages of the case before, so the text looked for must come from this
        // booking.
        kasse->messages.clear();
        EXPECT_EQ(buchen(), 0);
        EXPECT_TRUE(kasse->messages.contains(QString::fromLatin1(c.meldung))) << kasse->messages.join('|').toStdString();
        EXPECT_EQ(anzahl(*gConnection, QStringLiteral("tbBuchung")), 0);
        EXPECT_EQ(anzahl(*gConnection, QStringLiteral("tbBuchungDetail")), 0);
        EXPECT_EQ(nkBN(), nummer);
        EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 2);
    }
}

TEST_F(BuchungTest, ASerialNumberSoldOrGivenBackMeanwhileOrTwiceInTheSaleFailsTheBooking)
{
    ArtikelDaten kamera;
    kamera.ean = QStringLiteral("4004");
    artikel(kamera);
    // SN7 is already sold with receipt 3; SN8 is in the table but unsold.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegTyp, BelegNr) "
                                        "VALUES ('4004', 'SN7', 'BN', 3), ('4004', 'SN8', '', 0);"));
    // Three conflicts: selling SN7, which is sold; taking back SN8, which is not; and selling SN8
    // twice. In the last one the table alone shows no conflict, so the lines must be compared with
    // each other, and the message names position 2, the repeat.
    const struct
    {
        std::vector<Zeile> zeilen;
        const char *meldung;
    } cases[] = {
        {{{"4004", 1, 119, 19, false, "SN7"}}, "Position 1 (Zeile): Seriennummer SN7 wurde bereits mit Beleg 3 verkauft."},
        {{{"4004", -1, -119, 19, false, "SN8"}}, "Position 1 (Zeile): Seriennummer SN8 ist nicht mehr verkauft."},
        {{{"4004", 1, 119, 19, false, "SN8"}, {"4004", 1, 119, 19, false, "SN8"}},
         "Position 2 (Zeile): Seriennummer SN8 steht zweimal im Verkauf."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meldung);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        for (const Zeile &z : c.zeilen)
            zeile(z);
        const qint32 nummer = nkBN();
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.meldung), platform::ui::vbOK);
        EXPECT_EQ(buchen(), 0);
        // Zero left means the announced dialog really appeared; a booking that failed silently
        // would leave it waiting.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(anzahl(*gConnection, QStringLiteral("tbBuchung")), 0);
        EXPECT_EQ(nkBN(), nummer);
        // In the third case the first line is valid on its own; its serial number must still not
        // stay marked as sold.
        EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbArtikelSerienNummern WHERE ArtikelSN='SN8';"))
                      .toInt(),
                  0);
    }
}

TEST_F(BuchungTest, AnInterruptedPaymentIsSettledAtTheNextPaymentOrLoad)
{
    zeile({"4001", 1, 5});
    // Finish() is not called, which leaves lines and marker just as a crash after the booking
    // would.
    const qint32 id = buchen();
    ASSERT_NE(id, 0);
    const qint32 belegNr = value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toInt();

    // Posted, crashed before the sale was emptied: the lines go with the marker.
    EXPECT_TRUE(kasse->SettleKassiervorgang());
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 0);
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbKassiervorgang")), 0);
    EXPECT_EQ(kasse->messages.value(kasse->messages.size() - 1),
              QStringLiteral("Der letzte Kassiervorgang wurde als Beleg Nr. %1 gebucht. Der Beleg kann im BON Journal "
                             "gedruckt werden.")
                  .arg(belegNr));

    // Crashed before the main commit: the marker names a receipt that does not exist (or one
    // of another station); the sale stays open.
    for (const QString &maschine : {station(), QStringLiteral("ANDERE")}) {
        zeile({"4001", 1, 5});
        // For the own station the marker points one past the real receipt, to an ID that does not
        // exist. For ANDERE it names the real receipt but the wrong machine. Neither may clear the
        // sale, yet the marker goes in both cases.
        Kassiervorgang::Write(maschine == station() ? id + 1 : id, belegNr + (maschine == station() ? 1 : 0), maschine);
        EXPECT_FALSE(kasse->SettleKassiervorgang());
        EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbKassiervorgang")), 0);
        EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 1);
        // Keeps the count at one line for the next round and leaves the sale empty for the load
        // below.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    }

    // At the register's load.
    zeile({"4001", 1, 5});
    Kassiervorgang::Write(id, belegNr, station());
    // The old window has to be gone, deferred deletions included, before a new one is made; kasse
    // points to nothing usable until openKasse() sets it again.
    main.reset();
    flushDeletes();
    main = std::make_unique<frmMDIMain>();
    kasse = openKasse();
    // Nobody calls SettleKassiervorgang() here: opening the register must settle the marker by
    // itself, and its message is the first of the new form.
    EXPECT_EQ(anzahl(*gOrderConnection, QStringLiteral("tbBestellung")), 0);
    EXPECT_TRUE(kasse->messages.value(0).startsWith(QStringLiteral("Der letzte Kassiervorgang wurde als Beleg Nr.")));
}

TEST_F(BuchungTest, TheSaleTotalCountsEveryLineButSubtotals)
{
    // An empty sale gives 0. The lines below are written without a reload of the form, so the
    // total has to come from the table.
    EXPECT_EQ(kasse->GetGesamtSumme(), Currency());
    zeile({"ZWS", 1, 3});
    EXPECT_EQ(kasse->GetGesamtSumme(), Currency());
    zeile({"4001", 1, 5});
    zeile({"4002", -1, -7.5});
    // 5 - 7.50 = -2.50: the subtotal of 3 is left out, and a sale with more returned than sold
    // gives a negative total.
    EXPECT_EQ(kasse->GetGesamtSumme(), eur(-2.5));
}

TEST_F(BuchungTest, VoucherBlockingTakesWholeNumbersOnly)
{
    gutschein(12, false);
    // Text that is not a whole number returns true but touches no row, so true does not mean that
    // a voucher was blocked.
    EXPECT_TRUE(kasse->SetGutscheinGesperrt(QStringLiteral("abc"), true));
    EXPECT_TRUE(kasse->SetGutscheinGesperrt(QStringLiteral("12 OR 1=1"), true));
    EXPECT_FALSE(gesperrt(12));
    // The leading zero is dropped, so 012 is voucher 12.
    EXPECT_TRUE(kasse->SetGutscheinGesperrt(QStringLiteral("012"), true));
    EXPECT_TRUE(gesperrt(12));
    // False is the answer to blocking a voucher that is already blocked, which is how a second
    // redemption shows.
    EXPECT_FALSE(kasse->SetGutscheinGesperrt(QStringLiteral("12"), true)) << "already blocked";
    const ado::Variant datum = value(*gConnection, QStringLiteral("SELECT RetoureDatum FROM tbGutscheine WHERE GutscheinID=12;"));
    EXPECT_TRUE(kasse->SetGutscheinGesperrt(QStringLiteral("12"), false));
    EXPECT_FALSE(gesperrt(12));
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT RetoureDatum FROM tbGutscheine WHERE GutscheinID=12;")).toString(),
              datum.toString())
        << "releasing keeps the return date";
    EXPECT_TRUE(kasse->SetGutscheinGesperrt(QStringLiteral("99"), true)) << "no such voucher: nothing changes";
}

} // namespace
