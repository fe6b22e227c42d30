#include "ArtikelContent.h"

#include <Error.h>

namespace VyxOposDllExt {

Currency ArtikelContent::OriginalPreis() const
{
    // The product in double precision, taken at its shortest decimal form.
    const double gross = m_OriginalPreis.toDouble() * (m_SteuerSatz / 100 + 1);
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

} // namespace VyxOposDllExt
