/*
 * Keeps one libcurl handle, and with it one server connection, across many mails. Connect builds
 * the handle and logs in, Send puts one mail at a time on it and connects first if needed, and a
 * failed transfer drops the handle so that the next Send starts afresh. libcurl reports back
 * through static callbacks that receive the Private object, which collects the server's reply, the
 * progress and the last error.
 */
#include "SmtpSession.h"

#include "CurlSession.h"
#include "MimeMessage.h"
#include "SmtpTransfer_p.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <curl/curl.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSmtpSession, "vyx.mail.session")

namespace mail {

using namespace Internal;

struct SmtpSession::Private
{
    SmtpSettings settings;
    QString host;
    std::unique_ptr<AccountOptions> account;
    // libcurl keeps a handle's connection open between transfers; the session keeps the
    // handle, so it keeps the connection. Destroying the handle ends it.
    std::unique_ptr<CurlSession> curl;
    std::function<void(int)> progress;
    // -1 matches no percentage, so even 0 is reported once.
    int lastPercent = -1;
    QString lastReply;
    // Set by the first 4xx or 5xx reply of a transfer; from then on only another refusal replaces
    // lastReply.
    bool refused = false;
    QString lastError;

    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *user)
    {
        // Only the server's replies are kept: what the client says holds the login.
        if (type != CURLINFO_HEADER_IN)
            return 0;
        auto *self = static_cast<Private *>(user);
        // The data has no terminating zero, so its size has to be passed along.
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (line.isEmpty())
            return 0;
        // A refusal stays the reply, not the goodbye to the QUIT that follows it.
        const bool refusal = line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5'));
        if (refusal || !self->refused)
            self->lastReply = line;
        self->refused = self->refused || refusal;
        return 0;
    }

    // Calls the handler only when the whole percentage changes: 3000 of 8000 bytes give 37. The
    // total is 0 while there is nothing to upload. Returning anything but 0 would abort the
    // transfer.
    static int xferInfo(void *user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
    {
        auto *self = static_cast<Private *>(user);
        if (self->progress && ultotal > 0) {
            const int percent = int(std::clamp<curl_off_t>(ulnow * 100 / ultotal, 0, 100));
            if (percent != self->lastPercent) {
                self->lastPercent = percent;
                self->progress(percent);
            }
        }
        return 0;
    }

    // Reports everything as taken, since a smaller count is a write error to libcurl. Without this
    // callback libcurl would write received data to standard output.
    static size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

    bool fail(const QString &text)
    {
        lastError = text;
        return false;
    }

    bool perform()
    {
        // A refusal from an earlier transfer would otherwise keep the new replies out of
        // lastReply.
        refused = false;
        QString reason;
        if (curl->perform(&reason, settings.password))
            return true;
        qCWarning(lcSmtpSession) << "SMTP via" << host << "failed:" << reason;
        // The code has to be read before the reset destroys the object that holds it.
        lastError = failureText(curl->code(), host, reason);
        curl.reset();
        return false;
    }
};

SmtpSession::SmtpSession(const SmtpSettings &settings)
    : d(std::make_unique<Private>())
{
    d->settings = settings;
}

SmtpSession::~SmtpSession()
{
    // Members are destroyed in reverse order, so lastReply would go before curl. Ending the
    // connection first keeps it alive for any reply that still arrives in debug.
    Disconnect();
}

// An empty handler turns the reports off; it is tested before each call.
void SmtpSession::setProgressHandler(std::function<void(int)> handler)
{
    d->progress = std::move(handler);
}

bool SmtpSession::Connect()
{
    // Also makes Connect a reconnect: an open connection is closed and the old texts are cleared.
    Disconnect();
    d->lastReply.clear();
    d->lastError.clear();
    d->host = checkedHost(d->settings, &d->lastError);
    if (d->host.isEmpty())
        return false;
    d->curl = std::make_unique<CurlSession>(qBound(1, d->settings.timeoutSeconds, 600) * 1000,
                                            d->settings.caFile);
    CURL *c = d->curl->handle();
    if (!c) {
        d->curl.reset();
        return d->fail(QStringLiteral("Der Mailversand konnte nicht vorbereitet werden."));
    }
    d->account = std::make_unique<AccountOptions>(d->settings, d->host);
    d->account->apply(c);
    // libcurl calls the debug function only in verbose mode.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Private::debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, d.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Private::discard);
    // The conversation up to the login, closed by a command that sends no mail.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
    return d->perform();
}

// Addresses and attachments are checked before connecting, so a mail that fails there leaves an
// open connection as it is.
SendResult SmtpSession::Send(const Message &message)
{
    d->lastError = addressError(d->settings, message);
    if (!d->lastError.isEmpty())
        return SendResult{false, d->lastError};
    QString buildError;
    const std::optional<QByteArray> text =
        BuildMimeMessage(d->settings, message, QDateTime::currentDateTime(), &buildError);
    if (!text) {
        d->lastError = buildError;
        return SendResult{false, buildError};
    }
    if (!Connected() && !Connect())
        return SendResult{false, d->lastError};
    // Cleared only after Connect, so that a failed login keeps its reply and a sent mail shows its
    // own.
    d->lastReply.clear();
    // Fetched after Connect, which creates a new handle.
    CURL *c = d->curl->handle();
    // Options stay on the handle between transfers, so the NOOP from Connect has to be taken back.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    MailTransfer transfer(d->settings, message, *text);
    transfer.apply(c);
    d->lastPercent = -1;
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Private::xferInfo);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, d.get());
    const bool sent = d->perform();
    // After a failure perform has destroyed the handle and c points to nothing. On a living one
    // the recipients are detached, because the handle keeps only a pointer to the list that
    // transfer frees on return.
    if (d->curl) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    }
    if (!sent)
        return SendResult{false, d->lastError};
    // The last callback may have come before the end, at 97 for example; the handler still gets
    // its 100.
    if (d->progress && d->lastPercent != 100)
        d->progress(100);
    return SendResult{true, QString()};
}

// Tells whether a handle is held, as the last transfer left it; the network is not asked.
bool SmtpSession::Connected() const
{
    return d->curl != nullptr;
}

void SmtpSession::Disconnect()
{
    // The handle goes before the account whose texts it was given. Without a connection both
    // resets do nothing.
    d->curl.reset();
    d->account.reset();
}

QString SmtpSession::LastReply() const
{
    return d->lastReply;
}

QString SmtpSession::LastError() const
{
    return d->lastError;
}

QString SmtpSession::ServerMessage() const
{
    // The reply is left out when the error text already contains it, so the user does not read it
    // twice.
    if (d->lastReply.isEmpty() || d->lastError.contains(d->lastReply))
        return d->lastError;
    return d->lastError + QStringLiteral("\r\n") + d->lastReply;
}

} // namespace mail
