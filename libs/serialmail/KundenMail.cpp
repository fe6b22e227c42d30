/*
 * Turns the content shared by a run and one customer's row into a finished message, checking the
 * address before any text is built.
 */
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

QString TemplateHtml(const QString &rtf)
{
    QTextDocument document;
    RtfReader::read(rtf, &document);
    return document.toHtml();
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
    // In the HTML the placeholders are escaped, "<#KD_NAME#>" standing as "&lt;#KD_NAME#&gt;", so
    // this call searches for that form and escapes the values too: "A & B" goes in as "A &amp; B".
    // The plain body above takes tokens and values unescaped.
    m.html = ReplacePlaceHolderHtml(row, content.html.isEmpty() ? TemplateHtml(content.rtf) : content.html, today);
    m.attachments = content.attachments;
    m.priority = MailPriority(content.priorityIndex);
    m.readReceipt = content.readReceipt;
    return m;
}

} // namespace VyxSerienMail
