#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "PLZ Erfassung": the register's prompt for the customer's postcode at payment. The opener
// sets gPLZDaten (bOK False, PLZ empty) and shows it modally; "&OK" hands the field's text back
// and sets bOK, "A&bbrechen" (Esc) leaves bOK False. A touch keypad of ten digits and "C"; the
// field takes digits only, at most 10 characters, also from the keypad. "&OK" is enabled only
// while the trimmed text is not empty; there is no default button. No close box.
// Controls: wizPane, sevPLZ, cmdNumber(0..9), cmdClear, cmdOK, cmdCancel.
class frmPLZDaten : public QDialog
{
    Q_OBJECT
public:
    explicit frmPLZDaten(QWidget *owner = nullptr);
    ~frmPLZDaten() override;

    void Form_Activate();
    void cmdNumber_Click(int Index);
    void cmdClear_Click();
    void sevPLZ_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool event(QEvent *event) override;
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevPLZ = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
};
