// Cancelling a receipt from the journal: the reason dialog, the refusals, the booking that
// turns the receipt back whole or not at all, the invoice reset and the card reversal.
#include "JornalFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "partners/rights/Rechte.h"
#include "register/frmSetBelegStorno.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

namespace registertest {
namespace {

using platform::ui::vbOK;

// Fills in the reason and confirms the dialog when it opens.
void grundEingeben(const QString &text)
{
    // The reason dialog is modal and blocks inside cmdJornalStorno_Click, so this has to be
    // registered before the click. The text is captured by value because the lambda runs after
    // this function has returned.
    vyxtest::whenModalOpens([text](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(text);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
}

// The signing of bookings, answering a failure text while one is set.
class SignaturDouble final : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    // An empty text stands for a successful signing. Any other text is returned as the failure and
    // is expected to reach the user as a message.
    QString fehler;
    // One entry per call, whether it succeeds or fails, so a test can tell both how often signing
    // was reached and with what arguments.
    QStringList aufrufe;
    QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum,
                                   const QString &szZeit) override
    {
        // The cancellation flag is written as a number, so signing the cancellation of booking 12
        // gives an entry that starts with "12 1 ".
        aufrufe << QStringLiteral("%1 %2 %3 %4").arg(BuchungID).arg(bStorno).arg(szDatum, szZeit);
        return fehler;
    }
};

// Builds receipts and their stock, serial number, promotion and voucher rows directly in the
// database, runs the cancellation through the journal button and reads the tables back. Signing is
// replaced by a double, so its outcome is decided by the test.
class StornoTest : public JornalTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the signing double is installed
        // and removed while the rest of the fixture stands.
        JornalTest::SetUp();
        mdlDezuzorurodu50::SetBuchungSignatur(signatur);
    }
    void TearDown() override
    {
        // The signing object is registered globally and shared. Without this reset the double
        // would stay registered after the test that owns it.
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        JornalTest::TearDown();
    }

