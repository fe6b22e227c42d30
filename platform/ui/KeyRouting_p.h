#pragma once

#include <functional>

class QEvent;
class QObject;

namespace platform::ui::Internal {

// The handlers a control offers for KeyDown(&code, &shift), KeyPress(&ascii) and
// KeyUp(&code, &shift). Any may be empty.
struct KeyHandlers
{
    std::function<void(int &keyCode, int &shift)> keyDown;
    std::function<void(int &keyAscii)> keyPress;
    std::function<void(int &keyCode, int &shift)> keyUp;
};

// Runs a key press or release of receiver through the handlers with the system's codes.
// Returns true when the event is to be swallowed: a handler set the code to 0, or changed
// it, in which case the changed key has already been delivered to receiver in its place.
// Other events return false untouched. owner names the router, so that a key it delivers
// in place of another does not come back to it while other routers still see it.
bool RouteKeyEvent(QObject *receiver, QEvent *event, const KeyHandlers &handlers,
                   const void *owner);

} // namespace platform::ui::Internal
