/*
 * Tests how document, voucher and group numbers are handed out, with one station, with two
 * stations in one process and with two separate processes. Receipts draw on a counter in the
 * company row, the circle, which is read by one call and advanced by another, so both belong in
 * one transaction with the insert. Other document kinds take the highest booked number plus one.
 * The stations share the database, but each has its own connection and its own copy of the company
 * row, and the tests switch between them through the globals.
 */
#include "FirmaFixture.h"
#include "StationProcess.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QSet>

using namespace mdlDezuzorurodu50;

namespace {

// An unknown code gets index 0 just like BN, so only the empty name tells the two apart. Case does
// not matter, but a leading space does. In the other direction, an index outside 0 to 5 gives an
// empty code.
TEST(BelegTyp, CodesIndexesAndNames)
{
    const struct
    {
        const char *code;
        int index;
        const char *name;
    } cases[] = {
        {"BN", 0, "Kassenbon"},       {"rg", 1, "Rechnung"},     {"Ag", 2, "Angebot"},
        {"LS", 3, "Lieferschein"},    {"bs", 4, "Kunden Bestellung"}, {"gs", 5, "Gutschrift"},
        {"XX", 0, ""},                {"", 0, ""},               {" GS", 0, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetBelegTypIndex(QString::fromLatin1(c.code)), c.index) << c.code;
        EXPECT_EQ(GetBelegTypName(QString::fromLatin1(c.code)), QString::fromUtf8(c.name)) << c.code;
    }
    const char *const codes[] = {"BN", "RG", "AG", "LS", "BS", "GS"};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(GetBelegTypCode(index), QLatin1String(codes[index]));
    EXPECT_EQ(GetBelegTypCode(-1), QString());
    EXPECT_EQ(GetBelegTypCode(6), QString());
}

class BelegNummernTest : public firmatest::FirmaTest
{
protected:
    void addBeleg(const char *kind, qint32 belegNr)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (?, ?);"),
                             {belegNr, QString::fromLatin1(kind)});
    }
    // The update bypasses gFirmenDaten, so the recordset is read again afterwards; otherwise it
    // could still show the old row.
    void setCompany(const QString &assignments, const ado::ParameterList &values)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET %1;").arg(assignments), values);
        gFirmenDaten->Requery();
    }
    // Asks the database itself, so that a stale gFirmenDaten cannot distort the check.
    qint64 circle() { return value(QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;")).toLongLong(); }

    // One register receipt as the posting books it: number, advance and head in one transaction.
    qint32 bookReceipt(bool failAfterAdvance = false)
    {
        // Leaving before the commit, by the early return or by the exception, takes back the
        // advance and the head together.
        ado::TransactionGuard transaction(*gConnection);
        const qint32 belegNr = GetNewBelegNr(BelegTyp::BN, false);
        // 0 means that no number can be given, so nothing is advanced or stored.
        if (belegNr == 0)
            return 0;
        IncNK_BN(false);
        addBeleg("BN", belegNr);
        if (failAfterAdvance)
            throw platform::Error(3022, QStringLiteral("Test"), QStringLiteral("the receipt's lines failed"));
        transaction.commit();
        return belegNr;
    }
};

TEST_F(BelegNummernTest, ReceiptsRunOnTheCircleAndOtherKindsOnTheHighestNumber)
{
    for (const qint32 nr : {3, 41, 17})
        addBeleg("BN", nr);
    addBeleg("RG", 7);
    setCompany(QStringLiteral("NK_BN=?"), {100});

    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, false), 100);
    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, false), 100) << "taking a number does not advance the circle";
    // With true the circle at 100 is passed over and the highest receipt counts: 41 + 1. The gaps
    // below 41 are not filled.
    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, true), 42);
    // Each kind is counted by itself: invoice 7 leads to 8, and the first offer gets 1 despite the
    // receipts.
    EXPECT_EQ(GetNewBelegNr(BelegTyp::RG, false), 8);
    EXPECT_EQ(GetNewBelegNr(BelegTyp::AG, false), 1);
    EXPECT_EQ(GetNewBelegNr(6, false), 0);
    EXPECT_EQ(GetNewBelegNr(-1, true), 0);

    // The flag has to match the one used for taking the number: with true the circle was not used,
    // so it must not move.
    IncNK_BN(true);
    EXPECT_EQ(circle(), 100);
    IncNK_BN(false);
    EXPECT_EQ(circle(), 101);
    EXPECT_EQ(gFirmenDaten->Fields("NK_BN").Value().toLongLong(), 101) << "the company row is read again";

    // Another station's advance is seen at the next number.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET NK_BN=250;"));
    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, false), 250);

    setCompany(QStringLiteral("NK_BN=?"), {ado::Variant::null()});
    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, false), 0) << "no receipt is booked without a circle";
    EXPECT_THROW(IncNK_BN(false), platform::Error);
}

