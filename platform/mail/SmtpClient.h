#pragma once

#include "MailMessage.h"
#include "SmtpSettings.h"
#include "platform_mail_export.h"

namespace mail {

// Sends one mail through the account's SMTP server and returns when the server accepted it,
// refused it or the timeout passed. Blocks the calling thread; callers on the GUI thread
// show a wait box around it. Unless the transport is plain, the connection is encrypted and the
// server's certificate verified before any login or mail data is sent. The result's error is German text for the user; it never contains
// the password.
PLATFORM_MAIL_EXPORT SendResult SendSmtp(const SmtpSettings &settings, const Message &message);

} // namespace mail
