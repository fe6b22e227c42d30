/*
 * Translates Qt's keys, modifiers and mouse buttons into virtual key codes and bit masks, and back
 * again. Key codes are tried as plain ranges first and then in three tables, where the first match
 * wins, so the order of tables and rows decides the result. A key or code without a counterpart
 * gives 0.
 */
#include "KeyCodes.h"

#include <QKeyEvent>

namespace platform::ui {

namespace {

// One table row, read in both directions.
struct KeyPair
{
    int qtKey;
    int virtualKey;
};

// Keys whose codes are not a plain range.
constexpr KeyPair NamedKeys[] = {
    {Qt::Key_Backspace, Vk::Back},     {Qt::Key_Tab, Vk::Tab},
    {Qt::Key_Backtab, Vk::Tab},        {Qt::Key_Return, Vk::Return},
    {Qt::Key_Enter, Vk::Return},       {Qt::Key_Shift, Vk::Shift},
    {Qt::Key_Control, Vk::Control},    {Qt::Key_Alt, Vk::Menu},
    {Qt::Key_Pause, 19},               {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, Vk::Escape},      {Qt::Key_Space, Vk::Space},
    {Qt::Key_PageUp, Vk::Prior},       {Qt::Key_PageDown, Vk::Next},
    {Qt::Key_End, Vk::End},            {Qt::Key_Home, Vk::Home},
    {Qt::Key_Left, Vk::Left},          {Qt::Key_Up, Vk::Up},
    {Qt::Key_Right, Vk::Right},        {Qt::Key_Down, Vk::Down},
    {Qt::Key_Print, 44},               {Qt::Key_Insert, Vk::Insert},
    {Qt::Key_Delete, Vk::Delete},      {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},                {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

// Point and comma both mean the decimal key. On the way back the first row wins, so Vk::Decimal
// gives Key_Period.
constexpr KeyPair KeypadKeys[] = {
    {Qt::Key_Asterisk, Vk::Multiply}, {Qt::Key_Plus, Vk::Add},     {Qt::Key_Minus, Vk::Subtract},
    {Qt::Key_Period, Vk::Decimal},    {Qt::Key_Comma, Vk::Decimal}, {Qt::Key_Slash, Vk::Divide},
};

// Punctuation keys of a German keyboard layout that the handlers never test but that
// should not read as 0.
constexpr KeyPair OemKeys[] = {
    {Qt::Key_Plus, 187}, {Qt::Key_Comma, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Period, 190},
};

} // namespace

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Digits and letters have the same codes on both sides, so only keypad digits need moving:
    // keypad 7 gives Numpad0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? Vk::Numpad0 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return Vk::F1 + (qtKey - Qt::Key_F1);
    // Has to come before OemKeys, which holds some of the same keys: plus is Vk::Add on the keypad
    // and 187 elsewhere. Keypad Enter is not in this table and is found in NamedKeys.
    if (keypad) {
        for (const KeyPair &pair : KeypadKeys) {
            if (pair.qtKey == qtKey)
                return pair.virtualKey;
        }
    }
    for (const KeyPair &pair : NamedKeys) {
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    }
    for (const KeyPair &pair : OemKeys) {
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    }
    return 0;
}

bool IsKeypadVirtualKey(int virtualKey)
{
    // Relies on the keypad's digits and operators lying in one run of codes.
    return virtualKey >= Vk::Numpad0 && virtualKey <= Vk::Divide;
}

// The keypad is lost on this way: Numpad0 + 7 and '7' both give Key_7. A caller who needs the
// difference has IsKeypadVirtualKey.
int QtKeyFromVirtualKey(int virtualKey)
{
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    if (virtualKey >= Vk::Numpad0 && virtualKey <= Vk::Numpad0 + 9)
        return Qt::Key_0 + (virtualKey - Vk::Numpad0);
    if (virtualKey >= Vk::F1 && virtualKey < Vk::F1 + 24)
        return Qt::Key_F1 + (virtualKey - Vk::F1);
    for (const KeyPair &pair : KeypadKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    }
    // Vk::Tab and Vk::Return stand twice in the table; the earlier rows make them Key_Tab and
    // Key_Return, never Key_Backtab or Key_Enter.
    for (const KeyPair &pair : NamedKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    }
    for (const KeyPair &pair : OemKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    }
    return 0;
}

// Modifiers other than these three, such as the keypad's, are dropped.
int ShiftMaskFromModifiers(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= ShiftMask::Shift;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= ShiftMask::Ctrl;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= ShiftMask::Alt;
    return mask;
}

Qt::KeyboardModifiers ModifiersFromShiftMask(int shift)
{
    Qt::KeyboardModifiers modifiers;
    if (shift & ShiftMask::Shift)
        modifiers |= Qt::ShiftModifier;
    if (shift & ShiftMask::Ctrl)
        modifiers |= Qt::ControlModifier;
    if (shift & ShiftMask::Alt)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

// Several buttons add up in one code, whereas QtMouseButton takes a single one and gives NoButton
// for a sum.
int MouseButtonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons.testFlag(Qt::LeftButton))
        code |= MouseButton::Left;
    if (buttons.testFlag(Qt::RightButton))
        code |= MouseButton::Right;
    if (buttons.testFlag(Qt::MiddleButton))
        code |= MouseButton::Middle;
    return code;
}

Qt::MouseButton QtMouseButton(int buttonCode)
{
    switch (buttonCode) {
    case MouseButton::Left:
        return Qt::LeftButton;
    case MouseButton::Right:
        return Qt::RightButton;
    case MouseButton::Middle:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

int KeyAsciiOf(const QKeyEvent &event)
{
    // These keys are answered by key, so they do not depend on the text the event carries.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Vk::Return;
    case Qt::Key_Backspace:
        return Vk::Back;
    case Qt::Key_Escape:
        return Vk::Escape;
    case Qt::Key_Tab:
        return Vk::Tab;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).isNull())
        return 0;
    // Only the first UTF-16 unit counts, and as Unicode: "A" gives 65, "€" gives 8364.
    return text.at(0).unicode();
}

} // namespace platform::ui
