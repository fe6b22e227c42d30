#pragma once

#include "platform_ado_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace ado {

class Connection;

// The one place that puts a date into SQL text: the literal the connected database reads the
// same way whatever its settings, quotes included. SQLite gets the stored ISO form ('2027-03-05',
// '2027-03-05 14:30:00', '14:30:00'); SQL Server its unambiguous forms ('20270305',
// '2027-03-05T14:30:00', '14:30:00'). Prefer a bound Variant parameter where the SQL allows one.
PLATFORM_ADO_EXPORT QString SqlDate(const Connection &connection, QDate day);
PLATFORM_ADO_EXPORT QString SqlDateTime(const Connection &connection, const QDateTime &value);
PLATFORM_ADO_EXPORT QString SqlTime(const Connection &connection, QTime time);

} // namespace ado
