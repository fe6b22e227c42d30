/*
 * Asks for the reason of a receipt's cancellation and hands the answer back in gBelegStorno. The
 * caller fills Beleg before constructing the dialog, since the title is built from it, and reads
 * bOK and StornoGrund after it closes. The dialog cancels nothing itself. The Kelvane button is
 * shown while the text field has the focus and hidden when OK or Cancel gets it.
 */
#include "frmSetBelegStorno.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <WizardPane.h>

#include <QEvent>

namespace {
using mdlDezuzorurodu50::Internal::PassOver;
} // namespace

frmSetBelegStorno::frmSetBelegStorno(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmSetBelegStorno"));
    setWindowTitle(QStringLiteral("Storno"));
    // With "Rechnung 12" in Beleg the title reads "Rechnung 12 stornieren..."; an empty Beleg
    // gives "Beleg stornieren...".
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, (gBelegStorno.Beleg.isEmpty() ? QStringLiteral("Beleg") : gBelegStorno.Beleg) + QStringLiteral(" stornieren..."),
        QStringLiteral("Geben Sie eine eindeutige Beschreibung für die Stornierung dieses Beleges ein. Dies hilft bei "
                       "der späteren Auswertung Ihrer Belege."));
    m_wizPane = frame.pane;
    m_sevStornoText = DialogLook::AddField(frame, QStringLiteral("sevStornoText"), QStringLiteral("Stornotext"));
    m_sevStornoText->setMultiLine(true);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Beleg &stornieren"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmSetBelegStorno::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmSetBelegStorno::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmSetBelegStorno::cmdKelvane_Click);
    connect(m_sevStornoText, &platform::ui::CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevStornoText); });
    connect(m_sevStornoText, &platform::ui::CaptionEdit::InputRequest, this, [this] {
        // cmdKelvane_Click acts only when the tag names the text field, so the tag is set before
        // the call.
        m_cmdKelvane->setTag(m_sevStornoText->objectName());
        cmdKelvane_Click();
    });
    const auto hide = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); };
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, hide);

    // Needs the field and all three buttons, so it runs after they are created.
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6600, 4200), false);
    m_sevStornoText->SetFocus();
}

frmSetBelegStorno::~frmSetBelegStorno() = default;

void frmSetBelegStorno::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevStornoText}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
}

// The base class handles the event first; Form_Activate then runs each time the window becomes
// active, not just when it opens.
bool frmSetBelegStorno::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmSetBelegStorno::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

// Blanks alone count as no reason. With gAskStornoGrund on, the dialog then stays open and the
// focus returns to the field; with it off, an empty reason is accepted. bOK is set only on the way
// out.
void frmSetBelegStorno::cmdOK_Click()
{
    try {
        const QString grund = m_sevStornoText->text().trimmed();
        if (grund.isEmpty() && gAskStornoGrund) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein Grund für die Stornierung eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            m_sevStornoText->SetFocus();
            return;
        }
        gBelegStorno.StornoGrund = grund;
        gBelegStorno.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSetBelegStorno.cmdOK_Click"));
    }
}

void frmSetBelegStorno::cmdCancel_Click()
{
    // Cleared explicitly, so a reason or bOK from an earlier cancellation can't pass for an answer
    // to this one.
    gBelegStorno.StornoGrund.clear();
    gBelegStorno.bOK = false;
    // Calls done directly, because reject is overridden below to do nothing and would leave the
    // dialog open.
    done(QDialog::Rejected);
}

void frmSetBelegStorno::cmdKelvane_Click()
{
    PassOver([this] {
        if (m_cmdKelvane->tag() == m_sevStornoText->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevStornoText, mdlDezuzorurodu50::KelvaneDialog::TextEx);
    });
}

// Qt sends Esc and the close box through reject, so the empty body keeps the dialog open for both.
// Code that wants to close it must use done.
void frmSetBelegStorno::reject()
{
    // The dialog ends through its two buttons.
}
