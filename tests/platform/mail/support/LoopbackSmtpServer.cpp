#include "LoopbackSmtpServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace vyxtest {

namespace {

// One client connection, plain or TLS, with a line reader.
class Connection
{
public:
    explicit Connection(int fd) : m_fd(fd) {}
    ~Connection()
    {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }

    bool startTls(SSL_CTX *ctx)
    {
        m_ssl = SSL_new(ctx);
        SSL_set_fd(m_ssl, m_fd);
        m_buffer.clear();
        return SSL_accept(m_ssl) == 1;
    }
    bool encrypted() const { return m_ssl != nullptr; }

    void send(const QByteArray &line)
    {
        const QByteArray data = line + "\r\n";
        if (m_ssl)
            SSL_write(m_ssl, data.constData(), int(data.size()));
        else
            (void)::send(m_fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
    }

    // A line without its CR LF; nothing when the peer is gone or silent for 10 s.
    std::optional<QByteArray> readLine()
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                const QByteArray line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                return line;
            }
            char chunk[4096];
            int n = 0;
            if (m_ssl) {
                n = SSL_read(m_ssl, chunk, sizeof chunk);
            } else {
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, 10000) <= 0)
                    return std::nullopt;
                n = int(::recv(m_fd, chunk, sizeof chunk, 0));
            }
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, n);
        }
    }

private:
    int m_fd;
    SSL *m_ssl = nullptr;
    QByteArray m_buffer;
};

QByteArray pemOf(X509 *cert)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

} // namespace

struct LoopbackSmtpServer::Private
{
    Options options;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Delivery> deliveries;
    QTemporaryDir dir;
    QString certificateFile;
    SSL_CTX *ctx = nullptr;

