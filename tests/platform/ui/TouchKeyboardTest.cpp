/*
 * Operates the on-screen keyboard in its text, multi-line and numeric modes by clicking keys
 * through their captions. The typed text is read from value() and from the txtValue field, and the
 * outcome from result(). The dialog is only shown, never run modally, so each click takes effect
 * before the next line.
 */
#include <TouchKeyboard.h>

#include <Button.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

using platform::ui::TouchKeyboard;

namespace {

// Clicks the keys whose captions are given, one after the other ("⇧", "←", "Leertaste" and
// "Enter" included).
void press(TouchKeyboard &keyboard, const QStringList &captions)
{
    // Each key is searched for anew because Shift changes the captions. "M" can be found only
    // after "⇧" was clicked, so the captions have to be given in the state they will have by then.
    for (const QString &caption : captions) {
        QAbstractButton *found = nullptr;
        for (QAbstractButton *key : keyboard.findChildren<QAbstractButton *>()) {
            if (key->text() == caption && key->isVisible())
                found = key;
        }
        // A fatal failure here leaves press but not the calling test, which goes on to its own
        // checks.
        ASSERT_NE(found, nullptr) << caption.toStdString();
        found->click();
    }
}

QStringList keyCaptions(const TouchKeyboard &keyboard)
{
    QStringList captions;
    // Only the character keys bear this object name, so Shift, backspace and the like are not in
    // the list.
    for (const QAbstractButton *key : keyboard.findChildren<QAbstractButton *>(QStringLiteral("cmdKey")))
        captions << key->text();
    return captions;
}

TEST(TouchKeyboardTest, TextKeyboardTypesUmlautsCapitalsAndKeepsTheLimit)
{
    // After the mode come the title, the text to start with, the greatest length and whether a
    // comma is offered.
    TouchKeyboard keyboard(TouchKeyboard::Text, QStringLiteral("Name"), QStringLiteral("Herr "), 12, false);
    keyboard.show();
    EXPECT_EQ(keyboard.windowTitle(), QStringLiteral("Name"));
    for (const char *key : {"ä", "ö", "ü", "ß"})
        EXPECT_TRUE(keyCaptions(keyboard).contains(QString::fromUtf8(key))) << key;
    EXPECT_EQ(keyboard.findChild<QWidget *>(QStringLiteral("cmdEnter")), nullptr);
    // Shift stays on until it is clicked again, hence the second "⇧" before the small "ü". The
    // backspace removes the wrong "x". The five characters of "Herr " and the seven of "Müller "
    // reach the limit of 12.
    press(keyboard, {QStringLiteral("⇧"), QStringLiteral("M"), QStringLiteral("⇧"), QStringLiteral("ü"),
                     QStringLiteral("l"), QStringLiteral("x"), QStringLiteral("←"), QStringLiteral("l"),
                     QStringLiteral("e"), QStringLiteral("r"), QStringLiteral("Leertaste"), QStringLiteral("ß")});
    // "Herr Müller ß" would be 13 characters: the last key adds nothing.
    EXPECT_EQ(keyboard.value(), QStringLiteral("Herr Müller "));
    EXPECT_EQ(keyboard.findChild<QLineEdit *>(QStringLiteral("txtValue"))->text(), QStringLiteral("Herr Müller "));
    press(keyboard, {QStringLiteral("Übernehmen")});
    EXPECT_EQ(keyboard.result(), QDialog::Accepted);
}

TEST(TouchKeyboardTest, MultiLineKeyboardBreaksLinesAndCancelKeepsNothing)
{
    // A length of 0 means no limit, otherwise none of these keys could add anything.
    TouchKeyboard keyboard(TouchKeyboard::MultiLine, QStringLiteral("Notiztext"), QString(), 0, false);
    keyboard.show();
    press(keyboard, {QStringLiteral("a"), QStringLiteral("Enter"), QStringLiteral("b")});
    EXPECT_EQ(keyboard.value(), QStringLiteral("a\nb"));
    EXPECT_EQ(keyboard.findChild<QPlainTextEdit *>(QStringLiteral("txtValue"))->toPlainText(), QStringLiteral("a\nb"));
    press(keyboard, {QStringLiteral("Abbrechen")});
    EXPECT_EQ(keyboard.result(), QDialog::Rejected);
}

TEST(TouchKeyboardTest, KeypadOffersTheCommaOnlyWhenAsked)
{
    struct Case
    {
        bool decimal;
        QStringList keys;
        const char *value;
    };
    const Case cases[] = {
        {false, {"1", "2", "←", "3"}, "13"},
        {true, {"2", ",", "5"}, "2,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        TouchKeyboard keypad(TouchKeyboard::Numeric, QStringLiteral("Rabatt"), QString(), 4, c.decimal);
        keypad.show();
        EXPECT_EQ(keyCaptions(keypad).contains(QStringLiteral(",")), c.decimal);
        // Ten digits, plus the comma when it is asked for. The backspace used by the first case is
        // not counted.
        EXPECT_EQ(keyCaptions(keypad).size(), c.decimal ? 11 : 10);
        press(keypad, c.keys);
        EXPECT_EQ(keypad.value(), QString::fromLatin1(c.value));
    }
    // The limit holds on the keypad too.
    TouchKeyboard keypad(TouchKeyboard::Numeric, QStringLiteral("PLZ"), QStringLiteral("1234"), 5, false);
    keypad.show();
    // The text given at the start counts towards the limit: "5" fills the fifth place and "6" is
    // dropped.
    press(keypad, {QStringLiteral("5"), QStringLiteral("6")});
    EXPECT_EQ(keypad.value(), QStringLiteral("12345"));
}

} // namespace
