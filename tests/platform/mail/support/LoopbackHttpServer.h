#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace vyxtest {

// An HTTP server on 127.0.0.1 for tests, plain or TLS with a certificate made on the fly. It
// runs on its own thread (the code under test blocks while it sends), answers each request
// with the status set and records what came.
class LoopbackHttpServer
{
public:
    struct Options
    {
        bool tls = false;
        int status = 200;
        // Read the request but never answer (for time-outs).
        bool silent = false;
    };

    struct Request
    {
        QByteArray method;
        QByteArray target;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const;
    };

    explicit LoopbackHttpServer(Options options);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    int port() const;
    // "http://127.0.0.1:<port>/<path>" (https with TLS).
    QString url(const QString &path = QStringLiteral("belege")) const;
    // The PEM file of the server's certificate (TLS), to be trusted by the client under test.
    QString certificateFile() const;
    // Completely received requests.
    std::vector<Request> requests() const;
    // Connections whose TLS handshake the client broke off. The server notes it on its own
    // thread, possibly after the client has given up: wait for the count (at most timeoutMs).
    int refusedHandshakes(int waitFor = 0, int timeoutMs = 5000) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vyxtest
