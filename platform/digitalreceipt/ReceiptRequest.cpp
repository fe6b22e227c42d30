/*
 * Checks the address, posts the body with libcurl and turns the outcome into a ReceiptAnswer. A
 * refused address, a session without a handle, a failed transfer and a status outside 2xx each
 * return undelivered with a reason; the last two are also logged, with the host only.
 */
#include "ReceiptRequest.h"

#include <CurlSession.h>

#include <QLoggingCategory>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

Q_LOGGING_CATEGORY(lcReceiptRequest, "vyx.digitalreceipt")

namespace DRComLib {

namespace {

struct SlistDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// Returning the full size tells libcurl the data was consumed; a smaller number would abort the
// transfer. Without a callback libcurl would print the answer to standard output.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// An address the receipt may go to: https anywhere, http only on this machine.
bool allowedAddress(const QUrl &url, QString *why)
{
    // A text such as "receipts" parses as a valid relative URL, so the host is tested as well.
    if (!url.isValid() || url.host().isEmpty()) {
        *why = QStringLiteral("Die Adresse des Dienstes '%1' ist ungültig.").arg(url.toString());
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http") && mail::IsThisMachine(url.host()))
        return true;
    *why = QStringLiteral("Die Adresse des Dienstes muss mit https:// beginnen.");
    return false;
}

} // namespace

ReceiptAnswer SendReceiptRequest(const ReceiptRequest &request)
{
    const QUrl url(request.url.trimmed());
    QString why;
    if (!allowedAddress(url, &why))
        return {false, why};

    mail::CurlSession session(request.timeoutMilliseconds, request.caFile);
    CURL *c = session.handle();
    if (!c)
        return {false, QStringLiteral("Die Übermittlung konnte nicht vorbereitet werden.")};
    const QByteArray address = url.toEncoded();
    const QByteArray user = request.loginName.toUtf8();
    const QByteArray password = request.password.toUtf8();
    // libcurl keeps only pointers to this list and to the body, so both must live until perform
    // has returned.
    std::unique_ptr<curl_slist, SlistDeleter> headers(
        curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8"));
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
    // With the size given, libcurl does not measure the body as a C string.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());

    QString reason;
    if (!session.perform(&reason, request.password)) {
        qCWarning(lcReceiptRequest) << "digital receipt to" << url.host() << "not sent:" << reason;
        return {false, reason};
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A 204 counts as delivered; a redirect such as 302 is not followed and comes back as "HTTP
    // 302".
    if (status >= 200 && status < 300)
        return {true, QString()};
    qCWarning(lcReceiptRequest) << "digital receipt to" << url.host() << "answered" << status;
    return {false, QStringLiteral("HTTP %1").arg(status)};
}

} // namespace DRComLib
