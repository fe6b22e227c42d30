/*
 * Checks the import that signs the bookings already in the main database into an empty DEP. The
 * fixture's start receipt is removed first, because the import makes its own and refuses a
 * register that has a chain. The tests insert bookings, call ImportBuchungen() directly or through
 * frmRSVKImport, and compare Records() with the expected chain. An empty answer means success, and
 * after a failure the DEP must still be empty so that the import can be repeated.
 */
#include "RksvFixture.h"
#include "RksvVerifier.h"
#include "common/Globals.h"
#include "rksv/frmRSVKImport.h"

#include <Connection.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <RksvCrypto.h>

#include <gtest/gtest.h>

using namespace rksvtest;
namespace RksvCrypto = platform::signature::RksvCrypto;

namespace {

// A register whose DEP is empty, as the start-up finds it before the import.
class RksvImportTest : public RksvFixture
{
protected:
    RksvImportTest()
    {
        // The base constructor has already made a start receipt. The unit is released, the rows
        // are deleted through a separate connection, and a new unit then reads the emptied table.
        unit.reset();
        ado::Connection dep(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + depPath());
        dep.Open();
        dep.Execute(QStringLiteral("DELETE FROM tbDEP"));
        dep.Close();
        unit = makeUnit();
        EXPECT_TRUE(unit->DEPIsOpen());
        EXPECT_FALSE(unit->StartBelegExist());
    }

    // Takes withdrawals and other payment kinds as well: zahlArt decides, not the method's name.
    qint32 sale(QDate day, QTime at, const char *zahlArt, std::vector<Zeile> zeilen)
    {
        return buchung(day, at, QString::fromLatin1(zahlArt), zeilen);
    }
    void execute(const QString &sql, const ado::ParameterList &params = {})
    {
        gConnection->Execute(sql, params);
    }
    qint64 count(const char *sql)
    {
        const auto rows = gConnection->Execute(QString::fromLatin1(sql));
        const qint64 n = rows->Fields(0).Value().toLongLong();
        rows->Close();
        return n;
    }
};

} // namespace

TEST_F(RksvImportTest, SignsEveryBookingInTheOrderMadeWithItsPeriodReceiptsAndVoidsAsSaleAndCancellation)
{
    // Inserted before the 8 o'clock booking, so it has the lower BuchungID. The expected order
    // therefore shows sorting by date and time and not by id.
    const qint32 later = sale(QDate(2025, 3, 15), QTime(9, 0), "BAR", {{"12,50", 20, "4711"}});
    const qint32 earlier = sale(QDate(2025, 3, 15), QTime(8, 0), "KARTE", {{"3,00", 10, "4712"}});
    const qint32 entnahme = sale(QDate(2025, 4, 2), QTime(12, 0), "ENTNAHME", {{"50,00", 0, "ENT"}});
    const qint32 voided = sale(QDate(2026, 1, 5), QTime(10, 30), "BAR", {{"7,00", 20, "4711"}});
    // -1 is true in a Jet yes/no column. This one booking has to produce two records, the sale and
    // its cancellation.
    execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert = -1 WHERE BuchungID = ?"), {voided});
    // Not taken: another register, another payment kind, before 2017.
    const qint32 other = sale(QDate(2025, 3, 20), QTime(8, 0), "BAR", {{"1,00", 20, "4711"}});
    execute(QStringLiteral("UPDATE tbBuchung SET Maschine = 'ANDERE' WHERE BuchungID = ?"), {other});
    sale(QDate(2025, 3, 21), QTime(8, 0), "RECHNUNG", {{"1,00", 20, "4711"}});
    sale(QDate(2016, 12, 30), QTime(8, 0), "BAR", {{"1,00", 20, "4711"}});
    const qint64 bookings = count("SELECT COUNT(*) FROM tbBuchung");

    std::vector<std::pair<int, int>> told;
    ASSERT_EQ(unit->ImportBuchungen([&told](int done, int total) { told.emplace_back(done, total); }), QString());
    // Progress counts bookings, not records: four bookings are reported although nine records
    // arise, and the voided one is a single step.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_TRUE(unit->StartBelegExist());

    struct Expected
    {
        const char *typ;
        qint32 buchungId;
        QDate datum;
        QTime zeit;
        // The running turnover in cents after this record. 3,00 and 12,50 give 1550, the
        // withdrawal of 50,00 gives -3450, the voided sale raises it to -2750 and its cancellation
        // returns it to -3450.
        qint64 umsatz;
        bool storno;
    };
    // Receipts without a booking have id 0. March and April are closed at the time of their last
    // booking, the months without bookings get nothing, and the year 2025 is closed at its last
    // second. January 2026 stays open because no later month follows.
    const Expected expected[] = {
        {"SB", 0, QDate(2025, 3, 15), QTime(8, 0), 0, false},
        {"BB", earlier, QDate(2025, 3, 15), QTime(8, 0), 300, false},
        {"BB", later, QDate(2025, 3, 15), QTime(9, 0), 1550, false},
        {"MB", 0, QDate(2025, 3, 15), QTime(9, 0), 1550, false},
        {"BB", entnahme, QDate(2025, 4, 2), QTime(12, 0), -3450, false},
        {"MB", 0, QDate(2025, 4, 2), QTime(12, 0), -3450, false},
        {"JB", 0, QDate(2025, 12, 31), QTime(23, 59, 59), -3450, false},
        {"BB", voided, QDate(2026, 1, 5), QTime(10, 30), -2750, false},
        {"BB", voided, QDate(2026, 1, 5), QTime(10, 30), -3450, true},
    };
    const QList<DEPSatz> records = unit->Records();
    // Must be fatal, as the loop uses the record's index to read the expected array.
    ASSERT_EQ(records.size(), int(std::size(expected)));
    for (int i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const DEPSatz &r = records.at(i);
        EXPECT_EQ(r.RsvkBelegNr, i + 1);
        EXPECT_EQ(r.BelegTyp, QString::fromLatin1(expected[i].typ));
        EXPECT_EQ(r.BuchungID, expected[i].buchungId);
        EXPECT_EQ(r.Datum, expected[i].datum);
        EXPECT_EQ(r.Zeit, expected[i].zeit);
        EXPECT_EQ(r.Umsatz, expected[i].umsatz);
        // Field 9 holds the turnover counter. A cancellation carries a fixed marker there, so its
        // turnover can be seen in Umsatz but not in the signed text.
        EXPECT_EQ(fields(r).at(9) == RksvCrypto::CancellationField(), expected[i].storno);
        EXPECT_FALSE(RksvCrypto::IsFailedSignature(r.DEPCode));
    }
    // Straight into the DEP; the main database is as it was.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbDEPAusgang"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tbBuchung"), bookings);
    // The codes keep the order of their numbers, since each signed record refers to the one before
    // it.
    QStringList codes;
    for (const DEPSatz &r : records)
        codes << r.DEPCode;
    EXPECT_EQ(RunVerifier(env.path(QString()), KassenId, unit->Unit()->Certificate(), {{codes, Key}}),
              QStringList{QStringLiteral("ok 9")});

    // Only once: the register now has its chain.
    EXPECT_NE(unit->ImportBuchungen(), QString());
    // The refused second run must not have added anything to the nine records.
    EXPECT_EQ(unit->Records().size(), 9);
}

