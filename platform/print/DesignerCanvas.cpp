/*
 * Shows the first rendered page with guide lines for margins, labels and table, and turns mouse
 * actions into signals. setPage supplies the page and the template together; painting and hit
 * testing both derive from that pair and the zoom. A press selects the topmost object and begins a
 * drag, and the release reports the new position in millimetres. The canvas doesn't change its
 * template itself, so a moved object appears in its new place after the next setPage.
 */
#include "DesignerCanvas.h"

#include "PageStore.h"

#include <QMouseEvent>
#include <QPainter>

namespace print {

DesignerCanvas::DesignerCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cnvSeite"));
    setMouseTracking(false);
}

DesignerCanvas::~DesignerCanvas() = default;

void DesignerCanvas::setPage(std::shared_ptr<PageStore> pages, const Template &tpl)
{
    m_pages = std::move(pages);
    m_tpl = tpl;
    // The widget's size follows from page and zoom, so it has to be set anew whenever one of them
    // changes.
    resize(sizeHint());
    updateGeometry();
    update();
}

void DesignerCanvas::setSelected(int objectIndex)
{
    m_selected = objectIndex;
    update();
}

void DesignerCanvas::setZoom(double zoom)
{
    m_zoom = qBound(0.2, zoom, 6.0);
    resize(sizeHint());
    update();
}

double DesignerCanvas::pixelsPerMm() const
{
    // At 96 dpi and zoom 1 a millimetre is about 3.78 pixels, so a page 210 mm wide needs 794
    // pixels.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    return dpi / 25.4 * m_zoom;
}

QPointF DesignerCanvas::origin() const
{
    // Objects of a label template are placed relative to the label, and the first label starts at
    // the page margins. Other kinds use page coordinates directly.
    if (m_tpl.kind == TemplateKind::Label)
        return QPointF(m_tpl.page.marginLeft, m_tpl.page.marginTop);
    return QPointF();
}

QSize DesignerCanvas::sizeHint() const
{
    // The size of the rendered page, if there is one, takes precedence over the template's page
    // setup.
    QSizeF mm = m_tpl.page.pageSize();
    if (m_pages && m_pages->pageCount() > 0)
        mm = m_pages->pageSizeMm(0);
    return QSize(qCeil(mm.width() * pixelsPerMm()) + 1, qCeil(mm.height() * pixelsPerMm()) + 1);
}

QRectF DesignerCanvas::objectRect(int index) const
{
    if (index < 0 || index >= m_tpl.objects.size())
        return QRectF();
    const TemplateObject &o = m_tpl.objects.at(index);
    const double s = pixelsPerMm();
    QRectF r((o.x + origin().x()) * s, (o.y + origin().y()) * s, o.width * s, o.height * s);
    // Normalising copes with negative widths and heights, and the two extra pixels on each side
    // make thin lines easier to hit. An index out of range gives an empty rectangle that contains
    // no point.
    return r.normalized().adjusted(-2, -2, 2, 2);
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    // Takes off the extra pixel that sizeHint adds, leaving the page itself.
    const QSize page = sizeHint() - QSize(1, 1);
    painter.fillRect(QRect(QPoint(0, 0), page), Qt::white);
    // Multiplying by 25.4 turns pixels per millimetre back into dots per inch, with the zoom
    // included.
    if (m_pages && m_pages->pageCount() > 0)
        m_pages->paintPage(0, painter, pixelsPerMm() * 25.4);

    const double s = pixelsPerMm();
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const PageSetup &p = m_tpl.page;
    const QSizeF size = p.pageSize();
    if (m_tpl.kind == TemplateKind::Label) {
        for (int row = 0; row < p.labelRows; ++row) {
            for (int column = 0; column < p.labelColumns; ++column) {
                painter.drawRect(QRectF((p.marginLeft + column * (p.labelWidth + p.labelGapX)) * s,
                                        (p.marginTop + row * (p.labelHeight + p.labelGapY)) * s,
                                        p.labelWidth * s, p.labelHeight * s));
            }
        }
    } else {
        painter.drawRect(QRectF(p.marginLeft * s, p.marginTop * s,
                                (size.width() - p.marginLeft - p.marginRight) * s,
                                (size.height() - p.marginTop - p.marginBottom) * s));
    }
    if (m_tpl.table.present && m_tpl.kind == TemplateKind::List) {
        painter.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
        painter.drawRect(QRectF(m_tpl.table.x * s, m_tpl.table.y * s, m_tpl.table.width * s,
                                m_tpl.table.height * s));
    }
    if (m_selected >= 0) {
        painter.setPen(QPen(QColor(215, 0, 0), 1.5));
        painter.drawRect(objectRect(m_selected));
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    int hit = -1;
    // The topmost object wins: later objects are drawn over earlier ones.
    for (int i = int(m_tpl.objects.size()) - 1; i >= 0; --i) {
        if (objectRect(i).contains(pos)) {
            hit = i;
            break;
        }
    }
    // A press beside all objects gives -1, which clears the selection and starts no drag.
    m_selected = hit;
    emit objectClicked(hit);
    if (hit >= 0) {
        m_dragging = true;
        m_dragStart = pos;
        m_dragOffset = QPointF();
    }
    update();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragOffset = event->position() - m_dragStart;
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const QPointF delta = (event->position() - m_dragStart) / pixelsPerMm();
    // A movement under half a millimetre in both directions counts as a plain click and leaves the
    // object where it is.
    if (qAbs(delta.x()) < 0.5 && qAbs(delta.y()) < 0.5)
        return;
    const TemplateObject &o = m_tpl.objects.at(m_selected);
    // Half-millimetre steps: enough for forms, and positions stay readable in the fields.
    const double x = qRound((o.x + delta.x()) * 2) / 2.0;
    // Doubling, rounding and halving gives the steps: 10 mm moved by 2.3 mm is 12.3, doubled 24.6,
    // rounded 25, and so 12.5.
    const double y = qRound((o.y + delta.y()) * 2) / 2.0;
    emit objectMoved(m_selected, x, y);
}

} // namespace print
