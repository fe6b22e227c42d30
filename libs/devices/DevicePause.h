#pragma once

#include "vyxoposdllext_export.h"

#include <functional>

namespace VyxOposDllExt {

// The library's one pause: the card terminal dialogs show an outcome for a moment before
// they close, blocking as they always did. Tests replace it (with nothing, for no wait); an
// empty function restores the blocking sleep.
VYXOPOSDLLEXT_EXPORT void SetPause(std::function<void(int milliseconds)> pause);

namespace Internal {
void Pause(int milliseconds);
} // namespace Internal

} // namespace VyxOposDllExt
