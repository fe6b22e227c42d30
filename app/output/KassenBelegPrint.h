#pragma once

#include <QtGlobal>

namespace ado { class Recordset; }

// Printing a posted register receipt (frmMDIMain.PrintKassenBeleg) in the output kind the
// caller got from the device library's output dialog, unchanged: 1 the receipt printer
// (under the default "Formulardruck A4" the A4 form instead), 2 the A4 form through the list
// template "Quittung_AT.lst" (Austrian mode), "QuittungTSE.lst" (German TSE rules) or
// "Quittung.lst" of the template folder, 3 the digital receipt. The receipt content is filled
// afresh from the current row of xRS_Buchung first. Before a form of a cash or card sale
// without a registered customer, the customer's address may be asked (Config.ini AskKundenDaten)
// and is then stored in the receipt's row.
//
// True only when the receipt went out: the device print reported success, the form job was
// delivered (also to the preview the user chose) or the digital receipt was sent; the row is
// then marked printed (IsGedruckt), so every later print is titled a copy. False, and the row
// left unmarked, for kind 0 or any unknown kind, a content that could not be filled, a receipt
// printer that is not set up (message), a failed device print, a cancelled address, a
// catalogue or job that failed (messages) or a digital receipt not sent. A run-time error
// cancels a pending edit of the row and is reported under "frmMDIMain.PrintKassenBeleg".
// bJornal: printed from a journal (FillOposObject_KassenBeleg).
bool PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType, bool bJornal = false);

// The designer on the receipt template of the fiscal mode, with the catalogue declared first
// (frmMDIMain.PageSetup_KassenBeleg). Errors are reported under that name.
void PageSetup_KassenBeleg();

// The receipt templates' vocabulary with samples (frmMDIMain.DefineFieldList_KassenBeleg):
// the company block (labels in front of values that are not empty) from [CompanyData] or the
// company record, in the Austrian mode the register ID, the customer's and receipt's variables,
// in the German TSE mode the TSE line "4", in the Austrian mode the RKSV number and the QR
// picture "qrcode_default.bmp" of the program folder, then the line kinds "0", "3", "1", "2";
// the engine switch set on. False, without a message, when anything failed; the declarations
// made so far stay.
bool DefineFieldList_KassenBeleg();
