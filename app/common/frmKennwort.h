#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// Asks for a password. The caller sets gKennwort (bOK False, Kennwort empty), shows the
// dialog modally (exec()) and compares gKennwort.Kennwort itself; the dialog compares
// nothing. The field shows "*" for each character. OK and Cancel are the only ways out: Esc
// and the window's close box do nothing. Controls: wizPane, sevPWD, cmdOK, cmdCancel.
class frmKennwort : public QDialog
{
    Q_OBJECT
public:
    explicit frmKennwort(QWidget *owner = nullptr);
    ~frmKennwort() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevPWD;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};
