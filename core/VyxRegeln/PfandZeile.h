#pragma once

#include "vyxregeln_export.h"

#include <QString>

#include <optional>

namespace ado { class Connection; }

// The deposit line that follows the line of an article carrying a deposit: the one rule of
// its amounts for every place that writes sale lines.
namespace VyxRegeln {

struct PfandZeile
{
    static constexpr const char *EAN = "401-Pfand";
    static constexpr const char *WarenGruppe = "Pfand";

    QString Bezeichnung;   // the article's PfandBezeichnung
    QString Konto;         // its PfandKonto
    double SteuerSatz = 0; // its PfandSteuerSatz
    double EinzelPreis = 0;
    double EinzelPreisBrutto = 0;
    double GesamtPreis = 0;
    double GesamtPreisBrutto = 0;
};

// The deposit line for menge of the article with this EAN, whose line refers its prices to
// basisMenge: nothing when there is no such article, its IsPfand is 0 or its PfandVKPreis is
// not above 0. The gross unit price is the net deposit price with VAT to the cent (halves
// upwards), the gross total that price times menge / basisMenge, the net total derived back
// from the gross total, both totals stored to the cent (LineTotal), the net unit price the
// net total per price unit. The quantity's sign carries through: a return gives a negative
// line. Null values of the article read as 0 or empty. Throws platform::Error when the
// article cannot be read and when a price cannot be formed (a quantity or base quantity of 0).
VYXREGELN_EXPORT std::optional<PfandZeile> FindPfandZeile(ado::Connection &connection, const QString &ean,
                                                         double menge, double basisMenge);

} // namespace VyxRegeln
