#pragma once

#include <QDialog>

class QWidget;
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Kundendaten": the address asked just before a quittance of a register sale without a
// registered customer is printed on a template. It shows gPrintKundenDaten as the caller
// filled it, requires a name or company, a street, a postcode and a town, and hands the seven
// entries back trimmed through gPrintKundenDaten (bOK True). It touches neither the database
// nor the receipt. Neither button is default or cancel: Enter does not save and Esc does not
// close; there is no close box. Controls: wizPane, sevAnrede (with the salutations of the
// customer table), sevVorname, sevName, sevFirma, sevStrasse, sevPLZ, sevOrt, cmdOK, cmdCancel,
// cmdKelvane.
class frmPrintKundenDaten : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintKundenDaten(QWidget *owner = nullptr);
    ~frmPrintKundenDaten() override;

    // The set-up of the load: colours, the salutation list, the record's texts; each step on
    // its own, a failing one passed over.
    void InitForm();
    // The salutations used in tbKunden, sorted; a failure ends the list quietly.
    void LoadAnreden();
    // Refuses, in this order, a missing name and company, street, postcode and town, each with
    // its message and the focus on the field; otherwise stores the trimmed entries and closes.
    void cmdOK_Click();
    void cmdCancel_Click();
    // Touch input for the field that last had the focus: the numeric keypad for the postcode,
    // the keyboard for the others. Nothing without the touch-input component.
    void cmdKelvane_Click();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevAnrede;
    platform::ui::CaptionEdit *m_sevVorname;
    platform::ui::CaptionEdit *m_sevName;
    platform::ui::CaptionEdit *m_sevFirma;
    platform::ui::CaptionEdit *m_sevStrasse;
    platform::ui::CaptionEdit *m_sevPLZ;
    platform::ui::CaptionEdit *m_sevOrt;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};

// Shows the dialog modally over owner with gPrintKundenDaten as the caller filled it; true
// when the address was confirmed (gPrintKundenDaten.bOK).
bool ShowPrintKundenDaten(QWidget *owner);