TEST_F(RksvImportTest, AFailureHalfWayWritesNothingAndTheImportCanRunAgain)
{
    sale(QDate(2025, 3, 15), QTime(8, 0), "BAR", {{"12,50", 20, "4711"}});
    // No slot has 7 %. The booking stands between two good ones, so the failure comes after the
    // start receipt and the first sale were due.
    const qint32 bad = sale(QDate(2025, 3, 16), QTime(8, 0), "BAR", {{"1,00", 7, "4711"}});
    sale(QDate(2025, 3, 17), QTime(8, 0), "BAR", {{"2,00", 20, "4711"}});

    struct Case
    {
        const char *why;
        std::function<void()> arrange;
        const char *reason;
    };
    // The order matters, as the cases build on each other. The first needs the 7 % line untouched;
    // the second corrects it to 20 %, so that the refusing unit is the one reason left.
    const Case cases[] = {
        {"a rate in no slot", [] {}, "Der Steuersatz 7 % ist keinem RKSV-Steuersatz zugeordnet."},
        {"the unit refuses",
         [&] {
             execute(QStringLiteral("UPDATE tbBuchungDetail SET SteuerSatz = 20 WHERE BuchungID = ?"), {bad});
             // In daily signing a refusing unit still yields a receipt, as in mixedChain(). The
             // import has to stop instead.
             scripted->setSigning(ScriptedSignatureUnit::Signing::Refuse);
         },
         "Die Signatureinheit hat den Beleg nicht signiert"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        c.arrange();
        const QString answer = unit->ImportBuchungen();
        EXPECT_TRUE(answer.startsWith(QStringLiteral("Die Buchungen konnten nicht in das Datenerfassungsprotokoll "
                                                     "übertragen werden: ")));
        EXPECT_TRUE(answer.contains(QString::fromUtf8(c.reason))) << answer.toStdString();
        EXPECT_TRUE(unit->Records().isEmpty());
        EXPECT_FALSE(unit->StartBelegExist());
    }
    // The same unit goes on without being rebuilt. With the rate corrected and signing restored,
    // three sales in one month and the start receipt make four records.
    scripted->setSigning(ScriptedSignatureUnit::Signing::Real);
    EXPECT_EQ(unit->ImportBuchungen(), QString());
    EXPECT_EQ(unit->Records().size(), 4);
}

TEST_F(RksvImportTest, TheWindowRunsTheImportByItselfAndShowsItsProgress)
{
    sale(QDate(2025, 3, 15), QTime(8, 0), "BAR", {{"12,50", 20, "4711"}});
    sale(QDate(2025, 3, 16), QTime(8, 0), "BAR", {{"2,00", 20, "4711"}});
    // The window works on the fixture's unit, so the records can be read from it after the window
    // has ended.
    frmRSVKImport window(*unit);
    window.reject(); // no way to cancel
    // No button is pressed: the import has to start from within exec(). Accepted also shows that
    // the earlier reject() had no effect.
    EXPECT_EQ(window.exec(), QDialog::Accepted); // ends when the run has ended
    EXPECT_EQ(window.Result(), QString());
    // The bar is found by its object name, so renaming it in the window breaks this lookup.
    auto *bar = window.findChild<platform::ui::ProgressBar *>(QStringLiteral("mainProgressBar"));
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(bar->max(), 2);
    // Two bookings fill the bar to 2 of 2, while the start receipt makes a third record.
    EXPECT_EQ(unit->Records().size(), 3);
}
