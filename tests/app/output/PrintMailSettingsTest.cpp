/*
 * Writes a mail section into a config.ini in the test folder, reads it back through
 * MailSettingsFromConfig and checks the port, password, sender and transport that result. load()
 * does both steps and may be called repeatedly in one test, but the file stays between the calls.
 * A key left out keeps the value written before, so a table of cases has to write the same keys
 * each time.
 */
#include "common/Globals.h"
#include "output/PrintMailSettings.h"
#include <InstallationSecret.h>

#include <CSystem.h>
#include <ProfileString.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QDir>

using Transport = mail::SmtpSettings::Transport;

class PrintMailSettingsTest : public vyxtest::TempFolderTest
{
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own gSystem, and the
    // destructor leaves none in the global for the next.
    PrintMailSettingsTest() { gSystem = std::make_shared<VyxUtils::CSystem>(); }
    ~PrintMailSettingsTest() override { gSystem.reset(); }

    mail::SmtpSettings load(const std::map<QString, QString> &keys)
    {
        // The folder must exist before the file can be written; mkpath also succeeds when it is
        // already there.
        QDir().mkpath(env.path(QStringLiteral("Firma")));
        const QString file = env.path(QStringLiteral("Firma/config.ini"));
        for (const auto &[key, value] : keys)
            platform::ini::WriteProfileString(QStringLiteral("SerienMail"), key, value, file);
        return MailSettingsFromConfig(file, QStringLiteral("Laden Müller"), QStringLiteral("info@laden.de"));
    }
};

TEST_F(PrintMailSettingsTest, ReadsTheCompanysMailAccount)
{
    // Blanks around the port are dropped, the protected password comes back readable, and DEF for
    // name and address yields the two fallback values that load() passes. With no TLS key, port
    // 587 gives StartTls.
    const mail::SmtpSettings s = load({{QStringLiteral("Server"), QStringLiteral("mail.laden.de")},
                                       {QStringLiteral("Port"), QStringLiteral(" 587 ")},
                                       {QStringLiteral("USR"), QStringLiteral("laden")},
                                       {QStringLiteral("PWD"), InstallationSecret::Protect(QStringLiteral("geheim"))},
                                       {QStringLiteral("Name"), QStringLiteral("DEF")},
                                       {QStringLiteral("EMail"), QStringLiteral("DEF")}});
    EXPECT_EQ(s.server, QStringLiteral("mail.laden.de"));
    EXPECT_EQ(s.port, 587);
    EXPECT_EQ(s.user, QStringLiteral("laden"));
    EXPECT_EQ(s.password, QStringLiteral("geheim"));
    EXPECT_EQ(s.senderName, QStringLiteral("Laden Müller"));
    EXPECT_EQ(s.senderAddress, QStringLiteral("info@laden.de"));
    EXPECT_EQ(s.transport, Transport::StartTls);
}

TEST_F(PrintMailSettingsTest, PortAndTlsSettings)
{
    struct Case { const char *server; const char *port; const char *tls; int expectedPort; Transport transport; };
    // An empty, DEF or non-numeric port becomes 25. Port 465 gives ImplicitTls even on the local
    // machine, and TLS 0 gives Plain on port 25. Local names must match as a whole: a longer host
    // name that starts with localhost counts as remote.
    const Case cases[] = {
        {"mail.laden.de", "", "", 25, Transport::StartTls},
        {"mail.laden.de", "DEF", "", 25, Transport::StartTls},
        {"mail.laden.de", "abc", "", 25, Transport::StartTls},
        {"mail.laden.de", "465", "", 465, Transport::ImplicitTls},
        {"mail.laden.de", "25", "0", 25, Transport::Plain},
        {"mail.laden.de", "465", "1", 465, Transport::ImplicitTls},
        // A relay on this machine needs no setting to be reached without encryption.
        {"localhost", "25", "", 25, Transport::LocalRelay},
        {"127.0.0.1", "587", "", 587, Transport::LocalRelay},
        {"::1", "25", "", 25, Transport::LocalRelay},
        {"127.0.0.1", "465", "", 465, Transport::ImplicitTls},
        {"127.0.0.2", "25", "", 25, Transport::StartTls},
        {"localhost.laden.de", "25", "", 25, Transport::StartTls},
    };
    for (const Case &c : cases) {
        // This password is not in protected form and is expected back unchanged.
        const mail::SmtpSettings s = load({{QStringLiteral("Server"), QString::fromLatin1(c.server)},
                                           {QStringLiteral("Port"), QString::fromLatin1(c.port)},
                                           {QStringLiteral("TLS"), QString::fromLatin1(c.tls)},
                                           {QStringLiteral("PWD"), QStringLiteral("imKlartext")}});
        EXPECT_EQ(s.port, c.expectedPort) << c.port;
        EXPECT_EQ(s.transport, c.transport) << c.server << ":" << c.port << "/" << c.tls;
        EXPECT_EQ(s.password, QStringLiteral("imKlartext"));
    }
    // Without a company path the result must test as false instead of holding default settings.
    gFirmenPath.clear();
    EXPECT_FALSE(PrintMailSettings());
}
