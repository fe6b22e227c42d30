#pragma once

#include "vyxregeln_export.h"

#include <Variant.h>

#include <QDate>
#include <QString>

#include <optional>

namespace ado { class Connection; }

// The promotion-price look-up that every place selling or pricing an article uses: the
// register, the order editor, mobile capture.
namespace VyxRegeln {

struct PreisAktionTreffer
{
    // ID of the promotion's row in tbPreisAktionDetail (the posting counts its sales there).
    qint32 ID = 0;
    // The net promotion price as stored (Null reads 0).
    double AktionsPreis = 0;
};

// A condition on tbPreisAktion with its values, to be bound in this order.
struct PreisAktionBedingung
{
    QString sql;
    ado::ParameterList params;
};

// Promotions whose price is in effect on the day heute: Beginn lies before the next midnight
// and Ende at or after this midnight, so both compare whole days whatever time they hold, on
// Jet and SQL Server alike. The day enters as values, never as a date function of the
// backend. Every place that asks whether a promotion gives its price uses this condition.
VYXREGELN_EXPORT PreisAktionBedingung PreisAktionInKraft(QDate heute);

// The running promotion of the article with this EAN on the given day: a row of
// tbPreisAktionDetail for the EAN whose promotion in tbPreisAktion runs from the first day of
// Beginn to the end of the last day of Ende, the times of day left out, on Jet and SQL Server
// alike. Among several, the lowest ID. Nothing when none runs. The EAN and both days enter
// the statement as parameters. Throws platform::Error when the query fails.
VYXREGELN_EXPORT std::optional<PreisAktionTreffer> FindPreisAktion(ado::Connection &connection, const QString &ean,
                                                                  QDate heute = QDate::currentDate());

} // namespace VyxRegeln
