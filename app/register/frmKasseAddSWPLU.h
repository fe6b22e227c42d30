#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Set / Buchungsnummer": asks the caption and the value of a set or booking number key. The
// caller fills gKasseAddSWPLU (bOK False, the key's caption and value), shows the dialog
// modally and stores the key only when bOK came back True; caption and value are handed back
// trimmed. No close box and no Esc: OK or Cancel ends it. Controls: wizPane, sevBezeichnung,
// sevPLU, cmdOK, cmdCancel, cmdKelvane.
class frmKasseAddSWPLU : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseAddSWPLU(QWidget *owner = nullptr);
    ~frmKasseAddSWPLU() override;

    void InitGUI();
    void Form_Activate();
    // Refuses a blank caption or number with its message; otherwise hands both back.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    bool event(QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBezeichnung;
    platform::ui::CaptionEdit *m_sevPLU;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
