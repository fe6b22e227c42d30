/*
 * Fills the device library's closing report from the global gKassenAbschluss and works out its VAT
 * groups from the database. One statement delivers each receipt's gross per rate, SatzBetraege
 * turns every row into figures for the current group, and EigeneNetti supplies corrections for
 * lines that carry a net of their own. The group label is the link between the two statements and
 * the report entries. SatzBetraege and EigeneNetti also serve the figures of an open period, where
 * they work by payment kind.
 */
#include "KassenAbschlussContent.h"

#include "FirmenKopf.h"
#include "ReceiptValues_p.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/RechnungsSaetze.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <Connection.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>

#include <QLoggingCategory>

#include <cmath>
#include <exception>

Q_LOGGING_CATEGORY(lcAbschlussContent, "vyx.output.kassenabschluss")

namespace {

using namespace ReceiptValues;

QString dateTimeText(QDate day, QTime time)
{
    return GermanFormat::formatDate(day) + QStringLiteral(" - ") + GermanFormat::formatTime(time);
}

} // namespace

namespace Internal {

namespace {

// The VAT group of a line: payment kind, a blank, the rate as Jet writes it ("19", "7,5") and
// "%"; the same label in the select list, the grouping and the order on both dialects.
QString vatGroupLabel()
{
    // The detour over FLOAT drops trailing zeros: a decimal 7.50 becomes 7.5 and then "7,5", and
    // 19.00 becomes "19". Both dialects have to give the same text, since it is printed as the
    // group's name.
    return gSQLServerActive ? QStringLiteral("tbBuchung.ZahlArt + ' ' + REPLACE(CONVERT(VARCHAR(30), CONVERT(FLOAT, "
                                             "tbBuchungDetail.SteuerSatz)), '.', ',') + '%'")
                            : QStringLiteral("[tbBuchung].[ZahlArt] & ' ' & [tbBuchungDetail].[SteuerSatz] & '%'");
}

} // namespace

// The VAT groups of the period, by their label.
QString KassenAbschlussVatGroups()
{
    // Grouping by BuchungID keeps receipts apart: two cash receipts with 19% lines give two rows,
    // both labelled "BAR 19%". The order by label puts such rows next to each other, which the
    // group change in FillOposObject_KassenAbschluss depends on.
    const QString label = vatGroupLabel();
    // Each receipt's gross per rate, split below as its posting split it.
    return QStringLiteral("SELECT %1 AS Vorgang, tbBuchung.BuchungID, tbBuchung.BelegTyp, tbBuchungDetail.SteuerSatz, "
                          "Sum(tbBuchungDetail.GesamtPreisBrutto) AS GesamtBrutto "
                          "FROM tbBuchung INNER JOIN tbBuchungDetail ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
                          "WHERE (tbBuchung.ZahlArt = 'KARTE' Or tbBuchung.ZahlArt = 'BAR') And "
                          "(tbBuchung.AbschlussID = ?) AND (tbBuchung.IsStorniert=0) AND (tbBuchungDetail.EAN<>'ZWS') "
                          "GROUP BY %1, tbBuchung.BuchungID, tbBuchung.BelegTyp, tbBuchungDetail.SteuerSatz ORDER BY %1 DESC;")
        .arg(label);
}

QString KassenAbschlussEigeneNetti()
{
    return QStringLiteral("SELECT %1 AS Vorgang, tbBuchung.ZahlArt, tbBuchungDetail.SteuerSatz, "
                          "tbBuchungDetail.GesamtPreisBrutto, tbBuchungDetail.GesamtPreis "
                          "FROM tbBuchung INNER JOIN tbBuchungDetail ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
                          "WHERE (tbBuchung.ZahlArt = 'KARTE' Or tbBuchung.ZahlArt = 'BAR') And (tbBuchung.BelegTyp='BN') "
                          "AND (tbBuchung.AbschlussID = ?) AND (tbBuchung.IsStorniert=0) AND (tbBuchungDetail.EAN<>'ZWS') "
                          "AND %2;")
        .arg(vatGroupLabel(), mdlDezuzorurodu50::UstAufteilung::ZeilenMitEigenemNetto());
}

// Runs the statement once and collects its lines under the chosen key; the first line of a key
// creates the entry. A key without such lines has no entry, so callers look it up with find. A
// Null rate counts as 0.
std::map<QString, mdlDezuzorurodu50::UstAufteilung> EigeneNetti(qint32 abschlussID, bool nachZahlArt)
{
    ado::Recordset rs;
    rs.Open(KassenAbschlussEigeneNetti(), gConnection, ado::adOpenStatic, ado::adLockReadOnly, {abschlussID});
    std::map<QString, mdlDezuzorurodu50::UstAufteilung> netti;
    for (; !rs.Eof(); rs.MoveNext()) {
        const ado::Variant satz = value(rs, "SteuerSatz");
        netti[text(rs, nachZahlArt ? "ZahlArt" : "Vorgang")].EigenesNetto(satz.isNull() ? 0.0 : satz.toDouble(),
                                                                          money(rs, "GesamtPreisBrutto"),
                                                                          money(rs, "GesamtPreis"));
    }
    return netti;
}

// Builds the row's share as a receipt of its own and adds that to the period. For an invoice the
// stored rates are used up: each is removed once added. An object therefore serves one pass over
// one statement; in a second pass the invoices would add nothing. Example with 119.00 at 19% and
// 10.70 at 7%: with ganzeRechnung the first row adds both and the second finds an empty list,
// otherwise each row adds its own rate.
void SatzBetraege::AddRow(const ado::Recordset &row, mdlDezuzorurodu50::UstAufteilung &periode, bool ganzeRechnung)
{
    const ado::Variant satzWert = value(row, "SteuerSatz");
    const double satz = satzWert.isNull() ? 0.0 : satzWert.toDouble();
    mdlDezuzorurodu50::UstAufteilung beleg;
    if (text(row, "BelegTyp") == QLatin1String("RG")) {
        const qint32 id = value(row, "BuchungID").toInt();
        auto rechnung = m_rechnungen.find(id);
        // The invoice is read from the database at its first row only; later rows find what is
        // left of its list, even when it is empty.
        if (rechnung == m_rechnungen.end())
            rechnung = m_rechnungen.emplace(id, mdlDezuzorurodu50::RechnungsSaetze(*gConnection, id)).first;
        // Each rate once: the statement's rows of one rate are one figure of the invoice.
        QList<mdlDezuzorurodu50::UstSatzBetrag> &saetze = rechnung->second;
        for (qsizetype i = 0; i < saetze.size();) {
            // Rates are compared in whole hundredths, 7.5 as 750, because two doubles for the same
            // rate need not be exactly equal.
            if (ganzeRechnung || std::llround(saetze[i].Satz * 100) == std::llround(satz * 100)) {
                beleg.Add(saetze[i].Satz, saetze[i].Brutto);
                // The next entry moves into position i, so i must not advance here.
                saetze.removeAt(i);
                // A row stands for one rate; the remaining entries wait for their own rows.
                if (!ganzeRechnung)
                    break;
            } else {
                ++i;
            }
        }
    } else {
        // Rounding comes before summing: two receipts of 10.004 add 10.00 each and give 20.00,
        // while rounding their total would give 20.01.
        const double brutto = value(row, "GesamtBrutto").toDouble();
        beleg.Add(satz, Currency::fromDouble(mdlDezuzorurodu50::RoundValue(brutto, 2), RoundingMode::HalfAwayFromZero));
    }
    periode.AddBeleg(beleg);
}

} // namespace Internal

