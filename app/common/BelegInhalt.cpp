/*
 * Takes snapshots of stored documents as bare column values and compares them with a fresh read to
 * decide whether a write may still go ahead. The checks answer with an empty string for yes and
 * with the refusal sentence otherwise; they change nothing, and MarkiereQuellen alone writes.
 * Reads and writes share gConnection, so a check covers the write after it when both lie in one
 * transaction there.
 */
#include "BelegInhalt.h"

#include "Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

namespace mdlDezuzorurodu50 {

namespace {

// The values carry no column names and are compared by position, so two snapshots match only if
// both were read with the same column list, here SELECT *.
std::vector<ado::Variant> spalten(const ado::Recordset &rs)
{
    std::vector<ado::Variant> werte;
    const int count = rs.Fields().Count();
    werte.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        werte.push_back(rs.Fields(i).Value());
    return werte;
}

} // namespace

BelegZeilen LeseBelegZeilen(qint32 buchungID)
{
    BelegZeilen result;
    ado::Recordset rs;
    // The fixed order matters: the same lines in another sequence would compare as changed.
    rs.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY ID;"), gConnection, ado::adOpenStatic,
            ado::adLockReadOnly, {ado::Variant(buchungID)});
    for (; !rs.Eof(); rs.MoveNext())
        result.zeilen.push_back(spalten(rs));
    return result;
}

BelegInhalt LeseBelegInhalt(qint32 buchungID)
{
    BelegInhalt inhalt;
    inhalt.gelesen = true;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
            ado::adLockReadOnly, {ado::Variant(buchungID)});
    // A missing head leaves kopf empty while gelesen stays true, so the result differs from every
    // snapshot that holds a head.
    if (!rs.Eof())
        inhalt.kopf = spalten(rs);
    inhalt.zeilen = LeseBelegZeilen(buchungID);
    return inhalt;
}

// The cursor of kopf must stand on a row, since its BuchungID selects the lines.
BelegInhalt BelegInhaltAus(const ado::Recordset &kopf)
{
    BelegInhalt inhalt;
    inhalt.gelesen = true;
    inhalt.kopf = spalten(kopf);
    inhalt.zeilen = LeseBelegZeilen(kopf.Fields(QStringLiteral("BuchungID")).Value().toInt());
    return inhalt;
}

QString AnderswoGeaendert(const BelegStand &stand)
{
    return BelegName(stand) + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz geändert.");
}

QString BelegNichtMehrWieGelesen(const BelegStand &gewaehlt, const BelegInhalt &inhalt)
{
    const BelegStand jetzt = LeseBelegStand(gewaehlt.buchungID);
    // Named by its number as stored: the editor's first page may have given it another.
    BelegStand benannt = gewaehlt;
    if (jetzt.vorhanden) {
        benannt.typ = jetzt.typ;
        benannt.nr = jetzt.nr;
    }
    // The state goes first because its sentence gives the more precise reason.
    if (QString text = BelegNichtBearbeitbar(benannt, jetzt); !text.isEmpty())
        return text;
    if (inhalt.gelesen && LeseBelegInhalt(gewaehlt.buchungID) != inhalt)
        return AnderswoGeaendert(jetzt);
    return QString();
}

QString ZahlungNichtMehrWieGezeigt(const BelegStand &gewaehlt, const BelegInhalt &gezeigt, Currency betrag)
{
    // A default BelegInhalt has gelesen false and never equals a fresh read, so
    // SetAuftragInBuchung passes one to get the sentence by the amount alone.
    if (LeseBelegInhalt(gewaehlt.buchungID) == gezeigt)
        return QString();
    const BelegStand jetzt = LeseBelegStand(gewaehlt.buchungID);
    if (!jetzt.vorhanden)
        return BelegGeaendert(gewaehlt, jetzt);
    QString text = AnderswoGeaendert(jetzt);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
            ado::adLockReadOnly, {ado::Variant(gewaehlt.buchungID)});
    const ado::Variant brutto = rs.Eof() ? ado::Variant::null() : rs.Fields(0).Value();
    const Currency jetztBetrag = brutto.isNull() || brutto.isEmpty() ? Currency() : brutto.toCurrency();
    if (jetztBetrag != betrag)
        text += QStringLiteral(" Der Betrag beträgt jetzt ") + GermanFormat::Format(jetztBetrag, u"#,##0.00 \u20AC")
                + QLatin1Char('.');
    return text + QStringLiteral(" Die Zahlung wurde nicht gebucht.");
}

QList<BelegQuelle> LeseQuellen(const QList<qint32> &ids, const QList<BelegZeilen> &kopiert)
{
    QList<BelegQuelle> quellen;
    // Matched by position: with ids 7 and 9 and one entry in kopiert, 7 takes that entry and 9 is
    // read now.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        BelegQuelle quelle{LeseBelegStand(ids[i]), i < kopiert.size() ? kopiert[i] : LeseBelegZeilen(ids[i])};
        // With these two cleared, a source already cancelled or carried forward at this read still
        // stands out in QuellenGeaendert.
        quelle.stand.storniert = false;
        quelle.stand.inBeleg.clear();
        quellen.append(quelle);
    }
    return quellen;
}

QString QuellenGeaendert(const QList<BelegQuelle> &quellen)
{
    for (const BelegQuelle &quelle : quellen) {
        const BelegStand jetzt = LeseBelegStand(quelle.stand.buchungID);
        if (QString text = BelegGeaendert(quelle.stand, jetzt); !text.isEmpty())
            return text;
        // A source saved elsewhere meanwhile would be billed with lines it no longer holds and
        // marked as billed with the ones it holds now.
        if (LeseBelegZeilen(quelle.stand.buchungID) != quelle.zeilen)
            return AnderswoGeaendert(jetzt);
    }
    return QString();
}

// The update overwrites any earlier mark, so QuellenGeaendert must have come back empty in the
// same transaction first.
void MarkiereQuellen(const QList<BelegQuelle> &quellen, const QString &marke)
{
    for (const BelegQuelle &quelle : quellen)
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg=? WHERE BuchungID=?;"),
                             {ado::Variant(marke), ado::Variant(quelle.stand.buchungID)});
}

} // namespace mdlDezuzorurodu50
