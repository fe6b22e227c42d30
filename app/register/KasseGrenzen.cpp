/*
 * Checks a sale line in three steps that build on one another: ZeileImVerkaufAbgelehnt sums the
 * other lines from the database and passes them to ZeileAbgelehnt, which tests the quantity
 * through MengeAbgelehnt, then the line, then the whole sale. The first limit broken decides the
 * message.
 */
#include "KasseGrenzen.h"

#include <Betraege.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <cmath>
#include <limits>

namespace KasseGrenzen {

namespace {

QString betragText()
{
    return GermanFormat::Format(MaxBetrag, u"Currency");
}

} // namespace

std::optional<QString> MengeAbgelehnt(double menge)
{
    // A millionth of slack: a quantity reached by adding Doubles ("+" on a line) may land a
    // hair above the limit's own Double.
    constexpr double Spiel = 1e-6;
    // The absolute value limits negative quantities alike. 9.999.999,99 with a tiny Double error
    // passes; 10.000.000,00 lies 0,01 above and is refused.
    if (std::isfinite(menge) && std::fabs(menge) <= MaxMenge + Spiel)
        return std::nullopt;
    return QStringLiteral("Menge zu groß: höchstens %1 je Zeile.").arg(GermanFormat::formatNumber(MaxMenge, 2, true));
}

std::optional<QString> ZeileAbgelehnt(double menge, double brutto, Currency uebrige)
{
    if (std::optional<QString> text = MengeAbgelehnt(menge))
        return text;
    const QString zeileZuGross = QStringLiteral("Betrag zu groß: höchstens %1 je Zeile.").arg(betragText());
    // A coarse test on the Double, so that no huge value reaches the conversion to Currency. Twice
    // the limit leaves the close cases to the rounded comparison below: 99.999.999,994 becomes
    // 99.999.999,99 and fits, 99.999.999,996 becomes 100.000.000,00 and does not.
    if (!std::isfinite(brutto) || std::fabs(brutto) > MaxBetrag.toDouble() * 2)
        return zeileZuGross;
    // Counted as the line stores it: to the cent.
    const Currency zeile = Currency::fromDouble(VyxRegeln::LineTotal(brutto), RoundingMode::HalfEven);
    if (zeile > MaxBetrag || zeile < -MaxBetrag)
        return zeileZuGross;
    try {
        // Two lines that fit alone can fail here: 60.000.000,00 and 50.000.000,00 make
        // 110.000.000,00.
        const Currency summe = uebrige + zeile;
        if (summe <= MaxBetrag && summe >= -MaxBetrag)
            return std::nullopt;
    } catch (const platform::Error &) {
        // The other lines alone are beyond any sum: refused as well.
    }
    return QStringLiteral("Betrag zu groß: ein Verkauf beträgt höchstens %1.").arg(betragText());
}

std::optional<QString> ZeileImVerkaufAbgelehnt(ado::Connection &order, double menge, double brutto,
                                               std::optional<qint32> ohneBestellID)
{
    Currency uebrige;
    try {
        const auto rows = ohneBestellID
                              ? order.Execute(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBestellung "
                                                             "WHERE EAN<>'ZWS' AND BestellID<>?;"),
                                              {*ohneBestellID})
                              : order.Execute(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBestellung "
                                                             "WHERE EAN<>'ZWS';"));
        // SUM over no rows is NULL: for the first line of a sale uebrige keeps its initial value.
        const ado::Variant summe = rows->Fields(0).Value();
        if (!summe.isNull() && !summe.isEmpty())
            uebrige = Currency::fromDouble(summe.toDouble(), RoundingMode::HalfEven);
    } catch (const platform::Error &) {
        // A sum that cannot be read or converted counts as the largest Currency. Even a negative
        // line within its limit leaves the total far too high, so the line is refused, not let
        // through unchecked.
        uebrige = Currency::fromRaw(std::numeric_limits<qint64>::max());
    }
    return ZeileAbgelehnt(menge, brutto, uebrige);
}

} // namespace KasseGrenzen
