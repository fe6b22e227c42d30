#include "CArtikel.h"

#include "OriginalPreis_p.h"

#include <Error.h>

namespace VyxOposDllExt {

namespace Internal {

Currency GrossOfNet(Currency net, double rate)
{
    const double gross = net.toDouble() * (rate / 100 + 1);
    try {
        // No digits beyond the fourth decimal: the half-even rule decides exactly.
        return Currency::fromDouble(gross, RoundingMode::Exact).roundedTo(2, RoundingMode::HalfEven);
    } catch (const platform::Error &e) {
        if (e.number() == 6)
            throw;
    }
    // More digits follow the fourth decimal, so a half there is more than a half.
    return Currency::fromDouble(gross, RoundingMode::Truncate).roundedTo(2, RoundingMode::HalfAwayFromZero);
}

} // namespace Internal

Currency CArtikel::OriginalPreis() const
{
    return Internal::GrossOfNet(m_OriginalPreis, m_SteuerSatz);
}

} // namespace VyxOposDllExt
