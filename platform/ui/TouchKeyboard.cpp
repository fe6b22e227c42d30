/*
 * Builds a dialog whose keys edit m_value; the field merely displays that string and takes no
 * input itself. The constructor creates the field, then the key grid for the kind, then the two
 * closing buttons. Character keys end in type, which applies shift and the length limit, and each
 * accepted change goes through showValue. Shift is a lasting state: it holds until toggleShift is
 * called again, and applyShift makes the captions follow it.
 */
#include "TouchKeyboard.h"

#include "Button.h"
#include "Twips.h"
#include "Windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// Key size on the touch screen, in twips.
constexpr int KeyTwips = 720;

} // namespace

// A negative maxLength becomes 0, meaning no limit. An initial value beyond the limit is kept
// whole; type then refuses additions until enough has been deleted.
TouchKeyboard::TouchKeyboard(Kind kind, const QString &caption, const QString &value, int maxLength,
                             bool decimalVisible, QWidget *owner)
    : QDialog(owner)
    , m_kind(kind)
    , m_maxLength(std::max(0, maxLength))
    , m_value(value)
{
    setObjectName(QStringLiteral("frmTouchKeyboard"));
    setWindowTitle(caption);
    auto *outer = new QVBoxLayout(this);
    // Just one of m_lines and m_line is created; the other stays null, and showValue picks the
    // field by that.
    if (kind == MultiLine) {
        m_lines = new QPlainTextEdit(this);
        m_lines->setObjectName(QStringLiteral("txtValue"));
        m_lines->setReadOnly(true);
        m_lines->setFocusPolicy(Qt::NoFocus);
        outer->addWidget(m_lines);
    } else {
        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("txtValue"));
        m_line->setReadOnly(true);
        m_line->setFocusPolicy(Qt::NoFocus);
        if (kind == Numeric)
            m_line->setAlignment(Qt::AlignRight);
        outer->addWidget(m_line);
    }
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    (m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_lines))->setFont(large);

    m_keys = new QGridLayout;
    m_keys->setSpacing(4);
    outer->addLayout(m_keys, 1);
    if (kind == Numeric)
        addNumericKeys(decimalVisible);
    else
        addTextKeys();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button *ok = key(QStringLiteral("cmdOK"), QStringLiteral("Übernehmen"));
    Button *cancel = key(QStringLiteral("cmdCancel"), QStringLiteral("Abbrechen"));
    ok->setMinimumWidth(TwipsToPixelsX(KeyTwips * 3));
    cancel->setMinimumWidth(TwipsToPixelsX(KeyTwips * 3));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &Button::clicked, this, &QDialog::accept);
    // Rejecting does not restore the initial value: value() still returns what was typed, so
    // callers have to look at the result of exec().
    connect(cancel, &Button::clicked, this, &QDialog::reject);

    showValue();
    PrepareModalDialog(this, owner);
}

TouchKeyboard::~TouchKeyboard() = default;

// Creates a key without placing it; the caller adds it to a layout.
Button *TouchKeyboard::key(const QString &name, const QString &caption)
{
    auto *button = new Button(caption, this);
    button->setObjectName(name);
    // Push buttons inside a QDialog are auto-default otherwise, and Enter on a real keyboard could
    // press one of them.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    // 720 twips are half an inch. This is only the minimum; the expanding policy lets keys grow
    // with the dialog.
    button->setMinimumSize(TwipsToPixels(QSize(KeyTwips, KeyTwips)));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont large = button->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    button->setFont(large);
    return button;
}

