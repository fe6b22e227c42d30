// Posting the register's open sale as a receipt (AddBuchung), the sale total the payments ask
// (GetGesamtSumme), the voucher blocking of the posting (SetGutscheinGesperrt) and the settling of
// a payment a crash interrupted (SettleKassiervorgang). What a sale takes from other bookings
// (the voucher it redeems or sells, the receipt line it takes back, the serial number it sells
// or takes back) is checked inside the posting's transaction, as the database holds it then:
// another station's booking may have changed it since the line was entered.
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

#include "KartenRueckzahlung.h"
#include "RueckgabeMenge.h"

#include "output/Kassiervorgang.h"

#include "common/BelegNummern.h"
#include "common/BuchungSignatur.h"
#include "common/BuchungSperre.h"
#include "common/DatevKonten.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "common/GutscheinServer.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/PassOver_p.h"
#include "common/TseHandOff.h"
#include "common/UstAufteilung.h"
#include "startup/CompanyDatabases.h"
#include "startup/DEPAT.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <CSystem.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

Q_LOGGING_CATEGORY(lcBuchung, "vyx.register.buchung")

using namespace mdlDezuzorurodu50;
using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString Zws = QStringLiteral("ZWS");

// A return line the posting priced anew inside its transaction: the rate and totals the sold
// line gives it now (another station's return of the same line posted meanwhile, a rate typed
// over the sold one), and which of them changed. The open sale takes them for the cashier to
// post again.
struct Neupreis
{
    ado::Variant bestellID;
    double steuerSatz = 0;
    double einzelPreis = 0;
    VyxRegeln::ZeilenSummen summen;
    bool satzAnders = false;
    bool betragAnders = false;
};

// Thrown inside a booking when the sale cannot be posted as it stands: the booking rolls back,
// the sale stays open and the cashier reads why instead of an error report. A redeemed voucher
// that is blocked or gone is told as the register's message, as its entry tells it; lines that
// are refused are listed in a message box.
struct BuchungAbgelehnt
{
    explicit BuchungAbgelehnt(QString grund, bool alsKassenMeldung = false, std::vector<Neupreis> neu = {})
        : text(std::move(grund))
        , kassenMeldung(alsKassenMeldung)
        , neupreise(std::move(neu))
    {
    }
    QString text;
    bool kassenMeldung = false;
    std::vector<Neupreis> neupreise;
};

// The sale's lines (SELECT * of tbBestellung) with each column looked up by its name once.
class Zeilen
{
public:
    explicit Zeilen(ado::Recordset &rs)
        : m_rs(rs)
    {
    }
    ado::Recordset &rs() { return m_rs; }
    // column is a literal of this file: its address is the key.
    ado::Field &field(const char *column)
    {
        auto it = m_index.find(column);
        if (it == m_index.end())
            it = m_index.emplace(column, m_rs.Fields().indexOf(QString::fromLatin1(column))).first;
        return m_rs.Fields(it->second);
    }
    ado::Variant value(const char *column) { return field(column).Value(); }

private:
    ado::Recordset &m_rs;
    std::unordered_map<const char *, int> m_index;
};

QString lineText(Zeilen &lines, const char *column)
{
    return TextOf(GetFieldValue(lines.field(column)));
}