bool FillOposObject_KassenAbschluss(bool Abschluss, bool Kopie)
{
    try {
        if (!gOpos)
            throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt"));
        const std::shared_ptr<VyxOposDllExt::CPrinter> printer = gOpos->Printer();
        // SteuerSatzAdd below adds entries to this content, so it has to start empty or groups of
        // an earlier report could remain.
        printer->ClearKassenabschluss();
        const std::shared_ptr<VyxOposDllExt::CKassenabschluss> a = printer->KassenAbschluss();
        FirmenKopf::LoadLogo(*printer, gDatabasePath);
        FirmenKopf::Fill(*a, gOverLoadCDataKassenAbschluss, FirmenKopf::Labels::All);

        const KassenAbschlussRecord &k = gKassenAbschluss;
        a->setTitle(QString(Abschluss ? QStringLiteral("Z-BON") : QStringLiteral("X-BON"))
                    + (Kopie ? QStringLiteral(" - Kopie") : QString()));
        a->setAbschlussNr(GermanFormat::CStr(qint64(k.AbschlussID)));
        a->setStartDatum(dateTimeText(k.StartDatum, k.StartZeit));
        a->setEndDatum(dateTimeText(k.EndDatum, k.EndZeit));
        a->setPersonalName(k.PersonalName);
        a->setMaschine(k.Maschine);
        a->setWechselGeld(k.WechselGeld);
        a->setKarteAnzahl(k.KarteAnzahl);
        a->setKarteBrutto(k.KarteBrutto);
        a->setKarteNetto(k.KarteNetto);
        a->setBARAnzahl(k.BARAnzahl);
        a->setBARBrutto(k.BARBrutto);
        a->setBARNetto(k.BARNetto);
        a->setEntnahmeAnzahl(k.EntnahmenAnzahl);
        a->setEntnahmen(k.Entnahmen);
        a->setEinlageAnzahl(k.EinlagenAnzahl);
        a->setEinlagen(k.Einlagen);
        a->setStornoAnzahl(k.StornosAnzahl);
        a->setStornos(k.Stornos);
        a->setKundenAnzahl(k.KundenAnzahl);
        a->setKunden(k.Kunden);
        a->setKassenOeffnungen(k.KassenOeffnungen);
        a->setSollBestand(k.SollBestand);
        a->setIstBestand(k.IstBestand);
        // Negative when less was counted than expected: 480.00 against 500.00 gives -20.00.
        a->setDifferenz(k.IstBestand - k.SollBestand);

        ado::Recordset rs;
        // The key comes from the global record, so groups and figures belong to the same period
        // only if that record was filled for it.
        rs.Open(Internal::KassenAbschlussVatGroups(), gConnection, ado::adOpenStatic, ado::adLockReadOnly, {k.AbschlussID});
        // One group per label: the sums of its receipts' per-rate figures.
        QString label;
        mdlDezuzorurodu50::UstAufteilung gruppe;
        // Shared by all groups, because an invoice with two rates has rows in two of them and is
        // to be read once.
        Internal::SatzBetraege betraege;
        const std::map<QString, mdlDezuzorurodu50::UstAufteilung> eigeneNetti = Internal::EigeneNetti(k.AbschlussID, false);
        // Closes the group collected so far and writes it to the report as one entry.
        const auto addGroup = [&] {
            // A null label means that no row has been read yet, so the first change of label
            // writes nothing and a period without sales gets no entry.
            if (label.isNull())
                return;
            // The correction changes the net and leaves the gross alone. None is lost: its
            // statement has the filters of the group statement plus further ones, so each of its
            // labels also occurs as a group.
            if (const auto eigene = eigeneNetti.find(label); eigene != eigeneNetti.end())
                gruppe.AddBeleg(eigene->second);
            const std::shared_ptr<VyxOposDllExt::CSteuer> s = a->SteuerSatzAdd(label);
            s->setSteuerText(label);
            s->setGesamtSteuer(gruppe.Ust());
            s->setGesamtBrutto(gruppe.Brutto());
            s->setGesamtNetto(gruppe.Netto());
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString vorgang = text(rs, "Vorgang");
            if (vorgang != label) {
                addGroup();
                label = vorgang;
                gruppe = mdlDezuzorurodu50::UstAufteilung();
            }
            betraege.AddRow(rs, gruppe);
        }
        // The last group has no following label to close it.
        addGroup();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcAbschlussContent) << "closing content not filled:" << e.what();
        return false;
    }
}
