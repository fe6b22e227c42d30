#pragma once

#include "platform_win_export.h"

#include <QString>
#include <QStringList>

#include <functional>

// Starting outside programs: always the program itself with an argument list, never through
// a shell, so no text of a setting or of data can add a command of its own.
namespace platform::win {

// Starts program with arguments in the program's own session and returns at once; the
// program keeps running when this one ends. False when it could not be started (then
// *error, when given, says why). whenEnded, when given, runs on the calling thread's event
// loop once the program has ended; ended programs are reaped either way (both need a running
// Qt application object).
PLATFORM_WIN_EXPORT bool StartProgram(const QString &program, const QStringList &arguments,
                                      std::function<void()> whenEnded = {}, QString *error = nullptr);

} // namespace platform::win
