// Cancelling a receipt from the journal ("Stornieren"): after the refusals (among them a
// register receipt that later bookings still depend on: a return of its line, a redemption of
// a voucher it issued, a new sale of a serial number it took back), the right, the reason and
// the card reversal (the dependencies asked again right before it, since another station may
// have posted meanwhile), the receipt is cancelled as one booking, which asks them once more
// inside its transaction: the row marked with reason and
// cancelling user, an invoice paid here made open again, or for a register receipt what it
// touched put back as it was before it: vouchers, stock, serial numbers, promotion counters
// and DATEV turnover; the signing of the cancellation; then the cancellation receipt printed.
//
// The booking follows the register's pattern: one ado::TransactionGuard on gConnection, the
// clock read once; any failure rolls back, re-reads the journal and the company row and is
// reported under "frmKasse.cmdJornalStorno_Click"; nothing of it stays.
#include "frmKasse.h"

#include "KartenRueckzahlung.h"
#include "KartenVorgang.h"
#include "SignierteStornierungen.h"
#include "frmSetBelegStorno.h"

#include "common/AuftragStatus.h"
#include "common/BelegNummern.h"
#include "common/BuchungSignatur.h"
#include "common/BuchungSperre.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/GutscheinCode.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/PassOver_p.h"
#include "common/Protokolle.h"
#include "common/RechnungsSaetze.h"
#include "orders/AuftragRoutinen.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/DEPAT.h"
#include "startup/RestoreChecks.h"
#include "startup/TableRepairs.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <CApplication.h>
#include <CTerminal.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Errors.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QScopeGuard>
#include <QDateTime>
#include <QLoggingCategory>

#include <cmath>
#include <map>
#include <set>

namespace {

using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

Q_LOGGING_CATEGORY(lcStorno, "vyx.register.storno")

const QString Procedure = QStringLiteral("frmKasse.cmdJornalStorno_Click");
const QString Source = QStringLiteral("VyxGroupTessaro");

// A failure that was already shown to the cashier (the voucher server's message): the booking
// rolls back without a second report.
struct SchonGemeldet
{
};

// The cancellation refused inside its booking, since a later booking now depends on the
// receipt: rolled back, then the reasons are shown.
struct StornoAbgelehnt
{
    QString text;
};

const QString GutscheinServerFehlt =
    QStringLiteral("Im Moment konnte keine Verbindung mit dem Gutschein Server hergestellt werden.");

// Closes the voucher server opened by the one who makes it.
struct ServerSchliessen
{
    ~ServerSchliessen() { PassOver([] { mdlDezuzorurodu50::CloseGutscheinServer(); }); }
};

// The vouchers a cancellation changes, by number: blocked (IsGesperrt on) or freed
// (IsGesperrt off, RetoureDatum emptied). A voucher in both is blocked.
//
// On the main database the changes join the booking. On the voucher server, which shares no
// transaction with it, the blocks are written right before the main commit and taken back
// when the booking rolls back (only the vouchers this cancellation blocked), the releases
// after the commit: a crash leaves a voucher blocked, never redeemable by mistake.
class StornoGutscheine
{
public:
    void sperren(qint32 id) { m_sperren.insert(id); }
    void freigeben(qint32 id) { m_frei.insert(id); }

    // Inside the booking, before the commit.
    void vorCommit()
    {
        if (!gUseGutscheinServer) {
            for (qint32 id : m_sperren)
                gConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"), {true, id});
            for (qint32 id : freie())
                gConnection->Execute(
                    QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=NULL WHERE GutscheinID=?;"),
                    {false, id});
            return;
        }
        if (m_sperren.empty())
            return;
        if (!mdlDezuzorurodu50::OpenGutscheinServer(false))
            throw SchonGemeldet{};
        const ServerSchliessen schliessen;
        for (qint32 id : m_sperren) {
            const auto row = gGutscheinConnection->Execute(
                QStringLiteral("SELECT IsGesperrt FROM tbGutscheine WHERE GutscheinID=?;"), {id});
            if (!row || row->Eof() || mdlDezuzorurodu50::GetFieldValue(row->Fields(0)).toBool())
                continue;
            gGutscheinConnection->Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"),
                                          {true, id});
            m_gesperrt.push_back(id);
        }
    }

    // After a rollback: the server's blocks of this cancellation are taken back.
    void zuruecknehmen() noexcept
    {
        if (m_gesperrt.empty())
            return;
        try {
            if (!mdlDezuzorurodu50::OpenGutscheinServer(true)) {
                qCWarning(lcStorno) << "voucher blocks not taken back, server not reached:" << m_gesperrt;
                return;
            }
            for (qint32 id : m_gesperrt)
                gGutscheinConnection->Execute(
                    QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"), {false, id});
        } catch (const std::exception &e) {
            qCWarning(lcStorno) << "voucher blocks not taken back:" << e.what();
        }
        PassOver([] { mdlDezuzorurodu50::CloseGutscheinServer(); });
        m_gesperrt.clear();
    }

    // After the commit: the server's releases. False when a voucher could not be freed; it
    // stays blocked.
    bool nachCommit()
    {
        if (!gUseGutscheinServer || freie().empty())
            return true;
        if (!mdlDezuzorurodu50::OpenGutscheinServer(false))
            return false;
        bool ok = true;
        try {
            for (qint32 id : freie())
                gGutscheinConnection->Execute(
                    QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=NULL WHERE GutscheinID=?;"),
                    {false, id});
        } catch (const std::exception &e) {
            qCWarning(lcStorno) << "vouchers not freed after a cancellation:" << e.what();
            ok = false;
        }
        PassOver([] { mdlDezuzorurodu50::CloseGutscheinServer(); });
        return ok;
    }

private:
    std::set<qint32> freie() const
    {
        std::set<qint32> frei;
        for (qint32 id : m_frei) {
            if (!m_sperren.count(id))
                frei.insert(id);
        }
        return frei;
    }

    std::set<qint32> m_sperren;
    std::set<qint32> m_frei;
    std::vector<qint32> m_gesperrt;
};

QString textOf(ado::Recordset &rs, const char *column)
{
    return TextOf(mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

double numberOf(ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))).toDouble();
}

