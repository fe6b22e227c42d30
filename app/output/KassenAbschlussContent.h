#pragma once

#include "common/UstAufteilung.h"

#include <QList>
#include <QString>

#include <map>

namespace ado { class Recordset; }

// The closing content of the device library (frmMDIMain.FillOposObject_KassenAbschluss): its
// CKassenabschluss emptied and filled from gKassenAbschluss (FillStruktur_KassenAbschluss ran
// before), with logo and company header, the title "X-BON" or "Z-BON" (" - Kopie" for a copy),
// the period, every figure with Differenz = IstBestand - SollBestand, and one VAT total per
// payment kind and rate of the period's valid cash and card lines, "KARTE" before "BAR" and
// the rates by their text, highest first ("KARTE 7%", "KARTE 19%", "BAR 7%", "BAR 19%").
// A reprint works the VAT totals out from the receipts as they are today.
//
// True when the content was filled completely. False, without any message (the caller prints
// nothing and says so), when anything failed; the members set so far stay.
bool FillOposObject_KassenAbschluss(bool Abschluss, bool Kopie);

namespace Internal {
// The statement of the VAT groups, with the period's key as its parameter.
QString KassenAbschlussVatGroups();

// The statement of the lines of a period that refund a net of their own (register receipts
// that stand, paid in cash or by card: UstAufteilung::ZeilenMitEigenemNetto), each with its VAT
// group (Vorgang), ZahlArt, SteuerSatz and totals; the period's key as its parameter.
QString KassenAbschlussEigeneNetti();

// What those lines of the period abschlussID move the nets of its figures from the split of
// their gross (UstAufteilung::EigenesNetto), one entry of gross 0 per VAT group (its label, as
// KassenAbschlussVatGroups gives it) or, nachZahlArt, per payment kind, to be added to that
// figure by AddBeleg. Throws platform::Error when the books cannot be read.
std::map<QString, mdlDezuzorurodu50::UstAufteilung> EigeneNetti(qint32 abschlussID, bool nachZahlArt);

// What one row of a closing's per-rate statements (BuchungID, BelegTyp, SteuerSatz and
// GesamtBrutto, a receipt's gross at one rate) adds to the period: a register receipt its
// lines' sum to the cent (RoundValue), split as its posting split it; an invoice paid here its
// gross at that rate as its head holds it (RechnungsSaetze: what the payment took), read once
// per invoice. ganzeRechnung: an invoice adds all its rates at its first row (a period's
// totals, whichever of its lines the statement delivers), else each rate at the row of that
// rate (the VAT groups). Throws platform::Error when the books cannot be read.
class SatzBetraege
{
public:
    void AddRow(const ado::Recordset &row, mdlDezuzorurodu50::UstAufteilung &periode, bool ganzeRechnung = false);

private:
    std::map<qint32, QList<mdlDezuzorurodu50::UstSatzBetrag>> m_rechnungen;
};
} // namespace Internal
