#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;
class RksvDEPAT;
namespace platform::ui { class ProgressBar; }
namespace VyxWizardControls { class WizardPane; }

// "RKSV Datenerfassungsprotokoll": signs the register's earlier bookings into its empty DEP
// (RksvDEPAT::ImportBuchungen) with a progress bar and no way to cancel. It starts itself
// 200 ms after it is shown and closes when the run has ended.
// Controls: wizPane, lblInfo, mainProgressBar, mainTimer.
class frmRSVKImport : public QDialog
{
    Q_OBJECT
public:
    explicit frmRSVKImport(RksvDEPAT &depat, QWidget *owner = nullptr);
    ~frmRSVKImport() override;

    void Form_Load();
    void mainTimer_Timer();
    // Why the run wrote nothing; empty after a run that wrote every record.
    QString Result() const { return m_result; }
    // The window has no close box and Escape does nothing: the run ends it.
    void reject() override;

private:
    RksvDEPAT &m_depat;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    QLabel *m_info = nullptr;
    platform::ui::ProgressBar *m_progress = nullptr;
    QTimer *m_timer = nullptr;
    QString m_result;
};
