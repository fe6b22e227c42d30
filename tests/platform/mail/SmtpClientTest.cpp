/*
 * Runs SendSmtp against a server on the loopback interface and checks both sides: the SendResult
 * the caller gets and the deliveries the server recorded. The cases go from successful delivery
 * over three transports to missing encryption, refused recipients or logins, a closed port and
 * incomplete settings. Each server is local to its block or loop pass, so its list of deliveries
 * starts empty. Failure checks also make sure that the password does not leak into error texts.
 */
#include <SmtpClient.h>

#include <LoopbackSmtpServer.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace mail;
using vyxtest::LoopbackSmtpServer;
using Transport = SmtpSettings::Transport;

namespace {

// Gives settings that match the server: its own port, and its certificate file as the trusted CA
// so that the TLS check can succeed. User and password are filled in even for servers set up
// without a login; tests change single fields to provoke a failure.
SmtpSettings settingsFor(const LoopbackSmtpServer &server, Transport transport)
{
    SmtpSettings s;
    s.server = QStringLiteral("localhost");
    s.port = server.port();
    s.transport = transport;
    s.caFile = server.certificateFile();
    s.senderAddress = QStringLiteral("laden@example.de");
    s.senderName = QStringLiteral("Laden");
    s.user = QStringLiteral("laden");
    s.password = QStringLiteral("geheim!");
    s.timeoutSeconds = 10;
    return s;
}

Message invoiceMail(const QString &attachmentPath)
{
    Message m;
    m.to = {QStringLiteral("kunde@example.at")};
    m.subject = QStringLiteral("Rechnung 4711");
    m.body = QStringLiteral("Anbei die Rechnung.\r\n\r\nMit freundlichen Grüßen");
    m.attachments = {{attachmentPath, QStringLiteral("application/pdf")}};
    return m;
}

// The test framework creates a new fixture for each test, so each one gets its own directory and
// PDF, removed again with the fixture.
class SmtpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pdfPath = dir.filePath(QStringLiteral("RE_4711.pdf"));
        QFile f(pdfPath);
        // The file object goes out of scope at the end of SetUp, which flushes and closes it
        // before a test attaches the PDF.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 test");
    }
    QTemporaryDir dir;
    QString pdfPath;
};

} // namespace

TEST_F(SmtpClientTest, DeliversOverEachTransportWithLogin)
{
    struct Case { LoopbackSmtpServer::Tls serverTls; Transport transport; bool encrypted; };
    // Pairs each server mode with the matching client transport; the last column is what the
    // server itself must have seen, so a silent fall back to plain text would fail the first two
    // rows.
    const Case cases[] = {
        {LoopbackSmtpServer::Tls::StartTls, Transport::StartTls, true},
        {LoopbackSmtpServer::Tls::Implicit, Transport::ImplicitTls, true},
        {LoopbackSmtpServer::Tls::None, Transport::Plain, false},
    };
    for (const Case &c : cases) {
        LoopbackSmtpServer server({c.serverTls, QString(), true, QStringLiteral("laden"),
                                   QStringLiteral("geheim!")});
        const SendResult result = SendSmtp(settingsFor(server, c.transport), invoiceMail(pdfPath));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        const auto deliveries = server.deliveries();
        // Has to stop the test when it fails, as front() on an empty list is undefined.
        ASSERT_EQ(deliveries.size(), 1u);
        const auto &d = deliveries.front();
        EXPECT_EQ(d.encrypted, c.encrypted);
        EXPECT_EQ(d.mailFrom, QStringLiteral("laden@example.de"));
        EXPECT_EQ(d.recipients, QStringList{QStringLiteral("kunde@example.at")});
        const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(d.data);
        EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Rechnung 4711"));
        EXPECT_EQ(mail.body, QStringLiteral("Anbei die Rechnung.\r\n\r\nMit freundlichen Grüßen"));
        ASSERT_EQ(mail.attachments.size(), 1);
        EXPECT_EQ(mail.attachments[0].first, QStringLiteral("RE_4711.pdf"));
        EXPECT_EQ(mail.attachments[0].second, QByteArray("%PDF-1.4 test"));
    }
}

