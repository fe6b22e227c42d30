#pragma once

#include <QtGlobal>

namespace ado { class Recordset; }

// The print kinds of an order document.
namespace AuftragPrintType {
inline constexpr qint32 Print = 0;   // the engine's output dialog; afterwards marked printed
inline constexpr qint32 Preview = 1;
inline constexpr qint32 Mail = 2;    // PDF in the PDF folder, mailed after the mail dialog
inline constexpr qint32 Pdf = 3;     // PDF in the PDF folder
} // namespace AuftragPrintType

// Prints the order document on the current tbBuchung row of SourceRecordSet (offer, customer
// order, delivery note, invoice, credit note; frmMDIMain.PrintAuftrag) through a list template
// the user picks in the order editor's template dialog, preset with the kind's template taken
// last (Config.ini [LASTFORMULAR]), which the choice then replaces. The page carries the
// company block, the customer's address as stored with the document, the kind's number and
// title and the document's data; the table its lines by position ("1"), the net total ("2"),
// one VAT total per rate ("3", rates of 0 only with Config.ini PrintNullTaxAtAuftrag), the
// gross total ("4") and the closing texts ("5").
//
// Kind Print marks the document printed (IsGedruckt) once the job was delivered, whatever the
// user chose in the output dialog; any kind marks it so when the user printed it or saved it as
// PDF from its preview. A cancelled template, mail or output dialog ends quietly;
// another kind than the four ends after the catalogue. The row is neither moved nor changed;
// a run-time error ends the job and is reported under "frmMDIMain.PrintAuftrag".
void PrintAuftrag(qint32 nPrintType, ado::Recordset &SourceRecordSet);

// The order templates' vocabulary with samples for the document-type index (1 invoice, 2
// offer, 3 delivery note, 4 customer order, 5 credit note; any other declares no number and
// no title) (frmMDIMain.DefineFieldList_Auftrag): the company block (labels in front of values
// that are not empty) from [CompanyData] or the company record, the customer's, the kind's and
// the document's variables and the five line kinds. False, without a message, when anything
// failed; the declarations made so far stay.
bool DefineFieldList_Auftrag(qint32 nBelegTyp);
