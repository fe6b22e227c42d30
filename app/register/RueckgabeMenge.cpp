#include "RueckgabeMenge.h"

#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <Betraege.h>
#include <Connection.h>
#include <Field.h>
#include <GermanFormat.h>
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
    // Only return lines (negative quantities) take back, each by its magnitude: a linked line
    // of another sign, left from before, never gives quantity back to the sold line.
    return summe(RequireOpen(gConnection),
                 QStringLiteral("SELECT SUM(-tbBuchungDetail.Menge) FROM tbBuchungDetail INNER JOIN tbBuchung "
                                "ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
                                "WHERE tbBuchungDetail.RetourDetailID=? AND tbBuchungDetail.Menge<0 "
                                "AND (tbBuchung.IsStorniert=0 OR tbBuchung.IsStorniert IS NULL);"),
                 {detailID});
}

double Zurueckgenommen(qint64 detailID, std::optional<qint64> ohneBestellID)
{
    double menge = Gebucht(detailID);
    ado::Connection &order = RequireOpen(gOrderConnection);
    menge += summe(order,
                   QStringLiteral("SELECT SUM(-Menge) FROM tbBestellung WHERE RetourDetailID=? AND Menge<0 AND BestellID<>?;"),
                   {detailID, ohneBestellID.value_or(0)});
    menge += summe(order, QStringLiteral("SELECT SUM(-Menge) FROM tbBestellungTemp WHERE RetourDetailID=? AND Menge<0;"),
                   {detailID});
    return menge;
}

std::optional<qint64> Herkunft(qint64 bestellID)
{
    const auto row = RequireOpen(gOrderConnection)
                         .Execute(QStringLiteral("SELECT RetourDetailID FROM tbBestellung WHERE BestellID=?;"), {bestellID});
    if (!row || row->Eof())
        return std::nullopt;
    const ado::Variant herkunft = row->Fields(0).Value();
    if (herkunft.isNull() || herkunft.isEmpty())
        return std::nullopt;
    return herkunft.toLongLong();
}

QString NurNoch(const QString &belegNr, double offen)
{
    return QStringLiteral("Von der Position auf Beleg %1 ist nur noch %2 zurückzunehmen.")
        .arg(belegNr, GermanFormat::CStr(offen));
}

std::optional<QString> MengeAbgelehnt(qint64 detailID, double menge, std::optional<qint64> ohneBestellID)
{
    const std::optional<double> offen = Offen(detailID, ohneBestellID);
    if (!offen || VyxRegeln::RoundValue(*offen + menge, 6) >= 0)
        return std::nullopt;
    if (*offen <= 0)
        return QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht.");
    const auto beleg = RequireOpen(gConnection)
                           .Execute(QStringLiteral("SELECT b.BelegNr FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                                                   "ON b.BuchungID=d.BuchungID WHERE d.ID=?;"),
                                    {detailID});
    return NurNoch(beleg && !beleg->Eof() ? beleg->Fields(0).Value().toString() : QString(), *offen);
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
