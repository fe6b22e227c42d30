// The promotion rules and writes: which promotions run, are expired and give their price on a
// day, numbers, deleting with the article rows, the group add and the copy.
#include "PreisAktionFixture.h"

#include "articles/promotions/PreisAktionDaten.h"
#include "articles/promotions/PreisAktionFilter.h"
#include "common/Globals.h"

#include <Connection.h>
#include <Field.h>
#include <PreisAktion.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace aktiontest {
namespace {

using PreisAktionDatenTest = PreisAktionTest;

// The condition is pasted into the SQL text, while its values stay bound through params, so their
// order must match the placeholders. Sorting by AktionID lets a test compare the result with a
// literal list. If no recordset comes back, the list is empty.
QList<qint32> ids(const QString &condition, const ado::ParameterList &params)
{
    QList<qint32> found;
    const auto rows = gConnection->Execute(
        QStringLiteral("SELECT AktionID FROM tbPreisAktion WHERE %1 ORDER BY AktionID;").arg(condition), params);
    for (; rows && !rows->Eof(); rows->MoveNext())
        found << rows->Fields(0).Value().toInt();
    return found;
}

// Each promotion holds its own article "A<id>"; the day decides which ones count.
TEST_F(PreisAktionDatenTest, RunningExpiredAndInEffectAgreeAtTheBoundaries)
{
    const QDate heute = today();
    struct Case
    {
        qint32 id;
        int beginn;   // days from today
        int ende;
        bool laufend;
        bool inKraft;
    };
    // Running looks at the last day only, in effect at both ends. Case 4, from day 1 to day 5,
    // tells the two apart: it counts as running but gives no price. Cases 1 and 2 sit on either
    // side of the last day, -1 and 0.
    const Case cases[] = {
        {1, -10, -1, false, false}, // ended yesterday
        {2, -10, 0, true, true},    // its last day: running, price given
        {3, 0, 5, true, true},      // its first day
        {4, 1, 5, true, false},     // starts tomorrow: running, no price yet
        {5, -3, 3, true, true},
    };
    // Every promotion gets an article of its own, so the look-up for "A4" can only be answered by
    // promotion 4 and the cases do not disturb each other.
    for (const Case &c : cases) {
        aktion(c.id, QStringLiteral("Aktion %1").arg(c.id), heute.addDays(c.beginn), heute.addDays(c.ende));
        artikel(QStringLiteral("A%1").arg(c.id), QStringLiteral("G"));
        aktionsArtikel(c.id, QStringLiteral("A%1").arg(c.id), 1.5);
    }
    // A time of day stored with the last day changes nothing: it is still a whole day.
    gConnection->Execute(QStringLiteral("UPDATE tbPreisAktion SET Ende=? WHERE AktionID=2;"),
                         {QDateTime(heute, QTime(14, 30))});

    // A condition consists of SQL text and the values for its placeholders; both parts have to be
    // passed on together.
    const PreisAktionFilter::Bedingung laufend = PreisAktionFilter::Laufend(heute);
    const PreisAktionFilter::Bedingung abgelaufen = PreisAktionFilter::Abgelaufen(heute);
    const PreisAktionFilter::Bedingung inKraft = PreisAktionFilter::InKraft(heute);
    const QList<qint32> running = ids(laufend.sql, laufend.params);
    const QList<qint32> expired = ids(abgelaufen.sql, abgelaufen.params);
    const QList<qint32> effective = ids(inKraft.sql, inKraft.params);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(running.contains(c.id), c.laufend);
        // Expired is the exact opposite of running, so each promotion falls into one of the two
        // lists and never into both.
        EXPECT_EQ(expired.contains(c.id), !c.laufend);
        EXPECT_EQ(effective.contains(c.id), c.inKraft);
        // The register's look-up follows the same rule.
        EXPECT_EQ(VyxRegeln::FindPreisAktion(*gConnection, QStringLiteral("A%1").arg(c.id), heute).has_value(), c.inKraft);
    }

