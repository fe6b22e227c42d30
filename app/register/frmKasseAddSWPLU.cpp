/*
 * Builds a modal input dialog with two text fields and exchanges their contents with its caller
 * through the global gKasseAddSWPLU. The constructor creates the controls and wires their signals,
 * then InitGUI fills the fields from the global. OK trims and checks both texts before writing
 * them back, while Cancel changes nothing but the flag. Both buttons end the dialog through
 * done(), because reject() and closeEvent() are overridden to keep it open.
 */
#include "frmKasseAddSWPLU.h"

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

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

} // namespace

frmKasseAddSWPLU::frmKasseAddSWPLU(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmKasseAddSWPLU"));
    setWindowTitle(QStringLiteral("Set / Buchungsnummer"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Set / Buchungsnummer hinterlegen..."),
        QStringLiteral("Geben Sie die Beschreibung für die Schnellwahltaste und die Set / Buchungsnummer ein."));
    m_wizPane = frame.pane;
    m_sevBezeichnung = DialogLook::AddField(frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung"));
    m_sevBezeichnung->setMaxLength(50);
    m_sevPLU = DialogLook::AddField(frame, QStringLiteral("sevPLU"), QStringLiteral("Set / Buchungs Nr."));
    m_sevPLU->setMaxLength(20);
    DialogLook::AlignCaptions({m_sevBezeichnung, m_sevPLU});

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmKasseAddSWPLU::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseAddSWPLU::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmKasseAddSWPLU::cmdKelvane_Click);
    // Both fields share the one m_cmdKelvane button, which is shown for whichever field gets the
    // focus. The lambdas capture field by value, since the loop variable is gone by the time a
    // signal arrives.
    for (CaptionEdit *field : {m_sevBezeichnung, m_sevPLU}) {
        connect(field, &CaptionEdit::GotFocus, this,
                [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            PassOver([&] { mdlDezuzorurodu50::ShowKelvaneDialog(field, mdlDezuzorurodu50::KelvaneDialog::Text); });
        });
    }
    // OK and Cancel take no text, so the shared button is hidden once the focus reaches either of
    // them.
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    // Must come after all controls exist, because InitGUI dereferences each of them.
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6090, 2760), false);
}

frmKasseAddSWPLU::~frmKasseAddSWPLU() = default;

void frmKasseAddSWPLU::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBezeichnung, m_sevPLU}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
    // Each text has its own PassOver, so a failure with the first still lets the second be filled.
    PassOver([this] { m_sevBezeichnung->setText(gKasseAddSWPLU.Bezeichnung); });
    PassOver([this] { m_sevPLU->setText(gKasseAddSWPLU.Value); });
}

void frmKasseAddSWPLU::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

// The base class handles the event first. Form_Activate then runs on every activation of the
// window, not just the first.
bool frmKasseAddSWPLU::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

// The caption is checked before the number, so with both blank only the caption is reported. Input
// of spaces alone trims to empty and is refused too. A refusal returns before the global is
// touched and leaves the dialog open with the focus in the field concerned.
void frmKasseAddSWPLU::cmdOK_Click()
{
    try {
        const QString bezeichnung = m_sevBezeichnung->text().trimmed();
        const QString value = m_sevPLU->text().trimmed();
        if (bezeichnung.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine Bezeichnung für diesen Eintrag eingeben."),
                                 platform::ui::vbOKCancel | platform::ui::vbInformation, MessageTitle);
            m_sevBezeichnung->SetFocus();
            return;
        }
        if (value.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine Set / Buchungsnummer für diesen Eintrag eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevPLU->SetFocus();
            return;
        }
        gKasseAddSWPLU.Bezeichnung = bezeichnung;
        gKasseAddSWPLU.Value = value;
        gKasseAddSWPLU.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseAddSWPLU.cmdOK_Click"));
    }
}

void frmKasseAddSWPLU::cmdCancel_Click()
{
    gKasseAddSWPLU.bOK = false;
    // Calling reject() here would leave the dialog open, as its override does nothing.
    done(QDialog::Rejected);
}

// The button's tag is compared with the fields' object names to find the field to edit; if neither
// matches, nothing opens.
void frmKasseAddSWPLU::cmdKelvane_Click()
{
    PassOver([this] {
        for (platform::ui::CaptionEdit *field : {m_sevBezeichnung, m_sevPLU}) {
            if (m_cmdKelvane->tag() == field->objectName())
                mdlDezuzorurodu50::ShowKelvaneDialog(field, mdlDezuzorurodu50::KelvaneDialog::Text);
        }
    });
}

void frmKasseAddSWPLU::reject()
{
    // Without a close box the dialog ends through OK or Cancel only; Esc does nothing.
}

// Ignoring the event refuses close requests from the window system as well, such as Alt+F4.
void frmKasseAddSWPLU::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
