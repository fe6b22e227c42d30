#pragma once

#include "common/DialogLook.h"

#include <QDialog>
#include <QString>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The frame the register's small booking dialogs share (the cash movements, the miscellaneous
// article): the dialog frame with description "sevBezeichnung", long text "sevLangText" and
// amount "sevBetrag", a further field of the dialog, "B&uchen" (cmdOK, the default button) and
// "A&bbrechen" (cmdCancel), and the touch-input button cmdKelvane that follows the focus. The
// dialog becoming active points the mouse at "B&uchen"; Esc does nothing.
class KasseEingabeDialog : public QDialog
{
    Q_OBJECT
public:
    ~KasseEingabeDialog() override;

    void Form_Activate();
    // The touch keyboard for the field the touch button stands by: text for the description,
    // the long-text keyboard for the long text, the number pad with decimal key for the rest.
    void cmdKelvane_Click();

protected:
    struct Kopf
    {
        QString formName;          // the object name
        QString caption;           // the window title
        QString headerTitle;
        QString headerDescription;
    };
    KasseEingabeDialog(QWidget *owner, const Kopf &kopf);

    // A further field under the amount (one at most).
    platform::ui::CaptionEdit *AddField(const QString &name, const QString &caption);
    // Lines the captions up and adds the buttons and the touch button with its focus rules.
    void AddButtons();
    // The dialog's colours (DialogLook::ApplyColors) and the touch button hidden.
    void ApplyColors();
    // A check that failed: the message ("Systemmeldung...") and the focus on the field.
    static void Refuse(platform::ui::CaptionEdit *field, const QString &message);

    bool event(QEvent *event) override;
    void reject() override;

    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevBezeichnung = nullptr;
    platform::ui::CaptionEdit *m_sevLangText = nullptr;
    platform::ui::CaptionEdit *m_sevBetrag = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdKelvane = nullptr;

private:
    DialogLook::Frame m_frame;
    platform::ui::CaptionEdit *m_sevExtra = nullptr;
};
