/*
 * Answers HTTP requests with a fixed reply and keeps what arrived. The listener's thread runs
 * serve() for each connection, which parses the request, stores it and then replies, while the
 * test's thread reads through the accessors. The two threads share the request list and the count
 * of refused handshakes, so both are touched only under the mutex. Options and certificate are set
 * before the listener starts and stay as they are, so they are read without it.
 */
#include "LoopbackHttpServer.h"

#include "LoopbackBase.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vyxtest {

QByteArray LoopbackHttpServer::Request::header(const QByteArray &name) const
{
    // When a header is repeated, the first one received wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

struct LoopbackHttpServer::Private
{
    Options options;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Request> requests;
    int refused = 0;
    std::unique_ptr<LoopbackCertificate> certificate;
    // Last, so that it stops before the state its connections use goes away.
    std::unique_ptr<LoopbackListener> listener;

    void serve(LoopbackConnection &c)
    {
        // A failed handshake is counted here and never shows up among the requests.
        if (options.tls && !c.startTls(certificate->context())) {
            {
                std::lock_guard lock(mutex);
                ++refused;
            }
            changed.notify_all();
            return;
        }
        const std::optional<QByteArray> requestLine = c.readLine();
        if (!requestLine)
            return;
        Request request;
        const QList<QByteArray> parts = requestLine->split(' ');
        // value() gives an empty array for a missing word, so a short request line does not index
        // out of range.
        request.method = parts.value(0);
        request.target = parts.value(1);
        qsizetype length = 0;
        while (const std::optional<QByteArray> line = c.readLine()) {
            if (line->isEmpty())
                break;
            const qsizetype colon = line->indexOf(':');
            const QByteArray name = line->left(colon).trimmed();
            const QByteArray value = line->mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (length > 0) {
            const std::optional<QByteArray> body = c.readBytes(length);
            // A body cut short ends the connection before the request is recorded.
            if (!body)
                return;
            request.body = *body;
        }
        {
            // Recorded before the answer goes out, so a client that has its answer finds the
            // request in requests().
            std::lock_guard lock(mutex);
            requests.push_back(request);
        }
        if (options.silent) {
            // Hold the connection until the client gives up.
            while (c.readLine()) {
            }
            return;
        }
        c.send(QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(options.status)
               + QByteArrayLiteral(" Antwort\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"));
    }
};

LoopbackHttpServer::LoopbackHttpServer(Options options)
    : d(std::make_unique<Private>())
{
    d->options = options;
    if (options.tls)
        d->certificate = std::make_unique<LoopbackCertificate>();
    // Created last, because a connection may reach serve() as soon as the listener exists.
    d->listener = std::make_unique<LoopbackListener>([this](LoopbackConnection &c) { d->serve(c); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The lambda reaches the state through d, so the listener has to go while d still points to
    // it.
    d->listener.reset();
}

int LoopbackHttpServer::port() const
{
    return d->listener->port();
}

QString LoopbackHttpServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2/%3")
        .arg(d->options.tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(d->listener->port())
        .arg(path);
}

QString LoopbackHttpServer::certificateFile() const
{
    return d->certificate ? d->certificate->file() : QString();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

int LoopbackHttpServer::refusedHandshakes(int waitFor, int timeoutMs) const
{
    std::unique_lock lock(d->mutex);
    // The wait releases the mutex, so serve() can count meanwhile. With waitFor 0 the condition
    // holds at once; after a time-out the count so far is returned, so the caller still has to
    // compare it.
    d->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this, waitFor] { return d->refused >= waitFor; });
    return d->refused;
}

} // namespace vyxtest
