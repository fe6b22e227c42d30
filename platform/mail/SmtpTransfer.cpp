/*
 * Holds the steps both senders share. checkedHost and addressError run before any connection,
 * AccountOptions puts the address, login and encryption rule on a handle, and MailTransfer adds
 * the envelope and the text, which libcurl then fetches through readChunk. If the transfer fails,
 * failureText turns libcurl's code into the user's message. The two option objects own the data
 * behind the handle's settings, so they have to outlive the transfer.
 */
#include "SmtpTransfer_p.h"

#include "MailAddress.h"

#include <curl/curl.h>

#include <cstring>

namespace mail::Internal {

// Copies at most what fits and moves the offset on. 40000 bytes with room for 16384 go out as
// 16384, 16384 and 7232; a further call returns 0, which means the end of the data.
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

// error is written without a test and must not be null.
QString checkedHost(const SmtpSettings &settings, QString *error)
{
    if (!settings.isConfigured()) {
        *error = QStringLiteral("Es ist kein Mailserver eingerichtet.");
        return QString();
    }
    const QString host = settings.server.trimmed();
    // The host is put into a URL, where "/" would start a path and "@" would turn the part before
    // it into a login.
    if (host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@'))
        || host.contains(QLatin1Char(' '))) {
        *error = QStringLiteral("Der Mailserver '%1' ist ungültig.").arg(host);
        return QString();
    }
    return host;
}

// Returns the first problem found, the sender's before the recipients'. The sender is tested
// trimmed and each recipient as it stands, the same forms MailTransfer puts into the envelope.
QString addressError(const SmtpSettings &settings, const Message &message)
{
    if (!IsValidAddress(settings.senderAddress.trimmed()))
        return QStringLiteral("Die Absenderadresse '%1' ist ungültig.").arg(settings.senderAddress);
    if (message.to.isEmpty())
        return QStringLiteral("Es wurde keine Empfängeradresse angegeben.");
    for (const QString &address : message.to) {
        if (!IsValidAddress(address))
            return QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(address);
    }
    return QString();
}

QByteArray accountUrl(const SmtpSettings &settings, const QString &host)
{
    // Only implicit TLS has a scheme of its own. The other three transports share "smtp" and
    // differ in the m_useSsl level.
    const bool implicitTls = settings.transport == SmtpSettings::Transport::ImplicitTls;
    return QStringLiteral("%1://%2:%3")
        .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
        .arg(settings.port)
        .toUtf8();
}

QString failureText(int curlCode, const QString &host, const QString &reason)
{
    QString userText;
    switch (CURLcode(curlCode)) {
    // Arises when encryption is demanded and the server does not offer STARTTLS; with LocalRelay
    // the transfer goes on unencrypted instead.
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
    // Takes the remaining codes, such as a refused recipient; the reason in brackets then tells
    // the cases apart.
    default:
        userText = QStringLiteral("Der Mailserver hat die e-Mail nicht angenommen.");
        break;
    }
    return userText + QStringLiteral("\n(") + reason + QLatin1Char(')');
}

// NONE never asks for encryption, TRY uses it when offered, ALL fails without it. StartTls and
// ImplicitTls both end up with ALL, and so would a transport added later.
AccountOptions::AccountOptions(const SmtpSettings &settings, const QString &host)
    : m_url(accountUrl(settings, host))
    , m_user(settings.user.toUtf8())
    , m_password(settings.password.toUtf8())
    , m_useSsl(settings.transport == SmtpSettings::Transport::Plain        ? long(CURLUSESSL_NONE)
               : settings.transport == SmtpSettings::Transport::LocalRelay ? long(CURLUSESSL_TRY)
                                                                           : long(CURLUSESSL_ALL))
{
}

void AccountOptions::apply(CURL *c) const
{
    curl_easy_setopt(c, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, m_useSsl);
    // Without a user no login is set, and a stored password is ignored.
    if (!m_user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
    }
}

MailTransfer::MailTransfer(const SmtpSettings &settings, const Message &message, QByteArray text)
    : m_from("<" + settings.senderAddress.trimmed().toUtf8() + ">")
    , m_source{std::move(text), 0}
{
    for (const QString &address : message.to) {
        const QByteArray rcpt = "<" + address.toUtf8() + ">";
        // The append copies the string, so the temporary rcpt may go. The first call, on a null
        // list, creates it.
        m_recipients = curl_slist_append(m_recipients, rcpt.constData());
    }
}

MailTransfer::~MailTransfer()
{
    // A handle that is used again must have let go of the list by now, as SmtpSession::Send sees
    // to.
    curl_slist_free_all(m_recipients);
}

// The handle is given the addresses of the recipient list and of m_source, so this object must
// stay in place until the transfer ends. Reading uses up the offset, so each transfer needs a new
// object.
void MailTransfer::apply(CURL *c)
{
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, m_from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, m_recipients);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(c, CURLOPT_READDATA, &m_source);
    // Announces the size in advance, which also gives a progress callback its total.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_source.data.size()));
}

} // namespace mail::Internal
