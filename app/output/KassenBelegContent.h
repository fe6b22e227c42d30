#pragma once

namespace ado { class Recordset; }

// The receipt content of a posted receipt (frmMDIMain.FillOposObject_KassenBeleg): the device
// library's Kassenbon, emptied and filled from the current tbBuchung row of xRS_Buchung and its
// tbBuchungDetail lines, for every output of a receipt: receipt printer, A4 form and digital
// receipt, for a new sale and for a copy.
//
// A register receipt ("BN") gets its lines in the order of posting, each unit price per positive
// base quantity, and one VAT total per rate above 0, ascending; an invoice paid at the register
// ("RG") one line "Rechnung Nr. ..." per VAT rate and the VAT totals, with the invoice's amounts
// as its head holds them (RechnungsSaetze), as its signature and the receipt of its
// cancellation have them. Every column is read null-safe. In the Austrian mode the receipt's
// RKSV data come from the DEP, and a cancellation prints as its signed record states it: the
// moment of its signature, its amounts taken back (negative), the cash back in full; without
// the DEP's data ("Die Informationen aus dem Datenerfassungsprotokoll konnten nicht geladen
// werden.") the result is false. Any other failure is reported under
// "frmMDIMain.FillOposObject_KassenBeleg" and gives false. The row is neither moved nor changed.
//
// The title is "Kassenbeleg" or "Stornobeleg", " - Kopie" added for a receipt printed before
// (IsGedruckt). An invoice's IsGedruckt also tells its own print, so an invoice paid at the
// register is a copy only where bJornal says the print comes from a journal: its payment's
// receipt went out at the payment.
bool FillOposObject_KassenBeleg(ado::Recordset &xRS_Buchung, bool bJornal = false);
