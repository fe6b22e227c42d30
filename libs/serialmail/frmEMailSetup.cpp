/*
 * Builds the modal dialog for the mail account and moves its values between the input fields and a
 * CMail that the caller supplies and keeps. The constructor lays out the widgets and ends in
 * SetColor, which colours them and fills them through LoadSettings. Saving writes the fields into
 * the CMail, stores it and closes the dialog; testing puts the fields into a local configuration
 * and sends one mail with it, so the CMail stays as it was. Both paths start with fieldsComplete.
 * While a test runs, m_testing and the disabled buttons together keep the dialog open.
 */
#include "frmEMailSetup.h"

#include "CMail.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <MailAddress.h>
#include <SmtpSession.h>
#include <WizardPane.h>
#include <Windows.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace VyxSerienMail {

namespace {

const QString Title = QStringLiteral("Systemmeldung...");

// A step that fails is skipped, as the dialog's set-up wants it.
void passOver(const std::function<void()> &step)
{
    // Whatever the step throws ends here, without a message. The rest of that one step is lost,
    // but the caller goes on with its next step, so a colour that cannot be set never keeps the
    // dialog from opening.
    try {
        step();
    } catch (...) {
    }
}

platform::ui::CaptionEdit *field(QWidget *parent, const char *name, const QString &caption)
{
    auto *edit = new platform::ui::CaptionEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setCaptionWidth(110);
    return edit;
}

} // namespace

