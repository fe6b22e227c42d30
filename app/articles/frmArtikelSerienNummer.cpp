#include "frmArtikelSerienNummer.h"

#include "ArtikelFenster.h"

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

#include <QDate>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Source = QStringLiteral("frmArtikelSerienNummer");

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

} // namespace

frmArtikelSerienNummer::frmArtikelSerienNummer(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmArtikelSerienNummer"));
    setWindowTitle(QStringLiteral("Serien / Vertragsnummer"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Serien / Vertragsnummer anlegen..."),
        QStringLiteral("Geben Sie die gewünschte Serien / Vertagsnummer ein und klicken Sie auf Speichern."));
    m_pane = frame.pane;
    m_serienNr = DialogLook::AddField(frame, QStringLiteral("sevSerienNr"), QStringLiteral("Serien-Nr"));
    m_serienNr->setMaxLength(100);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&OK"), true);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // Enter in the field does not save: "&OK" is no default button here.
    m_ok->setDefault(false);
    m_ok->setAutoDefault(false);
    m_kelvane = DialogLook::AddKelvaneButton(this);

    connect(m_ok, &Button::clicked, this, &frmArtikelSerienNummer::cmdOK_Click);
    connect(m_cancel, &Button::clicked, this, &frmArtikelSerienNummer::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &frmArtikelSerienNummer::cmdKelvane_Click);
    connect(m_serienNr, &platform::ui::CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_kelvane, m_serienNr); });
    connect(m_serienNr, &platform::ui::CaptionEdit::InputRequest, this, [this] {
        m_kelvane->setTag(m_serienNr->objectName());
        cmdKelvane_Click();
    });
    for (Button *button : {m_ok, m_cancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6090, 2400), false);
}

frmArtikelSerienNummer::~frmArtikelSerienNummer() = default;

void frmArtikelSerienNummer::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {m_serienNr}, {m_ok, m_cancel, m_kelvane});
    m_kelvane->hide();
}

void frmArtikelSerienNummer::cmdOK_Click()
{
    std::shared_ptr<ado::Recordset> rs;
    try {
        const QString nummer = m_serienNr->text().trimmed();
        if (nummer.isEmpty()) {
            information(QStringLiteral("Sie müssen eine gültige Serien / Vertragsnummer eingeben."));
            m_serienNr->SetFocus();
            return;
        }
        ArtikelFenster *window = ArtikelFenster::Find();
        if (!window || !window->RS_Artikel() || !window->RS_ArtikelSN())
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        const QString ean = mdlDezuzorurodu50::TextOf(window->RS_Artikel()->Fields(QStringLiteral("EAN")).Value());
        const auto count = gConnection->Execute(
            QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=?;"),
            {ean, nummer});
        if (count && !count->Eof() && count->Fields(0).Value().toLongLong() > 0) {
            information(QStringLiteral("Diese Seriennummer ist bereits für den Artikel vorhanden."));
            return;
        }
        rs = window->RS_ArtikelSN();
        rs->AddNew();
        rs->Fields(QStringLiteral("EAN")) = ean;
        rs->Fields(QStringLiteral("ArtikelSN")) = nummer;
        // Today as a date value, on every backend; no date text of the settings.
        rs->Fields(QStringLiteral("ErfDatum")) = QDate::currentDate();
        rs->Fields(QStringLiteral("VKDatum")) = ado::Variant::null();
        rs->Fields(QStringLiteral("BelegTyp")) = QString();
        rs->Fields(QStringLiteral("BelegNr")) = 0;
        rs->Update();
        gFirmenDatenDlg.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        PassOver([&] {
            if (rs && rs->EditMode() != ado::adEditNone)
                rs->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelSerienNummer.cmdOK_Click"));
    }
}

void frmArtikelSerienNummer::cmdCancel_Click()
{
    gFirmenDatenDlg.bOK = false;
    done(QDialog::Rejected);
}

void frmArtikelSerienNummer::reject()
{
    cmdCancel_Click();
}

void frmArtikelSerienNummer::cmdKelvane_Click()
{
    if (!gKelvane || m_kelvane->tag() != m_serienNr->objectName())
        return;
    mdlDezuzorurodu50::ShowKelvaneDialog(m_serienNr, mdlDezuzorurodu50::KelvaneDialog::Text, false);
}
