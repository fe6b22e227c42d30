// Posting the register's open sale as a receipt (AddBuchung), the sale total the payments ask
// (GetGesamtSumme), the voucher blocking of the posting (SetGutscheinGesperrt) and the settling of
// a payment a crash interrupted (SettleKassiervorgang).
//
// A booking is one transaction of the main database. Every booking of the register (the
// posting here, the receipt cancellation, the invoice payment) follows this pattern:
//
//     // window events, gates and questions first: none while the transaction is open
//     InventurSpiegel spiegel;                     // stock-taking mirrors wait for the commit
//     try {
//         ado::TransactionGuard transaction(*gConnection);   // SQLite BEGIN IMMEDIATE
//         const QDateTime jetzt = QDateTime::currentDateTime();  // one clock for every column
//         const qint32 belegNr = GetNewBelegNr(...);  // numbers drawn inside
//         IncNK_BN(false);                             // throws: the booking fails
//         ... rows and side routines; a false from a side routine throws ...
//         const QString fehler = CurrentBuchungSignatur()->CreateBelegFromBuchung(id, bStorno, datum, zeit);
//         if (!fehler.isEmpty()) throw ...;           // the signing fails the booking
//         transaction.commit();
//     } catch (const platform::Error &e) {
//         // rolled back by the guard: no trace, the number included
//         ... re-read RS_KasseBuchung, RS_Bestellung and gFirmenDaten ...
//         ShowError(e, "<routine>");
//         return 0;
//     }
//     spiegel.Commit();
#include "frmKasse.h"

#include "output/Kassiervorgang.h"

#include "common/BelegNummern.h"
#include "common/BuchungSignatur.h"
#include "common/DatevKonten.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/PassOver_p.h"
#include "common/TseHandOff.h"
#include "common/UstAufteilung.h"
#include "startup/CompanyDatabases.h"
#include "startup/DEPAT.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>

#include <QDateTime>
#include <QLoggingCategory>

#include <limits>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcBuchung, "vyx.register.buchung")

using namespace mdlDezuzorurodu50;
using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString Zws = QStringLiteral("ZWS");

// The voucher number behind "WGS": a whole number, leading zeros allowed; nothing otherwise.
std::optional<qint32> gutscheinNummer(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<qint32>::max() || text.trimmed().startsWith(QLatin1Char('+')))
        return std::nullopt;
    return qint32(value);
}

bool isGutscheinLine(const QString &ean)
{
    return ean.left(3).toUpper() == QLatin1String("WGS");
}

// Thrown inside a booking when a redeemed voucher is found blocked: the register message
// replaces the error report.
struct GutscheinGesperrt
{
};

const QString GesperrtText = QStringLiteral("Dieser Gutschein ist gesperrt.");

ado::Variant lineValue(ado::Recordset &rs, const QString &column)
{
    return rs.Fields(column).Value();
}

QString lineText(ado::Recordset &rs, const char *column)
{
    return TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

double lineNumber(ado::Recordset &rs, const char *column)
{
    const ado::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

Currency lineMoney(ado::Recordset &rs, const char *column)
{
    const ado::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    return v.isNull() || v.isEmpty() ? Currency() : v.toCurrency();
}

bool lineFlag(ado::Recordset &rs, const char *column)
{
    const ado::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// One voucher row: blocking succeeds only on an unblocked voucher.
enum class GutscheinAenderung { Geaendert, NichtGefunden, SchonGesperrt };

GutscheinAenderung gutscheinSetzen(ado::Connection &connection, qint32 id, bool sperren, QDate heute)
{
    qint64 affected = 0;
    if (sperren) {
        connection.Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=? WHERE GutscheinID=? "
                                          "AND (IsGesperrt IS NULL OR IsGesperrt=0);"),
                           {true, heute, id}, &affected);
    } else {
        connection.Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"), {false, id},
                           &affected);
    }
    if (affected > 0)
        return GutscheinAenderung::Geaendert;
    if (!sperren)
        return GutscheinAenderung::NichtGefunden;
    const auto exists = connection.Execute(QStringLiteral("SELECT GutscheinID FROM tbGutscheine WHERE GutscheinID=?;"), {id});
    return exists && !exists->Eof() ? GutscheinAenderung::SchonGesperrt : GutscheinAenderung::NichtGefunden;
}

