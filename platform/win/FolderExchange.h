#pragma once

#include "platform_win_export.h"

#include <QString>

// Putting a folder that was written in full beside its target into the target's place in one
// step, so that readers see either the old folder or the new one, never a mixture.
namespace platform::win {

// Moves the folder `source` to `target` (both in the same file system, normally side by side).
// When target exists, the two are exchanged in one step (renameat2 with RENAME_EXCHANGE) and
// the old target, now at source, is removed; where the file system cannot exchange, the old
// target is first renamed aside (target's name with a leading "." and ".alt"), source takes its
// place and the old one is removed. The parent folder is flushed to disk after the move.
// False when the move failed (target then is as it was, source still holds the new folder);
// *error says why. Failing to remove the old folder afterwards is no failure: the new folder
// is in place, and *error names the leftover.
PLATFORM_WIN_EXPORT bool ReplaceFolder(const QString &source, const QString &target, QString *error = nullptr);

} // namespace platform::win
