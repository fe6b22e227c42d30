// One RKSV signing of a booking (its last record read by index, chain value, encrypted
// counter, data string, ES256 through the register's software unit with the check of the
// signature, the outbox row) beside raw OpenSSL signing and verifying the same JWS input.
#include "common/Globals.h"
#include "rksv/RksvDEPAT.h"

#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Recordset.h>
#include <RksvCrypto.h>
#include <TransactionGuard.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/PairedBenchmark.h"
#include "support/RksvCompany.h"

#include <benchmark/benchmark.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

namespace RksvCrypto = platform::signature::RksvCrypto;

void BM_Signing(benchmark::State &state)
{
    benchsupport::RksvCompany company;
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, ZahlArt) "
                                        "VALUES (1, 'BN', ?, ?, 'KASSE-01', 'BAR')"),
                         {QDate(2026, 3, 2), QTime(9, 0, 0)});
    for (int i = 0; i < 20; ++i)
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, GesamtPreisBrutto) "
                                            "VALUES (1, ?, ?, ?)"),
                             {QString::number(4000 + i), i % 2 ? 20.0 : 10.0, 1.25 + i});
    RksvDEPAT *unit = company.unit.get();
    if (!company.ready) {
        state.SkipWithError(unit->ErrorMessage().toStdString().c_str());
        return;
    }
    unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00"));

    // The raw side: a P-256 key of its own, the same JWS input, sign then verify.
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY *)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const QByteArray input = RksvCrypto::JwsSigningInput(
        QStringLiteral("_R1-AT0_KASSE-01_2_2026-03-02T09:00:00_110,00_100,00_0,00_0,00_0,00_AAAAAAAAAAA=_1a2b3c_AAAAAAAAAAA="));

    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    benchsupport::Paired(
        state,
        [&] {
            // Each signing rolls back with its booking's transaction: every round signs the
            // same record number on the same chain.
            ado::TransactionGuard guard(*gConnection);
            const double seconds = benchsupport::Seconds([&] {
                if (!unit->CreateBelegFromBuchung(1, false, QString(), QString()).isEmpty())
                    state.SkipWithError("signing failed");
            });
            oursTimes.push_back(seconds);
            return seconds;
        },
        [&] {
            const double seconds = benchsupport::Seconds([&] {
                std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> sign(EVP_MD_CTX_new(), EVP_MD_CTX_free);
                size_t size = 0;
                EVP_DigestSignInit(sign.get(), nullptr, EVP_sha256(), nullptr, key.get());
                EVP_DigestSign(sign.get(), nullptr, &size, reinterpret_cast<const unsigned char *>(input.constData()),
                               size_t(input.size()));
                std::vector<unsigned char> der(size);
                EVP_DigestSign(sign.get(), der.data(), &size, reinterpret_cast<const unsigned char *>(input.constData()),
                               size_t(input.size()));
                std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> verify(EVP_MD_CTX_new(), EVP_MD_CTX_free);
                EVP_DigestVerifyInit(verify.get(), nullptr, EVP_sha256(), nullptr, key.get());
                if (EVP_DigestVerify(verify.get(), der.data(), size, reinterpret_cast<const unsigned char *>(input.constData()),
                                     size_t(input.size()))
                    != 1)
                    state.SkipWithError("raw verify failed");
            });
            rawTimes.push_back(seconds);
            return seconds;
        });
    benchsupport::MedianCounters(state, oursTimes, rawTimes, "us", 1e6);
}
BENCHMARK(BM_Signing)->Unit(benchmark::kMicrosecond)->Iterations(500)->UseManualTime();

} // namespace
