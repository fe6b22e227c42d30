/*
 * Cancels or deletes documents of tbBuchung and undoes their effect on stock, on serial numbers
 * and on the documents they were carried forward from. Both operations open a transaction, reread
 * the document with wieGewaehlt, ask a refusal function, and only then give goods back, free the
 * sources and mark or delete the head. A refusal is thrown as platform::Error, so the function is
 * left before its commit. The overloads taking an ID read the state themselves and pass it on
 * within a guard of their own.
 */
#include "AuftragStornoRoutinen.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "orders/AuftragRoutinen.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDateTime>
#include <QSet>

#include <map>
#include <utility>

namespace AuftragStornoRoutinen {

namespace {

// One document line, cut down to what giving it back needs. zeilen fills it by position, so the
// member order has to match the braces there.
struct Zeile
{
    QString ean;
    double menge = 0;
    bool lager = false;
    QString serie;
};

ado::Variant spalte(ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column)));
}

// where is joined into the SQL text as it stands, so it should hold fixed conditions only; the
// values go through ids, in the order of the question marks.
std::vector<Zeile> zeilen(const ado::ParameterList &ids, const QString &where)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT EAN, Menge, IsLager, SerienNummer FROM tbBuchungDetail WHERE ") + where, gConnection,
            ado::adOpenStatic, ado::adLockReadOnly, ids);
    std::vector<Zeile> result;
    for (; !rs.Eof(); rs.MoveNext()) {
        result.push_back({mdlDezuzorurodu50::TextOf(spalte(rs, "EAN")), spalte(rs, "Menge").toDouble(),
                          spalte(rs, "IsLager").toBool(), mdlDezuzorurodu50::TextOf(spalte(rs, "SerienNummer"))});
    }
    return result;
}

// Goods in for a positive quantity, out for a negative one (the caller turns it for a credit
// note); 0 moves nothing.
void bewege(const QString &ean, double menge)
{
    if (menge == 0)
        return;
    // The sign turns into the direction flag: -3 is passed as quantity 3 with false, 3 as quantity
    // 3 with true.
    mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Auftrag"), ean, std::abs(menge), menge > 0, false, QString());
}

void gibSerieFrei(const QString &ean, const QString &serie)
{
    // MIN yields one row even without a match, so Fields(0) can be read without an Eof test; no
    // match shows as Null and nothing is released. If the serial number is stored more than once
    // for the article, just the entry with the lowest ID is released.
    const ado::Variant id =
        gConnection->Execute(QStringLiteral("SELECT MIN(ID) FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=?;"),
                             {ado::Variant(ean), ado::Variant(serie)})
            ->Fields(0)
            .Value();
    if (id.isNull() || id.isEmpty())
        return;
    gConnection->Execute(
        QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp='', BelegNr=0 WHERE ID=?;"), {id});
}

// The head data the undo steps work from. typ and nr joined also form the mark that other
// documents carry in IsInBeleg.
struct Kopf
{
    QString typ;
    qint32 nr = 0;
    bool storniert = false;
    // The till period of an invoice paid at the register, else 0.
    qint64 kassenAbschluss = 0;
};

Kopf kopf(qint32 buchungID)
{
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT BelegTyp, BelegNr, IsStorniert, IsVerbucht, AbschlussID FROM tbBuchung "
                           "WHERE BuchungID=?;"),
            gConnection, ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(buchungID)});
    // Without this throw a vanished document would come back with an empty type and no till
    // period, and the callers would take it for one that needs nothing undone.
    if (rs.Eof())
        throw platform::Error(3021, QStringLiteral("frmAuftrag"), QStringLiteral("Der Auftrag ist nicht mehr vorhanden."));
    const QString typ = mdlDezuzorurodu50::TextOf(spalte(rs, "BelegTyp"));
    // "Rechnung bezahlen" ties the invoice to the station's till period; a payment booked in
    // the order list leaves it in none.
    const bool anDerKasse = typ == QLatin1String("RG") && spalte(rs, "IsVerbucht").toBool();
    return {typ, spalte(rs, "BelegNr").toInt(), spalte(rs, "IsStorniert").toBool(),
            anDerKasse ? spalte(rs, "AbschlussID").toLongLong() : 0};
}

