/*
 * Checks the dialog for the mail settings: what it demands before saving or testing, what it
 * stores, and what its test mail does on a real connection. The tests fill the fields by name and
 * click the dialog's own buttons, while the message boxes are answered from a script set up
 * beforehand. The sending tests run against an SMTP server in the same process, whose recorded
 * deliveries and connections show what really arrived. Saving writes both the CMail object and its
 * ini file; a test mail, a cancel and a refused save must leave both as they were. The last test
 * damages the key file on purpose and puts it back in each round.
 */
#include "SerienMailFixture.h"

#include <CaptionEdit.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <LoopbackSmtpServer.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <SmtpSettings.h>
#include <WholeWidgets.h>
#include <frmEMailSetup.h>

#include <QApplication>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace serienmailtest;
using platform::ui::CaptionEdit;
using vyxtest::LoopbackSmtpServer;
using vyxtest::ScriptedDialogs;
using VyxSerienMail::frmEMailSetup;

namespace {

// Sets just the named fields; the others keep what the dialog took from the mail object. The map
// is sorted, so the fields are set in the order of their names and not in the order written at the
// call.
void fill(frmEMailSetup &dialog, const std::map<QString, QString> &fields)
{
    for (const auto &[name, value] : fields)
        vyxtest::control<CaptionEdit>(&dialog, name)->setText(value);
}

} // namespace

class EMailSetupTest : public SerienMailTest
{
protected:
    void SetUp() override
    {
        SerienMailTest::SetUp();
        // A dialog built by a test starts from loaded settings, so name and address already hold
        // the company's values although no config file exists.
        mail->LoadConfig();
    }
};

TEST_F(EMailSetupTest, BothButtonsCheckTheAddressBeforeTheServer)
{
    struct Case
    {
        const char *email;
        const char *server;
        const char *message;
        const char *focus;
    };
    // In the first case both fields are empty and the message is about the address, which shows
    // that it is checked first. The other two fail on one field alone, and blanks count as empty
    // in both.
    const Case cases[] = {
        {"", "", "Sie müssen eine gültige e-Mail Adresse eingeben.", "sevEMail"},
        {"   ", "mail.laden.de", "Sie müssen eine gültige e-Mail Adresse eingeben.", "sevEMail"},
        {"info@laden.de", "   ", "Sie müssen einen Postausgangsserver eingeben.", "sevServer"},
    };
    for (const char *buttonName : {"cmdOK", "cmdTest"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(buttonName) + " / " + c.email + " / " + c.server);
            frmEMailSetup dialog(mail.get());
            dialog.show();
            // Keyboard focus belongs to the active window; without this focusWidget() could return
            // null and the focus check below would fail.
            QApplication::setActiveWindow(&dialog);
            fill(dialog, {{QStringLiteral("sevEMail"), QString::fromUtf8(c.email)},
                          {QStringLiteral("sevServer"), QString::fromUtf8(c.server)}});
            ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
            vyxtest::click(&dialog, QString::fromLatin1(buttonName));
            // One message and no more: the check stops at the first field that fails, even when
            // the server is empty too.
            EXPECT_EQ(dialogs.requests().size(), 1u);
            EXPECT_EQ(dialogs.requests().front().style, platform::ui::vbInformation);
            EXPECT_TRUE(dialog.isVisible());
            QWidget *field = vyxtest::control<QWidget>(&dialog, QString::fromLatin1(c.focus));
            QWidget *focus = QApplication::focusWidget();
            // The named field can hold the focus itself or pass it to an edit inside it, so a
            // child with the focus counts too.
            EXPECT_TRUE(focus && (focus == field || field->isAncestorOf(focus)));
        }
    }
    // None of the six refused clicks, OK among them, may have written the file.
    EXPECT_FALSE(QFile::exists(configFile()));
}

