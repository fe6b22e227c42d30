#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vyxtest {

// An SMTP server on 127.0.0.1 for tests: it runs on its own thread (the code under test
// blocks while it sends), accepts any number of sessions one after another and records
// what each delivered. Nothing leaves the machine.
class LoopbackSmtpServer
{
public:
    enum class Tls {
        None,      // plain SMTP, no STARTTLS offered
        StartTls,  // offers STARTTLS; login and mail are only accepted after it
        Implicit,  // TLS from the first byte (the port 465 way)
    };

    struct Options
    {
        Tls tls = Tls::None;
        QString rejectRecipient;       // answered 550 at RCPT TO
        bool requireLogin = false;     // AUTH PLAIN/LOGIN offered and required
        QString user;                  // expected login when requireLogin
        QString password;
        // Where it listens; another address of the loopback net ("127.0.0.2") stands for a
        // server that is not this machine.
        QString address = QStringLiteral("127.0.0.1");
    };

    struct Delivery
    {
        QString mailFrom;
        QStringList recipients;
        QByteArray data;               // the message as received, dot-unstuffed
        bool encrypted = false;
        QString authUser;
        QString authPassword;
        int connection = 0;            // which connection delivered it, from 1
    };

    explicit LoopbackSmtpServer(Options options);
    // STARTTLS, optionally with a login and a refused recipient.
    static Options StartTlsOptions(const QString &user = QString(), const QString &password = QString());
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer &) = delete;
    LoopbackSmtpServer &operator=(const LoopbackSmtpServer &) = delete;

    int port() const;
    // The PEM file of the server's self-signed certificate (for TLS modes), to be trusted by
    // the client under test.
    QString certificateFile() const;
    std::vector<Delivery> deliveries() const;
    // Cuts each later connection after that many mails (0: never).
    void dropConnectionsAfter(int mails);
    // Connections accepted so far.
    int connections() const;
    // A loopback port nothing listens on (for an unreachable server).
    static int UnusedPort();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The decoded parts of a received multipart message, for assertions: headers of the mail
// (unfolded, RFC 2047 words decoded), the text body and the attachments by file name.
struct ReceivedMail
{
    QString header(const QString &name) const;
    QList<std::pair<QString, QString>> headers;
    QString body;
    QList<std::pair<QString, QByteArray>> attachments;
};
ReceivedMail ParseReceivedMail(const QByteArray &data);

} // namespace vyxtest