void TouchKeyboard::addTextKeys()
{
    const QString rows[] = {QStringLiteral("1234567890ß"), QStringLiteral("qwertzuiopü"), QStringLiteral("asdfghjklöä"),
                            QStringLiteral("yxcvbnm,.-")};
    for (int row = 0; row < 4; ++row) {
        // The last row moves one column right to leave column 0 for shift: its ten characters fill
        // columns 1 to 10, while the eleven of the other rows fill 0 to 10. Column 11 is left for
        // backspace and Enter.
        const int offset = row == 3 ? 1 : 0;
        for (int column = 0; column < rows[row].size(); ++column) {
            const QString character = rows[row].at(column);
            Button *button = key(QStringLiteral("cmdKey"), character);
            // The upper case of "ß" is the two letters "SS", so this key stays out of the list
            // whose captions change.
            if (character.at(0).isLetter() && character != QStringLiteral("ß"))
                m_letters << button;
            // The caption is read at the click, not when the key is built, so it matches the shift
            // state.
            connect(button, &Button::clicked, this, [this, button] { type(button->text()); });
            m_keys->addWidget(button, row, column + offset);
        }
    }
    Button *back = key(QStringLiteral("cmdBackspace"), QStringLiteral("←"));
    connect(back, &Button::clicked, this, &TouchKeyboard::backspace);
    m_keys->addWidget(back, 0, 11);
    Button *shift = key(QStringLiteral("cmdShift"), QStringLiteral("⇧"));
    shift->setCheckable(true);
    connect(shift, &Button::clicked, this, &TouchKeyboard::toggleShift);
    m_keys->addWidget(shift, 3, 0);
    Button *space = key(QStringLiteral("cmdSpace"), QStringLiteral("Leertaste"));
    connect(space, &Button::clicked, this, [this] { type(QStringLiteral(" ")); });
    m_keys->addWidget(space, 4, 2, 1, 7);
    if (m_kind == MultiLine) {
        Button *enter = key(QStringLiteral("cmdEnter"), QStringLiteral("Enter"));
        connect(enter, &Button::clicked, this, [this] { type(QStringLiteral("\n")); });
        m_keys->addWidget(enter, 1, 11, 2, 1);
    }
}

void TouchKeyboard::addNumericKeys(bool decimalVisible)
{
    // -1 marks cells without a digit. In the last row they are column 1, taken by the comma if
    // wanted, and column 2, taken by backspace.
    const int layout[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -1}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (layout[row][column] < 0)
                continue;
            Button *button = key(QStringLiteral("cmdKey"), QString::number(layout[row][column]));
            connect(button, &Button::clicked, this, [this, button] { type(button->text()); });
            m_keys->addWidget(button, row, column);
        }
    }
    if (decimalVisible) {
        Button *comma = key(QStringLiteral("cmdKey"), QStringLiteral(","));
        connect(comma, &Button::clicked, this, [this] { type(QStringLiteral(",")); });
        m_keys->addWidget(comma, 3, 1);
    }
    Button *back = key(QStringLiteral("cmdBackspace"), QStringLiteral("←"));
    connect(back, &Button::clicked, this, &TouchKeyboard::backspace);
    m_keys->addWidget(back, 3, 2);
}

void TouchKeyboard::type(const QString &text)
{
    QString add = text;
    // Keeps "ß" as one character under shift instead of turning it into "SS".
    if (m_shift)
        add = add.toUpper() == QStringLiteral("SS") ? add : add.toUpper();
    // An addition fits whole or is dropped whole: with a limit of 5 and "abc" entered, "def" would
    // make 6 and adds nothing.
    if (m_maxLength > 0 && m_value.size() + add.size() > m_maxLength)
        return;
    m_value += add;
    showValue();
}

void TouchKeyboard::backspace()
{
    if (m_value.isEmpty())
        return;
    m_value.chop(1);
    showValue();
}

void TouchKeyboard::toggleShift()
{
    m_shift = !m_shift;
    applyShift();
}

void TouchKeyboard::applyShift()
{
    for (Button *letter : std::as_const(m_letters))
        letter->setText(m_shift ? letter->text().toUpper() : letter->text().toLower());
    // The numeric keypad has no shift key, hence the test. Setting the state here keeps the key
    // right when code calls toggleShift; setChecked raises no clicked signal, so this does not
    // loop.
    if (auto *shift = findChild<Button *>(QStringLiteral("cmdShift")))
        shift->setChecked(m_shift);
}

void TouchKeyboard::showValue()
{
    if (m_lines) {
        m_lines->setPlainText(m_value);
        // setPlainText puts the cursor back at the start; moving it to the end scrolls the newest
        // line into view.
        m_lines->moveCursor(QTextCursor::End);
    } else {
        m_line->setText(m_value);
    }
}

} // namespace platform::ui
