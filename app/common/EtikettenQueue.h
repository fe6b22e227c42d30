#pragma once

#include <QString>

// The station's queue of articles for label and list printing (tbArtikelPrintContainer rows
// whose Maschine is this computer's name).
namespace mdlDezuzorurodu50 {

// Queues one article for this station: a snapshot of its tbArtikel row with Anzahl copies, or
// Anzahl times the article's VEMenge with bInVE (one copy per sale unit of received packs; an
// empty VEMenge gives 0). Empty article values are queued as 0 or empty text. Every call adds
// a row. Returns true when a row was queued; false for an EAN without an article and on a
// failure, which is logged. Nothing is shown.
bool AddToArtikelPrintContainer(const QString &EAN, long Anzahl, bool bInVE);

} // namespace mdlDezuzorurodu50
