#pragma once

#include "platform_mail_export.h"

#include <QByteArray>
#include <QString>

#include <memory>

// libcurl's handle type, as curl.h declares it.
using CURL = void;

namespace mail {

// One libcurl transfer with the set-up every network client of ours shares: the library
// started once, no signals, connect and total time-outs, the peer's certificate and host name
// verified (an extra certificate authority trusted when given), and a readable reason for a
// failure. The caller sets its own URL and protocol options on handle() and then calls
// perform().
class PLATFORM_MAIL_EXPORT CurlSession
{
public:
    CurlSession(int timeoutMilliseconds, const QString &caFile);
    ~CurlSession();
    CurlSession(const CurlSession &) = delete;
    CurlSession &operator=(const CurlSession &) = delete;

    // Null when libcurl could not make a handle.
    CURL *handle() const;
    // Runs the transfer. True on success; otherwise false with reason, the transport's text
    // (with secret, when given, replaced by "***").
    bool perform(QString *reason, const QString &secret = QString());
    // libcurl's code of the last perform (CURLcode).
    int code() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Whether a host is this machine: "127.0.0.1", "::1" (also in brackets) or "localhost", in any
// letter case and with blanks around. The one rule for where a connection may go unencrypted
// without a setting saying so; other addresses of the loopback net are not included.
PLATFORM_MAIL_EXPORT bool IsThisMachine(const QString &host);

} // namespace mail
