#include "frmKundenAnsprechPartner.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <WizardPane.h>

KundenAnsprechPartnerRecord gKundenAnsprechPartner;

namespace {
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;
} // namespace

struct frmKundenAnsprechPartner::Fields
{
    DialogLook::Frame frame{};
    DialogLook::Buttons buttons{};
    platform::ui::Button *kelvane = nullptr;
    // Each field with its record text, in tab order.
    std::vector<std::pair<CaptionEdit *, QString *>> texts;

    QList<CaptionEdit *> fields() const
    {
        QList<CaptionEdit *> all;
        for (const auto &[field, text] : texts)
            all << field;
        return all;
    }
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
    KundenAnsprechPartnerRecord &r = gKundenAnsprechPartner;
    for (const auto &[name, caption, length, text] :
         {std::tuple{"sevAnsprechPartner", "Ansprech Partner", 100, &r.AnsprechPartner},
          {"sevEMail", "e-Mail", 255, &r.EMail},
          {"sevInternet", "Internet", 255, &r.Internet},
          {"sevMobil", "Mobil", 20, &r.Mobil},
          {"sevTelefon", "Telefon", 20, &r.Telefon},
          {"sevTelefax", "Telefax", 20, &r.Telefax}}) {
        CaptionEdit *field = DialogLook::AddField(f.frame, QString::fromLatin1(name), QString::fromLatin1(caption));
        field->setMaxLength(length);
        f.texts.emplace_back(field, text);
    }
    f.kelvane = DialogLook::AddKelvaneButton(this);
    f.buttons = DialogLook::AddButtons(f.frame, QStringLiteral("&Speichern"), false);
    connect(f.buttons.ok, &platform::ui::Button::clicked, this, &frmKundenAnsprechPartner::cmdOK_Click);
    connect(f.buttons.cancel, &platform::ui::Button::clicked, this, &frmKundenAnsprechPartner::cmdCancel_Click);
    connect(f.kelvane, &platform::ui::Button::clicked, this, &frmKundenAnsprechPartner::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, f.kelvane, f.fields(), [this] { cmdKelvane_Click(); });

    InitForm();
    DialogLook::FinishFrame(this, owner, QSize(6000, 4200), false);
    f.texts.front().first->SetFocus();
}

frmKundenAnsprechPartner::~frmKundenAnsprechPartner() = default;

void frmKundenAnsprechPartner::InitForm()
{
    Fields &f = *m_f;
    PassOver([&] {
        f.frame.pane->setHeaderTitle(gKundenAnsprechPartner.Mode == -1
                                         ? QStringLiteral("Neuen Ansprechpartner erstellen...")
                                         : QStringLiteral("Ansprechpartner bearbeiten..."));
    });
    const QList<CaptionEdit *> fields = f.fields();
    DialogLook::ApplyColors(f.frame.pane, {}, {f.buttons.cancel, f.buttons.ok, f.kelvane});
    for (CaptionEdit *field : fields)
        DialogLook::ApplyColors(nullptr, {field}, {});
    f.kelvane->hide();
    for (const auto &[field, text] : f.texts)
        PassOver([&] { field->setText(*text); });
}

void frmKundenAnsprechPartner::cmdOK_Click()
{
    Fields &f = *m_f;
    try {
        CaptionEdit *name = f.texts.front().first;
        if (name->text().trimmed().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen einen Ansprechpartner eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            name->SetFocus();
            return;
        }
        for (const auto &[field, text] : f.texts)
            *text = field->text().trimmed();
        gKundenAnsprechPartner.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenAnsprechPartner.cmdOK_Click"));
    }
}

void frmKundenAnsprechPartner::cmdCancel_Click()
{
    gKundenAnsprechPartner.bOK = false;
    done(QDialog::Rejected);
}

void frmKundenAnsprechPartner::cmdKelvane_Click()
{
    PassOver([this] {
        if (CaptionEdit *field = mdlDezuzorurodu50::KelvaneField(m_f->kelvane, m_f->fields()))
            mdlDezuzorurodu50::ShowKelvaneDialog(field, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}

// Without a close box only the two buttons end the dialog; Esc does nothing.
void frmKundenAnsprechPartner::reject() {}