    // "Delete all expired" takes exactly the expired ones, with their article rows.
    EXPECT_EQ(PreisAktionDaten::LoeschenAbgelaufene(*gConnection, heute), 1);
    // Promotion 2 must survive although its end is stored as today at 14:30. The parentheses
    // around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(ids(QStringLiteral("1=1"), {}), (QList<qint32>{2, 3, 4, 5}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=1;")), 0);
    // Five article rows were added and one went with promotion 1, so four left means that no other
    // promotion lost its row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail;")), 4);
}

TEST_F(PreisAktionDatenTest, ANewPromotionTakesTheHighestNumberPlusOneAndAFreedNumberStartsEmpty)
{
    const QDate heute = today();
    // SetUp has emptied the table, so the first number given out is 1.
    EXPECT_EQ(PreisAktionDaten::Neu(*gConnection, QStringLiteral("Erste"), heute, heute.addDays(1)), 1);
    // Number 7 leaves a gap after 1. The next number must be 8, which shows that the highest
    // number counts and gaps are not filled.
    aktion(7, QStringLiteral("Sieben"), heute, heute.addDays(3));
    const qint32 acht = PreisAktionDaten::Neu(*gConnection, QStringLiteral("Acht"), heute, heute.addDays(2));
    EXPECT_EQ(acht, 8);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM tbPreisAktion WHERE AktionID=8;")).toString(), QStringLiteral("Acht"));
    EXPECT_EQ(value(QStringLiteral("SELECT Ende FROM tbPreisAktion WHERE AktionID=8;")).toDate(), heute.addDays(2));

    artikel(QStringLiteral("4001"), QStringLiteral("G"));
    aktionsArtikel(8, QStringLiteral("4001"), 2.5);
    // With 8 gone the highest number is 7 again, which is why the next promotion is also numbered
    // 8.
    PreisAktionDaten::Loeschen(*gConnection, 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion WHERE AktionID=8;")), 0);
    // The next promotion gets the number again, without the deleted one's articles.
    EXPECT_EQ(PreisAktionDaten::Neu(*gConnection, QStringLiteral("Neu"), heute, heute.addDays(1)), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=8;")), 0);
    // Article rows hang on a promotion by its number alone. A row left behind would give article
    // 4001 the old price of 2.5 under the new promotion, which is in effect today.
    EXPECT_FALSE(VyxRegeln::FindPreisAktion(*gConnection, QStringLiteral("4001"), heute));

    EXPECT_TRUE(PreisAktionDaten::Aendern(*gConnection, 7, QStringLiteral("Sieben neu"), heute.addDays(1), heute.addDays(4)));
    EXPECT_EQ(value(QStringLiteral("SELECT Beginn FROM tbPreisAktion WHERE AktionID=7;")).toDate(), heute.addDays(1));
    // No promotion has number 99, and the change reports that by returning false.
    EXPECT_FALSE(PreisAktionDaten::Aendern(*gConnection, 99, QStringLiteral("weg"), heute, heute.addDays(1)));
}

TEST_F(PreisAktionDatenTest, TheGroupAddReducesUnroundedAndLeavesExistingRowsAlone)
{
    aktion(1, QStringLiteral("Sommer"), today(), today().addDays(5));
    artikel(QStringLiteral("1"), QStringLiteral("Obst"), 1.99);
    artikel(QStringLiteral("2"), QStringLiteral("Obst"), 10.0);
    // This article has no sale price at all; NULL is stored for it.
    artikel(QStringLiteral("3"), QStringLiteral("Obst"), std::nullopt);
    artikel(QStringLiteral("4"), QStringLiteral("Brot"), 3.0);
    // Article 2 is already in the promotion, with a price and counters that the group add could
    // overwrite. The row's ID is kept to check exactly this row afterwards.
    const qint32 vorhanden = aktionsArtikel(1, QStringLiteral("2"), 7.77, 12.5, 3);

    // The result counts the rows added: articles 1 and 3. Article 2 belongs to the group too but
    // is already there.
    EXPECT_EQ(PreisAktionDaten::AddWarenGruppe(*gConnection, 1, QStringLiteral("Obst"), 15), 2);
    const auto preis = [this](const char *ean) {
        return value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail WHERE AktionID=1 AND EAN=?;"),
                     {QString::fromLatin1(ean)})
            .toDouble();
    };
    // The expected value is worked out as price minus price / 100 * percentage: 1.99 / 100 * 15 =
    // 0.2985, which leaves 1.6915.
    EXPECT_DOUBLE_EQ(preis("1"), 1.99 - 1.99 / 100 * 15); // 1,6915, not 1,69
    EXPECT_NEAR(preis("1"), 1.6915, 1e-9);
    // A missing sale price does not keep the article out; it comes in with the price 0.
    EXPECT_DOUBLE_EQ(preis("3"), 0.0);
    EXPECT_DOUBLE_EQ(preis("2"), 7.77);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Erloes FROM tbPreisAktionDetail WHERE ID=?;"), {vorhanden}).toDouble(), 12.5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE EAN='4';")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=1 AND Menge=0 AND Erloes=0 "
                                   "AND EAN IN ('1', '3');")),
              2);

    // Every group, again with another percentage: only the missing article comes in.
    EXPECT_EQ(PreisAktionDaten::AddWarenGruppe(*gConnection, 1, std::nullopt, 50), 1);
    // Half of 3.0. Article 1 keeps its 15 % price in the next check, so a second add does not
    // reprice rows from the first.
    EXPECT_DOUBLE_EQ(preis("4"), 1.5);
    EXPECT_NEAR(preis("1"), 1.6915, 1e-9);
    EXPECT_EQ(PreisAktionDaten::AddWarenGruppe(*gConnection, 1, QStringLiteral("Gibt es nicht"), 10), 0);
}

