#pragma once

#include "vyxoposdllext_export.h"

#include <Currency.h>
#include <QString>

namespace VyxOposDllExt {

// One receipt line of the publisher mode (Kassenbon::VerlagArtikelAdd): the article data of a
// receipt line in whole units and, chosen by AbfrageOption (1 to 13), order and customer data.
// Plain stored values but the read of OriginalPreis, which adds the VAT as CArtikel's does.
// No program of the system fills it; it is there for hosts that run the publisher mode.
class VYXOPOSDLLEXT_EXPORT CVerlagArtikel
{
public:
    // As CArtikel::OriginalPreis: the stored net price with the VAT rate of the moment added.
    Currency OriginalPreis() const;
    void setOriginalPreis(Currency value) { m_OriginalPreis = value; }

    QString Key() const { return m_Key; }
    void setKey(const QString &value) { m_Key = value; }
    qint16 AbfrageOption() const { return m_AbfrageOption; }
    void setAbfrageOption(qint16 value) { m_AbfrageOption = value; }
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
    QString OptAuftragNr() const { return m_OptAuftragNr; }
    void setOptAuftragNr(const QString &value) { m_OptAuftragNr = value; }
    QString OptDatum() const { return m_OptDatum; }
    void setOptDatum(const QString &value) { m_OptDatum = value; }
    QString OptKundenNr() const { return m_OptKundenNr; }
    void setOptKundenNr(const QString &value) { m_OptKundenNr = value; }
    QString OptName() const { return m_OptName; }
    void setOptName(const QString &value) { m_OptName = value; }
    QString OptOrt() const { return m_OptOrt; }
    void setOptOrt(const QString &value) { m_OptOrt = value; }
    QString OptPLZ() const { return m_OptPLZ; }
    void setOptPLZ(const QString &value) { m_OptPLZ = value; }
    QString OptRechnungNr() const { return m_OptRechnungNr; }
    void setOptRechnungNr(const QString &value) { m_OptRechnungNr = value; }
    QString OptStrasse() const { return m_OptStrasse; }
    void setOptStrasse(const QString &value) { m_OptStrasse = value; }
    QString OptText1() const { return m_OptText1; }
    void setOptText1(const QString &value) { m_OptText1 = value; }
    QString OptText2() const { return m_OptText2; }
    void setOptText2(const QString &value) { m_OptText2 = value; }
    QString OptText3() const { return m_OptText3; }
    void setOptText3(const QString &value) { m_OptText3 = value; }
    QString OptText4() const { return m_OptText4; }
    void setOptText4(const QString &value) { m_OptText4 = value; }
    QString OptVorname() const { return m_OptVorname; }
    void setOptVorname(const QString &value) { m_OptVorname = value; }
    QString OptZeit() const { return m_OptZeit; }
    void setOptZeit(const QString &value) { m_OptZeit = value; }
    Currency Rabatt() const { return m_Rabatt; }
    void setRabatt(Currency value) { m_Rabatt = value; }
    double SteuerSatz() const { return m_SteuerSatz; }
    void setSteuerSatz(double value) { m_SteuerSatz = value; }
    QString Artikelname() const { return m_Artikelname; }
    void setArtikelname(const QString &value) { m_Artikelname = value; }
    qint32 Anzahl() const { return m_Anzahl; }
    void setAnzahl(qint32 value) { m_Anzahl = value; }
    QString WarenGruppe() const { return m_WarenGruppe; }
    void setWarenGruppe(const QString &value) { m_WarenGruppe = value; }

private:
    QString m_Key;
    qint16 m_AbfrageOption = 0;
    QString m_EAN;
    QString m_Einheit;
    Currency m_EinzelPreisBrutto;
    Currency m_GesamtPreis;
    Currency m_EinzelPreis;
    Currency m_GesamtPreisBrutto;
    QString m_OptAuftragNr;
    QString m_OptDatum;
    QString m_OptKundenNr;
    QString m_OptName;
    QString m_OptOrt;
    QString m_OptPLZ;
    QString m_OptRechnungNr;
    QString m_OptStrasse;
    QString m_OptText1;
    QString m_OptText2;
    QString m_OptText3;
    QString m_OptText4;
    QString m_OptVorname;
    QString m_OptZeit;
    Currency m_OriginalPreis;
    Currency m_Rabatt;
    double m_SteuerSatz = 0;
    QString m_Artikelname;
    qint32 m_Anzahl = 0;
    QString m_WarenGruppe;
};

} // namespace VyxOposDllExt
