#pragma once

// The day a document head of tbBuchung belongs to in the lists and exports of whole days: an
// invoice paid at the register ("RG" paid "BAR" or "KARTE", the moment of its payment in
// ZahlungEingang) to the day it was paid, which is the day its till period counts it; every
// other head to its Datum. SQL text, an expression of the head's columns, for comparison with
// the bounds of a period (first day, day after the last); the second form names them by table,
// for statements that join the lines.
namespace VyxRegeln {

inline constexpr const char ZahlungsTagSql[] =
    "IIF(BelegTyp='RG' AND (ZahlArt='BAR' OR ZahlArt='KARTE') AND ZahlungEingang IS NOT NULL, ZahlungEingang, Datum)";
inline constexpr const char ZahlungsTagSqlBuchung[] =
    "IIF(tbBuchung.BelegTyp='RG' AND (tbBuchung.ZahlArt='BAR' OR tbBuchung.ZahlArt='KARTE') AND tbBuchung.ZahlungEingang IS "
    "NOT NULL, tbBuchung.ZahlungEingang, tbBuchung.Datum)";

} // namespace VyxRegeln
