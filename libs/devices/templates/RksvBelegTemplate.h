#pragma once

namespace print { class ReportEngine; }

namespace VyxOposDllExt {

class RksvBeleg;
class RksvSignaturBeleg;
class RksvZaehlerBeleg;
class EndBeleg;

namespace Internal {

// The four RKSV special receipts' card variables: the company head and the receipt's number
// and register ID, then each document's own list. Texts pass as held; the QR code goes as a
// picture and fails the list when the receipt has none (there is no fallback picture here).
void DeclareStartBelegVariables(print::ReportEngine &engine, const RksvSignaturBeleg &beleg);
void DeclareEndBelegVariables(print::ReportEngine &engine, const EndBeleg &beleg);
// Month and year receipts alike.
void DeclareZaehlerBelegVariables(print::ReportEngine &engine, const RksvZaehlerBeleg &beleg);

} // namespace Internal
} // namespace VyxOposDllExt
