#pragma once

#include <QString>

namespace mdlDezuzorurodu50::Internal {

// AddLagerProtokoll for callers that must not go on without the row: throws platform::Error
// when it cannot be written.
void InsertLagerProtokoll(const QString &Modul, const QString &Aktion, const QString &EAN, double Menge,
                          const QString &Einheit, double OldBestand, double NewBestand);

} // namespace mdlDezuzorurodu50::Internal
