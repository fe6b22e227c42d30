/*
 * Builds the shared booking form in stages and runs its touch input. The constructor makes the
 * frame and the three standard fields; a derived dialog may then add its own with AddField, and
 * calls AddButtons before ApplyColors and before it is shown, because colouring and activation use
 * the button pointers set there. The tag of m_cmdKelvane carries the object name of the field to
 * fill, and cmdKelvane_Click picks the keyboard by it.
 */
#include "KasseEingabeDialog.h"

#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <WizardPane.h>

#include <QEvent>

using mdlDezuzorurodu50::KelvaneDialog;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

KasseEingabeDialog::KasseEingabeDialog(QWidget *owner, const Kopf &kopf)
    : QDialog(owner)
{
    setObjectName(kopf.formName);
    setWindowTitle(kopf.caption);
    m_frame = DialogLook::BuildFrame(this, kopf.headerTitle, kopf.headerDescription);
    m_wizPane = m_frame.pane;
    m_sevBezeichnung = DialogLook::AddField(m_frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung"));
    m_sevBezeichnung->setMaxLength(100);
    m_sevLangText = DialogLook::AddField(m_frame, QStringLiteral("sevLangText"), QStringLiteral("Langtext"));
    m_sevLangText->setMultiLine(true);
    m_sevBetrag = DialogLook::AddField(m_frame, QStringLiteral("sevBetrag"), QStringLiteral("Betrag"));
    m_sevBetrag->setFormat(CaptionEdit::FormatCurrency);
    m_sevBetrag->setAlignment(1);
    m_sevBetrag->setMaxLength(15);
    m_sevBetrag->setShowButton(true);
}

KasseEingabeDialog::~KasseEingabeDialog() = default;

// Call it before AddButtons, which aligns and connects the fields it finds. m_sevExtra holds one
// field: a second call would replace the pointer, and the first field would get no alignment,
// colours or touch keyboard.
CaptionEdit *KasseEingabeDialog::AddField(const QString &name, const QString &caption)
{
    m_sevExtra = DialogLook::AddField(m_frame, name, caption);
    return m_sevExtra;
}

void KasseEingabeDialog::AddButtons()
{
    if (m_sevExtra)
        DialogLook::AlignCaptions({m_sevBezeichnung, m_sevLangText, m_sevBetrag, m_sevExtra});
    else
        DialogLook::AlignCaptions({m_sevBezeichnung, m_sevLangText, m_sevBetrag});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(m_frame, QStringLiteral("B&uchen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdKelvane, &Button::clicked, this, &KasseEingabeDialog::cmdKelvane_Click);
    // m_sevExtra is null in a dialog without a further field, hence the check in the loop.
    for (CaptionEdit *field : {m_sevBezeichnung, m_sevLangText, m_sevBetrag, m_sevExtra}) {
        if (!field)
            continue;
        connect(field, &CaptionEdit::GotFocus, this, [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            // The request comes from the field, not from the button, so the tag is set here first;
            // the handler would otherwise open the keyboard for whichever field the tag last
            // named.
            m_cmdKelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    // The two buttons take no text, so the touch button goes away when the focus reaches one of
    // them.
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });
}

void KasseEingabeDialog::ApplyColors()
{
    if (m_sevExtra)
        DialogLook::ApplyColors(m_wizPane, {m_sevBezeichnung, m_sevLangText, m_sevBetrag, m_sevExtra},
                                {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    else
        DialogLook::ApplyColors(m_wizPane, {m_sevBezeichnung, m_sevLangText, m_sevBetrag}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
}

void KasseEingabeDialog::Refuse(CaptionEdit *field, const QString &message)
{
    platform::ui::MsgBox(message, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    // Only after the message box has closed, so that the focus ends up in the field to be
    // corrected.
    field->SetFocus();
}

bool KasseEingabeDialog::event(QEvent *event)
{
    // The base class handles the event first, and its result is returned unchanged: the activation
    // step is an addition and does not consume the event.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void KasseEingabeDialog::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

void KasseEingabeDialog::cmdKelvane_Click()
{
    PassOver([this] {
        // A tag that matches no field opens nothing. Field names must differ, since the first
        // match wins.
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevBezeichnung->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBezeichnung, KelvaneDialog::Text);
        else if (tag == m_sevLangText->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevLangText, KelvaneDialog::TextEx);
        else if (tag == m_sevBetrag->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBetrag, KelvaneDialog::Numeric, true);
        else if (m_sevExtra && tag == m_sevExtra->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevExtra, KelvaneDialog::Numeric, true);
    });
}

// QDialog's close event also goes through reject(), so closing the window by its frame is ignored
// too. A derived dialog's cancel button has to end it with done() or QDialog::reject().
void KasseEingabeDialog::reject()
{
    // No cancel key: Esc leaves the dialog open.
}
