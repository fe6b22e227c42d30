/*
 * Gives a host program one QObject through which it drives a payment terminal. Nearly every call
 * is handed to the cApplication held in the private part, whose result comes back unchanged. In
 * the other direction the application's signals are turned into this object's own events, with
 * print attributes split into separate values and status codes given a German text. The port and
 * the error code live below this layer; what is decided here is the start-up sequence and the
 * logging. InitDLL sets up logging, port and registration in that order, and the other commands
 * use the port it leaves open.
 */
#include "cIngI3500.h"

#include "VyxZVTBaseConstants.h"
#include "cApplication.h"
#include "cLogging.h"
#include "cTransport.h"

#include <SpecialFolders.h>

namespace VyxZVTBase {

using Internal::cApplication;
using Internal::cLogging;

namespace {

// The German text of an intermediate status code of the terminal.
QString ZwischenStatusText(int iStatus)
{
    // Some codes 0x40 apart share a text, such as 0x10 and 0x50, while others, such as 0x13 and
    // 0x53, differ in punctuation or wording. Merging those would change what the host receives.
    switch (iStatus) {
    case 0x00: return QStringLiteral("Terminal wartet auf Betragsbestätigung");
    case 0x01: return QStringLiteral("Terminal wartet auf PIN-Ziffern");
    case 0x02: return QStringLiteral("Terminal wartet auf PIN-Eingabe");
    case 0x03: return QStringLiteral("Terminal wartet auf PIN-Wiederholung");
    case 0x04: return QStringLiteral("Terminal wartet auf Antwort vom Host");
    case 0x05: return QStringLiteral("Terminal sendet ein Auto-Storno");
    case 0x06: return QStringLiteral("Terminal sendet Nachbuchungen");
    case 0x07: return QStringLiteral("Karte nicht zugelassen/Gesperrt");
    case 0x08: return QStringLiteral("Karte unbekannt/Undefiniert");
    case 0x09: return QStringLiteral("Karte verfallen");
    case 0x0A: return QStringLiteral("Terminal wartet auf Karteneingabe");
    case 0x0B: return QStringLiteral("Terminal wartet auf Kartenentnahme");
    case 0x0C: return QStringLiteral("Lesefehler oder Kartenlage falsch");
    case 0x0D: return QStringLiteral("Vorgang abgebrochen");
    case 0x0E: return QStringLiteral("Terminal bearbeitet den Vorgang");
    case 0x0F: return QStringLiteral("Terminal leitet automatischen Kassenschnitt ein");
    case 0x10:
    case 0x50: return QStringLiteral("Karte ungültig");
    case 0x11:
    case 0x51: return QStringLiteral("Guthabenanzeige");
    case 0x12:
    case 0x52: return QStringLiteral("Systemfehler");
    case 0x13: return QStringLiteral("Zahlung nicht möglich");
    case 0x14: return QStringLiteral("Guthaben nicht ausreichend");
    case 0x15: return QStringLiteral("Geheimzahl falsch");
    case 0x16: return QStringLiteral("Limit nicht ausreichend");
    case 0x17:
    case 0x57: return QStringLiteral("Bitte warten...");
    case 0x18: return QStringLiteral("Geheimzahl zu oft falsch");
    case 0x19: return QStringLiteral("Kartendaten falsch");
    case 0x1A:
    case 0x5A: return QStringLiteral("Servicemodus");
    case 0x1B: return QStringLiteral("Zahlung erfolgt. Bitte tanken");
    case 0x1C: return QStringLiteral("Zahlung erfolgt. Bitte Ware entnehmen");
    case 0x1D: return QStringLiteral("Autorisierung nicht möglich");
    case 0x26: return QStringLiteral("Eingabe der Mobilrufnummer");
    case 0x27: return QStringLiteral("Wiederholung der Mobilrufnummer");
    case 0x41:
    case 0x42: return QStringLiteral("Bitte Anzeige auf dem PIN Pad beachten.");
    case 0x43: return QStringLiteral("Vorgang nicht möglich.");
    case 0x44: return QStringLiteral("Terminal wartet auf Antwort vom FRP.");
    case 0x45: return QStringLiteral("Terminal sendet Autostorno.");
    case 0x46: return QStringLiteral("Terminal sendet Nachbuchungen.");
    case 0x47: return QStringLiteral("Karte nicht zugelassen.");
    case 0x48: return QStringLiteral("Karte unbekannt/undefiniert.");
    case 0x49: return QStringLiteral("Karte verfallen.");
    case 0x4A: return QStringLiteral("Karte einstecken.");
    case 0x4B: return QStringLiteral("Bitte Karte entnehmen!");
    case 0x4C: return QStringLiteral("Karte nicht lesbar.");
    case 0x4D: return QStringLiteral("Vorgang abgebrochen.");
    case 0x4E: return QStringLiteral("Vorgang wird bearbeitet bitte warten...");
    case 0x4F: return QStringLiteral("Terminal leitet automatischen Kassenschluß ein.");
    case 0x53: return QStringLiteral("Zahlung nicht möglich.");
    case 0x54: return QStringLiteral("Guthaben nicht ausreichend.");
    case 0x55: return QStringLiteral("Geheimzahl falsch,");
    case 0x56: return QStringLiteral("Limit nicht ausreichend.");
    case 0x58: return QStringLiteral("Geheimzahl zu oft falsch.");
    case 0x59: return QStringLiteral("Kartendaten falsch.");
    case 0x5B: return QStringLiteral("Zahlung erfolgt - Bitte tanken.");
    case 0x5C: return QStringLiteral("Zahlung erfolgt - Bitte Ware entnehmen.");
    case 0x5D: return QStringLiteral("Autorisierung nicht möglich.");
    case 0x66: return QStringLiteral("Terminal wartet auf Eingabe der Mobilfunknummer.");
    case 0x67: return QStringLiteral("Terminal wartet auf Wiederholung der Mobilfunknummer.");
    case 0xA0: return QStringLiteral("Zahlung erfolgt!");
    case 0xC7: return QStringLiteral("Terminal wartet auf Eingabe des Kilometerstands.");
    case 0xC8: return QStringLiteral("Terminal wartet auf Kassierer.");
    case 0xC9: return QStringLiteral("Terminal leitet eine automatische Diagnose ein.");
    case 0xCA: return QStringLiteral("Terminal leitet eine automatische Initialisierung ein.");
    case 0xD2: return QStringLiteral("DFÜ Verbindung wird hergestellt.");
    case 0xD3: return QStringLiteral("DFÜ Verbindung steht.");
    case 0xE0: return QStringLiteral("Terminal wartet auf Anwendungsauswahl.");
    case 0xE1: return QStringLiteral("Terminal wartet auf Sprachauswahl.");
    case 0xF1: return QStringLiteral("Offline");
    case 0xF2: return QStringLiteral("Online");
    case 0xF3: return QStringLiteral("Offline Transaktion");
    // An unlisted code still gives a readable text, with the number in decimal: 0x1E becomes
    // "unbekannter Zwischenstatus (30)".
    default: return QStringLiteral("unbekannter Zwischenstatus (%1)").arg(iStatus);
    }
}

QString libraryFolder()
{
    // The result ends without a slash, so callers add their own before a file name.
    return platform::win::StateFolder() + QLatin1Char('/') + QLatin1String(Constants::LogFolder);
}

} // namespace

class cIngI3500::Private
{
public:
    // Declared first and therefore destroyed last, after the logger references below have been
    // released.
    std::unique_ptr<cApplication> oAppl = std::make_unique<cApplication>();
    std::shared_ptr<cLogging> oAlLog;
    std::shared_ptr<cLogging> oTlLog;
    bool logging = false;
};

// These signals can arrive while a command is still waiting, because that wait runs the thread's
// events. A host handler therefore runs nested inside the command and must not delete this object
// there.
cIngI3500::cIngI3500(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    connect(d->oAppl.get(), &cApplication::PrintText, this, &cIngI3500::oAppl_PrintText);
    connect(d->oAppl.get(), &cApplication::ZwischenStatus, this, &cIngI3500::oAppl_ZwischenStatus);
    // The library raises its status-information event when a status information arrived;
    // the device library does not listen for it.
    connect(d->oAppl.get(), &cApplication::StatusInfoReceived, this, &cIngI3500::TerminalStatusInfo);
}

// Defined here because the unique_ptr can delete Private only where that class is complete.
cIngI3500::~cIngI3500() = default;

// Returns 0 when the terminal is registered, 1 when the port opened but the registration failed,
// and 2 when the port did not open. After a 1, FehlerID holds the reason.
int cIngI3500::InitDLL(int iPort, bool fLogging, const QString &szWKZ)
{
    // Comes before the port is opened, so that the transport already has its logger, or none, by
    // then.
    setLogging(fLogging);
    Internal::cTransport &transport = d->oAppl->Transport();
    transport.setPort(iPort);
    // Stands unless the port opens; only then does the registration decide between 0 and 1.
    int result = 2;
    if (transport.OpenPort())
        result = d->oAppl->Anmeldung(false, true, szWKZ) ? 0 : 1;
    // Runs for 1 and for 2, so a failed start does not leave the port open. On 0 it stays open for
    // the commands that follow.
    if (result != 0)
        transport.ClosePort();
    return result;
}

// The getters and setters for these objects pass shared pointers: host and application then work
// on the same object, and a change made by one is seen by the other.
std::shared_ptr<cTerminalInfo> cIngI3500::TerminalInfoData() const { return d->oAppl->TerminalInfo(); }
void cIngI3500::setTerminalInfoData(std::shared_ptr<cTerminalInfo> info) { d->oAppl->setTerminalInfo(std::move(info)); }
std::shared_ptr<cUmsatzData> cIngI3500::UmsatzDaten() const { return d->oAppl->UmsatzDaten(); }
void cIngI3500::setUmsatzDaten(std::shared_ptr<cUmsatzData> data) { d->oAppl->setUmsatzDaten(std::move(data)); }

// The argument is ignored: every value leads to the same abort. A host usually calls this from an
// event handler while another command is still waiting.
bool cIngI3500::Abbruch(quint8 /*bFehlerID*/)
{
    return d->oAppl->Abbruch();
}

bool cIngI3500::Abmeldung() { return d->oAppl->Abmeldung(); }

bool cIngI3500::Anmeldung(bool fNoZahlPrint, bool fGetPartStat, const QString &tWKZ)
{
    return d->oAppl->Anmeldung(fNoZahlPrint, fGetPartStat, tWKZ);
}

bool cIngI3500::Autorisierung(Currency dBetrag, int bCC, const QString &tWKZ, const QVariant &vSpur2,
                              const QVariant &vSpur3)
{
    return d->oAppl->Autorisierung(dBetrag, bCC, tWKZ, vSpur2, vSpur3);
}

bool cIngI3500::DiagnoseAnfrage() { return d->oAppl->DiagnoseAnfrage(); }
// There is a single error code for all commands, so read it and its texts before starting another
// command that may replace it.
qint32 cIngI3500::FehlerID() const { return d->oAppl->FehlerID(); }
QString cIngI3500::FehlerText() const { return d->oAppl->FehlerText(); }
QString cIngI3500::FehlerTextKurz() const { return d->oAppl->FehlerTextKurz(); }
bool cIngI3500::Gutschrift(Currency dBetrag, const QString &tWKZ) { return d->oAppl->Gutschrift(dBetrag, tWKZ); }
bool cIngI3500::Initialisierung() { return d->oAppl->Initialisierung(); }
bool cIngI3500::KarteLesen() { return d->oAppl->KarteLesen(); }
// Nothing is caught here, so a platform::Error for unreadable totals reaches the host.
bool cIngI3500::KassenProtokoll() { return d->oAppl->KassenProtokoll(); }
bool cIngI3500::KassenProtokollAbwarten(quint32 limitMs) { return d->oAppl->KassenProtokollAbwarten(limitMs); }
bool cIngI3500::Kopiedruck() { return d->oAppl->Kopiedruck(); }
bool cIngI3500::Logging() const { return d->logging; }

// Switching on builds two new loggers each time, even if logging was on already; switching off
// takes the loggers from both layers.
void cIngI3500::setLogging(bool fLogging)
{
    d->logging = fLogging;
    if (fLogging) {
        const QString folder = libraryFolder();
        auto application = std::make_shared<cLogging>(folder);
        application->setFileName(folder + QLatin1Char('/') + QLatin1String(Constants::ApplicationLogName));
        auto transport = std::make_shared<cLogging>(folder);
        transport->setFileName(folder + QLatin1Char('/') + QLatin1String(Constants::TransportLogName));
        // Connected before the loggers are handed over, so the host gets their lines from the
        // first one on. Each connection ends when its logger is destroyed.
        connect(application.get(), &cLogging::Protokoll, this, &cIngI3500::ApplicationLayerLog);
        connect(transport.get(), &cLogging::Protokoll, this, &cIngI3500::TransportLayerLog);
        d->oAppl->setLogger(application);
        d->oAppl->Transport().setLogger(transport);
    } else {
        d->oAppl->setLogger(nullptr);
        d->oAppl->Transport().setLogger(nullptr);
    }
    // Until these two assignments the fields still hold the previous loggers, which keeps them
    // alive while the layers are switched over. After switching off, both become null.
    d->oAlLog = d->oAppl->Logger();
    d->oTlLog = d->oAppl->Transport().Logger();
}

QString cIngI3500::Passwort() const { return d->oAppl->Passwort(); }
void cIngI3500::setPasswort(const QString &password) { d->oAppl->setPasswort(password); }
std::shared_ptr<cStatusInfo> cIngI3500::StatusInfo() const { return d->oAppl->StatusInfo(); }
void cIngI3500::setStatusInfo(std::shared_ptr<cStatusInfo> info) { d->oAppl->setStatusInfo(std::move(info)); }

// As with the end of day, an exception for bad payment type or track values passes through to the
// host, whereas Autorisierung reports them by returning false.
bool cIngI3500::Storno(qint32 lBelegNr, int bCC, const QVariant &vSpur2, const QVariant &vSpur3)
{
    return d->oAppl->Storno(lBelegNr, bCC, vSpur2, vSpur3);
}

bool cIngI3500::TastaturEingabe(quint8 bLen, const QString &tText) { return d->oAppl->TastaturEingabe(bLen, tText); }
// Sends the query to the terminal and tells whether it succeeded; the information object itself is
// reached through TerminalInfoData.
bool cIngI3500::TerminalInfo() { return d->oAppl->TerminalInfoAnfrage(); }

void cIngI3500::oAppl_PrintText(quint8 bCC, const QString &tText)
{
    // Must be tested before the bits are split: 0xFF has them all set and would otherwise go out
    // as a text line with every attribute and the value 15. The text that came with it is dropped.
    if (bCC == 0xFF) {
        emit TerminalPrintFormFeed();
        return;
    }
    // The upper bits are separate attributes and the low four bits a number from 0 to 15. For
    // 0x52, the 0x40 and 0x10 bits are set, 0x20 is clear, and the number is 2.
    emit TerminalPrintLine(bCC & 0x40, bCC & 0x20, bCC & 0x10, bCC & 0x0F, tText);
}

void cIngI3500::oAppl_ZwischenStatus(int iStatus)
{
    // The host gets the raw code beside the text, so it can react to the number without comparing
    // German wording.
    emit TerminalZwischenStatus(iStatus, ZwischenStatusText(iStatus));
}

} // namespace VyxZVTBase
