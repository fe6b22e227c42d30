#pragma once

namespace print { class ReportEngine; }

namespace VyxOposDllExt {

class CPrinter;
class TemplatePrintJob;

namespace Internal {

// The receipt's template vocabulary (list, project kind 2), from CPrinter::Kassenbon, the
// printer's print flags and closing texts and the owner's TSE and RKSV switches (off without
// an owner). Everything here throws what the content or a missing picture raises.

// The 29 variables, in RKSV mode with the register ID, the RKSV receipt number and the QR
// code (the owner's default picture when the receipt has none).
void DeclareKassenbonVariables(print::ReportEngine &engine, CPrinter &printer);
// The fields for the designer: kinds 0 and 3, 4 in TSE mode, 1 from the first article line
// (throws without one) and 2 with the fixed sample rate; "ZeilenDef" ends at "2".
void DeclareKassenbonFieldSamples(print::ReportEngine &engine, CPrinter &printer);
// The print run's own part after the start: the variables again, the first page and the
// lines 0, 1 per article, 2 per VAT total, 3 and, in TSE mode, 4. False when the engine
// refused a page or a line.
bool PrintKassenbonPart(TemplatePrintJob &job, CPrinter &printer);

} // namespace Internal
} // namespace VyxOposDllExt
