/*
 * Accumulates amounts per VAT rate and turns them into gross, net and VAT on demand. Add, AddBeleg
 * and EigenesNetto reach their rate's entry through eintrag(), which keeps the list sorted and
 * free of duplicates. Saetze() does the split each time it is called, and the three totals add up
 * its rounded rows, so a total agrees with the rows it stands under.
 */
#include "UstAufteilung.h"

#include <Error.h>

#include <cmath>

namespace mdlDezuzorurodu50 {

namespace {

// Rates are compared as whole hundredths of a percent, so 19.0 and 19.004 both become 1900 and
// share an entry.
qint64 hundertstel(double satz)
{
    return std::llround(satz * 100.0);
}

// q = a / b rounded to the nearest whole number, halves away from zero; b > 0.
qint64 divideHalfAway(__int128 a, __int128 b)
{
    // The magnitude is rounded and the sign put back afterwards: 5 / 2 gives (10 + 2) / 4 = 3, and
    // -5 / 2 gives -3.
    const bool negative = a < 0;
    const __int128 magnitude = negative ? -a : a;
    const __int128 q = (2 * magnitude + b) / (2 * b);
    return qint64(negative ? -q : q);
}

// For 119.00 at 19 percent, raw 1190000 × 10000 is divided by 11900 × 100, which gives 10000
// cents, a net of 100.00.
Currency nettoAusBrutto(Currency brutto, qint64 satzHundertstel)
{
    // raw is ten-thousandths; the net in cents is raw × 10000 / ((10000 + rate) × 100).
    const qint64 cents = divideHalfAway(__int128(brutto.raw()) * 10000,
                                        __int128(10000 + satzHundertstel) * 100);
    return Currency::fromRaw(cents * 100);
}

} // namespace

// The reference points into the list and holds until the next insertion, so use it before asking
// for another rate.
UstAufteilung::Eintrag &UstAufteilung::eintrag(qint64 satzHundertstel)
{
    qsizetype i = 0;
    while (i < m_saetze.size() && m_saetze[i].satzHundertstel < satzHundertstel)
        ++i;
    if (i == m_saetze.size() || m_saetze[i].satzHundertstel != satzHundertstel) {
        Eintrag neu;
        neu.satzHundertstel = satzHundertstel;
        m_saetze.insert(i, neu);
    }
    return m_saetze[i];
}

void UstAufteilung::Add(double satz, Currency brutto)
{
    eintrag(hundertstel(satz)).brutto += brutto;
}

void UstAufteilung::AddBeleg(const UstAufteilung &beleg)
{
    for (const UstSatzBetrag &s : beleg.Saetze()) {
        Eintrag &e = eintrag(hundertstel(s.Satz));
        e.bruttoBelege += s.Brutto;
        e.nettoBelege += s.Netto;
    }
}

void UstAufteilung::EigenesNetto(double satz, Currency brutto, Currency netto)
{
    const qint64 h = hundertstel(satz);
    // A return of -11.90 at 19 percent that refunds -9.99 differs from its split of -10.00 by
    // 0.01, and that cent is what is added.
    eintrag(h).nettoEigen += netto - nettoAusBrutto(brutto, h);
}

QList<UstSatzBetrag> UstAufteilung::Saetze() const
{
    QList<UstSatzBetrag> result;
    result.reserve(m_saetze.size());
    for (const Eintrag &e : m_saetze) {
        UstSatzBetrag s;
        s.Satz = double(e.satzHundertstel) / 100.0;
        s.Brutto = e.brutto + e.bruttoBelege;
        // The gross is split as one sum: three lines of 0.10 at 19 percent give a net of 0.25,
        // where splitting line by line would give 0.24.
        s.Netto = nettoAusBrutto(e.brutto, e.satzHundertstel) + e.nettoBelege + e.nettoEigen;
        s.Ust = s.Brutto - s.Netto;
        result.append(s);
    }
    return result;
}

Currency UstAufteilung::Brutto() const
{
    Currency sum;
    for (const UstSatzBetrag &s : Saetze())
        sum += s.Brutto;
    return sum;
}

Currency UstAufteilung::Netto() const
{
    Currency sum;
    for (const UstSatzBetrag &s : Saetze())
        sum += s.Netto;
    return sum;
}

Currency UstAufteilung::Ust() const
{
    Currency sum;
    for (const UstSatzBetrag &s : Saetze())
        sum += s.Ust;
    return sum;
}

// The SQL twin of HatEigenesNetto; change both together. The outer brackets let a statement join
// it to other conditions.
QString UstAufteilung::ZeilenMitEigenemNetto()
{
    return QStringLiteral("(tbBuchungDetail.RetourDetailID<>0 AND tbBuchungDetail.Menge<0)");
}

Currency UstAufteilung::NettoAusBrutto(Currency brutto, double satz)
{
    if (satz <= -100.0)
        throw platform::Error(5, QStringLiteral("UstAufteilung"), QStringLiteral("Ungültiger Steuersatz"));
    return nettoAusBrutto(brutto, hundertstel(satz));
}

} // namespace mdlDezuzorurodu50