    // Adds a voucher worth 20. A blocked one also gets a return date, which together with the
    // block marks it as redeemed; an open one has no return date.
    void gutschein(qint32 id, bool gesperrt)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Bezeichnung, Datum, RetoureDatum, "
                                            "Betrag, IsGesperrt) VALUES (?, 'Gutschein', ?, ?, 20, ?);"),
                             {id, QDate(2026, 1, 2), gesperrt ? ado::Variant(QDate(2026, 3, 7)) : ado::Variant::null(),
                              gesperrt ? -1 : 0});
    }
    // Adds a serial number. A belegNr of 0 means unsold: no sale date and an empty receipt type.
    // Any other number marks it as sold on that BN receipt.
    void serienNummer(const QString &ean, const QString &sn, qint32 belegNr)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, "
                                            "BelegTyp, BelegNr) VALUES (?, ?, ?, ?, ?, ?);"),
                             {ean, sn, QDate(2026, 1, 1), belegNr ? ado::Variant(QDate(2026, 3, 7)) : ado::Variant::null(),
                              belegNr ? QStringLiteral("BN") : QString(), belegNr});
    }
    double bestand(const QString &ean) { return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {ean}).toDouble(); }
    bool gesperrt(qint32 id) { return value(QStringLiteral("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=?;"), {id}).toBool(); }
    // Packs the three sale fields into one text so that a single comparison covers them:
    // "BN:5:verkauft" for a number sold on receipt 5, ":0:frei" for a free one. COALESCE is needed
    // because joining a NULL receipt type would make the whole text NULL.
    QString verkauft(const QString &sn)
    {
        return value(QStringLiteral("SELECT COALESCE(BelegTyp, '') || ':' || BelegNr || ':' || "
                                    "IIF(VKDatum IS NULL, 'frei', 'verkauft') FROM tbArtikelSerienNummern "
                                    "WHERE ArtikelSN=?;"),
                     {sn})
            .toString();
    }
    ado::Variant kopf(qint32 buchungID, const char *column)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text; the
        // booking ID is bound as usual.
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QString::fromLatin1(column)),
                     {buchungID});
    }

    // A receipt of every line kind the cancellation turns back; its BuchungID.
    qint32 gemischterBeleg(double brutto, qint32 nr = 5)
    {
        // The numbers after the EAN are the packing unit and the starting stock, so L2 comes in
        // units of 6 with 5 in stock. N1 gets no article row and is there for its serial number.
        addArtikel(QStringLiteral("L1"), 1, 10);
        addArtikel(QStringLiteral("L2"), 6, 5);
        addArtikel(QStringLiteral("L3"), 1, 4);
        addArtikel(QStringLiteral("L4"), 1, 1);
        addArtikel(QStringLiteral("P1"), 1, 0);
        gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis, Erloes, Menge) "
                                            "VALUES (3, 'P1', 8, 50, 5);"));
        // A sale line's AktionID names its promotion line.
        const qint32 aktion = value(QStringLiteral("SELECT MAX(ID) FROM tbPreisAktionDetail;")).toInt();
        // SN-R belongs to the return line and is therefore already free, while SN-0 and SN-N are
        // sold on this receipt.
        serienNummer(QStringLiteral("L3"), QStringLiteral("SN-R"), 0);
        serienNummer(QStringLiteral("L4"), QStringLiteral("SN-0"), nr);
        serienNummer(QStringLiteral("N1"), QStringLiteral("SN-N"), nr);
        // Voucher 7 is the one redeemed on the receipt, and 8 the one sold on it and still open.
        gutschein(7, true);
        gutschein(8, false);
        const qint32 id = beleg({.nr = nr, .brutto = brutto});
        zeile(id, {.ean = QStringLiteral("L1"), .menge = 2, .brutto = 20, .lager = true});
        zeile(id, {.ean = QStringLiteral("L2"), .menge = 3, .brutto = 30, .lager = true});
        zeile(id, {.ean = QStringLiteral("L3"), .menge = -1, .brutto = -10, .lager = true, .serienNummer = QStringLiteral("SN-R")});
        // Quantity 0 with a serial number: the stock must not move, yet the number still has to be
        // released.
        zeile(id, {.ean = QStringLiteral("L4"), .menge = 0, .brutto = 0, .lager = true, .serienNummer = QStringLiteral("SN-0")});
        zeile(id, {.ean = QStringLiteral("N1"), .menge = 1, .brutto = 5, .serienNummer = QStringLiteral("SN-N")});
        zeile(id, {.ean = QStringLiteral("P1"), .menge = 2, .brutto = 16, .lager = false, .aktionID = aktion});
        // A subtotal line. Its 61 is the sum of the lines above it (20 + 30 - 10 + 0 + 5 + 16) and
        // not a further amount: with -5 and 20 for the vouchers the receipt comes to 76.
        zeile(id, {.ean = QStringLiteral("ZWS"), .menge = 1, .brutto = 61});
        // The voucher number follows the WGS prefix, and the lower case here checks that the
        // prefix is recognised in either spelling. The negative line is a redemption, the positive
        // one below it a sale.
        zeile(id, {.ean = QStringLiteral("wgs7"), .menge = 1, .brutto = -5, .negativ = true});
        zeile(id, {.ean = QStringLiteral("WGS8"), .menge = 1, .brutto = 20});
        // The rows were written past the journal, so it is read again before the receipt is
        // selected in it.
        reload();
        waehle(id);
        return id;
    }

    std::shared_ptr<SignaturDouble> signatur = std::make_shared<SignaturDouble>();
};

