#pragma once

#include "MailMessage.h"
#include "platform_mail_export.h"

#include <QString>
#include <QStringList>

namespace mail {

// Starts outside programs. The program starts them detached through QProcess with an
// argument list, never a shell; tests install a launcher that records the call.
class PLATFORM_MAIL_EXPORT ProcessLauncher
{
public:
    virtual ~ProcessLauncher();
    // True when the program could be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// Installs a launcher (not owned) for all later calls; nullptr restores QProcess.
PLATFORM_MAIL_EXPORT void SetProcessLauncher(ProcessLauncher *launcher);

// The arguments of xdg-email for a message: --utf8, subject, body, one --attach per
// attachment, then the recipients. Recipients must be validated addresses.
PLATFORM_MAIL_EXPORT QStringList ComposerArguments(const Message &message);

// Opens the desktop's mail program (xdg-email) with the message filled in and its
// attachments attached; the user sends it there. The result only says whether the mail
// program could be started.
PLATFORM_MAIL_EXPORT SendResult OpenInComposer(const Message &message);

} // namespace mail
