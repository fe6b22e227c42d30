#include "KeyRouting_p.h"

#include "KeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform::ui::Internal {

namespace {

// A key a handler substituted is sent to the control again; while it travels it must not
// reach the handlers a second time.
struct Replay
{
    const QEvent *event = nullptr;
    const void *owner = nullptr;
};
Replay g_replaying;

void deliver(QObject *receiver, QKeyEvent &event, const void *owner)
{
    const Replay previous = g_replaying;
    g_replaying = {&event, owner};
    QCoreApplication::sendEvent(receiver, &event);
    g_replaying = previous;
}

} // namespace

bool RouteKeyEvent(QObject *receiver, QEvent *event, const KeyHandlers &handlers,
                   const void *owner)
{
    if (event == g_replaying.event && owner == g_replaying.owner)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int originalCode = VirtualKeyFromQt(keyEvent->key(), keyEvent->modifiers());
    int keyCode = originalCode;
    int shift = ShiftMaskFromModifiers(keyEvent->modifiers());

    if (event->type() == QEvent::KeyRelease) {
        // A held key repeats its press (and its character) but is released once: the
        // releases Qt adds between the repeated presses are no key-up.
        if (keyEvent->isAutoRepeat())
            return false;
        if (handlers.keyUp && originalCode != 0)
            handlers.keyUp(keyCode, shift);
        return keyCode == 0 && originalCode != 0;
    }

    if (handlers.keyDown && originalCode != 0) {
        handlers.keyDown(keyCode, shift);
        if (keyCode == 0)
            return true;
        if (keyCode != originalCode) {
            const int qtKey = QtKeyFromVirtualKey(keyCode);
            Qt::KeyboardModifiers modifiers = ModifiersFromShiftMask(shift);
            if (IsKeypadVirtualKey(keyCode))
                modifiers |= Qt::KeypadModifier;
            QKeyEvent replaced(QEvent::KeyPress, qtKey, modifiers);
            deliver(receiver, replaced, owner);
            return true;
        }
    }

    const int originalAscii = KeyAsciiOf(*keyEvent);
    if (!handlers.keyPress || originalAscii == 0)
        return false;
    int keyAscii = originalAscii;
    handlers.keyPress(keyAscii);
    if (keyAscii == 0)
        return true;
    if (keyAscii != originalAscii) {
        const QString text{QChar(char16_t(keyAscii))};
        const int qtKey = keyAscii == 13 ? int(Qt::Key_Return) : int(text.toUpper().at(0).unicode());
        QKeyEvent replaced(QEvent::KeyPress, qtKey, keyEvent->modifiers(), text);
        deliver(receiver, replaced, owner);
        return true;
    }
    return false;
}

} // namespace platform::ui::Internal
