/*
 * Wraps a running ReportEngine job. The guard clears its open flag before it calls the engine, so
 * whichever of end, abort or the destructor comes first closes the job, and later calls do
 * nothing. The free functions build on this for page breaks, the preview and progress numbers.
 */
#include "PrintJobHelpers.h"

#include "PrintConstants.h"
#include "ReportEngine.h"

#include <QLoggingCategory>
#include <QString>

Q_LOGGING_CATEGORY(lcJobHelpers, "vyx.print.job")

namespace print {

JobGuard::JobGuard(ReportEngine &engine)
    : m_engine(engine)
{
}

JobGuard::~JobGuard()
{
    if (m_open)
        abort();
}

int JobGuard::end()
{
    if (!m_open)
        return Constants::Ok;
    m_open = false;
    return m_engine.endJob(0);
}

void JobGuard::abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_engine.abortJob();
    m_engine.endJob(0);
}

int PrintLineWithPageBreak(ReportEngine &engine)
{
    int result = engine.printLine();
    if (result != Constants::PageFull)
        return result;
    engine.printPage();
    result = engine.printLine();
    if (result == Constants::PageFull)
        qCWarning(lcJobHelpers) << "the engine reported a full page twice for one line";
    return result;
}

int EndJobShowingPreview(ReportEngine &engine, JobGuard &guard, int destination, const QString &templatePath,
                         QWidget *owner, bool *putOutFromPreview)
{
    if (putOutFromPreview)
        *putOutFromPreview = false;
    // The job is closed first; the preview opens only on an Ok result. A guard already finished
    // also gives Ok here.
    const int ended = guard.end();
    if (ended == Constants::Ok && destination == Constants::DestinationPreview) {
        const bool putOut = engine.showPreview(templatePath, QString(), owner) == Constants::PutOut;
        if (putOutFromPreview)
            *putOutFromPreview = putOut;
        engine.deletePreview(templatePath, QString());
    }
    return ended;
}

int ProgressPercent(long long position, long long count)
{
    if (count <= 0)
        return 0;
    const long long scaled = position * 100;
    // 3 of 8: 300 / 8 is 37, remainder 4; twice 4 equals 8, a tie, and 37 is odd, so 38. 1 of 8:
    // 12, remainder 4, a tie again, but 12 is even and stays.
    long long quotient = scaled / count;
    const long long remainder = scaled % count;
    if (remainder * 2 > count || (remainder * 2 == count && quotient % 2 != 0))
        ++quotient;
    return int(quotient);
}

} // namespace print
