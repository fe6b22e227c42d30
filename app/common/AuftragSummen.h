#pragma once

#include "UstAufteilung.h"

#include <Currency.h>

#include <QList>

// The totals of an order document per VAT rate, to the cent: what the editor's page 2, its
// running total, the head's Netto, Ust and Brutto and the printed VAT lines all show.
//
// The line amounts of a document are unrounded doubles. Per rate their sum is taken to the
// cent (halves away from zero), then:
// - gross mode (the company's VKBrutto 1): the gross sum splits as the register's receipts do
//   (UstAufteilung: net = gross × 100 / (100 + rate) to the cent, VAT = gross − net);
// - net mode: VAT = net × rate / 100 to the cent, gross = net + VAT.
// The document's totals are the sums over its rates, so net + VAT = gross to the cent.
namespace mdlDezuzorurodu50 {

class AuftragSummen
{
public:
    explicit AuftragSummen(bool bBrutto) : m_brutto(bBrutto) {}

    // One line: its rate, net and gross totals (only the one of the mode counts).
    void Add(double satz, double netto, double brutto);

    // The rates in ascending order with their gross, net and VAT.
    QList<UstSatzBetrag> Saetze() const;
    Currency Netto() const;
    Currency Ust() const;
    Currency Brutto() const;

private:
    struct Summe
    {
        double satz = 0;
        double betrag = 0; // unrounded sum of the mode's line totals
    };
    bool m_brutto;
    QList<Summe> m_summen; // ascending by rate
};

} // namespace mdlDezuzorurodu50
