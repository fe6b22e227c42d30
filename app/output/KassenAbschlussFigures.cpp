/*
 * Gathers the figures of one till period into the global gKassenAbschluss, which the closing
 * content is filled from afterwards. A closed period takes the totals stored in its row. An open
 * one takes only its basic data from the row and has the rest computed: sales from the receipt
 * lines, split per rate, and counts, deposits, withdrawals and cancellations from the receipt
 * heads. The expected cash is worked out last, since it is built from the other amounts.
 */
#include "KassenAbschlussFigures.h"

#include "KassenAbschlussContent.h"
#include "ReceiptValues_p.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/UstAufteilung.h"

#include <Connection.h>
#include <Error.h>
#include <Recordset.h>

#include <QLoggingCategory>

#include <exception>
#include <functional>

// The category has the same name as the one in KassenAbschlussContent.cpp, so one logging rule
// switches both.
Q_LOGGING_CATEGORY(lcKassenAbschluss, "vyx.output.kassenabschluss")

namespace {

using namespace ReceiptValues;

// The sales of the period paid in one way, from the lines (subtotal lines left out): each
// receipt's gross per rate (Internal::SatzBetraege: an invoice's as its head holds it); the
// period holds the sums of these per-rate figures. A head without lines gives one row without a
// rate, so that an invoice without lines counts what its payment took.
QString salesStatement(const char *zahlArt)
{
    // The test for a Null BuchungID keeps heads without lines: their EAN is Null too, and a
    // comparison of Null with 'ZWS' is not true, so the second half alone would drop them. zahlArt
    // is written into the text, so only fixed words may be passed.
    return QStringLiteral("SELECT tbBuchung.BuchungID, tbBuchung.BelegTyp, tbBuchungDetail.SteuerSatz, "
                          "SUM(tbBuchungDetail.GesamtPreisBrutto) AS GesamtBrutto "
                          "FROM tbBuchung LEFT JOIN tbBuchungDetail ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
                          "WHERE (tbBuchung.BelegTyp='BN' OR tbBuchung.BelegTyp='RG') AND (tbBuchung.ZahlArt='%1') "
                          "AND (tbBuchung.IsStorniert=0) AND (tbBuchungDetail.BuchungID IS NULL OR "
                          "tbBuchungDetail.EAN<>'ZWS') AND (tbBuchung.AbschlussID=?) "
                          "GROUP BY tbBuchung.BuchungID, tbBuchung.BelegTyp, tbBuchungDetail.SteuerSatz;")
        .arg(QLatin1String(zahlArt));
}

// The period test is appended with AND, which binds tighter than OR. Alternatives in where
// therefore need brackets, or receipts of other periods would be counted. Without a GROUP BY there
// is one row even when nothing matches, with count 0 and a Null sum.
QString countStatement(const QString &where)
{
    return QStringLiteral("SELECT COUNT(*) AS Anzahl, SUM(Brutto) AS GesamtBrutto FROM tbBuchung WHERE ") + where
           + QStringLiteral(" AND (AbschlussID=?);");
}

// A sum rounded to cents, halves away from zero (RoundValue).
Currency cents(const ado::Variant &sum)
{
    return Currency::fromDouble(mdlDezuzorurodu50::RoundValue(sum.toDouble(), 2), RoundingMode::HalfAwayFromZero);
}

// Runs one statement of the open period and hands its one row to apply.
void query(const QString &sql, qint32 abschlussID, const std::function<void(const ado::Recordset &)> &apply)
{
    ado::Recordset rs;
    rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly, {abschlussID});
    if (!rs.Eof())
        apply(rs);
    rs.Close();
}

// The per-rate figures of the receipts a sales statement of one payment kind delivers, summed
// over the period, with what its lines of a net of their own move (Internal::EigeneNetti by the
// payment kind).
mdlDezuzorurodu50::UstAufteilung sales(const char *zahlArt, qint32 abschlussID,
                                       const std::map<QString, mdlDezuzorurodu50::UstAufteilung> &eigeneNetti)
{
    // Begins with a fresh SatzBetraege for each payment kind, as one pass uses up the invoices it
    // has read.
    mdlDezuzorurodu50::UstAufteilung periode;
    Internal::SatzBetraege betraege;
    ado::Recordset rs;
    rs.Open(salesStatement(zahlArt), gConnection, ado::adOpenStatic, ado::adLockReadOnly, {abschlussID});
    // With true an invoice adds all its rates at its first row. This also covers an invoice
    // without lines, whose single row has no rate that could be matched.
    for (; !rs.Eof(); rs.MoveNext())
        betraege.AddRow(rs, periode, true);
    // The entry has gross 0, so it moves the period's net and leaves its gross as summed.
    if (const auto eigene = eigeneNetti.find(QLatin1String(zahlArt)); eigene != eigeneNetti.end())
        periode.AddBeleg(eigene->second);
    return periode;
}

