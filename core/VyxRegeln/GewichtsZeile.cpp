/*
 * Looks the trimmed unit up in a small table that also gives the number format, and builds both
 * texts from it.
 */
#include "GewichtsZeile.h"

#include <GermanFormat.h>

#include <utility>

namespace VyxRegeln {

std::optional<GewichtsZeile> GewichtsAnzeige(double menge, const QString &einheit, double basisMenge)
{
    static const std::pair<const char *, QStringView> gewichte[] = {
        {"kg", u"0.000"}, {"Kilogramm", u"0.000"}, {"g", u"0"}, {"Gramm", u"0"}};
    const QString unit = einheit.trimmed();
    for (const auto &[gewicht, format] : gewichte) {
        // Case is ignored for the match only; the texts keep the unit's own spelling, so 0.35 of "
        // KG " shows as "0,350 KG".
        if (unit.compare(QLatin1String(gewicht), Qt::CaseInsensitive) != 0)
            continue;
        GewichtsZeile zeile;
        zeile.Menge = GermanFormat::Format(menge, format) + QLatin1Char(' ') + unit;
        zeile.Je = basisMenge == 0 || basisMenge == 1 ? unit : GermanFormat::CStr(basisMenge) + QLatin1Char(' ') + unit;
        return zeile;
    }
    return std::nullopt;
}

} // namespace VyxRegeln
