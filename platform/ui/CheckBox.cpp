#include "CheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace platform::ui {

namespace {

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
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
           + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect CheckBox::textRect(int width) const
{
    const int textWidth = std::max(1, width - indicatorSpace());
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), TextFlags, text());
    return QRect(indicatorSpace(), 0, textWidth, bounds.height());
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
    // The indicator in line with the first line of the caption.
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    const int firstLine = fontMetrics().height();
    option.rect.setHeight(std::max(indicatorHeight, firstLine));
    painter.drawControl(QStyle::CE_CheckBox, option);
    const QRect area = textRect(width());
    painter.drawItemText(area, TextFlags, option.palette, isEnabled(), caption, foregroundRole());
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

} // namespace platform::ui
