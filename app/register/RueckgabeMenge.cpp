/*
 * Works out how much of a sold line can still be taken back and what taking it back refunds.
 * Posted returns come from gConnection, the lines of the open and parked sales from
 * gOrderConnection, and zurueck adds the three sums together. Offen subtracts that quantity from
 * the sold one and MengeAbgelehnt turns the result into a message, while Erstattung uses the same
 * sums to price a return. Nothing is written or kept between calls, so a result holds only until
 * one of these lines changes.
 */
#include "RueckgabeMenge.h"

#include "common/Globals.h"
#include "common/RequireOpen_p.h"
#include "common/UstAufteilung.h"

#include <Connection.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <algorithm>
#include <cmath>

namespace RueckgabeMenge {

namespace {

using mdlDezuzorurodu50::Internal::RequireOpen;

// SQL gives Null for a SUM over no rows; reading it as 0 lets a line without returns count as
// nothing taken back.
double number(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0 : value.toDouble();
}

// The three sums of the statement's first row (quantity, gross, net); 0 for no row or Null.
Zurueck summen(ado::Connection &connection, const QString &sql, const ado::ParameterList &params)
{
    const auto rows = connection.Execute(sql, params);
    if (!rows || rows->Eof())
        return {};
    // Read by position, so each statement passed in must select quantity, gross and net in this
    // order.
    return {number(rows->Fields(0).Value()), number(rows->Fields(1).Value()), number(rows->Fields(2).Value())};
}

void add(Zurueck &to, const Zurueck &more)
{
    to.Menge += more.Menge;
    to.Brutto += more.Brutto;
    to.Netto += more.Netto;
}

// What the posted returns and the open and parked sales took back from the sold line, the
// open sale's line ohneBestellID left out.
Zurueck zurueck(qint64 detailID, std::optional<qint64> ohneBestellID)
{
    Zurueck z = GebuchtMitBetrag(detailID);
    ado::Connection &order = RequireOpen(gOrderConnection);
    // Without a line to leave out, 0 is bound, which relies on no line having the BestellID 0. The
    // sign is turned in the statement: a return line of -2 adds 2.
    add(z, summen(order,
                  QStringLiteral("SELECT SUM(-Menge), SUM(-GesamtPreisBrutto), SUM(-GesamtPreis) FROM tbBestellung "
                                 "WHERE RetourDetailID=? AND Menge<0 AND BestellID<>?;"),
                  {detailID, ohneBestellID.value_or(0)}));
    // No parked line is left out, because ohneBestellID names a line of tbBestellung.
    add(z, summen(order,
                  QStringLiteral("SELECT SUM(-Menge), SUM(-GesamtPreisBrutto), SUM(-GesamtPreis) FROM tbBestellungTemp "
                                 "WHERE RetourDetailID=? AND Menge<0;"),
                  {detailID}));
    return z;
}

// An amount of a line to the cent, as the line stores it.
Currency cents(double value)
{
    return Currency::fromDouble(VyxRegeln::LineTotal(value), RoundingMode::HalfAwayFromZero);
}

} // namespace

// IsStorniert may be Null, which counts as not cancelled. The comparison with 0 alone would drop
// such receipts, since comparing with Null is never true in SQL.
Zurueck GebuchtMitBetrag(qint64 detailID)
{
    // Only return lines (negative quantities) take back, each by its magnitude: a linked line
    // of another sign, left from before, never gives quantity back to the sold line.
    return summen(RequireOpen(gConnection),
                  QStringLiteral("SELECT SUM(-tbBuchungDetail.Menge), SUM(-tbBuchungDetail.GesamtPreisBrutto), "
                                 "SUM(-tbBuchungDetail.GesamtPreis) FROM tbBuchungDetail INNER JOIN tbBuchung "
                                 "ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
                                 "WHERE tbBuchungDetail.RetourDetailID=? AND tbBuchungDetail.Menge<0 "
                                 "AND (tbBuchung.IsStorniert=0 OR tbBuchung.IsStorniert IS NULL);"),
                  {detailID});
}

double Gebucht(qint64 detailID)
{
    return GebuchtMitBetrag(detailID).Menge;
}

double Zurueckgenommen(qint64 detailID, std::optional<qint64> ohneBestellID)
{
    return zurueck(detailID, ohneBestellID).Menge;
}

// Chooses between three cases: the whole line at once, a part with something left after it, and
// the part that takes the last pieces. Take 3 pieces sold for 10.00 where one piece comes to 3.33:
// the first two single returns refund 3.33 each and the last one 10.00 - 6.66 = 3.34, so the cent
// lost in rounding is not left over.
std::optional<Erstattet> Erstattung(qint64 detailID, double menge, std::optional<qint64> ohneBestellID)
{
    const auto sold = RequireOpen(gConnection)
                          .Execute(QStringLiteral("SELECT Menge, BasisMenge, EinzelPreisBrutto, GesamtPreisBrutto, "
                                                  "GesamtPreis, SteuerSatz FROM tbBuchungDetail WHERE ID=?;"),
                                   {detailID});
    if (!sold || sold->Eof())
        return std::nullopt;
    const double verkauft = number(sold->Fields(0).Value());
    const double steuerSatz = number(sold->Fields(5).Value());
    const double gesamtBrutto = std::abs(number(sold->Fields(3).Value()));
    const Zurueck z = zurueck(detailID, ohneBestellID);
    // menge comes in negative; from here on the calculation uses magnitudes.
    const double teil = std::abs(menge);
    Erstattet summen;
    summen.SteuerSatz = steuerSatz;
    // The stored totals are taken over as they are, without a new calculation from the unit price.
    // One earlier return is enough to rule this case out.
    if (z.Menge <= 0 && VyxRegeln::RoundValue(teil - verkauft, 6) >= 0) {
        summen.GesamtPreisBrutto = -gesamtBrutto;
        summen.GesamtPreis = -std::abs(number(sold->Fields(4).Value()));
        return summen;
    }
    // Held at 0 when earlier returns already refunded the full gross or more. This also keeps the
    // upper bound of the clamp for the net from falling below its lower bound of 0.
    const Currency rest = std::max(Currency(), cents(gesamtBrutto) - cents(z.Brutto));
    Currency brutto = rest;
    Currency netto;
    // Something is left after this part: 3 sold, 1 taken back and 1 asked for leaves 1. With 2
    // taken back it leaves 0 and the other branch applies. Rounding to six decimals keeps a
    // floating-point residue of weighed quantities from counting as a remainder.
    if (VyxRegeln::RoundValue(verkauft - z.Menge - teil, 6) > 0) {
        const VyxRegeln::ZeilenSummen anteil = VyxRegeln::SummenAusBrutto(
            std::abs(number(sold->Fields(2).Value())), teil, number(sold->Fields(1).Value()), steuerSatz);
        brutto = std::min(rest, cents(std::abs(anteil.GesamtPreisBrutto)));
        // The net is split from the gross after its cap, not taken from anteil, so that both
        // totals belong together.
        netto = mdlDezuzorurodu50::UstAufteilung::NettoAusBrutto(brutto, steuerSatz);
    } else {
        // The last pieces refund what is left of the line's net as well, within what is left
        // of its gross: the parts give back the VAT the sale charged.
        netto = std::clamp(cents(std::abs(number(sold->Fields(4).Value()))) - cents(z.Netto), Currency(), brutto);
    }
    summen.GesamtPreisBrutto = VyxRegeln::LineTotal(-brutto.toDouble());
    summen.GesamtPreis = VyxRegeln::LineTotal(-netto.toDouble());
    return summen;
}

// A Null rate comes back as 0; nullopt is kept for a line that does not exist.
std::optional<double> VerkaufsSteuerSatz(qint64 detailID)
{
    const auto sold = RequireOpen(gConnection)
                          .Execute(QStringLiteral("SELECT SteuerSatz FROM tbBuchungDetail WHERE ID=?;"), {detailID});
    if (!sold || sold->Eof())
        return std::nullopt;
    return number(sold->Fields(0).Value());
}

bool ImVerkauf()
{
    const auto row = RequireOpen(gOrderConnection)
                         .Execute(QStringLiteral("SELECT COUNT(*) FROM tbBestellung WHERE RetourDetailID IS NOT NULL "
                                                 "AND RetourDetailID<>0;"));
    return row && !row->Eof() && number(row->Fields(0).Value()) > 0;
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
    // Both values go into one arg() call, so a percent sign with a digit inside belegNr is not
    // taken for a placeholder.
    return QStringLiteral("Von der Position auf Beleg %1 ist nur noch %2 zurückzunehmen.")
        .arg(belegNr, GermanFormat::CStr(offen));
}

std::optional<QString> MengeAbgelehnt(qint64 detailID, double menge, std::optional<qint64> ohneBestellID)
{
    const std::optional<double> offen = Offen(detailID, ohneBestellID);
    // menge is negative: with 3 open, -3 gives 0 and may go ahead, while -4 gives -1 and is
    // refused.
    if (!offen || VyxRegeln::RoundValue(*offen + menge, 6) >= 0)
        return std::nullopt;
    if (*offen <= 0)
        return QStringLiteral("Sie haben diesen Artikel bereits zurück gebucht.");
    // Needed for the message only; when the receipt is not found, the text is built with an empty
    // number.
    const auto beleg = RequireOpen(gConnection)
                           .Execute(QStringLiteral("SELECT b.BelegNr FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                                                   "ON b.BuchungID=d.BuchungID WHERE d.ID=?;"),
                                    {detailID});
    return NurNoch(beleg && !beleg->Eof() ? beleg->Fields(0).Value().toString() : QString(), *offen);
}

// With 5 sold, 1 taken back by a posted return and 1 in a parked sale, 3 stay open. The result is
// not held at 0, so callers must expect negative values.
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
