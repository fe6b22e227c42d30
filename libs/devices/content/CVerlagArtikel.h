/*
 * Adds a whole-number quantity and a set of optional texts to the shared line values. The
 * accessors store and return values unchanged, and none looks at another: the option number does
 * not restrict which texts can be set or read. The caller has to keep the number and the texts in
 * step.
 */
#pragma once

#include "ArtikelContent.h"

#include <QString>

namespace VyxOposDllExt {

// One receipt line of the publisher mode (Kassenbon::VerlagArtikelAdd): the shared line members,
// the quantity in whole units and, chosen by AbfrageOption (1 to 13), order and customer data.
// No program of the system fills it; it is there for hosts that run the publisher mode.
class VYXOPOSDLLEXT_EXPORT CVerlagArtikel : public ArtikelContent
{
public:
    qint16 AbfrageOption() const { return m_AbfrageOption; }
    // There is no range check: a number outside 1 to 13 is stored as given. Changing the option
    // leaves the texts set for an earlier one in place.
    void setAbfrageOption(qint16 value) { m_AbfrageOption = value; }
    QString OptAuftragNr() const { return m_OptAuftragNr; }
    void setOptAuftragNr(const QString &value) { m_OptAuftragNr = value; }
    // Kept as text and returned exactly as set, like OptZeit; neither is parsed.
    QString OptDatum() const { return m_OptDatum; }
    void setOptDatum(const QString &value) { m_OptDatum = value; }
    QString OptKundenNr() const { return m_OptKundenNr; }
    void setOptKundenNr(const QString &value) { m_OptKundenNr = value; }
    QString OptName() const { return m_OptName; }
    void setOptName(const QString &value) { m_OptName = value; }
    QString OptOrt() const { return m_OptOrt; }
    void setOptOrt(const QString &value) { m_OptOrt = value; }
    // Text keeps leading zeros: 01067 held as a number would read 1067.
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
    // Whole units, where CArtikel holds a double: 2.5 passed to the setter would be cut to 2.
    qint32 Anzahl() const { return m_Anzahl; }
    void setAnzahl(qint32 value) { m_Anzahl = value; }

private:
    // 0 lies outside 1 to 13, so a new line has no option chosen yet.
    qint16 m_AbfrageOption = 0;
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
    qint32 m_Anzahl = 0;
};

} // namespace VyxOposDllExt
