#pragma once

#include <QDialog>

namespace platform::ui { class Button; class CaptionEdit; }
namespace VyxWizardControls { class WizardPane; }

// "Bestelldaten": a supplier's order data for the article window's current article, one row of
// tbArtikelLieferanten written through the window's RS_ArtikelLieferant: gArtikelLieferant.Mode
// -1 adds a row for a chosen supplier (at most one per supplier and article), 0 edits the
// current row. "Neuer Lieferant" opens the supplier record dialog; it is shown only while that
// dialog has its line (ModuleDispatch key "frmLieferantenDetail").
// Controls: wizPane, sevLieferant, cmdLieferantNew, sevBestellNr, sevLieferZeit, sevEKPreis,
// cmdOK, cmdCancel, cmdKelvane.
class frmArtikelLieferant : public QDialog
{
    Q_OBJECT
public:
    explicit frmArtikelLieferant(QWidget *owner = nullptr);
    ~frmArtikelLieferant() override;

    // Set-up, supplier list and presets; sets gArtikelLieferant.bLoaded.
    void Form_Load();
    // The suppliers by company name into sevLieferant, preset for the mode; false (reported)
    // after an error.
    bool LoadLieferanten();
    void cmdOK_Click();
    void cmdLieferantNew_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_lieferant = nullptr;
    platform::ui::Button *m_lieferantNew = nullptr;
    platform::ui::CaptionEdit *m_bestellNr = nullptr;
    platform::ui::CaptionEdit *m_lieferZeit = nullptr;
    platform::ui::CaptionEdit *m_ekPreis = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_kelvane = nullptr;
};

// The calling protocol of the article window: with gArtikelLieferant filled (bOK false), loads
// the dialog and shows it modally over owner when its load reports bLoaded. Returns
// gArtikelLieferant.bOK.
bool ShowArtikelLieferant(QWidget *owner);
