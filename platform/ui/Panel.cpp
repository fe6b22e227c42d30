#include "Panel.h"

#include <algorithm>

#include "Pictures.h"

#include <QPainter>

namespace platform::ui {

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
        painter.drawText(captionRect(), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
    }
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

QRect Panel::captionRect() const
{
    QRect free = m_bevel == BevelNone ? rect() : rect().adjusted(2, 2, -2, -2);
    constexpr int Gap = 4;
    for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() || !child->geometry().intersects(free))
            continue;
        // A control right of the middle narrows the room from the right, any other from the left.
        if (child->geometry().center().x() > free.center().x())
            free.setRight(std::min(free.right(), child->geometry().left() - Gap));
        else
            free.setLeft(std::max(free.left(), child->geometry().right() + Gap));
    }
    return free.isValid() ? free : QRect();
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resize();
}

} // namespace platform::ui
