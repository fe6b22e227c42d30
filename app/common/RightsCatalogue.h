#pragma once

#include <QString>

namespace mdlDezuzorurodu50 {

// The German sentence the user sees for a right, i.e. a Boolean column of tbRechte
// ("Artikel" -> "Zugriff auf Artikelstamm zulassen"); the column name's letter case does not
// matter. A name outside the catalogue comes back unchanged. A new right column gets its line
// in the catalogue.
QString GetRechtBeschreibung(const QString &rechtName);

} // namespace mdlDezuzorurodu50
