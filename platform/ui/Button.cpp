/*
 * A push button placed in twips and coloured with OLE colour values. The colour, appearance,
 * picture and focus setters store their value and leave it to applyLook to rebuild the style sheet
 * or palette from all stored fields. With word wrap on and no picture, the height and paint
 * methods fit the caption into the button on several lines in a suitable font; otherwise
 * QPushButton does both. A cancel button also owns an Escape shortcut on its window, renewed when
 * its parent changes.
 */
#include "Button.h"

#include "Controls.h"
#include "KeyCodes.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <climits>

namespace platform::ui {

Button::Button(QWidget *parent)
    : Button(QString(), parent)
{
}

Button::Button(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    // In a dialog a QPushButton would otherwise become the default button on focus and take the
    // Enter key.
    setAutoDefault(false);
    applyLook();
}

Button::~Button() = default;

int Button::leftTwips() const { return PixelsToTwipsX(x()); }
// No twip value is stored: the widget keeps whole pixels, and the getters convert those back.
void Button::setLeftTwips(int twips) { move(TwipsToPixelsX(twips), y()); }
int Button::topTwips() const { return PixelsToTwipsY(y()); }
void Button::setTopTwips(int twips) { move(x(), TwipsToPixelsY(twips)); }
int Button::widthTwips() const { return PixelsToTwipsX(width()); }
void Button::setWidthTwips(int twips) { resize(TwipsToPixelsX(twips), height()); }
int Button::heightTwips() const { return PixelsToTwipsY(height()); }
void Button::setHeightTwips(int twips) { resize(width(), TwipsToPixelsY(twips)); }

void Button::setBackColor(OleColor ole) noexcept
{
    if (AssignColor(m_back, ole))
        applyLook();
}

void Button::setForeColor(OleColor ole) noexcept
{
    if (AssignColor(m_fore, ole))
        applyLook();
}

void Button::setBorderColor(OleColor ole) noexcept
{
    if (AssignColor(m_border, ole))
        applyLook();
}

void Button::setBackOver(OleColor ole) noexcept
{
    if (AssignColor(m_backOver, ole))
        applyLook();
}

void Button::setAppearance(int appearance)
{
    m_appearance = appearance;
    applyLook();
}

void Button::setPicture(const QIcon &icon, int xOffsetPixels)
{
    setIcon(icon);
    // A negative offset counts as 0, and at 0 applyLook leaves out the padding rule.
    m_pictureOffset = std::max(0, xOffsetPixels);
    applyLook();
}

void Button::setShowFocus(bool show)
{
    m_showFocus = show;
    applyLook();
}

void Button::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void Button::setCancel(bool cancel)
{
    m_cancel = cancel;
    attachCancelShortcut();
}

void Button::attachCancelShortcut()
{
    if (m_cancelShortcut) {
        // deleteLater keeps the old shortcut alive until the event loop runs. Two enabled Escape
        // shortcuts in one window would be ambiguous and neither would send activated, so it is
        // switched off at once.
        m_cancelShortcut->setEnabled(false);
        m_cancelShortcut->deleteLater();
        m_cancelShortcut = nullptr;
    }
    // A button without a parent is its own window; it gets its shortcut when ParentChange arrives.
    if (!m_cancel || !window() || window() == this)
        return;
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window());
    m_cancelShortcut->setContext(Qt::WindowShortcut);
    // The button is the connection's context, so the connection ends with it. A hidden or disabled
    // button ignores Escape.
    connect(m_cancelShortcut, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            click();
    });
}