// The voucher server stays open for one booking.
class GutscheinServerSitzung
{
public:
    ~GutscheinServerSitzung()
    {
        if (m_open)
            PassOver([] { CloseGutscheinServer(); });
    }
    bool open()
    {
        m_open = OpenGutscheinServer(false);
        return m_open;
    }

private:
    bool m_open = false;
};

} // namespace

// ---- Sale total ---------------------------------------------------------------------------------

Currency frmKasse::GetGesamtSumme()
{
    return gesamtSummeLesen().value_or(Currency());
}

std::optional<Currency> frmKasse::gesamtSummeLesen()
{
    try {
        if (!gOrderConnection)
            throw platform::Error(91, QStringLiteral("frmKasse"), QStringLiteral("Order.mdb ist nicht geöffnet."));
        const auto rs =
            gOrderConnection->Execute(QStringLiteral("SELECT SUM(GesamtPreisBrutto) AS Summe FROM tbBestellung WHERE EAN<>'ZWS';"));
        if (!rs || rs->Eof())
            return Currency();
        const ado::Variant summe = rs->Fields(QStringLiteral("Summe")).Value();
        return summe.isNull() || summe.isEmpty() ? Currency() : summe.toCurrency();
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("frmKasse_GetGesamtSumme"));
        return std::nullopt;
    }
}

// ---- Voucher blocking ---------------------------------------------------------------------------

bool frmKasse::SetGutscheinGesperrt(const QString &sGutscheinID, bool bGesperrt)
{
    const std::optional<qint32> id = gutscheinNummer(sGutscheinID);
    if (!id)
        return true;
    std::optional<GutscheinServerSitzung> sitzung;
    std::shared_ptr<ado::Connection> connection = gConnection;
    if (gUseGutscheinServer) {
        const bool schonOffen = gGutscheinConnection && gGutscheinConnection->State() == ado::adStateOpen;
        if (!schonOffen) {
            sitzung.emplace();
            if (!sitzung->open())
                return false;
        }
        connection = gGutscheinConnection;
    }
    if (!connection)
        throw platform::Error(91, QStringLiteral("frmKasse"), QStringLiteral("Keine Gutscheindatenbank geöffnet."));
    return gutscheinSetzen(*connection, *id, bGesperrt, QDate::currentDate()) != GutscheinAenderung::SchonGesperrt;
}

// ---- Settling an interrupted payment ------------------------------------------------------------

bool frmKasse::SettleKassiervorgang()
{
    try {
        Kassiervorgang::Ensure();
        const std::optional<qint32> belegNr = Kassiervorgang::Settle();
        if (!belegNr)
            return false;
        if (RS_Bestellung && RS_Bestellung->State() == ado::adStateOpen)
            LoadBestellungen();
        ArtikelNotFound(QStringLiteral("Der letzte Kassiervorgang wurde als Beleg Nr. ") + QString::number(*belegNr) +
                        QStringLiteral(" gebucht. Der Beleg kann im BON Journal gedruckt werden."));
        return true;
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("frmKasse.SettleKassiervorgang"));
        return false;
    }
}

// ---- Receipt head -----------------------------------------------------------------------------

