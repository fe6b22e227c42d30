#pragma once

namespace ado { class Recordset; }

// Printing one voucher, the current tbGutscheine row of voucher (frmMDIMain.PrintGutschein):
// the voucher content filled from the row ("Das System konnte die Datenstruktur des Gutscheins
// nicht erstellen." when it cannot be), the card vocabulary declared, then the device
// library's output dialog: 1 the receipt printer, 2 the card "Gutschein.crd" of the template
// folder through the engine's output dialog (printer, preview or file).
//
// True only when the voucher went out: the device print reported success, or the card job was
// delivered (the preview included; what happens to the preview afterwards does not change it).
// False for "Kein Druck", any other kind, a receipt printer that is not set up (message), a
// failed device print, a cancelled engine dialog, a catalogue or job that failed (messages).
// A run-time error is reported under "frmMDIMain.PrintGutschein" before the result False: the
// register's voucher sale deletes the new voucher on False.
bool PrintGutschein(ado::Recordset &voucher);

// The voucher card's 23 variables (frmMDIMain.DefineVarList_Gutschein) with what the voucher
// content holds now (the last voucher filled, the device set-up's sample, or empty texts and
// 0): the company block as filled (telephone and fax labelled, the bank bare), "Nummer" and the
// barcode "Barcode_EAN128" with the voucher number, "Mitarbeiter", "Bezeichnung",
// "Zusatztext", "Datum" and "Betrag" as a number. False, without a message, when anything
// failed.
bool DefineVarList_Gutschein();
