#pragma once

#include "vyxoposdllext_export.h"

#include <Currency.h>
#include <QString>

namespace VyxOposDllExt {

// One article line of a receipt, made by Kassenbon::ArtikelAdd. Every member is a plain stored
// value but the read of OriginalPreis. Key is the first argument of ArtikelAdd; nothing reads it.
class VYXOPOSDLLEXT_EXPORT CArtikel
{
public:
    // The price before discount as stored, with the line's VAT rate of the moment of reading
    // added: rounded to two decimals, an exact half to the even neighbour (20 at 19 % reads
    // 23,80; 9,99 at 7 % reads 10,69).
    Currency OriginalPreis() const;
    void setOriginalPreis(Currency value) { m_OriginalPreis = value; }

    QString Key() const { return m_Key; }
    void setKey(const QString &value) { m_Key = value; }
    QString EAN() const { return m_EAN; }
    void setEAN(const QString &value) { m_EAN = value; }
    QString Einheit() const { return m_Einheit; }
    void setEinheit(const QString &value) { m_Einheit = value; }
    Currency EinzelPreisBrutto() const { return m_EinzelPreisBrutto; }
    void setEinzelPreisBrutto(Currency value) { m_EinzelPreisBrutto = value; }
    Currency GesamtPreis() const { return m_GesamtPreis; }
    void setGesamtPreis(Currency value) { m_GesamtPreis = value; }
    Currency EinzelPreis() const { return m_EinzelPreis; }
    void setEinzelPreis(Currency value) { m_EinzelPreis = value; }
    Currency GesamtPreisBrutto() const { return m_GesamtPreisBrutto; }
    void setGesamtPreisBrutto(Currency value) { m_GesamtPreisBrutto = value; }
    QString LangText() const { return m_LangText; }
    void setLangText(const QString &value) { m_LangText = value; }
    Currency Rabatt() const { return m_Rabatt; }
    void setRabatt(Currency value) { m_Rabatt = value; }
    double SteuerSatz() const { return m_SteuerSatz; }
    void setSteuerSatz(double value) { m_SteuerSatz = value; }
    QString Artikelname() const { return m_Artikelname; }
    void setArtikelname(const QString &value) { m_Artikelname = value; }
    double Anzahl() const { return m_Anzahl; }
    void setAnzahl(double value) { m_Anzahl = value; }
    QString SerienNummer() const { return m_SerienNummer; }
    void setSerienNummer(const QString &value) { m_SerienNummer = value; }
    QString WarenGruppe() const { return m_WarenGruppe; }
    void setWarenGruppe(const QString &value) { m_WarenGruppe = value; }
    QString Zusatz1() const { return m_Zusatz1; }
    void setZusatz1(const QString &value) { m_Zusatz1 = value; }
    QString Zusatz2() const { return m_Zusatz2; }
    void setZusatz2(const QString &value) { m_Zusatz2 = value; }
    QString Zusatz3() const { return m_Zusatz3; }
    void setZusatz3(const QString &value) { m_Zusatz3 = value; }

private:
    QString m_Key;
    QString m_EAN;
    QString m_Einheit;
    Currency m_EinzelPreisBrutto;
    Currency m_GesamtPreis;
    Currency m_EinzelPreis;
    Currency m_GesamtPreisBrutto;
    QString m_LangText;
    Currency m_OriginalPreis;
    Currency m_Rabatt;
    double m_SteuerSatz = 0;
    QString m_Artikelname;
    double m_Anzahl = 0;
    QString m_SerienNummer;
    QString m_WarenGruppe;
    QString m_Zusatz1;
    QString m_Zusatz2;
    QString m_Zusatz3;
};

} // namespace VyxOposDllExt