bool flagOf(ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column))).toBool();
}

// A receipt that stands: not cancelled (the alias b is tbBuchung).
const QString Stehend = QStringLiteral("(b.IsStorniert=0 OR b.IsStorniert IS NULL)");

// The first column of the statement's rows on the main database, each value once, in order.
QStringList ersteSpalte(const QString &sql, const ado::ParameterList &params)
{
    QStringList werte;
    const auto rows = gConnection->Execute(sql, params);
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        const QString wert = TextOf(mdlDezuzorurodu50::GetFieldValue(rows->Fields(0)));
        if (!werte.contains(wert))
            werte << wert;
    }
    return werte;
}

// Whether the issue of a voucher still stands: no receipt issued it (made in the voucher
// window or given away), or a receipt that issued it is not cancelled.
bool ausgabeSteht(qint32 nummer)
{
    const auto row = gConnection->Execute(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN %1 THEN 1 ELSE 0 END) FROM tbBuchungDetail d INNER JOIN "
                       "tbBuchung b ON b.BuchungID=d.BuchungID WHERE d.EAN=? AND d.GesamtPreisBrutto>0;")
            .arg(Stehend),
        {GutscheinCode::Code(nummer)});
    if (!row || row->Eof())
        return true;
    const ado::Variant stehend = mdlDezuzorurodu50::GetFieldValue(row->Fields(1));
    return mdlDezuzorurodu50::GetFieldValue(row->Fields(0)).toInt() == 0
           || (!stehend.isNull() && !stehend.isEmpty() && stehend.toInt() > 0);
}

// Of the vouchers given, those redeemed since: blocked with a return date, as a redemption
// that stands leaves them (its cancellation empties the date). Read where the vouchers live,
// so that a redemption at another shop of the voucher server counts too. Nothing when the
// voucher server cannot be reached; its message has been shown unless leise.
std::optional<std::set<qint32>> eingeloesteGutscheine(const std::set<qint32> &nummern, bool leise)
{
    std::set<qint32> eingeloest;
    if (nummern.empty())
        return eingeloest;
    std::optional<ServerSchliessen> schliessen;
    if (gUseGutscheinServer) {
        if (!mdlDezuzorurodu50::OpenGutscheinServer(leise))
            return std::nullopt;
        schliessen.emplace();
    }
    ado::Connection &db = gUseGutscheinServer ? *gGutscheinConnection : *gConnection;
    for (qint32 nummer : nummern) {
        const auto row =
            db.Execute(QStringLiteral("SELECT IsGesperrt, RetoureDatum FROM tbGutscheine WHERE GutscheinID=?;"), {nummer});
        if (!row || row->Eof())
            continue;
        const ado::Variant retoure = mdlDezuzorurodu50::GetFieldValue(row->Fields(1));
        if (mdlDezuzorurodu50::GetFieldValue(row->Fields(0)).toBool() && !retoure.isNull() && !retoure.isEmpty())
            eingeloest.insert(nummer);
    }
    return eingeloest;
}

