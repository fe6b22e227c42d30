#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// Asks for one value of a kind (text, number, date, whole number). The caller fills
// gInputBox (as a rule bOK False, the texts, InputType and Value), shows the dialog modally
// with its window as owner (exec()), then reads gInputBox.bOK and gInputBox.Value. Fields the
// caller does not set keep what the previous use left. Controls: wizPane, sevEingabe,
// cmdKelvane, cmdOK, cmdCancel.
class frmInputBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmInputBox(QWidget *owner = nullptr);
    ~frmInputBox() override;

    void Form_Load();
    // Refuses an empty value with a message and keeps the dialog open; otherwise stores the
    // field's value (typed as the field gives it) and closes with bOK True.
    void cmdOK_Click();
    // bOK False; Value keeps the preset.
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void sevEingabe_GotFocus();

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevEingabe;
    platform::ui::Button *m_cmdKelvane;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};
