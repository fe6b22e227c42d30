/*
 * Runs the import behind a progress dialog: the constructor starts a one-shot timer, and its
 * handler does the whole run, keeps the result text and closes the window.
 */
#include "frmRSVKImport.h"

#include "RksvDEPAT.h"
#include "common/DialogLook.h"

#include <ProgressBar.h>
#include <WizardPane.h>
#include <Windows.h>

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

frmRSVKImport::frmRSVKImport(RksvDEPAT &depat, QWidget *owner)
    : QDialog(owner)
    , m_depat(depat)
{
    setObjectName(QStringLiteral("frmRSVKImport"));
    setWindowTitle(QStringLiteral("RKSV Datenerfassungsprotokoll"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("RKSV Import..."),
        QStringLiteral("Ihre Buchungen werden in das Datenerfassungsprotokoll geschrieben. Bitte haben Sie einen "
                       "Moment Geduld."));
    m_pane = frame.pane;
    m_info = new QLabel(QStringLiteral("Buchungen werden übernommen und digital signiert..."), m_pane);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setWordWrap(true);
    frame.fields->addWidget(m_info);
    m_progress = new platform::ui::ProgressBar(m_pane);
    m_progress->setObjectName(QStringLiteral("mainProgressBar"));
    frame.fields->addWidget(m_progress);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("mainTimer"));
    m_timer->setInterval(200);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &frmRSVKImport::mainTimer_Timer);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6375, 2115), false);
}

frmRSVKImport::~frmRSVKImport() = default;

void frmRSVKImport::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {}, {}, {m_info});
    // The timeout needs a running event loop, so the import starts after the constructor has
    // returned and not inside it.
    m_timer->start();
}

void frmRSVKImport::mainTimer_Timer()
{
    m_timer->stop();
    m_progress->setMin(0);
    m_progress->setValue(0);
    m_result = m_depat.ImportBuchungen([this](int done, int total) {
        m_progress->setMax(total);
        m_progress->setValue(done);
        // The import occupies the event loop's thread; without this call the bar would not repaint
        // until the end.
        platform::ui::DoEvents();
    });
    platform::ui::DoEvents();
    accept();
}

// Escape or a close request can arrive through DoEvents in mid-run. Ignoring it keeps the window
// open while ImportBuchungen still calls back into it.
void frmRSVKImport::reject()
{
}
