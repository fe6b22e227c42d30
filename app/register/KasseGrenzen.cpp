#include "KasseGrenzen.h"

#include <Error.h>
#include <GermanFormat.h>

#include <cmath>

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
    if (std::isfinite(menge) && std::fabs(menge) <= MaxMenge + Spiel)
        return std::nullopt;
    return QStringLiteral("Menge zu groß: höchstens %1 je Zeile.").arg(GermanFormat::formatNumber(MaxMenge, 2, true));
}

std::optional<QString> ZeileAbgelehnt(double menge, double brutto, Currency uebrige)
{
    if (std::optional<QString> text = MengeAbgelehnt(menge))
        return text;
    const QString zeileZuGross = QStringLiteral("Betrag zu groß: höchstens %1 je Zeile.").arg(betragText());
    if (!std::isfinite(brutto) || std::fabs(brutto) > MaxBetrag.toDouble() * 2)
        return zeileZuGross;
    const Currency zeile = Currency::fromDouble(brutto, RoundingMode::HalfEven);
    if (zeile > MaxBetrag || zeile < -MaxBetrag)
        return zeileZuGross;
    try {
        const Currency summe = uebrige + zeile;
        if (summe <= MaxBetrag && summe >= -MaxBetrag)
            return std::nullopt;
    } catch (const platform::Error &) {
        // The other lines alone are beyond any sum: refused as well.
    }
    return QStringLiteral("Betrag zu groß: ein Verkauf beträgt höchstens %1.").arg(betragText());
}

} // namespace KasseGrenzen
