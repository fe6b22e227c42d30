#include "ExportTables.h"

#include <BuchungStand.h>
#include <ZahlungsTag.h>

#include <array>
#include <string>
#include <cstddef>
#include <string_view>

namespace VyxGoBDExport {

namespace {

using K = FieldKind;
using T = IndexType;

// The columns of a document head (invoices, credit notes, register receipts). The register
// receipts have no customer columns and some descriptions of their own.
std::vector<ExportColumn> headColumns(bool receipts)
{
    std::vector<ExportColumn> columns = {
        {"BelegNr", "BelegNr", K::Plain, "Eindeutige Belegnummer der Buchung", T::AlphaNumeric},
        {"AbschlussNr", "AbschlussID AS AbschlussNr", K::Plain, "Nummer des Kassenabschluss", T::AlphaNumeric},
        {"Datum", "Datum", K::Date, "Datum der Buchung", T::Date},
        {"Zeit", "Zeit", K::Time, "Zeit der Buchung", T::Date},
        {"Mitarbeiter", "PersonalName AS Mitarbeiter", K::Plain,
         receipts ? "Angemeldeter Mitarbeiter" : "Name des angemeldeten Mitarbeiter", T::AlphaNumeric},
        {"Station", "Maschine AS Station", K::Plain, "Name des PC", T::AlphaNumeric},
    };
    if (!receipts) {
        columns.push_back({"KundenNr", "KundenNr", K::Plain, "Kundennummer", T::AlphaNumeric});
        columns.push_back({"UstAktiv", "IsSteuerBar as UstAktiv", K::Boolean,
                           "Kennzeichen, ob Umsatzsteuer berechnet wird (z.B. Lieferung ins Ausland mit Angabe der "
                           "UstID)",
                           T::AlphaNumeric});
    }
    const std::vector<ExportColumn> rest = {
        {"Netto", "Netto", K::Fixed4, "Nettobetrag der Buchung", T::Numeric},
        {"Brutto", "Brutto", K::Fixed4, "Bruttobetrag der Buchung", T::Numeric},
        {"Ust", "Ust", K::Fixed4, "Umsatzsteuerbetrag der Buchung", T::Numeric},
        {"Zahlart", "Zahlart", K::Plain,
         receipts ? "z.B. Bar, Karte, Einlage, Entnahme" : "z.B. Bar, Überweisung, Paypal, etc.", T::AlphaNumeric},
        {"ZahlDatum", "ZahlungEingang AS ZahlDatum", K::Date, "Datum des Zahlungseingang", T::Date},
        {"IstVerbucht", "IsVerbucht as IstVerbucht", K::Boolean, "Kennzeichen, ob die Buchung bezahlt wurde",
         T::AlphaNumeric},
        {"IstStorniert", "IsStorniert as IstStorniert", K::Boolean, "Kennzeichen, ob die Buchung storniert wurde",
         T::AlphaNumeric},
        {"Stornogrund", "Stornogrund", K::Plain,
         receipts ? "Beschreiung, warum storniert wurde" : "Beschreibung, warum storniert wurde", T::AlphaNumeric,
         LineBreaks::Dash},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

// A line's unit prices, one rule for every table of lines: the gross price of one unit as booked,
// the net price of one unit from it at the line's rate (so a deposit's net unit price does not
// depend on how many were booked, whose rounded total the line's own net unit price follows),
// both signed so that quantity times unit price has the sign of the line's total (a return:
// quantity -1 at 4.49 gives -4.49).
struct UnitPrices
{
    std::string netto;
    std::string brutto;

    explicit UnitPrices(const std::string &of)
    {
        const std::string sign =
            "(CASE WHEN " + of + "Menge * " + of + "GesamtPreisBrutto < 0 THEN -1 ELSE 1 END)";
        brutto = sign + " * ABS(" + of + "EinzelPreisBrutto) AS EPBrutto";
        netto = sign + " * (CASE WHEN " + of + "EinzelPreisBrutto IS NULL OR " + of + "EinzelPreisBrutto = 0 THEN ABS("
                + of + "EinzelPreis) ELSE ROUND(ABS(" + of + "EinzelPreisBrutto) / (1 + COALESCE(" + of
                + "SteuerSatz,0) / 100.0),4) END) AS EPNetto";
    }
};

const UnitPrices &unitPrices(bool derivedLines)
{
    static const UnitPrices lines("Zeilen.");
    static const UnitPrices table("");
    return derivedLines ? lines : table;
}

// Where a document's line and its cancellation belong. A line belongs to the period of its own
// day (a line added to an invoice later has the day it was added), whenever the invoice is paid.
// A line a later change replaced (tbBuchungDetailAlt, VyxRegeln::BuchungStand) stays in the
// period of its own day and is booked back in the period of the change, with the change's day
// and time and the prices negated. A document cancelled (its StornoDatum set: through the
// order list, a receipt through the register's journal) gives each of its lines once more in
// the period of that day, booked back in the same way, as a credit note carries an invoice's
// lines. So a period's files hold the bookings made in it, and what an earlier period's files
// gave stays as it was after a later correction, as in the DATEV export. A head is listed, as
// it stood at the end of the period, in every period in which it has its own day, a line, a
// replaced line's day, its cancellation or, for an invoice paid at the register, the day of its
// payment (VyxRegeln::ZahlungsTagSql), which the day's till period counts; documents cancelled
// before the cancellation's day was recorded are listed as before.
struct DocumentRules
{
    // The WHERE conditions of the heads of tbBuchung: invoices, credit notes, both (customers);
    // six pairs of period marks each.
    std::string heads[3];
    // The derived table "Zeilen" of the lines of invoices, credit notes and receipts.
    std::string lines[3];

    // The condition on a head's kind in a form no index serves, where the head is found by its key
    // or a line's day: SQLite, which has no figures of the company's tables, would otherwise read
    // every head of the kind by the index of the kind.
    static std::string unindexedKind(const std::string &condition)
    {
        return "IIF(" + condition + ", 1, 0) = 1";
    }

    // lineDay: the lines belong to the period of their own day, or of their document's where
    // they have none; otherwise to the document's day. Each part of the union is found through
    // an index of its day.
    static std::string lineRows(const char *kind, bool lineDay)
    {
        const std::string common = "tbBuchung.BelegNr, tbBuchungDetail.ID, tbBuchungDetail.EAN, "
                                   "tbBuchungDetail.Bezeichnung, tbBuchungDetail.Einheit, tbBuchungDetail.SteuerSatz, "
                                   "tbBuchungDetail.Rabatt, tbBuchungDetail.OriginalPreis";
        // The lines of the documents of the kind, from tbBuchungDetail or from the lines a later
        // change replaced, under its name. Lines chosen by their own day are found by it, not by
        // the kind of their document (unindexedKind), those chosen by their document's day by both.
        const auto join = [kind](const std::string &lines, bool byLine = true) {
            const std::string sameKind = "tbBuchung.BelegTyp='" + std::string(kind) + "'";
            return " FROM tbBuchung INNER JOIN " + lines + " ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID WHERE ("
                   + (byLine ? unindexedKind(sameKind) : sameKind) + ")";
        };
        const std::string booked = "tbBuchungDetail.Menge, tbBuchungDetail.EinzelPreis, tbBuchungDetail.EinzelPreisBrutto, "
                                   "tbBuchungDetail.GesamtPreis, tbBuchungDetail.GesamtPreisBrutto";
        const std::string bookedBack = "tbBuchungDetail.Menge, -tbBuchungDetail.EinzelPreis, "
                                       "-tbBuchungDetail.EinzelPreisBrutto, -tbBuchungDetail.GesamtPreis, "
                                       "-tbBuchungDetail.GesamtPreisBrutto";
        const std::string ownDay = " AND (tbBuchungDetail.Datum >= ? AND tbBuchungDetail.Datum < ?)";
        const std::string headDay = " AND (tbBuchung.Datum >= ? AND tbBuchung.Datum < ?)";
        const std::string lines = "SELECT " + common + ", 0 AS Umkehr, tbBuchungDetail.Datum, tbBuchungDetail.Zeit, "
                                  + booked;
        std::string rows = " FROM (" + lines
                           + (lineDay ? join("tbBuchungDetail") + ownDay + " UNION ALL " + lines
                                            + join("tbBuchungDetail", false) + " AND (tbBuchungDetail.Datum IS NULL)"
                                            + headDay
                                      : join("tbBuchungDetail", false) + headDay);
        rows += " UNION ALL SELECT " + common + ", 0, tbBuchungDetail.Datum, tbBuchungDetail.Zeit, " + booked
                + join(VyxRegeln::BuchungStand::ErsetzteZeilen(true)) + ownDay + " UNION ALL SELECT " + common
                + ", 1, tbBuchung.StornoDatum, tbBuchung.StornoZeit, " + bookedBack + join("tbBuchungDetail", false)
                + " AND (tbBuchung.IsStorniert<>0) AND (tbBuchung.StornoDatum >= ? AND tbBuchung.StornoDatum < ?)"
                + " UNION ALL SELECT " + common + ", 1, tbBuchungDetail.Datum, tbBuchungDetail.Zeit, " + bookedBack
                + join(VyxRegeln::BuchungStand::ErsetzteZeilen(false)) + ownDay;
        return rows + ") AS Zeilen ";
    }

    // The keys of the heads of the kinds, as they stand now, that may belong to the period, each
    // part found through an index of its day: a head's own day, the day of its payment at the
    // register (invoices), of its cancellation, a replaced line's days, and a line's day where it
    // is not its head's. The conditions of heads then choose.
    static std::string candidates(const std::string &kinds, bool invoices)
    {
        std::string keys = "BuchungID IN (SELECT BuchungID FROM tbBuchung WHERE BelegTyp IN (" + kinds
                           + ") AND Datum >= ? AND Datum < ?";
        if (invoices)
            keys += " UNION SELECT BuchungID FROM tbBuchung WHERE BelegTyp='RG' AND ZahlungEingang >= ? AND "
                    "ZahlungEingang < ?";
        return keys + " UNION SELECT BuchungID FROM tbBuchung WHERE BelegTyp IN (" + kinds
               + ") AND StornoDatum >= ? AND StornoDatum < ?"
                 " UNION SELECT BuchungID FROM tbBuchungDetail WHERE Datum >= ? AND Datum < ? AND EXISTS (SELECT 1 "
                 "FROM tbBuchung k WHERE k.BuchungID = tbBuchungDetail.BuchungID AND k.BelegTyp IN (" + kinds
               + ") AND NOT (k.Datum >= ? AND k.Datum < ?))"
                 " UNION SELECT BuchungID FROM tbBuchungDetailAlt WHERE Datum >= ? AND Datum < ?"
                 " UNION SELECT BuchungID FROM tbBuchungDetailAlt WHERE ErsetztDatum >= ? AND ErsetztDatum < ?)";
    }

    DocumentRules()
    {
        const std::string paid = VyxRegeln::ZahlungsTagSql();
        const std::string line = "COALESCE(tbBuchungDetail.Datum, tbBuchung.Datum)";
        const std::string inPeriod =
            "((Datum >= ? AND Datum < ?) OR (" + paid + " >= ? AND " + paid + " < ?) OR EXISTS (SELECT 1 FROM "
            "tbBuchungDetail WHERE tbBuchungDetail.BuchungID = tbBuchung.BuchungID AND " + line + " >= ? AND " + line
            + " < ?) OR EXISTS (SELECT 1 FROM tbBuchungDetailAlt WHERE tbBuchungDetailAlt.BuchungID = tbBuchung.BuchungID "
              "AND ((tbBuchungDetailAlt.Datum >= ? AND tbBuchungDetailAlt.Datum < ?) OR (tbBuchungDetailAlt.ErsetztDatum "
              ">= ? AND tbBuchungDetailAlt.ErsetztDatum < ?))) OR (IsStorniert<>0 AND StornoDatum >= ? AND StornoDatum < ?))";
        // SQLite takes the kind into each part of versions, where the candidates' keys find the heads.
        heads[0] = "((" + unindexedKind("BelegTyp='RG'") + ") AND " + inPeriod + ")";
        heads[1] = "((" + unindexedKind("BelegTyp='GS'") + ") AND " + inPeriod + ")";
        heads[2] = "((" + unindexedKind("BelegTyp='RG' OR BelegTyp='GS'") + ") AND " + inPeriod + ")";
        const auto from = [](const std::string &auswahl) {
            return " FROM " + VyxRegeln::BuchungStand::KopfZumZeitraum(auswahl) + " ";
        };
        versions[0] = from(candidates("'RG'", true));
        versions[1] = from(candidates("'GS'", false));
        versions[2] = from(candidates("'RG','GS'", true));
        versions[3] = from({});
        lines[0] = lineRows("RG", true);
        lines[1] = lineRows("GS", true);
        // A register receipt is never changed after it was booked: its lines by its day, those of
        // a receipt cancelled in the register's journal booked back on the cancellation's day.
        lines[2] = lineRows("BN", false);
        receipts = "((BelegTyp='BN' AND Datum >= ? AND Datum < ?) OR (BelegTyp='BN' AND IsStorniert<>0 AND "
                   "StornoDatum >= ? AND StornoDatum < ?))";
    }

    // The FROM of the heads' files: each head as it stood at the end of the period, of those of
    // heads that may belong to it (invoices, credit notes, both), and of all (the receipts, whose
    // conditions the heads' indexes serve).
    std::string versions[4];
    // The WHERE conditions of the register receipts: by their day and the day of a cancellation.
    std::string receipts;
};

const DocumentRules &documentRules()
{
    static const DocumentRules rules;
    return rules;
}

TableDefinition headTable(const char *name, const char *statusText, const std::string &from, const char *condition,
                          const char *description, const char *detail, const char *failureFirst)
{
    const bool receipts = name == std::string_view("KassenBuchung");
    TableDefinition table{name, statusText, from.c_str(), nullptr, condition, "ORDER BY BelegNr ASC;", false,
                          description, true, true, true, headColumns(receipts), {{"BelegNr", detail}},
                          failureFirst, "Es ist ein Fehler in der Tabelle tbBuchung aufgetreten."};
    if (!receipts)
        table.foreignKeys.push_back({"KundenNr", "Kunden"});
    table.foreignKeys.push_back({"AbschlussNr", "KassenAbschluss"});
    return table;
}

// The lines of one kind of document, from the derived table of DocumentRules.
TableDefinition detailTable(const char *name, const char *statusText, const std::string &lines,
                            const char *description, const char *eanDescription, const char *unitDescription,
                            const char *failureFirst)
{
    return {name,
            statusText,
            lines.c_str(),
            nullptr,
            nullptr,
            "ORDER BY Zeilen.BelegNr ASC, Zeilen.Umkehr ASC, Zeilen.ID ASC, Zeilen.Datum ASC, Zeilen.Zeit ASC;",
            false,
            description,
            true,
            true,
            false,
            {
                {"BelegNr", "Zeilen.BelegNr AS BelegNr", K::Plain, "Belegnummer zur Buchung", T::AlphaNumeric},
                {"Datum", "Zeilen.Datum AS Datum", K::Date, "Datum der Buchung", T::Date},
                {"Zeit", "Zeilen.Zeit AS Zeit", K::Time, "Zeit der Buchung", T::Date},
                {"EAN", "Zeilen.EAN AS EAN", K::Plain, eanDescription, T::AlphaNumeric},
                {"Artikelname", "Zeilen.Bezeichnung AS Artikelname", K::Plain, "Bezeichnung des Artikels",
                 T::AlphaNumeric, LineBreaks::Removed},
                {"Menge", "Zeilen.Menge AS Menge", K::Fixed3, "gebuchte Menge des Artikels", T::Numeric},
                {"Einheit", "Zeilen.Einheit AS Einheit", K::Plain, unitDescription, T::AlphaNumeric},
                {"Steuersatz", "Zeilen.SteuerSatz AS Steuersatz", K::Fixed2, "Steuersatz des Artikels", T::Numeric},
                {"EPNetto", unitPrices(true).netto.c_str(), K::Fixed4, "Einzelpreis Netto", T::Numeric},
                {"EPBrutto", unitPrices(true).brutto.c_str(), K::Fixed4, "Einzelpreis Brutto", T::Numeric},
                {"GPNetto", "Zeilen.GesamtPreis AS GPNetto", K::Fixed4, "Gesamtpreis Netto", T::Numeric},
                {"GPBrutto", "Zeilen.GesamtPreisBrutto AS GPBrutto", K::Fixed4, "Gesamtpreis Brutto", T::Numeric},
                {"Rabatt", "Zeilen.Rabatt AS Rabatt", K::Fixed2, "Höhe des vergebenen Rabatt", T::Numeric},
                {"Originalpreis", "Zeilen.OriginalPreis AS Originalpreis", K::Fixed4,
                 "Der Originalpreis Netto des Artikels (Rabattvergabe, Preisänderung beim Buchen)", T::Numeric},
            },
            {},
            failureFirst,
            "Es ist ein Fehler in der Tabelle tbBuchungDetail aufgetreten."};
}

// The first columns of both article protocols.
std::vector<ExportColumn> protocolColumns()
{
    return {
        {"ProtokollID", "ID AS ProtokollID", K::Plain, "Fortlaufende ID des Datensatz", T::AlphaNumeric},
        {"Datum", "Datum", K::Date, "Datum der Erstellung", T::Date},
        {"Station", "Maschine AS Station", K::Plain, "Name des PC", T::AlphaNumeric},
        {"Modul", "Modul", K::Plain, "Name der Programmfunktion", T::AlphaNumeric},
        {"Mitarbeiter", "PersonalName AS Mitarbeiter", K::Plain, "Name des angemeldeten Mitarbeiter", T::AlphaNumeric},
        {"EAN", "EAN", K::Plain, "Artikelnummer", T::AlphaNumeric},
    };
}

TableDefinition protocolTable(const char *name, const char *statusText, const char *from, const char *description,
                              std::vector<ExportColumn> own, const char *failureSecond)
{
    std::vector<ExportColumn> columns = protocolColumns();
    columns.insert(columns.end(), own.begin(), own.end());
    return {name, statusText, from, "Datum", nullptr, "ORDER BY ID DESC;", false, description, true, true, true,
            std::move(columns), {}, "Die steuerrelevanten Artikeldaten konnten nicht exportiert werden.",
            failureSecond};
}

std::array<TableDefinition, TableCount> makeDefinitions()
{
    return {{
        // Artikel
        {"Artikel",
         "Steuerrelevante Artikeldaten werden erzeugt und geschrieben...",
         " FROM tbArtikel;",
         nullptr,
         nullptr,
         "",
         false,
         "Stammdaten-Artikel",
         false,
         true,
         true,
         {
             {"EAN", "EAN", K::Plain, "Artikelnummer", T::AlphaNumeric},
             {"PLU", "PLU", K::Plain, "Optionale Artikelnummer", T::AlphaNumeric},
             {"Warengruppe", "WarenGruppe AS Warengruppe", K::Plain, "Bezeichnung der Warengruppe", T::AlphaNumeric},
             {"Artikelname", "Bezeichnung AS Artikelname", K::Plain, "Bezeichnung des Artikels", T::AlphaNumeric},
             {"Zusatz1", "Zusatz1", K::Plain, "Zusatzinformationen zum Artikel", T::AlphaNumeric},
             {"Zusatz2", "Zusatz2", K::Plain, "Zusatzinformationen zum Artikel", T::AlphaNumeric},
             {"Zusatz3", "Zusatz3", K::Plain, "Zusatzinformationen zum Artikel", T::AlphaNumeric},
             {"Steuersatz", "SteuerSatz AS Steuersatz", K::Fixed2, "Steuersatz des Artikels", T::Numeric},
             {"EKPreis", "EKPreis", K::Fixed4, "Einkaufspreis Netto", T::Numeric},
             {"VKPreis1", "VKPreis1", K::Fixed4, "Verkaufspreis 1 Netto", T::Numeric},
             {"VKPreis2", "VKPreis2", K::Fixed4, "Verkaufspreis 2 Netto", T::Numeric},
             {"VKPreis3", "VKPreis3", K::Fixed4, "Verkaufspreis 3 Netto", T::Numeric},
             {"Einheit", "Einheit", K::Plain, "z.B. Stück, Gramm, Paket", T::AlphaNumeric},
             {"IstBestand", "IstBestand", K::Fixed3, "Tatsächlicher Lagerbestand", T::Numeric},
         },
         {{"EAN", "ArtikelLagerProtokoll"}, {"EAN", "ArtikelPreisProtokoll"}, {"EAN", "Wareneingang"}},
         "Die steuerrelevanten Artikeldaten konnten nicht exportiert werden.",
         "Es ist ein Fehler in der Tabelle tbArtikel aufgetreten."},
        // ArtikelLagerProtokoll
        protocolTable("ArtikelLagerProtokoll", "Das Artikellager Protokoll wird erzeugt und geschrieben...",
                      " FROM tbArtikelLagerProtokoll ", "Lagerbuchungen aller Artikel",
                      {
                          {"Vorgang", "Aktion AS Vorgang", K::Plain,
                           "Beschreibung des Vorgangs z.B. Lagerzugang, Lagerabgang", T::AlphaNumeric},
                          {"Menge", "Menge", K::Fixed3, "Gebuchte Menge", T::Numeric},
                          {"Einheit", "Einheit", K::Plain, "z.B. Stück, Gramm, Paket", T::AlphaNumeric},
                          {"OldBestand", "OldBestand", K::Fixed3, "Alter Lagerbestand", T::Numeric},
                          {"NewBestand", "NewBestand", K::Fixed3, "Neuer Lagerbestand", T::Numeric},
                      },
                      "Es ist ein Fehler in der Tabelle tbArtikelLagerProtokoll aufgetreten."),
        // ArtikelPreisProtokoll
        protocolTable("ArtikelPreisProtokoll", "Das Artikelpreis Protokoll wird erzeugt und geschrieben...",
                      " FROM tbArtikelPreisProtokoll ", "Preisveränderungen aller Artikel",
                      {
                          {"EKPreis_Old", "EKPreis_Old", K::Fixed4, "Alter Einkaufspreis Netto", T::Numeric},
                          {"EKPreis", "EKPreis", K::Fixed4, "Neuer Einkaufspreis Netto", T::Numeric},
                          {"VKPreis1_Old", "VKPreis1_Old", K::Fixed4, "Alter Verkaufspreis 1 Netto", T::Numeric},
                          {"VKPreis1", "VKPreis1", K::Fixed4, "Neuer Verkaufspreis 1 Netto", T::Numeric},
                          {"VKPreis2_Old", "VKPreis2_Old", K::Fixed4, "Altere Verkaufspreis 2 Netto", T::Numeric},
                          {"VKPreis2", "VKPreis2", K::Fixed4, "Neuer Verkaufspreis 2 Netto", T::Numeric},
                          {"VKPreis3_Old", "VKPreis3_Old", K::Fixed4, "Alter Verkaufspreis 3 Netto", T::Numeric},
                          {"VKPreis3", "VKPreis3", K::Fixed4, "Neuer Verkaufspreis 3 Netto", T::Numeric},
                      },
                      "Es ist ein Fehler in der Tabelle tbArtikelPreisProtokoll aufgetreten."),
        // Wareneingang
        {"Wareneingang",
         "Das Wareneingänge werden erzeugt und geschrieben...",
         " FROM tbArtikelWarenEingang ",
         "EingangDatum",
         nullptr,
         "ORDER BY EingangID ASC;",
         false,
         "Wareneingänge",
         true,
         true,
         true,
         {
             {"EingangNr", "EingangID AS EingangNr", K::Plain, "Eindeutige Nummer des Wareneingang", T::AlphaNumeric},
             {"Station", "Maschine AS Station", K::Plain, "Name des PC", T::AlphaNumeric},
             {"EAN", "EAN", K::Plain, "Artikelnummer", T::AlphaNumeric},
             {"Artikelname", "Bezeichnung AS Artikelname", K::Plain, "Bezeichnung des Artikel", T::AlphaNumeric},
             {"Menge", "Menge", K::Fixed3, "Gebuchte Menge des Artikel", T::Numeric},
             {"Einheit", "Einheit", K::Plain, "z.B. Stück, Gramm, Paket, etc.", T::AlphaNumeric},
             {"IstVerbucht", "IsVerbucht AS IstVerbucht", K::Boolean, "Kennzeichen, ob der Wareneingang verbucht wurde",
              T::AlphaNumeric},
             {"EingangDatum", "EingangDatum", K::Date, "Datum an dem der Artikel erfasst wurde", T::Date},
             {"BuchungDatum", "BuchungsDatum", K::Date,
              "Datum an dem der Wareneingang verbucht wurde und die Artikellagerwerte geschrieben wurden", T::Date},
         },
         {},
         "Die steuerrelevanten Artikeldaten konnten nicht exportiert werden.",
         "Es ist ein Fehler in der Tabelle tbArtikelWarenEingang aufgetreten."},
        // KassenAbschluss
        {"KassenAbschluss",
         "Kassenabschlüsse werden erzeugt und geschrieben...",
         " FROM tbKassenAbschluss ",
         "StartDatum",
         nullptr,
         "ORDER BY AbschlussID ASC;",
         false,
         "Bewegungsdaten Kassenabschluesse",
         true,
         true,
         true,
         {
             {"AbschlussNr", "AbschlussID AS AbschlussNr", K::Plain, "Fortlaufende Nummer des Kassenabschluss",
              T::AlphaNumeric},
             {"Station", "Maschine AS Station", K::Plain, "Name des PC", T::AlphaNumeric},
             {"Mitarbeiter", "PersonalName AS Mitarbeiter", K::Plain, "Angemeldeter Mitarbeiter", T::AlphaNumeric},
             {"StartDatum", "StartDatum", K::Date, "Startdatum des Kassenabschluss", T::Date},
             {"StartZeit", "StartZeit", K::Time, "StartZeit des Kassenabschluss", T::Date},
             {"EndDatum", "EndDatum", K::Date, "Datum, wann der Kassenabschluss gebucht wurde", T::Date},
             {"EndZeit", "EndZeit", K::Time, "EndZeit des Kassenabschluss", T::Date},
             {"WechselGeld", "WechselGeld", K::Fixed2, "Betrag des Wechselgeld bei Kassenstart", T::Numeric},
             {"SummeKarteBrutto", "KarteBrutto AS SummeKarteBrutto", K::Fixed2, "Summe der Kartenzahlungen Brutto",
              T::Numeric},
             {"SummeKarteNetto", "KarteNetto AS SummeKarteNetto", K::Fixed2, "Summe der Kartenzahlungen Netto",
              T::Numeric},
             {"SummeBarBrutto", "BarBrutto AS SummeBarBrutto", K::Fixed2, "Summe der Barzahlungen Brutto",
              T::Numeric},
             {"SummeBarNetto", "BarNetto AS SummeBarNetto", K::Fixed2, "Summe der Barzahlungen Netto", T::Numeric},
             {"SummeEntnahmen", "Entnahmen AS SummeEntnahmen", K::Fixed2, "Summe der Entnahmen aus der Kasse",
              T::Numeric},
             {"SummeEinlagen", "Einlagen AS SummeEinlagen", K::Fixed2, "Summe der Einlagen in die Kasse",
              T::Numeric},
             {"AnzahlStorno", "StornosAnzahl AS AnzahlStorno", K::Plain, "Anzahl der Stornierungen", T::Numeric},
             {"SummeStorno", "Stornos AS SummeStorno", K::Fixed2, "Summe, Betrag der Stornierungen", T::Numeric},
             {"SummeSollBestand", "SollBestand AS SummeSollBestand", K::Fixed2,
              "Summe des Betrages der in der Kasse sein muss", T::Numeric},
             {"SummeIstBestand", "IstBestand AS SummeIstBestand", K::Fixed2, "Summe des gezählten Betrages der Kasse",
              T::Numeric},
             {"SummeDifferenz", "Differenz AS SummeDifferenz", K::Fixed2,
              "Summe der Kassendifferenz (SummeIstBestand - SummeSollBestand)", T::Numeric},
             {"IstVerbucht", "IsAbschluss AS IstVerbucht", K::Boolean, "Kennzeichen, ob die Kasse abgerechnet ist",
              T::AlphaNumeric},
         },
         {},
         "Die Kassenabschlüsse konnten nicht exportiert werden.",
         "Es ist ein Fehler in der Tabelle tbKassenAbschluss aufgetreten."},
        // KassenBuchung
        headTable("KassenBuchung", "Kassenbuchungen werden erzeugt, verifiziert und geschrieben...", documentRules().versions[3],
                  documentRules().receipts.c_str(),
                  "Bewegungsdaten Kassenbuchungen", "KassenBuchungDetail",
                  "Die Kassenbuchungen konnten nicht exportiert werden."),
        // KassenBuchungDetail
        detailTable("KassenBuchungDetail", "Detailinformationen zu den Kassenbuchungen werden erzeugt und geschrieben...",
                    documentRules().lines[2], "Buchungsdaten zur Tabelle KassenBuchung", "Artikelnummer",
                    "z.B. Stück, Gramm, Paket",
                    "Die Detailinformationen der Kassenbuchungen konnten nicht exportiert werden."),
        // Rechnung
        headTable("Rechnung", "Rechnungen werden erzeugt, verifiziert und geschrieben...", documentRules().versions[0],
                  documentRules().heads[0].c_str(),
                  "Bewegungsdaten Rechnungen", "RechnungDetail", "Die Rechungsdaten konnten nicht exportiert werden."),
        // RechnungDetail
        detailTable("RechnungDetail", "Detailinformationen zu den Rechnungen werden erzeugt und geschrieben...",
                    documentRules().lines[0], "Buchungsdaten zur Tabelle Rechnungen", "Artikelnummer",
                    "z.B. Stück, Gramm, Paket, etc",
                    "Die Detailinformationen der Rechnungsdaten konnten nicht exportiert werden."),
        // Gutschrift
        headTable("Gutschrift", "Gutschriften werden erzeugt, verifiziert und geschrieben...", documentRules().versions[1],
                  documentRules().heads[1].c_str(),
                  "Bewegungsdaten Gutschriften", "GutschriftDetail",
                  "Die Daten der Gutschriften konnten nicht exportiert werden."),
        // GutschriftDetail
        detailTable("GutschriftDetail", "Detailinformationen zu den Gutschriften werden erzeugt und geschrieben...",
                    documentRules().lines[1], "Buchungsdaten zur Tabelle Gutschriften", "Aritkelnummer",
                    "z.B. Stück, Gramm, Paket, etc",
                    "Die Detailinformationen der Gutschriften konnten nicht exportiert werden."),
        // Kunden: one line per customer number, the address of its newest document of those
        // listed in the period, as it stood at the period's end
        {"Kunden",
         "Steuerrelevante Kundendaten werden erzeugt und geschrieben...",
         documentRules().versions[2].c_str(),
         nullptr,
         documentRules().heads[2].c_str(),
         "ORDER BY KundenNr ASC, Datum DESC, Zeit DESC, BuchungID DESC;",
         true,
         "Stammdaten-Kunden",
         false,
         false,
         true,
         {
             {"KundenNr", "KundenNr", K::Plain, "Kundennummer zur Buchung", T::AlphaNumeric},
             {"Anrede", "Anrede", K::Plain, "Anrede des Kunden", T::AlphaNumeric},
             {"Name", "Name", K::Plain, "Nachname des Kunden", T::AlphaNumeric},
             {"Vorname", "Vorname", K::Plain, "Vorname des Kunden", T::AlphaNumeric},
             {"Firma", "Firma", K::Plain, "Firmenbezeichnung", T::AlphaNumeric},
             {"Zusatz", "Zusatz", K::Plain, "Firmenbezeichnung 2", T::AlphaNumeric},
             {"Strasse", "Strasse", K::Plain, "Strasse des Kunden", T::AlphaNumeric},
             {"PLZ", "PLZ", K::Plain, "Postleitzahl des Kunden", T::AlphaNumeric},
             {"Ort", "Ort", K::Plain, "Ort des Kunden", T::AlphaNumeric},
             {"Land", "Land", K::Plain, "Land des Kunden", T::AlphaNumeric},
             {"Rabatt", "KundenRabatt AS Rabatt", K::Fixed2, "Hähe des Rabatt", T::Numeric},
             {"UstID", "UstID", K::Plain, "Umsatzsteuer ID Nummer", T::AlphaNumeric},
         },
         {},
         "Die steuerrelevanten Kundendaten konnten nicht exportiert werden.",
         "Es ist ein Fehler in der Tabelle tbBuchung aufgetreten."},
        // SofortStornos
        {"SofortStornos",
         "Detailinformationen zu den Kassenbuchungen werden erzeugt und geschrieben...",
         " FROM tbStornos ",
         "Datum",
         nullptr,
         "ORDER BY ID DESC;",
         false,
         "Sofortstornos der Kassenbuchungen",
         true,
         true,
         true,
         {
             {"StornoID", "ID AS StornoID", K::Plain, "Fortlaufende ID des Sofortstornos", T::AlphaNumeric},
             {"Datum", "Datum", K::Date, "Datum der Erstellung", T::Date},
             {"Station", "Maschine AS Station", K::Plain, "Name des PC", T::AlphaNumeric},
             {"Mitarbeiter", "PersonalName AS Mitarbeiter", K::Plain, "Name des angemeldeten Mitarbeiter",
              T::AlphaNumeric},
             {"EAN", "EAN", K::Plain, "Artikelnummer", T::AlphaNumeric},
             {"WarenGruppe", "WarenGruppe", K::Plain, "Name der Warengruppe", T::AlphaNumeric, LineBreaks::Removed},
             {"ArtikelName", "ArtikelName", K::Plain, "Name / Bezeichnung des Artikels", T::AlphaNumeric,
              LineBreaks::Removed},
             {"Menge", "Menge", K::Fixed3, "Gebuchte Menge", T::Numeric},
             {"Einheit", "Einheit", K::Plain, "z.B. Stück, Gramm, Paket", T::AlphaNumeric},
             {"SteuerSatz", "SteuerSatz", K::Fixed2, "Steuersatz des Artikels", T::Numeric},
             {"EPNetto", unitPrices(false).netto.c_str(), K::Fixed4, "Einzelpreis Netto", T::Numeric},
             {"EPBrutto", unitPrices(false).brutto.c_str(), K::Fixed4, "Einzelpreis Brutto", T::Numeric},
             {"GPNetto", "GesamtPreis AS GPNetto", K::Fixed4, "Gesamtpreis Netto", T::Numeric},
             {"GPBrutto", "GesamtPreisBrutto AS GPBrutto", K::Fixed4, "Gesamtpreis Brutto", T::Numeric},
         },
         {},
         "Die Sofortstornos konnten nicht exportiert werden.",
         "Es ist ein Fehler in der Tabelle tbStornos aufgetreten."},
    }};
}

} // namespace

int Decimals(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Fixed4:
        return 4;
    case FieldKind::Fixed3:
        return 3;
    case FieldKind::Fixed2:
        return 2;
    case FieldKind::Plain:
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Boolean:
        break;
    }
    return 0;
}

const TableDefinition &Definition(TableId id)
{
    static const std::array<TableDefinition, TableCount> definitions = makeDefinitions();
    return definitions[size_t(id)];
}

std::vector<TableId> WritingOrder(bool withArticles)
{
    std::vector<TableId> order;
    if (withArticles)
        order = {TableId::Artikel, TableId::ArtikelLagerProtokoll, TableId::ArtikelPreisProtokoll};
    const TableId rest[] = {TableId::Wareneingang,     TableId::Kunden,        TableId::Rechnung,
                            TableId::RechnungDetail,   TableId::Gutschrift,    TableId::GutschriftDetail,
                            TableId::KassenBuchung,    TableId::KassenBuchungDetail, TableId::KassenAbschluss,
                            TableId::SofortStornos};
    order.insert(order.end(), std::begin(rest), std::end(rest));
    return order;
}

std::vector<TableId> IndexOrder(bool withArticles)
{
    std::vector<TableId> order;
    for (int i = withArticles ? 0 : int(TableId::Wareneingang); i < TableCount; ++i)
        order.push_back(TableId(i));
    return order;
}

} // namespace VyxGoBDExport
