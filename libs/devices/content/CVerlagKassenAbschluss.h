/*
 * Holds the inputs of a publisher-mode closing and derives two results from them. Five stored
 * amounts feed the calculation: till balance, cash takings, pay-ins, withdrawals and counted cash.
 * The other values and the list of transactions are only stored and handed back. As nothing
 * derived is cached, the setters may be called in any order, but a result read too early reflects
 * only what has been set so far.
 */
#pragma once

#include "vyxoposdllext_export.h"

#include <Currency.h>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace VyxOposDllExt {

class CGsV;
// The forward declaration keeps the list's private header out of this one; code that needs the
// complete list type belongs in the source file.
template<class T> class ContentList;

// The cash closing of the publisher mode (CPrinter::VerlagKassenAbschluss): company header,
// period, takings, pay-ins and withdrawals, counted cash, statistics and a list of business
// transactions (CGsV, with the list rules of Kassenbon; no removal). It works out the expected
// cash and the difference itself at every read. No program of the system fills it.
class VYXOPOSDLLEXT_EXPORT CVerlagKassenAbschluss
{
public:
    CVerlagKassenAbschluss();
    // Must be defined in the source file: an inline destructor would have to delete a list type
    // that is incomplete here.
    ~CVerlagKassenAbschluss();
    // The list has a single owner, so a closing cannot be copied; share it by reference or
    // pointer.
    CVerlagKassenAbschluss(const CVerlagKassenAbschluss &) = delete;
    CVerlagKassenAbschluss &operator=(const CVerlagKassenAbschluss &) = delete;

    // (KassenBestand + BARBrutto) + Einlagen - |Entnahmen|: withdrawals count alike whichever
    // sign the host stores them with. Throws platform::Error 6 outside the currency range.
    Currency SollBestand() const;
    // Gezaehlt - SollBestand.
    Currency Differenz() const;

    // The caller gets shared ownership of the entry and fills it through its setters. The entry's
    // Summe does not enter SollBestand, so a cash movement recorded only here leaves the expected
    // cash unchanged.
    std::shared_ptr<CGsV> GsVAdd(const QString &Key, const QString &sKey = QString());
    // Const applies to the closing, not to the entry: the returned CGsV can still be changed.
    std::shared_ptr<CGsV> GsVItem(qint32 position) const;
    std::shared_ptr<CGsV> GsVItem(const QString &key) const;
    qint32 GsVCount() const;

