#pragma once

#include <Currency.h>

#include <QList>
#include <QString>

// The one VAT split of the register: from a receipt's gross sum per VAT rate, the net per rate
// is gross × 100 / (100 + rate) to the cent, halves away from zero (a return mirrors its sale),
// computed in whole numbers on the amounts so that no binary noise moves a cent; the VAT is
// gross − net. The receipt's Netto and Ust are the sums over its rates. Posting, receipt
// content, closing figures and exports all take their figures from here; a period's figures are
// the sums of its receipts' per-rate figures (AddBeleg), never a new split of the period's gross.
// A return line that takes back a sold line refunds the net it carries (EigenesNetto): the part
// that takes the last pieces refunds what is left of the sold line's net, so that the parts
// together give back the VAT the sale charged.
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
    // A line whose gross is added (Add, here or to the receipt a period takes by AddBeleg) and
    // that refunds a net of its own: the net at its rate differs from the split of the rate's
    // gross by as much as the line's net differs from the split of its own gross. For a part
    // that refunds its share of a sold line the two are the same.
    void EigenesNetto(double satz, Currency brutto, Currency netto);

    // The rates in ascending order, each with its gross, net and VAT.
    QList<UstSatzBetrag> Saetze() const;
    Currency Brutto() const;
    Currency Netto() const;
    Currency Ust() const;
    bool isEmpty() const { return m_saetze.isEmpty(); }

    // Whether a receipt's line refunds a net of its own: a return (quantity below 0) that takes
    // back a sold line (its RetourDetailID, 0 for none); and the same as a statement's condition
    // on tbBuchungDetail.
    static bool HatEigenesNetto(qint64 retourDetailID, double menge) { return retourDetailID != 0 && menge < 0; }
    static QString ZeilenMitEigenemNetto();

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
        // What lines with a net of their own move the net from the split.
        Currency nettoEigen;
    };
    Eintrag &eintrag(qint64 satzHundertstel);
    QList<Eintrag> m_saetze; // ascending by rate
};

} // namespace mdlDezuzorurodu50
