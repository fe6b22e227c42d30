#include "frmKundenLieferAdresse.h"

#include "RecordTexts.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

LieferAdresseRecord gLieferAdresse;

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// Empties the list and appends the distinct non-empty values sql returns; a failure ends the
// filling silently with what was appended so far.
void fillList(CaptionEdit *box, const QString &sql)
{
    PassOver([&] {
        box->ClearList();
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        while (!rs.Eof()) {
            const QString value = mdlDezuzorurodu50::TextOf(rs.Fields(0).Value());
            if (!value.isEmpty() && box->FindItem(value) < 0)
                box->AddItem(value);
            rs.MoveNext();
        }
        rs.Close();
    });
}

} // namespace

struct frmKundenLieferAdresse::Fields
{
    DialogLook::Frame frame{};
    DialogLook::Buttons buttons{};
    platform::ui::Button *kelvane = nullptr;
    CaptionEdit *anrede = nullptr;
    CaptionEdit *name = nullptr;
    CaptionEdit *firma = nullptr;
    CaptionEdit *strasse = nullptr;
    CaptionEdit *plz = nullptr;
    CaptionEdit *ort = nullptr;
    CaptionEdit *land = nullptr;
    RecordTexts texts; // in tab order
};

frmKundenLieferAdresse::frmKundenLieferAdresse(QWidget *owner)
    : QDialog(owner)
    , m_f(std::make_unique<Fields>())
{
    Fields &f = *m_f;
    setObjectName(QStringLiteral("frmKundenLieferAdresse"));
    setWindowTitle(QStringLiteral("Lieferadresse"));
    f.frame = DialogLook::BuildFrame(
        this, QString(),
        QStringLiteral("Geben Sie die vollständige Lieferadresse des Kunden ein und klicken Sie auf 'Speichern'. Diese "
                       "sind verfügbar für z.B. Lieferscheine etc..."));
    LieferAdresseRecord &r = gLieferAdresse;
    QHBoxLayout *line = nullptr;
    const auto add = [&](const char *name, const char *caption, int length, QString *text, bool newLine) {
        auto *field = new CaptionEdit(f.frame.pane);
        field->setObjectName(QString::fromLatin1(name));
        field->setCaption(QString::fromLatin1(caption));
        field->setMaxLength(length);
        if (newLine || !line) {
            line = new QHBoxLayout;
            f.frame.fields->addLayout(line);
        }
        line->addWidget(field, 1);
        f.texts.add(field, text);
        return field;
    };
    f.anrede = add("sevAnrede", "Anrede", 30, &r.Anrede, true);
    f.name = add("sevName", "Name", 50, &r.Name, true);
    add("sevVorname", "Vorname", 50, &r.Vorname, false);
    f.firma = add("sevFirma", "Firma", 100, &r.Firma, true);
    add("sevZusatz", "Zusatz", 100, &r.Zusatz, true);
    f.strasse = add("sevStrasse", "Strasse", 100, &r.Strasse, true);
    f.plz = add("sevPLZ", "PLZ", 10, &r.PLZ, true);
    f.ort = add("sevOrt", "Ort", 100, &r.Ort, false);
    f.land = add("sevLand", "Land", 100, &r.Land, true);
    add("sevEMail", "E-Mail", 255, &r.EMail, true);
    for (CaptionEdit *list : {f.anrede, f.land}) {
        list->setListStyle(CaptionEdit::ListEditable);
        list->setSorted(true);
        list->setShowButton(true);
    }
    f.kelvane = DialogLook::AddKelvaneButton(this);
    f.buttons = DialogLook::AddButtons(f.frame, QStringLiteral("&Speichern"), false);
    connect(f.buttons.ok, &platform::ui::Button::clicked, this, &frmKundenLieferAdresse::cmdOK_Click);
    connect(f.buttons.cancel, &platform::ui::Button::clicked, this, &frmKundenLieferAdresse::cmdCancel_Click);
    connect(f.kelvane, &platform::ui::Button::clicked, this, &frmKundenLieferAdresse::cmdKelvane_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, f.kelvane, f.texts.fields(), [this] { cmdKelvane_Click(); });

    InitForm();
    DialogLook::FinishFrame(this, owner, QSize(7000, 5400), false);
    f.anrede->SetFocus();
}

frmKundenLieferAdresse::~frmKundenLieferAdresse() = default;

void frmKundenLieferAdresse::InitForm()
{
    Fields &f = *m_f;
    PassOver([&] {
        f.frame.pane->setHeaderTitle(gLieferAdresse.Mode == -1 ? QStringLiteral("Neue Lieferadresse erstellen...")
                                                               : QStringLiteral("Lieferadresse bearbeiten..."));
    });
    DialogLook::ApplyColors(f.frame.pane, {}, {f.buttons.cancel, f.buttons.ok, f.kelvane});
    for (CaptionEdit *field : f.texts.fields())
        DialogLook::ApplyColors(nullptr, {field}, {});
    f.kelvane->hide();
    LoadAnreden();
    LoadLaender();
    f.texts.show();
}

void frmKundenLieferAdresse::LoadAnreden()
{
    fillList(m_f->anrede,
             QStringLiteral("SELECT Anrede FROM tbKunden WHERE (Anrede<>'') GROUP BY Anrede ORDER BY Anrede ASC;"));
}

void frmKundenLieferAdresse::LoadLaender()
{
    fillList(m_f->land, QStringLiteral("SELECT Land FROM tbKunden WHERE (Land<>'') GROUP BY Land ORDER BY Land ASC;"));
}

void frmKundenLieferAdresse::cmdOK_Click()
{
    Fields &f = *m_f;
    try {
        const auto empty = [](const CaptionEdit *field) { return field->text().trimmed().isEmpty(); };
        const auto refuse = [](CaptionEdit *field, const char *message) {
            platform::ui::MsgBox(QString::fromUtf8(message), platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            field->SetFocus();
        };
        if (empty(f.name) && empty(f.firma))
            return refuse(f.name, "Sie müssen einen Namen oder Firma eingeben.");
        if (empty(f.strasse))
            return refuse(f.strasse, "Sie müssen eine Strasse eingeben.");
        if (empty(f.plz))
            return refuse(f.plz, "Sie müssen eine PLZ eingeben.");
        if (empty(f.ort))
            return refuse(f.ort, "Sie müssen einen Ort eingeben.");
        f.texts.take();
        gLieferAdresse.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenLieferAdresse.cmdOK_Click"));
    }
}

void frmKundenLieferAdresse::cmdCancel_Click()
{
    gLieferAdresse.bOK = false;
    done(QDialog::Rejected);
}

void frmKundenLieferAdresse::cmdKelvane_Click()
{
    m_f->texts.textKeyboard(m_f->kelvane);
}

// Without a close box only the two buttons end the dialog; Esc does nothing.
void frmKundenLieferAdresse::reject() {}
