#pragma once

#include "platform_mail_export.h"

#include <QString>

namespace mail {

// The account a mail leaves through. The program fills it from its own settings; nothing
// here reads files. The password is held in clear in memory only and never logged.
struct SmtpSettings
{
    QString server;        // host name; empty means "no server set up"
    int port = 25;
    QString user;          // empty: no login
    QString password;
    QString senderAddress;
    QString senderName;
    QString replyTo;
    QString organization;  // the Organization header; left out when empty
    // How the connection is secured. TLS is required unless the server is this machine or the
    // settings turn it off: a server that cannot encrypt, or presents a certificate we cannot
    // verify, then gets no mail and no password.
    enum class Transport {
        StartTls,     // plain connect, then STARTTLS before anything else
        ImplicitTls,  // TLS from the first byte (port 465)
        Plain,        // no encryption: only when the settings turn TLS off
        LocalRelay,   // this machine only: STARTTLS when the server offers it, plain otherwise
    };
    Transport transport = Transport::StartTls;
    // An extra certificate authority to trust (a company's own mail server); empty uses the
    // system's certificate store.
    QString caFile;
    int timeoutSeconds = 60;

    bool isConfigured() const { return !server.trimmed().isEmpty(); }

    // The usual transport of a server and port: implicit TLS on 465, STARTTLS elsewhere;
    // a relay on this machine (IsThisMachine) also without encryption; plain everywhere only
    // when TLS is turned off.
    PLATFORM_MAIL_EXPORT static Transport transportFor(const QString &server, int port, bool tlsOff);
};

} // namespace mail
