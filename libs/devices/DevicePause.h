#pragma once

#include "vyxoposdllext_export.h"

#include <functional>

namespace VyxOposDllExt {

// The library's one pause: the card terminal dialogs show an outcome for a moment before
// they close, blocking as they always did. Tests replace it (with nothing, for no wait); an
// empty function restores the blocking sleep.
VYXOPOSDLLEXT_EXPORT void SetPause(std::function<void(int milliseconds)> pause);

// The card terminal dialogs start their blocking command from a timer, 500 ms after they
// show, so that they are on the screen first. Tests shorten the wait; a negative value
// restores it.
VYXOPOSDLLEXT_EXPORT void SetStartDelay(int milliseconds);

namespace Internal {
void Pause(int milliseconds);
int StartDelay();
} // namespace Internal

} // namespace VyxOposDllExt