// The two sales conditions test document type, payment kind and cancellation as salesStatement
// does. A change to one belongs in the other too, or count and amount would describe different
// receipts.
const QString BarAnzahl = QStringLiteral("(BelegTyp='BN' OR BelegTyp='RG') AND (ZahlArt='BAR') AND (IsStorniert=0)");
const QString KarteAnzahl = QStringLiteral("(BelegTyp='BN' OR BelegTyp='RG') AND (ZahlArt='KARTE') AND (IsStorniert=0)");
const QString Einlagen = QStringLiteral("(BelegTyp='BN') AND (ZahlArt='EINLAGE') AND (IsStorniert=0)");
const QString Entnahmen = QStringLiteral("(BelegTyp='BN') AND (ZahlArt='ENTNAHME') AND (IsStorniert=0)");
// No payment kind is tested, so a cancelled deposit or withdrawal counts here as well. The other
// conditions leave cancelled receipts out.
const QString Stornos = QStringLiteral("(BelegTyp='BN' OR BelegTyp='RG') AND (IsStorniert<>0)");
const QString Kunden =
    QStringLiteral("(BelegTyp='BN' OR BelegTyp='RG') AND (ZahlArt='KARTE' OR ZahlArt='BAR') AND (IsStorniert=0)");

// Expects AbschlussID and WechselGeld to be set from the row already: the first selects the
// receipts, the second enters the expected cash. IstBestand is not touched.
void computeOpenPeriod(KassenAbschlussRecord &k)
{
    const qint32 id = k.AbschlussID;
    // Keyed by payment kind, to match the lookup of "BAR" and "KARTE" in sales.
    const std::map<QString, mdlDezuzorurodu50::UstAufteilung> eigeneNetti = Internal::EigeneNetti(id, true);
    const mdlDezuzorurodu50::UstAufteilung bar = sales("BAR", id, eigeneNetti);
    k.BARBrutto = bar.Brutto();
    k.BARNetto = bar.Netto();
    // Counted from the heads, so a receipt with three lines or two rates counts once.
    query(countStatement(BarAnzahl), id, [&k](const ado::Recordset &rs) { k.BARAnzahl = value(rs, "Anzahl").toInt(); });
    const mdlDezuzorurodu50::UstAufteilung karte = sales("KARTE", id, eigeneNetti);
    k.KarteBrutto = karte.Brutto();
    k.KarteNetto = karte.Netto();
    query(countStatement(KarteAnzahl), id, [&k](const ado::Recordset &rs) { k.KarteAnzahl = value(rs, "Anzahl").toInt(); });
    query(countStatement(Einlagen), id,
          [&k](const ado::Recordset &rs) {
              k.EinlagenAnzahl = value(rs, "Anzahl").toInt();
              k.Einlagen = cents(value(rs, "GesamtBrutto"));
          });
    query(countStatement(Entnahmen), id,
          [&k](const ado::Recordset &rs) {
              k.EntnahmenAnzahl = value(rs, "Anzahl").toInt();
              k.Entnahmen = cents(value(rs, "GesamtBrutto"));
          });
    query(countStatement(Stornos), id,
          [&k](const ado::Recordset &rs) {
              k.StornosAnzahl = value(rs, "Anzahl").toInt();
              k.Stornos = cents(value(rs, "GesamtBrutto"));
          });
    // Holds the total turnover until the count is known; the record keeps only the average per
    // receipt.
    double kunden = 0;
    query(countStatement(Kunden), id, [&k, &kunden](const ado::Recordset &rs) {
              k.KundenAnzahl = value(rs, "Anzahl").toInt();
              kunden = mdlDezuzorurodu50::RoundValue(value(rs, "GesamtBrutto").toDouble(), 2);
          });
    // Three receipts with 100.00 in total give 33.33. Without receipts the result is zero and the
    // division by 0 is avoided.
    k.Kunden = k.KundenAnzahl < 1 ? Currency()
                                  : Currency::fromDouble(mdlDezuzorurodu50::RoundValue(kunden / k.KundenAnzahl, 2),
                                                         RoundingMode::HalfAwayFromZero);
    if (!gUser)
        throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt"));
    // Replaces the name and number taken from the row: an open period is reported under the user
    // logged in now.
    k.PersonalName = mdlDezuzorurodu50::TextOf(value(*gUser, "LoginName"));
    k.PersonalNr = value(*gUser, "PersonalNr").toInt();
    // Card sales are left out, as they bring no cash: 500.00 cash sales, 50.00 deposits and 100.00
    // float less 30.00 withdrawals give 620.00.
    k.SollBestand = k.BARBrutto + k.Einlagen + k.WechselGeld - k.Entnahmen;
}

} // namespace

