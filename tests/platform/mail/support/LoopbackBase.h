#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace vyxtest {

// What the loopback servers of the tests share: a self-signed certificate for "localhost" and
// 127.0.0.1 (its PEM file for the client under test to trust), one accepted connection, plain
// or TLS, with line and byte readers, and the listener that accepts the connections.
class LoopbackCertificate
{
public:
    LoopbackCertificate();
    ~LoopbackCertificate();
    LoopbackCertificate(const LoopbackCertificate &) = delete;
    LoopbackCertificate &operator=(const LoopbackCertificate &) = delete;

    SSL_CTX *context() const { return m_ctx; }
    QString file() const { return m_file; }

private:
    QTemporaryDir m_dir;
    QString m_file;
    SSL_CTX *m_ctx = nullptr;
};

class LoopbackConnection
{
public:
    explicit LoopbackConnection(int fd) : m_fd(fd) {}
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection &) = delete;
    LoopbackConnection &operator=(const LoopbackConnection &) = delete;

    // The TLS handshake as the server; false when the client broke it off (an untrusted
    // certificate, for instance).
    bool startTls(SSL_CTX *ctx);
    bool encrypted() const { return m_ssl != nullptr; }

    void send(const QByteArray &data);
    void sendLine(const QByteArray &line) { send(line + "\r\n"); }
    // A line without its CR LF; nothing when the peer is gone or silent for 10 s.
    std::optional<QByteArray> readLine();
    // Exactly n bytes; nothing when the peer went away before.
    std::optional<QByteArray> readBytes(qsizetype n);

private:
    bool fill();

    int m_fd;
    SSL *m_ssl = nullptr;
    QByteArray m_buffer;
};

// Listens on 127.0.0.1 (or another address of the loopback net) at a free port and serves each
// accepted connection, one after another, on its own thread until it is destroyed.
class LoopbackListener
{
public:
    explicit LoopbackListener(std::function<void(LoopbackConnection &)> serve,
                              const QString &address = QStringLiteral("127.0.0.1"));
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener &) = delete;
    LoopbackListener &operator=(const LoopbackListener &) = delete;

    int port() const { return m_port; }

private:
    void run();

    std::function<void(LoopbackConnection &)> m_serve;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace vyxtest
