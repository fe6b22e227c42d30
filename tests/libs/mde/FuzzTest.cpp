// The scanner's receiving side and the record reading on the seeds and on random and mutated
// input with a fixed seed: nothing may crash or hang, and every line but "OVER" is answered
// once. VYX_FUZZ_SECONDS makes the run longer (a minute for a release check);
// VYX_FUZZ_CORPUS_OUT names a folder the seeds are written to for the libFuzzer target.
#include "fuzz/MDEFuzzEntry.h"

#include <RandomEdits.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace {

TEST(MDEFuzz, SeedsAndMutations)
{
    const QList<QByteArray> seeds = mdetest::FuzzSeeds();
    const QString out = qEnvironmentVariable("VYX_FUZZ_CORPUS_OUT");
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        EXPECT_EQ(mdetest::FuzzMDE(seeds[i]), QString()) << i;
        if (!out.isEmpty()) {
            QFile file(QDir(out).filePath(QStringLiteral("seed%1").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(seeds[i]);
        }
    }

    const int seconds = qMax(2, qEnvironmentVariableIntValue("VYX_FUZZ_SECONDS"));
    const QByteArray pieces[] = {"\r", "ACK\r", "ack", "OVER\r", "OVER", ";", "\x02", "\x03\x03\r", "\n", "2.5", "2,5",
                                 "24.12.2008", "14:05:30", "4006381333931", QByteArray(1, '\0'), "\xff", QByteArray(300, '9')};
    std::mt19937 random(20261217);
    const auto [rounds, ms] = vyxtest::MutateForSeconds(
        seeds, random, pieces, 8, [&](QByteArray &in, qsizetype at) { in.insert(at, seeds[random() % seeds.size()]); },
        seconds, [](const QByteArray &input) {
            const QString failure = mdetest::FuzzMDE(input);
            EXPECT_EQ(failure, QString()) << input.toHex().toStdString();
            return failure.isEmpty();
        });
    EXPECT_GT(rounds, 10);
    std::cout << "[ fuzz ] " << rounds << " inputs in " << ms << " ms\n";
}

} // namespace
