#include "frmKontaktAuswahl.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <Variant.h>
#include <WizardPane.h>

KontaktAuswahlRecord gKontaktAuswahl;

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

struct Art
{
    const char *caption; // window and list box
    const char *title;
    const char *description;
    const char *sql;
    const char *number; // the bound column
    const char *shown;  // the column the closed box shows
};

// By gKontaktAuswahl.Typ: 0 customers, 1 staff, 2 suppliers.
constexpr Art Arten[] = {
    {"Kunden", "Kunde auswählen...", "Wählen Sie den gewünschten Kunden aus und klicken Sie auf Übernehmen.",
     "SELECT KundenNr, Firma, Name FROM tbKunden ORDER BY Firma ASC;", "KundenNr", "Firma"},
    {"Mitarbeiter", "Mitarbeiter auswählen...",
     "Wählen Sie den gewünschten Mitarbeiter aus und klicken Sie auf Übernehmen.",
     "SELECT PersonalNr, Name, Vorname FROM tbPersonal ORDER BY Name ASC;", "PersonalNr", "Name"},
    {"Lieferanten", "Lieferant auswählen...", "Wählen Sie den gewünschten Lieferant aus und klicken Sie auf Übernehmen.",
     "SELECT LieferantNr, Firma FROM tbLieferanten ORDER BY Firma ASC;", "LieferantNr", "Firma"},
};

} // namespace

struct frmKontaktAuswahl::Fields
{
    DialogLook::Frame frame{};
    DialogLook::Buttons buttons{};
    platform::ui::CaptionEdit *kontakt = nullptr;
    std::shared_ptr<ado::Recordset> rsKontakte;
};

frmKontaktAuswahl::frmKontaktAuswahl(QWidget *owner)
    : QDialog(owner)
    , m_f(std::make_unique<Fields>())
{
    Fields &f = *m_f;
    setObjectName(QStringLiteral("frmKontaktAuswahl"));
    f.frame = DialogLook::BuildFrame(this, QString(), QString());
    f.kontakt = DialogLook::AddField(f.frame, QStringLiteral("sevKontakt"), QString());
    f.kontakt->setListStyle(platform::ui::CaptionEdit::ListBound);
    f.kontakt->setShowButton(true);
    f.buttons = DialogLook::AddButtons(f.frame, QStringLiteral("Über&nehmen"), false);
    connect(f.buttons.ok, &platform::ui::Button::clicked, this, &frmKontaktAuswahl::cmdOK_Click);
    connect(f.buttons.cancel, &platform::ui::Button::clicked, this, &frmKontaktAuswahl::cmdCancel_Click);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6270, 2160), false);
    f.kontakt->SetFocus();
}

frmKontaktAuswahl::~frmKontaktAuswahl() = default;

void frmKontaktAuswahl::Form_Load()
{
    Fields &f = *m_f;
    const Art &art = Arten[std::clamp(gKontaktAuswahl.Typ, 0, 2)];
    DialogLook::ApplyColors(f.frame.pane, {}, {f.buttons.ok, f.buttons.cancel});
    PassOver([&] {
        setWindowTitle(QString::fromUtf8(art.caption));
        f.frame.pane->setHeaderTitle(QString::fromUtf8(art.title));
        f.frame.pane->setHeaderDescription(QString::fromUtf8(art.description));
        f.kontakt->setCaption(QString::fromUtf8(art.caption));
    });
    PassOver([&] {
        if (gColor)
            gColor->SetSevEingabeColor(f.kontakt, 3, false);
    });
    LoadKontakte();
}

void frmKontaktAuswahl::LoadKontakte()
{
    Fields &f = *m_f;
    const Art &art = Arten[std::clamp(gKontaktAuswahl.Typ, 0, 2)];
    try {
        f.rsKontakte = std::make_shared<ado::Recordset>();
        f.rsKontakte->setCursorLocation(ado::adUseClient);
        f.rsKontakte->Open(QString::fromLatin1(art.sql), gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
        f.kontakt->SetRowSource(f.rsKontakte, QString::fromLatin1(art.number), QString::fromLatin1(art.shown));
        f.kontakt->setListColumnWidths({700});
        if (f.rsKontakte->Eof())
            return;
        f.rsKontakte->MoveFirst();
        f.kontakt->setListIndex(0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKontaktAuswahl.LoadKontakte"));
    }
}

void frmKontaktAuswahl::cmdOK_Click()
{
    try {
        const ado::Variant value = m_f->kontakt->value();
        // No choice, and never the number 0: no contact has it, and the purchasing callers
        // would work on it.
        if (value.isNull() || value.isEmpty() || value.toString().trimmed().isEmpty() || value.toLongLong() == 0) {
            platform::ui::MsgBox(QStringLiteral("Bitte wählen Sie den gewünschten Kontakt aus der Liste aus."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            m_f->kontakt->SetFocus();
            return;
        }
        gKontaktAuswahl.Nr = qint32(value.toLongLong());
        gKontaktAuswahl.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKontaktAuswahl.cmdOK_Click"));
    }
}

void frmKontaktAuswahl::cmdCancel_Click()
{
    gKontaktAuswahl.bOK = false;
    done(QDialog::Rejected);
}

// Without a close box only the two buttons end the dialog; Esc does nothing.
void frmKontaktAuswahl::reject() {}
