/*
 * Sends a single mail over a connection of its own. The account, addresses and host are checked
 * and the text is built before the libcurl handle exists, so these failures never reach the
 * server. Account and transfer options are then applied to the handle and one perform call does
 * the rest.
 */
#include "SmtpClient.h"

#include "CurlSession.h"
#include "SmtpTransfer_p.h"
#include "MimeMessage.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <curl/curl.h>


Q_LOGGING_CATEGORY(lcSmtp, "vyx.mail.smtp")

namespace mail {

namespace {

SendResult failure(const QString &text)
{
    return SendResult{false, text};
}

} // namespace

SendResult SendSmtp(const SmtpSettings &settings, const Message &message)
{
    using namespace Internal;
    if (!settings.isConfigured())
        return failure(QStringLiteral("Es ist kein Mailserver eingerichtet."));
    if (const QString invalid = addressError(settings, message); !invalid.isEmpty())
        return failure(invalid);
    QString hostError;
    const QString host = checkedHost(settings, &hostError);
    if (host.isEmpty())
        return failure(hostError);

    QString buildError;
    const std::optional<QByteArray> text =
        BuildMimeMessage(settings, message, QDateTime::currentDateTime(), &buildError);
    if (!text)
        return failure(buildError);

    // The timeout is held between 1 and 600 seconds and passed in milliseconds: 0 becomes 1000,
    // 900 becomes 600000.
    CurlSession session(qBound(1, settings.timeoutSeconds, 600) * 1000, settings.caFile);
    if (!session.handle())
        return failure(QStringLiteral("Der Mailversand konnte nicht vorbereitet werden."));

    CURL *c = session.handle();
    // account and transfer hold the data behind the handle's options and must live until perform
    // has returned.
    const AccountOptions account(settings, host);
    account.apply(c);
    MailTransfer transfer(settings, message, *text);
    transfer.apply(c);

    QString reason;
    if (session.perform(&reason, settings.password))
        return SendResult{true, QString()};
    qCWarning(lcSmtp) << "mail to" << message.to << "via" << host << "failed:" << reason;
    return failure(failureText(session.code(), host, reason));
}

} // namespace mail