TEST_F(PreisAktionDatenTest, TheCopySkipsArticlesTheTargetHoldsAndStartsFreshCounters)
{
    aktion(1, QStringLiteral("Quelle"), today(), today().addDays(5));
    aktion(2, QStringLiteral("Ziel"), today(), today().addDays(5));
    for (const char *ean : {"1", "2", "3"})
        artikel(QString::fromLatin1(ean), QStringLiteral("G"));
    // The target already holds article 2 at 9.0, while the source rows offer it at 2.0. The
    // target's price has to win.
    aktionsArtikel(2, QStringLiteral("2"), 9.0);
    const std::vector<PreisAktionDaten::Kopie> rows{
        {QStringLiteral("1"), 1.2345}, {QStringLiteral("2"), 2.0}, {QStringLiteral("3"), ado::Variant::null()}};
    // The result counts the articles left out, not those added: of three rows, 1 and 3 go in and 2
    // is skipped.
    EXPECT_EQ(PreisAktionDaten::Kopieren(*gConnection, 2, rows), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=2;")), 3);
    // All four decimals arrive, so the copy does not round to cents.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail WHERE AktionID=2 AND EAN='1';")).toDouble(),
                     1.2345);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT AktionsPreis FROM tbPreisAktionDetail WHERE AktionID=2 AND EAN='2';")).toDouble(),
                     9.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktionDetail WHERE AktionID=2 AND Menge=0 AND Erloes=0 "
                                   "AND EAN IN ('1', '3');")),
              2);
    // An add through the price dialog leaves the quantity unset and refuses a second row.
    EXPECT_TRUE(PreisAktionDaten::AddArtikel(*gConnection, 1, QStringLiteral("3"), 4.5, ado::Variant::null()));
    // The refusal concerns the pair of promotion and article. Article 3 has been in promotion 2
    // since the copy, and that did not stop the first add to promotion 1.
    EXPECT_FALSE(PreisAktionDaten::AddArtikel(*gConnection, 1, QStringLiteral("3"), 4.0, ado::Variant::null()));
    // NULL here is different from the 0 that the group add and the copy write as the starting
    // quantity.
    EXPECT_TRUE(value(QStringLiteral("SELECT Menge FROM tbPreisAktionDetail WHERE AktionID=1 AND EAN='3';")).isNull());
}

} // namespace
} // namespace aktiontest