// Why a register receipt may not be cancelled, as the message to the cashier; empty when it
// may. It may not while a later booking holds one of its lines, for the cancellation would
// pay, revive or sell that a second time: a return of a line posted with a receipt that
// stands, or waiting in the open or a parked sale; a voucher the receipt issued (sold, or the
// remainder of a redemption) that has been redeemed since; a serial number it took back that
// has been sold again, or waits in the open or a parked sale. Cancelling that booking first,
// or removing the line from the sale, frees the receipt. Nothing when the voucher server
// cannot be reached (its message shown unless leise, which shows nothing: inside a booking).
// Throws platform::Error when a table cannot be read.
std::optional<QString> stornoVerweigert(qint32 BuchungID, bool leise)
{
    QStringList gruende;
    QStringList zuerst;
    bool imVerkauf = false;
    const auto belegeNennen = [&](const QString &was, const QStringList &belege) {
        gruende << was.arg(belege.join(QStringLiteral(", ")));
        for (const QString &nr : belege) {
            if (!zuerst.contains(nr))
                zuerst << nr;
        }
    };

    // The lines numbered as the receipt prints them.
    struct Zeile
    {
        qint64 id = 0;
        QString position;
        QString ean;
        QString serienNummer;
        double menge = 0;
        double brutto = 0;
    };
    std::vector<Zeile> zeilen;
    {
        ado::Recordset lines;
        lines.Open(QStringLiteral("SELECT ID, EAN, Bezeichnung, SerienNummer, Menge, GesamtPreisBrutto FROM "
                                  "tbBuchungDetail WHERE BuchungID=? ORDER BY ID;"),
                   gConnection, ado::adOpenStatic, ado::adLockReadOnly, {BuchungID});
        for (; !lines.Eof(); lines.MoveNext()) {
            zeilen.push_back({mdlDezuzorurodu50::GetFieldValue(lines.Fields(QStringLiteral("ID"))).toLongLong(),
                              QStringLiteral("Position %1 (%2)").arg(zeilen.size() + 1).arg(textOf(lines, "Bezeichnung")),
                              textOf(lines, "EAN"), textOf(lines, "SerienNummer"), numberOf(lines, "Menge"),
                              numberOf(lines, "GesamtPreisBrutto")});
        }
    }

    // Returns of its lines: posted (read at once, the returns are found by a scan), and
    // waiting in the open and the parked sales.
    std::map<qint64, QStringList> zurueckgenommen;
    {
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT d.RetourDetailID, b.BelegNr FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                           "ON b.BuchungID=d.BuchungID WHERE d.RetourDetailID IN (SELECT ID FROM tbBuchungDetail "
                           "WHERE BuchungID=?) AND %1 ORDER BY b.BelegNr;")
                .arg(Stehend),
            {BuchungID});
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            QStringList &belege = zurueckgenommen[mdlDezuzorurodu50::GetFieldValue(rows->Fields(0)).toLongLong()];
            const QString nr = TextOf(mdlDezuzorurodu50::GetFieldValue(rows->Fields(1)));
            if (!belege.contains(nr))
                belege << nr;
        }
    }
    std::set<qint64> inVerkauf;
    for (const char *table : {"tbBestellung", "tbBestellungTemp"}) {
        const auto rows = gOrderConnection->Execute(
            QStringLiteral("SELECT RetourDetailID FROM %1 WHERE RetourDetailID IS NOT NULL;").arg(QLatin1String(table)));
        for (; rows && !rows->Eof(); rows->MoveNext())
            inVerkauf.insert(mdlDezuzorurodu50::GetFieldValue(rows->Fields(0)).toLongLong());
    }
    for (const Zeile &z : zeilen) {
        if (const auto it = zurueckgenommen.find(z.id); it != zurueckgenommen.end())
            belegeNennen(z.position + QStringLiteral(" wurde mit Beleg %1 zurückgenommen."), it->second);
        if (inVerkauf.count(z.id)) {
            gruende << z.position + QStringLiteral(" wird im offenen oder einem geparkten Verkauf zurückgenommen.");
            imVerkauf = true;
        }
    }

    // Vouchers it issued, redeemed since.
    std::set<qint32> ausgegeben;
    for (const Zeile &z : zeilen) {
        const std::optional<qint32> nummer = GutscheinCode::Nummer(z.ean);
        if (nummer && z.brutto > 0)
            ausgegeben.insert(*nummer);
    }
    const std::optional<std::set<qint32>> eingeloest = eingeloesteGutscheine(ausgegeben, leise);
    if (!eingeloest)
        return std::nullopt;
    for (qint32 nummer : ausgegeben) {
        const QStringList belege = ersteSpalte(
            QStringLiteral("SELECT b.BelegNr FROM tbBuchungDetail d INNER JOIN tbBuchung b ON b.BuchungID=d.BuchungID "
                           "WHERE d.EAN=? AND d.GesamtPreisBrutto<=0 AND d.BuchungID<>? AND %1 ORDER BY b.BelegNr;")
                .arg(Stehend),
            {GutscheinCode::Code(nummer), BuchungID});
        if (!belege.isEmpty())
            belegeNennen(QStringLiteral("Gutschein WGS%1 wurde mit Beleg %2 eingelöst.").arg(nummer), belege);
        else if (eingeloest->count(nummer))
            gruende << QStringLiteral("Gutschein WGS%1 wurde bereits eingelöst.").arg(nummer);
    }

    // Serial numbers it took back, sold again.
    for (const Zeile &z : zeilen) {
        if (z.serienNummer.isEmpty() || z.menge >= 0)
            continue;
        const QStringList belege =
            ersteSpalte(QStringLiteral("SELECT BelegNr FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? "
                                       "AND BelegNr<>0 ORDER BY ID;"),
                        {z.ean, z.serienNummer});
        if (!belege.isEmpty())
            belegeNennen(QStringLiteral("Seriennummer %1 wurde mit Beleg %2 wieder verkauft.").arg(z.serienNummer), belege);
        for (const char *table : {"tbBestellung", "tbBestellungTemp"}) {
            const auto rows = gOrderConnection->Execute(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EAN=? AND SerienNummer=? AND Menge>0;").arg(QLatin1String(table)),
                {z.ean, z.serienNummer});
            if (rows && !rows->Eof() && mdlDezuzorurodu50::GetFieldValue(rows->Fields(0)).toInt() > 0) {
                gruende << QStringLiteral("Seriennummer %1 wird im offenen oder einem geparkten Verkauf verkauft.")
                               .arg(z.serienNummer);
                imVerkauf = true;
                break;
            }
        }
    }

    if (gruende.isEmpty())
        return QString();
    QString text = QStringLiteral("Dieser Beleg kann nicht storniert werden:\r\n\r\n") + gruende.join(QStringLiteral("\r\n"));
    if (!zuerst.isEmpty())
        text += QStringLiteral("\r\n\r\nStornieren Sie zuerst %1 %2; danach kann dieser Beleg storniert werden.")
                    .arg(zuerst.size() == 1 ? QStringLiteral("Beleg") : QStringLiteral("die Belege"),
                         zuerst.join(QStringLiteral(", ")));
    if (imVerkauf)
        text += QStringLiteral("\r\n\r\nEntfernen Sie diese Positionen zuerst aus dem offenen bzw. geparkten Verkauf.");
    return text;
}

