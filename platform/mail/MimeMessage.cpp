/*
 * Turns an account, a message and a date into the complete mail text that the SMTP code uploads.
 * BuildMimeMessage writes the headers first, then either the text and HTML alternative alone or a
 * multipart/mixed container with the body followed by the attachments. Free text in headers passes
 * through the line break and encoding helpers, content through base64Lines. Nothing is kept
 * between calls, and the whole mail, attachments included, is held in memory.
 */
#include "MimeMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace mail {

namespace {

// Printable ASCII from blank to tilde. A tab or any other control character fails, an empty text
// passes.
bool isPlainHeaderText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QString withoutLineBreaks(QString text)
{
    // The pair goes first, so that a CR LF becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Base64 in lines of 76 characters, as MIME wants them.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Room for the text plus two bytes per line. 100 bytes give 136 characters, so two lines of 76
    // and 60; empty data gives no line at all.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out.append(encoded.mid(i, 76));
        out.append("\r\n");
    }
    return out;
}

QByteArray normalisedLineEnds(const QString &text)
{
    QString t = text;
    // Everything is brought to a bare LF before it is widened to CR LF; otherwise the LF of an
    // existing pair would be widened again. "a\r\nb\rc" becomes "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toUtf8();
}

// RFC 2231 parameter for a file name that is not plain ASCII.
QByteArray fileNameParameter(const QString &name, const char *parameter)
{
    const QString clean = withoutLineBreaks(name);
    // The quoted form does no escaping, so a quote or backslash in the name also takes the percent
    // form. "Büro.pdf" becomes name*=UTF-8''B%C3%BCro.pdf, while a name with blanks stays quoted.
    if (isPlainHeaderText(clean) && !clean.contains(QLatin1Char('"'))
        && !clean.contains(QLatin1Char('\\'))) {
        return QByteArray(parameter) + "=\"" + clean.toLatin1() + '"';
    }
    return QByteArray(parameter) + "*=UTF-8''" + clean.toUtf8().toPercentEncoding();
}

QByteArray rfc2822Date(const QDateTime &date)
{
    // Day and month names in a mail date are English, whatever the user's locale is.
    const QLocale c = QLocale::c();
    const int offset = date.offsetFromUtc() / 60;
    // The sign is taken from the whole offset and the digits from its absolute value: -210 minutes
    // give "-0330", and -30 minutes keep their minus although the hour is 0.
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

// Addresses are not turned into encoded words, since those are not allowed inside an address.
QByteArray addressOnly(const QString &address)
{
    return withoutLineBreaks(address).trimmed().toUtf8();
}

} // namespace

QByteArray EncodeHeaderText(const QString &text)
{
    const QString clean = withoutLineBreaks(text);
    if (isPlainHeaderText(clean))
        return clean.toLatin1();
    // Encoded words stay under 76 characters; split at character boundaries so that no
    // word ends inside a UTF-8 sequence.
    QByteArray out;
    QString chunk;
    // Closes the collected characters as one encoded word. Words after the first start on a folded
    // line, and readers drop the white space between adjacent encoded words, so the text joins up
    // again.
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out.append("\r\n ");
        out.append("=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        QString next = clean.mid(i, 1);
        // A surrogate pair is one character and has to stay in one word; the extra step of i skips
        // its second half.
        if (clean.at(i).isHighSurrogate() && i + 1 < clean.size())
            next = clean.mid(i++, 2);
        // 45 bytes make 60 base64 characters, with the 12 of the frame 72. For 50 times "ü" the
        // word is closed after 22 characters (44 bytes), which gives words of 22, 22 and 6.
        if ((chunk + next).toUtf8().size() > 45)
            flush();
        chunk += next;
    }
    // The loop closes a word only when the next character no longer fits, so the last one is still
    // open here.
    flush();
    return out;
}