TEST_F(EMailSetupTest, SavingTrimsTheValuesButThePasswordAndKeepsThePortOfAnEmptyField)
{
    // Set before the dialog is built, since the port field is filled from it. Below the field is
    // emptied, and the saved port must still be 587 and not fall back to 25.
    mail->setPort(587);
    frmEMailSetup dialog(mail.get());
    EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevPort"))->text(), QStringLiteral("587"));
    fill(dialog, {{QStringLiteral("sevName"), QStringLiteral("  Anna  ")},
                  {QStringLiteral("sevEMail"), QStringLiteral(" ohne-at-zeichen ")},
                  {QStringLiteral("sevFirma"), QStringLiteral(" Laden ")},
                  {QStringLiteral("sevAntwortAdresse"), QStringLiteral(" antwort@laden.de ")},
                  {QStringLiteral("sevServer"), QStringLiteral("  mail.laden.de ")},
                  {QStringLiteral("sevPort"), QString()},
                  {QStringLiteral("sevUserName"), QStringLiteral(" laden ")},
                  {QStringLiteral("sevKennwort"), QStringLiteral(" ge heim ")}});
    const int result = vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdOK")); });
    EXPECT_EQ(result, QDialog::Accepted);
    // No connection is given to this object, so no company value can stand in for an entry that
    // was not saved.
    VyxSerienMail::CMail again;
    again.setConfigFileName(configFile());
    again.LoadConfig();
    for (const VyxSerienMail::CMail *m : {mail.get(), &again}) {
        EXPECT_EQ(m->Name(), QStringLiteral("Anna"));
        // Saving asks just that the address is not blank, so text without an @ is accepted here.
        // The form of the address is judged when a test mail is sent.
        EXPECT_EQ(m->EMail(), QStringLiteral("ohne-at-zeichen"));
        EXPECT_EQ(m->Firma(), QStringLiteral("Laden"));
        EXPECT_EQ(m->AntwortAdresse(), QStringLiteral("antwort@laden.de"));
        EXPECT_EQ(m->Server(), QStringLiteral("mail.laden.de"));
        EXPECT_EQ(m->Port(), 587);
        EXPECT_EQ(m->USR(), QStringLiteral("laden"));
        // The blanks of the password survive because it is stored protected. A password standing
        // in clear in the file loses its outer blanks when it is loaded.
        EXPECT_EQ(m->PWD(), QStringLiteral(" ge heim "));
    }
    EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevKennwort"))->passwordChar(), QStringLiteral("*"));
}

// Every text of the dialog reads whole at the size it opens at and at its least, the hint
// under the fields to its last line included.
TEST_F(EMailSetupTest, TheDialogShowsItsTextsWholeWithTheHintsLastLine)
{
    frmEMailSetup dialog(mail.get());
    dialog.show();
    // Lets the pending layout events run, so that the size read next is the one the dialog really
    // opens at.
    QApplication::processEvents();
    vyxtest::ExpectTextsWholeAtSizeAndLeast(&dialog, dialog.size(), "mail settings");
}

TEST_F(EMailSetupTest, CancelLeavesSettingsAndFileAsTheyWere)
{
    frmEMailSetup dialog(mail.get());
    // Server and name are changed in the fields alone. Neither may reach the mail object, and no
    // file may appear.
    fill(dialog, {{QStringLiteral("sevServer"), QStringLiteral("anders.de")}, {QStringLiteral("sevName"), QStringLiteral("X")}});
    vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdCancel")); });
    EXPECT_EQ(mail->Server(), QString());
    EXPECT_EQ(mail->Name(), QStringLiteral("Laden Müller"));
    EXPECT_FALSE(QFile::exists(configFile()));
}