void stornoVerweigerungZeigen(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

// Why the payment of an invoice paid here may not be cancelled, empty when it may: the order
// list carried the invoice forward (to a credit note that stands), and the credit note counts
// on it being paid; open again, the invoice would be collected a second time for goods already credited.
QString rechnungGebunden(qint32 BuchungID)
{
    // A credit note cancelled since binds it no more.
    const QString inBeleg = mdlDezuzorurodu50::LeseBelegStand(BuchungID).inBeleg;
    if (inBeleg.isEmpty())
        return QString();
    return QStringLiteral("Die Zahlung dieser Rechnung kann nicht storniert werden:\r\n\r\n")
           + mdlDezuzorurodu50::WeitergefuehrtMeldung(QStringLiteral("RG"), inBeleg);
}

// Why a journal entry may not be cancelled, as the message to the cashier; empty when it may:
// an invoice's payment by its own rule, any other register receipt by what later bookings took
// of it. Nothing when the voucher server cannot be reached (its message shown unless leise).
std::optional<QString> belegStornoVerweigert(qint32 BuchungID, const QString &belegTyp, bool leise)
{
    if (belegTyp == QLatin1String("RG"))
        return rechnungGebunden(BuchungID);
    return stornoVerweigert(BuchungID, leise);
}

// Whether a journal entry may be cancelled, the cashier told why not.
bool belegStornoErlaubt(qint32 BuchungID, const QString &belegTyp)
{
    const std::optional<QString> text = belegStornoVerweigert(BuchungID, belegTyp, false);
    if (text && !text->isEmpty())
        stornoVerweigerungZeigen(*text);
    return text && text->isEmpty();
}

} // namespace

qint32 frmKasse::rechnungsZahlungStornieren(qint32 BuchungID, const QDateTime &jetzt)
{
    ado::Recordset rechnung;
    rechnung.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                  ado::adLockReadOnly, {BuchungID});
    if (rechnung.Eof())
        throw platform::Error(ado::ErrorNumber::TypeMismatch, Source, QStringLiteral("Die Rechnung ist nicht mehr vorhanden."));
    const auto spalte = [&rechnung](const char *column) {
        return mdlDezuzorurodu50::GetFieldValue(rechnung.Fields(QString::fromLatin1(column)));
    };
    const qint32 belegNr = mdlDezuzorurodu50::GetNewBelegNr(mdlDezuzorurodu50::BelegTyp::BN, false);
    if (belegNr == 0)
        throw platform::Error(ado::ErrorNumber::TypeMismatch, Source,
                              QStringLiteral("Es konnte keine Belegnummer ermittelt werden."));
    mdlDezuzorurodu50::IncNK_BN(false);
    const ado::Variant eingang = spalte("ZahlungEingang");
    // Dated at the cancellation: the payment's own day keeps what it booked.
    const QDate datum = jetzt.date();
    const ado::Variant rechnungsNr = rechnung.Fields(QStringLiteral("BelegNr")).Value();
    const QString bezeichnung = mdlDezuzorurodu50::BelegName(QStringLiteral("RG"), rechnungsNr.toInt());

    // The invoice's amounts per VAT rate as its head holds them: the payment took them so.
    const QList<mdlDezuzorurodu50::UstSatzBetrag> saetze = mdlDezuzorurodu50::RechnungsSaetze(*gConnection, BuchungID);
    Currency brutto;
    Currency netto;
    for (const mdlDezuzorurodu50::UstSatzBetrag &s : saetze) {
        brutto += s.Brutto;
        netto += s.Netto;
    }

    // The head as every new receipt of the register is written: the invoice's customer and the
    // payment's own values, nothing of the invoice as a document (its signature columns, its
    // dunning, its due date, its checksum).
    KasseKundeRecord kunde;
    kunde.KundenNr = spalte("KundenNr").toInt();
    kunde.Anrede = TextOf(spalte("Anrede"));
    kunde.Name = TextOf(spalte("Name"));
    kunde.Vorname = TextOf(spalte("Vorname"));
    kunde.Firma = TextOf(spalte("Firma"));
    kunde.Zusatz = TextOf(spalte("Zusatz"));
    kunde.AnsprechPartner = TextOf(spalte("AnsprechPartner"));
    kunde.Strasse = TextOf(spalte("Strasse"));
    kunde.PLZ = TextOf(spalte("PLZ"));
    kunde.Ort = TextOf(spalte("Ort"));
    kunde.Land = TextOf(spalte("Land"));
    kunde.EMail = TextOf(spalte("EMail"));
    kunde.BankName = TextOf(spalte("BankName"));
    kunde.BLZ = TextOf(spalte("BLZ"));
    kunde.KontoNr = TextOf(spalte("KontoNr"));
    kunde.IBAN = TextOf(spalte("IBAN"));
    kunde.BIC = TextOf(spalte("BIC"));
    kunde.UstID = TextOf(spalte("UstID"));
    kunde.ZahlZiel = spalte("ZahlungsZiel").toInt();
    kunde.IsSteuerBar = spalte("IsSteuerBar").toBool();
    kunde.PreisGruppe = qint16(spalte("PreisGruppe").toInt());
    kunde.Rabatt = spalte("KundenRabatt").toDouble();

    BelegKopf kopf;
    kopf.belegNr = belegNr;
    kopf.heute = datum;
    kopf.zeit = QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second());
    kopf.personalNr = gRechteTemp.PersonalNr;
    kopf.personalName = gRechteTemp.LoginName;
    kopf.kunde = &kunde;
    kopf.brutto = brutto;
    kopf.netto = netto;
    kopf.ust = brutto - netto;
    kopf.gegeben = spalte("Gegeben").toCurrency();
    kopf.rueckGeld = spalte("RueckGeld").toCurrency();
    kopf.zahlArt = TextOf(spalte("ZahlArt"));
    kopf.kartenTyp = TextOf(spalte("KartenTyp"));
    kopf.abschlussID = spalte("AbschlussID");
    kopf.zahlungEingang = mdlDezuzorurodu50::ZahlungsMoment(eingang).value_or(QDateTime(datum, QTime(0, 0)));
    kopf.beschreibung = QStringLiteral("Zahlung ") + bezeichnung;
    kopf.storniert = true;
    kopf.stornoGrund = gBelegStorno.StornoGrund;
    kopf.sourceBelegTyp = QStringLiteral("RG");
    kopf.sourceBelegNr = rechnungsNr;
    const qint32 id = addBelegKopf(kopf);

    // One line "Rechnung Nr. ..." per VAT rate of the invoice.
    for (const mdlDezuzorurodu50::UstSatzBetrag &s : saetze) {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, WarenGruppe, Bezeichnung, "
                           "BasisMenge, Menge, Einheit, SteuerSatz, EKPreis, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                           "GesamtPreisBrutto, IsLager, IsPreisAktion, IsRabatt, IsSNAngabe, IsNegativBuchung, Rabatt, "
                           "OriginalPreis, AktionID, Datev_Umsatz) "
                           "VALUES (?, ?, ?, 0, '', '', ?, 1, 1, '', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0);"),
            {id, datum, kopf.zeit, bezeichnung, s.Satz, s.Netto, s.Brutto, s.Netto, s.Brutto, false, false, false,
             false, false, s.Netto});
    }
    return id;
}