namespace {

// The underscore is not in the base64 alphabet, so encoded content cannot contain the boundary. A
// fresh UUID per call keeps a nested multipart apart from the one around it.
QByteArray newBoundary()
{
    return "=_vyx_" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "_=";
}

QByteArray textPart(const char *subtype, const QString &text)
{
    QByteArray out;
    out += QByteArray("Content-Type: text/") + subtype + "; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(normalisedLineEnds(text));
    return out;
}

// The text, or text and HTML as multipart/alternative: headers and content of one part.
QByteArray bodyPart(const Message &message)
{
    if (message.html.isEmpty())
        return textPart("plain", message.body);
    const QByteArray boundary = newBoundary();
    QByteArray out = "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
    // Plain text comes before HTML because readers take the last alternative they can show.
    out += "--" + boundary + "\r\n" + textPart("plain", message.body);
    out += "--" + boundary + "\r\n" + textPart("html", message.html);
    out += "--" + boundary + "--\r\n";
    return out;
}

// Values other than 1, 3 and 5 produce no header.
QByteArray priorityHeaders(int priority)
{
    switch (priority) {
    case 1:
        return "X-Priority: 1 (Highest)\r\nImportance: high\r\n";
    case 3:
        return "X-Priority: 3 (Normal)\r\nImportance: normal\r\n";
    case 5:
        return "X-Priority: 5 (Lowest)\r\nImportance: low\r\n";
    default:
        return QByteArray();
    }
}

} // namespace

// The headers up to MIME-Version end without a blank line, because the Content-Type that follows
// belongs to the same block. The text is returned only when complete: one unreadable attachment
// discards all of it.
std::optional<QByteArray> BuildMimeMessage(const SmtpSettings &settings, const Message &message,
                                           const QDateTime &date, QString *error)
{
    QByteArray out;
    out += "Date: " + rfc2822Date(date) + "\r\n";
    QByteArray from = "<" + addressOnly(settings.senderAddress) + ">";
    if (!settings.senderName.trimmed().isEmpty())
        from = EncodeHeaderText(settings.senderName.trimmed()) + " " + from;
    out += "From: " + from + "\r\n";
    QList<QByteArray> to;
    for (const QString &address : message.to)
        to.append(addressOnly(address));
    out += "To: " + to.join(", ") + "\r\n";
    if (!settings.replyTo.trimmed().isEmpty())
        out += "Reply-To: " + addressOnly(settings.replyTo) + "\r\n";
    if (!settings.organization.trimmed().isEmpty())
        out += "Organization: " + EncodeHeaderText(settings.organization.trimmed()) + "\r\n";
    out += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    out += priorityHeaders(message.priority);
    if (message.readReceipt)
        out += "Disposition-Notification-To: " + addressOnly(settings.senderAddress) + "\r\n";
    // Everything after the first "@"; an address without one gives an empty domain and the ID ends
    // in "localhost".
    const QString domain = settings.senderAddress.section(QLatin1Char('@'), 1);
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@"
           + (domain.isEmpty() ? QByteArray("localhost") : addressOnly(domain)) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // A text-only mail keeps its one-part multipart/mixed layout; a formatted one without
    // attachments is the alternative itself.
    if (!message.html.isEmpty() && message.attachments.isEmpty()) {
        // bodyPart starts with its own Content-Type line, so it can continue the mail's headers
        // here as well as follow a boundary line below.
        out += bodyPart(message);
        return out;
    }
    const QByteArray boundary = newBoundary();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    out += "\r\n";

    out += "--" + boundary + "\r\n";
    out += bodyPart(message);

    for (const Attachment &attachment : message.attachments) {
        QFile file(attachment.path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error) {
                *error = QStringLiteral("Der Anhang '%1' kann nicht gelesen werden: %2")
                             .arg(attachment.path, file.errorString());
            }
            return std::nullopt;
        }
        // Only the file name goes into the mail, not the sender's directory.
        const QString name = QFileInfo(attachment.path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + withoutLineBreaks(attachment.mimeType).toLatin1() + "; "
               + fileNameParameter(name, "name") + "\r\n";
        out += "Content-Disposition: attachment; " + fileNameParameter(name, "filename") + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(file.readAll());
    }
    // The two dashes after the boundary mark the end of the container.
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace mail
