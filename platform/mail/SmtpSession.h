#pragma once

#include "MailMessage.h"
#include "SmtpSettings.h"
#include "platform_mail_export.h"

#include <QString>

#include <functional>
#include <memory>

namespace mail {

// One connection to the account's SMTP server that carries any number of mails, for callers
// that send many (the serial mail). Connect opens it: the server's greeting, STARTTLS (or
// implicit TLS) with the certificate checked, and the login, closed by a NOOP; Send hands one
// mail to the open connection. TLS, time-outs and texts are those of SendSmtp; the password
// is never logged or put into a text. Blocks the calling thread.
class PLATFORM_MAIL_EXPORT SmtpSession
{
public:
    explicit SmtpSession(const SmtpSettings &settings);
    ~SmtpSession();
    SmtpSession(const SmtpSession &) = delete;
    SmtpSession &operator=(const SmtpSession &) = delete;

    // Percent of the mail being sent, while Send runs.
    void setProgressHandler(std::function<void(int percent)> handler);

    // True when the server took greeting, TLS and login. Otherwise false, with LastError and
    // LastReply telling why; the session is then not connected.
    bool Connect();
    // Sends one mail on the open connection (connecting first when there is none). A refused
    // mail or a lost connection leaves the session disconnected: the server ends the
    // conversation after a failed mail, so the next mail connects again.
    SendResult Send(const Message &message);
    bool Connected() const;
    // Ends the conversation (QUIT) and closes the connection.
    void Disconnect();
    // The server's last reply line ("550 no such user"), "" when it said nothing yet.
    QString LastReply() const;
    // The German reason of the last failure.
    QString LastError() const;
    // What the user is shown of a failure: the reason, and the server's last reply beneath.
    QString ServerMessage() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace mail
