#pragma once

#include <string>
#include <string_view>

// The day a document head of tbBuchung belongs to in the lists and exports of whole days: an
// invoice paid at the register ("RG" paid "BAR" or "KARTE", the moment of its payment in
// ZahlungEingang) to the day it was paid, which is the day its till period counts it; every
// other head to its Datum. SQL text, an expression of the head's columns, for comparison with
// the bounds of a period (first day, day after the last).
namespace VyxRegeln {

// The rule with its columns named by kopf (empty, or "tbBuchung." where lines are joined) and
// sonst, the day where the document was not paid at the register (the head's Datum if empty).
inline std::string ZahlungsTagSql(std::string_view kopf = {}, std::string_view sonst = {})
{
    const std::string k(kopf);
    return "IIF(" + k + "BelegTyp='RG' AND (" + k + "ZahlArt='BAR' OR " + k + "ZahlArt='KARTE') AND " + k
           + "ZahlungEingang IS NOT NULL, " + k + "ZahlungEingang, " + (sonst.empty() ? k + "Datum" : std::string(sonst))
           + ")";
}

// The day a line of tbBuchungDetail belongs to, for statements that join the lines and name
// the columns by table: the day its invoice was paid at the register, else its own Datum (a
// line added to the document later has the day it was added), and the head's Datum where the
// line has none.
inline std::string ZahlungsTagSqlZeile()
{
    return ZahlungsTagSql("tbBuchung.", "COALESCE(tbBuchungDetail.Datum, tbBuchung.Datum)");
}

} // namespace VyxRegeln
