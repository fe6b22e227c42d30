#pragma once

#include <QString>

namespace VyxOposDllExt {

class CPrinter;
class Kassenbon;

namespace Internal {

class DirectJob;

// The Austrian RKSV parts of the direct texts: what the templates' receipts carry, so that a
// receipt printer prints an Austrian register's receipts as the form printer does.
//
// The machine-readable code of a signed record goes out as the printer model's QR code
// (Printers.ini key PrintQRCode) where the model has one, else as the code's text, cut into
// lines of W characters with nothing in between, so that it can be typed or read back whole.
class RksvText
{
public:
    static void WriteCode(DirectJob &job, CPrinter &printer, const QString &code);

    // The RKSV section of a receipt, after its VAT block and note: in RKSV mode the register
    // ID ("Kassen-ID") and the RKSV receipt number ("RKSV-Beleg-Nr."), a blank line, then the
    // code and a blank line when the receipt holds one; in every mode the failure note, when
    // the record has one, and a blank line.
    static void WriteKassenbon(DirectJob &job, CPrinter &printer, const Kassenbon &bon);

    // The four special receipts, with the texts of their templates: the company heading (its
    // country beneath the town), the title, the receipt number, register ID, date, amount and
    // (month, year and end receipts) the turnover counter, the code; the start and end
    // receipts then the unit's provider, certificate and key check value, centred.
    static void WriteStartBeleg(DirectJob &job, CPrinter &printer);
    static void WriteMonatsBeleg(DirectJob &job, CPrinter &printer);
    static void WriteJahresBeleg(DirectJob &job, CPrinter &printer);
    static void WriteEndBeleg(DirectJob &job, CPrinter &printer);
};

} // namespace Internal
} // namespace VyxOposDllExt