// Stock and serial numbers of the document back, inside the caller's transaction.
void gibZurueck(qint32 buchungID, const Kopf &k)
{
    // RG and LS took goods out, so their quantities go back in as they stand; GS brought goods in,
    // so its sign is turned below. Other types leave here without any movement.
    const bool verkauf = k.typ == QLatin1String("RG") || k.typ == QLatin1String("LS");
    const bool gutschrift = k.typ == QLatin1String("GS");
    if (!verkauf && !gutschrift)
        return;
    const std::vector<Zeile> eigene = zeilen({ado::Variant(buchungID)}, QStringLiteral("BuchungID=?;"));

    // The delivery notes billed into this invoice.
    std::vector<Zeile> notiert;
    ado::ParameterList lsMarke;
    bool ausNoten = false;
    if (k.typ == QLatin1String("RG")) {
        lsMarke = {ado::Variant(QStringLiteral("RG%1").arg(k.nr))};
        // A single note bearing the mark, for instance "RG1042" for invoice 1042, is enough to
        // switch from giving back whole lines to giving back differences.
        ausNoten = gConnection
                       ->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='LS' AND IsInBeleg=?;"), lsMarke)
                       ->Fields(0)
                       .Value()
                       .toInt()
                   > 0;
        if (ausNoten)
            notiert = zeilen(lsMarke, QStringLiteral("BuchungID IN (SELECT BuchungID FROM tbBuchung WHERE BelegTyp='LS' "
                                                     "AND IsInBeleg=?);"));
    }

    if (!ausNoten) {
        // A stock line with quantity 2 moves 2 in for an invoice or delivery note and 2 out for a
        // credit note. Serial numbers are released for sales only, whether or not the line is a
        // stock line.
        for (const Zeile &z : eigene) {
            if (z.lager)
                bewege(z.ean, gutschrift ? -z.menge : z.menge);
            if (verkauf && !z.serie.isEmpty())
                gibSerieFrei(z.ean, z.serie);
        }
        return;
    }

    // Only what the invoice moved beyond its notes goes back.
    std::map<QString, double> differenz;
    // Quantities are summed per EAN, so it doesn't matter how the lines were split. With 5 on the
    // invoice and 3 on the notes, 2 go back in; with 3 on the invoice and 4 on the notes, the
    // result is -1 and one piece goes out.
    for (const Zeile &z : eigene) {
        if (z.lager)
            differenz[z.ean] += z.menge;
    }
    QSet<std::pair<QString, QString>> notenSerien;
    for (const Zeile &z : notiert) {
        if (z.lager)
            differenz[z.ean] -= z.menge;
        // Keyed by article and serial number together, because the same number under another EAN
        // is a different piece.
        if (!z.serie.isEmpty())
            notenSerien.insert({z.ean, z.serie});
    }
    for (const auto &[ean, menge] : differenz)
        bewege(ean, menge);
    // A serial number that a note also carries stays assigned: the note remains valid and still
    // accounts for that piece.
    for (const Zeile &z : eigene) {
        if (!z.serie.isEmpty() && !notenSerien.contains({z.ean, z.serie}))
            gibSerieFrei(z.ean, z.serie);
    }
    // This has to come last. The count and the lines of the notes were found through this very
    // mark, and once it is emptied they can no longer be matched to the invoice.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg='' WHERE BelegTyp='LS' AND IsInBeleg=?;"), lsMarke);
}

} // namespace

QString Verweigerung(const QString &belegTyp, bool storniert, bool verbucht, const QString &isInBeleg)
{
    if (storniert)
        return QStringLiteral("Dieser Auftrag wurde bereits storniert.");
    // Has to stand before the general test for verbucht; the other way round an invoice would get
    // the plain text and lose the hint about the credit note.
    if (verbucht && belegTyp == QLatin1String("RG"))
        return QStringLiteral("Stornierung nicht möglich - Auftrag bereits verbucht.\r\n\r\n"
                              "Klicken Sie auf 'Auftrag weiterführen' und erstellen Sie eine Gutschrift.");
    if (verbucht)
        return QStringLiteral("Dieser Auftrag wurde bereits verbucht - Stornierung nicht möglich.");
    // A mark made of blanks alone counts as no mark.
    if (!isInBeleg.trimmed().isEmpty())
        return QStringLiteral("Stornierung nicht möglich- Der Auftrag wurde bereits weitergeführt.");
    return QString();
}

