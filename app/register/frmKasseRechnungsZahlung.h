#pragma once

#include <QDialog>

class QLabel;
namespace platform::ui { class Button; }
namespace VyxWizardControls { class WizardPane; }

// "Kassenbuchung": how an invoice is paid at the register. Shows the amount and the customer
// text of gRechnungsZahlung; "BAR" and "KARTE" set bOK and bKarte, "A&bbrechen" (Esc) only
// clears bOK. No close box. Controls: wizPane, lblBetrag, lblKundenDaten, cmdBar, cmdKarte,
// cmdCancel.
class frmKasseRechnungsZahlung : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseRechnungsZahlung(QWidget *owner = nullptr);
    ~frmKasseRechnungsZahlung() override;

    void Form_Load();
    void cmdBar_Click();
    void cmdKarte_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    QLabel *m_lblBetrag;
    QLabel *m_lblKundenDaten;
    platform::ui::Button *m_cmdBar;
    platform::ui::Button *m_cmdKarte;
    platform::ui::Button *m_cmdCancel;
};
