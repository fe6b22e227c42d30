/*
 * Writes one price protocol row through a parameterised INSERT, taking the old and the new prices
 * from two arrays that share one order.
 */
#include "PriceProtocol.h"

#include "ImportValues.h"

#include <Connection.h>

namespace VyxDataConnector {

void AddProtokollPreisItem(ado::Connection &connection, const ProtocolUser &user, const QString &ean,
                           const double oldPrices[4], const double prices[4], double steuerSatz)
{
    // The columns alternate old and new for each price, so the values below interleave the two
    // arrays: index 0 is EKPreis, 1 to 3 are VKPreis1 to VKPreis3. Columns, placeholders and
    // values must keep the same order, 14 of each.
    connection.Execute(
        QStringLiteral("INSERT INTO tbArtikelPreisProtokoll (Maschine, Modul, PersonalNr, PersonalName, EAN, "
                       "EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, "
                       "SteuerSatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
        {ImportValues::Cut(user.maschine, 50), QStringLiteral("Artikelimportassistent"), user.personalNr,
         ImportValues::Cut(user.personalName, 50), ean, oldPrices[0], prices[0], oldPrices[1], prices[1],
         oldPrices[2], prices[2], oldPrices[3], prices[3], steuerSatz});
}

} // namespace VyxDataConnector
