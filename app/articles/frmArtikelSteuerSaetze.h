#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
namespace platform::ui { class Button; class CaptionEdit; }
namespace VyxWizardControls { class WizardPane; }

// "Steuersätze": asks which VAT rate in use the article window replaces, by which new rate, and
// whether the gross sale prices stay; hands the answers back in gArtikelSteuerSaetze. "&OK"
// stays disabled while no rate is in use: there would be no old rate to hand back.
// Controls: wizPane, sevSteuerSatz, sevSteuerSatzNeu, chkChangeVKPreis, cmdOK, cmdCancel,
// cmdKelvane.
class frmArtikelSteuerSaetze : public QDialog
{
    Q_OBJECT
public:
    explicit frmArtikelSteuerSaetze(QWidget *owner = nullptr);
    ~frmArtikelSteuerSaetze() override;

    void Form_Load();
    // The rates in use, lowest first, the first preselected.
    void LoadSteuerSaetze();
    // Focus onto the new rate.
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void reject() override;

protected:
    bool event(QEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_steuerSatz = nullptr;
    platform::ui::CaptionEdit *m_steuerSatzNeu = nullptr;
    QCheckBox *m_changeVKPreis = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_kelvane = nullptr;
    // The rates behind the list's entries, in list order.
    std::vector<double> m_rates;
};
