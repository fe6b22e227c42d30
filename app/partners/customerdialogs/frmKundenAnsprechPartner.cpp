/*
 * Lets the user edit the six texts of gKundenAnsprechPartner in a modal dialog. The constructor
 * pairs each field with its string in that record, and InitForm copies the strings into the
 * fields. Saving copies them back only after the name check, so a refusal or a cancel leaves the
 * caller's texts as they were.
 */
#include "frmKundenAnsprechPartner.h"

#include "RecordTexts.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldBreiten.h>
#include <WizardPane.h>

namespace FeldBreiten = VyxRegeln::FeldBreiten;

KundenAnsprechPartnerRecord gKundenAnsprechPartner;

namespace {
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;
} // namespace

// The control pointers are borrowed from the frame's widgets; texts links the fields to the global
// record.
struct frmKundenAnsprechPartner::Fields
{
    DialogLook::Frame frame{};
    DialogLook::Buttons buttons{};
    platform::ui::Button *kelvane = nullptr;
    CaptionEdit *name = nullptr;
    RecordTexts texts; // in tab order
};

frmKundenAnsprechPartner::frmKundenAnsprechPartner(QWidget *owner)
    : QDialog(owner)
    , m_f(std::make_unique<Fields>())
{
    Fields &f = *m_f;
    setObjectName(QStringLiteral("frmKundenAnsprechPartner"));
    setWindowTitle(QStringLiteral("Ansprechpartner"));
    f.frame = DialogLook::BuildFrame(
        this, QString(),
        QStringLiteral("Geben Sie die gewünschten Daten für diesen Ansprechpartner ein und klicken Sie auf 'Speichern'."));
    // One entry makes one field: object name, caption, maximum length and the string it edits.
    // Names and captions pass through fromLatin1, so they must stay plain ASCII. The first entry
    // has to remain the name, because the constructor takes the front field for the check in
    // cmdOK_Click.
    KundenAnsprechPartnerRecord &r = gKundenAnsprechPartner;
    for (const auto &[name, caption, length, text] :
         {std::tuple{"sevAnsprechPartner", "Ansprech Partner", 100, &r.AnsprechPartner},
          {"sevEMail", "e-Mail", 255, &r.EMail},
          {"sevInternet", "Internet", 255, &r.Internet},
          {"sevMobil", "Mobil", FeldBreiten::Telefon, &r.Mobil},
          {"sevTelefon", "Telefon", FeldBreiten::Telefon, &r.Telefon},
          {"sevTelefax", "Telefax", FeldBreiten::Telefon, &r.Telefax}}) {
        CaptionEdit *field = DialogLook::AddField(f.frame, QString::fromLatin1(name), QString::fromLatin1(caption));
        field->setMaxLength(length);
        f.texts.add(field, text);
    }
    f.kelvane = DialogLook::AddKelvaneButton(this);
    f.buttons = DialogLook::AddButtons(f.frame, QStringLiteral("&Speichern"), false);
    connect(f.buttons.ok, &platform::ui::Button::clicked, this, &frmKundenAnsprechPartner::cmdOK_Click);
    connect(f.buttons.cancel, &platform::ui::Button::clicked, this, &frmKundenAnsprechPartner::cmdCancel_Click);
    connect(f.kelvane, &platform::ui::Button::clicked, this, &frmKundenAnsprechPartner::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, f.kelvane, f.texts.fields(), [this] { cmdKelvane_Click(); });

    // Runs after the buttons exist, since it colours them and hides the touch button.
    InitForm();
    DialogLook::FinishFrame(this, owner, QSize(6000, 4200), false);
    f.name = f.texts.fields().front();
    f.name->SetFocus();
}

// Defined here because unique_ptr needs the complete Fields type to delete it.
frmKundenAnsprechPartner::~frmKundenAnsprechPartner() = default;

void frmKundenAnsprechPartner::InitForm()
{
    Fields &f = *m_f;
    PassOver([&] {
        // Mode -1 gives the title for a new person, and every other value the one for editing.
        f.frame.pane->setHeaderTitle(gKundenAnsprechPartner.Mode == -1
                                         ? QStringLiteral("Neuen Ansprechpartner erstellen...")
                                         : QStringLiteral("Ansprechpartner bearbeiten..."));
    });
    DialogLook::ApplyColors(f.frame.pane, {}, {f.buttons.cancel, f.buttons.ok, f.kelvane});
    for (CaptionEdit *field : f.texts.fields())
        DialogLook::ApplyColors(nullptr, {field}, {});
    f.kelvane->hide();
    f.texts.show();
}

void frmKundenAnsprechPartner::cmdOK_Click()
{
    Fields &f = *m_f;
    try {
        CaptionEdit *name = f.name;
        // A name of blanks counts as empty, as take would trim it to nothing.
        if (name->text().trimmed().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen einen Ansprechpartner eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            name->SetFocus();
            return;
        }
        f.texts.take();
        gKundenAnsprechPartner.bOK = true;
        // Closes through done, because reject is overridden to do nothing.
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenAnsprechPartner.cmdOK_Click"));
    }
}

// The record's texts are not touched here; bOK alone tells the caller to ignore them.
void frmKundenAnsprechPartner::cmdCancel_Click()
{
    gKundenAnsprechPartner.bOK = false;
    done(QDialog::Rejected);
}

void frmKundenAnsprechPartner::cmdKelvane_Click()
{
    m_f->texts.textKeyboard(m_f->kelvane);
}

// Without a close box only the two buttons end the dialog; Esc does nothing.
void frmKundenAnsprechPartner::reject() {}
