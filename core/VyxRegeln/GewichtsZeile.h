#pragma once

#include "vyxregeln_export.h"

#include <QString>

#include <optional>

// How the line of a weighed article shows its quantity and what its unit price is the price
// of: the sale grid and the receipt show it alike.
namespace VyxRegeln {

struct GewichtsZeile
{
    QString Menge; // "0,350 kg", "350 g"
    QString Je;    // "kg", "100 g": the unit price is per this
};

// For a quantity menge in the unit einheit whose prices refer to basisMenge of that unit: a
// unit of weight shows kilograms to the gram and grams whole, with the unit, and the price per
// the base quantity (per unit when it is 0 or 1). Nothing for any other unit.
VYXREGELN_EXPORT std::optional<GewichtsZeile> GewichtsAnzeige(double menge, const QString &einheit, double basisMenge);

} // namespace VyxRegeln
