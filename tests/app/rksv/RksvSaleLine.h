#pragma once

#include "common/Globals.h"

#include <Connection.h>

#include <QString>

namespace rksvtest {

// A line of the open sale as the sale entry writes it: one piece at gross price brutto.
inline void SaleLine(const char *ean, double brutto, double steuer)
{
    gOrderConnection->Execute(
        QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, BasisMenge, Menge, Einheit, SteuerSatz, "
                       "EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, IsPreisAktion, "
                       "AktionID, KundenNr) VALUES (?, 'Zeile', 1, 1, 'Stück', ?, ?, ?, ?, ?, 0, 0, 0, 0);"),
        {QString::fromLatin1(ean), steuer, brutto, brutto, brutto, brutto});
}

} // namespace rksvtest