double lineNumber(Zeilen &lines, const char *column)
{
    const ado::Variant v = lines.value(column);
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

Currency lineMoney(Zeilen &lines, const char *column)
{
    const ado::Variant v = lines.value(column);
    return v.isNull() || v.isEmpty() ? Currency() : v.toCurrency();
}

bool lineFlag(Zeilen &lines, const char *column)
{
    const ado::Variant v = lines.value(column);
    return !v.isNull() && !v.isEmpty() && v.toBool();
}

// Why the return of what this sale's returns of the line take back so far (eigene: quantity
// and refund, this one included) from the sold line herkunft may not be posted: the line is
// gone, its receipt was cancelled (its cancellation refunded it), its card payment went back to
// the card already (kartenZurueck: it can only be cancelled), the posted returns of receipts
// that stand and this sale take back more than it sold, or refund more than it took. Nothing
// when it may.
std::optional<QString> herkunftAbgelehnt(ado::Connection &main, qint64 herkunft, const RueckgabeMenge::Zurueck &eigene,
                                         const std::set<qint32> &kartenZurueck)
{
    const auto row = main.Execute(QStringLiteral("SELECT d.Menge, b.BelegNr, b.IsStorniert, b.BuchungID, "
                                                 "d.GesamtPreisBrutto FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                                                 "ON b.BuchungID=d.BuchungID WHERE d.ID=?;"),
                                  {herkunft});
    if (!row || row->Eof())
        return QStringLiteral("Die zurückgenommene Position ist nicht mehr vorhanden.");
    const ado::Variant verkauft = row->Fields(0).Value();
    const QString belegNr = TextOf(row->Fields(1).Value());
    const ado::Variant storniert = row->Fields(2).Value();
    if (!storniert.isNull() && !storniert.isEmpty() && storniert.toBool())
        return QStringLiteral("Beleg %1 wurde storniert.").arg(belegNr);
    if (kartenZurueck.count(row->Fields(3).Value().toInt()))
        return KartenRueckzahlung::Meldung(belegNr);
    const double menge = verkauft.isNull() || verkauft.isEmpty() ? 0.0 : verkauft.toDouble();
    const RueckgabeMenge::Zurueck gebucht = RueckgabeMenge::GebuchtMitBetrag(herkunft);
    // To the millionth, as the return's entry counts the quantity left.
    const double offen = VyxRegeln::RoundValue(menge - gebucht.Menge, 6);
    if (VyxRegeln::RoundValue(offen - eigene.Menge, 6) < 0) {
        if (offen <= 0)
            return QStringLiteral("Die Position von Beleg %1 wurde bereits zurückgenommen.").arg(belegNr);
        return RueckgabeMenge::NurNoch(belegNr, offen);
    }
    // To the cent: what the line took, less what the posted returns refunded.
    const ado::Variant brutto = row->Fields(4).Value();
    const double rest = VyxRegeln::RoundValue(
        std::abs(brutto.isNull() || brutto.isEmpty() ? 0.0 : brutto.toDouble()) - gebucht.Brutto, 2);
    if (VyxRegeln::RoundValue(rest - eigene.Brutto, 2) < 0)
        return QStringLiteral("Von der Position auf Beleg %1 sind nur noch %2 zu erstatten.")
            .arg(belegNr, GermanFormat::Format(std::max(rest, 0.0), u"0.00"));
    return std::nullopt;
}

// The number of the register receipt that holds the sold line herkunft (a return line's
// RetourDetailID); nullopt for a line that takes back none, or whose sold line is gone.
std::optional<qint64> belegDerHerkunft(ado::Connection &main, const ado::Variant &herkunft)
{
    if (herkunft.isNull() || herkunft.isEmpty())
        return std::nullopt;
    const auto row = main.Execute(QStringLiteral("SELECT b.BelegNr FROM tbBuchungDetail d INNER JOIN tbBuchung b "
                                                 "ON b.BuchungID=d.BuchungID WHERE d.ID=?;"),
                                  {herkunft});
    if (!row || row->Eof() || row->Fields(0).Value().isNull())
        return std::nullopt;
    return row->Fields(0).Value().toLongLong();
}

// Why a sale line (verkauf) or a return line may not take the serial number sn of the article
// ean as the serial-number table holds it now (the row the posting marks): a number sold
// meanwhile cannot be sold, one no longer sold cannot be taken back, and a return of the
// receipt vonBeleg takes back only a number that receipt still holds (not one sold again on
// another since). A number without a row is not kept in the table and passes.
std::optional<QString> seriennummerAbgelehnt(ado::Connection &main, const QString &ean, const QString &sn, bool verkauf,
                                             std::optional<qint64> vonBeleg)
{
    const auto row = main.Execute(
        QStringLiteral("SELECT BelegNr, BelegTyp FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? ORDER BY ID;"),
        {ean, sn});
    if (!row || row->Eof())
        return std::nullopt;
    const ado::Variant belegNr = row->Fields(0).Value();
    const bool verkauft = !belegNr.isNull() && !belegNr.isEmpty() && belegNr.toLongLong() != 0;
    if (verkauf && verkauft)
        return QStringLiteral("Seriennummer %1 wurde bereits mit Beleg %2 verkauft.").arg(sn, TextOf(belegNr));
    if (!verkauf && !verkauft)
        return QStringLiteral("Seriennummer %1 ist nicht mehr verkauft.").arg(sn);
    const QString typ = TextOf(row->Fields(1).Value()).trimmed().toUpper();
    if (!verkauf && vonBeleg && (belegNr.toLongLong() != *vonBeleg || !(typ.isEmpty() || typ == QLatin1String("BN"))))
        return QStringLiteral("Seriennummer %1 wurde mit Beleg %2 wieder verkauft.").arg(sn, TextOf(belegNr));
    return std::nullopt;
}

// The return line's rate and totals as its sold line herkunft gives them now (RueckgabeMenge::
// Erstattung, on the posting's connection inside its transaction), when they differ from what
// the line carries: a rate other than the sold one, or a refund (gross or net) other than its
// part (the last pieces of a line refund what is left of it, also when another station's part
// was posted after this line was priced). Nothing when the line stands as priced, or its sold
// line is gone (herkunftAbgelehnt tells that).
std::optional<Neupreis> neupreisDerRueckgabe(Zeilen &lines, qint64 herkunft)
{
    const ado::Variant bestellID = lines.value("BestellID");
    const std::optional<RueckgabeMenge::Erstattet> summen =
        RueckgabeMenge::Erstattung(herkunft, lineNumber(lines, "Menge"), bestellID.toLongLong());
    if (!summen)
        return std::nullopt;
    const double satz = summen->SteuerSatz;
    Neupreis neu;
    neu.satzAnders = VyxRegeln::RoundValue(lineNumber(lines, "SteuerSatz") - satz, 4) != 0;
    // At the sold rate a net of its own tells a refund priced otherwise too (the last pieces'
    // net is what is left of the line's).
    const auto anders = [&lines](const char *column, double jetzt) {
        return VyxRegeln::RoundValue(lineNumber(lines, column) - jetzt, 2) != 0;
    };
    neu.betragAnders = anders("GesamtPreisBrutto", summen->GesamtPreisBrutto)
                       || (!neu.satzAnders && anders("GesamtPreis", summen->GesamtPreis));
    if (!neu.satzAnders && !neu.betragAnders)
        return std::nullopt;
    neu.bestellID = bestellID;
    neu.steuerSatz = satz;
    neu.einzelPreis = neu.satzAnders ? VyxRegeln::Divide(lineNumber(lines, "EinzelPreisBrutto"), 1 + satz / 100)
                                     : lineNumber(lines, "EinzelPreis");
    neu.summen = *summen;
    return neu;
}

// The open sale's return lines at the rates and totals the posting gave them, in one
// transaction of Order.mdb. Throws platform::Error when a line cannot be written.
void neupreiseUebernehmen(const std::vector<Neupreis> &neupreise)
{
    ado::TransactionGuard order(*gOrderConnection);
    for (const Neupreis &neu : neupreise)
        gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET SteuerSatz=?, EinzelPreis=?, GesamtPreis=?, "
                                                 "GesamtPreisBrutto=? WHERE BestellID=?;"),
                                  {neu.steuerSatz, neu.einzelPreis, neu.summen.GesamtPreis, neu.summen.GesamtPreisBrutto,
                                   neu.bestellID});
    order.commit();
}

