#pragma once

#include <QtGlobal>

// Printing a closing report (frmMDIMain.PrintKassenAbschluss): the interim report "X-BON"
// (bAbschluss False), the closing report "Z-BON" or, with bKopie, its reprint "Z-BON - Kopie",
// from gKassenAbschluss as the caller filled it, in the output kind of the device library's
// output dialog: 1 the receipt printer, 2 the A4 form through "Kassenabschluss.lst" of the
// template folder (page variables, the lines "1" to "11" and one line "12" per VAT total).
// The closing content is filled first for every kind but 0; a content that cannot be filled
// says so ("Das System konnte die Datenstruktur des Kassenabschlusses nicht erstellen.").
//
// True only when the report went out: the device print reported success, or the form job was
// delivered. False for kind 0 and any other kind (3 fills and prints nothing), a receipt
// printer that is not set up (message), a failed device print, a catalogue or job that failed
// (messages). A run-time error is reported under "frmMDIMain.PrintKassenAbschluss".
bool PrintKassenAbschluss(qint32 nType, bool bAbschluss, bool bKopie);

// The designer on "Kassenabschluss.lst" with the catalogue declared first
// (frmMDIMain.PageSetup_KassenAbschluss). Errors are reported under that name.
void PageSetup_KassenAbschluss();

// The closing template's vocabulary with samples (frmMDIMain.DefineVarList_KassenAbschluss):
// the company block (labels in front of values that are not empty) from [CompanyData] or the
// company record, the six closing variables, the line kinds "1" to "12". False, without a
// message, when anything failed; the declarations made so far stay.
bool DefineVarList_KassenAbschluss();
