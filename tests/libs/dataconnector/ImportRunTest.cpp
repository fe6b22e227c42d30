#include "ImportFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <ImportRun.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace importtest {

namespace {

// How a row of the run below fails: not at all, before it writes, or after its first write.
enum class Failing { No, Before, After };

} // namespace

class ImportRunTest : public ImportTest
{
};

// Rows that fail before or after writing, at the start, the end and the edges of the run's
// batches, in runs of several lengths: exactly the other rows land, each whole; the failures
// come in row order with their reasons; the hook and the progress see every row once and in
// order; a failing row runs once.
TEST_F(ImportRunTest, EveryRowLandsWholeOrNotAtAll)
{
    gConnection->Execute(QStringLiteral("CREATE TABLE vyx_run (n INTEGER, part INTEGER);"));
    struct Case
    {
        int rows;
        std::map<int, Failing> failing;
    };
    const Case cases[] = {
        {3, {}},
        {3, {{0, Failing::After}, {2, Failing::Before}}},
        {600, {{0, Failing::Before}, {1, Failing::After}, {255, Failing::After}, {256, Failing::Before},
               {300, Failing::After}, {301, Failing::After}, {511, Failing::Before}, {599, Failing::After}}},
        {257, {{256, Failing::After}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.failing.size() << " failing");
        gConnection->Execute(QStringLiteral("DELETE FROM vyx_run;"));
        std::vector<PreviewRow> rows(std::size_t(c.rows));
        for (int i = 0; i < c.rows; ++i)
            rows[std::size_t(i)].line = i + 2;
        std::map<int, int> runs;
        std::vector<int> hooked;
        std::vector<int> progressed;
        const RunOutcome outcome = RunImport(
            *gConnection, rows,
            [&](const PreviewRow &row) {
                const int n = row.line - 2;
                ++runs[n];
                const auto failing = c.failing.find(n);
                if (failing != c.failing.end() && failing->second == Failing::Before)
                    throw RowRefused(QStringLiteral("vorher %1").arg(n));
                gConnection->Execute(QStringLiteral("INSERT INTO vyx_run (n, part) VALUES (?, 1);"), {n});
                if (failing != c.failing.end())
                    throw RowRefused(QStringLiteral("nachher %1").arg(n));
                gConnection->Execute(QStringLiteral("INSERT INTO vyx_run (n, part) VALUES (?, 2);"), {n});
            },
            [&](int done, int total) {
                EXPECT_EQ(total, c.rows);
                progressed.push_back(done);
            },
            [&](int index) { hooked.push_back(index); });

        ASSERT_FALSE(outcome.aborted) << outcome.abortReason.toStdString();
        EXPECT_EQ(outcome.imported, c.rows - int(c.failing.size()));
        std::vector<std::pair<int, QString>> failures;
        for (const RowFailure &f : outcome.failures)
            failures.emplace_back(f.line, f.reason);
        std::vector<std::pair<int, QString>> expectedFailures;
        for (const auto &[n, how] : c.failing)
            expectedFailures.emplace_back(
                n + 2, (how == Failing::Before ? QStringLiteral("vorher %1") : QStringLiteral("nachher %1")).arg(n));
        EXPECT_EQ(failures, expectedFailures);

        std::vector<int> everyRow(std::size_t(c.rows));
        for (int i = 0; i < c.rows; ++i)
            everyRow[std::size_t(i)] = i;
        EXPECT_EQ(hooked, everyRow);
        for (int &i : everyRow)
            ++i;
        EXPECT_EQ(progressed, everyRow);
        for (const auto &[n, how] : c.failing)
            EXPECT_EQ(runs[n], 1) << "row " << n;

        QStringList expectedRows;
        for (int n = 0; n < c.rows; ++n) {
            if (!c.failing.count(n))
                expectedRows << QStringLiteral("%1|1").arg(n) << QStringLiteral("%1|2").arg(n);
        }
        EXPECT_EQ(shell(QStringLiteral("SELECT n, part FROM vyx_run ORDER BY n, part;")), expectedRows);
        EXPECT_EQ(gConnection->transactionLevel(), 0);
    }
}

} // namespace importtest
