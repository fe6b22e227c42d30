#include "SmtpClient.h"

#include "CurlSession.h"
#include "MailAddress.h"
#include "MimeMessage.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <curl/curl.h>

#include <cstring>
#include <memory>

Q_LOGGING_CATEGORY(lcSmtp, "vyx.mail.smtp")

namespace mail {

namespace {

struct UploadSource
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t readChunk(char *buffer, size_t size, size_t count, void *userData)
{
    auto *source = static_cast<UploadSource *>(userData);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = source->data.size() - source->offset;
    const qsizetype n = qMin(room, left);
    if (n > 0) {
        std::memcpy(buffer, source->data.constData() + source->offset, size_t(n));
        source->offset += n;
    }
    return size_t(n);
}

struct SlistDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

SendResult failure(const QString &text)
{
    return SendResult{false, text};
}

} // namespace

SendResult SendSmtp(const SmtpSettings &settings, const Message &message)
{
    if (!settings.isConfigured())
        return failure(QStringLiteral("Es ist kein Mailserver eingerichtet."));
    if (!IsValidAddress(settings.senderAddress.trimmed())) {
        return failure(QStringLiteral("Die Absenderadresse '%1' ist ungültig.")
                           .arg(settings.senderAddress));
    }
    if (message.to.isEmpty())
        return failure(QStringLiteral("Es wurde keine Empfängeradresse angegeben."));
    for (const QString &address : message.to) {
        if (!IsValidAddress(address))
            return failure(QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(address));
    }
    const QString host = settings.server.trimmed();
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@'))
        || host.contains(QLatin1Char(' '))) {
        return failure(QStringLiteral("Der Mailserver '%1' ist ungültig.").arg(host));
    }

    QString buildError;
    const std::optional<QByteArray> text =
        BuildMimeMessage(settings, message, QDateTime::currentDateTime(), &buildError);
    if (!text)
        return failure(buildError);

    CurlSession session(qBound(1, settings.timeoutSeconds, 600) * 1000, settings.caFile);
    if (!session.handle())
        return failure(QStringLiteral("Der Mailversand konnte nicht vorbereitet werden."));

    const bool implicitTls = settings.transport == SmtpSettings::Transport::ImplicitTls;
    const bool tlsRequired = settings.transport != SmtpSettings::Transport::Plain;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    host)
                               .arg(settings.port)
                               .toUtf8();
    const QByteArray from = "<" + settings.senderAddress.trimmed().toUtf8() + ">";
    std::unique_ptr<curl_slist, SlistDeleter> recipients;
    for (const QString &address : message.to) {
        const QByteArray rcpt = "<" + address.toUtf8() + ">";
        curl_slist *appended = curl_slist_append(recipients.release(), rcpt.constData());
        recipients.reset(appended);
    }
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    UploadSource source{*text, 0};

    CURL *c = session.handle();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.data.size()));
    curl_easy_setopt(c, CURLOPT_USE_SSL, tlsRequired ? long(CURLUSESSL_ALL)
                                                             : long(CURLUSESSL_NONE));
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    QString reason;
    if (session.perform(&reason, settings.password))
        return SendResult{true, QString()};
    const CURLcode code = CURLcode(session.code());
    qCWarning(lcSmtp) << "mail to" << message.to << "via" << host << "failed:" << reason;
    QString userText;
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        userText = QStringLiteral("Der Mailserver bietet keine verschlüsselte Verbindung an.");
        break;
    case CURLE_LOGIN_DENIED:
        userText = QStringLiteral("Der Mailserver hat die Anmeldung abgelehnt.");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        userText = QStringLiteral("Der Mailserver '%1' ist nicht erreichbar.").arg(host);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        userText = QStringLiteral("Der Mailserver '%1' antwortet nicht.").arg(host);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        userText = QStringLiteral("Die verschlüsselte Verbindung zum Mailserver konnte nicht "
                               "aufgebaut werden.");
        break;
    default:
        userText = QStringLiteral("Der Mailserver hat die e-Mail nicht angenommen.");
        break;
    }
    return failure(userText + QStringLiteral("\n(") + reason + QLatin1Char(')'));
}

} // namespace mail