qint32 frmKasse::addBelegKopf(const BelegKopf &kopf)
{
    static const KasseKundeRecord keiner = [] {
        KasseKundeRecord leer;
        leer.Name.clear();
        return leer;
    }();
    const KasseKundeRecord &k = kopf.kunde ? *kopf.kunde : keiner;
    ado::Recordset head;
    head.setCursorLocation(ado::adUseClient);
    head.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=0;"), gConnection, ado::adOpenDynamic,
              ado::adLockOptimistic);
    head.AddNew();
    const auto set = [&head](const char *column, const ado::Variant &value) {
        head.Fields(QString::fromLatin1(column)).setValue(value);
    };
    set("BelegNr", kopf.belegNr);
    set("BelegTyp", QStringLiteral("BN"));
    set("Datum", kopf.heute);
    set("Zeit", kopf.zeit.toString(QStringLiteral("hh:mm:ss")));
    set("LieferDatum", kopf.heute);
    set("PersonalNr", kopf.personalNr);
    set("PersonalName", kopf.personalName);
    set("Maschine", gSystem->ComputerName());
    set("KundenNr", k.KundenNr);
    set("Anrede", k.Anrede);
    set("Name", k.Name);
    set("Vorname", k.Vorname);
    set("Firma", k.Firma);
    set("Zusatz", k.Zusatz);
    set("AnsprechPartner", k.AnsprechPartner);
    set("Strasse", k.Strasse);
    set("PLZ", k.PLZ);
    set("Ort", k.Ort);
    set("Land", k.Land);
    set("EMail", k.EMail);
    set("KundenRabatt", k.Rabatt);
    set("BankName", k.BankName);
    set("BLZ", k.BLZ);
    set("KontoNr", k.KontoNr);
    set("IBAN", k.IBAN);
    set("BIC", k.BIC);
    set("UstID", k.UstID);
    set("ZahlungsZiel", k.ZahlZiel);
    set("IsSteuerBar", k.IsSteuerBar);
    set("PreisGruppe", k.PreisGruppe);
    set("Beschreibung", QString());
    set("ProjektNr", QString());
    set("Brutto", kopf.brutto);
    set("Netto", kopf.netto);
    set("Ust", Currency());
    set("Gegeben", kopf.gegeben);
    set("RueckGeld", kopf.rueckGeld);
    set("ZahlArt", kopf.zahlArt);
    set("ZahlungsBedingung", QString());
    set("SchlussText", kopf.schlussText);
    set("LieferArt", QString());
    set("KartenTyp", kopf.kartenTyp);
    set("ZahlungBis", kopf.heute);
    set("ZahlungEingang", kopf.heute);
    set("IsVerbucht", true);
    set("MahnStufe", 0);
    set("MahnDatum", ado::Variant::null());
    set("AbschlussID", kopf.abschlussID);
    set("IsStorniert", false);
    set("StornoGrund", QString());
    set("IsGedruckt", false);
    set("IsInBeleg", QString());
    set("SourceBelegTyp", QString());
    set("SourceBelegNr", 0);
    for (const char *column : {"TSE_SerienNummer", "TSE_Signatur", "TSE_ZeitFormat", "TSE_HashAlgorithmus",
                               "TSE_PublicKey", "TSE_Start", "TSE_Stop"})
        set(column, QStringLiteral("-"));
    set("TSE_TransaktionNummer", 0);
    set("TSE_SignaturCount", 0);
    head.Update();
    return head.Fields(QStringLiteral("BuchungID")).Value().toInt();
}

// ---- Posting ------------------------------------------------------------------------------------