std::set<qint32> frmKasse::KartenZurueckGezahlt() const
{
    std::set<qint32> belege = KartenRueckzahlung::alle();
    belege.insert(m_kartenZurueck.begin(), m_kartenZurueck.end());
    // The other stations' kept reversals.
    const std::set<qint32> haupt = KartenRueckzahlung::Haupt(*gConnection);
    belege.insert(haupt.begin(), haupt.end());
    return belege;
}

bool frmKasse::KartenZahlungZurueck(qint32 BuchungID) const
{
    return m_kartenZurueck.count(BuchungID) || KartenRueckzahlung::gemerkt(BuchungID)
           || KartenRueckzahlung::HauptGemerkt(*gConnection, BuchungID);
}

namespace {

// What a card receipt took from the card, as the journal and the closings count it; zero
// when it cannot be read, which leaves the amount of the terminal's reversal unchecked.
Currency kartenBetrag(qint32 buchungID)
{
    const auto rs =
        gConnection->Execute(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {buchungID});
    if (!rs || rs->Eof())
        return Currency();
    const ado::Variant brutto = rs->Fields(0).Value();
    if (brutto.isNull())
        return Currency();
    const Currency betrag = brutto.toCurrency().roundedTo(2, RoundingMode::HalfAwayFromZero);
    return betrag > Currency() ? betrag : Currency();
}

// The cancellation of the register receipt BuchungID (its head in beleg, the cancelling user
// already set) made at zeit (the journal's clock, or the moment the DEP signed it), inside the
// caller's booking on gConnection: the head marked with the reason, the vouchers it issued or
// redeemed noted in gutscheine, the stock, the serial numbers and the promotion counters put
// back. Its lines keep their turnover: the exports book them back on the day of zeit, while the
// receipt's own period stays as it was. Signing it is the caller's.
void kassenBelegStornieren(ado::Recordset &beleg, qint32 BuchungID, const QString &grund, const QDateTime &zeit,
                           StornoGutscheine &gutscheine)
{
    // The receipt's own period keeps it as booked; its lines are booked back in the period
    // of the cancellation's day and time.
    VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, BuchungID, zeit);
    beleg.Fields(QStringLiteral("StornoGrund")).setValue(grund);
    beleg.Fields(QStringLiteral("IsStorniert")).setValue(true);
    beleg.Fields(QStringLiteral("IsGedruckt")).setValue(false);
    beleg.Update();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoDatum=?, StornoZeit=? WHERE BuchungID=?;"),
                         {zeit.date(), QTime(zeit.time().hour(), zeit.time().minute(), zeit.time().second()),
                          BuchungID});

    ado::Recordset lines;
    lines.setCursorLocation(ado::adUseClient);
    lines.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=?;"), gConnection,
               ado::adOpenStatic, ado::adLockReadOnly, {BuchungID});
    for (; !lines.Eof(); lines.MoveNext()) {
        const QString ean = textOf(lines, "EAN");
        const double menge = numberOf(lines, "Menge");
        if (const std::optional<qint32> nummer = GutscheinCode::Nummer(ean)) {
            // The sign tells issue from redemption, as at posting. A voucher the receipt
            // issued (sold, or the remainder of a redemption) is void with it; one it
            // redeemed is valid again, at its amount, while its own issue stands.
            if (numberOf(lines, "GesamtPreisBrutto") > 0)
                gutscheine.sperren(*nummer);
            else if (ausgabeSteht(*nummer))
                gutscheine.freigeben(*nummer);
        }

        if (flagOf(lines, "IsLager")) {
            if (menge < 0)
                mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), ean, -menge, false, false, QString());
            else if (menge > 0)
                mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), ean, menge, true, false, QString());
        }
        // A sold serial number is unsold again; a returned one, freed by the return's
        // posting, is sold again to the receipt it came back from.
        const QString serienNummer = textOf(lines, "SerienNummer");
        if (!serienNummer.isEmpty() && menge >= 0) {
            gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp=?, "
                                                "BelegNr=? WHERE EAN=? AND ArtikelSN=?;"),
                                 {QString(), 0, ean, serienNummer});
        } else if (!serienNummer.isEmpty()) {
            const auto herkunft = gConnection->Execute(
                QStringLiteral("SELECT b.Datum, b.BelegTyp, b.BelegNr FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                               "ON b.BuchungID=d.BuchungID WHERE d.ID=? AND %1;")
                    .arg(Stehend),
                {mdlDezuzorurodu50::GetFieldValue(lines.Fields(QStringLiteral("RetourDetailID")))});
            if (herkunft && !herkunft->Eof())
                gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=?, BelegTyp=?, "
                                                    "BelegNr=? WHERE EAN=? AND ArtikelSN=?;"),
                                     {herkunft->Fields(0).Value(), herkunft->Fields(1).Value(),
                                      herkunft->Fields(2).Value(), ean, serienNummer});
        }
        if (flagOf(lines, "IsPreisAktion")
            && !mdlDezuzorurodu50::SetPreisAktionUmsatz(
                mdlDezuzorurodu50::GetFieldValue(lines.Fields(QStringLiteral("AktionID"))).toInt(), ean, menge,
                mdlDezuzorurodu50::GetFieldValue(lines.Fields(QStringLiteral("GesamtPreis"))).toCurrency(), false))
            throw platform::Error(ado::ErrorNumber::TypeMismatch, Source,
                                  QStringLiteral("Der Umsatz der Preisaktion zu \"%1\" konnte nicht "
                                                 "zurückgebucht werden.").arg(ean));
    }
    lines.Close();
}

} // namespace

