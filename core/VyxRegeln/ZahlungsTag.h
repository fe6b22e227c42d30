#pragma once

// The day a document head of tbBuchung belongs to in the lists and exports of whole days: an
// invoice paid at the register ("RG" paid "BAR" or "KARTE", the moment of its payment in
// ZahlungEingang) to the day it was paid, which is the day its till period counts it; every
// other head to its Datum. SQL text, an expression of the head's columns, for comparison with
// the bounds of a period (first day, day after the last). The second is the day a line of
// tbBuchungDetail belongs to, for statements that join the lines and name the columns by table:
// the day its invoice was paid at the register, else its own Datum (a line added to the
// document later has the day it was added), and the head's Datum where the line has none.
namespace VyxRegeln {

inline constexpr const char ZahlungsTagSql[] =
    "IIF(BelegTyp='RG' AND (ZahlArt='BAR' OR ZahlArt='KARTE') AND ZahlungEingang IS NOT NULL, ZahlungEingang, Datum)";
inline constexpr const char ZahlungsTagSqlZeile[] =
    "IIF(tbBuchung.BelegTyp='RG' AND (tbBuchung.ZahlArt='BAR' OR tbBuchung.ZahlArt='KARTE') AND tbBuchung.ZahlungEingang IS "
    "NOT NULL, tbBuchung.ZahlungEingang, COALESCE(tbBuchungDetail.Datum, tbBuchung.Datum))";

} // namespace VyxRegeln
