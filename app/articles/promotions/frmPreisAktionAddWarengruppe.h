#pragma once

#include <QDialog>
#include <QString>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record between the group add of the promotions window and frmPreisAktionAddWarengruppe:
// the caller sets bOK False, WarenGruppe empty, bAlleWarenGruppen False and Prozent 0; a valid
// OK fills them (the group without apostrophes; bAlleWarenGruppen for "Alle Warengruppen").
struct PreisAktionWarenGruppeRecord
{
    bool bOK = false;
    QString WarenGruppe;
    bool bAlleWarenGruppen = false;
    double Prozent = 0;
};
extern PreisAktionWarenGruppeRecord gPreisAktionWarenGruppe;

// "Preisaktion": a product group of tbArtikel (or "Alle Warengruppen") and the percentage
// by which the articles' sale price 1 is reduced. Controls: wizPane, sevWarenGruppe,
// sevProzent, cmdOK (Enter), cmdCancel (Esc).
class frmPreisAktionAddWarengruppe : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreisAktionAddWarengruppe(QWidget *owner = nullptr);
    ~frmPreisAktionAddWarengruppe() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevWarenGruppe;
    platform::ui::CaptionEdit *m_sevProzent;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};