TEST_F(StornoTest, AReceiptIsCancelledWithEveryLineTurnedBack)
{
    const qint32 id = gemischterBeleg(76);
    // ABS keeps positive and negative lines from offsetting each other in the sum.
    const QString umsatz = QStringLiteral("SELECT SUM(ABS(Datev_Umsatz)) FROM tbBuchungDetail WHERE BuchungID=?;");
    const double gebucht = value(umsatz, {id}).toDouble();
    grundEingeben(QStringLiteral("  Falsch gebucht  "));
    // Taken before the click, as the lower bound for the cancellation time checked further down.
    const QDateTime vorher = QDateTime::currentDateTime();
    kasse->cmdJornalStorno_Click();

    EXPECT_TRUE(kopf(id, "IsStorniert").toBool());
    EXPECT_FALSE(kopf(id, "IsGedruckt").toBool());
    // The reason was typed with blanks on both sides and must be stored trimmed.
    EXPECT_EQ(kopf(id, "StornoGrund").toString(), QStringLiteral("Falsch gebucht"));
    // The receipt takes over the user held in gRechteTemp, whose rights apply to the cancellation.
    EXPECT_EQ(kopf(id, "PersonalNr").toInt(), gRechteTemp.PersonalNr);
    EXPECT_EQ(kopf(id, "PersonalName").toString(), gRechteTemp.LoginName);
    // The total keeps its sign and amount; the cancellation is expressed by the flag, not by a
    // negated total.
    EXPECT_DOUBLE_EQ(kopf(id, "Brutto").toDouble(), 76);

    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L1")), 12);  // 2 sold back in
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L2")), 5.5); // 3 of a packing unit of 6
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L3")), 3);   // the return goes out again
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L4")), 1);   // quantity 0 moves nothing
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("P1")), 0);   // not stock-kept
    EXPECT_EQ(verkauft(QStringLiteral("SN-0")), QStringLiteral(":0:frei"));
    EXPECT_EQ(verkauft(QStringLiteral("SN-N")), QStringLiteral(":0:frei"));
    EXPECT_EQ(verkauft(QStringLiteral("SN-R")), QStringLiteral(":0:frei"));
    // The promotion had 5 sold, and the 2 of this receipt are taken off again.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Menge FROM tbPreisAktionDetail WHERE EAN='P1';")).toDouble(), 3);
    // The line's gross of 16 leaves the revenue as 16 / 1.19, about 13.4454, so 50 falls to about
    // 36.5546. The tolerance allows for rounding in the stored amounts.
    EXPECT_NEAR(value(QStringLiteral("SELECT Erloes FROM tbPreisAktionDetail WHERE EAN='P1';")).toDouble(), 50 - 16 / 1.19,
                1e-4);
    // The lines keep the turnover they were booked with; the cancellation's day and time book
    // them back in its own period.
    EXPECT_DOUBLE_EQ(value(umsatz, {id}).toDouble(), gebucht);
    EXPECT_EQ(kopf(id, "StornoDatum").toDate(), vorher.date());
    const QTime stornoZeit = kopf(id, "StornoZeit").toTime();
    // The milliseconds are cut from the bound. With a start at 10:15:30.800 and a time stored in
    // whole seconds as 10:15:30, the untrimmed comparison would fail.
    EXPECT_GE(stornoZeit, QTime(vorher.time().hour(), vorher.time().minute(), vorher.time().second()));
    EXPECT_LE(stornoZeit, QTime::currentTime());
    // The receipt as its own period gave it stays determinable.
    EXPECT_EQ(value(QStringLiteral("SELECT IsStorniert FROM tbBuchungAlt WHERE BuchungID=?;"), {id}).toInt(), 0);
    // The voucher redeemed on it can be redeemed again; the one it sold is void with it.
    EXPECT_FALSE(gesperrt(7));
    // Lifting the block is not enough, because a remaining return date would still mark the
    // voucher as redeemed.
    EXPECT_TRUE(value(QStringLiteral("SELECT RetoureDatum FROM tbGutscheine WHERE GutscheinID=7;")).isNull());
    EXPECT_TRUE(gesperrt(8));

    // One cancellation is signed exactly once, and with the cancellation flag set.
    ASSERT_EQ(signatur->aufrufe.size(), 1);
    EXPECT_TRUE(signatur->aufrufe[0].startsWith(QStringLiteral("%1 1 ").arg(id)));
    // No output chosen: nothing printed, the row stays unprinted; the journal shows it cancelled.
    EXPECT_TRUE(kasse->drucke.isEmpty());
    EXPECT_TRUE(jornal()->CellValue(jornal()->FindRow(QStringLiteral("BuchungID"), QString::number(id)),
                                    QStringLiteral("IsStorniert"))
                    .toBool());
}

