#include "PreisAktion.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

namespace VyxRegeln {

std::optional<PreisAktionTreffer> FindPreisAktion(ado::Connection &connection, const QString &ean, QDate heute)
{
    // A promotion has begun when Beginn lies before the next midnight and has not ended while
    // Ende lies at or after this midnight: both compare whole days, whatever time they hold.
    const auto rows = connection.Execute(
        QStringLiteral("SELECT tbPreisAktionDetail.ID, tbPreisAktionDetail.AktionsPreis FROM tbPreisAktionDetail "
                       "INNER JOIN tbPreisAktion ON tbPreisAktionDetail.AktionID = tbPreisAktion.AktionID "
                       "WHERE tbPreisAktionDetail.EAN = ? AND tbPreisAktion.Beginn < ? AND tbPreisAktion.Ende >= ? "
                       "ORDER BY tbPreisAktionDetail.ID ASC;"),
        {ean, heute.addDays(1), heute});
    if (!rows || rows->Eof())
        return std::nullopt;
    PreisAktionTreffer treffer;
    treffer.ID = rows->Fields(0).Value().toInt();
    const ado::Variant preis = rows->Fields(1).Value();
    treffer.AktionsPreis = preis.isNull() ? 0.0 : preis.toDouble();
    return treffer;
}

} // namespace VyxRegeln