QString KassenZahlungVerweigerung(qint32 buchungID, const QString &was)
{
    // kopf throws when the document no longer exists, so a caller that wants its own message for
    // that case has to test for existence first, as wieGewaehlt does.
    const qint64 abschluss = kopf(buchungID).kassenAbschluss;
    if (abschluss == 0)
        return QString();
    const auto periode = gConnection->Execute(QStringLiteral("SELECT IsAbschluss FROM tbKassenAbschluss WHERE AbschlussID=?;"),
                                              {ado::Variant(abschluss)});
    // Only a period found and flagged as closed leads to the credit note text. An open period, or
    // one without a row, falls through to the text about the register journal.
    if (periode && !periode->Eof() && spalte(*periode, "IsAbschluss").toBool())
        return QStringLiteral("%1 nicht möglich - Die Rechnung wurde an der Kasse bezahlt und ist im Kassenabschluss "
                              "enthalten.\r\n\r\nKlicken Sie auf 'Auftrag weiterführen' und erstellen Sie eine Gutschrift.")
            .arg(was);
    return QStringLiteral("%1 nicht möglich - Die Rechnung wurde an der Kasse bezahlt.\r\n\r\n"
                          "Die Zahlung kann nur an der Kasse im BON Journal storniert werden.")
        .arg(was);
}

namespace {

using mdlDezuzorurodu50::BelegStand;

// Refusals carry an error number of their own, which sets them apart from database failures. Since
// the function never returns, the callers need no return after it.
[[noreturn]] void verweigere(const QString &text)
{
    throw platform::Error(mdlDezuzorurodu50::BelegVerweigertFehler, QStringLiteral("frmAuftrag"), text);
}

QString benannt(const BelegStand &stand, const QString &text)
{
    return mdlDezuzorurodu50::BelegName(stand) + QStringLiteral(": ") + text;
}

// The document as stored now, refused when it is gone, paid at the register (naming the way
// back) or otherwise changed since it was chosen.
BelegStand wieGewaehlt(const BelegStand &gewaehlt, const QString &was)
{
    const BelegStand jetzt = mdlDezuzorurodu50::LeseBelegStand(gewaehlt.buchungID);
    // The result is kept back until the register test has run. A payment made since the document
    // was chosen is a change too, and reporting that first would hide the text that names the way
    // back. Only a vanished document is refused earlier, because KassenZahlungVerweigerung needs
    // its head.
    const QString geaendert = mdlDezuzorurodu50::BelegGeaendert(gewaehlt, jetzt);
    if (!jetzt.vorhanden)
        verweigere(geaendert);
    if (const QString kasse = KassenZahlungVerweigerung(jetzt.buchungID, was); !kasse.isEmpty())
        verweigere(benannt(jetzt, kasse));
    if (!geaendert.isEmpty())
        verweigere(geaendert);
    return jetzt;
}

// What the document was carried forward from is no longer bound by it.
void gibQuellenFrei(qint32 buchungID, const Kopf &k)
{
    // Sources are found by the joined mark, for instance "LS77" for delivery note 77. The second
    // condition leaves the document's own row alone.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg='' WHERE IsInBeleg=? AND BuchungID<>?;"),
                         {ado::Variant(k.typ + QString::number(k.nr)), ado::Variant(buchungID)});
}

} // namespace