// The lines of the sale that may not be posted as the main database holds things now, one
// text each naming the line as the sale shows it ("Position 2 (Hemd): ..."): returns whose
// origin no longer stands, serial numbers another booking has taken or given back meanwhile
// (also at another station, whose open and parked sales this one cannot see), a serial number
// twice in the sale or in part of a piece. Read inside the posting's transaction. The returns
// that stand but are priced otherwise now go to neupreise, one text each in neuTexte.
QStringList abgelehntePositionen(ado::Connection &main, Zeilen &lines, const std::set<qint32> &kartenZurueck,
                                 std::vector<Neupreis> &neupreise, QStringList &neuTexte)
{
    QStringList gruende;
    std::map<qint64, RueckgabeMenge::Zurueck> zurueck;
    std::set<std::tuple<QString, QString, bool>> nummern;
    int position = 0;
    for (lines.rs().MoveFirst(); !lines.rs().Eof(); lines.rs().MoveNext()) {
        ++position;
        // The line as the sale shows it, named only for a reason.
        const auto zeile = [&lines, position] {
            return QStringLiteral("Position %1 (%2): ").arg(position).arg(lineText(lines, "Bezeichnung"));
        };
        const double menge = lineNumber(lines, "Menge");
        const ado::Variant herkunft = lines.value("RetourDetailID");
        const bool zurueckgenommen = !herkunft.isNull() && !herkunft.isEmpty();
        // A line that takes back a receipt's line refunds it: it is never sold, nor posted at 0.
        if (zurueckgenommen && (menge >= 0 || lineNumber(lines, "GesamtPreisBrutto") > 0))
            gruende << zeile() + QStringLiteral("Eine Rückgabe kann nicht als Verkauf gebucht werden.");
        else if (zurueckgenommen) {
            RueckgabeMenge::Zurueck &eigene = zurueck[herkunft.toLongLong()];
            eigene.Menge += -menge;
            eigene.Brutto += -lineNumber(lines, "GesamtPreisBrutto");
            if (const std::optional<QString> grund = herkunftAbgelehnt(main, herkunft.toLongLong(), eigene, kartenZurueck))
                gruende << zeile() + *grund;
            else if (const std::optional<Neupreis> neu = neupreisDerRueckgabe(lines, herkunft.toLongLong())) {
                QStringList was;
                if (neu->satzAnders)
                    was << QStringLiteral("Die Rückgabe wird zum Steuersatz ihres Verkaufs (%1 %) erstattet.")
                               .arg(GermanFormat::CStr(neu->steuerSatz));
                if (neu->betragAnders)
                    was << QStringLiteral("Von der Position auf Beleg %1 werden %2 erstattet.")
                               .arg(QString::number(belegDerHerkunft(main, herkunft).value_or(0)),
                                    GermanFormat::Format(-neu->summen.GesamtPreisBrutto, u"0.00"));
                neuTexte << zeile() + was.join(QLatin1Char(' '));
                neupreise.push_back(*neu);
            }
        }
        const QString ean = lineText(lines, "EAN");
        const QString sn = lineText(lines, "SerienNummer");
        if (sn.isEmpty() || menge == 0 || GutscheinCode::IstGutschein(ean))
            continue;
        // A serial number stands for one item: it is sold and taken back in whole pieces only.
        if (VyxRegeln::RoundValue(menge - std::round(menge), 6) != 0)
            gruende << zeile()
                           + QStringLiteral("Seriennummer %1 kann nur in ganzen Stück gebucht werden, nicht mit der Menge %2.")
                                 .arg(sn, GermanFormat::CStr(menge));
        else if (!nummern.insert({ean, sn, menge > 0}).second)
            gruende << zeile() + QStringLiteral("Seriennummer %1 steht zweimal im Verkauf.").arg(sn);
        else if (const std::optional<QString> grund = seriennummerAbgelehnt(
                     main, ean, sn, menge > 0, menge < 0 ? belegDerHerkunft(main, herkunft) : std::nullopt))
            gruende << zeile() + *grund;
    }
    return gruende;
}

