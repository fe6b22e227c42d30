#pragma once

#include "platform_digitalreceipt_export.h"

#include <QByteArray>
#include <QString>

namespace DRComLib {

// One request to the digital-receipt service, as Receipt collects it.
struct ReceiptRequest
{
    QString url;         // Account_SoapUrl
    QString loginName;   // basic authentication
    QString password;    // basic authentication; never logged
    QByteArray body;     // the JSON object, UTF-8
    QString caFile;      // an extra certificate authority to trust; empty: the system's store
    int timeoutMilliseconds = 20000;
};

struct ReceiptAnswer
{
    bool delivered = false;
    QString reason;      // why not: "HTTP 503", the transport's text, a refused address
};

// The one piece of code that talks to the service: a POST of the body as
// "application/json; charset=utf-8" to the address, login and password as HTTP basic
// authentication. Only https is used (plain http only to this machine: 127.0.0.1, ::1,
// localhost); the certificate is checked, redirects are not followed. Any 2xx answer is a
// delivered receipt. Replace this function when a real service is chosen.
PLATFORM_DIGITALRECEIPT_EXPORT ReceiptAnswer SendReceiptRequest(const ReceiptRequest &request);

} // namespace DRComLib