TEST_F(BelegNummernTest, UpToVersionEightReceiptsTakeTheHighestNumberAndTheCircleStands)
{
    for (const qint32 nr : {5, 9})
        addBeleg("BN", nr);
    setCompany(QStringLiteral("SPVersion=8, NK_BN=500"), {});
    // The highest receipt is 9, so 10 comes next although the circle stands at 500.
    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, false), 10);
    IncNK_BN(false);
    EXPECT_EQ(circle(), 500);

    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
    EXPECT_EQ(GetNewBelegNr(BelegTyp::BN, false), 1);
}

TEST_F(BelegNummernTest, TwoStationsTakingNumbersAlternatelyNeverShareOne)
{
    // The second station: its own connection and company row on the same database.
    const auto first = std::make_pair(gConnection, gFirmenDaten);
    // Opening a station puts new objects into both globals, which is why the first pair is saved
    // beforehand.
    firmatest::openStation(gFirmenPath, gDatabasePath);
    const auto second = std::make_pair(gConnection, gFirmenDaten);
    const auto use = [](const auto &station) {
        gConnection = station.first;
        gFirmenDaten = station.second;
    };

    QList<qint32> taken;
    for (int round = 0; round < 6; ++round) {
        use(round % 2 ? second : first);
        taken.append(bookReceipt());
        const qint32 invoice = GetNewBelegNr(BelegTyp::RG, false);
        addBeleg("RG", invoice);
        // Invoices go in negated, because receipt 3 and invoice 3 may both exist and would
        // otherwise look like a duplicate in the common set.
        taken.append(-invoice);
    }
    // A failed booking rolls its advance back; its number goes to the next booking.
    use(first);
    EXPECT_THROW(bookReceipt(true), platform::Error);
    use(second);
    taken.append(bookReceipt());

    EXPECT_EQ(QSet<qint32>(taken.begin(), taken.end()).size(), taken.size()) << "numbers were handed out twice";
    EXPECT_EQ(taken.first(), 1);
    // The six rounds book receipts 1 to 6. The failed booking took 7 and gave it back, so the
    // second station gets 7 and the circle ends at 8.
    EXPECT_EQ(taken.last(), 7);
    EXPECT_EQ(circle(), 8);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='BN';")).toInt(), 7);

    // A station that advances from a circle it read before the other station's advance fails
    // and changes nothing.
    use(first);
    // From here the first station's row says 8, while the next booking moves the stored circle to
    // 9. IncNK_BN is then called without GetNewBelegNr before it, so the old 8 is still in use and
    // the advance must fail.
    gFirmenDaten->Requery();
    use(second);
    EXPECT_EQ(bookReceipt(), 8);
    use(first);
    EXPECT_THROW(IncNK_BN(false), platform::Error);
    EXPECT_EQ(circle(), 9);

    use(second);
    gFirmenDaten->Close();
    gConnection->Close();
    // Puts the fixture's own connection and company row back into the globals after the second
    // station is closed.
    use(first);
}

TEST_F(BelegNummernTest, TwoStationProcessesBookingAtOnceGetDistinctNumbers)
{
    constexpr int perStation = 20;
    firmatest::StationProcess a;
    firmatest::StationProcess b;
    // Both processes are started before either is waited for, so that their bookings can overlap.
    a.start(QStringLiteral("numbers"), perStation);
    b.start(QStringLiteral("numbers"), perStation);
    ASSERT_TRUE(a.finish()) << a.output().toStdString();
    ASSERT_TRUE(b.finish()) << b.output().toStdString();
    EXPECT_TRUE(a.output().contains("BOOKED " + QByteArray::number(2 * perStation))) << a.output().toStdString();
    EXPECT_TRUE(b.output().contains("BOOKED " + QByteArray::number(2 * perStation))) << b.output().toStdString();

    for (const char *kind : {"BN", "RG"}) {
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp=?;"), {kind}).toInt(), 2 * perStation);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT BelegNr) FROM tbBuchung WHERE BelegTyp=?;"), {kind}).toInt(),
                  2 * perStation)
            << kind;
        // Count, distinct count and maximum all being 40 means the numbers run from 1 to 40 with
        // neither duplicates nor gaps.
        EXPECT_EQ(value(QStringLiteral("SELECT MAX(BelegNr) FROM tbBuchung WHERE BelegTyp=?;"), {kind}).toInt(), 2 * perStation);
    }
    EXPECT_EQ(circle(), 2 * perStation + 1);
}

