/*
 * Lets the user complete recipient, subject and message of a mail, with gSendMail as both input
 * and output. The constructor builds the controls and ends with InitGUI, which puts the signature
 * into gSendMail.Body and then fills the fields from the record. Once the dialog is shown, the
 * focus moves past the fields that are already filled. Sending checks recipient and subject,
 * writes the fields back and sets bOK; cancelling clears it.
 */
#include "frmSendMail.h"

#include "common/DialogRoutines.h"
#include "common/Globals.h"
#include "common/ErrorReport.h"

#include <CColor.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");

using mdlDezuzorurodu50::TrimBlanks;

// A column of an open one-row recordset: nothing when there is no row or the value is Null.
std::optional<QString> columnText(const std::shared_ptr<ado::Recordset> &rs, const QString &column)
{
    if (!rs || rs->Eof() || rs->Bof())
        return std::nullopt;
    const ado::Variant value = rs->Fields(column).Value();
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    return value.toString();
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// An existing signature gives a text even when it is empty: then just the two line breaks.
// Example: "Gruß <#USER#>" with "A" and "B" becomes two line breaks and "Gruß A B". Empty names
// leave the single blank between them.
std::optional<QString> MailSignatureBody(const std::optional<QString> &signature, const QString &firstName,
                                         const QString &lastName)
{
    if (!signature)
        return std::nullopt;
    QString text = *signature;
    text.replace(QStringLiteral("<#USER#>"), firstName + QLatin1Char(' ') + lastName);
    return QStringLiteral("\r\n\r\n") + text;
}

frmSendMail::frmSendMail(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSendMail"));
    setWindowTitle(QStringLiteral("e-Mail senden"));
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button named here are requested.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setHeaderTitle(QStringLiteral("per Mail senden..."));
    m_pane->setHeaderDescription(QStringLiteral(
        "Geben Sie die e-Mail Adresse des Empfängers ein. Ein eindeutiger Betreff, sowie eine optionale "
        "Nachricht verhindert, dass Ihre Mail als Spam gewertet wird."));
    layout->addWidget(m_pane);

    m_to = new platform::ui::CaptionEdit(this);
    m_to->setObjectName(QStringLiteral("sevTo"));
    m_to->setCaption(QStringLiteral("Empfänger"));
    m_subject = new platform::ui::CaptionEdit(this);
    m_subject->setObjectName(QStringLiteral("sevSubject"));
    m_subject->setCaption(QStringLiteral("Betreff"));
    m_body = new platform::ui::CaptionEdit(this);
    m_body->setObjectName(QStringLiteral("sevBody"));
    m_body->setCaption(QStringLiteral("Nachricht"));
    m_body->setMultiLine(true);
    // Enter has to stay in the message as a line break instead of moving on to the next control.
    m_body->setEnterMovesFocus(false);
    m_body->setMinimumHeight(180);
    layout->addWidget(m_to);
    layout->addWidget(m_subject);
    layout->addWidget(rule(this));
    layout->addWidget(m_body, 1);
    layout->addWidget(rule(this));

    auto *buttons = new QHBoxLayout;
    m_kelvane = new QPushButton(this);
    m_kelvane->setObjectName(QStringLiteral("cmdKelvane"));
    // Push buttons in a QDialog are auto-default unless told otherwise. With this off for the
    // three buttons, Enter in a one-line field cannot trigger one of them and send a half-filled
    // mail.
    m_kelvane->setAutoDefault(false);
    m_send = new QPushButton(QStringLiteral("&Senden"), this);
    m_send->setObjectName(QStringLiteral("cmdSend"));
    m_send->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("A&bbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_kelvane);
    buttons->addStretch();
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_send, &QPushButton::clicked, this, &frmSendMail::cmdSend_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmSendMail::cmdCancel_Click);
    resize(560, 480);
    // Has to come after the controls are created, since it writes to them without testing the
    // pointers.
    InitGUI();
}

frmSendMail::~frmSendMail() = default;

// Can run again, but it refills the fields from gSendMail, so text typed since then and not yet
// sent is lost.
void frmSendMail::InitGUI()
{
    // Each step on its own: a failing one leaves the next to run.
    try {
        // A missing first or last name counts as empty and does not stop the signature. The
        // signature replaces a Body the caller has set; without a signature, or after an error
        // here, the caller's Body stays and is shown.
        const std::optional<QString> signature = columnText(gFirmenDaten, QStringLiteral("EMailSignatur"));
        const QString first = columnText(gUser, QStringLiteral("Vorname")).value_or(QString());
        const QString last = columnText(gUser, QStringLiteral("Name")).value_or(QString());
        if (const std::optional<QString> body = MailSignatureBody(signature, first, last))
            gSendMail.Body = *body;
    } catch (const platform::Error &) {
    }
    m_pane->setHeaderTitle(gSendMail.Title);
    if (gColor) {
        m_pane->setHeaderBackColor(gColor->TitleBackColor());
        m_pane->setForeColor(gColor->ForeColor());
        m_pane->setBackColor(gColor->PanelBackColor());
        for (platform::ui::CaptionEdit *field : {m_to, m_subject, m_body})
            gColor->SetSevEingabeColor(field, 3, true);
    }
    // The touch keyboard's button appears only on a focused field while a touch-input
    // object exists; this program has none, so it stays hidden.
    m_kelvane->hide();
    m_to->setText(gSendMail.MailTo);
    m_subject->setText(gSendMail.Subject);
    m_body->setText(gSendMail.Body);
}

// The zero timer runs Form_Activate from the event loop after this handler has returned, so the
// focus is set on a dialog that is already being shown.
void frmSendMail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &frmSendMail::Form_Activate);
}

// The later call wins: with recipient and subject both filled, the focus ends in the message. With
// both empty, it stays where Qt put it.
void frmSendMail::Form_Activate()
{
    if (!m_to->text().trimmed().isEmpty())
        m_subject->SetFocus();
    if (!m_subject->text().trimmed().isEmpty())
        m_body->SetFocus();
}

// The record is written after both checks have passed, so a refused attempt leaves gSendMail as it
// was. The checks trim in the same way as the assignments, so the stored recipient and subject are
// not empty.
void frmSendMail::cmdSend_Click()
{
    try {
        if (TrimBlanks(m_to->text()).isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen eine gültige e-Mail Adresse eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_to->SetFocus();
            return;
        }
        if (TrimBlanks(m_subject->text()).isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Sie müssen ein Betreff für diese e-Mail eingeben."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            m_subject->SetFocus();
            return;
        }
        gSendMail.Body = TrimBlanks(m_body->text());
        gSendMail.Subject = TrimBlanks(m_subject->text());
        gSendMail.MailTo = TrimBlanks(m_to->text());
        gSendMail.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmSendMail.cmdSend_Click"));
    }
}

void frmSendMail::cmdCancel_Click()
{
    gSendMail.bOK = false;
    reject();
}

// The answer comes from gSendMail.bOK, not from the result of exec(). The close box and Esc end
// the dialog through QDialog without touching bOK, so the caller must clear it first or an earlier
// True would be returned. The dialog is centred on the owner's top-level window as its parent.
bool ShowSendMailDialog(QWidget *owner)
{
    frmSendMail dialog(owner ? owner->window() : nullptr);
    dialog.exec();
    return gSendMail.bOK;
}
