/*
 * Checks the translation of keys, modifiers, mouse buttons and typed characters between Qt and the
 * numeric codes used by the dialogs' event handlers. The key table is run in both directions,
 * while the remaining checks use single values.
 */
#include <KeyCodes.h>

#include <gtest/gtest.h>

#include <QKeyEvent>

using namespace platform::ui;

TEST(KeyCodes, QtKeysMapToVirtualKeysAndBack)
{
    struct Case
    {
        int qtKey;
        // Decides between codes that share a Qt key: Key_0 gives 48 on the main block but 96 with
        // KeypadModifier.
        Qt::KeyboardModifiers modifiers;
        int virtualKey;
    };
    const Case cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, 8},  {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Return, Qt::NoModifier, 13},    {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},    {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_PageUp, Qt::NoModifier, 33},    {Qt::Key_PageDown, Qt::NoModifier, 34},
        {Qt::Key_End, Qt::NoModifier, 35},       {Qt::Key_Home, Qt::NoModifier, 36},
        {Qt::Key_Left, Qt::NoModifier, 37},      {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},     {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Insert, Qt::NoModifier, 45},    {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_0, Qt::NoModifier, 48},         {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_A, Qt::ShiftModifier, 65},      {Qt::Key_Z, Qt::NoModifier, 90},
        {Qt::Key_0, Qt::KeypadModifier, 96},     {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_9, Qt::KeypadModifier, 105},    {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F3, Qt::NoModifier, 114},       {Qt::Key_F12, Qt::NoModifier, 123},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.modifiers), c.virtualKey) << c.qtKey;
        // Return and Enter both become 13, so the way back can yield only one of them, which is
        // Return. Keypad digits do come back as the plain digit key, without their modifier.
        if (c.qtKey != Qt::Key_Enter) {
            EXPECT_EQ(QtKeyFromVirtualKey(c.virtualKey), c.qtKey) << c.virtualKey;
        }
    }
    EXPECT_EQ(VirtualKeyFromQt(Qt::Key_unknown), 0);
}

TEST(KeyCodes, ShiftMaskAndMouseButtons)
{
    EXPECT_EQ(ShiftMaskFromModifiers(Qt::ShiftModifier), 1);
    // Shift counts 1, Control 2 and Alt 4, so Control with Alt is 2 + 4 = 6. The keypad flag adds
    // nothing, and 3 splits back into Shift and Control.
    EXPECT_EQ(ShiftMaskFromModifiers(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(ShiftMaskFromModifiers(Qt::KeypadModifier), 0);
    EXPECT_EQ(ModifiersFromShiftMask(3), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(MouseButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(MouseButtonCode(Qt::RightButton), 2);
    EXPECT_EQ(MouseButtonCode(Qt::MiddleButton), 4);
    EXPECT_EQ(QtMouseButton(2), Qt::RightButton);
}

TEST(KeyCodes, KeyAsciiOfTypedCharacters)
{
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The key code is 0 here, so 228 can come only from the event's text. It is the Latin-1 code
    // of "ä".
    const QKeyEvent umlaut(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ä"));
    // Without text there is no character, hence 0 even though the key itself is known.
    const QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(KeyAsciiOf(enter), 13);
    EXPECT_EQ(KeyAsciiOf(letter), 97);
    EXPECT_EQ(KeyAsciiOf(umlaut), 228);
    EXPECT_EQ(KeyAsciiOf(arrow), 0);
}
