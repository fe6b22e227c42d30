#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Storno": the reason for cancelling a receipt or document. The caller clears gBelegStorno
// (bOK False, StornoGrund empty) and shows the dialog modally; "Beleg &stornieren" takes the
// trimmed text into gBelegStorno.StornoGrund and sets bOK, unless the text is empty while a
// reason is required (gAskStornoGrund): then "Sie müssen ein Grund für die Stornierung
// eingeben." and the dialog stays open. "A&bbrechen" clears the record and closes. Neither the
// close box nor Esc ends it. Controls: wizPane, sevStornoText, cmdOK, cmdCancel, cmdKelvane.
class frmSetBelegStorno : public QDialog
{
    Q_OBJECT
public:
    explicit frmSetBelegStorno(QWidget *owner = nullptr);
    ~frmSetBelegStorno() override;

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
    platform::ui::CaptionEdit *m_sevStornoText;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
