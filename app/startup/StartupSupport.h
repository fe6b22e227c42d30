#pragma once

#include <QString>

#include <functional>

class QWidget;

// Small services the start-up routines share: the status line of the start-up window, the
// fixed pauses between steps, folder paths that end with "/", and centring a window.
namespace mdlDezuzorurodu50 {

// The start-up window shows each step's text; until one is set, a status goes to the log.
using StatusSink = std::function<void(const QString &text)>;
void SetStatusSink(StatusSink sink);
// Sets the status text and lets pending window messages through so the window repaints.
void ShowStatus(const QString &text);

// Waits ms milliseconds while the window keeps repainting. Tests switch the waits off: they
// only give the user time to read a status.
void Pause(int ms);
void SetPausesEnabled(bool enabled);

// path with "/" appended when it does not end with one ("" stays "").
QString AppendSlash(const QString &path);

// Moves the window into the middle of its screen's available area, whoever owns it.
void CentreOnScreen(QWidget *window);

} // namespace mdlDezuzorurodu50
