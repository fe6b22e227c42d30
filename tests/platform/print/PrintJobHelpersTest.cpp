/*
 * Checks the helpers for print jobs without printing: a RecordingEngine logs the calls it gets as
 * strings and returns scripted results, so a test compares the exact order of calls.
 */
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <RecordingEngine.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace print;

// 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. A count of 0 must give 0 instead of
// dividing.
TEST(PrintJobHelpers, ProgressPercentRoundsHalvesToEven)
{
    struct Case { long long position; long long count; int percent; };
    const Case cases[] = {{1, 2, 50}, {2, 2, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {7, 8, 88},
                          {1, 3, 33}, {2, 3, 67}, {0, 0, 0}, {1, 200, 0}, {3, 200, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(ProgressPercent(c.position, c.count), c.percent) << c.position << "/" << c.count;
}

TEST(PrintJobHelpers, GuardEndsOrAbortsEveryJob)
{
    vyxtest::RecordingEngine engine;
    {
        // The inner scope destroys the guard before the calls are compared, so a second endJob
        // from its destructor would show.
        JobGuard guard(engine);
        EXPECT_EQ(guard.end(), 0);
    }
    EXPECT_EQ(engine.calls, QStringList{"endJob(0)"});

    engine.calls.clear();
    try {
        JobGuard guard(engine);
        // Leaves the scope without end(), so the destructor has to abort the job first and then
        // end it.
        throw std::runtime_error("Fehler im Katalog");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(engine.calls, (QStringList{"abortJob()", "endJob(0)"}));
}

TEST(PrintJobHelpers, PageBreakRetriesOnceAndReportsARepeatedPageFull)
{
    struct Case { QList<int> lineResults; int result; QStringList calls; };
    // A second PageFull is returned without another printPage, and Cancelled is not retried at
    // all.
    const Case cases[] = {
        {{0}, 0, {"printLine()"}},
        {{Constants::PageFull, 0}, 0, {"printLine()", "printPage()", "printLine()"}},
        {{Constants::PageFull, Constants::PageFull}, Constants::PageFull, {"printLine()", "printPage()", "printLine()"}},
        {{Constants::Cancelled}, Constants::Cancelled, {"printLine()"}},
    };
    for (const Case &c : cases) {
        vyxtest::RecordingEngine engine;
        engine.script(QStringLiteral("printLine"), c.lineResults);
        EXPECT_EQ(PrintLineWithPageBreak(engine), c.result);
        EXPECT_EQ(engine.calls, c.calls);
    }
}
