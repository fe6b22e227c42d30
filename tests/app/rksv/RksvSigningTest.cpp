/*
 * Signs bookings through the fixture's register and compares the stored records with expected
 * values written out by hand. Most tests make bookings with buchung, pass the returned ids to sign
 * and hand the expected list to expectRecords, which also checks number, chain, turnover counter
 * and signature. An empty string from sign means success; otherwise it holds the message for the
 * user. The expected lists leave out the start receipt, which is already record 1 when a test
 * begins. Records are compared by position, so the order of the sign calls matters.
 */
#include "RksvFixture.h"
#include "common/Globals.h"

#include <Connection.h>
#include <Recordset.h>
#include <RksvCrypto.h>
#include <TransactionGuard.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace rksvtest;
namespace RksvCrypto = platform::signature::RksvCrypto;

namespace {

class RksvSigningTest : public RksvFixture
{
protected:
    // Every record after the start receipt: kind, date and time of the data string, amounts,
    // and the checks every record must pass (number, chain, counter or marker, signature).
    struct Erwartet
    {
        const char *typ;
        const char *zeitstempel;
        QStringList betraege; // Normal, Ermaessigt1, Ermaessigt2, Null, Besonders
        bool storno = false;
    };

    // The list must name each record after the start receipt, in order, so an unexpected month or
    // year receipt fails the size check. It suits only chains whose signatures are all real,
    // because each one is verified against the certificate.
    void expectRecords(const std::vector<Erwartet> &erwartet)
    {
        const QList<DEPSatz> records = unit->Records();
        // The extra one is the start receipt. A failed ASSERT leaves only this helper; the calling
        // test goes on.
        ASSERT_EQ(records.size(), qsizetype(erwartet.size() + 1));
        // Running sum in cents over the whole chain, never reset between records: 12,50 + 3,00 +
        // 1,00 adds 1650.
        qint64 umsatz = 0;
        for (int i = 1; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            const DEPSatz &r = records.at(i);
            const Erwartet &e = erwartet.at(i - 1);
            const QStringList f = fields(r);
            ASSERT_EQ(f.size(), 12);
            EXPECT_EQ(r.BelegTyp, QString::fromLatin1(e.typ));
            // Index 0 holds receipt number 1, so the record at index i must carry i + 1 with no
            // gap, in the column as well as in the signed data string.
            EXPECT_EQ(r.RsvkBelegNr, i + 1);
            EXPECT_EQ(f.at(2), QString::number(i + 1));
            EXPECT_EQ(f.at(3), QString::fromLatin1(e.zeitstempel));
            EXPECT_EQ(f.mid(4, 5), e.betraege);
            // Each record carries a value derived from its predecessor's complete DEPCode, so
            // changing, removing or reordering a record breaks the link that follows it.
            EXPECT_EQ(f.at(11), RksvCrypto::ChainValue(records.at(i - 1).DEPCode));
            // Added before the comparison, because a record's counter already includes its own
            // amounts.
            for (const qint64 b : r.Betrag)
                umsatz += b;
            EXPECT_EQ(r.Umsatz, umsatz);
            // A cancellation carries this marker in place of the encrypted counter, so there is
            // nothing to decrypt. Its turnover is still checked through Umsatz above.
            if (e.storno)
                EXPECT_EQ(f.at(9), QStringLiteral("U1RP"));
            else
                EXPECT_EQ(RksvCrypto::DecryptTurnover(Key, KassenId, f.at(2), f.at(9)), umsatz);
            // Compact JWS has the form header.payload.signature. The signature covers the first
            // two parts including the dot between them, and is itself base64url text that must be
            // decoded before the check.
            const QStringList parts = r.DEPCode.split(QLatin1Char('.'));
            EXPECT_TRUE(RksvCrypto::VerifyEs256(
                unit->Unit()->Certificate(), (parts.at(0) + QLatin1Char('.') + parts.at(1)).toLatin1(),
                QByteArray::fromBase64(parts.at(2).toLatin1(), QByteArray::Base64UrlEncoding)));
        }
    }

