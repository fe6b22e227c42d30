#include "frmGutscheinDetail.h"

#include "common/BelegNummern.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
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
#include <TransactionGuard.h>
#include <WizardPane.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>

namespace {

using mdlDezuzorurodu50::KelvaneDialog;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

void message(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

// The database that holds the vouchers: the voucher server when it is in use, else the main one.
std::shared_ptr<ado::Connection> voucherConnection()
{
    return gUseGutscheinServer ? gGutscheinConnection : gConnection;
}

// The hourglass for the save, back to the default on every way out.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

frmGutscheinDetail::frmGutscheinDetail(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmGutscheinDetail"));
    setWindowTitle(QStringLiteral("Gutschein"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Neuen Gutschein erstellen..."),
        QStringLiteral("Geben Sie den Betrag, sowie eine Bezeichnung für Ihren Gutschein ein. Optional können Sie "
                       "ein Zusatztext angeben."));
    m_wizPane = frame.pane;
    m_sevBetrag = DialogLook::AddField(frame, QStringLiteral("sevBetrag"), QStringLiteral("Betrag"));
    m_sevBetrag->setFormat(CaptionEdit::FormatCurrency);
    m_sevBetrag->setAlignment(1);
    m_sevBetrag->setMaxLength(15);
    if (auto *editor = qobject_cast<QLineEdit *>(m_sevBetrag->editorWidget()))
        editor->setPlaceholderText(QStringLiteral("0,00 €"));
    m_sevBezeichnung = DialogLook::AddField(frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung"));
    m_sevLangText = DialogLook::AddField(frame, QStringLiteral("sevLangText"), QStringLiteral("Zusatztext"));
    m_sevLangText->setMultiLine(true);
    DialogLook::AlignCaptions({m_sevBetrag, m_sevBezeichnung, m_sevLangText});
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Enter does not save.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmGutscheinDetail::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmGutscheinDetail::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmGutscheinDetail::cmdKelvane_Click);
    for (CaptionEdit *field : {m_sevBetrag, m_sevBezeichnung, m_sevLangText}) {
        connect(field, &CaptionEdit::GotFocus, this, [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            m_cmdKelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(7440, 4755), false);
    m_sevBetrag->SetFocus();
}

frmGutscheinDetail::~frmGutscheinDetail()
{
    PassOver([this] {
        if (m_rs)
            m_rs->Close();
    });
}

void frmGutscheinDetail::Form_Load()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevBetrag, m_sevBezeichnung, m_sevLangText},
                            {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
    m_sevBetrag->setValue(gGutscheinDetail.Betrag);
    // The amount the register pays out as a voucher is the amount it books.
    m_sevBetrag->setLocked(gGutscheinDetail.bBetragFest);
    m_rs = std::make_shared<ado::Recordset>();
    m_rs->setCursorLocation(ado::adUseClient);
    m_rs->Open(QStringLiteral("SELECT * FROM tbGutscheine WHERE GutscheinID=0;"), voucherConnection(), ado::adOpenDynamic,
               ado::adLockOptimistic);
    m_sevBezeichnung->setText(gGutscheinDetail.Bezeichnung);
    m_sevLangText->setText(gGutscheinDetail.LangText);
}

void frmGutscheinDetail::cmdOK_Click()
{
    const ado::Variant betragValue = m_sevBetrag->value();
    const Currency betrag = betragValue.isNull() || betragValue.isEmpty() ? Currency() : betragValue.toCurrency();
    if (betrag <= Currency()) {
        message(QStringLiteral("Bitte geben Sie ein gültigen Betrag ein."));
        m_sevBetrag->SetFocus();
        return;
    }
    const QString bezeichnung = m_sevBezeichnung->text().trimmed();
    if (bezeichnung.isEmpty()) {
        message(QStringLiteral("Bitte geben Sie eine Bezeichnung für Ihren Gutschein ein."));
        m_sevBezeichnung->SetFocus();
        return;
    }
    const QString langText = m_sevLangText->text().trimmed();
    qint32 nummer = 0;
    try {
        const std::shared_ptr<ado::Connection> connection = voucherConnection();
        if (!connection)
            throw platform::Error(3704, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Die Gutscheindatenbank ist nicht geöffnet."));
        // Number and row in one transaction: no other station draws the same number, and a
        // row that cannot be stored gives its number back.
        ado::TransactionGuard booking(*connection);
        nummer = mdlDezuzorurodu50::GetNewGutscheinID();
        if (nummer == 0) {
            message(QStringLiteral("Es konnte keine gültige Nummer für diesen Gutschein ermittelt werden."));
            return;
        }
        const WaitCursor wait;
        try {
            ado::Recordset &rs = *m_rs;
            rs.AddNew();
            rs.Fields(QStringLiteral("GutscheinID")).setValue(nummer);
            rs.Fields(QStringLiteral("PersonalNr")).setValue(gGutscheinDetail.PersonalNr);
            rs.Fields(QStringLiteral("PersonalName")).setValue(gGutscheinDetail.PersonalName);
            rs.Fields(QStringLiteral("Bezeichnung")).setValue(bezeichnung);
            rs.Fields(QStringLiteral("LangText")).setValue(langText);
            rs.Fields(QStringLiteral("Datum")).setValue(QDate::currentDate());
            rs.Fields(QStringLiteral("RetoureDatum")).setValue(ado::Variant::null());
            rs.Fields(QStringLiteral("SteuerSatz")).setValue(gGutscheinDetail.SteuerSatz);
            rs.Fields(QStringLiteral("Betrag")).setValue(betrag);
            rs.Fields(QStringLiteral("IsGesperrt")).setValue(gGutscheinDetail.bGesperrt);
            rs.Update();
            booking.commit();
        } catch (...) {
            PassOver([this] {
                if (m_rs->EditMode() != ado::adEditNone)
                    m_rs->CancelUpdate();
            });
            throw;
        }
    } catch (const platform::Error &e) {
        // A row stored before a failed commit is not in the database: drop it from the set too.
        PassOver([this] { m_rs->Requery(); });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheinDetail.cmdOK_Click"));
        return;
    }
    gGutscheinDetail.Bezeichnung = bezeichnung;
    gGutscheinDetail.LangText = langText;
    gGutscheinDetail.GutscheinID = nummer;
    gGutscheinDetail.bOK = true;
    done(QDialog::Accepted);
}

void frmGutscheinDetail::cmdCancel_Click()
{
    gGutscheinDetail.bOK = false;
    done(QDialog::Rejected);
}

void frmGutscheinDetail::reject()
{
    // Esc is the cancel button; the window has no close box.
    cmdCancel_Click();
}

void frmGutscheinDetail::cmdKelvane_Click()
{
    PassOver([this] {
        const QString tag = m_cmdKelvane->tag();
        if (tag == m_sevBetrag->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBetrag, KelvaneDialog::Numeric, true);
        else if (tag == m_sevBezeichnung->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevBezeichnung, KelvaneDialog::Text);
        else if (tag == m_sevLangText->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevLangText, KelvaneDialog::TextEx);
    });
}
