// The readers of both formats on the seeds and on random and mutated input with a fixed seed:
// nothing may crash or hang. VYX_FUZZ_SECONDS makes the run longer (a minute for a release
// check); VYX_FUZZ_CORPUS_OUT names a folder the seeds are written to for the libFuzzer target.
#include "fuzz/ArticleFileFuzzEntry.h"

#include <BNNRecord.h>
#include <BuschDataRecord.h>
#include <ReadFile.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <RandomEdits.h>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace articlefilestest {
namespace {

TEST(ArticleFileFuzz, SeedsAndMutations)
{
    const QList<QByteArray> seeds = FuzzSeeds();
    const QString out = qEnvironmentVariable("VYX_FUZZ_CORPUS_OUT");
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        FuzzArticleFiles(seeds[i]);
        if (!out.isEmpty()) {
            QFile file(QDir(out).filePath(QStringLiteral("seed%1").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(seeds[i]);
        }
    }

    const int seconds = qMax(2, qEnvironmentVariableIntValue("VYX_FUZZ_SECONDS"));
    const QByteArray pieces[] = {";", "\"", "'", "\r\n", "\r", "\n", ",", ".", "E", "&H", "-", " ", "\x81",
                                 "\xff", QByteArray(1, '\0'), QByteArray(40, ';'), QByteArray(128, '9')};
    std::mt19937 random(20261217);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("artikel.txt"));
    const VyxBuschData::BuschDataRecord busch(19, 7);
    const VyxBNN::BNNRecord bnn({7, 19, 10.7}, QStringLiteral("/nonexistent/BNNWG.ini"), nullptr);
    int round = 0;
    const auto [rounds, ms] = vyxtest::MutateForSeconds(
        seeds, random, pieces, 8, [&](QByteArray &in, qsizetype) { in.append(seeds[random() % seeds.size()]); }, seconds,
        [&](const QByteArray &input) {
            FuzzArticleFiles(input);
            // Every 64th input also goes through the reading frame from a file.
            if (round++ % 64 == 0) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(input);
                file.close();
                articlefiles::ReadFile(path, [&](QByteArrayView line) { return busch.Line(line); });
                articlefiles::ReadFile(path, [&](QByteArrayView line) { return bnn.Line(line); });
            }
            return true;
        });
    EXPECT_GT(rounds, 10);
    std::cout << "[ fuzz ] " << rounds << " inputs in " << ms << " ms\n";
}

} // namespace
} // namespace articlefilestest