    // In the same month as the start receipt, so bookings made at this moment bring no month or
    // year receipt into the expected lists.
    QDate march = QDate(2026, 3, 10);
    QTime noon = QTime(12, 0, 0);
};

// Gives the five amount fields in the order of the data string, with decimal commas. Slots left
// out are zero: amounts("12,50", "3,00") stands for 12,50 / 3,00 / 0,00 / 0,00 / 0,00.
QStringList amounts(const char *normal, const char *e1 = "0,00", const char *e2 = "0,00", const char *null = "0,00",
                    const char *besonders = "0,00")
{
    return {QString::fromLatin1(normal), QString::fromLatin1(e1), QString::fromLatin1(e2), QString::fromLatin1(null),
            QString::fromLatin1(besonders)};
}

} // namespace

TEST_F(RksvSigningTest, StartReceiptChainsToTheRegisterId)
{
    const QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 1);
    const QStringList f = fields(records.at(0));
    EXPECT_EQ(records.at(0).BelegTyp, QStringLiteral("SB"));
    EXPECT_EQ(f.at(0), QStringLiteral("R1-AT0"));
    EXPECT_EQ(f.at(1), KassenId);
    EXPECT_EQ(f.at(2), QStringLiteral("1"));
    EXPECT_EQ(f.at(3), QStringLiteral("2026-03-01T08:00:00"));
    EXPECT_EQ(f.mid(4, 5), amounts("0,00"));
    EXPECT_EQ(RksvCrypto::DecryptTurnover(Key, KassenId, QStringLiteral("1"), f.at(9)), 0);
    EXPECT_EQ(f.at(10), unit->Unit()->CertificateSerialHex());
    // The first record has no predecessor, so its chain value is built from the register id
    // instead.
    EXPECT_EQ(f.at(11), RksvCrypto::ChainValue(KassenId));
    // A second start receipt is refused while the register has a record.
    EXPECT_FALSE(unit->CreateStartBeleg(QStringLiteral("02.03.2026"), QStringLiteral("08:00:00")).isEmpty());
    EXPECT_EQ(unit->Records().size(), 1);
}

TEST_F(RksvSigningTest, BookingsFillTheirSlots)
{
    unit->setSteuerSatz_Ermaessigt2(10); // the same rate as Ermaessigt1: the first slot in order wins
    // The two subtotal lines, ZWS in either case, must not be counted; otherwise 15,50 would be
    // added twice more. The line without an EAN still counts, and its 19 % goes to the fifth slot.
    const qint32 sale = buchung(march, noon, QStringLiteral("BAR"),
                                {{"12,50", 20, "4001"}, {"3,00", 10, "4002"}, {"15,50", 20, "ZWS"},
                                 {"15,50", 20, "zws"}, {"1,00", 19, nullptr}});
    const qint32 deposit = buchung(march, noon, QStringLiteral("EINLAGE"), {{"100,00", 0, "EINLAGE"}});
    // The amount is booked as positive, yet the record must show -50,00. Cancelling it below turns
    // the sign again and gives +50,00.
    const qint32 withdrawal = buchung(march, noon, QStringLiteral("Entnahme"), {{"50,00", 0, "ENTNAHME"}});
    // Half a cent rounds away from zero: 0,125 becomes 0,13 and its cancellation -0,13, so the
    // pair leaves the counter unchanged.
    const qint32 odd = buchung(march, noon, QStringLiteral("KARTE"), {{"0,125", 20, "4003"}});
    for (const qint32 id : {sale, deposit, withdrawal})
        EXPECT_EQ(sign(id), QString());
    EXPECT_EQ(sign(withdrawal, true, QStringLiteral("11.03.2026"), QStringLiteral("09:15:00")), QString());
    EXPECT_EQ(sign(odd), QString());
    EXPECT_EQ(sign(odd, true, QStringLiteral("11.03.2026"), QStringLiteral("09:16:00")), QString());

    expectRecords({
        {"BB", "2026-03-10T12:00:00", amounts("12,50", "3,00", "0,00", "0,00", "1,00")},
        {"BB", "2026-03-10T12:00:00", amounts("0,00", "0,00", "0,00", "100,00")},
        {"BB", "2026-03-10T12:00:00", amounts("0,00", "0,00", "0,00", "-50,00")},
        {"BB", "2026-03-11T09:15:00", amounts("0,00", "0,00", "0,00", "50,00"), true},
        {"BB", "2026-03-10T12:00:00", amounts("0,13")},
        {"BB", "2026-03-11T09:16:00", amounts("-0,13"), true},
    });
    // Sale 1650 and deposit 10000 remain. The withdrawal (-5000 and +5000) and the odd amount (+13
    // and -13) cancel out.
    EXPECT_EQ(unit->UmsatzZaehler(), 1650 + 10000);
}