frmKasse::KartenStorno frmKasse::TerminalStorno(qint32 BuchungID)
{
    const std::shared_ptr<VyxOposDllExt::CTerminal> terminal = gOpos ? gOpos->Terminal() : nullptr;
    if (!terminal || !terminal->IsActive())
        return KartenStorno::KeinTerminal;
    // The terminal's report must give back this receipt's amount: a reversal of another
    // payment (the terminal's receipt number mistyped) leaves this receipt as it is, and one
    // the terminal reported for it counts even when its completion never came.
    terminal->setBetrag(kartenBetrag(BuchungID));
    // The terminal's own receipt number of this receipt's payment, where it was kept: the
    // reversal is sent for that one only.
    const std::optional<KartenVorgang::TerminalDaten> zahlung = KartenVorgang::Zahlung(*gConnection, BuchungID);
    terminal->setStornoBelegNr(zahlung ? zahlung->belegNr : QString());
    const bool offen = terminal->IsTerminalOpen();
    // The reversal is on disk before it goes out, with what the terminal reports of it.
    if (offen)
        KartenVorgang::Beginnen(KartenVorgang::Art::Storno, BuchungID,
                                RS_KasseBuchung->Fields(QStringLiteral("BelegNr")).Value().toInt(), terminal->Betrag());
    terminal->setBelegNrPruefung(KartenVorgang::BelegNrPruefung(BuchungID));
    const auto danach = qScopeGuard([&terminal] {
        terminal->setStatusMeldung({});
        terminal->setStornoBelegNr(QString());
        terminal->setBelegNrPruefung({});
    });
    if (offen)
        terminal->setStatusMeldung(&KartenVorgang::Melden);
    terminal->Storno();
    if (!terminal->TerminalResult()) {
        if (offen)
            KartenVorgang::Beenden();
        return KartenStorno::Abgelehnt;
    }
    return offen ? KartenStorno::Storniert : KartenStorno::VonHand;
}

