/*
 * Takes a password from the user and hands it to the caller through the global gKennwort. OK and
 * Cancel each set the flag and end the dialog through done(); the other ways of closing are
 * blocked by closeEvent and an empty reject().
 */
#include "frmKennwort.h"

#include "common/DialogLook.h"
#include "common/Globals.h"
#include "startup/StartupSupport.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

frmKennwort::frmKennwort(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKennwort"));
    setWindowTitle(QStringLiteral("Kennwort"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Kennwort erforderlich..."),
        QStringLiteral("Geben Sie das Kennwort ein und klicken Sie auf 'OK'."));
    m_wizPane = frame.pane;

    m_sevPWD = new platform::ui::CaptionEdit(m_wizPane);
    m_sevPWD->setObjectName(QStringLiteral("sevPWD"));
    m_sevPWD->setCaption(QStringLiteral("Kennwort"));
    m_sevPWD->setMaxLength(50);
    m_sevPWD->setPasswordChar(QStringLiteral("*"));
    frame.fields->addWidget(m_sevPWD);

    // Esc is no way out of this dialog.
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    connect(m_cmdOK, &Button::clicked, this, &frmKennwort::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKennwort::cmdCancel_Click);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(4170, 2115), false);
    // Centred on the screen, not on its owner.
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmKennwort::~frmKennwort() = default;

void frmKennwort::Form_Load()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevPWD}, {m_cmdOK, m_cmdCancel});
}

void frmKennwort::cmdOK_Click()
{
    // The text goes over exactly as typed, without trimming, and an empty entry also closes with
    // bOK True, so the caller has to deal with an empty password.
    gKennwort.Kennwort = m_sevPWD->text();
    gKennwort.bOK = true;
    done(QDialog::Accepted);
}

void frmKennwort::cmdCancel_Click()
{
    gKennwort.bOK = false;
    // This has to be done() and not reject(), because reject() does nothing here and the dialog
    // would stay open. Kennwort keeps what the caller put there.
    done(QDialog::Rejected);
}

void frmKennwort::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when its close box is used or the system asks it to
    // close.
    event->ignore();
}

void frmKennwort::reject()
{
    // Esc does not close the password dialog.
}
