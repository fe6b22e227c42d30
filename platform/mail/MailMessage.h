#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct Attachment
{
    QString path;                                      // read when the mail is built
    QString mimeType = QStringLiteral("application/octet-stream");
};

// One mail as the user confirmed it. Recipients are single, validated addresses
// (see ParseRecipients).
struct Message
{
    QStringList to;
    QString subject;
    QString body;
    // A formatted (HTML) body beside the text; empty for a text-only mail.
    QString html;
    QList<Attachment> attachments;
    // 1 (highest), 3 (normal) or 5 (lowest) as X-Priority and Importance; 0 writes neither.
    int priority = 0;
    // Asks for a read receipt to the sender's address (Disposition-Notification-To).
    bool readReceipt = false;
};

// What became of a mail: ok, or the reason in German for the user (never a password).
struct SendResult
{
    bool ok = false;
    QString error;
};

} // namespace mail
