/*
 * Filters key presses and releases at application level, so a window's handlers get them before
 * the receiving widget does. The filter skips events outside the window, recognises a key it has
 * already seen, and passes the rest to RouteKeyEvent, whose result decides whether Qt goes on
 * delivering the key.
 */
#include "KeyPreview.h"

#include "KeyRouting_p.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform::ui {

KeyPreview::KeyPreview(QWidget *window)
    : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (!m_window || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // isAncestorOf stops at window borders, so keys in a separate dialog parented to this window
    // are not previewed.
    if (widget != m_window && !m_window->isAncestorOf(widget))
        return false;
    // A key the focused control ignores travels on to its parents; the window sees it once,
    // on its way to the first receiver.
    const auto *keyEvent = static_cast<const QKeyEvent *>(event);
    if (event == m_lastEvent && m_lastReceiver && m_lastReceiver != watched && int(event->type()) == m_lastType
        && keyEvent->key() == m_lastKey && keyEvent->timestamp() == m_lastTimestamp
        && widget->isAncestorOf(static_cast<QWidget *>(m_lastReceiver.data()))) {
        // Moving the receiver up lets the next parent match as well.
        m_lastReceiver = watched;
        return false;
    }
    // The pointer is only compared, never dereferenced, because the event may be gone by the next
    // call.
    m_lastEvent = event;
    m_lastType = int(event->type());
    m_lastReceiver = watched;
    m_lastKey = keyEvent->key();
    m_lastTimestamp = keyEvent->timestamp();
    const Internal::KeyHandlers handlers{
        [this](int &code, int &shift) { emit KeyDown(code, shift); },
        [this](int &ascii) { emit KeyPress(ascii); },
        [this](int &code, int &shift) { emit KeyUp(code, shift); },
    };
    return Internal::RouteKeyEvent(watched, event, handlers, this);
}

} // namespace platform::ui