void Button::applyLook()
{
    const QColor back = ColorFromOle(m_back);
    const QColor fore = ColorFromOle(m_fore);
    const QColor border = ColorFromOle(m_border);
    const QColor over = ColorFromOle(m_backOver);
    const QString padding = m_pictureOffset > 0 ? QStringLiteral("padding-left: %1px;").arg(m_pictureOffset) : QString();
    const QString focus = m_showFocus ? QString() : QStringLiteral("outline: none;");
    if (m_appearance == 2) {
        // The picture's padding-left must follow the general padding, or the 6px would override
        // it. While pressed, the border colour becomes the background and the background colour
        // the text.
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; padding: 2px 6px; %4 %5 }"
                                     "QPushButton:hover { background: %6; }"
                                     "QPushButton:pressed { background: %3; color: %1; }"
                                     "QPushButton:disabled { color: gray; }")
                          .arg(back.name(), fore.name(), border.name(), padding, focus, over.name()));
    } else {
        // An empty sheet is set as well, to remove the one left by appearance 2. Border and hover
        // colours have no effect in this branch.
        setStyleSheet(padding.isEmpty() && focus.isEmpty() ? QString()
                                                           : QStringLiteral("QPushButton { %1 %2 }").arg(padding, focus));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Button, back);
        palette.setColor(QPalette::ButtonText, fore);
        setPalette(palette);
    }
}

void Button::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    emit GotFocus();
}

void Button::mousePressEvent(QMouseEvent *event)
{
    const QPoint twips = PixelsToTwips(event->position().toPoint());
    // Sent before the base class sees the press, so connected slots run before the button goes
    // down and before any click.
    emit MouseDown(MouseButtonCode(event->button()), ShiftMaskFromModifiers(event->modifiers()),
                   twips.x(), twips.y());
    QPushButton::mousePressEvent(event);
}

namespace {

// Measuring and drawing share these flags; with different ones a caption found to fit could break
// its lines differently when painted.
constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

void Button::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    // Wrapping changes what heightForWidth answers, so layouts must ask again; the repaint alone
    // would keep the old size.
    updateGeometry();
    update();
}

bool Button::wrapsCaption() const
{
    // A picture beside the caption keeps the desktop's own layout of both.
    return m_wordWrap && icon().isNull();
}

bool Button::hasHeightForWidth() const
{
    return wrapsCaption() || QPushButton::hasHeightForWidth();
}

int Button::heightForWidth(int width) const
{
    if (!wrapsCaption())
        return QPushButton::heightForWidth(width);
    if (text().isEmpty())
        return 0;
    // Measured at the present height, so a caption that fits at some font size leaves the height
    // as it is.
    const QRect room = captionRoom(QSize(width, height()));
    bool fits = false;
    const QFont font = fittedFont(room, &fits);
    if (fits)
        return height();
    // Not even the least font fits: what the caption would need at it, or more than any
    // height where a word is wider than the button.
    const QRect tall(room.topLeft(), QSize(room.width(), INT_MAX / 4));
    // Half of INT_MAX stands for a height no layout can give, and leaves room to add to it without
    // overflow.
    if (!TextFits(font, text(), tall, CaptionFlags))
        return INT_MAX / 2;
    // Adds what the frame takes: with a height of 40, a room of 32 and text needing 50, the answer
    // is 50 + 8 = 58.
    return QFontMetrics(font).boundingRect(tall, CaptionFlags, text()).height() + (height() - room.height());
}

QRect Button::captionRoom(const QSize &size) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The asked size replaces the current one, so the room can be worked out for a width the
    // button does not have yet.
    option.rect = QRect(QPoint(0, 0), size);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(margin, 0, -margin, 0);
}

QFont Button::fittedFont(const QRect &room, bool *fits) const
{
    return FittedFont(font(), text(), room, CaptionFlags, fits);
}

void Button::paintEvent(QPaintEvent *event)
{
    if (!wrapsCaption() || text().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    const QRect room = captionRoom(size());
    const QFont small = fittedFont(room);
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The caption is copied first and then cleared, so the style draws only the frame and the text
    // does not appear twice.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setFont(small);
    painter.drawItemText(room, CaptionFlags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}

bool Button::event(QEvent *event)
{
    // The shortcut hangs on the former window and would go on listening there, so it is made anew
    // for the present one.
    if (event->type() == QEvent::ParentChange && m_cancel)
        attachCancelShortcut();
    return QPushButton::event(event);
}

} // namespace platform::ui