// The mail pointer must be valid already here, since SetColor reads from it before the constructor
// returns. The dialog never deletes it, so the CMail has to outlive the dialog. The widgets belong
// to their Qt parents and need no clean-up of their own.
frmEMailSetup::frmEMailSetup(CMail *mail, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_mail(mail)
{
    setObjectName(QStringLiteral("frmEMailSetup"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(QStringLiteral("e-Mail Einstellungen"));
    m_pane->setHeaderDescription(QStringLiteral(
        "Füllen Sie die Felder aus und hinterlegen Sie die Zugangsdaten Ihres e-Mailkontos. Klicken Sie auf "
        "'Testen' um die Verbindung zu überprüfen."));
    outer->addWidget(m_pane);

    auto *grid = new QGridLayout(m_pane);
    // The wide top margin keeps the fields clear of the pane's header, which shows the title and
    // description set above.
    grid->setContentsMargins(12, 80, 12, 12);
    m_sevName = field(m_pane, "sevName", QStringLiteral("Ihr Name"));
    m_sevEMail = field(m_pane, "sevEMail", QStringLiteral("e-Mail Adresse"));
    m_sevFirma = field(m_pane, "sevFirma", QStringLiteral("Firma / Org."));
    m_sevAntwortAdresse = field(m_pane, "sevAntwortAdresse", QStringLiteral("Rückantwort an"));
    m_sevServer = field(m_pane, "sevServer", QStringLiteral("SMTP-Server"));
    m_sevPort = field(m_pane, "sevPort", QStringLiteral("Server Port"));
    m_sevPort->setFormat(platform::ui::CaptionEdit::FormatInteger);
    m_sevPort->setAlignment(1);
    m_sevPort->setMaxLength(4);
    // Only a starting text: LoadSettings replaces it with the port of the CMail before the dialog
    // is first shown.
    m_sevPort->setText(QStringLiteral("25"));
    m_sevUserName = field(m_pane, "sevUserName", QStringLiteral("Benutzername"));
    m_sevKennwort = field(m_pane, "sevKennwort", QStringLiteral("Kennwort"));
    m_sevKennwort->setPasswordChar(QStringLiteral("*"));
    // The counter hands out the grid rows. The five wide fields take rows 0 to 4 and the port row
    // 5; user name and password share row 6, which is why only the second of them counts on. Hint,
    // line and buttons follow in rows 7, 8 and 9.
    int row = 0;
    for (platform::ui::CaptionEdit *edit : {m_sevName, m_sevEMail, m_sevFirma, m_sevAntwortAdresse, m_sevServer})
        grid->addWidget(edit, row++, 0, 1, 2);
    grid->addWidget(m_sevPort, row++, 0);
    grid->addWidget(m_sevUserName, row, 0);
    grid->addWidget(m_sevKennwort, row++, 1);
    auto *hinweis = new QLabel(QStringLiteral("Die Verbindung zum SMTP-Server wird verschlüsselt (STARTTLS, auf Port 465 "
                                              "TLS). Ohne Verschlüsselung wird nur ein Server auf diesem Rechner "
                                              "(127.0.0.1, ::1, localhost) angesprochen."),
                               m_pane);
    hinweis->setObjectName(QStringLiteral("lblHinweis"));
    hinweis->setWordWrap(true);
    grid->addWidget(hinweis, row++, 0, 1, 2);
    auto *line = new QFrame(m_pane);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, row++, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    m_cmdTest = new platform::ui::Button(QStringLiteral("&Testen"), m_pane);
    m_cmdTest->setObjectName(QStringLiteral("cmdTest"));
    m_cmdOK = new platform::ui::Button(QStringLiteral("&Speichern"), m_pane);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new platform::ui::Button(QStringLiteral("A&bbrechen"), m_pane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdTest);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    // The dialog is no narrower than its design width, and the hint keeps the height its lines
    // need there: a window's layout gives a wrapped text no more height by itself, and its last
    // line was cut off.
    constexpr int DesignWidth = 514;
    setMinimumWidth(DesignWidth);
    const QMargins margins = grid->contentsMargins();
    // With side margins of 12 each, the text has 514 - 12 - 12 = 490 pixels. The outer layout has
    // no margins, so the pane really is as wide as the dialog. This needs the final text and word
    // wrap, both set above.
    hinweis->setMinimumHeight(hinweis->heightForWidth(DesignWidth - margins.left() - margins.right()));
    // Height 358 is a lower bound: larger fonts or a taller hint raise the size hint, and the
    // dialog opens that much bigger.
    resize(QSize(DesignWidth, 358).expandedTo(sizeHint()));

    connect(m_cmdOK, &QAbstractButton::clicked, this, &frmEMailSetup::cmdOK_Click);
    connect(m_cmdCancel, &QAbstractButton::clicked, this, &frmEMailSetup::cmdCancel_Click);
    connect(m_cmdTest, &QAbstractButton::clicked, this, &frmEMailSetup::cmdTest_Click);
    // Has to stay last, because it reaches into every field and button created above.
    SetColor();
}

frmEMailSetup::~frmEMailSetup() = default;

void frmEMailSetup::SetColor()
{
    const std::shared_ptr<VyxUtils::CColor> color = m_mail->Color();
    // Without a colour object the widgets keep their default look, but the values are still loaded
    // below.
    if (color) {
        passOver([&] {
            m_pane->setBackColor(color->PanelBackColor());
            m_pane->setHeaderBackColor(color->TitleBackColor());
            m_pane->setForeColor(color->ForeColor());
        });
        // Each button, and each field further down, gets its own passOver, so a failure at one
        // leaves the others coloured.
        for (platform::ui::Button *button : {m_cmdTest, m_cmdOK, m_cmdCancel}) {
            passOver([&] {
                button->setBackColor(color->PanelBackColor());
                button->setBorderColor(color->TitleBackColor());
                button->setForeColor(color->ButtonForeColor());
            });
        }
        for (platform::ui::CaptionEdit *edit : {m_sevName, m_sevEMail, m_sevFirma, m_sevAntwortAdresse,
                                                m_sevServer, m_sevPort, m_sevUserName, m_sevKennwort})
            passOver([&] { color->SetSevEingabeColor(edit, 3, true); });
    }
    // Calling SetColor again therefore also resets the fields to the values of the CMail and drops
    // what the user has typed since.
    LoadSettings();
}

void frmEMailSetup::LoadSettings()
{
    m_sevName->setText(m_mail->Name());
    m_sevEMail->setText(m_mail->EMail());
    m_sevFirma->setText(m_mail->Firma());
    m_sevAntwortAdresse->setText(m_mail->AntwortAdresse());
    m_sevServer->setText(m_mail->Server());
    m_sevPort->setText(QString::number(m_mail->Port()));
    m_sevUserName->setText(m_mail->USR());
    m_sevKennwort->setText(m_mail->PWD());
}

bool frmEMailSetup::fieldsComplete()
{
    using namespace platform::ui;
    // Blanks count as empty. The checks stop at the first gap: with both fields empty the user
    // hears of the address first, and of the server at the next click.
    if (m_sevEMail->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Sie müssen eine gültige e-Mail Adresse eingeben."), vbInformation, Title);
        m_sevEMail->SetFocus();
        return false;
    }
    if (m_sevServer->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Sie müssen einen Postausgangsserver eingeben."), vbInformation, Title);
        m_sevServer->SetFocus();
        return false;
    }
    return true;
}

void frmEMailSetup::cmdOK_Click()
{
    if (!fieldsComplete())
        return;
    // SaveConfig takes no values of its own, so the fields have to go into the CMail before it is
    // known whether they can be stored. This copy is what the failure branch puts back.
    const mail::SerienMailConfig before = m_mail->config();
    m_mail->setName(m_sevName->text().trimmed());
    m_mail->setEMail(m_sevEMail->text().trimmed());
    m_mail->setFirma(m_sevFirma->text().trimmed());
    m_mail->setAntwortAdresse(m_sevAntwortAdresse->text().trimmed());
    m_mail->setServer(m_sevServer->text().trimmed());
    bool ok = false;
    const int port = m_sevPort->text().trimmed().toInt(&ok);
    // A port text that is not a whole number leaves the port of the CMail unchanged and does not
    // stop the saving.
    if (ok)
        m_mail->setPort(port);
    m_mail->setUSR(m_sevUserName->text().trimmed());
    // The password is the one text taken untrimmed, as blanks at its ends may belong to it.
    m_mail->setPWD(m_sevKennwort->text());
    // A password that cannot be stored protected is not stored at all: the user is told why and
    // the dialog stays open, the settings in memory and in the file as they were.
    QString reason;
    if (!m_mail->SaveConfig(&reason)) {
        m_mail->setConfig(before);
        platform::ui::MsgBox(QStringLiteral("Die E-Mail Einstellungen konnten nicht gespeichert werden.\r\n\r\n%1").arg(reason),
                             platform::ui::vbCritical, Title);
        return;
    }
    // Reached only after a successful save, so an accepted dialog means that the settings are
    // stored.
    accept();
}

void frmEMailSetup::cmdCancel_Click()
{
    // Calls the base class directly and so passes by the m_testing check in reject(). During a
    // test it is the disabled button that holds this path shut.
    QDialog::reject();
}

void frmEMailSetup::reject()
{
    // Esc does what "A&bbrechen" does, but not while a test runs.
    if (!m_testing)
        QDialog::reject();
}

// Switches all three buttons together: saving or cancelling in the middle of a test would close
// the dialog under the running cmdTest_Click.
void frmEMailSetup::setButtonsEnabled(bool enabled)
{
    for (platform::ui::Button *button : {m_cmdTest, m_cmdOK, m_cmdCancel})
        button->setEnabled(enabled);
}

void frmEMailSetup::cmdTest_Click()
{
    using namespace platform::ui;
    if (!fieldsComplete())
        return;
    bool portOk = false;
    const int port = m_sevPort->text().trimmed().toInt(&portOk);
    // Unlike saving, a test needs a number here, since there is no earlier value to fall back on.
    // The return comes before m_testing is set, so nothing has to be undone.
    if (!portOk) {
        MsgBox(QStringLiteral("13\tTyp unverträglich"), vbOKOnly, QString());
        return;
    }
    // Must be set before processEvents below, which may deliver an Esc key press already waiting.
    m_testing = true;
    setButtonsEnabled(false);
    {
        Hourglass wait;
        // Lets the disabled buttons be drawn before the work with the server starts.
        QCoreApplication::processEvents();
        // The values as they stand in the fields, blanks included.
        mail::SerienMailConfig fields;
        fields.Name = m_sevName->text();
        fields.EMail = m_sevEMail->text();
        fields.Firma = m_sevFirma->text();
        fields.AntwortAdresse = m_sevAntwortAdresse->text();
        fields.Server = m_sevServer->text();
        fields.Port = port;
        fields.USR = m_sevUserName->text();
        fields.PWD = m_sevKennwort->text();
        // The dialog has no field for the TLS switch or the CA file, so both come from the CMail;
        // otherwise the test would run under other conditions than the real sending.
        fields.tlsOff = m_mail->TlsOff();
        mail::SmtpSettings settings = fields.smtpSettings();
        settings.caFile = m_mail->CaFile();
        settings.timeoutSeconds = 120;
        mail::Message message;
        // The test mail goes to the account's own address, so the user can see it arrive.
        message.to = QStringList{fields.EMail.trimmed()};
        message.subject = QStringLiteral("Automatisch generierte Testmail");
        message.body = QStringLiteral(
            "Wenn Sie diese Informationen empfangen haben, sind Ihre e-Mail Einstellungen korrekt.");
        message.priority = 3;

        // Creating the session comes before the address check, but Connect is called only once the
        // address has passed.
        mail::SmtpSession session(settings);
        if (!mail::IsValidAddress(fields.EMail.trimmed())) {
            // Checked before anything goes to the server: one address, no more.
            MsgBox(QStringLiteral("Ihre Testnachricht konnte nicht gesendet werden.\r\n\r\n")
                       + QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(fields.EMail.trimmed()),
                   vbCritical, Title);
        } else if (session.Connect()) {
            const mail::SendResult sent = session.Send(message);
            // Read before Disconnect, so that the text shown to the user is the answer to the
            // sending and not to the end of the session.
            const QString reply = session.ServerMessage();
            session.Disconnect();
            if (!sent.ok) {
                MsgBox(QStringLiteral("Ihre Testnachricht konnte nicht gesendet werden.\r\n\r\n") + reply,
                       vbCritical, Title);
            } else {
                MsgBox(QStringLiteral("Ihre Testnachricht wurde erfolgreich gesendet."), vbInformation, Title);
            }
        } else {
            MsgBox(QStringLiteral("Es konnte keine Verbindung mit dem Server hergestellt werden.\r\n\r\n")
                       + session.ServerMessage(),
                   vbCritical, QStringLiteral("Systemmedlung..."));
        }
    }
    // The dialog becomes usable again only after the result message has been closed, whichever
    // branch showed it.
    setButtonsEnabled(true);
    m_testing = false;
}

} // namespace VyxSerienMail
