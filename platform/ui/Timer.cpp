/*
 * Runs a QTimer only while it is enabled and its interval is positive; each setter call begins the
 * count anew.
 */
#include "Timer.h"

#include <algorithm>

namespace platform::ui {

Timer::Timer(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { emit Tick(); });
}

void Timer::setInterval(int milliseconds)
{
    // Negative values become 0, which stops the timer.
    m_interval = std::max(0, milliseconds);
    restart();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void Timer::restart()
{
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace platform::ui
