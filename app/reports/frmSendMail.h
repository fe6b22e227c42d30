#pragma once

#include <QDialog>

#include <optional>

class QPushButton;

namespace VyxWizardControls { class WizardPane; }

namespace platform::ui { class CaptionEdit; }

// The mail dialog: recipient, subject and message of a printout that leaves as a PDF by
// mail. It sends nothing itself; it hands the texts back through gSendMail, and puts the
// company's mail signature, with the signed-in user's name for "<#USER#>", under the
// message. Controls: wizPane, sevTo, sevSubject, sevBody, cmdKelvane, cmdSend, cmdCancel.
class frmSendMail : public QDialog
{
    Q_OBJECT
public:
    explicit frmSendMail(QWidget *parent = nullptr);
    ~frmSendMail() override;

    void InitGUI();
    void Form_Activate();
    void cmdSend_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_to = nullptr;
    platform::ui::CaptionEdit *m_subject = nullptr;
    platform::ui::CaptionEdit *m_body = nullptr;
    QPushButton *m_kelvane = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Shows frmSendMail modally over owner with gSendMail as the caller filled it; true when
// the user sent (gSendMail.bOK).
bool ShowSendMailDialog(QWidget *owner);

// The message text the dialog starts with: two line breaks and the company's signature with
// every "<#USER#>" replaced by first and last name; nothing when the company has no
// signature value at all.
std::optional<QString> MailSignatureBody(const std::optional<QString> &signature, const QString &firstName,
                                         const QString &lastName);