TEST_F(SmtpClientTest, RequiredTlsSendsNothingToServersThatCannotProvideIt)
{
    // A server without STARTTLS, and one whose certificate nobody vouches for: neither may
    // see the password or the mail.
    {
        // The client asks for STARTTLS and the server does not offer it, so the client must give
        // up instead of going on unencrypted.
        LoopbackSmtpServer server({LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
        const SendResult result = SendSmtp(settingsFor(server, Transport::StartTls), invoiceMail(pdfPath));
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QStringLiteral("keine verschlüsselte Verbindung")))
            << result.error.toStdString();
        EXPECT_TRUE(server.deliveries().empty());
    }
    {
        LoopbackSmtpServer server({LoopbackSmtpServer::Tls::StartTls, QString(), false, {}, {}});
        SmtpSettings settings = settingsFor(server, Transport::StartTls);
        // STARTTLS is available this time. Without the CA file nothing vouches for the certificate
        // that the delivery test accepts, so the check of the certificate has to end the attempt.
        settings.caFile.clear();
        const SendResult result = SendSmtp(settings, invoiceMail(pdfPath));
        EXPECT_FALSE(result.ok);
        // Error texts are meant for display, so the password must not appear in them.
        EXPECT_FALSE(result.error.contains(QStringLiteral("geheim!")));
        EXPECT_TRUE(server.deliveries().empty());
    }
}

TEST_F(SmtpClientTest, ServerRefusalsAndUnreachableServersAreReported)
{
    {
        // The rejected address is the one invoiceMail sends to, so the only recipient is refused
        // and no delivery may be recorded.
        LoopbackSmtpServer server({LoopbackSmtpServer::Tls::None, QStringLiteral("kunde@example.at"),
                                   false, {}, {}});
        const SendResult result = SendSmtp(settingsFor(server, Transport::Plain), invoiceMail(pdfPath));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(server.deliveries().empty());
    }
    {
        // The server expects another password than the one settingsFor supplies, so the login
        // fails.
        LoopbackSmtpServer server({LoopbackSmtpServer::Tls::None, QString(), true,
                                   QStringLiteral("laden"), QStringLiteral("anders")});
        const SendResult result = SendSmtp(settingsFor(server, Transport::Plain), invoiceMail(pdfPath));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.contains(QStringLiteral("geheim!")));
    }
    // Taken from a server that is gone at the end of the block: the port was valid a moment ago
    // and now has no listener, which gives a refused connection without a fixed port number.
    int closedPort = 0;
    {
        LoopbackSmtpServer server({LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
        closedPort = server.port();
    }
    SmtpSettings settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = closedPort;
    settings.transport = Transport::Plain;
    settings.senderAddress = QStringLiteral("laden@example.de");
    const SendResult result = SendSmtp(settings, invoiceMail(pdfPath));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("nicht erreichbar"))) << result.error.toStdString();
}

TEST_F(SmtpClientTest, IncompleteSettingsFailBeforeAnyConnection)
{
    struct Case { QString server; QString sender; QStringList to; const char *reasonPart; };
    // No server runs here, so the expected reasons name the faulty setting and not a failed
    // connection. Each row spoils one thing: no server, no sender, no recipient, and a server name
    // with a path in it.
    const Case cases[] = {
        {QString(), QStringLiteral("a@b.de"), {QStringLiteral("c@d.de")}, "kein Mailserver"},
        {QStringLiteral("localhost"), QString(), {QStringLiteral("c@d.de")}, "Absenderadresse"},
        {QStringLiteral("localhost"), QStringLiteral("a@b.de"), {}, "keine Empfängeradresse"},
        {QStringLiteral("localhost/x"), QStringLiteral("a@b.de"), {QStringLiteral("c@d.de")}, "Mailserver"},
    };
    for (const Case &c : cases) {
        SmtpSettings s;
        s.server = c.server;
        s.senderAddress = c.sender;
        Message m;
        m.to = c.to;
        const SendResult result = SendSmtp(s, m);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reasonPart))) << result.error.toStdString();
    }
}