void frmKasse::cmdJornalStorno_Click()
{
    try {
        if (rksvGate()) {
            FocusInput();
            return;
        }
        if (m_sevJornal->rowCount() == 0 || !RS_KasseBuchung || RS_KasseBuchung->State() != ado::adStateOpen
            || RS_KasseBuchung->Eof() || RS_KasseBuchung->Bof()) {
            SetJornalMessage(QStringLiteral("Keine Belege vorhanden."));
            return;
        }
        // A card payment or reversal of a former run is settled before anything else.
        if (KartenVorgangKlaeren()) {
            FocusInput();
            return;
        }
        if (flagOf(*RS_KasseBuchung, "IsStorniert")) {
            SetJornalMessage(QStringLiteral("Beleg ist bereits storniert."));
            return;
        }
        // Refused before the reason is asked and the card reversed.
        if (!belegStornoErlaubt(RS_KasseBuchung->Fields(QStringLiteral("BuchungID")).Value().toInt(),
                                textOf(*RS_KasseBuchung, "BelegTyp"))) {
            FocusInput();
            return;
        }
        if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Beleg stornieren..."), &m_main)) {
            FocusInput();
            return;
        }
        // The dialog names the receipt it cancels, whatever another cancellation left behind.
        gBelegStorno = BelegStornoRecord{};
        {
            const QString typ = textOf(*RS_KasseBuchung, "BelegTyp");
            const QString name =
                mdlDezuzorurodu50::BelegName(typ, RS_KasseBuchung->Fields(QStringLiteral("BelegNr")).Value().toInt());
            gBelegStorno.Beleg = typ == QLatin1String("RG") ? QStringLiteral("Zahlung zu ") + name : name;
        }
        frmSetBelegStorno(&m_main).exec();
        if (!gBelegStorno.bOK) {
            FocusInput();
            return;
        }

        const qint32 buchungID = RS_KasseBuchung->Fields(QStringLiteral("BuchungID")).Value().toInt();
        const QString belegTyp = textOf(*RS_KasseBuchung, "BelegTyp");
        // A card payment reversed before whose cancellation then failed is not reversed again.
        const bool karte = textOf(*RS_KasseBuchung, "ZahlArt") == QLatin1String("KARTE");
        bool zurueck = karte && KartenZahlungZurueck(buchungID);
        if (karte && !zurueck) {
            // The last refusal before the money goes back to the card: a return or a redemption
            // posted elsewhere while the reason was typed.
            if (!belegStornoErlaubt(buchungID, belegTyp)) {
                FocusInput();
                return;
            }
            const KartenStorno terminal = TerminalStorno(buchungID);
            if (terminal == KartenStorno::Abgelehnt) {
                // Refused at the terminal, or "Nein" to the cancellation by hand.
                platform::ui::MsgBox(QStringLiteral("Der Beleg wurde nicht storniert."),
                                     platform::ui::vbOKOnly | platform::ui::vbInformation,
                                     QStringLiteral("Systemmeldung..."));
                FocusInput();
                return;
            }
            zurueck = terminal == KartenStorno::Storniert;
            if (zurueck) {
                m_kartenZurueck.insert(buchungID);
                m_sevJornal->RedrawRows();
                KartenRueckzahlung::merken(buchungID);
                KartenVorgang::Beenden();
            }
        }

        if (!bucheStorno(buchungID)) {
            if (zurueck) {
                platform::ui::MsgBox(QStringLiteral("Die Kartenzahlung wurde am Terminal storniert, der Beleg konnte "
                                                    "aber nicht storniert werden.\r\n\r\nBitte stornieren Sie den Beleg "
                                                    "erneut; die Kartenzahlung wird dabei nicht noch einmal storniert."),
                                     platform::ui::vbOKOnly | platform::ui::vbExclamation,
                                     QStringLiteral("Systemmeldung..."));
            }
            FocusInput();
            return;
        }
        if (karte) {
            if (m_kartenZurueck.erase(buchungID) > 0)
                m_sevJornal->RedrawRows();
            KartenRueckzahlung::vergessen(buchungID);
        }

        // The cancellation receipt; for an invoice paid here, of the receipt that keeps its payment.
        const qint32 gedruckt = belegTyp == QLatin1String("RG") ? m_letzteZahlungsBewegung : buchungID;
        m_letzteZahlungsBewegung = 0;
        if (gedruckt != 0
            && RS_KasseBuchung->Find(QStringLiteral("BuchungID = %1").arg(gedruckt), 0, ado::adSearchForward)) {
            const qint32 nType = JornalPrinterDialog();
            if (nType != 0)
                JornalPrintKassenBeleg(*RS_KasseBuchung, nType);
        }
        m_sevJornal->Refresh();
    } catch (const platform::Error &e) {
        PassOver([this] {
            if (RS_KasseBuchung && RS_KasseBuchung->EditMode() != ado::adEditNone)
                RS_KasseBuchung->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, Procedure);
    }
    FocusInput();
}

bool frmKasse::bucheStorno(qint32 BuchungID)
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The receipt that keeps a cancelled invoice payment, once booked.
    qint32 zahlungsBewegung = 0;
    StornoGutscheine gutscheine;
    // The stock-taking mirrors of the stock movements wait for the commit.
    mdlDezuzorurodu50::InventurSpiegel spiegel;
    // After a rollback the client copies may still show what it removed.
    const auto nachRollback = [this] {
        PassOver([] {
            if (gFirmenDaten)
                gFirmenDaten->Requery();
        });
        LoadKasseBuchungen();
    };
    try {
        ado::TransactionGuard transaction(*gConnection);
        // Another station's booking waits from here to this one's commit (SQL Server).
        mdlDezuzorurodu50::BuchungSperren(*gConnection);
        ado::Recordset &beleg = *RS_KasseBuchung;
        const QString belegTyp = textOf(beleg, "BelegTyp");
        // Every way to a register receipt's cancellation passes here: asked again inside the
        // booking, so that a return or a redemption another station posted after the questions
        // is seen; the refusal is shown once the booking has rolled back.
        const std::optional<QString> verweigert = belegStornoVerweigert(BuchungID, belegTyp, true);
        if (!verweigert)
            throw StornoAbgelehnt{GutscheinServerFehlt};
        if (!verweigert->isEmpty())
            throw StornoAbgelehnt{*verweigert};
        // A kept card reversal is finished with the booked cancellation, for every station.
        KartenRueckzahlung::HauptVergessen(*gConnection, BuchungID);
        const ado::Variant belegNr = beleg.Fields(QStringLiteral("BelegNr")).Value();

        if (belegTyp == QLatin1String("RG")) {
            // The payment stays in its till period as a receipt of its own, cancelled: the journal,
            // the closings and the export show the money coming in and going out again.
            zahlungsBewegung = rechnungsZahlungStornieren(BuchungID, jetzt);
            // The terminal's data of the cancelled payment go with its receipt: a later card
            // payment of the invoice is reversed under its own number only.
            KartenVorgang::ZahlungUebertragen(*gConnection, BuchungID, zahlungsBewegung);
            // The invoice is open and unpaid again, belongs to no till period and carries no
            // cancellation of its own; its lines, stock and vouchers were never touched by its
            // payment. Its head as paid stays for the day of the payment.
            VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, BuchungID, jetzt);
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlArt=?, KartenTyp=?, ZahlungEingang=NULL, "
                                                "Gegeben=?, RueckGeld=?, IsVerbucht=?, AbschlussID=?, IsStorniert=?, "
                                                "IsGedruckt=?, StornoGrund=? WHERE BelegNr=? AND BelegTyp='RG';"),
                                 {QString(), QString(), 0, 0, false, 0, false, true, QString(), belegNr});
        } else {
            beleg.Fields(QStringLiteral("PersonalNr")).setValue(gRechteTemp.PersonalNr);
            beleg.Fields(QStringLiteral("PersonalName")).setValue(gRechteTemp.LoginName);
            kassenBelegStornieren(beleg, BuchungID, gBelegStorno.StornoGrund, jetzt, gutscheine);
        }

        // A cancelled invoice payment is signed as its own receipt, the one that is printed.
        const QString fehler = mdlDezuzorurodu50::CurrentBuchungSignatur()->CreateBelegFromBuchung(
            zahlungsBewegung != 0 ? zahlungsBewegung : BuchungID, true, GermanFormat::Format(jetzt, u"dd.mm.yyyy"),
            GermanFormat::Format(jetzt, u"hh:mm:ss"));
        if (!fehler.isEmpty())
            throw platform::Error(5, Source, fehler);

        gutscheine.vorCommit();
        transaction.commit();
    } catch (const SchonGemeldet &) {
        gutscheine.zuruecknehmen();
        nachRollback();
        return false;
    } catch (const StornoAbgelehnt &abgelehnt) {
        gutscheine.zuruecknehmen();
        nachRollback();
        stornoVerweigerungZeigen(abgelehnt.text);
        return false;
    } catch (const platform::Error &e) {
        gutscheine.zuruecknehmen();
        nachRollback();
        mdlDezuzorurodu50::ShowError(e, Procedure);
        return false;
    }

    spiegel.Commit();
    if (!gutscheine.nachCommit())
        platform::ui::MsgBox(QStringLiteral("Der Beleg wurde storniert, die darauf eingelösten Gutscheine konnten aber "
                                            "nicht wieder freigegeben werden. Sie bleiben gesperrt."),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
    if (zahlungsBewegung != 0) {
        // The invoice leaves the journal, the receipt of its cancelled payment joins it.
        LoadKasseBuchungen();
        m_letzteZahlungsBewegung = zahlungsBewegung;
    } else {
        PassOver([this, BuchungID] { RefreshKasseBuchungen({BuchungID}); });
    }
    PassOver([this] { m_sevJornal->Refresh(); });
    return true;
}