TEST_F(RksvSigningTest, ARateInNoSlotFailsTheBookingAndUsesNoNumber)
{
    // The first line has a valid rate, but the 7 % line must make the whole booking fail, not just
    // drop out of it.
    const qint32 id = buchung(march, noon, QStringLiteral("BAR"), {{"10,00", 20, "1"}, {"7,00", 7, "2"}});
    EXPECT_EQ(sign(id), QStringLiteral("Der Steuersatz 7 % ist keinem RKSV-Steuersatz zugeordnet.\r\n\r\n"
                                       "Bitte prüfen Sie die Steuersätze unter 'RKSV - TSE' -> 'Steuersätze bearbeiten'."));
    EXPECT_EQ(unit->Records().size(), 1);
    // The next good booking must get number 2, which expectRecords checks, so the refused one has
    // left no gap.
    EXPECT_EQ(sign(buchung(march, noon, QStringLiteral("BAR"), {{"1,00", 20, "1"}})), QString());
    expectRecords({{"BB", "2026-03-10T12:00:00", amounts("1,00")}});
}

TEST_F(RksvSigningTest, PeriodReceiptsComeBeforeTheFirstBookingOfANewPeriod)
{
    struct Case
    {
        QDate next;
        std::vector<const char *> kinds;
    };
    // The start receipt lies months earlier, yet no month receipt precedes this first booking.
    EXPECT_EQ(sign(buchung(QDate(2026, 12, 30), QTime(18, 30, 5), QStringLiteral("BAR"), {{"2,00", 20, "1"}})),
              QString());
    // A new year closes both periods: the month receipt takes the moment of the last booking, the
    // year receipt the last second of 2026, and both stand before this booking.
    EXPECT_EQ(sign(buchung(QDate(2027, 1, 2), QTime(9, 0, 0), QStringLiteral("BAR"), {{"3,00", 20, "1"}})),
              QString());
    // Same month as the booking before, so nothing is inserted.
    EXPECT_EQ(sign(buchung(QDate(2027, 1, 3), QTime(9, 0, 0), QStringLiteral("BAR"), {{"4,00", 20, "1"}})),
              QString());
    // Only the month has changed: one month receipt, stamped 3 January, and no year receipt.
    EXPECT_EQ(sign(buchung(QDate(2027, 2, 1), QTime(7, 0, 0), QStringLiteral("BAR"), {{"5,00", 20, "1"}})),
              QString());
    // Twelve months after the last booking record: month and year receipt.
    EXPECT_EQ(sign(buchung(QDate(2028, 2, 1), QTime(7, 0, 0), QStringLiteral("BAR"), {{"6,00", 20, "1"}})),
              QString());
    // Period receipts carry zero amounts and leave the counter alone. The idle months of 2027 get
    // no receipts of their own; a single month receipt covers the gap.
    expectRecords({
        {"BB", "2026-12-30T18:30:05", amounts("2,00")},
        {"MB", "2026-12-30T18:30:05", amounts("0,00")},
        {"JB", "2026-12-31T23:59:59", amounts("0,00")},
        {"BB", "2027-01-02T09:00:00", amounts("3,00")},
        {"BB", "2027-01-03T09:00:00", amounts("4,00")},
        {"MB", "2027-01-03T09:00:00", amounts("0,00")},
        {"BB", "2027-02-01T07:00:00", amounts("5,00")},
        {"MB", "2027-02-01T07:00:00", amounts("0,00")},
        {"JB", "2027-12-31T23:59:59", amounts("0,00")},
        {"BB", "2028-02-01T07:00:00", amounts("6,00")},
    });
}

