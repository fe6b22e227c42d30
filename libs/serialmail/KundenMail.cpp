#include "KundenMail.h"

#include "RtfReader.h"

#include <MailAddress.h>

#include <QTextDocument>

namespace VyxSerienMail {

int MailPriority(int priorityIndex)
{
    switch (priorityIndex) {
    case 0:
        return 1;
    case 1:
        return 3;
    default:
        return 5;
    }
}

std::optional<mail::Message> BuildKundenMail(const SerienMailContent &content, const KundenWerte &row,
                                             const QDate &today, QString *error)
{
    const QString address = row.value(QStringLiteral("EMail")).trimmed();
    if (!mail::IsValidAddress(address)) {
        if (error)
            *error = QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(address);
        return std::nullopt;
    }
    mail::Message m;
    m.to = QStringList{address};
    m.subject = content.subject;
    m.body = ReplacePlaceHolder(row, content.text, today, false);
    QTextDocument document;
    RtfReader::read(ReplacePlaceHolder(row, content.rtf, today, true), &document);
    m.html = document.toHtml();
    m.attachments = content.attachments;
    m.priority = MailPriority(content.priorityIndex);
    m.readReceipt = content.readReceipt;
    return m;
}

} // namespace VyxSerienMail
