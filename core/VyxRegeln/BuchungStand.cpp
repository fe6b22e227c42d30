/*
 * Builds the SQL that keeps replaced versions of lines and heads, and the SQL that reads them back
 * for a period. ZeileErsetzen and KopfErsetzen copy the current row with INSERT ... SELECT, so
 * they must run before that row is changed or deleted. The remaining functions return text whose
 * "?" the caller binds in the order they appear.
 */
#include "BuchungStand.h"

#include <Connection.h>
#include <Variant.h>

namespace VyxRegeln::BuchungStand {

// Used for reading and writing on both tables, so a column added here must exist in
// tbBuchungDetail and in tbBuchungDetailAlt.
const char *ZeilenSpalten()
{
    return "Pos, EAN, WarenGruppe, Bezeichnung, Konto, BasisMenge, Menge, Einheit, SteuerSatz, EinzelPreis, "
           "EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsNegativBuchung, Rabatt, OriginalPreis, RetourDetailID, "
           "Datev_IsActiv, Datev_Umsatz, Datev_SH, Datev_BelegNr, Datev_BelegTyp, Datev_KontoNr, Datev_DebitorNr, "
           "Datev_ErloesKonto, Datev_GegenKonto, Datev_SachKonto, Datev_KostenStelle";
}

const char *KopfSpalten()
{
    return "BuchungID, BelegTyp, BelegNr, AbschlussID, Datum, Zeit, PersonalName, Maschine, KundenNr, IsSteuerBar, "
           "Netto, Brutto, Ust, Gegeben, RueckGeld, ZahlArt, KartenTyp, ZahlungEingang, IsVerbucht, IsStorniert, "
           "IsGedruckt, StornoGrund, StornoDatum, StornoZeit, "
           "Anrede, Name, Vorname, Firma, Zusatz, Strasse, PLZ, Ort, Land, KundenRabatt, UstID";
}

// An unknown detailID copies nothing and raises no error here.
void ZeileErsetzen(ado::Connection &connection, qint64 detailID, const QDateTime &jetzt)
{
    const QString spalten = QString::fromLatin1(ZeilenSpalten());
    connection.Execute(QStringLiteral("INSERT INTO tbBuchungDetailAlt (DetailID, BuchungID, Datum, Zeit, ErsetztDatum, "
                                      "ErsetztZeit, %1) SELECT ID, BuchungID, Datum, Zeit, ?, ?, %1 FROM tbBuchungDetail "
                                      "WHERE ID=?;")
                           .arg(spalten),
                       {ado::Variant(jetzt.date()), ado::Variant(jetzt.time()), ado::Variant(detailID)});
}

void KopfErsetzen(ado::Connection &connection, qint32 buchungID, const QDateTime &jetzt)
{
    const QString spalten = QString::fromLatin1(KopfSpalten());
    const QDate tag = jetzt.date();
    // The day test is a half-open range, so it also matches a stored date that carries a time. The
    // six values follow the order of the "?", which is why buchungID and tag appear twice.
    connection.Execute(QStringLiteral("INSERT INTO tbBuchungAlt (ErsetztDatum, ErsetztZeit, %1) SELECT ?, ?, %1 FROM "
                                      "tbBuchung WHERE BuchungID=? AND NOT EXISTS (SELECT 1 FROM tbBuchungAlt a WHERE "
                                      "a.BuchungID=? AND a.ErsetztDatum>=? AND a.ErsetztDatum<?);")
                           .arg(spalten),
                       {ado::Variant(tag), ado::Variant(jetzt.time()), ado::Variant(buchungID), ado::Variant(buchungID),
                        ado::Variant(tag), ado::Variant(tag.addDays(1))});
}

std::string KopfZumZeitraum(const std::string &auswahl)
{
    // A version replaced on the day after the period's last or later stood at the period's end:
    // of those, the first replaced. "x >= ? AND x >= ?" is x from the day after the last on.
    const std::string spalten = KopfSpalten();
    const std::string gewaehlt = auswahl.empty() ? std::string() : auswahl + " AND ";
    // For March, bind 1 March and 1 April. A head changed on 10 April is dropped by the first
    // branch and supplied by the second, so UNION ALL does not list it twice. The "?" of auswahl
    // come first.
    return "(SELECT " + spalten + " FROM tbBuchung WHERE " + gewaehlt
           + "NOT EXISTS (SELECT 1 FROM tbBuchungAlt a WHERE a.BuchungID = tbBuchung.BuchungID "
             "AND a.ErsetztDatum >= ? AND a.ErsetztDatum >= ?) UNION ALL SELECT "
           + spalten + " FROM tbBuchungAlt WHERE " + KopfAltZumZeitraum() + ") AS tbBuchung";
}

std::string KopfAltZumZeitraum()
{
    // The lowest ID wins: with changes on 10 April and 3 May, March gets the version replaced on
    // 10 April, April the one replaced on 3 May.
    return "tbBuchungAlt.ErsetztDatum >= ? AND tbBuchungAlt.ErsetztDatum >= ? AND NOT EXISTS (SELECT 1 FROM tbBuchungAlt "
           "e WHERE e.BuchungID = tbBuchungAlt.BuchungID AND e.ErsetztDatum >= ? AND e.ErsetztDatum >= ? AND e.ID < "
           "tbBuchungAlt.ID)";
}

std::string ErsetzteZeilen(bool gebucht)
{
    // A line booked on 5 March and replaced on 10 April appears under 5 March with gebucht,
    // otherwise under 10 April. Amounts keep their booked sign in both cases.
    return std::string("(SELECT DetailID AS ID, BuchungID, ") + (gebucht ? "Datum, Zeit" : "ErsetztDatum AS Datum, "
                                                                                          "ErsetztZeit AS Zeit")
           + ", " + ZeilenSpalten() + " FROM tbBuchungDetailAlt) AS tbBuchungDetail";
}

} // namespace VyxRegeln::BuchungStand
