#pragma once

#include "MailMessage.h"
#include "SmtpSettings.h"
#include "platform_mail_export.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace mail {

// The complete RFC 5322 text of a mail (CR LF line ends): headers with non-ASCII text
// encoded as RFC 2047 words, a UTF-8 text part and one base64 part per attachment.
// Nothing when an attachment cannot be read; error then says which.
PLATFORM_MAIL_EXPORT std::optional<QByteArray> BuildMimeMessage(const SmtpSettings &settings,
                                                                const Message &message,
                                                                const QDateTime &date,
                                                                QString *error = nullptr);

// A header value as it may stand in a header: pure ASCII text unchanged, anything else as
// one or more "=?UTF-8?B?...?=" words. Line breaks become blanks, so no value can start a
// header of its own.
PLATFORM_MAIL_EXPORT QByteArray EncodeHeaderText(const QString &text);

} // namespace mail
