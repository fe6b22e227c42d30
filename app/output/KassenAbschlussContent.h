#pragma once

#include <QString>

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
} // namespace Internal
