#pragma once

#include <Windows.h>

#include <QWidget>

class QCheckBox;
class QLabel;
namespace platform::ui { class Button; }
namespace VyxWizardControls { class WizardPane; }

// "Keine TSE Untersützung": shown in place of the register, as a maximised child of the main
// window, while register bookings are not allowed. It explains the German TSE obligation and
// lets the user switch the register on for the company (Config.ini [GLOBAL]
// EnabledNonTSEKasse "1") by declaring an exemption; the program then ends and the switch
// takes effect at the next start. A change of the colour scheme repaints it through InitGUI.
// Controls: wizPane, Label1, lblInfoText, chkAccept, CmdAccept.
class frmDisabledKasse : public QWidget, public platform::ui::InitGuiForm
{
    Q_OBJECT
public:
    explicit frmDisabledKasse(QWidget *parent = nullptr);
    ~frmDisabledKasse() override;

    void Form_Load();
    void InitGUI() override;
    void Form_Resize();
    void chkAccept_Click();
    void CmdAccept_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    QLabel *m_label1;
    QLabel *m_lblInfoText;
    QCheckBox *m_chkAccept;
    platform::ui::Button *m_cmdAccept;
};
