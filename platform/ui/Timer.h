#pragma once

#include "platform_ui_export.h"

#include <QObject>
#include <QTimer>

namespace platform::ui {

// The forms' timer: Interval in milliseconds, Enabled, and the timer event (Tick) on the UI
// thread.
// Enabling starts the count afresh; an interval of 0 keeps it from firing. Handlers that
// want one tick disable it first; ticks may arrive while a modal dialog or DoEvents runs.
class PLATFORM_UI_EXPORT Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void Tick();

private:
    void restart();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
};

} // namespace platform::ui