TEST_F(StornoTest, APayoutReceiptFreesTheVoucherItRedeemedAndVoidsTheOneItIssued)
{
    // The lines are the same as before and only the receipt total is negative, so whether a
    // voucher is freed or voided has to follow from its line, not from the sign of the total.
    gemischterBeleg(-20);
    grundEingeben(QStringLiteral("Auszahlung"));
    kasse->cmdJornalStorno_Click();
    EXPECT_FALSE(gesperrt(7));
    EXPECT_TRUE(gesperrt(8));
}

// Vouchers whose story the receipts alone do not tell: one redeemed at another shop of the
// voucher server (blocked with a return date, no redemption here), and one redeemed here
// whose own sale was cancelled before such sales were refused.
TEST_F(StornoTest, AVoucherRedeemedElsewhereHoldsItsSaleAndOneWhoseSaleIsCancelledStaysBlocked)
{
    // Blocked with a return date, although no receipt here redeems it.
    gutschein(7, true);
    const qint32 verkauf = beleg({.nr = 5, .brutto = 20});
    zeile(verkauf, {.ean = QStringLiteral("WGS7"), .menge = 1, .brutto = 20});
    reload();
    waehle(verkauf);
    {
        vyxtest::ScriptedDialogs meldung;
        meldung.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Gutschein WGS7 wurde bereits eingelöst."),
                              vbOK);
        keinGrundGefragt();
        kasse->cmdJornalStorno_Click();
        // One dialog driver still waiting proves that no dialog opened: the refusal comes before
        // the reason is asked. Removing it also keeps it from answering the dialog of the second
        // half.
        EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);
    }
    EXPECT_FALSE(kopf(verkauf, "IsStorniert").toBool());

    // Receipt 6 sold voucher 9 and is already cancelled, receipt 7 redeemed it. Cancelling receipt
    // 7 would normally free the voucher, but its sale no longer stands, so it must stay blocked.
    gutschein(9, true);
    zeile(beleg({.nr = 6, .brutto = 20, .storniert = true}), {.ean = QStringLiteral("WGS9"), .menge = 1, .brutto = 20});
    const qint32 einloesung = beleg({.nr = 7, .brutto = -20});
    zeile(einloesung, {.ean = QStringLiteral("WGS9"), .menge = 1, .brutto = -20, .negativ = true});
    reload();
    waehle(einloesung);
    grundEingeben(QStringLiteral("Falsch gebucht"));
    kasse->cmdJornalStorno_Click();
    EXPECT_TRUE(kopf(einloesung, "IsStorniert").toBool());
    EXPECT_TRUE(gesperrt(9));
}

TEST_F(StornoTest, TheCancellationReceiptIsPrintedAsCancelled)
{
    const qint32 id = gemischterBeleg(76);
    // Chooses an output, in contrast to the first test, where nothing is printed and IsGedruckt
    // stays false.
    kasse->druckArt = 1;
    grundEingeben(QStringLiteral("Kunde"));
    kasse->cmdJornalStorno_Click();
    // The 5 is the receipt number from gemischterBeleg's default, not the booking ID.
    EXPECT_EQ(kasse->drucke, QStringList{QStringLiteral("Druck(5, True)")});
    EXPECT_TRUE(kopf(id, "IsGedruckt").toBool());
}