// Lists the statements used for an open period and its VAT groups, each with the period's key as
// parameter. The list is kept by hand, so a statement added to the computation has to be entered
// here too.
QStringList KassenAbschlussQueries()
{
    return {salesStatement("BAR"),        countStatement(BarAnzahl), salesStatement("KARTE"),
            countStatement(KarteAnzahl), countStatement(Einlagen),  countStatement(Entnahmen),
            countStatement(Stornos),     countStatement(Kunden),    Internal::KassenAbschlussVatGroups(),
            Internal::KassenAbschlussEigeneNetti()};
}

bool FillStruktur_KassenAbschluss(qint32 AbschlussID, bool IsAbschluss)
{
    // A reference to the global record: each assignment below takes effect at once, also when the
    // fill fails later.
    KassenAbschlussRecord &k = gKassenAbschluss;
    // The reset: the number, the dates and the kind of closing stay until the row is read.
    const KassenAbschlussRecord kept = k;
    // Clears the amounts and counts of the previous period, so that none of them survives an early
    // return.
    k = KassenAbschlussRecord();
    k.bAbschluss = kept.bAbschluss;
    k.AbschlussID = kept.AbschlussID;
    k.StartDatum = kept.StartDatum;
    k.StartZeit = kept.StartZeit;
    k.EndDatum = kept.EndDatum;
    k.EndZeit = kept.EndZeit;
    try {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM tbKassenAbschluss WHERE AbschlussID=?;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {AbschlussID});
        if (rs.Eof())
            return false;
        // Columns of the row are taken as stored: a Null among them fails the fill.
        const auto field = [&rs](const char *column) { return rs.Fields(QString::fromLatin1(column)).Value(); };
        k.Maschine = field("Maschine").toString();
        k.AbschlussID = field("AbschlussID").toInt();
        k.PersonalName = field("PersonalName").toString();
        k.PersonalNr = field("PersonalNr").toInt();
        k.StartDatum = field("StartDatum").toDate();
        k.StartZeit = field("StartZeit").toTime();
        if (IsAbschluss) {
            k.EndDatum = field("EndDatum").toDate();
            k.EndZeit = field("EndZeit").toTime();
        } else {
            // Date and time come from one reading of the clock, so midnight cannot fall between
            // them.
            const QDateTime now = QDateTime::currentDateTime();
            k.EndDatum = now.date();
            // Cut to whole seconds: 14:05:09.734 becomes 14:05:09.
            k.EndZeit = QTime(now.time().hour(), now.time().minute(), now.time().second());
        }
        k.KassenOeffnungen = field("KassenOeffnungen").toInt();
        k.WechselGeld = field("WechselGeld").toCurrency();
        // The stored totals are taken over without recalculation, so they stay as they were saved
        // even if receipts have changed since.
        if (IsAbschluss) {
            k.KarteAnzahl = field("KarteAnzahl").toInt();
            k.KarteBrutto = field("KarteBrutto").toCurrency();
            k.KarteNetto = field("KarteNetto").toCurrency();
            k.BARAnzahl = field("BARAnzahl").toInt();
            k.BARBrutto = field("BARBrutto").toCurrency();
            k.BARNetto = field("BARNetto").toCurrency();
            k.EntnahmenAnzahl = field("EntnahmenAnzahl").toInt();
            k.Entnahmen = field("Entnahmen").toCurrency();
            k.EinlagenAnzahl = field("EinlagenAnzahl").toInt();
            k.Einlagen = field("Einlagen").toCurrency();
            k.StornosAnzahl = field("StornosAnzahl").toInt();
            k.Stornos = field("Stornos").toCurrency();
            k.KundenAnzahl = field("KundenAnzahl").toInt();
            k.Kunden = field("Kunden").toCurrency();
            k.SollBestand = field("SollBestand").toCurrency();
            k.IstBestand = field("IstBestand").toCurrency();
        } else {
            // The row is finished with before the further statements run on the same connection;
            // field must not be used from here on.
            rs.Close();
            computeOpenPeriod(k);
        }
        return true;
    } catch (const std::exception &e) {
        // Members set before the error stay in the record, so after false its figures may be
        // incomplete and are not to be printed.
        qCWarning(lcKassenAbschluss) << "figures of till period" << AbschlussID << "not gathered:" << e.what();
        return false;
    }
}
