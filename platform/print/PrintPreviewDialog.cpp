/*
 * Shows the pages of a PageSource one at a time in a scroll area, with a bar for paging, zoom and
 * output. Paging goes through showPage, which keeps the index in range, points the view at the
 * page and updates the label. Zoom goes through applyZoom, called when the zoom entry changes and,
 * for the two fitting entries, on each resize. Printing and saving are left to the callbacks in
 * PreviewActions, which receive this dialog as their argument.
 */
#include "PrintPreviewDialog.h"

#include "DialogParts.h"
#include "PageStore.h"
#include "PageView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace print {

namespace {

// Appends to the row, so the order of the calls in the constructor is the order of the buttons on
// the bar.
QPushButton *button(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text)
{
    QPushButton *b = Internal::NamedButton(parent, name, text);
    row->addWidget(b);
    return b;
}

} // namespace

// The page source is held by reference and the view gets its address, so it has to outlive the
// dialog; the actions are copied.
PrintPreviewDialog::PrintPreviewDialog(QWidget *parent, const QString &title, const PageSource &pages,
                                       const PreviewActions &actions)
    : QDialog(parent), m_pages(pages), m_actions(actions)
{
    setObjectName(QStringLiteral("dlgVorschau"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QPushButton *first = button(this, bar, "cmdErsteSeite", QStringLiteral("|<"));
    QPushButton *previous = button(this, bar, "cmdVorherigeSeite", QStringLiteral("<"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblSeite"));
    bar->addWidget(m_pageLabel);
    QPushButton *next = button(this, bar, "cmdNaechsteSeite", QStringLiteral(">"));
    QPushButton *last = button(this, bar, "cmdLetzteSeite", QStringLiteral(">|"));
    // The page keys as narrow as their arrows, so that the bar fits a small screen.
    for (QPushButton *arrow : {first, previous, next, last})
        arrow->setFixedWidth(std::max(32, arrow->fontMetrics().horizontalAdvance(arrow->text()) + 20));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    // The order matters: applyZoom and resizeEvent recognise the two fitting entries by index 0
    // and 1, and the others are read as a number followed by a space.
    m_zoom->addItems({QStringLiteral("Ganze Seite"), QStringLiteral("Seitenbreite"), QStringLiteral("50 %"),
                      QStringLiteral("75 %"), QStringLiteral("100 %"), QStringLiteral("150 %"),
                      QStringLiteral("200 %")});
    bar->addWidget(m_zoom);
    bar->addStretch();
    QPushButton *print = button(this, bar, "cmdDrucken", QStringLiteral("&Drucken..."));
    QPushButton *pdf = button(this, bar, "cmdPDF", QStringLiteral("Als &PDF speichern..."));
    QPushButton *close = button(this, bar, "cmdSchliessen", QStringLiteral("&Schließen"));
    layout->addLayout(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrSeite"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView;
    // The view is created without a parent; setWidget hands it to the scroll area, which deletes
    // it.
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);

    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    // No check for the first or last page is needed here, since showPage clamps the index.
    connect(previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(m_pages.pageCount() - 1); });
    // Connected only after the entries were added: filling an empty combo box changes its current
    // index, and applyZoom would then run while m_scroll and m_view are still null.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &PrintPreviewDialog::applyZoom);
    connect(print, &QPushButton::clicked, this, &PrintPreviewDialog::cmdDrucken_Click);
    connect(pdf, &QPushButton::clicked, this, &PrintPreviewDialog::cmdPDF_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A callback that was not supplied leaves its button visible but disabled.
    print->setEnabled(bool(m_actions.print));
    pdf->setEnabled(bool(m_actions.saveAsPdf));

    resize(900, 1000);
    showPage(0);
    applyZoom();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

void PrintPreviewDialog::showPage(int index)
{
    // With 3 pages an index of 3 becomes 2 and -1 becomes 0. The inner qMax keeps the upper bound
    // from falling to -1 when there are no pages, so the index is 0 then.
    m_page = qBound(0, index, qMax(0, m_pages.pageCount() - 1));
    m_view->setSource(&m_pages, m_page);
    m_pageLabel->setText(QStringLiteral("Seite %1 von %2").arg(m_page + 1).arg(m_pages.pageCount()));
}

void PrintPreviewDialog::applyZoom()
{
    const QString text = m_zoom->currentText();
    if (m_zoom->currentIndex() <= 1) {
        // The room inside the scroll area's frame (its viewport may still stand at the size of
        // a zoom before): the whole page needs no scroll bar, the page's width the vertical one.
        const bool widthOnly = m_zoom->currentIndex() == 1;
        QSize room = m_scroll->contentsRect().size();
        if (widthOnly)
            room.rwidth() -= m_scroll->verticalScrollBar()->sizeHint().width();
        m_view->setZoom(m_view->fitZoom(room, widthOnly));
        return;
    }
    // The part before the space is the percentage: "150 %" gives "150", so a zoom of 1.5.
    m_view->setZoom(text.section(QLatin1Char(' '), 0, 0).toDouble() / 100.0);
}

void PrintPreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_zoom->currentIndex() <= 1)
        applyZoom();
}

void PrintPreviewDialog::cmdDrucken_Click()
{
    // The click handlers are public and can be called without the button, so a missing callback is
    // checked here as well.
    if (m_actions.print)
        m_actions.print(this);
}

void PrintPreviewDialog::cmdPDF_Click()
{
    if (m_actions.saveAsPdf)
        m_actions.saveAsPdf(this);
}

} // namespace print