// The server is "localhost": a relay on this machine is encrypted when it offers STARTTLS and
// takes the mail unencrypted when it does not, without a setting to allow it.
TEST_F(EMailSetupTest, TestMailAgainstTheLoopbackServer)
{
    struct Case
    {
        const char *what;
        LoopbackSmtpServer::Tls tls;
        const char *password;
        bool unreachable;
        const char *title;
        const char *textPart;
        const char *reasonPart;
        int icon;
        bool delivered;
    };
    // The server accepts the password "geheim" in each case, so "falsch" is what makes the login
    // fail. A refused login and an unreachable port share the first sentence of the message; the
    // reason behind it tells them apart.
    const Case cases[] = {
        {"sent", LoopbackSmtpServer::Tls::StartTls, "geheim", false, "Systemmeldung...",
         "Ihre Testnachricht wurde erfolgreich gesendet.", "", platform::ui::vbInformation, true},
        {"login refused", LoopbackSmtpServer::Tls::StartTls, "falsch", false, "Systemmedlung...",
         "Es konnte keine Verbindung mit dem Server hergestellt werden.\r\n\r\n",
         "Der Mailserver hat die Anmeldung abgelehnt.", platform::ui::vbCritical, false},
        {"no STARTTLS on this machine", LoopbackSmtpServer::Tls::None, "geheim", false, "Systemmeldung...",
         "Ihre Testnachricht wurde erfolgreich gesendet.", "", platform::ui::vbInformation, true},
        {"unreachable", LoopbackSmtpServer::Tls::StartTls, "geheim", true, "Systemmedlung...",
         "Es konnte keine Verbindung mit dem Server hergestellt werden.\r\n\r\n", "nicht erreichbar",
         platform::ui::vbCritical, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackSmtpServer server({c.tls, QString(), true, QStringLiteral("laden"), QStringLiteral("geheim")});
        useServer(server, *mail);
        // The mail object keeps the port of the running server while the dialog gets one that
        // nobody listens on. The check of Port() further down thus shows that a test does not
        // write the dialog's values back.
        const int port = c.unreachable ? LoopbackSmtpServer::UnusedPort() : server.port();
        frmEMailSetup dialog(mail.get());
        // The blanks around the host must be cut for the test mail as well, not just when saving;
        // otherwise the connection would fail.
        fill(dialog, {{QStringLiteral("sevServer"), QStringLiteral(" localhost ")},
                      {QStringLiteral("sevPort"), QString::number(port)},
                      {QStringLiteral("sevUserName"), QStringLiteral("laden")},
                      {QStringLiteral("sevKennwort"), QString::fromLatin1(c.password)}});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString::fromUtf8(c.title), QString::fromUtf8(c.textPart), platform::ui::vbOK);
        vyxtest::click(&dialog, QStringLiteral("cmdTest"));
        ASSERT_EQ(dialogs.requests().size(), 1u);
        const platform::ui::DialogRequest &shown = dialogs.requests().front();
        EXPECT_EQ(shown.style & platform::ui::Constants::IconMask, c.icon);
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.reasonPart))) << shown.text.toStdString();
        // The message may quote what the server answered, but it must not carry the password.
        EXPECT_FALSE(shown.text.contains(QStringLiteral("geheim")));
        if (c.delivered) {
            ASSERT_EQ(server.deliveries().size(), 1u);
            const auto d = server.deliveries().front();
            // The same login is delivered encrypted when STARTTLS is offered and in clear when it
            // is not, so the expectation follows the case.
            EXPECT_EQ(d.encrypted, c.tls == LoopbackSmtpServer::Tls::StartTls);
            // The test mail goes to the sender's own address. The test does not fill that field,
            // so it is the address loaded from the company row.
            EXPECT_EQ(d.recipients, QStringList{QStringLiteral("info@laden.de")});
            const QJsonObject m = readMail(d.data);
            EXPECT_EQ(m[QStringLiteral("headers")].toObject()[QStringLiteral("Subject")].toString(),
                      QStringLiteral("Automatisch generierte Testmail"));
            EXPECT_TRUE(m[QStringLiteral("plain")].toString().startsWith(
                QStringLiteral("Wenn Sie diese Informationen empfangen haben")));
        } else {
            EXPECT_TRUE(server.deliveries().empty());
        }
        // The buttons must be usable after a failed attempt too, so that the user can correct the
        // entries and try again.
        for (const char *name : {"cmdTest", "cmdOK", "cmdCancel"})
            EXPECT_TRUE(vyxtest::control<QWidget>(&dialog, QString::fromLatin1(name))->isEnabled());
        // A test saves nothing.
        EXPECT_EQ(mail->Server(), QStringLiteral("localhost"));
        EXPECT_EQ(mail->Port(), server.port());
        EXPECT_FALSE(QFile::exists(configFile()));
    }
}

