/*
 * Measures, paints and hit-tests a check box whose caption may take several lines.
 * indicatorSpace() asks the style where the caption begins, and textRect() wraps the text into
 * what is left of a given width. The size hints, heightForWidth() and the painting build on these
 * two, so the height a layout reserves and the lines drawn come from the same measurement.
 */
#include "CheckBox.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace platform::ui {

namespace {

// Used both to measure in textRect() and to draw in paintEvent(); with differing flags the text
// would wrap differently from the height reserved for it.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
// A caption that needs more than this wraps in the size the box asks for by itself.
constexpr int PreferredTextWidth = 420;

} // namespace

CheckBox::CheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

CheckBox::CheckBox(const QString &caption, QWidget *parent)
    : CheckBox(parent)
{
    setText(caption);
}

CheckBox::~CheckBox() = default;

int CheckBox::indicatorSpace() const
{
    // Where the caption starts, after the indicator, its spacing and any margin a style
    // sheet gives the box.
    QStyleOptionButton option;
    initStyleOption(&option);
    // Set after initStyleOption(), which fills in the widget's own rectangle. The floor of 200
    // keeps the answer usable while the box is still narrower than that.
    option.rect = QRect(0, 0, std::max(width(), 200), fontMetrics().height());
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

QRect CheckBox::textRect(int width) const
{
    const int left = indicatorSpace();
    const int textWidth = std::max(1, width - left);
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), TextFlags, text());
    return QRect(left, 0, textWidth, bounds.height());
}

int CheckBox::heightForWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    return std::max(indicator, textRect(width).height()) + 2;
}

bool CheckBox::hasHeightForWidth() const
{
    return true;
}

QSize CheckBox::sizeHint() const
{
    const int natural = fontMetrics().horizontalAdvance(QString(text()).remove(QLatin1Char('&')));
    // A caption 600 pixels wide behind 20 pixels of indicator space gives 20 + 420 + 2 = 442, and
    // heightForWidth(442) then allows for the wrapped lines.
    const int width = indicatorSpace() + std::min(natural, PreferredTextWidth) + 2;
    return {width, heightForWidth(width)};
}

QSize CheckBox::minimumSizeHint() const
{
    // The longest word must fit on a line of its own.
    int longest = 0;
    for (const QString &word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, fontMetrics().horizontalAdvance(word));
    const int width = indicatorSpace() + longest + 2;
    return {width, heightForWidth(width)};
}

void CheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    // The indicator in line with the caption's first line.
    option.rect.setHeight(std::max(fontMetrics().height(),
                                   style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this)));
    // The style places the indicator within the shortened rectangle, not within the full height of
    // a wrapped caption.
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    painter.drawItemText(textRect(width()), TextFlags, option.palette, isEnabled(), caption, foregroundRole());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect(width()).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    // Also takes in the blank space beside a short last line.
    return rect().contains(pos);
}

} // namespace platform::ui
