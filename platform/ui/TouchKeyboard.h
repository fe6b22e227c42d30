#pragma once

#include "platform_ui_export.h"

#include <QDialog>
#include <QString>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {

class Button;

// The on-screen keyboard of touch-screen stations: modal, titled with the field's caption,
// with large keys and its own "Übernehmen" and "Abbrechen". Three kinds:
//   Text       German layout (digits, ß, umlauts), shift for capitals, space, backspace
//   MultiLine  the same, and "Enter" gives a line break
//   Numeric    a keypad of ten digits and backspace; the comma key only with decimalVisible
// Keys append at the end of the value; none adds beyond maxLength (0: no limit). value()
// holds the entry; exec() returns Accepted only for "Übernehmen".
// Controls: txtValue, cmdKey (one per character key, its text the character), cmdShift,
// cmdSpace, cmdBackspace, cmdEnter (multi-line only), cmdOK, cmdCancel.
class PLATFORM_UI_EXPORT TouchKeyboard : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Text, MultiLine, Numeric };

    TouchKeyboard(Kind kind, const QString &caption, const QString &value, int maxLength, bool decimalVisible,
                  QWidget *owner = nullptr);
    ~TouchKeyboard() override;

    QString value() const { return m_value; }
    bool shifted() const { return m_shift; }

    // What the keys do, also for callers that drive the keyboard.
    void type(const QString &text);
    void backspace();
    void toggleShift();

private:
    Button *key(const QString &name, const QString &caption);
    void addTextKeys();
    void addNumericKeys(bool decimalVisible);
    void showValue();
    void applyShift();

    Kind m_kind;
    int m_maxLength;
    QString m_value;
    bool m_shift = false;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QList<Button *> m_letters;
    QGridLayout *m_keys = nullptr;
};

} // namespace platform::ui