    void makeCertificate()
    {
        EVP_PKEY *key = EVP_EC_gen("P-256");
        X509 *cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        for (const auto &[nid, value] :
             {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, key, EVP_sha256());

        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);

        certificateFile = dir.filePath(QStringLiteral("server.pem"));
        QFile file(certificateFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(pemOf(cert));
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    void run()
    {
        while (!stop) {
            pollfd p{listenFd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0)
                continue;
            Connection connection(fd);
            session(connection);
        }
    }

    void session(Connection &c)
    {
        if (options.tls == Tls::Implicit && !c.startTls(ctx))
            return;
        c.send("220 localhost ESMTP test server");
        Delivery current;
        bool authenticated = false;
        while (auto line = c.readLine()) {
            const QByteArray upper = line->toUpper();
            if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
                c.send("250-localhost");
                if (options.tls == Tls::StartTls && !c.encrypted())
                    c.send("250-STARTTLS");
                if (options.requireLogin && (c.encrypted() || options.tls == Tls::None))
                    c.send("250-AUTH PLAIN LOGIN");
                c.send("250 SIZE 50000000");
            } else if (upper == "STARTTLS") {
                if (options.tls != Tls::StartTls || c.encrypted()) {
                    c.send("502 not offered");
                    continue;
                }
                c.send("220 go ahead");
                if (!c.startTls(ctx))
                    return;
            } else if (upper.startsWith("AUTH PLAIN")) {
                QByteArray encoded = line->mid(10).trimmed();
                if (encoded.isEmpty()) {
                    c.send("334 ");
                    encoded = c.readLine().value_or(QByteArray());
                }
                const QList<QByteArray> parts = QByteArray::fromBase64(encoded).split('\0');
                current.authUser = QString::fromUtf8(parts.value(1));
                current.authPassword = QString::fromUtf8(parts.value(2));
                authenticated = checkLogin(current);
                c.send(authenticated ? "235 ok" : "535 invalid credentials");
            } else if (upper.startsWith("AUTH LOGIN")) {
                c.send("334 VXNlcm5hbWU6");
                current.authUser =
                    QString::fromUtf8(QByteArray::fromBase64(c.readLine().value_or(QByteArray())));
                c.send("334 UGFzc3dvcmQ6");
                current.authPassword =
                    QString::fromUtf8(QByteArray::fromBase64(c.readLine().value_or(QByteArray())));
                authenticated = checkLogin(current);
                c.send(authenticated ? "235 ok" : "535 invalid credentials");
            } else if (upper.startsWith("MAIL FROM:")) {
                if (options.tls == Tls::StartTls && !c.encrypted()) {
                    c.send("530 issue STARTTLS first");
                } else if (options.requireLogin && !authenticated) {
                    c.send("530 authentication required");
                } else {
                    current.mailFrom = address(*line);
                    current.recipients.clear();
                    c.send("250 ok");
                }
            } else if (upper.startsWith("RCPT TO:")) {
                const QString to = address(*line);
                if (!options.rejectRecipient.isEmpty() && to == options.rejectRecipient) {
                    c.send("550 no such user");
                } else {
                    current.recipients.append(to);
                    c.send("250 ok");
                }
            } else if (upper == "DATA") {
                c.send("354 end with .");
                QByteArray data;
                while (auto dataLine = c.readLine()) {
                    if (*dataLine == ".")
                        break;
                    data += (dataLine->startsWith("..") ? dataLine->mid(1) : *dataLine) + "\r\n";
                }
                current.data = data;
                current.encrypted = c.encrypted();
                {
                    std::lock_guard lock(mutex);
                    deliveries.push_back(current);
                }
                c.send("250 queued");
            } else if (upper == "RSET" || upper == "NOOP") {
                c.send("250 ok");
            } else if (upper == "QUIT") {
                c.send("221 bye");
                return;
            } else {
                c.send("502 unknown command");
            }
        }
    }

    bool checkLogin(const Delivery &d) const
    {
        return d.authUser == options.user && d.authPassword == options.password;
    }

    static QString address(const QByteArray &line)
    {
        const qsizetype open = line.indexOf('<');
        const qsizetype close = line.indexOf('>', open);
        return QString::fromUtf8(open >= 0 && close > open ? line.mid(open + 1, close - open - 1)
                                                           : line.mid(line.indexOf(':') + 1).trimmed());
    }
};

LoopbackSmtpServer::LoopbackSmtpServer(Options options)
    : d(std::make_unique<Private>())
{
    d->options = std::move(options);
    if (d->options.tls != Tls::None)
        d->makeCertificate();
    d->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(d->listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(d->listenFd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(d->listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    d->port = ntohs(addr.sin_port);
    d->thread = std::thread([this] { d->run(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    d->stop = true;
    d->thread.join();
    ::close(d->listenFd);
    if (d->ctx)
        SSL_CTX_free(d->ctx);
}

int LoopbackSmtpServer::port() const
{
    return d->port;
}

QString LoopbackSmtpServer::certificateFile() const
{
    return d->certificateFile;
}

std::vector<LoopbackSmtpServer::Delivery> LoopbackSmtpServer::deliveries() const
{
    std::lock_guard lock(d->mutex);
    return d->deliveries;
}

namespace {

QString decodeWords(const QByteArray &value)
{
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=(?:\\s+(?==\\?))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(value);
    QString out;
    qsizetype last = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

QList<std::pair<QString, QString>> parseHeaders(const QByteArray &block)
{
    QList<std::pair<QString, QString>> headers;
    QByteArray unfolded = block;
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray &line : unfolded.split('\n')) {
        const QByteArray l = line.trimmed();
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        headers.append({QString::fromLatin1(l.left(colon)), decodeWords(l.mid(colon + 1).trimmed())});
    }
    return headers;
}

QString headerOf(const QList<std::pair<QString, QString>> &headers, const QString &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

QString parameterOf(const QString &header, const QString &name)
{
    const QRegularExpression extended(name + QStringLiteral("\\*=UTF-8''([^;\\s]+)"),
                                      QRegularExpression::CaseInsensitiveOption);
    if (const auto m = extended.match(header); m.hasMatch())
        return QString::fromUtf8(QByteArray::fromPercentEncoding(m.captured(1).toLatin1()));
    const QRegularExpression plain(name + QStringLiteral("=\"([^\"]*)\""),
                                   QRegularExpression::CaseInsensitiveOption);
    if (const auto m = plain.match(header); m.hasMatch())
        return m.captured(1);
    return QString();
}

} // namespace

QString ReceivedMail::header(const QString &name) const
{
    return headerOf(headers, name);
}

ReceivedMail ParseReceivedMail(const QByteArray &data)
{
    ReceivedMail mail;
    const qsizetype split = data.indexOf("\r\n\r\n");
    mail.headers = parseHeaders(data.left(split));
    const QString boundary = parameterOf(mail.header(QStringLiteral("Content-Type")),
                                         QStringLiteral("boundary"));
    const QByteArray content = data.mid(split + 4);
    const QList<QByteArray> parts = content.split('\n');
    QByteArray delimiter = "--" + boundary.toLatin1();
    // Split the content at the boundary lines.
    QList<QByteArray> sections;
    QByteArray currentPart;
    bool inside = false;
    for (const QByteArray &rawLine : parts) {
        const QByteArray line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
        if (line.startsWith(delimiter)) {
            if (inside)
                sections.append(currentPart);
            currentPart.clear();
            inside = !line.endsWith("--");
            continue;
        }
        if (inside)
            currentPart += line + "\r\n";
    }
    for (const QByteArray &section : sections) {
        const qsizetype end = section.indexOf("\r\n\r\n");
        const auto headers = parseHeaders(section.left(end));
        QByteArray body = section.mid(end + 4);
        if (headerOf(headers, QStringLiteral("Content-Transfer-Encoding")).compare(
                QStringLiteral("base64"), Qt::CaseInsensitive) == 0) {
            body = QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
        }
        const QString disposition = headerOf(headers, QStringLiteral("Content-Disposition"));
        if (disposition.startsWith(QStringLiteral("attachment"), Qt::CaseInsensitive))
            mail.attachments.append({parameterOf(disposition, QStringLiteral("filename")), body});
        else
            mail.body = QString::fromUtf8(body);
    }
    return mail;
}

} // namespace vyxtest
