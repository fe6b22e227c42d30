#pragma once

#include "ArtikelContent.h"

#include <QString>

namespace VyxOposDllExt {

// One article line of a receipt, made by Kassenbon::ArtikelAdd: the shared line members, the
// quantity and its base quantity, the long text, the three additional texts and the serial number.
class VYXOPOSDLLEXT_EXPORT CArtikel : public ArtikelContent
{
public:
    QString LangText() const { return m_LangText; }
    void setLangText(const QString &value) { m_LangText = value; }
    double Anzahl() const { return m_Anzahl; }
    void setAnzahl(double value) { m_Anzahl = value; }
    // The quantity of the unit the prices refer to (100 for a price per 100 g).
    double BasisMenge() const { return m_BasisMenge; }
    void setBasisMenge(double value) { m_BasisMenge = value; }
    QString SerienNummer() const { return m_SerienNummer; }
    void setSerienNummer(const QString &value) { m_SerienNummer = value; }
    QString Zusatz1() const { return m_Zusatz1; }
    void setZusatz1(const QString &value) { m_Zusatz1 = value; }
    QString Zusatz2() const { return m_Zusatz2; }
    void setZusatz2(const QString &value) { m_Zusatz2 = value; }
    QString Zusatz3() const { return m_Zusatz3; }
    void setZusatz3(const QString &value) { m_Zusatz3 = value; }

private:
    QString m_LangText;
    double m_Anzahl = 0;
    double m_BasisMenge = 1;
    QString m_SerienNummer;
    QString m_Zusatz1;
    QString m_Zusatz2;
    QString m_Zusatz3;
};

} // namespace VyxOposDllExt
