#pragma once

#include "platform_mail_export.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mail {

// A plain address "local@domain": no display name, no blanks, no control characters, no
// leading "-" (it would read as an option on a command line), a dot-separated domain.
PLATFORM_MAIL_EXPORT bool IsValidAddress(const QString &address);

// The addresses of a recipient text, split at "," and ";" and trimmed; empty pieces are
// skipped. Nothing when the text holds no address, an invalid one or a line break; error
// then names the reason.
PLATFORM_MAIL_EXPORT std::optional<QStringList> ParseRecipients(const QString &text,
                                                                QString *error = nullptr);

} // namespace mail
