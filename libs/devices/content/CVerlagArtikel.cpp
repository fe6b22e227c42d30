/*
 * Adds VAT to the stored price through the shared rounding helper.
 */
#include "CVerlagArtikel.h"

#include "OriginalPreis_p.h"

namespace VyxOposDllExt {

Currency CVerlagArtikel::OriginalPreis() const
{
    return Internal::GrossOfNet(m_OriginalPreis, m_SteuerSatz);
}

} // namespace VyxOposDllExt
