/*
 * Runs a task's booking on the GUI thread and shows how far it has come. The constructor builds
 * the window and ends in Init, which starts a timer; the first tick switches that timer off, calls
 * the task's BookItems and closes the dialog with accept(). BookItems reports back through a
 * callback to showProgress. As the booking occupies the timer's slot, the label and the bar are
 * drawn by direct repaint() calls instead of waiting for the event loop.
 */
#include "frmMDEStatus.h"

#include "CaptureTask.h"
#include "MDEWindow.h"

#include <CColor.h>
#include <ProgressBar.h>
#include <Timer.h>
#include <WizardPane.h>

#include <QLabel>
#include <QVBoxLayout>

namespace VyxMDEDaten {

namespace {

// The status line is repainted at most this often, and once after the last record.
constexpr qint64 RepaintEveryMs = 50;
constexpr int StartDelayMs = 500;

} // namespace

frmMDEStatus::frmMDEStatus(CaptureTask &task, QWidget *parent)
    : QDialog(parent)
    , m_task(task)
{
    m_wizPane = MDEWindow::SetUp(*this, QStringLiteral("frmMDEStatus"), QStringLiteral("Speichern"),
                                 QStringLiteral("Daten speichern..."), task.StatusDescription());
    // The cast is unchecked: it relies on SetUp giving the pane a QVBoxLayout.
    auto *inner = static_cast<QVBoxLayout *>(m_wizPane->layout());
    m_lblStatus = new QLabel(m_wizPane);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setAttribute(Qt::WA_TranslucentBackground);
    m_mainProgressBar = new platform::ui::ProgressBar(m_wizPane);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    inner->addWidget(m_lblStatus);
    inner->addWidget(m_mainProgressBar);
    m_mainTimer = new platform::ui::Timer(this);
    m_mainTimer->setObjectName(QStringLiteral("mainTimer"));
    m_mainTimer->setEnabled(false);
    m_mainTimer->setInterval(StartDelayMs);
    connect(m_mainTimer, &platform::ui::Timer::Tick, this, &frmMDEStatus::mainTimer_Timer);
    resize(420, 180);
    Init();
}

frmMDEStatus::~frmMDEStatus() = default;

void frmMDEStatus::Init()
{
    if (const std::shared_ptr<VyxUtils::CColor> color = m_task.MDE().Color()) {
        MDEWindow::Paint(*m_wizPane, *m_lblStatus, *color);
    }
    m_mainTimer->setEnabled(true);
}

void frmMDEStatus::reject()
{
    // No close box: the form closes itself when the booking is done.
}

void frmMDEStatus::showProgress(int position, int count)
{
    m_lblStatus->setText(QStringLiteral("Schreibe Datensatz %1 von %2").arg(position).arg(count));
    m_mainProgressBar->setValue(position);
    // A QElapsedTimer that was never started is invalid, so the first record paints at once. With
    // records 10 ms apart the next paint comes 50 ms later, at the sixth; the texts in between are
    // set but not forced onto the screen.
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= RepaintEveryMs || position == count) {
        repaint();
        m_sinceRepaint.restart();
    }
}

void frmMDEStatus::mainTimer_Timer()
{
    // Off before the booking starts, so that one tick books the records once.
    m_mainTimer->setEnabled(false);
    const int count = m_task.MDE().items().Count();
    m_mainProgressBar->setMin(0);
    m_mainProgressBar->setMax(count);
    m_mainProgressBar->setValue(0);
    m_task.BookItems([this](int position, int n) { showProgress(position, n); });
    repaint();
    accept();
}

} // namespace VyxMDEDaten
