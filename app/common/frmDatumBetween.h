#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// Asks for a period. The caller sets gDatumBetween (bOK False, the preset dates), shows the
// dialog modally (exec()) and reads bOK, DatumVon and DatumBis. A field left empty or
// unreadable keeps its preset date; the order of the two dates is not checked. Esc acts as
// Cancel. Controls: wizPane, sevVon, sevBis, cmdOK, cmdCancel.
class frmDatumBetween : public QDialog
{
    Q_OBJECT
public:
    explicit frmDatumBetween(QWidget *owner = nullptr);
    ~frmDatumBetween() override;

    void Form_Load();
    // Repaints and, with the pointer setting on, moves the pointer onto the OK button.
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool event(QEvent *event) override;
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevVon;
    platform::ui::CaptionEdit *m_sevBis;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};
