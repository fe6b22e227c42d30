#pragma once

#include "MailMessage.h"
#include "platform_mail_export.h"

#include <QString>
#include <QStringList>

namespace mail {

// Hands a job to an outside program. The program runs it through QProcess with an argument
// list, never a shell; tests install a launcher that records the call.
class PLATFORM_MAIL_EXPORT ProcessLauncher
{
public:
    virtual ~ProcessLauncher();
    // True when the program took the job: it ended without an error within a few seconds, or
    // it is still running then (a mail program that stays open in the foreground; it is left
    // to run). False when it could not start or ended with an error, as xdg-email does on a
    // desktop without a mail program.
    virtual bool handOver(const QString &program, const QStringList &arguments) = 0;
};

// Installs a launcher (not owned) for all later calls; nullptr restores QProcess.
PLATFORM_MAIL_EXPORT void SetProcessLauncher(ProcessLauncher *launcher);

// The arguments of xdg-email for a message: --utf8, subject, body, one --attach per
// attachment, then the recipients. Recipients must be validated addresses.
PLATFORM_MAIL_EXPORT QStringList ComposerArguments(const Message &message);

// Opens the desktop's mail program (xdg-email) with the message filled in and its
// attachments attached; the user sends it there. The result says whether the mail program
// took the message (ProcessLauncher::handOver), not whether the user sent it.
PLATFORM_MAIL_EXPORT SendResult OpenInComposer(const Message &message);

} // namespace mail
