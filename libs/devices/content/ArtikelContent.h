#pragma once

#include "vyxoposdllext_export.h"

#include <Currency.h>
#include <QString>

namespace VyxOposDllExt {

// What a receipt line (CArtikel) and a publisher-mode line (CVerlagArtikel) share: plain stored
// values but the read of OriginalPreis, which adds the line's VAT. Key is the first argument
// of the add member; nothing reads it.
class VYXOPOSDLLEXT_EXPORT ArtikelContent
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
    Currency Rabatt() const { return m_Rabatt; }
    void setRabatt(Currency value) { m_Rabatt = value; }
    double SteuerSatz() const { return m_SteuerSatz; }
    void setSteuerSatz(double value) { m_SteuerSatz = value; }
    QString Artikelname() const { return m_Artikelname; }
    void setArtikelname(const QString &value) { m_Artikelname = value; }
    QString WarenGruppe() const { return m_WarenGruppe; }
    void setWarenGruppe(const QString &value) { m_WarenGruppe = value; }

protected:
    ~ArtikelContent() = default;

private:
    QString m_Key;
    QString m_EAN;
    QString m_Einheit;
    Currency m_EinzelPreisBrutto;
    Currency m_GesamtPreis;
    Currency m_EinzelPreis;
    Currency m_GesamtPreisBrutto;
    Currency m_OriginalPreis;
    Currency m_Rabatt;
    double m_SteuerSatz = 0;
    QString m_Artikelname;
    QString m_WarenGruppe;
};

} // namespace VyxOposDllExt
