#pragma once

#include "platform_ui_export.h"

#include <QPoint>
#include <QString>

class QUrl;
class QWidget;

// The seam through which the program reaches the desktop beyond its own windows: the mouse
// pointer, sounds, and opening files and addresses with the desktop's programs. The program
// uses the Qt implementation; tests install a recording double that touches nothing.
namespace platform::ui {

class PLATFORM_UI_EXPORT SystemProvider
{
public:
    virtual ~SystemProvider();
    // Moves the pointer to a screen position in pixels (unless move is false), then presses
    // and releases button (1 left, 2 right, 4 middle; any other code clicks nothing) where
    // the pointer is. A platform that refuses to move the pointer leaves it; no error.
    virtual void mouse(const QPoint &screenPixels, bool move, int button) = 0;
    // Plays a WAV file to its end before returning.
    virtual void playWave(const QString &path) = 0;
    // A tone of the frequency, for the duration; returns when it is over.
    virtual void beep(int frequencyHz, int milliseconds) = 0;
    // The desktop's alert sound.
    virtual void messageBeep(int type) = 0;
    // Hands a checked file, folder or address to the desktop; false when that failed.
    virtual bool openExternally(const QUrl &target) = 0;
};

// Installs a provider (not owned) for all later calls; nullptr restores the Qt one.
PLATFORM_UI_EXPORT void SetSystemProvider(SystemProvider *provider);
PLATFORM_UI_EXPORT SystemProvider &CurrentSystemProvider();

// Moves the pointer to (x, y) in screen twips, unless both are -1, then clicks button 1, 2
// or 4 there; other codes only move. Whether to move at all is the caller's setting.
PLATFORM_UI_EXPORT void SetMousePos(int button, int xTwips, int yTwips);
// The centre of a widget in screen twips.
PLATFORM_UI_EXPORT QPoint CentreOf(const QWidget *widget);

// Plays a WAV file synchronously; a missing file plays nothing, not a default sound.
PLATFORM_UI_EXPORT void PlayWave(const QString &path);
PLATFORM_UI_EXPORT void Beep(int frequencyHz, int milliseconds);
PLATFORM_UI_EXPORT void MessageBeep(int type = 0);

// Opens an existing file or folder, or an http, https or mailto address, with the desktop's
// program for it. Anything else (a missing file, another scheme, a command line) is refused
// with false: text from data never decides what runs.
PLATFORM_UI_EXPORT bool ShellOpen(const QString &target);

} // namespace platform::ui