TEST_F(BelegNummernTest, TheVoucherCircleNeverGoesBack)
{
    // A voucher as the new-voucher dialog stores it: number and row in one transaction.
    const auto neu = [this](bool failAfterNumber = false) {
        // The number and its row stand or fall together: an exception before the commit also
        // undoes the advance of the voucher circle.
        ado::TransactionGuard transaction(*gConnection);
        const qint32 id = GetNewGutscheinID();
        gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, Betrag) VALUES (?, 10);"), {id});
        if (failAfterNumber)
            throw platform::Error(3022, QStringLiteral("Test"), QStringLiteral("the voucher was not stored"));
        transaction.commit();
        return id;
    };
    const auto loeschen = [](qint32 id) {
        gConnection->Execute(QStringLiteral("DELETE FROM tbGutscheine WHERE GutscheinID=?;"), {id});
    };
    EXPECT_EQ(neu(), 1);
    EXPECT_EQ(neu(), 2);
    loeschen(2);
    EXPECT_EQ(neu(), 3) << "the deleted highest voucher's number is not given again";
    // This call took 4 before it failed, and the rollback makes 4 available to the next voucher.
    EXPECT_THROW(neu(true), platform::Error);
    EXPECT_EQ(neu(), 4) << "a voucher that was not stored gives its number back";
    loeschen(4);
    loeschen(3);
    loeschen(1);
    EXPECT_EQ(neu(), 5) << "nor is any number of an empty table";
    // Vouchers that arrive without the circle (taken over from another company) move it above
    // them.
    gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID) VALUES (40);"));
    EXPECT_EQ(neu(), 41);
    // The circle holds the next number to give, so it stands at 42 once 41 is stored.
    EXPECT_EQ(value(QStringLiteral("SELECT NK_Gutschein FROM tbFirmenDaten;")).toInt(), 42);
}

TEST_F(BelegNummernTest, PaymentConditionsGroupsAndVouchers)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbZahlArten (ZahlArt, ZahlungsBedingung) VALUES (?, ?), (?, ?);"),
                         {QStringLiteral("Kauf auf 'Rechnung'"), QStringLiteral("Zahlbar in 14 Tagen."),
                          QStringLiteral("BAR"), ado::Variant::null()});
    // The quotes inside the name must not break the lookup. A NULL condition and an unknown
    // payment type both give an empty string.
    EXPECT_EQ(GetZahlungsBedingung(QStringLiteral("Kauf auf 'Rechnung'")), QStringLiteral("Zahlbar in 14 Tagen."));
    EXPECT_EQ(GetZahlungsBedingung(QStringLiteral("BAR")), QString());
    EXPECT_EQ(GetZahlungsBedingung(QStringLiteral("SCHECK")), QString());

    EXPECT_EQ(GetNewGroupID(), 1);
    for (const int group : {3, 7, 3})
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellungTemp (GroupID, EAN) VALUES (?, 'x');"), {group});
    // Highest group plus one; the repeated 3 makes no difference.
    EXPECT_EQ(GetNewGroupID(), 8);

    EXPECT_EQ(GetNewGutscheinID(), 1);
    gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID) VALUES (4), (11);"));
    // The circle stood at 2 after the first call, but stored voucher 11 lifts the next number to
    // 12.
    EXPECT_EQ(GetNewGutscheinID(), 12);
    EXPECT_EQ(GetNewGutscheinID(), 13) << "the circle moves on without a stored voucher";
    gUseGutscheinServer = true;
    EXPECT_EQ(GetNewGutscheinID(), 0) << "with the voucher server on, only the server counts; it is not open";
}

} // namespace
