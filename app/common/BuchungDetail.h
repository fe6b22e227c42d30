#pragma once

#include <QString>

// One item of a Buchung: an article EAN with a quantity, under the caller's key.
class BuchungDetail
{
public:
    QString Key;

    QString EAN() const { return m_ean; }
    void setEAN(const QString &ean) { m_ean = ean; }
    double Menge() const { return m_menge; }
    void setMenge(double menge) { m_menge = menge; }

private:
    QString m_ean;
    double m_menge = 0;
};
