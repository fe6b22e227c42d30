#pragma once

class QWidget;

// The RKSV module's entry: start-up gets the register's signature unit from it, and the unit
// it made signs every register booking.
namespace rksv {

void InstallRksvModule();

// The navigation's out-of-service sequence: with the DEP open and the unit active, the
// question, the end receipt and its confirmation; the unit stays active unless the end
// receipt was written.
void AusserBetriebNehmen();

// The navigation's DEP window: refused while the DEP is not open, then the right to change
// the system's rights, then frmRSVKDEP modally.
void ShowDEPProtokoll(QWidget *owner);

} // namespace rksv
