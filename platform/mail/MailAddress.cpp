/*
 * Checks single mail addresses against one pattern and splits a typed recipient text into a list
 * of them. Parsing is all or nothing: the first invalid piece ends it with a reason, and no
 * partial list is returned.
 */
#include "MailAddress.h"

#include <QRegularExpression>

namespace mail {

bool IsValidAddress(const QString &address)
{
    // Deliberately narrower than RFC 5322: what shop owners type, and nothing a mail header
    // or a command line could mistake for syntax.
    static const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z0-9_+=~!#$%&'*/?^`{|}][A-Za-z0-9._+=~!#$%&'*/?^`{|}-]*"
        "@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    // The pattern sets no length limit; 254 characters pass here, 255 do not.
    if (address.size() > 254)
        return false;
    return pattern.match(address).hasMatch();
}

std::optional<QStringList> ParseRecipients(const QString &text, QString *error)
{
    auto fail = [error](const QString &reason) -> std::optional<QStringList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // Must come before the split: trimmed() would silently remove a line break at the edge of a
    // piece.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return fail(QStringLiteral("Die Empfängeradresse enthält einen Zeilenumbruch."));

    QStringList result;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    const QStringList pieces = text.split(separators);
    for (const QString &piece : pieces) {
        const QString address = piece.trimmed();
        if (address.isEmpty())
            continue;
        if (!IsValidAddress(address))
            return fail(QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(address));
        result.append(address);
    }
    if (result.isEmpty())
        return fail(QStringLiteral("Es wurde keine Empfängeradresse angegeben."));
    return result;
}

} // namespace mail
