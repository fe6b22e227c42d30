/*
 * Status texts go to a replaceable sink or, while none is set, to the log, and the event loop then
 * runs so that windows repaint. Pauses run the same loop in short slices. The sink and the pause
 * switch live in function-local statics without a lock, one of each for the whole process.
 */
#include "StartupSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QScreen>
#include <QThread>
#include <QWidget>

Q_LOGGING_CATEGORY(lcStartup, "vyx.startup")

namespace mdlDezuzorurodu50 {

namespace {

StatusSink &statusSink()
{
    static StatusSink sink;
    return sink;
}

bool &pausesEnabled()
{
    static bool enabled = true;
    return enabled;
}

} // namespace

void SetStatusSink(StatusSink sink)
{
    statusSink() = std::move(sink);
}

void ShowStatus(const QString &text)
{
    if (statusSink())
        statusSink()(text);
    else
        qCInfo(lcStartup) << text;
    QCoreApplication::processEvents();
}

void Pause(int ms)
{
    if (!pausesEnabled() || ms <= 0)
        return;
    // Each round handles pending events for up to 20 ms and sleeps 10 ms, so the wait can run over
    // ms by about one round.
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void SetPausesEnabled(bool enabled)
{
    pausesEnabled() = enabled;
}

QString AppendSlash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

void CentreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        // The frame geometry includes title bar and borders, and move() places that same frame.
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace mdlDezuzorurodu50