TEST_F(RksvSigningTest, AFailedUnitMarksTheRecordAndAGoodSignatureEndsTheFailure)
{
    using Signing = ScriptedSignatureUnit::Signing;
    // All four failures must end the same way. With Wrong the unit does deliver a signature, but
    // for other data, so it is noticed only if the signature is checked after signing.
    for (const Signing failure : {Signing::Throw, Signing::Refuse, Signing::Empty, Signing::Wrong}) {
        scripted->setSigning(failure);
        dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"),
                              QStringLiteral("\"Sicherheitseinrichtung ausgefallen\""), platform::ui::vbOK);
        // The booking itself must succeed although the unit failed.
        EXPECT_EQ(sign(buchung(march, noon, QStringLiteral("BAR"), {{"1,00", 20, "1"}})), QString());
        // Lets queued events run first, so that a message shown from the event loop is counted
        // before pending is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.pending(), 0u);
        const DEPSatz last = unit->Records().last();
        EXPECT_TRUE(RksvCrypto::IsFailedSignature(last.DEPCode));
        EXPECT_EQ(RksvCrypto::MachineReadableCode(last.DEPCode).section(QLatin1Char('_'), -1),
                  QStringLiteral("U2ljaGVyaGVpdHNlaW5yaWNodHVuZyBhdXNnZWZhbGxlbg=="));
    }
    scripted->setSigning(Signing::Real);
    const qint32 good = buchung(march, noon, QStringLiteral("BAR"), {{"2,00", 20, "1"}});
    EXPECT_EQ(sign(good), QString());
    const QList<DEPSatz> records = unit->Records();
    // Start receipt, four failed bookings, the good booking and the collective receipt.
    ASSERT_EQ(records.size(), 7);
    // The booking, then the signed collective receipt with all amounts 0.
    EXPECT_EQ(records.at(5).BuchungID, good);
    EXPECT_FALSE(RksvCrypto::IsFailedSignature(records.at(5).DEPCode));
    EXPECT_EQ(records.at(6).BelegTyp, QStringLiteral("BB"));
    // The collective receipt belongs to no booking.
    EXPECT_EQ(records.at(6).BuchungID, 0);
    EXPECT_EQ(fields(records.at(6)).mid(4, 5), amounts("0,00"));
    EXPECT_FALSE(RksvCrypto::IsFailedSignature(records.at(6).DEPCode));
    // Four failed bookings of 1,00 and the good one of 2,00: turnover counts even when the
    // signature failed.
    EXPECT_EQ(records.at(6).Umsatz, 600);
    // The failed records keep chain and counter.
    for (int i = 1; i < records.size(); ++i)
        EXPECT_EQ(fields(records.at(i)).at(11), RksvCrypto::ChainValue(records.at(i - 1).DEPCode));

    // Start and end receipts are never marked: on a failure nothing is written.
    scripted->setSigning(Signing::Refuse);
    EXPECT_FALSE(unit->CreateEndBeleg(QStringLiteral("31.03.2026"), QStringLiteral("18:00:00")).isEmpty());
    EXPECT_EQ(unit->Records().size(), 7);
    EXPECT_FALSE(unit->AusserBetrieb());
}