qint32 frmKasse::AddBuchung(const QString &szZahlArt, const QString &szKartenTyp, const QString &szSchlussText,
                            Currency curBrutto, Currency curGegeben, Currency curZurueck)
{
    // The RKSV gate: nothing is drawn or written while the unit cannot sign.
    if (gRKSVActive) {
        if (!gDEPAT || !gDEPAT->Active()) {
            ShowRKSVMeldung(gDEPAT && gDEPAT->AusserBetrieb());
            return 0;
        }
        bool karte = false;
        PassOver([&karte] { karte = gDEPAT->CheckKarte(); });
        if (!karte) {
            ShowRKSVMeldung(false);
            return 0;
        }
    }
    // Window events run before the booking's transaction, none while it is open.
    platform::ui::DoEvents();

    const QString zahlArt = szZahlArt.toUpper();
    std::vector<qint32> freizugeben;        // sold vouchers, released after the commit (server)
    std::vector<qint32> serverGesperrt;     // redeemed vouchers blocked on the server, undone on failure
    std::optional<GutscheinServerSitzung> server;
    qint32 buchungID = 0;
    bool markerWritten = false;
    InventurSpiegel spiegel;

    try {
        ado::Connection &main = *gConnection;
        // The sale's lines, in the order they were entered.
        ado::Recordset lines;
        lines.setCursorLocation(ado::adUseClient);
        lines.Open(QStringLiteral("SELECT * FROM tbBestellung ORDER BY BestellID;"), gOrderConnection, ado::adOpenStatic,
                   ado::adLockReadOnly);

        bool hatGutscheine = false;
        for (; !lines.Eof(); lines.MoveNext())
            hatGutscheine = hatGutscheine || isGutscheinLine(lineText(lines, "EAN"));
        if (hatGutscheine && gUseGutscheinServer) {
            // The server's own message tells why; the sale stays open.
            server.emplace();
            if (!server->open())
                return 0;
        }
        ado::Connection *gutscheine = gUseGutscheinServer ? gGutscheinConnection.get() : &main;

        ado::TransactionGuard transaction(main);
        const QDateTime jetzt = QDateTime::currentDateTime();
        const QDate heute = jetzt.date();
        const QTime zeit = QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second());

        const qint32 belegNr = GetNewBelegNr(BelegTyp::BN, false);
        if (belegNr == 0)
            return 0;
        IncNK_BN(false);

        const ado::Variant abschlussID = RS_KassenAbschluss && RS_KassenAbschluss->State() == ado::adStateOpen &&
                                                 !RS_KassenAbschluss->Eof()
                                             ? RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value()
                                             : ado::Variant(0);
        const KasseKundeRecord &k = gKasseKunde;

        // The head row.
        BelegKopf kopf;
        kopf.belegNr = belegNr;
        kopf.heute = heute;
        kopf.zeit = zeit;
        kopf.personalNr = gUser ? GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))) : ado::Variant(0);
        kopf.personalName = gUser ? GetFieldValue(gUser->Fields(QStringLiteral("LoginName"))) : ado::Variant(QString());
        kopf.kunde = &k;
        kopf.brutto = curBrutto;
        kopf.gegeben = curGegeben;
        kopf.rueckGeld = curZurueck;
        kopf.zahlArt = zahlArt;
        kopf.schlussText = szSchlussText;
        kopf.kartenTyp = szKartenTyp;
        kopf.abschlussID = abschlussID;
        buchungID = addBelegKopf(kopf);

        // The lines and their side effects.
        static const char *const copied[] = {
            "EAN",       "WarenGruppe",   "Bezeichnung",       "LangText",    "Zusatz1",           "Zusatz2",
            "Zusatz3",   "SerienNummer",  "Konto",             "Menge",       "Einheit",           "SteuerSatz",
            "EKPreis",   "EinzelPreis",   "EinzelPreisBrutto", "GesamtPreis", "GesamtPreisBrutto", "IsLager",
            "IsPreisAktion", "IsRabatt",  "IsSNAngabe",        "IsNegativBuchung", "Rabatt",       "OriginalPreis",
            "AktionID",  "RetourDetailID"};
        QString insert = QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, BasisMenge");
        QString values = QStringLiteral(") VALUES (?, ?, ?, 0, ?");
        for (const char *column : copied) {
            insert += QStringLiteral(", ") + QString::fromLatin1(column);
            values += QStringLiteral(", ?");
        }
        for (const char *column : {"Datev_IsActiv", "Datev_IsExported", "Datev_Umsatz", "Datev_SH", "Datev_BelegNr",
                                   "Datev_BelegTyp", "Datev_KontoNr", "Datev_DebitorNr", "Datev_ErloesKonto",
                                   "Datev_GegenKonto", "Datev_SachKonto", "Datev_KostenStelle"}) {
            insert += QStringLiteral(", ") + QString::fromLatin1(column);
            values += QStringLiteral(", ?");
        }
        const QString lineSql = insert + values + QStringLiteral(");");

        UstAufteilung ust;
        Currency bruttoSumme;
        for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
            const QString ean = lineText(lines, "EAN");
            const double menge = lineNumber(lines, "Menge");
            const Currency brutto = lineMoney(lines, "GesamtPreisBrutto");

            DatevKontenResult datev;
            if (ean != Zws) {
                bruttoSumme += brutto;
                ust.Add(lineNumber(lines, "SteuerSatz"), brutto);
                datev = GetDatevKonten(BelegTyp::BN, QString::number(belegNr), QString::number(k.KundenNr), ean,
                                       lineNumber(lines, "SteuerSatz"), brutto, zahlArt);
            }
            ado::ParameterList params;
            params.reserve(std::size(copied) + 16);
            params.push_back(buchungID);
            params.push_back(heute);
            params.push_back(zeit);
            const double basisMenge = lineNumber(lines, "BasisMenge");
            params.push_back(menge < 0 ? -basisMenge : basisMenge);
            for (const char *column : copied)
                params.push_back(lineValue(lines, QString::fromLatin1(column)));
            params.push_back(datev.IsActiv);
            params.push_back(false);
            params.push_back(datev.Umsatz);
            params.push_back(datev.SH);
            params.push_back(datev.BelegNr);
            params.push_back(datev.BelegTyp);
            params.push_back(datev.KontoNr);
            params.push_back(datev.DebitorNr);
            params.push_back(datev.ErloesKonto);
            params.push_back(datev.GegenKonto);
            params.push_back(datev.SachKonto);
            params.push_back(datev.KostenStelle);
            main.Execute(lineSql, params);

            if (lineFlag(lines, "IsPreisAktion")) {
                if (!SetPreisAktionUmsatz(long(lineNumber(lines, "AktionID")), ean, menge, lineMoney(lines, "GesamtPreis"),
                                          true))
                    throw platform::Error(5, QStringLiteral("SetPreisAktionUmsatz"),
                                          QStringLiteral("Der Aktionsumsatz konnte nicht gebucht werden."));
            }

            if (isGutscheinLine(ean)) {
                if (const std::optional<qint32> id = gutscheinNummer(ean.mid(3))) {
                    const bool einloesen = brutto <= Currency();
                    if (einloesen) {
                        const GutscheinAenderung r = gutscheinSetzen(*gutscheine, *id, true, heute);
                        if (r == GutscheinAenderung::SchonGesperrt)
                            throw GutscheinGesperrt{};
                        if (r == GutscheinAenderung::Geaendert && gutscheine != &main)
                            serverGesperrt.push_back(*id);
                    } else if (gutscheine == &main) {
                        gutscheinSetzen(main, *id, false, heute);
                    } else {
                        freizugeben.push_back(*id);
                    }
                }
            }

            const QString sn = lineText(lines, "SerienNummer");
            if (!sn.isEmpty()) {
                // A returned article's number is free again; a sold one is marked with this receipt.
                const auto row = main.Execute(
                    QStringLiteral("SELECT ID FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? ORDER BY ID;"), {ean, sn});
                if (row && !row->Eof()) {
                    const ado::Variant id = row->Fields(QStringLiteral("ID")).Value();
                    row->Close();
                    if (menge < 0)
                        main.Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp='', BelegNr=0 "
                                                    "WHERE ID=?;"),
                                     {id});
                    else
                        main.Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=?, BelegTyp='BN', BelegNr=? "
                                                    "WHERE ID=?;"),
                                     {heute, belegNr, id});
                }
            }

            if (lineFlag(lines, "IsLager") && menge != 0) {
                if (menge < 0)
                    UpdateLagerBestand(QStringLiteral("Kasse"), ean, -menge, true, false, QString());
                else
                    UpdateLagerBestand(QStringLiteral("Kasse"), ean, menge, false, false, QString());
            }
        }
        lines.Close();

        // The totals: the gross of the lines, net and VAT split per rate.
        main.Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=?, Netto=?, Ust=? WHERE BuchungID=?;"),
                     {bruttoSumme, ust.Netto(), bruttoSumme - ust.Netto(), buchungID});

        const QString fehler = CurrentBuchungSignatur()->CreateBelegFromBuchung(
            buchungID, false, heute.toString(QStringLiteral("dd.MM.yyyy")), zeit.toString(QStringLiteral("hh:mm:ss")));
        if (!fehler.isEmpty())
            throw platform::Error(5, QStringLiteral("CreateBelegFromBuchung"), fehler);

        // The marker ties the sale in Order.mdb to the receipt about to be committed.
        Kassiervorgang::Write(buchungID, belegNr, gSystem->ComputerName());
        markerWritten = true;
        transaction.commit();
    } catch (const GutscheinGesperrt &) {
        buchungFehlgeschlagen(markerWritten, serverGesperrt);
        ArtikelNotFound(GesperrtText);
        return 0;
    } catch (const platform::Error &e) {
        buchungFehlgeschlagen(markerWritten, serverGesperrt);
        ShowError(e, QStringLiteral("frmKasse.AddBuchung"));
        return 0;
    }

    spiegel.Commit();
    // Sold vouchers on the server become valid only now; a failure leaves them blocked.
    for (const qint32 id : freizugeben) {
        try {
            gutscheinSetzen(*gGutscheinConnection, id, false, QDate::currentDate());
        } catch (const platform::Error &e) {
            ShowError(e, QStringLiteral("frmKasse.AddBuchung"),
                      QStringLiteral("Der Gutschein Nr. %1 bleibt gesperrt.").arg(id));
        }
    }
    server.reset();

    PassOver([this] {
        if (RS_ArtikelListe && RS_ArtikelListe->State() == ado::adStateOpen) {
            RS_ArtikelListe->Requery();
            m_sevArtikelListeArtikel->Refresh();
        }
    });
    try {
        RefreshKasseBuchungen({buchungID});
        openJournalOn(buchungID);
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("frmKasse.AddBuchung"));
    }
    return buchungID;
}

