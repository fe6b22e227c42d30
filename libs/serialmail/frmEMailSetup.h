#pragma once

#include "vyxserienmail_export.h"

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardPane;
}

namespace VyxSerienMail {

class CMail;

// "Einstellungen": the mail account of the serial mail. Shows the settings of the wizard's
// CMail, saves them on "&Speichern" and sends a test mail with the values as they stand in
// the fields on "&Testen" (which saves nothing).
class VYXSERIENMAIL_EXPORT frmEMailSetup : public QDialog
{
    Q_OBJECT
public:
    explicit frmEMailSetup(CMail *mail, QWidget *parent = nullptr);
    ~frmEMailSetup() override;

    void SetColor();
    void LoadSettings();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdTest_Click();

protected:
    void reject() override;

private:
    // The two checks of both buttons: False after the message, with the focus on the field.
    bool fieldsComplete();
    void setButtonsEnabled(bool enabled);

    CMail *m_mail;
    bool m_testing = false;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_sevName = nullptr;
    platform::ui::CaptionEdit *m_sevEMail = nullptr;
    platform::ui::CaptionEdit *m_sevFirma = nullptr;
    platform::ui::CaptionEdit *m_sevAntwortAdresse = nullptr;
    platform::ui::CaptionEdit *m_sevServer = nullptr;
    platform::ui::CaptionEdit *m_sevPort = nullptr;
    platform::ui::CaptionEdit *m_sevUserName = nullptr;
    platform::ui::CaptionEdit *m_sevKennwort = nullptr;
    platform::ui::Button *m_cmdTest = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};

} // namespace VyxSerienMail
