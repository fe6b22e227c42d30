#pragma once

#include "vyxdataconnector_export.h"

#include <QString>

namespace ado {
class Connection;
}

namespace VyxDataConnector {

// Who writes the protocol rows of an article import: the station and the signed-in user.
struct ProtocolUser
{
    QString maschine;
    qint32 personalNr = 0;
    QString personalName;
};

// Adds one row to tbArtikelPreisProtokoll for the article's EAN, module
// "Artikelimportassistent": the old and new EKPreis, VKPreis1, VKPreis2 and VKPreis3 (in this
// order) and the article's VAT rate. Throws the database's error; the importers fail the
// article's row with it, so that no price change lands without its protocol row.
VYXDATACONNECTOR_EXPORT void AddProtokollPreisItem(ado::Connection &connection, const ProtocolUser &user,
                                                   const QString &ean, const double oldPrices[4],
                                                   const double prices[4], double steuerSatz);

} // namespace VyxDataConnector