TEST_F(RksvSigningTest, TheLastReceiptNumberIsTheLastOfThirtyTwoBits)
{
    // A register far along its chain: its last record waits in the outbox.
    DEPSatz far = unit->Records().last();
    // One below the largest signed 32-bit number, so exactly one more receipt fits.
    far.RsvkBelegNr = 2147483646;
    far.BelegTyp = QStringLiteral("BB");
    gConnection->Execute(QStringLiteral("INSERT INTO tbDEPAusgang (Datum, Zeit, RSVK_BelegTyp, RSVK_BelegMonat, "
                                        "RSVK_BelegJahr, RSVK_KassenID, RSVK_BelegNr, RSVK_DEPCode, RSVK_Umsatz) "
                                        "VALUES (?, ?, 'BB', 3, 2026, ?, ?, ?, 0)"),
                         {far.Datum, far.Zeit, KassenId, qint32(far.RsvkBelegNr), far.DEPCode});
    QString answer;
    {
        ado::TransactionGuard guard(*gConnection);
        answer = unit->CreateBelegFromBuchung(buchung(march, noon, QStringLiteral("BAR"), {{"1,00", 20, "1"}}), false,
                                              QString(), QString());
        guard.commit();
    }
    EXPECT_EQ(answer, QString());
    QString refused;
    {
        // This guard is never committed, unlike the one above, since the booking is expected to be
        // refused.
        ado::TransactionGuard guard(*gConnection);
        refused = unit->CreateBelegFromBuchung(buchung(march, noon, QStringLiteral("BAR"), {{"1,00", 20, "1"}}), false,
                                               QString(), QString());
    }
    EXPECT_EQ(refused, QStringLiteral("Die RKSV-Belegnummer überschreitet den zulässigen Bereich."));
    const auto rows = gConnection->Execute(QStringLiteral("SELECT MAX(RSVK_BelegNr) FROM tbDEPAusgang"));
    // Read as 64 bits, so a number past the limit would show up instead of being cut off.
    EXPECT_EQ(rows->Fields(0).Value().toLongLong(), 2147483647);
}

TEST_F(RksvSigningTest, EachReceiptFindsItsOwnRecord)
{
    // A receipt and an invoice paid at the register with the same receipt number.
    const qint32 bon = buchung(march, noon, QStringLiteral("BAR"), {{"1,00", 20, "1"}}, 7);
    const qint32 rechnung = buchung(march, noon, QStringLiteral("BAR"), {{"2,00", 20, "1"}}, 7);
    ASSERT_EQ(sign(bon), QString());
    ASSERT_EQ(sign(rechnung), QString());
    ASSERT_EQ(sign(bon, true, QStringLiteral("12.03.2026"), QStringLiteral("10:00:00")), QString());
    struct Case
    {
        qint32 id;
        const char *kasse;
        bool found;
        const char *nr;
    };
    // The sign calls gave bon number 2, rechnung 3 and the cancellation of bon 4. Looking up bon
    // must therefore find 4, its latest record, while another register or an unknown id finds
    // nothing.
    const Case cases[] = {{bon, "KASSE-01", true, "4"}, {rechnung, "KASSE-01", true, "3"},
                          {rechnung, "KASSE-02", false, ""}, {9999, "KASSE-01", false, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(unit->LoadRSVKInfoFromBuchungID(c.id, QString::fromLatin1(c.kasse), QStringLiteral("BB")), c.found);
        if (c.found) {
            EXPECT_EQ(unit->RSVK_Info_BelegNr(), QString::fromLatin1(c.nr));
            EXPECT_FALSE(unit->RSVK_Info_QRCode().isNull());
            EXPECT_FALSE(unit->RSVK_Info_Ausgefallen());
        }
    }
}

TEST_F(RksvSigningTest, TheRecordTakesTheGivenMomentOnlyForAValidDateText)
{
    struct Case
    {
        const char *datum;
        const char *zeit;
        const char *zeitstempel;
    };
    // Only a real date in the form dd.MM.yyyy counts, with blanks around it allowed. In all other
    // cases the booking's own date and time are used, and the given time is ignored too.
    const Case cases[] = {
        {"", "", "2026-03-10T12:00:00"},
        {"", "09:15:00", "2026-03-10T12:00:00"},
        {"   ", "09:15:00", "2026-03-10T12:00:00"},
        {"31.02.2026", "09:15:00", "2026-03-10T12:00:00"},
        {"2026-03-11", "09:15:00", "2026-03-10T12:00:00"},
        {"11.03.2026", "09:15:00", "2026-03-11T09:15:00"},
        {" 11.03.2026 ", "23:59:59", "2026-03-11T23:59:59"},
    };
    std::vector<Erwartet> erwartet;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.datum);
        const qint32 id = buchung(march, noon, QStringLiteral("BAR"), {{"1,00", 20, "1"}});
        EXPECT_EQ(sign(id, false, QString::fromLatin1(c.datum), QString::fromLatin1(c.zeit)), QString());
        erwartet.push_back({"BB", c.zeitstempel, amounts("1,00")});
    }
    // Checked once after the loop, because expectRecords compares the entire chain.
    expectRecords(erwartet);
}
