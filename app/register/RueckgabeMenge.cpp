#include "RueckgabeMenge.h"

#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <Betraege.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

namespace RueckgabeMenge {

namespace {

using mdlDezuzorurodu50::Internal::RequireOpen;

// The first column of the statement's first row as a number; 0 for no row or Null.
double summe(ado::Connection &connection, const QString &sql, const ado::ParameterList &params)
{
    const auto rows = connection.Execute(sql, params);
    if (!rows || rows->Eof())
        return 0;
    const ado::Variant value = rows->Fields(0).Value();
    return value.isNull() || value.isEmpty() ? 0 : value.toDouble();
}

} // namespace

double Gebucht(qint64 detailID)
{
    // Return lines carry negative quantities.
    return -summe(RequireOpen(gConnection),
                  QStringLiteral("SELECT SUM(tbBuchungDetail.Menge) FROM tbBuchungDetail INNER JOIN tbBuchung "
                                 "ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
                                 "WHERE tbBuchungDetail.RetourDetailID=? "
                                 "AND (tbBuchung.IsStorniert=0 OR tbBuchung.IsStorniert IS NULL);"),
                  {detailID});
}

double Zurueckgenommen(qint64 detailID, std::optional<qint64> ohneBestellID)
{
    double menge = -Gebucht(detailID);
    ado::Connection &order = RequireOpen(gOrderConnection);
    menge += summe(order, QStringLiteral("SELECT SUM(Menge) FROM tbBestellung WHERE RetourDetailID=? AND BestellID<>?;"),
                   {detailID, ohneBestellID.value_or(0)});
    menge += summe(order, QStringLiteral("SELECT SUM(Menge) FROM tbBestellungTemp WHERE RetourDetailID=?;"), {detailID});
    return -menge;
}

std::optional<double> Offen(qint64 detailID, std::optional<qint64> ohneBestellID)
{
    const auto sold = RequireOpen(gConnection).Execute(QStringLiteral("SELECT Menge FROM tbBuchungDetail WHERE ID=?;"),
                                                       {detailID});
    if (!sold || sold->Eof())
        return std::nullopt;
    const ado::Variant menge = sold->Fields(0).Value();
    // To the millionth, so that parts of a weighed quantity add up to the whole.
    return VyxRegeln::RoundValue(
        (menge.isNull() || menge.isEmpty() ? 0 : menge.toDouble()) - Zurueckgenommen(detailID, ohneBestellID), 6);
}

} // namespace RueckgabeMenge