// One change of a voucher row. Sperren blocks an unblocked voucher (its redemption);
// Verkaufen releases a voucher that waits for its sale (blocked since its issue, never
// redeemed); VerkaufPruefen only asks whether Verkaufen would (on the voucher server, whose
// release follows the main commit); Freigeben releases any voucher.
enum class GutscheinWechsel { Sperren, Verkaufen, VerkaufPruefen, Freigeben };
// Done, or the row as the change found it instead.
enum class GutscheinAenderung { Geaendert, NichtGefunden, Frei, Gesperrt, Eingeloest };

// The voucher row as it stands: not there, free, blocked waiting for its sale, or redeemed.
GutscheinAenderung gutscheinStand(ado::Connection &connection, qint32 id)
{
    const auto row =
        connection.Execute(QStringLiteral("SELECT IsGesperrt, RetoureDatum FROM tbGutscheine WHERE GutscheinID=?;"), {id});
    if (!row || row->Eof())
        return GutscheinAenderung::NichtGefunden;
    const ado::Variant gesperrt = row->Fields(0).Value();
    if (gesperrt.isNull() || gesperrt.isEmpty() || !gesperrt.toBool())
        return GutscheinAenderung::Frei;
    const ado::Variant retoure = row->Fields(1).Value();
    return retoure.isNull() || retoure.isEmpty() ? GutscheinAenderung::Gesperrt : GutscheinAenderung::Eingeloest;
}

GutscheinAenderung gutscheinSetzen(ado::Connection &connection, qint32 id, GutscheinWechsel wechsel, QDate heute)
{
    static const QString wartetAufVerkauf = QStringLiteral(" AND IsGesperrt<>0 AND RetoureDatum IS NULL;");
    qint64 affected = 0;
    switch (wechsel) {
    case GutscheinWechsel::Sperren:
        connection.Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=?, RetoureDatum=? WHERE GutscheinID=? "
                                          "AND (IsGesperrt IS NULL OR IsGesperrt=0);"),
                           {true, heute, id}, &affected);
        break;
    case GutscheinWechsel::Verkaufen:
        connection.Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?") + wartetAufVerkauf,
                           {false, id}, &affected);
        break;
    case GutscheinWechsel::VerkaufPruefen: {
        const auto row =
            connection.Execute(QStringLiteral("SELECT GutscheinID FROM tbGutscheine WHERE GutscheinID=?") + wartetAufVerkauf, {id});
        affected = row && !row->Eof() ? 1 : 0;
        break;
    }
    case GutscheinWechsel::Freigeben:
        connection.Execute(QStringLiteral("UPDATE tbGutscheine SET IsGesperrt=? WHERE GutscheinID=?;"), {false, id},
                           &affected);
        break;
    }
    if (affected > 0)
        return GutscheinAenderung::Geaendert;
    return gutscheinStand(connection, id);
}

