#include "ImportFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <ImportRun.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace importtest {

namespace {

// How a row of the run below fails: not at all, refused before it writes, refused after its
// first write, or by an error that is not the writer's refusal before it writes.
enum class Failing { No, Before, After, Error };

} // namespace

class ImportRunTest : public ImportTest
{
};

// Rows that fail before or after writing, at the start, the end and the edges of the run's
// batches (4096 rows), in runs of several lengths: exactly the other rows land, each whole; the
// failures come in row order with their reasons; the hook and the progress see every row once
// and in order; a failing row runs once; where every failure is a refusal before any write, so
// does every other row (its batch goes on).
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
        {10, {{2, Failing::Before}, {5, Failing::After}, {7, Failing::Before}}},
        {10, {{1, Failing::Before}, {4, Failing::Error}, {6, Failing::Before}}},
        {4200, {{0, Failing::Before}, {1, Failing::After}, {5, Failing::Before}, {4095, Failing::After},
                {4096, Failing::Before}, {4100, Failing::After}, {4101, Failing::After}, {4199, Failing::After}}},
        {4200, {{3, Failing::Before}, {4095, Failing::Before}, {4096, Failing::Before}, {4199, Failing::Before}}},
        {4097, {{4096, Failing::After}}},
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
                if (failing != c.failing.end() && failing->second == Failing::Error)
                    throw std::runtime_error("Fehler " + std::to_string(n));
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
            expectedFailures.emplace_back(n + 2, (how == Failing::Before  ? QStringLiteral("vorher %1")
                                                  : how == Failing::After ? QStringLiteral("nachher %1")
                                                                          : QStringLiteral("Fehler %1"))
                                                     .arg(n));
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
        if (std::all_of(c.failing.begin(), c.failing.end(), [](const auto &f) { return f.second == Failing::Before; })) {
            for (int n = 0; n < c.rows; ++n)
                ASSERT_EQ(runs[n], 1) << "row " << n;
        }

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