void frmKasse::buchungFehlgeschlagen(bool markerWritten, const std::vector<qint32> &serverGesperrt)
{
    // The transaction is rolled back; what lives outside it is undone here.
    if (markerWritten)
        Kassiervorgang::Remove();
    for (const qint32 id : serverGesperrt) {
        PassOver([id] {
            gGutscheinConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=NULL "
                                                         "WHERE GutscheinID=?;"),
                                          {false, id});
        });
    }
    // The client copies may still show what the rollback removed.
    PassOver([] {
        if (gFirmenDaten && gFirmenDaten->State() == ado::adStateOpen)
            gFirmenDaten->Requery();
    });
    PassOver([this] { LoadKasseBuchungen(); });
    PassOver([this] {
        if (RS_Bestellung && RS_Bestellung->State() == ado::adStateOpen)
            LoadBestellungen();
    });
}

void frmKasse::openJournalOn(qint32 buchungID)
{
    // The journal stands on the new receipt, newest first; while the journal list is not
    // loaded, it is opened on that receipt alone so that the receipt output finds it.
    if (!RS_KasseBuchung)
        return;
    if (RS_KasseBuchung->State() == ado::adStateOpen) {
        RS_KasseBuchung->MoveFirst();
        return;
    }
    RS_KasseBuchung->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), {buchungID});
}
