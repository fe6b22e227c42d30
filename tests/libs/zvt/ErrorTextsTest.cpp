/*
 * Runs one table of codes through LongErrorText and ShortErrorText and compares both results
 * exactly, down to case and punctuation. The rows cover codes with a text of their own, worded
 * alike or differently in the two forms, and codes that fall back to a general text.
 */
#include <ErrorTexts.h>

#include <gtest/gtest.h>

using namespace VyxZVTBase::Internal;

TEST(ErrorTexts, LongAndShortTextOfACode)
{
    struct Case
    {
        qint32 code;
        const char *longText;
        const char *shortText;
    };
    // A code without its own text gets a general one chosen by its number: 1 is put down to the
    // host, 100, 120 and 156 to the terminal, 255, 300, 503 and -1 to the terminal interface. Code
    // 0 gives empty texts.
    const Case cases[] = {
        {0, "", ""},
        {2, "Zahlung nicht möglich", "Zahlung nicht möglich"},
        {5, "Ablehnung vom Autorisierungssystem", "Karte nicht zugelassen"},
        {21, "zugehörige Bezugstransaktion nicht gefunden", "Storno nich möglich"},
        {55, "PIN falsch", "Geheimzahl falsch"},
        {64, "Stornobetrag falsch", "Storno nicht möglich"},
        {98, "Datum/Uhrzeit nicht plausibel, Trace-Nr. nicht aufsteigend, Aufforderung zur Erweiterten Diagnose",
         "Systemfehler"},
        {102, "Verarbeitungsfehler", "verarbeitungsfehler"},
        {108, "Abbruch durch TimeOut oder Abbruch-Taste", "Abbruch"},
        {161, "Modem/Datex-P: Timeout bei Verbindungsaufbau", "Modem, Timeout"},
        {249, "Papiermangel", "Papiermangel"},
        {501, "Timeout beim Warten auf Bestätigungsnachricht", "Timeout beim Warten auf Bestätigungsnachricht"},
        {502, "Timeout beim Warten auf Abschlussnachricht", "Timeout beim Warten auf Abschlussnachricht"},
        {599, "benutzerdefinierter Fehler (muss noch aufgearbeitet werden)",
         "benutzerdefinierter Fehler (muss noch aufgearbeitet werden)"},
        // Codes without a text.
        {1, "unbekannter Fehler vom Host", "unbekannter Fehler vom Host"},
        {99 + 1, "unbekannter Fehler vom Terminal", "unbekannter Fehler vom Terminal"},
        {120, "unbekannter Fehler vom Terminal", "unbekannter Fehler vom Terminal"},
        {156, "unbekannter Fehler vom Terminal", "unbekannter Fehler vom Terminal"},
        {255, "unbekannter Fehler von Terminalschnittstelle", "unbekannter Fehler von Terminalschnittstelle"},
        {300, "unbekannter Fehler von Terminalschnittstelle", "unbekannter Fehler von Terminalschnittstelle"},
        {503, "unbekannter Fehler von Terminalschnittstelle", "unbekannter Fehler von Terminalschnittstelle"},
        {-1, "unbekannter Fehler von Terminalschnittstelle", "unbekannter Fehler von Terminalschnittstelle"},
    };
    for (const Case &c : cases) {
        // The expected literals hold umlauts as UTF-8, hence fromUtf8. A mismatch prints the code
        // of its row and the loop goes on.
        EXPECT_EQ(LongErrorText(c.code), QString::fromUtf8(c.longText)) << c.code;
        EXPECT_EQ(ShortErrorText(c.code), QString::fromUtf8(c.shortText)) << c.code;
    }
}
