#pragma once

#include "EngineDialogs.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;

namespace print {

class PageView;

// The preview of a job's pages: paging, zoom, printing and saving as PDF.
// Controls: cmdErsteSeite, cmdVorherigeSeite, lblSeite, cmdNaechsteSeite, cmdLetzteSeite,
// cboZoom, cmdDrucken, cmdPDF, cmdSchliessen.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PrintPreviewDialog(QWidget *parent, const QString &title, const PageSource &pages,
                       const PreviewActions &actions);
    ~PrintPreviewDialog() override;

    int currentPage() const { return m_page; }
    void showPage(int index);
    void cmdDrucken_Click();
    void cmdPDF_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A zoom chosen as a percentage stays; "Ganze Seite" and "Seitenbreite" fit the page into
    // the room the window gives it, now and after each resize.
    void applyZoom();

    const PageSource &m_pages;
    PreviewActions m_actions;
    int m_page = 0;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoom = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
};

} // namespace print
