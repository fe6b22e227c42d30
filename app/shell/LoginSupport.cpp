/*
 * Picks the login greeting from the hour alone and tells whether a stored birthday falls on
 * today's day and month, whatever its year.
 */
#include "LoginSupport.h"

#include <Error.h>
#include <Variant.h>

#include <QDate>
#include <QTime>

namespace LoginSupport {

QString Greeting(const QTime &time)
{
    const int hour = time.hour();
    if (hour <= 10)
        return QStringLiteral("Guten Morgen ");
    if (hour <= 17)
        return QStringLiteral("Guten Tag ");
    return QStringLiteral("Guten Abend ");
}

bool IsBirthday(const ado::Variant &birthday, const QDate &today)
{
    if (birthday.isNull() || birthday.isEmpty())
        return false;
    // A value whose conversion throws counts as no birthday instead of stopping the caller.
    try {
        const QDate day = birthday.toDate();
        return day.isValid() && day.day() == today.day() && day.month() == today.month();
    } catch (const platform::Error &) {
        return false;
    }
}

} // namespace LoginSupport
