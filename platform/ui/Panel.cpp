/*
 * Paints a panel that shows a picture or, while there is none, a caption. The setters store their
 * value and schedule a repaint, and paintEvent works the layout out anew from that state. The
 * caption's room follows the child controls' current places; font fitting and drawing use the same
 * rectangle and flags, so the text wraps as it was measured.
 */
#include "Panel.h"

#include <algorithm>

#include "Controls.h"
#include "Pictures.h"

#include <QPainter>

#include <vector>

namespace platform::ui {

namespace {

constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

Panel::Panel(QWidget *parent)
    : QWidget(parent)
{
}

void Panel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void Panel::setBackColor(OleColor ole) noexcept
{
    // The OLE value is kept as given and resolved at each paint, so a system colour follows a
    // changed palette.
    if (AssignColor(m_back, ole))
        update();
}

void Panel::setForeColor(OleColor ole) noexcept
{
    if (AssignColor(m_fore, ole))
        update();
}

void Panel::setBevel(int bevel)
{
    m_bevel = bevel;
    update();
}

void Panel::setPicture(const QString &path)
{
    // Cleared before loading: LoadPicture may throw, and the old picture must not stay. update()
    // only schedules the paint, which then finds the newly loaded picture.
    m_picture = QImage();
    update();
    m_picture = LoadPicture(path);
}

void Panel::setPicture(const QImage &image)
{
    m_picture = image;
    update();
}

void Panel::clearPicture()
{
    m_picture = QImage();
    update();
}

void Panel::setPictureFit(int fit)
{
    m_pictureFit = fit;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, ColorFromOle(m_back));
    const QRect inner = m_bevel == BevelNone ? all : all.adjusted(2, 2, -2, -2);
    if (!m_picture.isNull()) {
        QSize size = m_picture.size();
        // A 400 x 200 picture in a 100 x 100 area becomes 100 x 50, centred; smaller pictures are
        // enlarged.
        if (m_pictureFit == 1)
            size.scale(inner.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(inner.center());
        if (m_pictureFit != 1)
            target.moveTopLeft(inner.topLeft());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    } else if (!m_caption.isEmpty()) {
        painter.setPen(ColorFromOle(m_fore));
        painter.setFont(captionFont());
        painter.drawText(captionRect(), CaptionFlags, m_caption);
    }
    // Drawn last, since a picture at its own size may run over the right and bottom edges.
    if (m_bevel != BevelNone) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor topLeft = m_bevel == BevelInset ? dark : light;
        const QColor bottomRight = m_bevel == BevelInset ? light : dark;
        painter.setPen(topLeft);
        painter.drawLine(all.topLeft(), all.topRight());
        painter.drawLine(all.topLeft(), all.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(all.bottomLeft(), all.bottomRight());
        painter.drawLine(all.topRight(), all.bottomRight());
    }
}

QFont Panel::captionFont() const
{
    return FittedFont(font(), m_caption, captionRect(), CaptionFlags);
}

// Sweeps from left to right over the columns the controls take, whatever their height. With free
// from 2 to 197, a control at 100 to 149 is widened to 96 to 153; the stretches 2 to 96 and 154 to
// 197 are offered, and the left one wins.
QRect Panel::captionRect() const
{
    const QRect free = m_bevel == BevelNone ? rect() : rect().adjusted(2, 2, -2, -2);
    constexpr int Gap = 4;
    // The widest stretch between the controls on the panel: a wide control right of the
    // caption (a message beside its buttons) leaves the caption the room left of it, whichever
    // side of the middle the control's centre falls on.
    std::vector<std::pair<int, int>> taken;
    for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && child->geometry().intersects(free))
            taken.emplace_back(child->geometry().left() - Gap, child->geometry().right() + Gap);
    }
    std::sort(taken.begin(), taken.end());
    QRect widest;
    int left = free.left();
    const auto offer = [&](int right) {
        if (right - left + 1 > widest.width())
            widest = QRect(left, free.top(), right - left + 1, free.height());
    };
    for (const auto &[from, to] : taken) {
        offer(std::min(from, free.right()));
        // max() keeps a control lying within an earlier, wider one from moving the start back.
        left = std::max(left, to + 1);
    }
    offer(free.right());
    return widest.isValid() ? widest : QRect();
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resize();
}

} // namespace platform::ui
