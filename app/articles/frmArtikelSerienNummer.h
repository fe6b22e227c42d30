#pragma once

#include <QDialog>

namespace platform::ui { class Button; class CaptionEdit; }
namespace VyxWizardControls { class WizardPane; }

// "Serien / Vertragsnummer": adds one serial or contract number, typed by hand, to the article
// window's current article (a row of tbArtikelSerienNummern through its RS_ArtikelSN, unsold,
// captured today). The caller sets gFirmenDatenDlg.bOK false; a saved number sets it true.
// Controls: wizPane, sevSerienNr, cmdOK, cmdCancel, cmdKelvane.
class frmArtikelSerienNummer : public QDialog
{
    Q_OBJECT
public:
    explicit frmArtikelSerienNummer(QWidget *owner = nullptr);
    ~frmArtikelSerienNummer() override;

    // Colours; nothing of it is reported.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_serienNr = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_kelvane = nullptr;
};
