#include "LoginSupport.h"

#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

#include <QDate>
#include <QStringList>
#include <QTime>

namespace LoginSupport {

long RowOfPersonalNr(const ado::Recordset &users, qint64 number)
{
    const int column = users.Fields().indexOf(u"PersonalNr");
    if (column < 0)
        return -1;
    for (long row = 0; row < users.RecordCount(); ++row) {
        const ado::Variant value = users.valueAt(row, column);
        if (!value.isNull() && !value.isEmpty() && value.toLongLong() == number)
            return row;
    }
    return -1;
}

LoginBarcode ParseLoginBarcode(const QString &entry)
{
    LoginBarcode code;
    if (!entry.startsWith(QLatin1String("USR")))
        return code;
    code.isBarcode = true;
    const QStringList parts = QString(entry).remove(QStringLiteral("USR")).split(QLatin1Char('-'));
    if (parts.size() != 2)
        return code;
    code.wellFormed = true;
    code.personalNr = parts.at(0);
    code.pin = parts.at(1);
    return code;
}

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
    try {
        const QDate day = birthday.toDate();
        return day.isValid() && day.day() == today.day() && day.month() == today.month();
    } catch (const platform::Error &) {
        return false;
    }
}

} // namespace LoginSupport
