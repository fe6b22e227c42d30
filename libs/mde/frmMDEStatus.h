#pragma once

#include "vyxmdedaten_export.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;

namespace platform::ui {
class ProgressBar;
class Timer;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardPane;
}

namespace VyxMDEDaten {

class CaptureTask;

// "Speichern": books the task's records half a second after it shows, telling which record
// it writes and how far it has come, and closes itself after the last one. The user has
// nothing to click. One form for every task; the task gives the header text and the booking.
class VYXMDEDATEN_EXPORT frmMDEStatus : public QDialog
{
    Q_OBJECT
public:
    explicit frmMDEStatus(CaptureTask &task, QWidget *parent = nullptr);
    ~frmMDEStatus() override;

    // Colours from the task's scanner and the start of the timer.
    void Init();

protected:
    void reject() override;

private:
    void mainTimer_Timer();
    void showProgress(int position, int count);

    CaptureTask &m_task;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    QLabel *m_lblStatus = nullptr;
    platform::ui::ProgressBar *m_mainProgressBar = nullptr;
    platform::ui::Timer *m_mainTimer = nullptr;
    QElapsedTimer m_sinceRepaint;
};

} // namespace VyxMDEDaten
