#pragma once

#include <QDialog>

namespace platform::ui { class Button; }
class QShowEvent;

// "Druckauswahl": asked once after a document was written outside the order editor (the
// register's hand-over, the collective invoice): print now (Enter), mail now (F4, from any
// button) or leave it for later (Esc). The answer goes to gPrint: Ausgabe 0 print or 2 e-mail
// with bOK True; no output only sets bOK False. The caller sets gPrint.bOK False first.
// Controls: wizPane, Image1, lblInfo, cmdPrint, cmdEMail, cmdCancel.
class frmAuftragPrintDialog : public QDialog
{
    Q_OBJECT
public:
    explicit frmAuftragPrintDialog(QWidget *owner = nullptr);
    ~frmAuftragPrintDialog() override;

    void cmdPrint_Click();
    void cmdEMail_Click();
    void cmdCancel_Click();
    // Esc and the cancel button: no output.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    platform::ui::Button *m_cmdPrint = nullptr;
    platform::ui::Button *m_cmdEMail = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
