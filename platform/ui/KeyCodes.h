#pragma once

#include "platform_ui_export.h"

#include <Qt>

class QKeyEvent;

namespace platform::ui {

// Key and mouse events cross the boundary of every control with the codes the system's
// handlers test: Windows virtual-key codes for keys, a shift mask, button codes.
namespace Vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33; // Page Up
constexpr int Next = 34;  // Page Down
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Numpad0 = 96;
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;
constexpr int F12 = 123;
} // namespace Vk

// The shift mask of key and mouse events.
namespace ShiftMask {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace ShiftMask

// Mouse button codes.
namespace MouseButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace MouseButton

// The virtual-key code of a Qt key; keys on the numeric keypad (KeypadModifier) give the
// numpad codes 96-111. Letters give their upper-case code whatever the shift state. A key
// without a code gives 0.
PLATFORM_UI_EXPORT int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Qt key of a virtual-key code (numpad codes give the digit keys); 0 when there is none.
PLATFORM_UI_EXPORT int QtKeyFromVirtualKey(int virtualKey);
PLATFORM_UI_EXPORT bool IsKeypadVirtualKey(int virtualKey);

PLATFORM_UI_EXPORT int ShiftMaskFromModifiers(Qt::KeyboardModifiers modifiers);
PLATFORM_UI_EXPORT Qt::KeyboardModifiers ModifiersFromShiftMask(int shift);

// The code of one button (1 left, 2 right, 4 middle) or of a set of buttons.
PLATFORM_UI_EXPORT int MouseButtonCode(Qt::MouseButtons buttons);
PLATFORM_UI_EXPORT Qt::MouseButton QtMouseButton(int buttonCode);

// The character code a key press delivers (KeyPress's KeyAscii): 13 for Enter, 8 for
// Backspace, 27 for Esc, 9 for Tab, otherwise the code of the typed character (Latin-1
// range as the system's handlers compare it, other characters their UTF-16 unit); 0 when
// the press types nothing.
PLATFORM_UI_EXPORT int KeyAsciiOf(const QKeyEvent &event);

} // namespace platform::ui
