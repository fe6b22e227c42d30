#pragma once

#include <QString>

// The fiscal mode of the company and station and the point-of-sale device object, settled
// at every start once the databases are open and the schema is current:
//   German mode (RSVKActive 0 or -1): TSE receipts; register bookings only with Config.ini
//   [GLOBAL] EnabledNonTSEKasse "1".
//   Austrian mode (RSVKActive 1): RKSV receipts through the signature unit gDEPAT; register
//   bookings only while the unit is active.
// A failure these steps do not handle themselves (the device object cannot be made, a
// shipped template or picture is missing, an INI or database write fails) is thrown as
// platform::Error for the start-up's error trap.
namespace mdlDezuzorurodu50 {

// The country question for a company not yet asked (RSVKActive -1), the device object gOpos
// with OposConfig.ini, the register mode (gRKSVActive, gKasseActive, gDEPAT) with the start
// receipt of a new Austrian register and, in Austrian mode, its receipt output settings and
// templates. commandLine: the program's arguments after its name, joined by blanks
// ("/IMPORT_RKSV" lets a new register take its earlier bookings into the DEP).
void SetupFiscalMode(const QString &commandLine);

// The receipt template of the mode, the TSE switches gTSEActive and
// gTSEDefaultBelegFormular, and the TSE templates every company gets.
void SetupReceiptOutput();

// The program's arguments after its name, joined by blanks.
QString ProgramCommandLine();

} // namespace mdlDezuzorurodu50
