/*
 * Turns stored web and e-mail texts into addresses the desktop may open, and opens them. The two
 * building functions return an empty string for a text they refuse, and the two opening functions
 * hand nothing to ShellOpen in that case.
 */
#include "WebAdressen.h"

#include <DialogSeam.h>
#include <SystemSeam.h>

#include <QRegularExpression>
#include <QUrl>

namespace mdlDezuzorurodu50 {

namespace {

// A leading "name:" is a scheme when the name has no dot ("javascript:", "file:"); a host
// with a port ("www.example.de:8080") has one.
bool namesScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return false;
    return text.mid(match.capturedEnd(1)).startsWith(QLatin1String("://")) || !match.captured(1).contains(QLatin1Char('.'));
}

} // namespace

QString InternetAdresse(const QString &text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return QString();
    if (!namesScheme(address))
        address.prepend(QStringLiteral("http://"));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QString();
    // The text itself is returned, not the parsed form, so upper and lower case stay as entered.
    return address;
}

QString EMailAdresse(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QString();
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(trimmed, "@"));
}

bool OpenInternetAdresse(const QString &text)
{
    const QString address = InternetAdresse(text);
    if (address.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("Die Internet Adresse '%1' kann nicht geöffnet werden.").arg(text.trimmed()),
                             platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        return false;
    }
    return platform::ui::ShellOpen(address);
}

bool OpenEMailAdresse(const QString &address)
{
    const QString mailto = EMailAdresse(address);
    // An empty address gives false without a message, unlike a refused web text.
    return !mailto.isEmpty() && platform::ui::ShellOpen(mailto);
}

} // namespace mdlDezuzorurodu50
