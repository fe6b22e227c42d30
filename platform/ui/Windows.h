#pragma once

#include "platform_ui_export.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

class QApplication;
class QDialog;
class QMdiArea;
class QWidget;

// Window services the forms use: re-parenting the touch button, the paint lock, the
// hourglass, the event pump, the clipboard and the list of loaded forms.
namespace platform::ui {

// Moves child into newParent. Into a captioned text box it lies at (0,0) over the caption
// band, as high as the box and as wide as its caption, on top, and follows the box's size;
// into any other widget it goes back to where it lay there before (or (0,0)).
PLATFORM_UI_EXPORT void SetParent(QWidget *child, QWidget *newParent);

// Suspends painting of one window; nullptr releases it. One lock at a time: a new lock
// replaces the old one.
PLATFORM_UI_EXPORT void LockWindowUpdate(QWidget *window);
PLATFORM_UI_EXPORT QWidget *LockedWindow();

// Holds the paint lock for a scope and always releases it, also when an error leaves.
class PLATFORM_UI_EXPORT WindowUpdateLock
{
public:
    explicit WindowUpdateLock(QWidget *window) { LockWindowUpdate(window); }
    ~WindowUpdateLock() { LockWindowUpdate(nullptr); }
    WindowUpdateLock(const WindowUpdateLock &) = delete;
    WindowUpdateLock &operator=(const WindowUpdateLock &) = delete;
};

// The hourglass as an assignment, not a stack: 11 shows it, 0 restores the normal pointer
// however often 11 was set before.
namespace Pointer {
constexpr int Default = 0;
constexpr int Hourglass = 11;
} // namespace Pointer
PLATFORM_UI_EXPORT void SetMousePointer(int pointer);
PLATFORM_UI_EXPORT int MousePointer();

// Shows the hourglass for a scope and the normal pointer again however the scope ends.
class Hourglass
{
public:
    Hourglass() { SetMousePointer(Pointer::Hourglass); }
    ~Hourglass() { SetMousePointer(Pointer::Default); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

// Processes the pending events once and returns.
PLATFORM_UI_EXPORT void DoEvents();
// Blocks without processing events.
PLATFORM_UI_EXPORT void Sleep(int milliseconds);
// Waits while processing events.
PLATFORM_UI_EXPORT void Wait(int milliseconds);

// The clipboard: plain text and RTF ("text/rtf").
PLATFORM_UI_EXPORT void SetClipboardText(const QString &text);
PLATFORM_UI_EXPORT QString ClipboardText();
PLATFORM_UI_EXPORT void SetClipboardRtf(const QByteArray &rtf, const QString &plainText = QString());
PLATFORM_UI_EXPORT QByteArray ClipboardRtf();
PLATFORM_UI_EXPORT void ClearClipboard();
// Pastes the clipboard's text into an input control, replacing its selection. False when
// the control takes no text.
PLATFORM_UI_EXPORT bool PasteInto(QWidget *control);

// Forms that offer InitGUI (their colours) implement this.
class PLATFORM_UI_EXPORT InitGuiForm
{
public:
    virtual ~InitGuiForm();
    virtual void InitGUI() = 0;
};

// The loaded forms in load order. A form registers itself when it loads and leaves the list
// when it is destroyed.
PLATFORM_UI_EXPORT void RegisterForm(QWidget *form);
PLATFORM_UI_EXPORT QList<QWidget *> Forms();
// By objectName, exactly as written; nullptr when none is loaded.
PLATFORM_UI_EXPORT QWidget *FormByName(const QString &name);
// Calls InitGUI of the loaded forms in load order and stops at the first that has none.
// Returns how many were called.
PLATFORM_UI_EXPORT int CallInitGUI();

// Shows a form as a child of the MDI area: maximised, without control box, modeless; a
// form already shown comes to the front.
PLATFORM_UI_EXPORT void ShowMdiChild(QMdiArea *area, QWidget *form);
// A modal dialog's frame: fixed size, no minimise or maximise box, no taskbar entry,
// centred on its owner (or the screen without one).
PLATFORM_UI_EXPORT void PrepareModalDialog(QDialog *dialog, QWidget *owner = nullptr);

// Keeps every window the application opens within the free area of its screen: a window
// that would open larger than the area, its frame included, opens as large as the area (or
// as its least size, where that is larger still), and one that would reach beyond an edge is
// moved in, so that its title bar and its buttons are in reach. Each time a window is shown;
// installed once on the application.
PLATFORM_UI_EXPORT void KeepWindowsOnScreen(QApplication &application);
// What KeepWindowsOnScreen does for a window as it opens.
PLATFORM_UI_EXPORT void FitWindowToScreen(QWidget *window);
// The largest size the window itself can have within the free area of its screen, the frame
// the desktop puts around it included; invalid without a screen.
PLATFORM_UI_EXPORT QSize RoomOnScreen(const QWidget *window);

} // namespace platform::ui
