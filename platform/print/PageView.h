#pragma once

#include <QWidget>

namespace print {

class PageSource;

// Paints one page of a page source at a zoom factor (1.0 = actual size on screen).
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setSource(const PageSource *pages, int index);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;
    // The zoom at which the page fits into a viewport, whole or by width.
    double fitZoom(const QSize &viewport, bool widthOnly) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double screenDpi() const;

    const PageSource *m_pages = nullptr;
    int m_index = 0;
    double m_zoom = 1.0;
};

} // namespace print
