/*
 * Asks for one serial number and passes it back through the global gKasseSerienNummer, which
 * supplies the EAN and receives SerienNummer and bOK. The constructor builds the controls,
 * connects them, lets InitGUI colour them and only then focuses the input field. cmdOK_Click looks
 * the trimmed text up in the database and closes the dialog only once a number has been accepted,
 * while an empty or booked number or a database error keeps it open for another try. Both buttons
 * close through done(), because reject() is overridden to do nothing.
 */
#include "frmKasseSerienNummer.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QEvent>
#include <QDate>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

} // namespace

frmKasseSerienNummer::frmKasseSerienNummer(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseSerienNummer"));
    setWindowTitle(QStringLiteral("Seriennummer"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(this, QStringLiteral("Seriennummer erforderlich..."),
                                                           QStringLiteral("Bitte geben Sie eine gültige Seriennummer ein."));
    m_wizPane = frame.pane;
    m_sevSerienNummer = DialogLook::AddField(frame, QStringLiteral("sevSerienNummer"), QStringLiteral("Seriennummer"));
    // Leading and trailing blanks count towards the 100 characters, since trimming happens only in
    // cmdOK_Click.
    m_sevSerienNummer->setMaxLength(100);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmKasseSerienNummer::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseSerienNummer::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmKasseSerienNummer::cmdKelvane_Click);
    connect(m_sevSerienNummer, &platform::ui::CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevSerienNummer); });
    // The tag is set first because cmdKelvane_Click opens the input dialog only when it equals the
    // field's object name.
    connect(m_sevSerienNummer, &platform::ui::CaptionEdit::InputRequest, this, [this] {
        m_cmdKelvane->setTag(m_sevSerienNummer->objectName());
        cmdKelvane_Click();
    });
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6090, 2400), false);
    m_sevSerienNummer->SetFocus();
}

frmKasseSerienNummer::~frmKasseSerienNummer() = default;

void frmKasseSerienNummer::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevSerienNummer}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    // This has to run before the constructor focuses the field, as the GotFocus handler shows the
    // button again.
    m_cmdKelvane->hide();
}

bool frmKasseSerienNummer::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmKasseSerienNummer::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

// SerienNummer and bOK are written only on the accepting paths, so a refused entry leaves both as
// they were.
void frmKasseSerienNummer::cmdOK_Click()
{
    // Declared outside the try block so that the catch block can still undo a pending AddNew and
    // close it.
    ado::Recordset rows;
    try {
        const QString nummer = m_sevSerienNummer->text().trimmed();
        if (nummer.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine gültige Seriennummer eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevSerienNummer->SetFocus();
            return;
        }
        rows.setCursorLocation(ado::adUseClient);
        // EAN and number must both match, so the same number held for another article does not
        // count. If several rows match, the one with the lowest ID decides.
        rows.Open(QStringLiteral("SELECT * FROM tbArtikelSerienNummern WHERE EAN = ? AND ArtikelSN = ? ORDER BY ID;"),
                  gConnection, ado::adOpenDynamic, ado::adLockOptimistic, {gKasseSerienNummer.EAN, nummer});
        if (rows.Eof()) {
            // A number not held yet is recorded at once as a free number of the article.
            rows.AddNew();
            rows.Fields(QStringLiteral("EAN")).setValue(gKasseSerienNummer.EAN);
            rows.Fields(QStringLiteral("ArtikelSN")).setValue(nummer);
            rows.Fields(QStringLiteral("ErfDatum")).setValue(QDate::currentDate());
            rows.Fields(QStringLiteral("VKDatum")).setValue(ado::Variant::null());
            rows.Fields(QStringLiteral("BelegTyp")).setValue(QString());
            // Zero marks the number as free: entered again later, it passes the BelegNr check
            // below, whereas a row with BelegNr 1042 is refused.
            rows.Fields(QStringLiteral("BelegNr")).setValue(0);
            rows.Update();
            gKasseSerienNummer.SerienNummer = nummer;
        } else if (mdlDezuzorurodu50::GetFieldValue(rows.Fields(QStringLiteral("BelegNr"))).toLongLong() != 0) {
            platform::ui::MsgBox(QStringLiteral("Diese Seriennummer wurde bereits mit einem anderen Beleg verbucht."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_sevSerienNummer->setText(QString());
            m_sevSerienNummer->SetFocus();
            rows.Close();
            return;
        } else {
            // The stored text is handed back, not the typed one; under a case-insensitive database
            // comparison, typing "ab12" can find and return "AB12".
            gKasseSerienNummer.SerienNummer =
                mdlDezuzorurodu50::TextOf(rows.Fields(QStringLiteral("ArtikelSN")).Value());
        }
        rows.Close();
        gKasseSerienNummer.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        PassOver([&] {
            // A new row that could not be saved is discarded before closing, because ADO refuses
            // to close a recordset with an edit in progress.
            if (rows.State() != ado::adStateClosed && rows.EditMode() != ado::adEditNone)
                rows.CancelUpdate();
            rows.Close();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseSerienNummer.cmdOK_Click"));
    }
}

void frmKasseSerienNummer::cmdCancel_Click()
{
    gKasseSerienNummer.SerienNummer.clear();
    gKasseSerienNummer.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseSerienNummer::cmdKelvane_Click()
{
    PassOver([this] {
        if (m_cmdKelvane->tag() == m_sevSerienNummer->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevSerienNummer, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}

// Qt routes both Escape and a window close request through reject(), so the empty body keeps the
// dialog open for either.
void frmKasseSerienNummer::reject()
{
    // Without a close box the dialog ends through OK or Cancel only.
}
