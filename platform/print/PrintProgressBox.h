#pragma once

#include "EngineDialogs.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace print {

// The box a job with progress shows from start to end: the caller's text, a bar and
// "Abbrechen". It is modal to its owner but does not block: the job runs in the caller's
// routine, and each setProgress lets the window repaint and take the click.
// Controls: lblText, prgFortschritt, cmdAbbrechen.
class PrintProgressBox : public QDialog, public ProgressBox
{
    Q_OBJECT
public:
    PrintProgressBox(QWidget *owner, const QString &title);
    ~PrintProgressBox() override;

    void setProgress(const QString &text, int percent) override;
    bool cancelled() const override;

    void cmdAbbrechen_Click();
    // Closing the window asks for the cancel too; the box goes when the job ends.
    void reject() override;

private:
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_cancelled = false;
};

} // namespace print
