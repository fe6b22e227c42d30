#pragma once

#include "Template.h"

#include <QWidget>

#include <memory>

namespace print {

class PageStore;

// The designer's live page: the template rendered with the declared values, the selected
// object framed. A click selects the object under the mouse, a drag moves it.
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(QWidget *parent = nullptr);
    ~DesignerCanvas() override;

    // Takes a freshly rendered page and the template it came from.
    void setPage(std::shared_ptr<PageStore> pages, const Template &tpl);
    void setSelected(int objectIndex);
    void setZoom(double zoom);
    QSize sizeHint() const override;

signals:
    void objectClicked(int objectIndex);       // -1: the page itself
    void objectMoved(int objectIndex, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double pixelsPerMm() const;
    QPointF origin() const;              // of object coordinates on the page, mm
    QRectF objectRect(int index) const;  // pixels

    std::shared_ptr<PageStore> m_pages;
    Template m_tpl;
    int m_selected = -1;
    double m_zoom = 1.0;
    bool m_dragging = false;
    QPointF m_dragStart;
    QPointF m_dragOffset;
};

} // namespace print
