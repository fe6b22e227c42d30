/*
 * Keeps one libcurl easy handle together with its error buffer and last result code. The
 * constructor sets time-outs and certificate checks, callers add their own options through the
 * handle, and perform() runs the transfer and turns a failure into text. A separate helper
 * recognises the local machine by name.
 */
#include "CurlSession.h"

#include <QtGlobal>

#include <curl/curl.h>

namespace mail {

namespace {

void ensureCurlInitialised()
{
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(initialised);
}

} // namespace

struct CurlSession::Private
{
    CURL *curl = nullptr;
    QByteArray caFile;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLcode code = CURLE_OK;
};

CurlSession::CurlSession(int timeoutMilliseconds, const QString &caFile)
    : d(std::make_unique<Private>())
{
    ensureCurlInitialised();
    d->curl = curl_easy_init();
    if (!d->curl)
        return;
    d->caFile = caFile.toLocal8Bit();
    // Limits the value to 1 second up to 10 minutes: 0 becomes 1000, because libcurl takes a total
    // time-out of 0 as no limit.
    const long timeout = long(qBound(1000, timeoutMilliseconds, 600000));
    curl_easy_setopt(d->curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(d->curl, CURLOPT_ERRORBUFFER, d->errorBuffer);
    curl_easy_setopt(d->curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(d->curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(d->curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(d->curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!d->caFile.isEmpty())
        curl_easy_setopt(d->curl, CURLOPT_CAINFO, d->caFile.constData());
}

CurlSession::~CurlSession()
{
    if (d->curl)
        curl_easy_cleanup(d->curl);
}

CURL *CurlSession::handle() const
{
    return d->curl;
}

bool CurlSession::perform(QString *reason, const QString &secret)
{
    // libcurl can fail without writing a text; the message of an earlier transfer would then be
    // reported again.
    d->errorBuffer[0] = '\0';
    d->code = d->curl ? curl_easy_perform(d->curl) : CURLE_FAILED_INIT;
    if (d->code == CURLE_OK)
        return true;
    if (reason) {
        *reason = QString::fromUtf8(d->errorBuffer).trimmed();
        if (reason->isEmpty())
            *reason = QString::fromUtf8(curl_easy_strerror(d->code));
        // An empty secret is skipped, since replacing an empty string would insert the stars
        // between the characters.
        if (!secret.isEmpty())
            reason->replace(secret, QStringLiteral("***"));
    }
    return false;
}

int CurlSession::code() const
{
    return int(d->code);
}

bool IsThisMachine(const QString &host)
{
    // " [::1] " becomes "::1"; the text is compared, no name is resolved.
    QString name = host.trimmed().toLower();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name == QLatin1String("127.0.0.1") || name == QLatin1String("::1") || name == QLatin1String("localhost");
}

} // namespace mail
