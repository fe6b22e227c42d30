/*
 * Covers SmtpSession, which keeps one connection open over several mails, unlike a single SendSmtp
 * call. The tests count connections on the server side to tell reuse from reconnecting, and
 * compare the session's error texts with the replies the server gave. The last test needs no
 * server: it checks which optional headers and which multipart layout BuildMimeMessage chooses.
 */
#include <MimeMessage.h>
#include <SmtpSession.h>

#include <LoopbackSmtpServer.h>

#include <gtest/gtest.h>

#include <QDateTime>

using namespace mail;
using vyxtest::LoopbackSmtpServer;

namespace {

// The transport is left at its default. The tests rely on that default demanding encryption: mails
// arrive encrypted, and a server without TLS is turned down.
SmtpSettings account(const LoopbackSmtpServer &server)
{
    SmtpSettings s;
    s.server = QStringLiteral("localhost");
    s.port = server.port();
    s.caFile = server.certificateFile();
    s.senderAddress = QStringLiteral("laden@example.de");
    s.user = QStringLiteral("laden");
    s.password = QStringLiteral("geheim!");
    s.timeoutSeconds = 10;
    return s;
}

// Leaves html and attachments empty, so tests add just the parts they are about.
Message to(const QString &address)
{
    Message m;
    m.to = {address};
    m.subject = QStringLiteral("Hallo");
    m.body = QStringLiteral("Text");
    return m;
}

} // namespace

TEST(SmtpSessionTest, OneConnectionCarriesSeveralMails)
{
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions(QStringLiteral("laden"), QStringLiteral("geheim!")));
    // Declared after the server and so destroyed before it, which lets the session end while its
    // peer still exists.
    SmtpSession session(account(server));
    std::vector<int> progress;
    session.setProgressHandler([&](int percent) { progress.push_back(percent); });
    ASSERT_TRUE(session.Connect()) << session.LastError().toStdString();
    EXPECT_TRUE(session.Connected());
    EXPECT_EQ(server.connections(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(session.Send(to(QStringLiteral("k%1@example.at").arg(i))).ok);
    // Still one after Connect and three sends, to k0, k1 and k2: a send uses the open connection.
    EXPECT_EQ(server.connections(), 1);
    ASSERT_EQ(server.deliveries().size(), 3u);
    for (const auto &d : server.deliveries()) {
        EXPECT_EQ(d.connection, 1);
        EXPECT_TRUE(d.encrypted);
        EXPECT_EQ(d.authPassword, QStringLiteral("geheim!"));
    }
    EXPECT_FALSE(progress.empty());
    // Only the final value is fixed; the number and size of the steps before it are left open.
    EXPECT_EQ(progress.back(), 100);
    session.Disconnect();
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(session.Send(to(QStringLiteral("danach@example.at"))).ok) << "a send connects again";
    // Disconnect does not make the session unusable; the send after it opened a second connection
    // by itself.
    EXPECT_EQ(server.connections(), 2);
}

TEST(SmtpSessionTest, FailuresTellTheReasonAndTheServersReply)
{
    LoopbackSmtpServer::Options refuse = LoopbackSmtpServer::StartTlsOptions();
    refuse.rejectRecipient = QStringLiteral("weg@example.at");
    LoopbackSmtpServer refusing(refuse);
    SmtpSession session(account(refusing));
    ASSERT_TRUE(session.Connect());
    const SendResult refused = session.Send(to(QStringLiteral("weg@example.at")));
    EXPECT_FALSE(refused.ok);
    // LastReply is the server's line with its code, while ServerMessage only has to contain it.
    EXPECT_EQ(session.LastReply(), QStringLiteral("550 no such user"));
    EXPECT_TRUE(session.ServerMessage().contains(QStringLiteral("550 no such user")));
    // A refused recipient also ends the connection. The next send, to an address the server
    // accepts, has to reconnect without a call of Connect.
    EXPECT_FALSE(session.Connected());
    EXPECT_TRUE(session.Send(to(QStringLiteral("da@example.at"))).ok);

    LoopbackSmtpServer wrongLogin(LoopbackSmtpServer::StartTlsOptions(QStringLiteral("laden"), QStringLiteral("anders")));
    SmtpSession denied(account(wrongLogin));
    EXPECT_FALSE(denied.Connect());
    // Only the start is compared, so more detail may follow the fixed sentence.
    EXPECT_TRUE(denied.LastError().startsWith(QStringLiteral("Der Mailserver hat die Anmeldung abgelehnt.")));
    EXPECT_EQ(denied.LastReply(), QStringLiteral("535 invalid credentials"));
    EXPECT_FALSE(denied.ServerMessage().contains(QStringLiteral("geheim!")));

    LoopbackSmtpServer plain({LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    SmtpSession noTls(account(plain));
    EXPECT_FALSE(noTls.Connect());
    EXPECT_TRUE(noTls.LastError().startsWith(QStringLiteral("Der Mailserver bietet keine verschlüsselte Verbindung an.")));
    EXPECT_TRUE(plain.deliveries().empty());

    SmtpSettings gone = account(plain);
    // Keeps the other settings and changes just the port, so the failure can only come from the
    // missing listener.
    gone.port = LoopbackSmtpServer::UnusedPort();
    SmtpSession unreachable(gone);
    EXPECT_FALSE(unreachable.Connect());
    EXPECT_TRUE(unreachable.LastError().contains(QStringLiteral("nicht erreichbar")));
}

TEST(SmtpSessionTest, FormattedBodyPriorityReceiptAndOrganisation)
{
    SmtpSettings s;
    s.senderAddress = QStringLiteral("laden@example.de");
    s.organization = QStringLiteral("Laden Müller");
    Message m = to(QStringLiteral("k@example.at"));
    m.html = QStringLiteral("<p><b>Text</b></p>");
    m.priority = 1;
    m.readReceipt = true;
    const QByteArray text = *BuildMimeMessage(s, m, QDateTime::currentDateTime());
    EXPECT_TRUE(text.contains("Content-Type: multipart/alternative;"));
    // Text plus HTML without an attachment is sent as multipart/alternative alone, with no outer
    // multipart/mixed around it.
    EXPECT_FALSE(text.contains("multipart/mixed"));
    EXPECT_TRUE(text.contains("Content-Type: text/html; charset=UTF-8"));
    // Checked as one piece, so the two headers have to follow each other in this order.
    EXPECT_TRUE(text.contains("X-Priority: 1 (Highest)\r\nImportance: high\r\n"));
    EXPECT_TRUE(text.contains("Disposition-Notification-To: laden@example.de\r\n"));
    // The ü is not ASCII, so the name has to be written as a Base64 encoded word.
    EXPECT_TRUE(text.contains("Organization: =?UTF-8?B?"));

    s.organization.clear();
    // Zero means no priority header at all, not one with a normal value.
    m.priority = 0;
    m.readReceipt = false;
    m.html.clear();
    const QByteArray plain = *BuildMimeMessage(s, m, QDateTime::currentDateTime());
    EXPECT_FALSE(plain.contains("Organization"));
    EXPECT_FALSE(plain.contains("X-Priority"));
    EXPECT_FALSE(plain.contains("Disposition-Notification-To"));
    EXPECT_TRUE(plain.contains("multipart/mixed")) << "a text mail keeps its layout";
}