// Unencrypted only to this machine, as the dialog says: a server elsewhere (127.0.0.2 stands
// for it) that offers no STARTTLS gets no mail and no password; "127.0.0.1" and "::1" written
// as the server are this machine.
TEST_F(EMailSetupTest, OnlyThisMachineIsSpokenToUnencrypted)
{
    {
        frmEMailSetup dialog(mail.get());
        EXPECT_TRUE(vyxtest::control<QLabel>(&dialog, QStringLiteral("lblHinweis"))
                        ->text()
                        .contains(QStringLiteral("Ohne Verschlüsselung wird nur ein Server auf diesem Rechner "
                                                 "(127.0.0.1, ::1, localhost) angesprochen.")));
    }
    struct Case
    {
        const char *server;
        bool delivered;
    };
    for (const Case c : {Case{"127.0.0.2", false}, Case{"127.0.0.1", true}}) {
        SCOPED_TRACE(c.server);
        LoopbackSmtpServer::Options options;
        options.address = QString::fromLatin1(c.server);
        options.requireLogin = true;
        options.user = QStringLiteral("laden");
        options.password = QStringLiteral("geheim");
        LoopbackSmtpServer server(options);
        useServer(server, *mail);
        frmEMailSetup dialog(mail.get());
        fill(dialog, {{QStringLiteral("sevServer"), QString::fromLatin1(c.server)},
                      {QStringLiteral("sevUserName"), QStringLiteral("laden")},
                      {QStringLiteral("sevKennwort"), QStringLiteral("geheim")}});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.delivered ? QStringLiteral("Ihre Testnachricht wurde erfolgreich gesendet.")
                                          : QStringLiteral("keine verschlüsselte Verbindung"),
                              platform::ui::vbOK);
        vyxtest::click(&dialog, QStringLiteral("cmdTest"));
        EXPECT_EQ(server.deliveries().size(), c.delivered ? 1u : 0u);
        // Nothing pending means that the expected message was really shown; an empty delivery list
        // alone would also fit a click that did nothing.
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    // These spellings are checked on the choice of transport alone, without a connection: brackets
    // around an IPv6 address, capitals and outer blanks do not hide that the host is this machine.
    for (const char *host : {"::1", "[::1]", " LOCALHOST "})
        EXPECT_EQ(mail::SmtpSettings::transportFor(QString::fromLatin1(host), 25, false),
                  mail::SmtpSettings::Transport::LocalRelay)
            << host;
}

TEST_F(EMailSetupTest, TestMailToAnAddressThatIsNoSingleAddressReachesNoServer)
{
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
    useServer(server, *mail);
    frmEMailSetup dialog(mail.get());
    // Two addresses joined by a comma would be two recipients. The address is refused before a
    // connection is opened, which is why connections are counted here and not deliveries.
    fill(dialog, {{QStringLiteral("sevEMail"), QStringLiteral("info@laden.de, chef@laden.de")}});
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die e-Mail Adresse 'info@laden.de, chef@laden.de' ist ungültig."),
                          platform::ui::vbOK);
    vyxtest::click(&dialog, QStringLiteral("cmdTest"));
    EXPECT_EQ(server.connections(), 0);
}

