#pragma once

#include <QDialog>

#include <memory>

namespace ado { class Recordset; }
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Gutschein": a new voucher with amount, designation and additional text. The caller fills
// gGutscheinDetail (bOK False, GutscheinID 0, the staff member, the presets and the VAT rate;
// with gUseGutscheinServer the voucher server open in gGutscheinConnection) and shows it
// modally. "&Speichern" checks amount and designation, then draws the next number and stores
// the row in one transaction of the voucher's database, and hands the number back with bOK
// True; "A&bbrechen" (Esc) only sets bOK False. The dialog neither prints nor books the
// voucher. The register saves its vouchers blocked (bGesperrt) and fixes the payout amount
// (bBetragFest). Controls: wizPane, sevBetrag, sevBezeichnung, sevLangText, cmdOK, cmdCancel,
// cmdKelvane.
class frmGutscheinDetail : public QDialog
{
    Q_OBJECT
public:
    // Opens the empty recordset for the insert; a failure throws to the caller, and the
    // dialog is then not shown.
    explicit frmGutscheinDetail(QWidget *owner = nullptr);
    ~frmGutscheinDetail() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBetrag;
    platform::ui::CaptionEdit *m_sevBezeichnung;
    platform::ui::CaptionEdit *m_sevLangText;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
    std::shared_ptr<ado::Recordset> m_rs;
};
