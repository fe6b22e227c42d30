#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Diverses": text, long text, gross amount and VAT rate of a miscellaneous article. The
// caller fills gKasseDiverserArtikel and shows it modally; "B&uchen" checks text, amount and
// rate in this order (each refusal a message box, the dialog stays) and writes the four values
// back with bOK True; "A&bbrechen" leaves them and sets bOK False. With the setting
// DisabledSteuerSatzAtKasse the rate is picked from the rates the articles use. Controls:
// wizPane, sevBezeichnung, sevLangText, sevBetrag, sevSteuerSatz, cmdOK, cmdCancel, cmdKelvane.
class frmKasseDiverserArtikel : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseDiverserArtikel(QWidget *owner = nullptr);
    ~frmKasseDiverserArtikel() override;

    void InitGUI();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    bool event(QEvent *event) override;
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBezeichnung;
    platform::ui::CaptionEdit *m_sevLangText;
    platform::ui::CaptionEdit *m_sevBetrag;
    platform::ui::CaptionEdit *m_sevSteuerSatz;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
