/*
 * Shows one page of a source it does not own, which must outlive its use here. Source and zoom set
 * the widget's size through sizeHint(), and painting uses the same scale.
 */
#include "PageView.h"

#include "PageStore.h"

#include <QPainter>

namespace print {

PageView::PageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::setSource(const PageSource *pages, int index)
{
    m_pages = pages;
    m_index = index;
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    // Also limits what fitZoom() returns, which is unbounded.
    m_zoom = qBound(0.1, zoom, 8.0);
    resize(sizeHint());
    update();
}

double PageView::screenDpi() const
{
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

QSize PageView::sizeHint() const
{
    if (!m_pages || m_index >= m_pages->pageCount())
        return QSize(200, 280);
    const QSizeF mm = m_pages->pageSizeMm(m_index);
    const double pxPerMm = screenDpi() / 25.4 * m_zoom;
    // 210 mm at 96 dpi and zoom 1 give 793.7, so 794 pixels plus 1 spare for the edge; paintEvent
    // takes it off again.
    return QSize(qCeil(mm.width() * pxPerMm) + 1, qCeil(mm.height() * pxPerMm) + 1);
}

double PageView::fitZoom(const QSize &viewport, bool widthOnly) const
{
    if (!m_pages || m_index >= m_pages->pageCount())
        return 1.0;
    const QSizeF mm = m_pages->pageSizeMm(m_index);
    const double pxPerMm = screenDpi() / 25.4;
    const double byWidth = (viewport.width() - 4) / (mm.width() * pxPerMm);
    const double byHeight = (viewport.height() - 4) / (mm.height() * pxPerMm);
    return widthOnly ? byWidth : qMin(byWidth, byHeight);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent means Qt clears nothing, so the whole widget is filled, even without a
    // page.
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_pages || m_index >= m_pages->pageCount())
        return;
    const QSize page = sizeHint() - QSize(1, 1);
    painter.fillRect(QRect(QPoint(0, 0), page), Qt::white);
    m_pages->paintPage(m_index, painter, screenDpi() * m_zoom);
}

} // namespace print
