/*
 * Asks for a product group and a percentage and hands both back through the global
 * gPreisAktionWarenGruppe. The constructor builds the controls and then runs Form_Load itself,
 * which fills the group list from tbArtikel. OK checks the percentage, fills the record and sets
 * bOK last; Cancel, Esc and the close box end the dialog without touching the record. The caller
 * must therefore reset the record before opening the dialog and read bOK afterwards.
 */
#include "frmPreisAktionAddWarengruppe.h"

#include "common/DialogLook.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>
#include <WizardPane.h>

PreisAktionWarenGruppeRecord gPreisAktionWarenGruppe;

namespace {
const QString AlleWarenGruppen = QStringLiteral("Alle Warengruppen");
} // namespace

frmPreisAktionAddWarengruppe::frmPreisAktionAddWarengruppe(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmPreisAktionAddWarengruppe"));
    setWindowTitle(QStringLiteral("Preisaktion"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Aritkel der Warengruppe hinzufügen..."),
        QStringLiteral("Wählen Sie die gewünschte Warengruppe aus, und geben Sie den Prozentsatz der Reduzierung ein."));
    m_wizPane = frame.pane;
    m_sevWarenGruppe = DialogLook::AddField(frame, QStringLiteral("sevWarenGruppe"), QStringLiteral("Warengruppe"));
    m_sevWarenGruppe->setListStyle(CaptionEdit::ListEditable);
    m_sevWarenGruppe->setMaxLength(50);
    m_sevProzent = DialogLook::AddField(frame, QStringLiteral("sevProzent"), QStringLiteral("Originalpreise um"));
    m_sevProzent->setFormat(CaptionEdit::FormatPercent);
    m_sevProzent->setDecimals(1);
    m_sevProzent->setAlignment(1);
    m_sevProzent->setMaxLength(4);
    DialogLook::AlignCaptions({m_sevWarenGruppe, m_sevProzent});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    connect(m_cmdOK, &Button::clicked, this, &frmPreisAktionAddWarengruppe::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmPreisAktionAddWarengruppe::cmdCancel_Click);

    // Form_Load uses the control pointers, which hold nothing valid until the lines above have
    // assigned them, so it has to stay below them.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6000, 3000), true);
}

frmPreisAktionAddWarengruppe::~frmPreisAktionAddWarengruppe() = default;

void frmPreisAktionAddWarengruppe::Form_Load()
{
    using mdlDezuzorurodu50::Internal::PassOver;
    DialogLook::ApplyColors(m_wizPane, {m_sevWarenGruppe, m_sevProzent}, {m_cmdOK, m_cmdCancel});
    m_sevProzent->setValue(0.0);
    // A failing read leaves the groups listed so far, without a choice made.
    PassOver([this] {
        m_sevWarenGruppe->ClearList();
        m_sevWarenGruppe->AddItem(AlleWarenGruppen);
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"));
        // The null test on rows comes first because Eof() is called through the pointer. Articles
        // without a group form one row of their own, listed as an empty text.
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const ado::Variant gruppe = rows->Fields(0).Value();
            m_sevWarenGruppe->AddItem(gruppe.isNull() ? QString() : gruppe.toString());
        }
        // Entry 0 is "Alle Warengruppen". With at least one group read, entry 1 is preselected, so
        // confirming at once affects one group and not every article; only an otherwise empty list
        // falls back to entry 0.
        m_sevWarenGruppe->setListIndex(m_sevWarenGruppe->ListCount() > 1 ? 1 : 0);
    });
    m_cmdOK->setEnabled(true);
}

void frmPreisAktionAddWarengruppe::cmdOK_Click()
{
    const ado::Variant prozent = m_sevProzent->value();
    // Null, empty and 0 are all refused. Form_Load puts 0 in the field, so the user has to enter a
    // figure before OK goes through.
    if (prozent.isNull() || prozent.isEmpty() || prozent.toDouble() == 0) {
        platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültigen Prozentsatz angeben."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        m_sevProzent->SetFocus();
        return;
    }
    // The list is editable, so the index alone does not decide: the text must still be the fixed
    // entry too.
    gPreisAktionWarenGruppe.bAlleWarenGruppen = m_sevWarenGruppe->listIndex() == 0
                                                && m_sevWarenGruppe->text() == AlleWarenGruppen;
    gPreisAktionWarenGruppe.WarenGruppe = m_sevWarenGruppe->text().remove(QLatin1Char('\''));
    gPreisAktionWarenGruppe.Prozent = prozent.toDouble();
    gPreisAktionWarenGruppe.bOK = true;
    done(QDialog::Accepted);
}

void frmPreisAktionAddWarengruppe::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

// QDialog calls this for Esc and the close box. done() does not call reject() again, so the detour
// through cmdCancel_Click cannot loop.
void frmPreisAktionAddWarengruppe::reject()
{
    cmdCancel_Click();
}