void StorniereAuftrag(const BelegStand &gewaehlt, qint32 personalNr, const QString &loginName, const QString &grund)
{
    ado::TransactionGuard transaction(*gConnection);
    // As stored now: another station may have cancelled, paid, carried forward or deleted it.
    const BelegStand jetzt = wieGewaehlt(gewaehlt, QStringLiteral("Stornierung"));
    // Still needed after wieGewaehlt: a document that was already cancelled when it was chosen has
    // not changed since, and passes the comparison.
    if (const QString text = Verweigerung(jetzt.typ, jetzt.storniert, jetzt.verbucht, jetzt.inBeleg); !text.isEmpty())
        verweigere(benannt(jetzt, text));
    // Read once, before any write, and used for both undo steps, so they work with the same type
    // and number.
    const Kopf k = kopf(jetzt.buchungID);
    gibZurueck(jetzt.buchungID, k);
    // The lines keep the DATEV turnover they were booked with: the period they belong to may
    // have been exported already. The cancellation's day puts their reversal into the period
    // in which it is made.
    const QDateTime jetztMoment = QDateTime::currentDateTime();
    // Cut to whole seconds, so 14:05:09.731 is stored as 14:05:09. Day and time come from one
    // reading of the clock, so midnight can't fall between them.
    const QTime uhrzeit(jetztMoment.time().hour(), jetztMoment.time().minute(), jetztMoment.time().second());
    // The head as the document's own period gave it stays determinable.
    VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, jetzt.buchungID, jetztMoment);
    // Overwrites the head's PersonalNr and PersonalName with the acting user, which is why
    // KopfErsetzen has to be called before it.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET PersonalNr=?, PersonalName=?, IsStorniert=?, StornoGrund=?, "
                                        "StornoDatum=?, StornoZeit=? WHERE BuchungID=?;"),
                         {ado::Variant(personalNr), ado::Variant(loginName), ado::Variant(true), ado::Variant(grund),
                          ado::Variant(jetztMoment.date()), ado::Variant(uhrzeit), ado::Variant(jetzt.buchungID)});
    gibQuellenFrei(jetzt.buchungID, k);
    transaction.commit();
}

void StorniereAuftrag(qint32 buchungID, qint32 personalNr, const QString &loginName, const QString &grund)
{
    ado::TransactionGuard transaction(*gConnection);
    // The state compared against is the one read just now, so this path doesn't notice what
    // changed since a user last saw the document. The refusals that depend on the present state
    // still apply.
    StorniereAuftrag(mdlDezuzorurodu50::LeseBelegStand(buchungID), personalNr, loginName, grund);
    transaction.commit();
}

void StorniereAuftraege(const QList<qint32> &buchungIDs, qint32 personalNr, const QString &loginName, const QString &grund)
{
    ado::TransactionGuard transaction(*gConnection);
    // A refusal leaves the loop by exception before the outer commit, so if the third of five
    // documents is refused, the first two aren't kept either. An ID listed twice fails the whole
    // batch, because its second turn finds the document already cancelled.
    for (const qint32 id : buchungIDs)
        StorniereAuftrag(id, personalNr, loginName, grund);
    transaction.commit();
}

QString LoeschVerweigerung(const QString &belegTyp, const QString &isInBeleg)
{
    // Invoices and credit notes are refused in whatever state they are, even cancelled.
    if (belegTyp == QLatin1String("RG") || belegTyp == QLatin1String("GS"))
        return QStringLiteral("Aufträge vom Typ Rechnungen, oder Gutschriften können nicht gelöscht werden. "
                              "Verwenden Sie stattdessen die Funktion Auftrag stornieren.");
    if (!isInBeleg.trimmed().isEmpty())
        return QStringLiteral("Dieser Auftrag wurde bereits weitergeführt und kann daher nicht gelöscht werden.");
    return QString();
}

void LoescheAuftrag(const BelegStand &gewaehlt)
{
    ado::TransactionGuard transaction(*gConnection);
    const BelegStand jetzt = wieGewaehlt(gewaehlt, QStringLiteral("Löschen"));
    if (const QString text = LoeschVerweigerung(jetzt.typ, jetzt.inBeleg); !text.isEmpty())
        verweigere(benannt(jetzt, text));
    // Has to be read before DeleteAuftrag, since kopf throws once the row is gone.
    const Kopf k = kopf(jetzt.buchungID);
    // A cancelled note has had its goods given back already; doing it again would book a quantity
    // of 4 in as 8 altogether. Invoices and credit notes never get this far, and gibZurueck moves
    // nothing for the remaining types.
    if (k.typ == QLatin1String("LS") && !k.storniert)
        gibZurueck(jetzt.buchungID, k);
    gibQuellenFrei(jetzt.buchungID, k);
    mdlDezuzorurodu50::DeleteAuftrag(jetzt.buchungID);
    transaction.commit();
}

void LoescheAuftrag(qint32 buchungID)
{
    ado::TransactionGuard transaction(*gConnection);
    LoescheAuftrag(mdlDezuzorurodu50::LeseBelegStand(buchungID));
    transaction.commit();
}

} // namespace AuftragStornoRoutinen
