#pragma once

namespace print { class ReportEngine; }

namespace VyxOposDllExt {

class CPrinter;
class TemplatePrintJob;

namespace Internal {

// The closing's template vocabulary (list, project kind 2) from CPrinter::KassenAbschluss.

// The designer's declarations: the 22 variables from the content object, the 26 fields with
// the placeholders "0" and "Vorgang"; "ZeilenDef" ends at "12".
void DeclareKassenAbschlussVocabulary(print::ReportEngine &engine, CPrinter &printer);
// The print run's own part: the variables, the first page, the summary lines "1" to "11" and
// one line "12" per VAT total in the order they were added. False when the engine refused a
// page or a line.
bool PrintKassenAbschlussPart(TemplatePrintJob &job, CPrinter &printer);

} // namespace Internal
} // namespace VyxOposDllExt