    // A stored flag only: setting it neither locks the closing nor changes a result.
    bool Abschluss() const { return m_Abschluss; }
    void setAbschluss(bool value) { m_Abschluss = value; }
    QString AbschlussNr() const { return m_AbschlussNr; }
    void setAbschlussNr(const QString &value) { m_AbschlussNr = value; }
    qint32 BARAnzahl() const { return m_BARAnzahl; }
    void setBARAnzahl(qint32 value) { m_BARAnzahl = value; }
    Currency BARBrutto() const { return m_BARBrutto; }
    // Raises the expected cash by the full amount, so a change here also moves Differenz: 10 more
    // takings with the same counted cash lower it by 10.
    void setBARBrutto(Currency value) { m_BARBrutto = value; }
    qint32 EinlageAnzahl() const { return m_EinlageAnzahl; }
    void setEinlageAnzahl(qint32 value) { m_EinlageAnzahl = value; }
    // Added with its sign, unlike Entnahmen: a negative pay-in lowers the expected cash.
    Currency Einlagen() const { return m_Einlagen; }
    void setEinlagen(Currency value) { m_Einlagen = value; }
    QString EinlageTitle() const { return m_EinlageTitle; }
    void setEinlageTitle(const QString &value) { m_EinlageTitle = value; }
    QString EndDatum() const { return m_EndDatum; }
    void setEndDatum(const QString &value) { m_EndDatum = value; }
    qint32 EntnahmeAnzahl() const { return m_EntnahmeAnzahl; }
    void setEntnahmeAnzahl(qint32 value) { m_EntnahmeAnzahl = value; }
    // Returns the amount with the sign it was set with; the sign is dropped only inside
    // SollBestand.
    Currency Entnahmen() const { return m_Entnahmen; }
    void setEntnahmen(Currency value) { m_Entnahmen = value; }
    QString EntnahmeTitle() const { return m_EntnahmeTitle; }
    void setEntnahmeTitle(const QString &value) { m_EntnahmeTitle = value; }
    // Affects Differenz alone. Until it is set, Differenz compares the expected cash with the
    // initial amount.
    Currency Gezaehlt() const { return m_Gezaehlt; }
    void setGezaehlt(Currency value) { m_Gezaehlt = value; }
    // The starting amount of the calculation; it is not updated by takings, pay-ins or
    // withdrawals. Storing an expected total that already contains them would count them twice.
    Currency KassenBestand() const { return m_KassenBestand; }
    void setKassenBestand(Currency value) { m_KassenBestand = value; }
    qint32 KarteAnzahl() const { return m_KarteAnzahl; }
    void setKarteAnzahl(qint32 value) { m_KarteAnzahl = value; }
    // Stays out of the expected cash, as do KundenBrutto and Stornos.
    Currency KarteBrutto() const { return m_KarteBrutto; }
    void setKarteBrutto(Currency value) { m_KarteBrutto = value; }
    qint32 KassenOeffnungen() const { return m_KassenOeffnungen; }
    void setKassenOeffnungen(qint32 value) { m_KassenOeffnungen = value; }
    qint32 KundenAnzahl() const { return m_KundenAnzahl; }
    void setKundenAnzahl(qint32 value) { m_KundenAnzahl = value; }
    Currency KundenBrutto() const { return m_KundenBrutto; }
    void setKundenBrutto(Currency value) { m_KundenBrutto = value; }
    QString Maschine() const { return m_Maschine; }
    void setMaschine(const QString &value) { m_Maschine = value; }
    QString StartDatum() const { return m_StartDatum; }
    void setStartDatum(const QString &value) { m_StartDatum = value; }
    QString EMail() const { return m_EMail; }
    void setEMail(const QString &value) { m_EMail = value; }
    // The company header is held by this class itself, as it does not derive from
    // FirmenKopfContent as CKassenabschluss does. A change to that shared header does not reach
    // this class.
    QString Firma1() const { return m_Firma1; }
    void setFirma1(const QString &value) { m_Firma1 = value; }
    QString Firma2() const { return m_Firma2; }
    void setFirma2(const QString &value) { m_Firma2 = value; }
    QString Ort() const { return m_Ort; }
    void setOrt(const QString &value) { m_Ort = value; }
    QString PersonalName() const { return m_PersonalName; }
    void setPersonalName(const QString &value) { m_PersonalName = value; }
    QString PLZ() const { return m_PLZ; }
    void setPLZ(const QString &value) { m_PLZ = value; }
    // Like Abschluss, a stored flag: the counts and amounts stay readable whichever way it is set.
    bool Statistik() const { return m_Statistik; }
    void setStatistik(bool value) { m_Statistik = value; }
    qint32 StornoAnzahl() const { return m_StornoAnzahl; }
    void setStornoAnzahl(qint32 value) { m_StornoAnzahl = value; }
    // Not subtracted from the takings here, so BARBrutto has to be set to the figure that is meant
    // to count.
    Currency Stornos() const { return m_Stornos; }
    void setStornos(Currency value) { m_Stornos = value; }
    QString Strasse() const { return m_Strasse; }
    void setStrasse(const QString &value) { m_Strasse = value; }
    QString Telefax() const { return m_Telefax; }
    void setTelefax(const QString &value) { m_Telefax = value; }
    QString Telefon() const { return m_Telefon; }
    void setTelefon(const QString &value) { m_Telefon = value; }
    QString Title() const { return m_Title; }
    void setTitle(const QString &value) { m_Title = value; }
    QString UstID() const { return m_UstID; }
    void setUstID(const QString &value) { m_UstID = value; }

private:
    // Set once in the constructor, so the list members can use it without a null check.
    std::unique_ptr<ContentList<CGsV>> m_gsv;
    bool m_Abschluss = false;
    QString m_AbschlussNr;
    // The counts and flags are built-in types and need their initialisers; without them a new
    // closing would hold undefined values.
    qint32 m_BARAnzahl = 0;
    Currency m_BARBrutto;
    qint32 m_EinlageAnzahl = 0;
    Currency m_Einlagen;
    QString m_EinlageTitle;
    QString m_EndDatum;
    qint32 m_EntnahmeAnzahl = 0;
    Currency m_Entnahmen;
    QString m_EntnahmeTitle;
    Currency m_Gezaehlt;
    Currency m_KassenBestand;
    qint32 m_KarteAnzahl = 0;
    Currency m_KarteBrutto;
    qint32 m_KassenOeffnungen = 0;
    qint32 m_KundenAnzahl = 0;
    Currency m_KundenBrutto;
    QString m_Maschine;
    QString m_StartDatum;
    QString m_EMail;
    QString m_Firma1;
    QString m_Firma2;
    QString m_Ort;
    QString m_PersonalName;
    QString m_PLZ;
    bool m_Statistik = false;
    qint32 m_StornoAnzahl = 0;
    Currency m_Stornos;
    QString m_Strasse;
    QString m_Telefax;
    QString m_Telefon;
    QString m_Title;
    QString m_UstID;
};

} // namespace VyxOposDllExt
