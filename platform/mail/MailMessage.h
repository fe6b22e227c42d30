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
    QList<Attachment> attachments;
};

// What became of a mail: ok, or the reason in German for the user (never a password).
struct SendResult
{
    bool ok = false;
    QString error;
};

} // namespace mail
