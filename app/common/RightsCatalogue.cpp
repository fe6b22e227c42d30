#include "RightsCatalogue.h"

#include <array>
#include <utility>

namespace mdlDezuzorurodu50 {

namespace {

struct Recht
{
    const char *column; // upper case, as compared
    const char *beschreibung;
};

// Searched in this order.
constexpr std::array<Recht, 42> Katalog{{
    {"ARTIKEL", "Zugriff auf Artikelstamm zulassen"},
    {"KUNDEN", "Zugriff auf Kundenstamm zulassen"},
    {"MITARBEITER", "Zugriff auf Mitarbeiterstamm zulassen"},
    {"LIEFERANTEN", "Zugriff auf Lieferantenstamm zulassen"},
    {"FIRMENDATEN", "Firmendaten bearbeiten"},
    {"SYSTEMRECHTE", "Rechteverwaltung bearbeiten"},
    {"PROGRAMMSETUP", "Zugriff auf Programmeinstellungen zulassen"},
    {"OPOSSETUP", "Zugriff auf Gerätesteuerung zulassen"},
    {"VORLAGENEDIT", "Druckvorlagen anpassen"},
    {"AUFTRAG", "Zugriff auf die Auftragsverwaltung zulassen"},
    {"AUFTRAGSIMPLY", "Zugriff auf die Auftragsverwaltung beschränken"},
    {"LIEFERSCHEIN", "Zugriff auf Lieferscheinverwaltung zulassen"},
    {"BESTELLUNG", "Zugriff auf Bestellverwaltung zulassen"},
    {"OPLISTE", "Zugriff auf Offene Posten Liste zulassen"},
    {"MAHNUNG", "Zugriff auf Mahnwesen zulassen"},
    {"KASSENABSCHLUESSE", "Zugriff auf Kassenabschlussübersicht zulassen"},
    {"PREISAKTIONEN", "Zugriff auf Preisaktionen zulassen"},
    {"GUTSCHEINE", "Zugriff auf Gutscheinverwaltung zulassen"},
    {"BERICHTE", "Zugriff auf Berichte zulassen"},
    {"KASSENJORNAL", "Zugriff auf Kassen Journal zulassen"},
    {"WARENRUECKGABE", "Warenrückgaben zulassen"},
    {"WARENEINGANG", "Wareneingang bearbeiten und erfassen"},
    {"XBON", "X-Bericht (Zwischenbericht anzeigen)"},
    {"ZBON", "Z-Bericht (Kassenabschluss zulassen)"},
    {"KASSEOEFFNEN", "Kassenlade öffnen"},
    {"RABATT", "Rabattieren von Artikeln zulassen"},
    {"POSEDIT", "gebuchte Positionen bearbeiten"},
    {"FEHLBUCHUNG", "Fehlbuchungen - Gebuchte Positionen löschen"},
    {"BELEGSTORNO", "Belege stornieren"},
    {"EINLAGE", "Einlagen buchen"},
    {"ENTNAHME", "Entnahmen buchen"},
    {"DIVBUCHUNG", "Diverse Buchungen zulassen (Menge * Preis)"},
    {"SWTASTEN", "Schnellwahltasten bearbeiten"},
    {"VERKAUFSGUTSCHEIN", "Gutscheine verkaufen"},
    {"LISTENEINSTELLUNG", "Listeneinstellungen bearbeiten"},
    {"LAGERPROTOKOLL", "Zugriff auf das Lagerprotokoll zulassen"},
    {"ARTIKELPROTOKOLL", "Zugriff auf das Artikelprotokoll zulassen"},
    {"GOBDBUCHUNG", "Zugriff auf das GoBD Buchungsprotokoll zulassen"},
    {"GOBDEXPORT", "Zugriff auf Datenträgerüberlassung zulassen"},
    {"INVENTUR", "Zugriff auf die Inventur zulassen"},
    {"INVENTURSECURITY", "Sicherheitsfunktion in der Inventur zulassen"},
    {"EIGENBEDARF", "Buchung als Eigenbedarf zulassen"},
}};

} // namespace

QString GetRechtBeschreibung(const QString &rechtName)
{
    const QString upper = rechtName.toUpper();
    for (const Recht &recht : Katalog) {
        if (upper == QLatin1String(recht.column))
            return QString::fromUtf8(recht.beschreibung);
    }
    return rechtName;
}

} // namespace mdlDezuzorurodu50
