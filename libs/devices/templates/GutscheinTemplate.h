#pragma once

#include <QString>

namespace print { class ReportEngine; }

namespace VyxOposDllExt {

class CPrinter;

namespace Internal {

// The voucher card's 23 variables (project kind 3) from CPrinter::Gutschein, the barcode
// "Barcode_EAN128" carrying the voucher number.
void DeclareGutscheinVariables(print::ReportEngine &engine, CPrinter &printer);

// The voucher's "Datum": a text that begins with a day "dd.mm.yyyy" or "d.m.yyyy", alone or
// followed by a time after a blank or " - ", gives that day as "dd.mm.yyyy"; an empty text
// stays empty; any other text passes unchanged.
QString GutscheinDatum(const QString &datum);

} // namespace Internal
} // namespace VyxOposDllExt
