/*
 * Watches a form through an event filter and turns its activation and close events into signals,
 * where a QueryUnload handler can stop the close.
 */
#include "FormEvents.h"

#include <QEvent>
#include <QWidget>

namespace platform::ui {

FormEvents::FormEvents(QWidget *form)
    : QObject(form), m_form(form)
{
    form->installEventFilter(this);
}

bool FormEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form)
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
        emit Activate();
        break;
    case QEvent::Close: {
        bool cancel = false;
        emit QueryUnload(cancel);
        if (cancel) {
            // Both steps are needed: ignoring the event keeps the window open, and returning true
            // keeps it from the form's own closeEvent.
            event->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
