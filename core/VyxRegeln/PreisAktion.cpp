/*
 * Forms the condition for promotions in effect on a day and builds it into the search for an
 * article's promotion price.
 */
#include "PreisAktion.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

namespace VyxRegeln {

PreisAktionBedingung PreisAktionInKraft(QDate heute)
{
    // If heute is the 10th, the bounds are the 11th and the 10th: a promotion beginning on the
    // 10th at 15:00 already counts, and one whose Ende is the 10th at 00:00 still does.
    return {QStringLiteral("(tbPreisAktion.Beginn < ? AND tbPreisAktion.Ende >= ?)"), {heute.addDays(1), heute}};
}

std::optional<PreisAktionTreffer> FindPreisAktion(ado::Connection &connection, const QString &ean, QDate heute)
{
    const PreisAktionBedingung inKraft = PreisAktionInKraft(heute);
    // The values are bound by position, so the EAN goes before the condition's two days, as its
    // placeholder does in the statement.
    ado::ParameterList params{ean};
    params.insert(params.end(), inKraft.params.begin(), inKraft.params.end());
    const auto rows = connection.Execute(
        QStringLiteral("SELECT tbPreisAktionDetail.ID, tbPreisAktionDetail.AktionsPreis FROM tbPreisAktionDetail "
                       "INNER JOIN tbPreisAktion ON tbPreisAktionDetail.AktionID = tbPreisAktion.AktionID "
                       "WHERE tbPreisAktionDetail.EAN = ? AND %1 ORDER BY tbPreisAktionDetail.ID ASC;")
            .arg(inKraft.sql),
        params);
    if (!rows || rows->Eof())
        return std::nullopt;
    PreisAktionTreffer treffer;
    treffer.ID = rows->Fields(0).Value().toInt();
    const ado::Variant preis = rows->Fields(1).Value();
    treffer.AktionsPreis = preis.isNull() ? 0.0 : preis.toDouble();
    return treffer;
}

} // namespace VyxRegeln
