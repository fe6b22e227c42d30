/*
 * Writes dates and times as quoted SQL literals, choosing the form by whether the connection is a
 * SQL Server. The values hold digits and separators, so quoted() escapes nothing.
 */
#include "SqlDate.h"

#include "Connection.h"
#include "VariantText.h"

namespace ado {

namespace {
QString quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}
} // namespace

QString SqlDate(const Connection &connection, QDate day)
{
    if (connection.isSqlServer())
        return quoted(day.toString(QStringLiteral("yyyyMMdd")));
    return quoted(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SqlDateTime(const Connection &connection, const QDateTime &value)
{
    if (connection.isSqlServer())
        return quoted(value.date().toString(QStringLiteral("yyyy-MM-dd")) + u'T'
                      + value.time().toString(QStringLiteral("HH:mm:ss")));
    // Uses the stored text form, so that a comparison as text matches.
    return quoted(Internal::storedDateText(LocalDateTime{value.date(), value.time()}));
}

QString SqlTime(const Connection &connection, QTime time)
{
    // Both databases get the same time form.
    Q_UNUSED(connection);
    return quoted(time.toString(QStringLiteral("HH:mm:ss")));
}

} // namespace ado
