#pragma once

#include "vyxzvtbase_export.h"

#include <QtGlobal>

#include <functional>

namespace VyxZVTBase {

// The 32-bit millisecond clock behind every time limit of the library; it may wrap past
// FFFFFFFFh. A monotonic clock unless replaced.
using TickSource = std::function<quint32()>;

// Replaces the clock, so that tests run the library's time limits without waiting; an empty
// function restores the monotonic clock.
VYXZVTBASE_EXPORT void SetTickSource(TickSource source);

} // namespace VyxZVTBase