TEST_F(StornoTest, AFailedSigningLeavesNothingAndTheNextCancellationWorks)
{
    const qint32 id = gemischterBeleg(76);
    // Signing fails by returning a text. Everything booked for the cancellation up to then has to
    // be undone, so the checks below go through the header, stock, serial numbers, promotion,
    // vouchers and lines in turn.
    signatur->fehler = QStringLiteral("Signatureinheit antwortet nicht.");
    grundEingeben(QStringLiteral("Versuch"));
    dialogs.expectMessage(QStringLiteral("Signatureinheit antwortet nicht."));
    kasse->cmdJornalStorno_Click();

    EXPECT_FALSE(kopf(id, "IsStorniert").toBool());
    EXPECT_EQ(kopf(id, "StornoGrund").toString(), QString());
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L1")), 10);
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L3")), 4);
    EXPECT_EQ(verkauft(QStringLiteral("SN-0")), QStringLiteral("BN:5:verkauft"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Menge FROM tbPreisAktionDetail WHERE EAN='P1';")).toDouble(), 5);
    EXPECT_TRUE(gesperrt(7));
    EXPECT_FALSE(gesperrt(8));
    EXPECT_GT(value(QStringLiteral("SELECT SUM(ABS(Datev_Umsatz)) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}).toDouble(), 0);
    // The journal was read again: its copy shows the receipt uncancelled.
    EXPECT_FALSE(kasse->RS_KasseBuchung->Fields(QStringLiteral("IsStorniert")).Value().toBool());

    // The same receipt is cancelled again with signing working, which shows that the failed
    // attempt left nothing behind that blocks the next one.
    signatur->fehler.clear();
    waehle(id);
    grundEingeben(QStringLiteral("Versuch"));
    kasse->cmdJornalStorno_Click();
    EXPECT_TRUE(kopf(id, "IsStorniert").toBool());
    // One turn back of 2 on a stock of 10. Had the first attempt left its booking, this would be
    // 14.
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L1")), 12);
}

TEST_F(StornoTest, AnInvoicePaidHereBecomesOpenAgainAndLeavesTheJournal)
{
    // The line is marked as stock-kept on purpose, so that the unchanged stock of 10 further down
    // means something.
    addArtikel(QStringLiteral("L1"), 1, 10);
    const qint32 id = beleg({.typ = QStringLiteral("RG"), .nr = 40, .zahlArt = QStringLiteral("BAR")});
    zeile(id, {.ean = QStringLiteral("L1"), .menge = 2, .brutto = 20, .lager = true});
    reload();
    waehle(id);
    kasse->druckArt = 1;
    grundEingeben(QStringLiteral("Zahlung falsch"));
    kasse->cmdJornalStorno_Click();

    // The fields describing the payment are emptied, while the invoice itself is neither cancelled
    // nor given a reason: it is still owed.
    EXPECT_EQ(kopf(id, "ZahlArt").toString(), QString());
    EXPECT_EQ(kopf(id, "KartenTyp").toString(), QString());
    EXPECT_TRUE(kopf(id, "ZahlungEingang").isNull());
    EXPECT_FALSE(kopf(id, "IsVerbucht").toBool());
    EXPECT_EQ(kopf(id, "AbschlussID").toInt(), 0);
    EXPECT_FALSE(kopf(id, "IsStorniert").toBool());
    EXPECT_TRUE(kopf(id, "IsGedruckt").toBool());
    EXPECT_EQ(kopf(id, "StornoGrund").toString(), QString());
    // Its lines were never booked by the payment: nothing of them is turned back.
    EXPECT_DOUBLE_EQ(bestand(QStringLiteral("L1")), 10);
    // FindRow answers 0 when no row matches, and a row number above 0 otherwise.
    EXPECT_EQ(jornal()->FindRow(QStringLiteral("BuchungID"), QString::number(id)), 0);
    // The payment stays in the journal as a cancelled receipt, and its cancellation prints.
    const qint32 zahlung = value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='BN' AND "
                                                "SourceBelegNr=40;"))
                               .toInt();
    EXPECT_GT(jornal()->FindRow(QStringLiteral("BuchungID"), QString::number(zahlung)), 0);
    EXPECT_EQ(kopf(zahlung, "StornoGrund").toString(), QStringLiteral("Zahlung falsch"));
    // Dated at the cancellation, and cancelled at that moment; the invoice as paid stays for the
    // day of its payment.
    EXPECT_EQ(kopf(zahlung, "Datum").toDate(), QDate::currentDate());
    EXPECT_EQ(kopf(zahlung, "StornoDatum").toDate(), QDate::currentDate());
    EXPECT_EQ(kopf(zahlung, "StornoZeit").toTime(), kopf(zahlung, "Zeit").toTime());
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchungAlt WHERE BuchungID=?;"), {id}).toString(),
              QStringLiteral("BAR"));
    // The printed number is that of the payment receipt, not the invoice's 40.
    EXPECT_EQ(kasse->drucke,
              QStringList{QStringLiteral("Druck(%1, True)").arg(kopf(zahlung, "BelegNr").toInt())});
}

TEST_F(StornoTest, RefusalsChangeNothing)
{
    const QString hinweis = QStringLiteral("Kassenmeldung:\r\n\r\n");
    // No receipts.
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."), hinweis + QStringLiteral("Keine Belege vorhanden."), vbOK);
    // Has to run before any receipt is added, since this refusal depends on an empty journal.
    kasse->cmdJornalStorno_Click();

    // Already cancelled.
    const qint32 storniert = beleg({.nr = 1, .storniert = true});
    // Paid by card, so that the last step of this test gets as far as the terminal.
    const qint32 offen = beleg({.nr = 2, .zahlArt = QStringLiteral("KARTE")});
    reload();
    waehle(storniert);
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."), hinweis + QStringLiteral("Beleg ist bereits storniert."),
                          vbOK);
    kasse->cmdJornalStorno_Click();

    // The right missing and the grant dismissed: no reason is asked.
    waehle(offen);
    // The rights are global; the flag is set back after the click, because the later steps have to
    // get past this check.
    gRechte[Rechte::BelegStorno] = false;
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdJornalStorno_Click();
    gRechte[Rechte::BelegStorno] = true;

    // The reason dialog cancelled.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    kasse->cmdJornalStorno_Click();
    // The terminal has not been asked so far: the card is reversed only after the right and the
    // reason are settled, since a reversal there cannot be undone by dropping the booking.
    EXPECT_EQ(kasse->terminalStornos, 0);

    // The terminal declines the reversal: the cashier is told that the receipt stands.
    kasse->karte = frmKasse::KartenStorno::Abgelehnt;
    grundEingeben(QStringLiteral("Karte"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Der Beleg wurde nicht storniert."), vbOK);
    kasse->cmdJornalStorno_Click();
    // Each expected message has been shown, so none of the refusals passed silently.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(kasse->terminalStornos, 1);
    EXPECT_FALSE(kopf(offen, "IsStorniert").toBool());
    EXPECT_EQ(kopf(offen, "StornoGrund").toString(), QString());
    // Signing was not reached in any of the cases, including the declined card.
    EXPECT_TRUE(signatur->aufrufe.isEmpty());
}

TEST_F(StornoTest, ACardReceiptIsReversedOnceEvenWhenItsFirstCancellationFailed)
{
    // The card receipt nr reversed at the terminal while its booking fails, then cancelled again.
    const auto fehlgeschlagenDannErneut = [&](qint32 nr, int stornosVorher) {
        const qint32 id = beleg({.nr = nr, .zahlArt = QStringLiteral("KARTE")});
        reload();
        waehle(id);
        // This answer stays set for the retry too, so a second request to the terminal would
        // succeed and show up in the count.
        kasse->karte = frmKasse::KartenStorno::Storniert;
        signatur->fehler = QStringLiteral("Signatur fehlgeschlagen.");
        grundEingeben(QStringLiteral("Karte"));
        dialogs.expectMessage(QStringLiteral("Signatur fehlgeschlagen."));
        // After the signing error the cashier is also told that the card money has already gone
        // back, because the receipt itself still stands uncancelled.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Die Kartenzahlung wurde am Terminal storniert"), vbOK);
        kasse->cmdJornalStorno_Click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(kasse->terminalStornos, stornosVorher + 1);
        EXPECT_FALSE(kopf(id, "IsStorniert").toBool());

        signatur->fehler.clear();
        waehle(id);
        grundEingeben(QStringLiteral("Karte"));
        kasse->cmdJornalStorno_Click();
        // The count must not move on the retry. For receipt 3 it goes from 0 to 1 in the first
        // attempt and stays at 1.
        EXPECT_EQ(kasse->terminalStornos, stornosVorher + 1) << "receipt " << nr << ": the payment was reversed again";
        EXPECT_TRUE(kopf(id, "IsStorniert").toBool());
    };
    fehlgeschlagenDannErneut(3, 0);

    // The station's order file cannot keep the reversal (its table there takes no row): the
    // retry in the same run still does not reverse the payment again.
    gOrderConnection->Execute(QStringLiteral("DROP TABLE tbKartenStorno;"));
    // Pflicht is required and has no default, so an insert that does not name it is rejected. The
    // reversal then has to be remembered without this table.
    gOrderConnection->Execute(QStringLiteral("CREATE TABLE tbKartenStorno (BuchungID LONG NOT NULL, Datum DATETIME NULL, "
                                             "Pflicht TEXT NOT NULL);"));
    // The count stands at 1 from receipt 3, so this receipt takes it to 2 and the retry leaves it
    // there.
    fehlgeschlagenDannErneut(6, 1);

    // Without an active terminal a card receipt is cancelled without a reversal.
    const qint32 ohne = beleg({.nr = 4, .zahlArt = QStringLiteral("KARTE")});
    reload();
    waehle(ohne);
    kasse->karte = frmKasse::KartenStorno::KeinTerminal;
    grundEingeben(QStringLiteral("Karte"));
    kasse->cmdJornalStorno_Click();
    EXPECT_TRUE(kopf(ohne, "IsStorniert").toBool());
}

TEST_F(StornoTest, TheReasonIsRequiredOnlyWhenSoSetUp)
{
    struct Case
    {
        bool ask;
        QString text;
        bool ok;
        QString grund;
    };
    // Blanks alone count as no reason: refused when one is required. Otherwise an empty reason is
    // accepted, and a given one is trimmed.
    const Case cases[] = {
        {false, QString(), true, QString()},
        {false, QStringLiteral("  kaputt "), true, QStringLiteral("kaputt")},
        {true, QStringLiteral("   "), false, QString()},
        {true, QStringLiteral(" Irrtum"), true, QStringLiteral("Irrtum")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        gAskStornoGrund = c.ask;
        // The dialog hands its result over in this global, so it is reset to keep one case from
        // passing on the values of the one before.
        gBelegStorno = BelegStornoRecord{};
        frmSetBelegStorno dialog(main.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Storno"));
        if (!c.ok)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Sie müssen ein Grund für die Stornierung eingeben."), vbOK);
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            vyxtest::control<platform::ui::CaptionEdit>(&d, QStringLiteral("sevStornoText"))->setText(c.text);
            vyxtest::click(&d, QStringLiteral("cmdOK"));
            // A refused OK must leave the dialog open for another try. It then has to be cancelled
            // here, or the modal loop would not end.
            if (!c.ok) {
                EXPECT_TRUE(d.isVisible());
                vyxtest::click(&d, QStringLiteral("cmdCancel"));
            }
        });
        // In the refused case this also checks that cancelling afterwards reports no confirmation
        // and leaves the reason empty.
        EXPECT_EQ(gBelegStorno.bOK, c.ok);
        EXPECT_EQ(gBelegStorno.StornoGrund, c.grund);
    }
}

} // namespace
} // namespace registertest
