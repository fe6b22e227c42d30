/*
 * Carries a cash closing as a set of independent values plus an owned list of VAT totals. Callers
 * fill it through the setters and by adding totals, then read it back by getter, position or key.
 * No setter touches another value, so the figures agree only if the caller makes them agree.
 */
#pragma once

#include "FirmenKopfContent.h"

#include <Currency.h>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace VyxOposDllExt {

class CSteuer;
// Declared only, so that users of this header do not need the list's private header. Members that
// create or destroy the list must therefore be defined in the source file.
template<class T> class ContentList;

// One X or Z cash closing (CPrinter::KassenAbschluss): company header, heading, number and
// period, cashier and station, the period's counts and amounts as the main program worked them
// out, and the VAT totals per payment kind and rate, an ordered list of CSteuer with the list
// rules of Kassenbon (457, 9 and 5; no removal). Nothing computes: Differenz is what was set.
class VYXOPOSDLLEXT_EXPORT CKassenabschluss : public FirmenKopfContent
{
public:
    CKassenabschluss();
    ~CKassenabschluss();
    // The closing is the sole owner of its list and cannot be copied; pass it by reference or
    // pointer.
    CKassenabschluss(const CKassenabschluss &) = delete;
    CKassenabschluss &operator=(const CKassenabschluss &) = delete;

    // Both arguments go on to the list unchanged. The returned pointer shares ownership of the
    // entry, whose own setters take the amounts.
    std::shared_ptr<CSteuer> SteuerSatzAdd(const QString &Key, const QString &sKey = QString());
    // Even a const closing hands out changeable entries, as the pointer is to a non-const CSteuer.
    std::shared_ptr<CSteuer> SteuerSatzItem(qint32 position) const;
    std::shared_ptr<CSteuer> SteuerSatzItem(const QString &key) const;
    qint32 SteuerSatzCount() const;

    QString Title() const { return m_Title; }
    void setTitle(const QString &value) { m_Title = value; }
    QString AbschlussNr() const { return m_AbschlussNr; }
    void setAbschlussNr(const QString &value) { m_AbschlussNr = value; }
    // The period is kept as text: no date is parsed, and a start after the end is accepted.
    QString StartDatum() const { return m_StartDatum; }
    void setStartDatum(const QString &value) { m_StartDatum = value; }
    QString EndDatum() const { return m_EndDatum; }
    void setEndDatum(const QString &value) { m_EndDatum = value; }
    QString PersonalName() const { return m_PersonalName; }
    void setPersonalName(const QString &value) { m_PersonalName = value; }
    QString Maschine() const { return m_Maschine; }
    void setMaschine(const QString &value) { m_Maschine = value; }
    // Count and amount are set separately: a count of 3 without a call of setStornos leaves the
    // amount at its initial value.
    qint32 StornoAnzahl() const { return m_StornoAnzahl; }
    void setStornoAnzahl(qint32 value) { m_StornoAnzahl = value; }
    Currency Stornos() const { return m_Stornos; }
    void setStornos(Currency value) { m_Stornos = value; }
    qint32 EinlageAnzahl() const { return m_EinlageAnzahl; }
    void setEinlageAnzahl(qint32 value) { m_EinlageAnzahl = value; }
    Currency Einlagen() const { return m_Einlagen; }
    void setEinlagen(Currency value) { m_Einlagen = value; }
    qint32 EntnahmeAnzahl() const { return m_EntnahmeAnzahl; }
    void setEntnahmeAnzahl(qint32 value) { m_EntnahmeAnzahl = value; }
    // Keeps the sign it was set with; CVerlagKassenAbschluss, by contrast, drops it when it works
    // out the expected cash.
    Currency Entnahmen() const { return m_Entnahmen; }
    void setEntnahmen(Currency value) { m_Entnahmen = value; }
    qint32 BARAnzahl() const { return m_BARAnzahl; }
    void setBARAnzahl(qint32 value) { m_BARAnzahl = value; }
    // Gross and net are two stored values; neither is derived from the other or checked against
    // the VAT totals.
    Currency BARBrutto() const { return m_BARBrutto; }
    void setBARBrutto(Currency value) { m_BARBrutto = value; }
    Currency BARNetto() const { return m_BARNetto; }
    void setBARNetto(Currency value) { m_BARNetto = value; }
    qint32 KarteAnzahl() const { return m_KarteAnzahl; }
    void setKarteAnzahl(qint32 value) { m_KarteAnzahl = value; }
    Currency KarteBrutto() const { return m_KarteBrutto; }
    void setKarteBrutto(Currency value) { m_KarteBrutto = value; }
    Currency KarteNetto() const { return m_KarteNetto; }
    void setKarteNetto(Currency value) { m_KarteNetto = value; }
    qint32 KundenAnzahl() const { return m_KundenAnzahl; }
    void setKundenAnzahl(qint32 value) { m_KundenAnzahl = value; }
    Currency Kunden() const { return m_Kunden; }
    void setKunden(Currency value) { m_Kunden = value; }
    qint32 KassenOeffnungen() const { return m_KassenOeffnungen; }
    void setKassenOeffnungen(qint32 value) { m_KassenOeffnungen = value; }
    Currency WechselGeld() const { return m_WechselGeld; }
    void setWechselGeld(Currency value) { m_WechselGeld = value; }
    Currency SollBestand() const { return m_SollBestand; }
    void setSollBestand(Currency value) { m_SollBestand = value; }
    Currency IstBestand() const { return m_IstBestand; }
    void setIstBestand(Currency value) { m_IstBestand = value; }
    // Setting SollBestand to 500 and IstBestand to 495 does not make this -5; it keeps its initial
    // value until setDifferenz is called.
    Currency Differenz() const { return m_Differenz; }
    void setDifferenz(Currency value) { m_Differenz = value; }

private:
    // Created in the constructor and not replaced afterwards, so the list members use it without a
    // null check.
    std::unique_ptr<ContentList<CSteuer>> m_steuer;
    QString m_Title;
    QString m_AbschlussNr;
    QString m_StartDatum;
    QString m_EndDatum;
    QString m_PersonalName;
    QString m_Maschine;
    qint32 m_StornoAnzahl = 0;
    Currency m_Stornos;
    qint32 m_EinlageAnzahl = 0;
    Currency m_Einlagen;
    qint32 m_EntnahmeAnzahl = 0;
    Currency m_Entnahmen;
    qint32 m_BARAnzahl = 0;
    Currency m_BARBrutto;
    Currency m_BARNetto;
    qint32 m_KarteAnzahl = 0;
    Currency m_KarteBrutto;
    Currency m_KarteNetto;
    qint32 m_KundenAnzahl = 0;
    Currency m_Kunden;
    qint32 m_KassenOeffnungen = 0;
    Currency m_WechselGeld;
    Currency m_SollBestand;
    Currency m_IstBestand;
    Currency m_Differenz;
};

} // namespace VyxOposDllExt
