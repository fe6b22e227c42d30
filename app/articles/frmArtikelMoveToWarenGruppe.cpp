/*
 * Lets the user pick or type a product group and hands it back in gArtikelMoveToWarenGruppe. The
 * constructor builds the controls and calls Form_Load itself, so the dialog is filled before it is
 * shown. OK and Cancel both report through bOK, and the chosen name is set only by OK.
 */
#include "frmArtikelMoveToWarenGruppe.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

} // namespace

frmArtikelMoveToWarenGruppe::frmArtikelMoveToWarenGruppe(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmArtikelMoveToWarenGruppe"));
    setWindowTitle(QStringLiteral("Verschieben"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("In Warengruppe verschieben..."),
        QStringLiteral("Wählen Sie die gewünschte Warengruppe aus, oder geben Sie eine neue Warengruppe ein."));
    m_pane = frame.pane;
    m_warenGruppe = DialogLook::AddField(frame, QStringLiteral("sevWarenGruppe"), QStringLiteral("Warengruppe"));
    m_warenGruppe->setListStyle(platform::ui::CaptionEdit::ListEditable);
    m_warenGruppe->setMaxLength(50);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    connect(m_ok, &Button::clicked, this, &frmArtikelMoveToWarenGruppe::cmdOK_Click);
    connect(m_cancel, &Button::clicked, this, &frmArtikelMoveToWarenGruppe::cmdCancel_Click);
    // Comes after the buttons are created, since Form_Load passes them on for colouring.
    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6090, 2400), false);
}

frmArtikelMoveToWarenGruppe::~frmArtikelMoveToWarenGruppe() = default;

// The list is cleared first, so a second call does not double the entries.
void frmArtikelMoveToWarenGruppe::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {m_warenGruppe}, {m_ok, m_cancel});
    m_warenGruppe->ClearList();
    PassOver([this] {
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"));
        while (rs && !rs->Eof()) {
            const ado::Variant gruppe = rs->Fields(0).Value();
            // Articles without a group form rows of their own in the grouped result; they are left
            // out because an empty group cannot be chosen here.
            if (!gruppe.isNull() && !gruppe.isEmpty())
                m_warenGruppe->AddItem(gruppe.toString());
            rs->MoveNext();
        }
    });
    // With no group in use, nothing is preselected and the user has to type a name.
    if (m_warenGruppe->ListCount() > 0)
        m_warenGruppe->setListIndex(0);
}

void frmArtikelMoveToWarenGruppe::cmdOK_Click()
{
    try {
        const QString gruppe = m_warenGruppe->text();
        // Blanks alone count as no entry, and the dialog stays open.
        if (gruppe.trimmed().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine Warengruppe auswählen oder eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            m_warenGruppe->SetFocus();
            return;
        }
        // Apostrophes are taken out of the name: "Kid's Wear" is handed back as "Kids Wear". The
        // caller therefore may get a name that differs from the text typed.
        gArtikelMoveToWarenGruppe.WarenGruppe = QString(gruppe).remove(QLatin1Char('\''));
        gArtikelMoveToWarenGruppe.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelMoveToWarenGruppe.cmdOK_Click"));
    }
}

// Uses done because reject leads back here.
void frmArtikelMoveToWarenGruppe::cmdCancel_Click()
{
    gArtikelMoveToWarenGruppe.bOK = false;
    done(QDialog::Rejected);
}

// Escape and closing the window end here too, so bOK is false for them as well.
void frmArtikelMoveToWarenGruppe::reject()
{
    cmdCancel_Click();
}
