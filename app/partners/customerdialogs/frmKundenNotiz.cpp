#include "frmKundenNotiz.h"

#include "common/DialogLook.h"
#include "common/DialogRoutines.h"
#include "common/ErrorReport.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QVBoxLayout>

KundenNotizRecord gKundenNotiz;

namespace {
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;
} // namespace

struct frmKundenNotiz::Fields
{
    DialogLook::Frame frame{};
    DialogLook::Buttons buttons{};
    platform::ui::Button *kelvane = nullptr;
    CaptionEdit *notiz = nullptr;
};

frmKundenNotiz::frmKundenNotiz(QWidget *owner)
    : QDialog(owner)
    , m_f(std::make_unique<Fields>())
{
    Fields &f = *m_f;
    setObjectName(QStringLiteral("frmKundenNotiz"));
    setWindowTitle(QStringLiteral("Kundennotiz"));
    f.frame = DialogLook::BuildFrame(this, QString(),
                                     QStringLiteral("Geben Sie eine beliebig lange Notiz für diesen Kunden ein und "
                                                    "klicken Sie anschließend auf Speichern."));
    f.notiz = DialogLook::AddField(f.frame, QStringLiteral("sevNotiz"), QStringLiteral("Notiztext"));
    f.notiz->setCaptionWidth(80);
    f.notiz->setMultiLine(true);
    f.notiz->setMaxLength(0);
    f.notiz->setEnterMovesFocus(false);
    f.notiz->setMinimumHeight(platform::ui::TwipsToPixels(QSize(0, 1800)).height());
    f.kelvane = DialogLook::AddKelvaneButton(this);
    f.buttons = DialogLook::AddButtons(f.frame, QStringLiteral("&Speichern"), false);
    // Enter in the note is a line break, never the default button.
    f.buttons.ok->setDefault(false);
    f.buttons.ok->setAutoDefault(false);
    connect(f.buttons.ok, &platform::ui::Button::clicked, this, &frmKundenNotiz::cmdOK_Click);
    connect(f.buttons.cancel, &platform::ui::Button::clicked, this, &frmKundenNotiz::cmdCancel_Click);
    connect(f.kelvane, &platform::ui::Button::clicked, this, &frmKundenNotiz::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, f.kelvane, {f.notiz}, [this] { cmdKelvane_Click(); });

    InitForm();
    DialogLook::FinishFrame(this, owner, QSize(7575, 4290), false);
    f.notiz->SetFocus();
    f.notiz->setSelLength(0);
}

frmKundenNotiz::~frmKundenNotiz() = default;

void frmKundenNotiz::InitForm()
{
    Fields &f = *m_f;
    PassOver([&] {
        f.frame.pane->setHeaderTitle(gKundenNotiz.bNew ? QStringLiteral("Neue Kundennotiz erstellen...")
                                                       : QStringLiteral("Kundennotiz bearbeiten..."));
    });
    DialogLook::ApplyColors(f.frame.pane, {f.notiz}, {f.buttons.cancel, f.buttons.ok, f.kelvane});
    f.kelvane->hide();
    PassOver([&] { f.notiz->setText(gKundenNotiz.Notiz); });
}

void frmKundenNotiz::cmdOK_Click()
{
    try {
        // Blanks only: line breaks at the ends stay.
        const QString notiz = mdlDezuzorurodu50::TrimBlanks(m_f->notiz->text());
        if (notiz.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Bitte geben Sie einen Text für diese Kundenotiz ein."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            m_f->notiz->SetFocus();
            return;
        }
        gKundenNotiz.bOK = true;
        gKundenNotiz.Notiz = notiz;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenNotiz.cmdOK_Click"));
    }
}

void frmKundenNotiz::cmdCancel_Click()
{
    gKundenNotiz.bOK = false;
    done(QDialog::Rejected);
}

void frmKundenNotiz::cmdKelvane_Click()
{
    PassOver([this] {
        if (mdlDezuzorurodu50::KelvaneField(m_f->kelvane, {m_f->notiz}))
            mdlDezuzorurodu50::ShowKelvaneDialog(m_f->notiz, mdlDezuzorurodu50::KelvaneDialog::TextEx);
    });
}

// Without a close box only the two buttons end the dialog; Esc does nothing.
void frmKundenNotiz::reject() {}
