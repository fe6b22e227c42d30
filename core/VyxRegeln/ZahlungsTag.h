#pragma once

#include <string>

// The day a document head of tbBuchung belongs to in the register's lists of whole days, and
// the day on which the GoBD export shows an invoice's payment at the register: an invoice paid
// at the register ("RG" paid "BAR" or "KARTE", the moment of its payment in ZahlungEingang) to
// the day it was paid, which is the day its till period counts it; every other head to its
// Datum. SQL text, an expression of the head's columns, for comparison with the bounds of a
// period (first day, day after the last).
namespace VyxRegeln {

inline std::string ZahlungsTagSql()
{
    return "IIF(BelegTyp='RG' AND (ZahlArt='BAR' OR ZahlArt='KARTE') AND ZahlungEingang IS NOT NULL, ZahlungEingang, "
           "Datum)";
}

} // namespace VyxRegeln