// Why the posting refuses a voucher line: a redemption takes a voucher that exists and is
// not blocked, a sale one that waits for it; nothing when the change was made.
std::optional<QString> gutscheinAbgelehnt(GutscheinAenderung aenderung, bool einloesen, const QString &ean)
{
    switch (aenderung) {
    case GutscheinAenderung::Geaendert:
        return std::nullopt;
    case GutscheinAenderung::NichtGefunden:
        return QStringLiteral("Gutschein %1 konnte nicht gefunden werden.").arg(ean);
    case GutscheinAenderung::Frei:
        if (!einloesen)
            return QStringLiteral("Gutschein %1 ist bereits verkauft.").arg(ean);
        break;
    case GutscheinAenderung::Eingeloest:
        // Redeemed by another sale: neither sold nor redeemed again.
        return QStringLiteral("Gutschein %1 ist bereits eingelöst.").arg(ean);
    case GutscheinAenderung::Gesperrt:
        break;
    }
    return QStringLiteral("Gutschein %1 ist gesperrt.").arg(ean);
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
    bool open(bool leise = false)
    {
        m_open = OpenGutscheinServer(leise);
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
    const std::optional<qint32> id = GutscheinCode::Nummer(GutscheinCode::Prefix() + sGutscheinID);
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
    const GutscheinAenderung r = gutscheinSetzen(*connection, *id,
                                                 bGesperrt ? GutscheinWechsel::Sperren : GutscheinWechsel::Freigeben,
                                                 QDate::currentDate());
    return r == GutscheinAenderung::Geaendert || r == GutscheinAenderung::NichtGefunden;
}

// ---- Vouchers before the payment ---------------------------------------------------------------

std::optional<QString> frmKasse::GutscheineAbgelehnt()
{
    try {
        const auto lines = gOrderConnection->Execute(QStringLiteral("SELECT EAN, GesamtPreisBrutto FROM tbBestellung;"));
        std::vector<std::pair<QString, bool>> gutscheine; // code, redeemed
        for (; lines && !lines->Eof(); lines->MoveNext()) {
            const QString ean = TextOf(GetFieldValue(lines->Fields(0)));
            if (GutscheinCode::IstGutschein(ean))
                gutscheine.emplace_back(ean, GetFieldValue(lines->Fields(1)).toDouble() <= 0);
        }
        if (gutscheine.empty())
            return std::nullopt;
        // On the voucher server only while it answers: the posting says why it cannot be reached.
        std::optional<GutscheinServerSitzung> sitzung;
        if (gUseGutscheinServer && !(gGutscheinConnection && gGutscheinConnection->State() == ado::adStateOpen)) {
            sitzung.emplace();
            if (!sitzung->open(true))
                return std::nullopt;
        }
        ado::Connection &connection = gUseGutscheinServer ? *gGutscheinConnection : *gConnection;
        std::set<qint32> verkauft;
        std::optional<std::set<qint32>> kartenZurueck;
        for (const auto &[ean, einloesen] : gutscheine) {
            const std::optional<qint32> id = GutscheinCode::Nummer(ean);
            if (!id && !einloesen)
                continue;
            // A voucher this sale sells before it redeems it is free by then.
            if (id && !einloesen)
                verkauft.insert(*id);
            else if (id && verkauft.count(*id))
                continue;
            const GutscheinAenderung stand = id ? gutscheinStand(connection, *id) : GutscheinAenderung::NichtGefunden;
            // What the posting's change would find: a redemption takes a free voucher, a sale one
            // that waits for it.
            const GutscheinAenderung erwartet = einloesen ? GutscheinAenderung::Frei : GutscheinAenderung::Gesperrt;
            if (stand != erwartet)
                return gutscheinAbgelehnt(stand, einloesen, ean);
            // Nor is a voucher redeemed that a receipt sold whose card payment went back.
            if (einloesen) {
                if (!kartenZurueck)
                    kartenZurueck = KartenZurueckGezahlt();
                if (std::optional<QString> grund = KartenRueckzahlung::GutscheinAbgelehnt(*gConnection, *id, *kartenZurueck))
                    return grund;
            }
        }
    } catch (const platform::Error &e) {
        // The posting checks again and reports what fails.
        qCWarning(lcBuchung) << "vouchers not checked before the payment:" << e.what();
    }
    return std::nullopt;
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
    const QString maschine = gSystem->ComputerName();
    const ado::Variant tse = QStringLiteral("-");
    const std::pair<const char *, ado::Variant> columns[] = {
        {"BelegNr", kopf.belegNr},
        {"BelegTyp", QStringLiteral("BN")},
        {"Datum", kopf.heute},
        {"Zeit", kopf.zeit},
        {"LieferDatum", kopf.heute},
        {"PersonalNr", kopf.personalNr},
        {"PersonalName", kopf.personalName},
        {"Maschine", maschine},
        {"KundenNr", k.KundenNr},
        {"Anrede", k.Anrede},
        {"Name", k.Name},
        {"Vorname", k.Vorname},
        {"Firma", k.Firma},
        {"Zusatz", k.Zusatz},
        {"AnsprechPartner", k.AnsprechPartner},
        {"Strasse", k.Strasse},
        {"PLZ", k.PLZ},
        {"Ort", k.Ort},
        {"Land", k.Land},
        {"EMail", k.EMail},
        {"KundenRabatt", k.Rabatt},
        {"BankName", k.BankName},
        {"BLZ", k.BLZ},
        {"KontoNr", k.KontoNr},
        {"IBAN", k.IBAN},
        {"BIC", k.BIC},
        {"UstID", k.UstID},
        {"ZahlungsZiel", k.ZahlZiel},
        {"IsSteuerBar", k.IsSteuerBar},
        {"PreisGruppe", k.PreisGruppe},
        {"Beschreibung", kopf.beschreibung},
        {"ProjektNr", QString()},
        {"Brutto", kopf.brutto},
        {"Netto", kopf.netto},
        {"Ust", kopf.ust},
        {"Gegeben", kopf.gegeben},
        {"RueckGeld", kopf.rueckGeld},
        {"ZahlArt", kopf.zahlArt},
        {"ZahlungsBedingung", QString()},
        {"SchlussText", kopf.schlussText},
        {"LieferArt", QString()},
        {"KartenTyp", kopf.kartenTyp},
        {"ZahlungBis", kopf.heute},
        {"ZahlungEingang", kopf.zahlungEingang.isValid() ? ado::Variant(kopf.zahlungEingang) : ado::Variant(kopf.heute)},
        {"IsVerbucht", true},
        {"MahnStufe", 0},
        {"MahnDatum", ado::Variant::null()},
        {"AbschlussID", kopf.abschlussID},
        {"IsStorniert", kopf.storniert},
        {"StornoGrund", kopf.stornoGrund},
        // A receipt written cancelled is cancelled at its own moment.
        {"StornoDatum", kopf.storniert ? ado::Variant(kopf.heute) : ado::Variant::null()},
        {"StornoZeit", kopf.storniert ? ado::Variant(kopf.zeit) : ado::Variant::null()},
        {"IsGedruckt", false},
        {"IsInBeleg", QString()},
        {"SourceBelegTyp", kopf.sourceBelegTyp},
        {"SourceBelegNr", kopf.sourceBelegNr},
        {"TSE_SerienNummer", tse},
        {"TSE_Signatur", tse},
        {"TSE_ZeitFormat", tse},
        {"TSE_HashAlgorithmus", tse},
        {"TSE_PublicKey", tse},
        {"TSE_Start", tse},
        {"TSE_Stop", tse},
        {"TSE_TransaktionNummer", 0},
        {"TSE_SignaturCount", 0},
    };
    static const QString insert = [&columns] {
        QStringList names;
        for (const auto &column : columns)
            names << QLatin1String(column.first);
        return QStringLiteral("INSERT INTO tbBuchung (%1) VALUES (?%2);")
            .arg(names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(qsizetype(names.size()) - 1));
    }();
    ado::ParameterList params;
    params.reserve(std::size(columns));
    for (const auto &column : columns)
        params.push_back(column.second);
    gConnection->Execute(insert, params);
    // The number was drawn inside this booking: the newest receipt of this station under it
    // is the one just written.
    const auto id = gConnection->Execute(
        QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung WHERE BelegTyp='BN' AND BelegNr=? AND Maschine=?;"),
        {kopf.belegNr, maschine});
    if (!id || id->Eof() || id->Fields(0).Value().isNull())
        throw platform::Error(3021, QStringLiteral("frmKasse"), QStringLiteral("Der neue Beleg wurde nicht gefunden."));
    return id->Fields(0).Value().toInt();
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
        ado::Recordset saleLines;
        saleLines.setCursorLocation(ado::adUseClient);
        saleLines.Open(QStringLiteral("SELECT * FROM tbBestellung ORDER BY BestellID;"), gOrderConnection,
                       ado::adOpenStatic, ado::adLockReadOnly);
        Zeilen lines(saleLines);
        // A card payment is for the sale it was taken for: without its lines there is nothing
        // to book it on (the sale gone meanwhile), and a receipt of 0,00 paid by card is none.
        if (zahlArt == QLatin1String("KARTE") && saleLines.Eof())
            throw BuchungAbgelehnt{QStringLiteral("Keine Buchungen vorhanden."), true};

        bool hatGutscheine = false;
        for (; !saleLines.Eof(); saleLines.MoveNext())
            hatGutscheine = hatGutscheine || GutscheinCode::IstGutschein(lineText(lines, "EAN"));
        if (hatGutscheine && gUseGutscheinServer) {
            // The server's own message tells why; the sale stays open.
            server.emplace();
            if (!server->open())
                return 0;
        }
        ado::Connection *gutscheine = gUseGutscheinServer ? gGutscheinConnection.get() : &main;

        // The receipts whose card payment went back already: this station's records (its
        // Order.mdb, which only it writes, handed over to the main database where they are not
        // yet), and inside the transaction every station's marks as they stand.
        const std::optional<std::set<qint32>> lokal = KartenRueckzahlung::abgleichen();
        std::set<qint32> kartenZurueck = lokal ? *lokal : KartenRueckzahlung::alle();
        kartenZurueck.insert(m_kartenZurueck.begin(), m_kartenZurueck.end());
        ado::TransactionGuard transaction(main);
        // Another station's booking waits from here to this one's commit (SQL Server).
        BuchungSperren(main);
        const std::set<qint32> markiert = KartenRueckzahlung::Haupt(main);
        kartenZurueck.insert(markiert.begin(), markiert.end());
        // What the sale takes back or takes from other receipts, as it stands now.
        std::vector<Neupreis> neupreise;
        QStringList neuTexte;
        if (const QStringList gruende = abgelehntePositionen(main, lines, kartenZurueck, neupreise, neuTexte);
            !gruende.isEmpty())
            throw BuchungAbgelehnt{QStringLiteral("Dieser Verkauf kann nicht gebucht werden:\r\n\r\n")
                                       + gruende.join(QStringLiteral("\r\n"))
                                       + QStringLiteral("\r\n\r\nEntfernen Sie diese Positionen aus dem Verkauf; "
                                                        "danach kann der Verkauf gebucht werden.")};
        // A return priced otherwise now is not posted at the old amount: the sale shows the new
        // one, and the cashier posts it again.
        if (!neupreise.empty())
            throw BuchungAbgelehnt{QStringLiteral("Dieser Verkauf wurde nicht gebucht, da sich seine Erstattung "
                                                  "geändert hat:\r\n\r\n")
                                       + neuTexte.join(QStringLiteral("\r\n"))
                                       + QStringLiteral("\r\n\r\nDer Verkauf zeigt jetzt die neuen Beträge; buchen "
                                                        "Sie ihn erneut."),
                                   false, std::move(neupreise)};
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
        DatevKontenLeser datevKonten;
        Currency bruttoSumme;
        for (saleLines.MoveFirst(); !saleLines.Eof(); saleLines.MoveNext()) {
            const QString ean = lineText(lines, "EAN");
            const double menge = lineNumber(lines, "Menge");
            const Currency brutto = lineMoney(lines, "GesamtPreisBrutto");

            DatevKontenResult datev;
            if (ean != Zws) {
                bruttoSumme += brutto;
                ust.Add(lineNumber(lines, "SteuerSatz"), brutto);
                // A return of a sold line refunds the net it was priced at (RueckgabeMenge::Erstattung).
                if (UstAufteilung::HatEigenesNetto(qint64(lineNumber(lines, "RetourDetailID")), menge))
                    ust.EigenesNetto(lineNumber(lines, "SteuerSatz"), brutto, lineMoney(lines, "GesamtPreis"));
                datev = datevKonten.Fuer(BelegTyp::BN, QString::number(belegNr), QString::number(k.KundenNr), ean,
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
                params.push_back(lines.value(column));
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

            if (GutscheinCode::IstGutschein(ean)) {
                const std::optional<qint32> id = GutscheinCode::Nummer(ean);
                const qint32 nummer = id.value_or(0);
                const bool einloesen = brutto <= Currency();
                // A voucher line takes its voucher as it stands now: a redemption one that
                // exists and is not blocked, a sale one that still waits for it. A voucher
                // deleted, blocked, sold or redeemed since the line's entry (in the voucher
                // window, by another sale) refuses the posting. On the server a sold voucher
                // is released after the commit.
                // A voucher sold on a receipt whose card payment went back already is paid back.
                if (einloesen && id && !kartenZurueck.empty()) {
                    if (const std::optional<QString> grund = KartenRueckzahlung::GutscheinAbgelehnt(main, nummer, kartenZurueck))
                        throw BuchungAbgelehnt{*grund, true};
                }
                if (einloesen || id) {
                    const GutscheinWechsel wechsel = einloesen             ? GutscheinWechsel::Sperren
                                                     : gutscheine == &main ? GutscheinWechsel::Verkaufen
                                                                           : GutscheinWechsel::VerkaufPruefen;
                    const GutscheinAenderung r =
                        id ? gutscheinSetzen(*gutscheine, nummer, wechsel, heute) : GutscheinAenderung::NichtGefunden;
                    if (const std::optional<QString> grund = gutscheinAbgelehnt(r, einloesen, ean))
                        throw BuchungAbgelehnt{*grund, true};
                    if (gutscheine != &main)
                        (einloesen ? serverGesperrt : freizugeben).push_back(nummer);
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
                    // Only a number that is still as the check found it changes: one that another
                    // booking sold or gave back since refuses the posting.
                    qint64 affected = 0;
                    // A return of a receipt's line frees the number only from that receipt.
                    const std::optional<qint64> vonBeleg =
                        menge < 0 ? belegDerHerkunft(main, lines.value("RetourDetailID")) : std::nullopt;
                    if (vonBeleg)
                        main.Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp='', BelegNr=0 "
                                                    "WHERE ID=? AND BelegNr=? AND (BelegTyp='BN' OR BelegTyp IS NULL "
                                                    "OR BelegTyp='');"),
                                     {id, *vonBeleg}, &affected);
                    else if (menge < 0)
                        main.Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp='', BelegNr=0 "
                                                    "WHERE ID=? AND BelegNr IS NOT NULL AND BelegNr<>0;"),
                                     {id}, &affected);
                    else
                        main.Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=?, BelegTyp='BN', BelegNr=? "
                                                    "WHERE ID=? AND (BelegNr IS NULL OR BelegNr=0);"),
                                     {heute, belegNr, id}, &affected);
                    if (affected != 1)
                        throw BuchungAbgelehnt{
                            QStringLiteral("Dieser Verkauf kann nicht gebucht werden:\r\n\r\nSeriennummer %1 %2.")
                                .arg(sn, menge < 0 ? QStringLiteral("ist nicht mehr verkauft")
                                                   : QStringLiteral("wurde inzwischen verkauft"))};
                }
            }

            if (lineFlag(lines, "IsLager") && menge != 0) {
                if (menge < 0)
                    UpdateLagerBestand(QStringLiteral("Kasse"), ean, -menge, true, false, QString());
                else
                    UpdateLagerBestand(QStringLiteral("Kasse"), ean, menge, false, false, QString());
            }
        }
        saleLines.Close();

        // The totals: the gross of the lines, net and VAT split per rate.
        main.Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=?, Netto=?, Ust=? WHERE BuchungID=?;"),
                     {bruttoSumme, ust.Netto(), bruttoSumme - ust.Netto(), buchungID});

        const QString fehler = CurrentBuchungSignatur()->CreateBelegFromBuchung(
            buchungID, false, heute.toString(QStringLiteral("dd.MM.yyyy")), zeit.toString(QStringLiteral("hh:mm:ss")));
        if (!fehler.isEmpty())
            throw platform::Error(5, QStringLiteral("CreateBelegFromBuchung"), fehler);

        // What the terminal reported for a card payment stays with its receipt.
        if (zahlArt == QLatin1String("KARTE") && m_kartenDaten)
            KartenVorgang::ZahlungMerken(main, buchungID, *m_kartenDaten);

        // The marker ties the sale in Order.mdb to the receipt about to be committed.
        Kassiervorgang::Write(buchungID, belegNr, gSystem->ComputerName());
        markerWritten = true;
        transaction.commit();
    } catch (const BuchungAbgelehnt &abgelehnt) {
        if (!abgelehnt.neupreise.empty()) {
            try {
                neupreiseUebernehmen(abgelehnt.neupreise);
                UpdateZwischenSummen();
            } catch (const platform::Error &e) {
                ShowError(e, QStringLiteral("frmKasse.AddBuchung"));
            }
        }
        buchungFehlgeschlagen(markerWritten, serverGesperrt);
        if (abgelehnt.kassenMeldung)
            ArtikelNotFound(abgelehnt.text);
        else
            platform::ui::MsgBox(abgelehnt.text, platform::ui::vbOKOnly | platform::ui::vbExclamation,
                                 QStringLiteral("Systemmeldung..."));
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
            // A voucher the release does not find waiting (deleted or changed on the server
            // meanwhile) stays as it is, and the cashier is told.
            if (gutscheinSetzen(*gGutscheinConnection, id, GutscheinWechsel::Verkaufen, QDate::currentDate())
                != GutscheinAenderung::Geaendert)
                platform::ui::MsgBox(QStringLiteral("Der Gutschein Nr. %1 konnte auf dem Gutscheinserver nicht "
                                                    "freigegeben werden. Bitte prüfen Sie ihn in der Gutscheinverwaltung.")
                                         .arg(id),
                                     platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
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
