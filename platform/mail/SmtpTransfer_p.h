#pragma once

#include "MailMessage.h"
#include "SmtpSettings.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

using CURL = void;
struct curl_slist;

// What the one-shot sender and the SMTP session share: the upload source libcurl reads the
// message from, the checks made before anything goes to a server, the URL of an account and
// the German text of a failed transfer.
namespace mail::Internal {

struct UploadSource
{
    QByteArray data;
    qsizetype offset = 0;
};

// libcurl's read callback over an UploadSource.
size_t readChunk(char *buffer, size_t size, size_t count, void *userData);

// The account's host without blanks, or "" with error set when it is none or unusable.
QString checkedHost(const SmtpSettings &settings, QString *error);

// Why a mail cannot go out from this sender to these recipients; "" when it can.
QString addressError(const SmtpSettings &settings, const Message &message);

// "smtp://host:port" or "smtps://host:port" for implicit TLS.
QByteArray accountUrl(const SmtpSettings &settings, const QString &host);

// The user's text for a failed transfer (libcurl's code), with the transport's reason.
QString failureText(int curlCode, const QString &host, const QString &reason);

// The account's options on a handle: URL, TLS rule and login. Holds the texts libcurl points
// to while the handle is used.
class AccountOptions
{
public:
    AccountOptions(const SmtpSettings &settings, const QString &host);
    void apply(CURL *curl) const;

private:
    QByteArray m_url;
    QByteArray m_user;
    QByteArray m_password;
    long m_useSsl; // CURLUSESSL_*
};

// One mail's envelope and text on a handle, alive while the transfer runs.
class MailTransfer
{
public:
    MailTransfer(const SmtpSettings &settings, const Message &message, QByteArray text);
    ~MailTransfer();
    MailTransfer(const MailTransfer &) = delete;
    MailTransfer &operator=(const MailTransfer &) = delete;
    void apply(CURL *curl);

private:
    QByteArray m_from;
    curl_slist *m_recipients = nullptr;
    UploadSource m_source;
};

} // namespace mail::Internal