void mdlDezuzorurodu50::SignierteStornierungenBuchen()
{
    if (!gRKSVActive || !gKasseActive || !gDEPAT || !gConnection)
        return;
    QList<qint32> offen;
    try {
        offen = RestoreChecks::CancellationsToBook(*gConnection);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.SignierteStornierungenBuchen"));
        return;
    }
    for (const qint32 BuchungID : offen) {
        // Only what this register's DEP holds signed as the receipt's cancellation, at its moment.
        if (!gDEPAT->LoadRSVKInfoFromBuchungID(BuchungID, gDEPAT->KassenID(), QStringLiteral("BB"))
            || !gDEPAT->RSVK_Info_Storno() || !gDEPAT->RSVK_Info_Zeitpunkt().isValid())
            continue;
        const QDateTime zeit = gDEPAT->RSVK_Info_Zeitpunkt();
        const QString belegNr = gDEPAT->RSVK_Info_BelegNr();
        StornoGutscheine gutscheine;
        mdlDezuzorurodu50::InventurSpiegel spiegel;
        try {
            ado::TransactionGuard transaction(*gConnection);
            mdlDezuzorurodu50::BuchungSperren(*gConnection);
            // Asked again inside the booking: another station may have booked it meanwhile.
            ado::Recordset beleg;
            beleg.setCursorLocation(ado::adUseClient);
            beleg.Open(QStringLiteral("SELECT * FROM tbBuchung b WHERE b.BuchungID=? AND b.BelegTyp<>'RG' AND %1;").arg(Stehend),
                       gConnection, ado::adOpenDynamic, ado::adLockOptimistic, {BuchungID});
            if (beleg.Eof())
                continue;
            const qint32 nummer = beleg.Fields(QStringLiteral("BelegNr")).Value().toInt();
            KartenRueckzahlung::HauptVergessen(*gConnection, BuchungID);
            // Signed already: the booking follows the DEP's record, nothing is signed again.
            kassenBelegStornieren(beleg, BuchungID, QStringLiteral("Stornierung laut Datenerfassungsprotokoll"), zeit,
                                  gutscheine);
            beleg.Close();
            mdlDezuzorurodu50::AddProtokoll(
                QStringLiteral("Datensicherung"), QStringLiteral("Signierte Stornierung nach Wiederherstellung gebucht"),
                QStringLiteral("Beleg Nr. %1 storniert wie RKSV-Beleg %2 vom %3")
                    .arg(nummer)
                    .arg(belegNr, GermanFormat::Format(zeit, u"dd.mm.yyyy hh:mm:ss")));
            gutscheine.vorCommit();
            transaction.commit();
        } catch (const SchonGemeldet &) {
            gutscheine.zuruecknehmen();
            continue;
        } catch (const platform::Error &e) {
            gutscheine.zuruecknehmen();
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.SignierteStornierungenBuchen"));
            continue;
        }
        spiegel.Commit();
        if (!gutscheine.nachCommit())
            platform::ui::MsgBox(QStringLiteral("Der Beleg wurde storniert, die darauf eingelösten Gutscheine konnten aber "
                                                "nicht wieder freigegeben werden. Sie bleiben gesperrt."),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
    }
}
