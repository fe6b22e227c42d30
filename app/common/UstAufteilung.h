#pragma once

#include <Currency.h>

#include <QList>

// The one VAT split of the register: from a receipt's gross sum per VAT rate, the net per rate
// is gross × 100 / (100 + rate) to the cent, halves away from zero (a return mirrors its sale),
// computed in whole numbers on the amounts so that no binary noise moves a cent; the VAT is
// gross − net. The receipt's Netto and Ust are the sums over its rates. Posting, receipt
// content, closing figures and exports all take their figures from here; a period's figures are
// the sums of its receipts' per-rate figures (AddBeleg), never a new split of the period's gross.
namespace mdlDezuzorurodu50 {

struct UstSatzBetrag
{
    double Satz = 0.0; // percent, as the line carries it
    Currency Brutto;
    Currency Netto;
    Currency Ust;
};

class UstAufteilung
{
public:
    // Adds a gross amount at a rate (a line, or a receipt's sum at that rate). Rates that agree to
    // a hundredth of a percent are one rate.
    void Add(double satz, Currency brutto);
    // Adds the per-rate figures of a finished receipt as they are (a till period's sums).
    void AddBeleg(const UstAufteilung &beleg);

    // The rates in ascending order, each with its gross, net and VAT.
    QList<UstSatzBetrag> Saetze() const;
    Currency Brutto() const;
    Currency Netto() const;
    Currency Ust() const;
    bool isEmpty() const { return m_saetze.isEmpty(); }

    // The net of one gross amount at a rate: to the cent, halves away from zero.
    static Currency NettoAusBrutto(Currency brutto, double satz);

private:
    struct Eintrag
    {
        qint64 satzHundertstel = 0;
        Currency brutto;
        // Figures taken over from finished receipts by AddBeleg, kept apart from the gross
        // added here, which is split as one sum.
        Currency nettoBelege;
        Currency bruttoBelege;
    };
    Eintrag &eintrag(qint64 satzHundertstel);
    QList<Eintrag> m_saetze; // ascending by rate
};

} // namespace mdlDezuzorurodu50