// A password saved while the installation's key cannot be used (readable by others, or damaged
// by a line end added to it) is stored nowhere: the dialog says why and stays open, Config.ini
// keeps the old password byte for byte and the settings in memory stay as they were. Saved once
// more after the damaged key was set aside, still no new key is made: the values protected with
// the old one (the register's among them) read again once it is mended and put back.
TEST_F(EMailSetupTest, APasswordThatCannotBeProtectedIsNotSavedAndSaysSo)
{
    const QString keyFile = InstallationSettings::DataRoot() + QLatin1String(InstallationSecret::Constants::KeyFileName);
    // Protected while the key is still good and never written again in this test. It stands for
    // values outside the mail settings that depend on the same key, and both Protect calls have to
    // come before the key file is read below.
    const QString registerKey = InstallationSecret::Protect(QStringLiteral("RKSV-AES-Schlüssel"));
    writeConfig({{QStringLiteral("Server"), QStringLiteral("mail.laden.de")},
                 {QStringLiteral("PWD"), InstallationSecret::Protect(QStringLiteral("alt"))}});
    mail->LoadConfig();
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // Kept to restore the key byte for byte after each round; with any other content the protected
    // values could not be revealed again.
    const QByteArray good = key.readAll();
    key.close();
    const QByteArray before = configBytes();
    const struct
    {
        const char *what;
        // Makes the key unusable just before the dialog is built. The saves then follow on one and
        // the same dialog, which has to stay open for them.
        std::function<void()> spoil;
        int saves;
        const char *reason;
    } cases[] = {
        {"readable by others", [&] { QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther); },
         1, "ist für andere Benutzer lesbar (Rechte 0604)"},
        {"damaged",
         [&] {
             ASSERT_TRUE(key.open(QIODevice::Append));
             key.write("\n");
             key.close();
         },
         2, "beiseitegelegt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        frmEMailSetup dialog(mail.get());
        dialog.show();
        fill(dialog, {{QStringLiteral("sevServer"), QStringLiteral("neu.laden.de")},
                      {QStringLiteral("sevKennwort"), QStringLiteral("neu")}});
        for (int save = 0; save < c.saves; ++save) {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Die E-Mail Einstellungen konnten nicht gespeichert werden."),
                                  platform::ui::vbOK);
            vyxtest::click(&dialog, QStringLiteral("cmdOK"));
            ASSERT_EQ(dialogs.requests().size(), 1u);
            EXPECT_EQ(dialogs.requests().front().style, platform::ui::vbCritical);
            EXPECT_TRUE(dialogs.requests().front().text.contains(QString::fromUtf8(c.reason)))
                << dialogs.requests().front().text.toStdString();
            EXPECT_TRUE(dialog.isVisible());
            // The new server needs no key, yet it is not written either: the settings are saved
            // together or not at all. The same goes for the object in memory, which keeps the old
            // server and password.
            EXPECT_EQ(configBytes(), before);
            EXPECT_EQ(mail->Server(), QStringLiteral("mail.laden.de"));
            EXPECT_EQ(mail->PWD(), QStringLiteral("alt"));
        }
        EXPECT_EQ(InstallationSecret::Reveal(registerKey), QString()) << "no key made, so none to read with";
        // Put right as the message says, and the old values read again.
        QFile::remove(keyFile);
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(good);
        key.close();
        // A newly created file gets its rights from the process's umask and may be readable by
        // others, which would be refused as in the first case. So they are set to the owner alone.
        ASSERT_TRUE(QFile::setPermissions(keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_EQ(InstallationSecret::Reveal(registerKey), QStringLiteral("RKSV-AES-Schlüssel"));
    }
    // With the key restored the same kind of save succeeds. That the register's value can still be
    // read afterwards shows that the password was protected with the old key and no new one
    // replaced it.
    frmEMailSetup dialog(mail.get());
    fill(dialog, {{QStringLiteral("sevKennwort"), QStringLiteral("neu")}});
    EXPECT_EQ(vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdOK")); }),
              QDialog::Accepted);
    VyxSerienMail::CMail again;
    again.setConfigFileName(configFile());
    again.LoadConfig();
    EXPECT_EQ(again.PWD(), QStringLiteral("neu"));
    EXPECT_EQ(InstallationSecret::Reveal(registerKey), QStringLiteral("RKSV-AES-Schlüssel"));
}
