#include "AuftragSummen.h"

#include <cmath>

namespace mdlDezuzorurodu50 {

namespace {

// A sum of unrounded line totals to the cent: first to the currency's four places, which
// takes away the binary noise of the sum (1,005 stays 1,005), then halves away from zero.
Currency aufCent(double value)
{
    return Currency::fromDouble(value, RoundingMode::HalfAwayFromZero).roundedTo(2, RoundingMode::HalfAwayFromZero);
}

// VAT = net × rate / 100 to the cent, halves away from zero, in whole numbers: cents times
// hundredths of a percent over 10000.
Currency ustAusNetto(Currency netto, double satz)
{
    const qint64 cents = netto.raw() / 100;
    const qint64 produkt = cents * std::llround(satz * 100.0);
    const qint64 betrag = produkt < 0 ? -produkt : produkt;
    const qint64 ust = (2 * betrag + 10000) / 20000;
    return Currency::fromRaw((produkt < 0 ? -ust : ust) * 100);
}

} // namespace

void AuftragSummen::Add(double satz, double netto, double brutto)
{
    const double betrag = m_brutto ? brutto : netto;
    const qint64 key = std::llround(satz * 100.0);
    qsizetype i = 0;
    while (i < m_summen.size() && std::llround(m_summen[i].satz * 100.0) < key)
        ++i;
    if (i == m_summen.size() || std::llround(m_summen[i].satz * 100.0) != key)
        m_summen.insert(i, Summe{satz, 0});
    m_summen[i].betrag += betrag;
}

QList<UstSatzBetrag> AuftragSummen::Saetze() const
{
    QList<UstSatzBetrag> saetze;
    for (const Summe &s : m_summen) {
        UstSatzBetrag b;
        b.Satz = s.satz;
        if (m_brutto) {
            b.Brutto = aufCent(s.betrag);
            b.Netto = UstAufteilung::NettoAusBrutto(b.Brutto, s.satz);
            b.Ust = b.Brutto - b.Netto;
        } else {
            b.Netto = aufCent(s.betrag);
            b.Ust = ustAusNetto(b.Netto, s.satz);
            b.Brutto = b.Netto + b.Ust;
        }
        saetze.append(b);
    }
    return saetze;
}

Currency AuftragSummen::Netto() const
{
    Currency sum;
    for (const UstSatzBetrag &b : Saetze())
        sum += b.Netto;
    return sum;
}

Currency AuftragSummen::Ust() const
{
    Currency sum;
    for (const UstSatzBetrag &b : Saetze())
        sum += b.Ust;
    return sum;
}

Currency AuftragSummen::Brutto() const
{
    Currency sum;
    for (const UstSatzBetrag &b : Saetze())
        sum += b.Brutto;
    return sum;
}

} // namespace mdlDezuzorurodu50
