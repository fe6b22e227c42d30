#pragma once

#include "PlaceHolder.h"

#include <MailMessage.h>

#include <QList>
#include <QString>

#include <optional>

namespace VyxSerienMail {

// What every mail of one run shares: the subject as typed, the editor's text and RTF source,
// the attachments as they go out (ticked ones already packed), the priority index of
// "Hoch", "Normal", "Niedrig" and the read receipt.
struct SerienMailContent
{
    QString subject;
    QString text;
    QString rtf;
    // The RTF read once into HTML for the whole run, its placeholders still in it
    // (TemplateHtml); empty: each mail reads the RTF itself.
    QString html;
    QList<mail::Attachment> attachments;
    int priorityIndex = 1;
    bool readReceipt = false;
};

// The editor's RTF read into a document and written as HTML, as every mail of a run shares it.
VYXSERIENMAIL_EXPORT QString TemplateHtml(const QString &rtf);

// The mail priority of a list index: 0 → 1, 1 → 3, anything else → 5.
VYXSERIENMAIL_EXPORT int MailPriority(int priorityIndex);

// One customer's mail: the text, and the template's HTML for the formatted body, with this
// customer's values, to the customer's one address. Nothing
// when the EMail cell, trimmed, is not one valid address; error then holds the reason.
VYXSERIENMAIL_EXPORT std::optional<mail::Message> BuildKundenMail(const SerienMailContent &content, const KundenWerte &row,
                                             const QDate &today, QString *error);

} // namespace VyxSerienMail
