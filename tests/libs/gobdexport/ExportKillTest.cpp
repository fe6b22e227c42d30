#include "ExportChild.h"
#include "GoBDFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <Export.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using gobdtest::GoBDTest;

class ExportKillTest : public GoBDTest
{
protected:
    std::map<QString, QByteArray> periodFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const QString &name : entries(periodFolder()))
            files[name] = readFile(periodFolder() + name);
        return files;
    }

    // A period folder a tax auditor's import reads as it stands.
    void expectComplete() const
    {
        const Outcome lint = xmllint(periodFolder());
        EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
        const Outcome read = readSet(periodFolder());
        EXPECT_EQ(read.exitCode, 0) << read.out.toStdString();
        EXPECT_EQ(entries(periodFolder()).size(), 15);
    }
};

// An export killed at random points of its run, again and again: first with no period folder
// yet, then over a complete earlier export of the same period. Afterwards the output folder
// holds at most the hidden temporary folder beside either no period folder or a complete one,
// and an earlier export stays as it was until a run completes.
TEST_F(ExportKillTest, AKilledExportLeavesNoHalfSet)
{
    fillCompany();
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // The lines the child reports during a run with article data: RUN, 15 files, then OUTCOME
    // once the set was put into place.
    const QString temporary = QStringLiteral(".GDPdU_20240101_20241231.tmp");
    const QString period = QStringLiteral("GDPdU_20240101_20241231");
    int completed = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const bool earlier = QFileInfo::exists(periodFolder());
        const auto before = periodFiles();
        // Each run sees other data: a completed run can be told from the earlier one.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt=? WHERE BelegTyp='RG' AND BelegNr=1;"),
                             {QStringLiteral("Runde %1").arg(round)});

        gobdtest::ExportChild child;
        child.start(outputFolder());
        const int point = std::uniform_int_distribution<int>(0, 16)(random);
        bool reached = false;
        if (point == 0)
            reached = child.waitFor("RUN");
        else if (point <= 15)
            reached = child.waitFor("WRITTEN ", point);
        else
            reached = child.waitFor("OUTCOME ");
        ASSERT_TRUE(reached) << child.output().toStdString();
        child.kill();
        const bool finished = child.output().contains("OUTCOME ");

        QStringList allowed = {period, temporary};
        for (const QString &entry : entries(outputFolder()))
            EXPECT_TRUE(allowed.contains(entry)) << entry.toStdString();
        if (!QFileInfo::exists(periodFolder())) {
            EXPECT_FALSE(earlier) << "an earlier export vanished";
            EXPECT_FALSE(finished);
            continue;
        }
        const auto after = periodFiles();
        if (after == before) {
            EXPECT_FALSE(finished) << "the run ended, yet the earlier export is unchanged";
            continue;
        }
        // A new set: the run came through putting it into place.
        ++completed;
        expectComplete();
        EXPECT_TRUE(readFile(periodFolder() + QStringLiteral("Rechnung.csv"))
                        .contains(QStringLiteral(";Runde %1;").arg(round).toLatin1()));
    }
    // The folder of the last round is complete whichever way it came.
    if (QFileInfo::exists(periodFolder()))
        expectComplete();
    RecordProperty("completed", completed);
}

} // namespace
