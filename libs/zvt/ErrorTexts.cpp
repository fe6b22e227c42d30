#include "ErrorTexts.h"

#include <array>

namespace VyxZVTBase::Internal {

namespace {

struct ErrorText
{
    qint32 code;
    const char *longText;
    const char *shortText;
};

constexpr const char *ZahlungNichtMoeglich = "Zahlung nicht möglich";
constexpr const char *Systemfehler = "Systemfehler";
constexpr const char *KarteNichtZugelassen = "Karte nicht zugelassen";

constexpr std::array<ErrorText, 67> Texts = {{
    {2, "Zahlung nicht möglich", ZahlungNichtMoeglich},
    {3, "ungültige Vertragsunternehmensnummer", Systemfehler},
    {4, "Karte nicht zugelassen", KarteNichtZugelassen},
    {5, "Ablehnung vom Autorisierungssystem", KarteNichtZugelassen},
    {6, "Filetransfer is falsch", Systemfehler},
    {9, "verzögerte Bearbeitung der Autorisierung", "Bitte warten"},
    {12, "Transaktion ungültig (z.b. Währung nicht zulässig", Systemfehler},
    {13, "verfügbarer Betrag überschritten", ZahlungNichtMoeglich},
    {14, "Karte ungültig", "Karte ungültig"},
    {21, "zugehörige Bezugstransaktion nicht gefunden", "Storno nich möglich"},
    {24, "Filetransfer nicht unterstützt", Systemfehler},
    {29, "Filetransfer nicht erfolgreich", Systemfehler},
    {30, "Formatfehler", Systemfehler},
    {31, "Kartenherausgeber nicht zugelassen", "Kartenherausgeber unzulässig"},
    {33, "Verfallsdatum der Karte überschritten", "Karte verfallen"},
    {34, "Manipulationsverdacht", ZahlungNichtMoeglich},
    {40, "Angeforderte Funktion nicht unterstützt", Systemfehler},
    {43, "Karte gestohlen, bitte einziehen", ZahlungNichtMoeglich},
    {50, "Autorisierung doppelt", "Autorisierung doppelt"},
    {51, "Limit überschritten", ZahlungNichtMoeglich},
    {54, "ec-Chipkarte nicht mehr gültig", "Karte verfallen"},
    {55, "PIN falsch", "Geheimzahl falsch"},
    {56, "Karte ungültig (kein Eintrag in AS-Datei)", "Karte ungültig"},
    {57, "falsche Karte für Storno", "Falsche Karte"},
    {58, "Terminal nicht initialisiert", Systemfehler},
    {59, "Manipulationsverdacht bei ec-Chipkarte", ZahlungNichtMoeglich},
    {61, "Karte ist in lokaler Sperrliste gesperrt", KarteNichtZugelassen},
    {62, "Karte gesperrt", KarteNichtZugelassen},
    {64, "Stornobetrag falsch", "Storno nicht möglich"},
    {65, "Limit der Transaktionsfrequenz ist überschritten", ZahlungNichtMoeglich},
    {72, "Filiale bzw. Zeit nicht plausibel", Systemfehler},
    {73, "Limit überschritten", Systemfehler},
    {74, "Kilometerstand falsch", Systemfehler},
    {75, "Fehlbedienungszähler im AS ist abgelaufen", "Geheimzahl zu oft falsch"},
    {76, "Schlüsselindex unzulässig", Systemfehler},
    {77, "PIN-Eingabe notwendig", Systemfehler},
    {78, "Anzahlungs- bzw. Ratenzahlungstransaktion durch Karteninhaber widerrufen", Systemfehler},
    {79, "alle Anzahlungs- bzw. Ratenzahlungstransaktionen für diesen Händler durch Karteninhaber widerrufen",
     Systemfehler},
    {80, "Transaktionsbetrag nicht mehr verfügbar", "Betrag nicht mehr reserviert"},
    {81, "Initialisierung fehlerhaft, Wiederholung erforderlich", Systemfehler},
    {82, "(Vor-) Initialisierung unzulässig (Terminal gesperrt)", Systemfehler},
    {83, "PIN-Pad-Wechsel nicht möglich", Systemfehler},
    {84, "Datex-P Nummer falsch", Systemfehler},
    {85, "Ablehnung vom Kreditkarteninstitut", Systemfehler},
    {86, "Stammdaten unbekannt", Systemfehler},
    {87, "Terminal (PIN-Pad) unbekannt", Systemfehler},
    {88, "bei Geldbeschaffungstransaktionen beim Laden gegen Bankkarte: PIN nicht aktiv", Systemfehler},
    {89, "CRC-Summe falsch", Systemfehler},
    {91, "Kartenherausgeber oder Netz nicht verfügbar", "Vorgang nicht möglich"},
    {92, "AS stellt falsches Routing fest", Systemfehler},
    {96, "AS-Verarbeitung zur Zeit nicht möglich", Systemfehler},
    {97, "MAC-Fehler", Systemfehler},
    {98, "Datum/Uhrzeit nicht plausibel, Trace-Nr. nicht aufsteigend, Aufforderung zur Erweiterten Diagnose",
     Systemfehler},
    {99, "PAC-Verschlüsselung fehlerhaft", Systemfehler},
    {101, "Kartendaten (von der Kasse) nicht verarbeitet", "Kartendaten nicht verarbeitet"},
    {102, "Verarbeitungsfehler", "verarbeitungsfehler"},
    {108, "Abbruch durch TimeOut oder Abbruch-Taste", "Abbruch"},
    {111, "Falsches Datenformat", "Falsches Datenformat"},
    {154, "Protokollfehler", "Protokollfehler"},
    {155, "Kommunikationsstörung", "Kommunikationsstörung"},
    {160, "Empfänger nicht bereit", "Empfänger nicht bereit"},
    {161, "Modem/Datex-P: Timeout bei Verbindungsaufbau", "Modem, Timeout"},
    {163, "Modem/Datex-P: Keine Verbindung", "Modem, keine Verbindung"},
    {249, "Papiermangel", "Papiermangel"},
    {501, "Timeout beim Warten auf Bestätigungsnachricht", "Timeout beim Warten auf Bestätigungsnachricht"},
    {502, "Timeout beim Warten auf Abschlussnachricht", "Timeout beim Warten auf Abschlussnachricht"},
    {599, "benutzerdefinierter Fehler (muss noch aufgearbeitet werden)",
     "benutzerdefinierter Fehler (muss noch aufgearbeitet werden)"},
}};

const ErrorText *find(qint32 code)
{
    for (const ErrorText &text : Texts)
        if (text.code == code)
            return &text;
    return nullptr;
}

QString unknown(qint32 code)
{
    if (code >= 0 && code <= 99)
        return QStringLiteral("unbekannter Fehler vom Host");
    if (code >= 100 && code <= 254)
        return QStringLiteral("unbekannter Fehler vom Terminal");
    return QStringLiteral("unbekannter Fehler von Terminalschnittstelle");
}

} // namespace

QString LongErrorText(qint32 code)
{
    if (code == 0)
        return QString();
    const ErrorText *text = find(code);
    return text ? QString::fromUtf8(text->longText) : unknown(code);
}

QString ShortErrorText(qint32 code)
{
    if (code == 0)
        return QString();
    const ErrorText *text = find(code);
    return text ? QString::fromUtf8(text->shortText) : unknown(code);
}

} // namespace VyxZVTBase::Internal
