#include "RksvFixture.h"
#include "RksvVerifier.h"

#include <RksvCrypto.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace rksvtest;
namespace RksvCrypto = platform::signature::RksvCrypto;

namespace {

class RksvVerifierTest : public RksvFixture
{
protected:
    QStringList verify(const std::vector<VerifierInput> &inputs)
    {
        return RunVerifier(env.path(QString()), KassenId, unit->Unit()->Certificate(), inputs);
    }
};

} // namespace

TEST_F(RksvVerifierTest, AnIndependentVerifierAcceptsTheChainAndBitesOnEveryFault)
{
    // Bookings across a month and a year change, cancellations, withdrawals and deposits, a
    // failed signature with its collective receipt, then the end receipt.
    const QDate day = mixedChain(30);
    ASSERT_EQ(unit->CreateEndBeleg(day.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("20:00:00")), QString());

    QStringList records;
    QStringList kinds;
    for (const DEPSatz &r : unit->Records()) {
        records << r.DEPCode;
        kinds << r.BelegTyp;
    }
    ASSERT_TRUE(kinds.contains(QStringLiteral("MB")));
    ASSERT_TRUE(kinds.contains(QStringLiteral("JB")));
    ASSERT_EQ(kinds.last(), QStringLiteral("EB"));
    ASSERT_EQ(std::count_if(records.begin(), records.end(), [](const QString &r) { return RksvCrypto::IsFailedSignature(r); }),
              1);
    // Negative fixtures: each fault is found.
    QStringList altered = records;
    QString &victim = altered[10];
    const int at = victim.indexOf(QLatin1Char('.')) + 20;
    victim[at] = victim[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QStringList swapped = records;
    swapped.swapItemsAt(20, 21);
    QStringList unmarked = records;
    const int storno = int(std::find_if(records.begin(), records.end(),
                                        [](const QString &r) { return RksvCrypto::JwsPayload(r).contains(QStringLiteral("_U1RP_")); })
                           - records.begin());
    ASSERT_LT(storno, records.size());
    // A cancellation signed again without its marker: the counter it then carries is not the
    // running sum of the amounts.
    const QString payload = RksvCrypto::JwsPayload(records.at(storno));
    QStringList f = payload.split(QLatin1Char('_'));
    f[10] = RksvCrypto::EncryptTurnover(Key, KassenId, f.at(3), 0);
    const QByteArray input = RksvCrypto::JwsSigningInput(f.join(QLatin1Char('_')));
    unmarked[storno] = RksvCrypto::JwsCompact(f.join(QLatin1Char('_')), unit->Unit()->Sign(input).signature);

    // One run: the chain as made, then each fault, which must be found.
    const QStringList said = verify({{records, Key},
                                     {altered, Key},
                                     {swapped, Key},
                                     {records, RksvCrypto::GenerateAesKey()},
                                     {unmarked, Key}});
    ASSERT_EQ(said.size(), 5) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.at(0), QStringLiteral("ok %1").arg(records.size()));
    const char *faults[] = {"one altered byte", "two records swapped", "a wrong key", "a cancellation without its marker"};
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(said.at(i + 1).startsWith(QStringLiteral("ok"))) << faults[i];
}
