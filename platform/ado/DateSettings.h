#pragma once

#include <QString>

namespace ado {

// The date keys of Config.ini section [DATABASE] a connection is told: they say how the date
// literals inside Jet SQL text are written (DatumWildCard + day in DatumFormat with
// DatumTrennZeichen + DatumWildCard), and give SQL Server its session date order.
struct DateSettings
{
    QString datumFormat = QStringLiteral("dd.mm.yyyy");
    QString trennZeichen = QStringLiteral(".");
    QString wildCard = QStringLiteral("#");

    friend bool operator==(const DateSettings &, const DateSettings &) = default;
};

} // namespace ado
