/*
 * Provides the transport under the loopback test servers: a self-signed certificate made at run
 * time, a connection that reads and writes with or without TLS, and a listener with its own
 * thread. The listener accepts a client, wraps it in a LoopbackConnection and hands it to the
 * serve callback, which speaks the protocol. A connection starts in plain text and can switch to
 * TLS once through startTls; reads go through one buffer filled by fill().
 */
#include "LoopbackBase.h"

#include <QFile>

#include <gtest/gtest.h>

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

namespace vyxtest {

namespace {

// The data pointer belongs to the BIO, so the bytes are copied into the result before the BIO is
// freed.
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

LoopbackCertificate::LoopbackCertificate()
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    // X.509 counts versions from zero, so 2 means version 3, which the extensions below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from one hour ago until 24 hours ahead, so a small clock difference does not make it
    // not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1,
                               -1, 0);
    // Issuer and subject are the same: the certificate signs itself.
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients may connect by name or by address, so both are listed. CA:TRUE lets the same
    // certificate act as the trusted CA in the file given to clients.
    for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Has to come after all fields and extensions are set, because the signature covers them.
    X509_sign(cert, key, EVP_sha256());

    m_ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(m_ctx, cert);
    SSL_CTX_use_PrivateKey(m_ctx, key);

    m_file = m_dir.filePath(QStringLiteral("server.pem"));
    QFile file(m_file);
    if (file.open(QIODevice::WriteOnly))
        file.write(pemOf(cert));
    // The SSL context holds its own references, so both can be released here.
    X509_free(cert);
    EVP_PKEY_free(key);
}

LoopbackCertificate::~LoopbackCertificate()
{
    SSL_CTX_free(m_ctx);
}

LoopbackConnection::~LoopbackConnection()
{
    // The TLS shutdown still writes to the socket, so it has to come before the close.
    if (m_ssl) {
        SSL_shutdown(m_ssl);
        SSL_free(m_ssl);
    }
    ::close(m_fd);
}

bool LoopbackConnection::startTls(SSL_CTX *ctx)
{
    m_ssl = SSL_new(ctx);
    SSL_set_fd(m_ssl, m_fd);
    // Drops what was read before the handshake, so plain text sent early cannot pass as encrypted
    // input.
    m_buffer.clear();
    return SSL_accept(m_ssl) == 1;
}

// MSG_NOSIGNAL keeps a client that has already hung up from ending the test process with SIGPIPE.
void LoopbackConnection::send(const QByteArray &data)
{
    if (m_ssl)
        SSL_write(m_ssl, data.constData(), int(data.size()));
    else
        (void)::send(m_fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
}

// Adds one chunk to the buffer. False means a closed connection, an error or, without TLS, ten
// seconds of silence.
bool LoopbackConnection::fill()
{
    char chunk[4096];
    int n = 0;
    if (m_ssl) {
        n = SSL_read(m_ssl, chunk, sizeof chunk);
    } else {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        n = int(::recv(m_fd, chunk, sizeof chunk, 0));
    }
    if (n <= 0)
        return false;
    m_buffer.append(chunk, n);
    return true;
}

// Returns the line without its CRLF and keeps the rest: from "NOOP\r\nQU" it returns "NOOP" and
// leaves "QU" for the next read.
std::optional<QByteArray> LoopbackConnection::readLine()
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            return line;
        }
        if (!fill())
            return std::nullopt;
    }
}

std::optional<QByteArray> LoopbackConnection::readBytes(qsizetype n)
{
    while (m_buffer.size() < n) {
        if (!fill())
            return std::nullopt;
    }
    const QByteArray out = m_buffer.left(n);
    m_buffer.remove(0, n);
    return out;
}

LoopbackListener::LoopbackListener(std::function<void(LoopbackConnection &)> serve, const QString &address)
    : m_serve(std::move(serve))
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr) != 1
        || (ntohl(addr.sin_addr.s_addr) >> 24) != 127) {
        ADD_FAILURE() << "not an address of the loopback net: " << address.toStdString();
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    addr.sin_port = 0;
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(m_fd, 4);
    socklen_t len = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, because run() polls the socket set up above.
    m_thread = std::thread([this] { run(); });
}

// run() sees the flag within about 50 ms when idle, or once the current client is served. Joining
// before the close keeps the thread from polling a closed descriptor.
LoopbackListener::~LoopbackListener()
{
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
}

// Serves one client at a time; others wait in the backlog until the connection object is destroyed
// at the end of the pass.
void LoopbackListener::run()
{
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(m_fd, nullptr, nullptr);
        if (fd < 0)
            continue;
        LoopbackConnection connection(fd);
        m_serve(connection);
    }
}

} // namespace vyxtest
