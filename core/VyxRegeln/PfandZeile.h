#pragma once

#include "vyxregeln_export.h"

#include <Variant.h>

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ado { class Connection; }

// The deposit line that follows the line of an article carrying a deposit: the one rule of
// its amounts and columns for every place that writes sale lines.
namespace VyxRegeln {

// The deposit values of an article as tbArtikel stores them (Null read as 0 or empty).
struct PfandArtikel
{
    bool IsPfand = false;
    double PfandVKPreis = 0; // net
    QString PfandBezeichnung;
    QString PfandKonto;
    double PfandSteuerSatz = 0;
};

struct VYXREGELN_EXPORT PfandZeile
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
    // The article line's quantities, which the deposit line repeats.
    double Menge = 0;
    double BasisMenge = 0;
    QString Einheit;

    // The totals and the net unit price from EinzelPreisBrutto (to the cent), Menge, BasisMenge
    // and SteuerSatz: the gross total that price times Menge / BasisMenge, the net total derived
    // back from it, both to the cent (LineTotal), the net unit price the net total per price
    // unit. A deposit line that follows its article's new quantity is priced so again. Throws
    // platform::Error for a quantity or base quantity of 0.
    void Berechnen();

    // The columns of the deposit line in a sale's line table (tbBestellung), in the order they
    // are set, for the sale's customer and the moment of booking: EAN "401-Pfand", group
    // "Pfand", no purchase price, no flags, no promotion.
    std::vector<std::pair<QString, ado::Variant>> Spalten(qint32 kundenNr) const;
};

// The deposit line for menge of an article with these deposit values, whose line refers its
// prices to basisMenge in the unit einheit: nothing when IsPfand is off or PfandVKPreis is not
// above 0. The gross unit price is the net deposit price with VAT to the cent (halves
// upwards), the gross total that price times menge / basisMenge, the net total derived back
// from the gross total, both totals stored to the cent (LineTotal), the net unit price the
// net total per price unit. The quantity's sign carries through: a return gives a negative
// line. A sale to a customer not liable to VAT (steuerFrei) sells the deposit as it sells the
// article, net: rate 0, and the gross prices equal the net prices just formed. Throws
// platform::Error when a price cannot be formed (a quantity or base quantity of 0).
VYXREGELN_EXPORT std::optional<PfandZeile> AddPfand(const PfandArtikel &artikel, double menge, double basisMenge,
                                                   const QString &einheit = {}, bool steuerFrei = false);

// AddPfand for the article with this EAN: nothing when there is no such article. Throws
// platform::Error when the article cannot be read.
VYXREGELN_EXPORT std::optional<PfandZeile> FindPfandZeile(ado::Connection &connection, const QString &ean,
                                                         double menge, double basisMenge,
                                                         const QString &einheit = {}, bool steuerFrei = false);

// Whether a sale line of EAN "401-Pfand" with this designation is the deposit line written
// for a line of the article artikelEan: the article carries a deposit of that designation.
// Throws platform::Error when the article cannot be read.
VYXREGELN_EXPORT bool IstPfandZeileVon(ado::Connection &connection, const QString &artikelEan,
                                       const QString &bezeichnung);

} // namespace VyxRegeln
