#pragma once

#include <QDialog>

class QLabel;
namespace platform::ui { class Button; class CaptionEdit; }
namespace VyxWizardControls { class WizardPane; }

// "Steuersätze": the tax rates of the four RKSV rate slots that carry one (the Null slot is
// always 0). "Übernehmen" checks every field, then sets the slots of gDEPAT, the program's
// full and half VAT rates (Normal and Ermaessigt1) and writes the six settings; the dialog
// ends only through it.
// Controls: wizPane, sevNormal, sevErmaessigt1, sevErmaessigt2, sevBesonders, lblInfo, cmdOK.
class frmRSVKSteuerSaetze : public QDialog
{
    Q_OBJECT
public:
    explicit frmRSVKSteuerSaetze(QWidget *owner = nullptr);
    ~frmRSVKSteuerSaetze() override;

    void Form_Load();
    void cmdOK_Click();
    // Escape and the window's close do nothing: the rates are taken over or the dialog stays.
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_normal = nullptr;
    platform::ui::CaptionEdit *m_ermaessigt1 = nullptr;
    platform::ui::CaptionEdit *m_ermaessigt2 = nullptr;
    platform::ui::CaptionEdit *m_besonders = nullptr;
    QLabel *m_info = nullptr;
    platform::ui::Button *m_ok = nullptr;
};
