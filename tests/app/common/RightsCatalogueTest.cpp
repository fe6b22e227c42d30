/*
 * Compares the German description that GetRechtBeschreibung gives for a rights column name with a
 * table of expected texts.
 */
#include "common/RightsCatalogue.h"

#include <gtest/gtest.h>

using mdlDezuzorurodu50::GetRechtBeschreibung;

TEST(RightsCatalogue, DescriptionsByColumnNameInAnyCase)
{
    struct Case
    {
        const char *name;
        const char *expected;
    };
    // Auftrag is the beginning of AuftragSimply yet has its own text, and ArtikelX must not be
    // taken for Artikel, so a lookup that matched only the start of a name would fail here.
    const Case cases[] = {
        {"Artikel", "Zugriff auf Artikelstamm zulassen"},
        {"ARTIKEL", "Zugriff auf Artikelstamm zulassen"},
        {"artikel", "Zugriff auf Artikelstamm zulassen"},
        {"AuftragSimply", "Zugriff auf die Auftragsverwaltung beschränken"},
        {"Auftrag", "Zugriff auf die Auftragsverwaltung zulassen"},
        {"KassenAbschluesse", "Zugriff auf Kassenabschlussübersicht zulassen"},
        {"DivBuchung", "Diverse Buchungen zulassen (Menge * Preis)"},
        {"Lagerprotokoll", "Zugriff auf das Lagerprotokoll zulassen"},
        {"InventurSecurity", "Sicherheitsfunktion in der Inventur zulassen"},
        {"EigenBedarf", "Buchung als Eigenbedarf zulassen"},
        // Outside the catalogue: back unchanged, letters as passed.
        {"Bezeichnung", "Bezeichnung"},
        {"ArtikelX", "ArtikelX"},
        {"", ""},
    };
    // Both texts pass through fromUtf8 because the expected ones hold umlauts.
    for (const Case &c : cases)
        EXPECT_EQ(GetRechtBeschreibung(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}
